#include "app/cutting/drivers/CQV_MivoDeviceRamtin.h"

#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceMasterVinylCutter.h"

namespace {

constexpr QV_HPGL_LOOP_STYLE kRamtinStyle{true, false, false, 0};
constexpr QV_HPGL_LOOP_STYLE kMasterVinylCutterStyle{true, false, false, 20};
constexpr int32_t kLanguageDmpl = 2;

}  // namespace

bool CQV_MivoDeviceRamtin::s_bDmpl = false;
bool CQV_MivoDeviceMasterVinylCutter::s_bDmpl = false;

CQV_MivoDeviceHpglOrDmpl::CQV_MivoDeviceHpglOrDmpl(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter,
                                                   const QV_HPGL_LOOP_STYLE& style, bool& dmpl, const char* hpglEnd)
    : CQV_MivoDeviceHpglLineLoop(connection, cutter, style), m_bDmpl(dmpl), m_HpglEnd(hpglEnd)
{
}

bool CQV_MivoDeviceHpglOrDmpl::Open()
{
    CQV_MivoCutterSettings* s = GetSettings();
    m_bDmpl = s && s->m_nCommandLanguage == kLanguageDmpl;
    return CQV_MivoDeviceHpglLineLoop::Open();
}

bool CQV_MivoDeviceHpglOrDmpl::EndJob(int64_t flags)
{
    m_nResumeX = m_nResumeY = 0;
    if (!m_bJobBegun)
        return true;
    if (flags & 1) {
        MoveTo(0, 0);
        m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    } else if (flags & 2) {
        m_nResumeX = m_nCurrentX;
        m_nResumeY = m_nCurrentY;
    }
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceHpglOrDmpl::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x - m_nCurrentX, y - m_nCurrentY);
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
}

void CQV_MivoDeviceHpglOrDmpl::GetTestMoveTexts(const char* (&texts)[4])
{
    if (m_bDmpl) {
        texts[0] = ";:H A L0 ECN U V10 ";
        texts[1] = "U0,500 ";
        texts[2] = "U0,0 ";
        texts[3] = "U0,0 U F @ ";
    } else {
        texts[0] = "IN;PA;";
        texts[1] = "PU0,500;";
        texts[2] = "PU0,0;!PG;";
    }
}

void CQV_MivoDeviceHpglOrDmpl::SendEndSequence()
{
    m_Output += m_bDmpl ? "U0,0 U F @ " : m_HpglEnd;
    Flush();
}

CQV_MivoDeviceRamtin::CQV_MivoDeviceRamtin(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglOrDmpl(&m_Connection, cutter, kRamtinStyle, s_bDmpl, "PU0,0;!PG;")
{
}

CQV_MivoDeviceMasterVinylCutter::CQV_MivoDeviceMasterVinylCutter(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglOrDmpl(&m_Connection, cutter, kMasterVinylCutterStyle, s_bDmpl, "PU0,0;PG;")
{
}
