/*
 * Puts the cutter's settings back to their starting values. The base class resets first, then this
 * class writes its own values over the result, group by group as the mask's bits ask.
 */
#include "app/cutting/CQV_MivoCutterSettings_Hesket.h"

void CQV_MivoCutterSettings_Hesket::ResetDefaults(uint64_t mask)
{
    CQV_MivoCutterSettings::ResetDefaults(mask);
    // These three lines don't look at the mask: a reset of the serial group alone also zeroes the
    // sensor offsets and returns the connection to USB.
    m_nSensorOffsetX = m_nSensorOffsetY = 0;
    m_nEnabledConnections = QV_CONN_USB;
    m_nConnectionKind = QV_PORT_USB;
    if (mask & QV_RESET_LASER)
        m_nLaserOffsetX = m_nLaserOffsetY = 0;
    if (mask & QV_RESET_RESOLUTION)
        m_nUnitsPerInch = m_nUnitsPerInchX = m_nUnitsPerInchY = 96;
    if (mask & QV_RESET_ORIGIN)
        m_nBladeOriginOffsetX = m_nBladeOriginOffsetY = 0;
    if (mask & QV_RESET_COMPENSATION) {
        m_nCompBladeWidth = m_nCompMinAngle = 0;
        m_Tool0.m_dBladeOffset = 0.0;
        m_Tool0.m_dOvercut = 0.0;
    }
    if (mask & QV_RESET_CUT_OPTIONS) {
        m_bUseSoftwareSpeedForce = false;
        m_nFirmwareVersion = 1;
        m_nPaperMode = 0;
    }
    if (mask & QV_RESET_CUT_MODE)
        m_nCutMode = CUTMODE_WYSIWYG;
    if (mask & QV_RESET_HOLDER)
        m_nCutDrawMode = 0;
    if (mask & QV_RESET_SERIAL) {
        m_Serial.nParity = 0;
        m_Serial.nStopBits = 0;
        m_Serial.nDataBits = 8;
        m_Serial.nFlowControl = 0;
        m_Serial.nBaudRate = 9600;
        // 0x11 and 0x13 are the ASCII control characters DC1 and DC3, the usual XON and XOFF pair.
        m_Serial.chXon = 0x11;
        m_Serial.chXoff = 0x13;
        m_Serial.nReadTimeout = 200;
        m_Serial.nWriteTimeout = 200;
        m_Serial.nReserved2[0] = 200;
    }
}
