#pragma once
// The pattern chooser the appearance section opens: the pattern pictures of the
// installed "Patterns" folder and of the user's "My Patterns" folder as rows with
// their thumbnails. OK gives the chosen picture to the selection's fill as one undo
// step and makes it the current appearance's pattern; Cancel puts everything back.
// The library browser's views (pattern packages, the tiling settings) come later.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoPatternFill.h"
#include "app/ui/CQV_MivoControlSwatchRows.h"
#include "app/ui/CQV_MivoWorkspaceWindow.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoMyPatternsDialog;
class CQV_MivoPropertiesSectionUI4Appearance;
class CQV_UndoAction_Mivo;

// One pattern picture the chooser offers.
struct QV_MivoPatternChoice {
    CQV_String m_Name;
    CQV_Path m_Path;
    // The thumbnail fitted into the row's picture box on white; null when the file does not read.
    std::unique_ptr<CQV_MivoGfxContext> m_pPicture;
};

// The patterns as rows of 48 pixels: thumbnail and name; a click chooses one.
class CQV_MivoControlPatternRows : public CQV_MivoControlSwatchRows {
public:
    static constexpr int64_t kRowHeight = 48, kThumbSize = 40;
    explicit CQV_MivoControlPatternRows(CQV_MivoMyPatternsDialog* pOwner)
        : CQV_MivoControlSwatchRows(kRowHeight), m_pOwner(pOwner)
    {
    }
    int64_t GetRowCount() const override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;

private:
    CQV_MivoMyPatternsDialog* m_pOwner;
};

class CQV_MivoMyPatternsDialog : public CQV_MivoSelectionWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyPatternsWindowController";
    static constexpr int64_t kDialogNumber = 2923;
    // The undo title of the window's own action, the text shown without patterns and
    // the one shown when the chosen picture does not read.
    static constexpr unsigned long kUndoTitle = 3880, kNoPatterns = 3881, kUnreadable = 3882;

    // pAction: the section's open undo action, finished here; null: the window makes its own.
    CQV_MivoMyPatternsDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoSelection* pSelection,
                             CQV_MivoPropertiesSectionUI4Appearance* pSection, CQV_UndoAction_Mivo* pAction);
    ~CQV_MivoMyPatternsDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    // Reads the pattern pictures of a folder (not its subfolders), sorted by name.
    static void ReadPatternFolder(const CQV_Path& folder, std::vector<QV_MivoPatternChoice>& out);
    const std::vector<QV_MivoPatternChoice>& GetPatterns() const { return m_Patterns; }
    int64_t GetChosen() const { return m_nChosen; }
    CQV_MivoControlPatternRows& GetRows() { return m_Rows; }
    void SetSelectedEntry(int64_t index);
    // The settings into the fill and the fill onto the selection; false while no
    // pattern is chosen.
    bool OnOK();
    // The same without closing, the mat redrawn; Cancel takes it back.
    void OnPreview();
    // The offset value is offered only for a row or column offset.
    void OnOffsetModeChanged();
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

    CQV_MivoPropertiesSectionUI4Appearance* m_pSection;
    CQV_UndoAction_Mivo* m_pAction;
    CQV_MivoPatternFill m_Fill;
    std::vector<QV_MivoPatternChoice> m_Patterns;
    int64_t m_nChosen = -1;
    bool m_bFinished = false;

    CQV_ControlScrollView m_ScrollView;
    CQV_MivoControlPatternRows m_Rows;
    CQV_ControlStaticText m_NameText;
    CQV_ControlButton m_OkButton;
    CQV_ControlButton m_PreviewButton;
    // Origin x and y, width, height, rotation, skew, then the offset value.
    CQV_ControlEditBox m_Edits[7];
    CQV_ControlDropList m_OffsetMode;
    CQV_ControlStaticText m_OffsetLabel;
    CQV_ControlStaticText m_UnitLabels[4];
    CQV_ControlCheckBox m_MirrorH, m_MirrorV, m_Tile, m_TransformFill;
};
