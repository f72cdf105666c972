#pragma once
// The pen colour window: a pen set chosen from a list, a pen from the set's
// rows of swatches, a settings menu to make, rename and delete sets and pens
// (each change written to the set's file at once), and OK giving the pen to
// every selected object as one undo step.

#include <cairo.h>

#include <cstdint>

#include "app/ui/effects/CQV_MivoControlSwatchRows.h"
#include "app/ui/shell/CQV_MivoMenuButton.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_Menu.h"

class CQV_MivoPen;
class CQV_MivoPenSet;
class CQV_MivoPenSetList;
class CQV_MivoPenColorDialog;
class CQV_MivoPropertiesSectionUI4Appearance;
class CQV_MivoWorkspaceHost;

// The pens of a set as rows of 24 pixels: swatch and name; a click picks one.
class CQV_MivoControlPenColors : public CQV_MivoControlSwatchRows {
public:
    static constexpr int64_t kRowHeight = 24;
    explicit CQV_MivoControlPenColors(CQV_MivoPenColorDialog* pOwner)
        : CQV_MivoControlSwatchRows(kRowHeight), m_pOwner(pOwner)
    {
    }

    void SetPenSet(CQV_MivoPenSet* pSet, CQV_MivoPen* pSelected);
    CQV_MivoPenSet* GetPenSet() const { return m_pSet; }
    CQV_MivoPen* GetSelection() const { return m_pSelected; }
    void SetSelection(CQV_MivoPen* pPen);
    int64_t GetRowCount() const override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void DrawView(cairo_t* pContext, int64_t width, int64_t height) override;

private:
    [[maybe_unused]] CQV_MivoPenColorDialog* m_pOwner;
    CQV_MivoPenSet* m_pSet = nullptr;
    CQV_MivoPen* m_pSelected = nullptr;
};

class CQV_MivoPenColorDialog : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoPenColorWindowController";
    static constexpr int64_t kDialogNumber = 2159;
    // Why a typed name is refused (text ids of the messages).
    static constexpr unsigned long kPenNameEmpty = 3088, kPenNameTaken = 3089, kSetNameEmpty = 3870,
                                   kSetNameTaken = 3871, kNameUnsafe = 3869;

    // pPen: the selection's pen, or null. The colour state is the appearance section's.
    CQV_MivoPenColorDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPenSetList* pPenSets, CQV_MivoPen* pPen,
                           int64_t* pColourState);

    // The appearance section whose swatch and current appearance OK updates.
    void SetSection(CQV_MivoPropertiesSectionUI4Appearance* pSection) { m_pSection = pSection; }
    bool AttachControls() override;
    bool InitControls() override { return true; }
    void UpdateControls(int64_t, int64_t) override;
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    virtual void Close(uint64_t code);
    void OnPenSetChanged();
    // Enables the settings menu's items for the shown set and pen.
    void UpdateMenu();
    void OnMenuCommand(uint64_t code);
    // OK: the selected pen to the selection; false (the window stays) without one.
    bool ApplyPen();

    // 0 when the name may be given, else the text id of the reason. kind 1 and 2: a
    // pen of the shown set; 3 and 4: a set of the collection.
    unsigned long CheckName(const CQV_String& name, int64_t kind) const;
    // A file in the collection's folder that no file uses yet: "name.pens", else "name 2.pens" ...
    bool MakeNewSetFile(const CQV_String& name, CQV_Path& out) const;
    CQV_MivoControlPenColors& GetPenList() { return m_Pens; }
    CQV_MivoPenSet* GetShownSet() const { return m_Pens.GetPenSet(); }

    CQV_MivoPenSetList* m_pPenSets;
    CQV_MivoPen* m_pPen;
    int64_t* m_pColourState;

private:
    bool AskName(unsigned long titleId, unsigned long promptId, int64_t kind, const CQV_String& start,
                 CQV_String* pName);
    bool Ask(unsigned long titleId, unsigned long textId, const char* pName);
    void NewPen();
    void RenamePen();
    void DeletePen();
    void NewSet();
    void RenameSet();
    void DeleteSet();
    CQV_MivoPenSet* SetOfPen(const CQV_MivoPen* pPen) const;

    CQV_ControlDropList m_SetList;
    CQV_MivoMenuButton m_SettingsButton;
    CQV_Menu m_SettingsMenu;
    CQV_ControlScrollView m_ScrollView;
    CQV_MivoControlPenColors m_Pens;
    CQV_MivoPropertiesSectionUI4Appearance* m_pSection = nullptr;
};
