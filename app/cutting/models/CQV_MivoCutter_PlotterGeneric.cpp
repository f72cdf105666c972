#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"
#include "toolkit/core/CQV_XmlReader.h"
#include "toolkit/ui/CQV_ControlDropList.h"

namespace {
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

bool CQV_MivoCutter_PlotterGeneric::ReadModelsXml(const CQV_XmlNodeHandle& element)
{
    // The preferences name the record, which the model texts do not list: without this
    // a DMPL plotter came back as an HPGL one after a restart.
    CQV_XmlAttribute model;
    if (element.GetAttribute("m", model)) {
        const long i = QV_StringPtrListFind(&m_ModelNames, CQV_String(model.GetValueStdString().c_str()));
        if (i >= 0)
            m_ModelIndex = i;
    }
    return CQV_MivoCutter::ReadModelsXml(element);
}

CQV_MivoDevice* CQV_MivoCutter_PlotterGeneric::CreateDevice() { return new CQV_MivoDevicePlotterGeneric(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_PlotterGeneric::GetSettings()
{
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_Dmpl) : &m_Hpgl;
}

void CQV_MivoCutter_PlotterGeneric::FillModelList(CQV_ControlDropList& list) { Mivo_FillModelTexts(list, kPlotterTexts); }
void CQV_MivoCutter_PlotterGeneric::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 0, 200); }
void CQV_MivoCutter_PlotterGeneric::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }
