/*
 * Registers four Vinyl Express series and keeps a fifth record as the fallback. The current index
 * picks from the registration list, so the order of the constructor's calls decides which series
 * is which.
 */
#include "app/cutting/models/CQV_MivoCutter_VinylExpress.h"

#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_VinylExpress::CQV_MivoCutter_VinylExpress()
    : m_VinylExpress(this, "VinylExpress"), m_Q(this, "Q Series"), m_QE(this, "QE"), m_R(this, "R Series"),
      m_Lynx(this, "Lynx")
{
    m_Kind = 67;
    m_Brand.SetString("Vinyl Express");
    m_Key.SetString("vinylexpress");
    AddModelObject(&m_Lynx);
    AddModelObject(&m_Q);
    AddModelObject(&m_QE);
    AddModelObject(&m_R);
    m_Features |= 0x100e0d7b;
}

CQV_MivoDevice* CQV_MivoCutter_VinylExpress::CreateDevice() { return new CQV_MivoDeviceVinylExpress(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_VinylExpress::GetSettings()
{
    // Indexes 0 to 3 reach the list; -1 or 4 fails the test and gives m_VinylExpress, which is not
    // in the list.
    return m_ModelIndex >= 0 && m_ModelIndex < GetModelCount() ? m_SettingsList[static_cast<size_t>(m_ModelIndex)]
                                                               : &m_VinylExpress;
}
