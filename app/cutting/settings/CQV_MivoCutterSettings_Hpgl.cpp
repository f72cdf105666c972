/*
 * Resets the HPGL family's settings group by group as the mask asks, without calling the base's
 * reset.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_Hpgl.h"

#include "app/cutting/commands/CQV_MivoCutterUnits.h"

namespace {

constexpr int32_t kHpglPorts[] = {QV_PORT_USB, QV_PORT_SERIAL, QV_PORT_PARALLEL, QV_PORT_BLUETOOTH, QV_PORT_LOCALNET};

}  // namespace

void CQV_MivoCutterSettings_Hpgl::ResetDefaults(uint64_t mask)
{
    // The sensor offset is set on each call, whatever the mask holds. The laser offset below is
    // the same pair swapped and needs its bit.
    m_nSensorOffsetX = 952;
    m_nSensorOffsetY = 572;
    if (mask & QV_RESET_LASER) {
        m_nLaserOffsetX = 572;
        m_nLaserOffsetY = 952;
    }
    if (mask & QV_RESET_RESOLUTION)
        m_nUnitsPerInch = m_nUnitsPerInchX = m_nUnitsPerInchY = kMivoHpglStepsPerInch;
    if (mask & QV_RESET_ORIGIN)
        m_nOriginOffsetX = m_nOriginOffsetY = 0;
    if (mask & QV_RESET_COMPENSATION) {
        m_nCompBladeWidth = 28;
        m_nCompMinAngle = 33;
        m_Tool0.m_dBladeOffset = 12.0;
        m_Tool0.m_dOvercut = 40.0;
    }
    if (mask & QV_RESET_CUT_OPTIONS)
        m_bUseSoftwareSpeedForce = false;
    if (mask & QV_RESET_CUT_MODE)
        m_nCutMode = CUTMODE_WYSIWYG;
    // Each of the five listed port records is reset with its own kind; a kind missing from
    // kHpglPorts is left alone here.
    if (mask & QV_RESET_PORTS)
        for (int32_t kind : kHpglPorts)
            QV_DevicePortReset(GetPortOfKind(kind), kind);
    if (mask & QV_RESET_SERIAL) {
        m_Serial.nParity = 0;
        m_Serial.nStopBits = 0;
        m_Serial.nDataBits = 8;
        m_Serial.nFlowControl = 4;
        m_Serial.nBaudRate = 9600;
        m_Serial.chXon = 0x11;
        m_Serial.chXoff = 0x13;
    }
}
