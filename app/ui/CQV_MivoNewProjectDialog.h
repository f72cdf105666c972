#pragma once
// Asks the name, mat size, orientation and units of a new project. The dialog
// builds the new document while it is open; OK hands it to the open-document
// list, anything else throws it away with its undo folder.

#include <cstdint>

#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoData;
class CQV_MivoWorkspaceHost;

class CQV_MivoNewProjectDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoNewProjectWindowController";

    explicit CQV_MivoNewProjectDialog(CQV_MivoWorkspaceHost* pWorkspace);
    ~CQV_MivoNewProjectDialog() override;

    // Runs the dialog on the workspace's window; on OK the new project becomes the
    // current one. Answers the closing code ('ok  ', 'not!', or -1 when the window
    // cannot be shown).
    int64_t Run();

    bool AttachControls() override;
    bool InitControls() override;
    virtual void LoadData();
    virtual bool SaveData();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;
    virtual void SetUnitFactor(int32_t unitCode);
    virtual void OnSizeSelected();
    virtual void OnUnitsSelected();

    // The document being built; null once the open-document list has it.
    CQV_MivoData* GetDocument() const { return m_pDocument; }
    double GetUnitFactor() const { return m_fUnitFactor; }

    CQV_ControlEditBox m_editName;               // 'eNam'
    CQV_ControlEditBoxMeasure m_editWidth;       // 'eWid'
    CQV_ControlEditBoxMeasure m_editHeight;      // 'eHei'
    CQV_ControlDropList m_comboSize;             // 'mSiz'
    CQV_ControlDropList m_comboOrientation;      // 'mOri'
    CQV_ControlDropList m_comboUnits;            // 'mUni'

    // Six sizes and the separator head the size list.
    static constexpr int64_t kFixedSizeCount = 7;

private:
    void RefreshCustomSizes();
    void ShowSize(double widthInches, double heightInches, int64_t decimals);
    bool ReadTypedSize(double* pWidthInches, double* pHeightInches);
    void SayWhy(unsigned long textId, bool withLimits);

    double m_fUnitFactor = 1.0;
    int64_t m_nCustomCount = 0;
    CQV_MivoWorkspaceHost* m_pWorkspace = nullptr;
    CQV_MivoData* m_pDocument = nullptr;
};
