#pragma once
// The options of a PLT export: origin corner, plotter units, curve resolution,
// pen width and pen velocity, edited in the caller's option record.

#include "app/files/export/CQV_MivoObjectExporter.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoExportPltOptionsDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoExportPltOptionsWindowController";
    static constexpr int64_t kParameter = 2946;

    explicit CQV_MivoExportPltOptionsDialog(CQV_MivoObjectExporterOptions* pOptions) : m_pOptions(pOptions) {}

    // Runs the dialog on its window; 'ok  ' when the values were taken, else 'not!'
    // (or -1 when the window cannot be shown).
    int64_t Run(void* pParent);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    void LoadValues();
    void SaveValues();

    CQV_ControlDropList m_Origin;
    CQV_ControlEditBox m_PlotterUnits;
    CQV_ControlDropList m_CurveResolution;
    CQV_ControlEditBox m_PenWidth;
    CQV_ControlEditBox m_PenVelocity;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr; // not owned
};
