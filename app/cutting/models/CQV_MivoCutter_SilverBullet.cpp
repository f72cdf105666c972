/*
 * Sets up the Silver Bullet family with two model records and answers for its driver, speed and
 * force ranges and speed text. The constructor's registration order fixes the index by which
 * GetSettings picks a record.
 */
#include "app/cutting/models/CQV_MivoCutter_SilverBullet.h"

#include "app/cutting/settings/CQV_MivoCutterFamily.h"
#include "app/cutting/drivers/CQV_MivoDeviceBrands.h"

CQV_MivoCutter_SilverBullet::CQV_MivoCutter_SilverBullet()
    : m_Professional(this, "Professional"), m_PlatinumPro(this, "Platinum Pro")
{
    m_Kind = 61;
    m_Brand.SetString("Silver Bullet");
    m_Key.SetString("silverbullet");
    // The first record added gets index 0 and the second index 1, the value GetSettings tests, so
    // these calls must keep their order.
    AddModelObject(&m_Professional);
    AddModelObject(&m_PlatinumPro);
    m_Features |= 0x160ebd7f;
    m_Features2 |= 0x60;
}

CQV_MivoDevice* CQV_MivoCutter_SilverBullet::CreateDevice() { return new CQV_MivoDeviceSilverBullet(this); }

CQV_MivoCutterSettings* CQV_MivoCutter_SilverBullet::GetSettings()
{
    return m_ModelIndex == 1 ? static_cast<CQV_MivoCutterSettings*>(&m_PlatinumPro) : &m_Professional;
}

void CQV_MivoCutter_SilverBullet::GetSpeedRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 167); }
void CQV_MivoCutter_SilverBullet::GetForceRange(int64_t* min, int64_t* max) { Mivo_SetRange(min, max, 1, 255); }

void CQV_MivoCutter_SilverBullet::FormatSpeed(int64_t setting, CQV_String& out)
{
    // Setting 20 shows as 65mm/s, from 5 * 20 - 35.
    out.Format("%dmm/s", static_cast<int>(GetSpeedValue(setting)));
}
