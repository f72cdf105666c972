#pragma once
// Places copies of the selected artwork along the bottom-most selected object (the
// path): a number of copies or as many as fit, turned with the path, stretched or bent
// to it, welded or cropped by it. The mat previews the result; OK inserts it, and
// removes the path and the artwork when asked, as one undo step.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsObjectOnPath.h"
#include "app/ui/effects/CQV_MivoMatResultWindow.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoObject;
class CQV_MivoSelection;
class CQV_MivoWorkspaceHost;

// The settings the dialog hands to the placement.
using OBJECT_ON_PATH_SETTINGS = QV_OBJECT_ON_PATH_SETTINGS;

class CQV_MivoObjectOnPathDialog : public CQV_MivoMatResultWindow {
public:
    CQV_MivoObjectOnPathDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection);

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadFromSettings();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    // Inserts the result of the settings shown; true when it went to the page.
    virtual bool Apply();
    virtual void UpdatePreview();

    const OBJECT_ON_PATH_SETTINGS& GetSettings() const { return m_Settings; }

    CQV_ControlDropList m_comboRepeat;               // 'mRpt'
    CQV_ControlEditBox m_editRepeat;                 // 'eRpt'
    CQV_ControlDropList m_comboSpacing;              // 'mSpc'
    CQV_ControlEditBoxMeasure m_editSpacing;         // 'eSpc'
    CQV_ControlEditBoxMeasure m_editStartOffset;     // 'eStr'
    CQV_ControlEditBoxMeasure m_editOffset;          // 'eOff'
    CQV_ControlDropList m_comboAlignment;            // 'mAln'
    CQV_ControlDropList m_comboCrop;                 // 'mCrp'
    CQV_ControlCheckBox m_checkFollowPath;           // 'cFol'
    CQV_ControlCheckBox m_checkStretchToPath;        // 'cStr'
    CQV_ControlCheckBox m_checkWarpToPath;           // 'cWrp'
    CQV_ControlCheckBox m_checkWeld;                 // 'cWld'
    CQV_ControlCheckBox m_checkReversePath;          // 'cRev'
    CQV_ControlCheckBox m_checkRemovePath;           // 'cRmp'
    CQV_ControlCheckBox m_checkRemoveOriginal;       // 'cRms'
    CQV_ControlCheckBox m_checkAutoPreview;          // 'cPrv'
    CQV_ControlButton m_buttonUpdatePreview;         // 'bPrv'
    CQV_ControlButton m_buttonOk;                    // 'ok  '
    CQV_ControlButton m_buttonCancel;                // 'not!'

private:
    // Controls to settings: every value that parses is taken, lengths in inches.
    void UpdateData();
    void SetUnits(int32_t units);
    // A new result from the objects and the settings, or null.
    CQV_MivoObject* Build(const std::vector<CQV_MivoObject*>& objects) const;
    static bool Same(const OBJECT_ON_PATH_SETTINGS& a, const OBJECT_ON_PATH_SETTINGS& b);

    OBJECT_ON_PATH_SETTINGS m_Settings;
    OBJECT_ON_PATH_SETTINGS m_Built;  // what the result was made from
    std::vector<CQV_MivoObject*> m_Objects;  // the selection, bottom first; not owned
    double m_dUnitFactor = 1.0;
    bool m_bAutoPreview = false;
};
