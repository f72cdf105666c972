#pragma once
// The driver of a cutter whose protocol lives in a cutter plug-in library. For each job
// it loads the library named by the plug-in's description, lets the plug-in find and
// open the cutter, and hands it every move, line and curve in inches, mirrored by the
// description's origin corner. A cutting call the plug-in refuses ends the job with an
// error; Cancel is honoured between commands, and the plug-in always hears the end.

#include <memory>

#include "app/cutting/drivers/CQV_MivoDevice.h"

class CQV_MivoCutPluginLibrary;

// The plug-in refused a cutting command.
constexpr int64_t kMivoCutPluginRefused = MIVO_DEVICE_ERR_WRITE;
constexpr int64_t kMivoCutPluginCancelled = 6;

class CQV_MivoDeviceCutPlugin : public CQV_MivoDevice {
public:
    explicit CQV_MivoDeviceCutPlugin(CQV_MivoCutter* cutter);
    ~CQV_MivoDeviceCutPlugin() override;

    bool Prepare() override;
    bool CloseJob() override;
    bool Open() override;
    bool QueryCapability() override { return true; }
    // Head control has nothing to open.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;

    // A plotter-unit point in the plug-in's inches, mirrored by the origin corner
    // against the document's mat.
    void ToPluginPoint(double x, double y, double* outX, double* outY) const;

private:
    void BuildCommands(CQV_MivoProgress* progress);

    std::unique_ptr<CQV_MivoCutPluginLibrary> m_pBinding;
};
