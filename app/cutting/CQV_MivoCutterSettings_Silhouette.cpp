/*
 * Builds the Silhouette settings on the base record, with marks that get the same cutter pointer.
 */
#include "app/cutting/CQV_MivoCutterSettings_Silhouette.h"

CQV_MivoCutterSettings_Silhouette::CQV_MivoCutterSettings_Silhouette(CQV_MivoCutter* pCutter, const char* pModelKey)
    : CQV_MivoCutterSettings(pCutter, pModelKey), m_RegMarks(pCutter)
{
    // Or-ed in, so feature bits set by the base stay.
    m_nDialogOptions |= QV_CUTTER_FEATURE_1 | QV_CUTTER_FEATURE_4;
    m_bShowBladeValues = false;
    m_bListUserBladePresets = false;
    m_RegMarks.ResetDefaults();
}
