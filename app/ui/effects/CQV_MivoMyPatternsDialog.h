#pragma once
// The pattern chooser the appearance section opens: the settings of the fill above
// two pages behind a tab bar, the pattern library (pattern packages) and the image
// patterns (the pictures of the installed "Patterns" folder and of the user's "My
// Patterns" folder). OK gives the chosen pattern to the selection's fill as one undo
// step and makes it the current appearance's pattern; Cancel puts everything back.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoPatternFill.h"
#include "app/library/CQV_MivoMyPatternsViews.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoMyPatternsDialog;
class CQV_MivoPropertiesSectionUI4Appearance;
class CQV_UndoAction_Mivo;

class CQV_MivoMyPatternsDialog : public CQV_MivoMyPatternsUI, public CQV_MivoSelectionWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsWindowController";
    static constexpr int64_t kDialogNumber = 2923;
    // The undo title of the window's own action, the text shown without patterns and
    // the one shown when the chosen picture does not read.
    static constexpr unsigned long kUndoTitle = 3880, kNoPatterns = 3881, kUnreadable = 3882;
    static constexpr unsigned long kLibraryTitle = 1322, kImageTitle = 1321;
    // The pages' band: from y 266, 224 high at the window's first size.
    static constexpr int64_t kBandTop = 266, kBandHeight = 224;

    // pAction: the section's open undo action, finished here; null: the window makes its own.
    CQV_MivoMyPatternsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection,
                             CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_UndoAction_Mivo* pAction);
    ~CQV_MivoMyPatternsDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    int OnSize(int64_t width, int64_t height) override;
    void GetWindowClientRect(QV_RECT* pRect) override { GetClientRect(pRect); }
    // The entry becomes the chosen pattern: its title and picture are shown.
    void SetSelectedEntry(CQV_MivoFileEntry* pEntry) override;
    bool SelectView(int64_t index) override;
    // A pattern package dropped on the window goes to the pattern library's downloads.
    bool OnFileDropped(const char* pPath);
    void OnDropFile(const CQV_Path& path) override { OnFileDropped(path.GetPathText()); }
    // The current page's grid answers the mouse again where it last was.
    void RefreshHover();
    // Every page again; a chosen library pattern is looked up anew (or given up).
    bool ReloadAll() override;
    // Pictures copied into the user's "My Patterns" folder join the image patterns.
    void OnPicturesCopied(const std::vector<CQV_Path>& copies) override;
    bool UnloadAll();
    bool RebuildTestFolder();
    bool GetPatternFileIds(std::vector<long>& ids);
    CQV_MivoControlMyPatternsTabs& GetTabs() { return m_Tabs; }
    // The settings into the fill and the fill onto the selection; false while no
    // pattern is chosen.
    bool OnOK();
    // The same without closing, the mat redrawn; Cancel takes it back.
    void OnPreview();
    // The offset value is offered only for a row or column offset.
    void OnOffsetModeChanged();
    // Origin, size and offset apply only while the picture is tiled.
    void OnTileChanged();
    // The fill (the selection's first pattern fill, else the defaults) into the controls,
    // and its picture chosen again when the list holds it.
    void LoadData();
    // The controls into the fill; false, changing nothing, while no pattern is chosen.
    bool SaveData();
    // "inch", "mm" or "cm" beside the origin and size, by the document's units; the
    // numbers are never converted.
    void UpdateUnitLabels();
    const CQV_MivoPatternFill& GetFill() const { return m_Fill; }
    // Finishes the edit for 'ok  ' or 'not!' and ends the modal run.
    void EndWithCode(uint64_t code);

private:
    void FinishEdit(uint64_t code);
    // The chosen entry is the pattern library's (not an image pattern's).
    bool IsLibraryEntry(const CQV_MivoFileEntry* pEntry) const;

    CQV_MivoPropertiesSectionUI4Appearance* m_pSection;
    CQV_UndoAction_Mivo* m_pAction;
    CQV_MivoPatternFill m_Fill;
    bool m_bFinished = false;
    QV_RECT m_rcInitClient;

    CQV_MivoControlMyPatternsTabs m_Tabs;
    CQV_ControlButton m_MenuButton;
    CQV_ControlImage m_Sample;
    CQV_ControlStaticText m_NameText, m_SizeText;
    CQV_ControlButton m_CancelButton;
    CQV_ControlButton m_OkButton;
    CQV_ControlButton m_PreviewButton;
    // Origin x and y, width, height, rotation, skew, then the offset value.
    CQV_ControlEditBox m_Edits[7];
    CQV_ControlDropList m_OffsetMode;
    CQV_ControlStaticText m_OffsetLabel;
    CQV_ControlStaticText m_UnitLabels[4];
    CQV_ControlCheckBox m_MirrorH, m_MirrorV, m_Tile, m_TransformFill;
};
