#pragma once
// The reading windows of print and cut live above the cut controller
// (app/ui/printcut); that folder installs their factories at start-up and the
// controller builds them through these. With none installed the step has no window
// and says so in words.

#include <cstdint>

class CQV_MivoCutterWindow;
class CQV_MivoData;
class CQV_MivoDeviceDovrelKarto;
class CQV_MivoDeviceDovrelKarto2;
class CQV_MivoDeviceHpgl;
class CQV_MivoDeviceSilhouette;
class CQV_MivoWorkspaceHost;
struct CUT_JOB_LIST;
struct PRINT2CUT_PASS_STATE;

struct Mivo_Print2CutWindowFactories {
    CQV_MivoCutterWindow* (*pNewKarto1)(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                       CQV_MivoDeviceDovrelKarto* pDevice, PRINT2CUT_PASS_STATE* pReading) = nullptr;
    CQV_MivoCutterWindow* (*pNewKarto2)(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                       CQV_MivoDeviceDovrelKarto2* pDevice, PRINT2CUT_PASS_STATE* pReading) = nullptr;
    CQV_MivoCutterWindow* (*pNewSilhouette)(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                            CUT_JOB_LIST* pJobs, CQV_MivoDeviceSilhouette* pDevice,
                                            PRINT2CUT_PASS_STATE* pReading) = nullptr;
    // The manual reading of the HPGL family; the kind picks the brand's window.
    CQV_MivoCutterWindow* (*pNewHpglManual)(int64_t kind, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                            CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                            PRINT2CUT_PASS_STATE* pReading) = nullptr;
    // The automatic reading of the HPGL cutters with a mark sensor.
    CQV_MivoCutterWindow* (*pNewHpglAuto)(int64_t kind, CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                          CUT_JOB_LIST* pJobs, CQV_MivoDeviceHpgl* pDevice,
                                          PRINT2CUT_PASS_STATE* pReading) = nullptr;
    // The KNK Force's camera reading.
    CQV_MivoCutterWindow* (*pNewKnkForce)(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                          CQV_MivoDeviceHpgl* pDevice, PRINT2CUT_PASS_STATE* pReading) = nullptr;
};

void Mivo_SetPrint2CutWindowFactories(const Mivo_Print2CutWindowFactories& factories);
const Mivo_Print2CutWindowFactories& Mivo_GetPrint2CutWindowFactories();
// True once the factories are in place.
bool Mivo_HasPrint2CutWindowFactories();
