#pragma once
// The guides window: lists the current page's horizontal and vertical guides and
// adds, changes and removes them. Every change reaches the page at once, so the
// mat shows it while the window is open; Cancel puts back the guides the page had
// when the window opened. Without a page the controls stay disabled.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlColorButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_ControlClickableListView.h"

class CQV_MivoPage;

// A list of the window that tells it of row clicks.
using CQV_MivoGuidelinesListView = CQV_ControlClickableListView;

class CQV_MivoGuidelinesDialog : public CQV_MivoWorkspaceWindow {
public:
    static constexpr const char* kController = "CQVNS_MivoGuidelinesWindowController";
    static constexpr int64_t kDialogNumber = 2232;

    CQV_MivoGuidelinesDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoPage* pPage);

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    // The close box is Cancel.
    bool OnClose() override;
    bool OnEditEnd(CQV_Control* pControl);
    // Document unit 0 inch, 1 millimetre, 2 centimetre.
    virtual void SetUnits(int32_t unit);

    void AddGuide();
    void ModifyGuide();
    void RemoveGuide();
    void RemoveAllHorizontal();
    void RemoveAllVertical();
    void FillHorizontalList();
    void FillVerticalList();
    void OnHorizontalRowClicked();
    void OnVerticalRowClicked();

    double m_fUnitFactor = 1.0;
    CQV_MivoPage* m_pPage;
    CQV_MivoGuideline* m_pCurrent = nullptr;

    CQV_ControlDropList m_comboType;
    CQV_ControlEditBoxMeasure m_editX;
    CQV_ControlEditBoxMeasure m_editY;
    CQV_ControlCheckBox m_checkLock;
    CQV_ControlCheckBox m_checkVisible;
    CQV_ControlColorButton m_buttonColor;
    CQV_ControlButton m_buttonAdd;
    CQV_ControlButton m_buttonModify;
    CQV_ControlButton m_buttonRemove;
    CQV_ControlButton m_buttonRemoveAllH;
    CQV_ControlButton m_buttonRemoveAllV;
    CQV_MivoGuidelinesListView m_lvGuidelinesH;
    CQV_MivoGuidelinesListView m_lvGuidelinesV;

private:
    CQV_MivoGuidelineList* Guides() const;
    void OnBoxChanged(CQV_ControlEditBox* pBox);
    void FillList(bool horizontal);
    void OnRowClicked(bool horizontal);
    void EnableEditing(bool enable);
    void ShowCoordinate(CQV_ControlEditBoxMeasure& box, double value);
    // The page's guides as they were when the window opened, put back by Cancel.
    void RestoreOpeningGuides();
    void Finish(uint64_t command);

    std::vector<CQV_MivoGuideline> m_OpeningHorizontal;
    std::vector<CQV_MivoGuideline> m_OpeningVertical;
    bool m_bFinished = false;
};
