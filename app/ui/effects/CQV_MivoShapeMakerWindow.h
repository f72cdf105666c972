#pragma once
// The base of the windows that make a new shape from settings alone (QR code, puzzle):
// Update rebuilds the preview, OK inserts and ends the run, Cancel ends it; lengths
// show in the document's unit.

#include <cstdint>
#include <initializer_list>

#include "app/ui/host/CQV_MivoWorkspaceWindow.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

class CQV_MivoShapeMakerWindow : public CQV_MivoWorkspaceWindow {
public:
    using CQV_MivoWorkspaceWindow::CQV_MivoWorkspaceWindow;

    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl) override
    {
        return OnEditEnd(pControl) ? 1 : 0;
    }
    bool EndDialog(int64_t code) { return CQV_Dialog::EndDialog(code); }
    virtual bool OnEditEnd(CQV_Control* pControl) = 0;
    virtual void OnEditChanged(CQV_Control* pControl) { OnEditEnd(pControl); }
    // False keeps the window open.
    virtual bool OnOK() = 0;
    virtual bool OnCancel() { return true; }
    virtual void OnPreview() = 0;

protected:
    // The units factor and the boxes' unit from a document unit code (0 inches, 1 mm, 2 cm).
    void SetBoxUnits(int32_t units, std::initializer_list<CQV_ControlEditBoxMeasure*> boxes);

    double m_dUnitFactor = 1.0;
};
