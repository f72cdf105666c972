/*
 * Applies one constant row of values to a settings class through the shared Mivo_ functions. The
 * constructor, the resets and both preset loaders pass that same row, so they cannot drift apart.
 * The registration marks sit outside the row, as a member that the constructor resets by itself.
 */
#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"

#include "app/cutting/settings/CQV_MivoCutterSettings_Models.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"

namespace {

const QV_MATERIAL_ENTRY kListS[] = {
    {"Copy Paper", 0, 10, 10, 0, -1, 1, true}, {"Construction Paper", 0, 10, 25, 0, -1, 1},
    {"Cardstock", 0, 5, 30, 0, -1, 1},         {"Vellum", 0, 3, 14, 0, -1, 1},
    {"Vinyl", 0, 8, 9, 0, -1, 1},              {"Pen", 0, 10, 10, 0, -1, 1},
};

// Fields not named here keep the defaults of QV_MODEL_ROW, such as connectionMask 0x1. The count
// comes from std::size, so a seventh entry in kListS needs no second edit.
const QV_MODEL_ROW kSilhouette{.dialogBits = 0x5, .bladeListPlain = true, .readMode = 2, .unitsPerInch = kMivoGpglStepsPerInch,
                               .compWidth = 0, .compAngle = 0, .bladeOffset = 18.0, .overcut = 0.0,
                               .softwareSpeed = true, .flow = 0, .baud = 9600, .readTimeout = 500,
                               .writeTimeout = 0, .reserved0 = 500, .materials = kListS,
                               .materialCount = std::size(kListS), .fallbackSpeed = 8, .fallbackPressure = 10};

} // namespace

CQV_MivoCutterSettings_Silhouette::CQV_MivoCutterSettings_Silhouette(CQV_MivoCutter* pCutter, const char* pModelKey)
    : CQV_MivoCutterSettings(pCutter, pModelKey), m_RegMarks(pCutter)
{
    Mivo_ApplyModelConstruction(*this, kSilhouette);
    m_RegMarks.ResetDefaults();
}

void CQV_MivoCutterSettings_Silhouette::ResetDefaults(uint64_t mask) { Mivo_ApplyModelReset(*this, kSilhouette, mask); }

void CQV_MivoCutterSettings_Silhouette::LoadDefaultBladePresets() { Mivo_AddModelBladePresets(*this, kSilhouette); }

void CQV_MivoCutterSettings_Silhouette::LoadDefaultMaterialPresets()
{
    Mivo_AddModelMaterialPresets(*this, kSilhouette);
}
