/*
 * Keeps three choices of the cutter (paper feed, cut or draw, firmware) in the preferences as
 * words while the fields hold small numbers, and resets the settings by mask. LoadPrefs and
 * SavePrefs share the word tables and the key builder, so a saved value that is in range reads
 * back as the same number. Both then hand over to the base class for the remaining keys.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_Hesket.h"

#include <cstring>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Prefs.h"

namespace {

// Each choice's words, by the field's value.
const char* const kHesketPaperWords[] = {"tray", "roll"};
const char* const kHesketCutDrawWords[] = {"normal", "cutall", "drawall"};
// The word is one more than the index: field value 1, the default, is stored as "2".
const char* const kHesketFirmwareWords[] = {"1", "2"};

// A null prefix counts as empty; prefix "a" with "_wendo_cutdraw" gives "a_wendo_cutdraw".
std::string HesketKey(const char* prefix, const char* suffix) { return std::string(prefix ? prefix : "") + suffix; }

// N comes from the array, so the loop can't run past the table. The match is exact and
// case-sensitive; a missing key, a text over 127 characters or an unknown word returns with the
// field untouched.
template <size_t N>
void HesketReadWord(QV_PREFS* prefs, const std::string& key, const char* const (&words)[N], int32_t& field)
{
    CQV_String text;
    if (!QV_PrefsGetString(prefs, key.c_str(), text) || text.GetLength() > 127)
        return;
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(text.GetString(), words[i]) == 0) {
            field = static_cast<int32_t>(i);
            return;
        }
}

template <size_t N>
void HesketWriteWord(QV_PREFS* prefs, const std::string& key, const char* const (&words)[N], int32_t field)
{
    // A value outside the table writes nothing, which keeps words[field] in bounds.
    if (field >= 0 && static_cast<size_t>(field) < N)
        QV_PrefsSetString(prefs, key.c_str(), words[field]);
}

}  // namespace

bool CQV_MivoCutterSettings_Hesket::LoadPrefs(QV_PREFS* prefs, const char* prefix)
{
    if (prefs) {
        HesketReadWord(prefs, HesketKey(prefix, "_wendo_papermode"), kHesketPaperWords, m_nPaperMode);
        HesketReadWord(prefs, HesketKey(prefix, "_wendo_cutdraw"), kHesketCutDrawWords, m_nCutDrawMode);
        HesketReadWord(prefs, HesketKey(prefix, "_wendo_firmware"), kHesketFirmwareWords, m_nFirmwareVersion);
    }
    // Runs even when prefs is null, and its result alone is returned.
    return CQV_MivoCutterSettings::LoadPrefs(prefs, prefix);
}

bool CQV_MivoCutterSettings_Hesket::SavePrefs(QV_PREFS* prefs, const char* prefix)
{
    if (prefs) {
        HesketWriteWord(prefs, HesketKey(prefix, "_wendo_papermode"), kHesketPaperWords, m_nPaperMode);
        HesketWriteWord(prefs, HesketKey(prefix, "_wendo_cutdraw"), kHesketCutDrawWords, m_nCutDrawMode);
        HesketWriteWord(prefs, HesketKey(prefix, "_wendo_firmware"), kHesketFirmwareWords, m_nFirmwareVersion);
    }
    return CQV_MivoCutterSettings::SavePrefs(prefs, prefix);
}

void CQV_MivoCutterSettings_Hesket::ResetDefaults(uint64_t mask)
{
    // The base goes first so that the values below win.
    CQV_MivoCutterSettings::ResetDefaults(mask);
    // The lines from here to the connection kind ignore the mask: each reset applies them.
    m_nSensorOffsetX = m_nSensorOffsetY = 0;
    m_ConnectionMask = QV_CONN_USB;
    m_nConnectionKind = QV_PORT_USB;
    if (mask & QV_RESET_LASER)
        m_nLaserOffsetX = m_nLaserOffsetY = 0;
    if (mask & QV_RESET_RESOLUTION)
        m_nUnitsPerInch = m_nUnitsPerInchX = m_nUnitsPerInchY = 96;
    if (mask & QV_RESET_ORIGIN)
        m_nOriginOffsetX = m_nOriginOffsetY = 0;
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
    // Cut or draw resets with the holder bit, not with the other cut options.
    if (mask & QV_RESET_HOLDER)
        m_nCutDrawMode = 0;
    if (mask & QV_RESET_SERIAL) {
        m_Serial.nParity = 0;
        m_Serial.nStopBits = 0;
        m_Serial.nDataBits = 8;
        m_Serial.nFlowControl = 0;
        m_Serial.nBaudRate = 9600;
        m_Serial.chXon = 0x11;
        m_Serial.chXoff = 0x13;
        m_Serial.nReadTimeout = 200;
        m_Serial.nWriteTimeout = 200;
        m_Serial.nReserved2[0] = 200;
    }
}
