#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceGraphtec.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_Graphtec::CQV_MivoCutter_Graphtec()
    : m_CC100(this, "CC100"), m_CC200(this, "CC200"), m_CC300(this, "CC300"), m_CE3000(this, "CE-3000"),
      m_CE5000(this, "CE-5000"), m_CE6000(this, "CE-6000"), m_FC(this, "FC"), m_Graphtec(this, "Graphtec")
{
    m_Kind = 18;
    m_Brand.SetString("Graphtec");
    m_Key.SetString("graphtec");
    for (CQV_MivoCutterSettings* s : {&m_CC100, &m_CC200, &m_CC300, &m_CE3000, &m_CE5000, &m_CE6000, &m_FC})
        AddModelObject(s);
    m_Features |= 0x60e117b;
}

CQV_MivoDevice* CQV_MivoCutter_Graphtec::CreateDevice() { return new CQV_MivoDeviceGraphtec(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_Graphtec::GetSettings()
{
    return m_ModelIndex >= 0 && m_ModelIndex < GetModelCount() ? m_SettingsList[static_cast<size_t>(m_ModelIndex)]
                                                               : &m_Graphtec;
}

void CQV_MivoCutter_Graphtec::GetSpeedRange(int64_t* min, int64_t* max)
{
    Mivo_SetRange(min, max, 1, m_ModelIndex == 5 ? 50 : m_ModelIndex == 6 ? 110 : 10);
}

void CQV_MivoCutter_Graphtec::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 33); }

void CQV_MivoCutter_Graphtec::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_G, x, y); }

CQV_MivoCutter_GraphtecPrinter::CQV_MivoCutter_GraphtecPrinter()
    : m_Settings(this, "GraphtecPrinter"), m_Materials("Graphtec_Printer"), m_RegMarks(this)
{
    m_Kind = 19;
    m_Brand.SetString("Graphtec (Printer Driver)");
    m_Key.SetString("graphtec_printer");
    // The record is the model's own and is not registered as a model.
    m_Settings.ResetDefaults(QV_RESET_ALL);
    m_RegMarks.ResetDefaults();
}

void CQV_MivoCutter_GraphtecPrinter::FillModelList(CQV_ControlDropList& list)
{
    list.ResetContent();
    list.AddString("Graphtec Printer Driver");
}

void CQV_MivoCutter_GraphtecPrinter::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 33); }

void CQV_MivoCutter_GraphtecPrinter::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_B, x, y); }
