/*
 * Describes the single-model Xyron cutter: one registered record, the Silhouette driver, its own
 * speed and force limits, and orientation variant B in place of the base's A.
 */
#include "app/cutting/models/CQV_MivoCutter_Xyron.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "toolkit/ui/CQV_ControlDropList.h"

CQV_MivoCutter_Xyron::CQV_MivoCutter_Xyron() : m_Settings(this, "XyronWishblade")
{
    m_Kind = 68;
    m_Brand.SetString("Xyron");
    m_Key.SetString("xyron");
    m_Features |= 0x161A217B;
    m_Features2 |= 0x40;
    AddModelObject(&m_Settings);
}

CQV_MivoDevice* CQV_MivoCutter_Xyron::CreateDevice() { return new CQV_MivoDeviceSilhouette(this); }

void CQV_MivoCutter_Xyron::FillModelList(CQV_ControlDropList& list)
{
    // The base would list the registered names; this override shows a fixed text, after emptying
    // the list so that a refill adds no second entry.
    list.ResetContent();
    list.AddString("Wishblade");
}

void CQV_MivoCutter_Xyron::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 10); }
void CQV_MivoCutter_Xyron::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 33); }
void CQV_MivoCutter_Xyron::ToDeviceOrientation(double* x, double* y) { OrientByVariant(QV_ORIENT_B, x, y); }
