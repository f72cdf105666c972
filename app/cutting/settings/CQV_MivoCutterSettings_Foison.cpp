#include "app/cutting/settings/CQV_MivoCutterSettings_Foison.h"

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"

namespace {

// Resolution, baud rate, marks and jog steps; USB and Bluetooth; the TCP record beside
// the standard five, at port 8080.
constexpr QV_MODEL_ROW FoisonRow(uint64_t dialogBits, int64_t extraOptions, int readMode, int64_t offsetX,
                                 int64_t offsetY, int32_t markSet, int64_t flow)
{
    return {.dialogBits = dialogBits, .extraOptions = extraOptions, .printCutSwitch = true, .layerListSwitch = true,
            .jobAreaSwitch = true, .readMode = readMode, .laserX = offsetX, .laserY = offsetY,
            .softwareSpeed = true, .markType = markSet, .connectionMask = 0x9, .extraPorts = QV_CONN_TCP, .flow = flow,
            .baud = 38400, .tcpPort = 8080};
}

const QV_MODEL_ROW kFoisonRow = FoisonRow(0x8007, 2, 1, 572, 952, 1, 5);
const QV_MODEL_ROW kFoisonProRow = FoisonRow(0x800B, 0, 2, 0, 0, 3, 4);

void ResetFoisonSensor(CQV_MivoCutterSettings& s, const QV_MODEL_ROW& row, uint64_t mask)
{
    Mivo_ApplyModelReset(s, row, mask);
    s.m_nSensorOffsetX = row.laserX;
    s.m_nSensorOffsetY = row.laserY;
}

}  // namespace

CQV_MivoCutterSettings_Foison::CQV_MivoCutterSettings_Foison(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kFoisonRow)
{
    AddMarks<CQV_MivoRegMarks>(owner);
    // Until the presets are loaded, a custom material cuts at speed 10 and force 50.
    if (CQV_MivoCutMaterialPreset* custom = m_MaterialPresets.GetCustom(nullptr)) {
        custom->SetPressure(50, true);
        custom->SetSpeed(10, true);
    }
}

void CQV_MivoCutterSettings_Foison::ResetDefaults(uint64_t mask) { ResetFoisonSensor(*this, m_Row, mask); }

CQV_MivoCutterSettings_FoisonPro::CQV_MivoCutterSettings_FoisonPro(CQV_MivoCutter* owner, const char* key)
    : TQV_MivoModelSettings<CQV_MivoCutterSettings_Hpgl>(owner, key, kFoisonProRow)
{
    AddMarks<CQV_MivoRegMarks_Koala>(owner);
}

void CQV_MivoCutterSettings_FoisonPro::ResetDefaults(uint64_t mask) { ResetFoisonSensor(*this, m_Row, mask); }
