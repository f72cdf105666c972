#pragma once
// The custom mat size window: a width and a height typed in inches, centimetres or
// millimetres become the mat of the current project on OK, and may be kept by name in
// the user's list of mat sizes, which the window also shortens. List changes stay even
// when the window is cancelled; the mat changes only on OK.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlClickableListView.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoMatSizeList;
class CQV_MivoWorkspaceHost;

// The list of saved sizes, which tells the window of a changed selection.
using CQV_ControlMatSizeListView = CQV_ControlClickableListView;

class CQV_MivoCustomMatSizeDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoCustomMatSizeWindowController";
    static constexpr int64_t kDialogNumber = 2151;
    // Dialog units, the order of the unit list.
    enum : int64_t { kUnitInches = 0, kUnitCentimetres = 1, kUnitMillimetres = 2 };

    explicit CQV_MivoCustomMatSizeDialog(CQV_MivoWorkspaceHost* pWorkspace);

    bool AttachControls() override;
    bool InitControls() override;
    virtual void UpdateControls();
    // The typed size checked against the mat limits, and the name when it is to be kept.
    virtual bool Validate();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void OnEnd(int64_t code);

    void FillList();
    // Keeps the accepted size under m_strName: over the entry of that name, or appended.
    void SaveEntry(bool overwrite);
    void OnListSelection();
    void RemoveEntry();
    void OnUnitChanged();

    // Whole mils of a typed value: the mils a user types come out exact (4.35 in is 4350),
    // fractions of a mil are dropped.
    static int64_t TypedToMils(double value, int64_t unit);

    int64_t m_nUnit = kUnitInches;
    CQV_ControlEditBox m_editW;
    CQV_ControlEditBox m_editH;
    CQV_ControlCheckBox m_checkSavePreset;
    CQV_ControlEditBox m_editName;
    CQV_ControlMatSizeListView m_lvPresets;
    CQV_ControlButton m_buttonRemove;
    CQV_ControlButton m_buttonRemoveAll;
    CQV_ControlDropList m_comboUnits;
    CQV_MivoWorkspaceHost* m_pWorkspace;
    int64_t m_nWidth = 0;   // mils, accepted by Validate
    int64_t m_nHeight = 0;  // mils
    CQV_String m_strName;
    bool m_bListChanged = false;

private:
    CQV_MivoMatSizeList* List() const;
    void ShowValue(CQV_ControlEditBox& box, double value);
    double BoxValue(CQV_ControlEditBox& box);
    bool CheckRange(int64_t mils, int64_t min, int64_t max);
};
