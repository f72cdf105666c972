/*
 * Describes a generic plotter that speaks HPGL or DMPL, with one settings record for each
 * language. The language is chosen as if it were a model: SelectModel looks the name up in the
 * text table, and GetSettings goes by the model index.
 */
#include "app/cutting/CQV_MivoCutter_PlotterGeneric.h"

#include "app/cutting/CQV_MivoCutterFamily.h"
#include "app/cutting/CQV_MivoDeviceBrands.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
// Index 1 has to stay DMPL, since GetSettings tests for that number.
constexpr QV_MODEL_TEXT kPlotterTexts[] = {{"HPGL", 0}, {"DMPL", 1}};
constexpr unsigned long kBrandText = 1361;
} // namespace

CQV_MivoCutter_PlotterGeneric::CQV_MivoCutter_PlotterGeneric()
    : m_Hpgl(this, "PlotterGenericHpgl"), m_Dmpl(this, "PlotterGenericDmpl")
{
    m_Kind = 41;
    m_Brand = CQV_String(kBrandText);
    m_Key.SetString("plottergeneric");
    AddModelObject(&m_Hpgl);
    AddModelObject(&m_Dmpl);
    m_Features |= 0x160e9d7f;
}

bool CQV_MivoCutter_PlotterGeneric::SelectModel(const CQV_String& name)
{
    return Mivo_SelectModelText(name, kPlotterTexts, m_ModelIndex);
}

CQV_MivoDevice* CQV_MivoCutter_PlotterGeneric::CreateDevice() { return new CQV_MivoDevicePlotterGeneric(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_PlotterGeneric::GetSettings()
{
    // Only index 1 answers the DMPL record; any other value falls back on HPGL.
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_Dmpl) : &m_Hpgl;
}

void CQV_MivoCutter_PlotterGeneric::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kPlotterTexts); }
// Speed may go down to 0 here, while force starts at 1.
void CQV_MivoCutter_PlotterGeneric::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 0, 200); }
void CQV_MivoCutter_PlotterGeneric::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }
