#include "app/cutting/drivers/CQV_MivoDeviceSeiki.h"

namespace {

constexpr QV_HPGL_LOOP_STYLE kSeikiStyle{false, true, false, 0};

}  // namespace

CQV_MivoDeviceSeiki::CQV_MivoDeviceSeiki(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglLineLoop(&m_Connection, cutter, kSeikiStyle)
{
}

bool CQV_MivoDeviceSeiki::EndJob(int64_t flags)
{
    m_nResumeX = m_nResumeY = 0;
    if (!m_bJobBegun)
        return true;
    if (flags & 1) {
        m_Output = "U0,0;!PG; ";
    } else if (flags & 2) {
        m_nResumeX = m_nCurrentX;
        m_nResumeY = m_nCurrentY;
        m_Output = "!PG;";
    } else {
        m_Output = "!PG; ";
    }
    Flush();
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceSeiki::GetTestMoveTexts(const char* (&texts)[4])
{
    texts[0] = ";:H A L0 ECN U ";
    texts[1] = "PU0,500;";
    texts[2] = "PU0,0;";
    texts[3] = " !PG;";
}

void CQV_MivoDeviceSeiki::SendEndSequence()
{
    // "Nothing" after the cut ends with the one model's page end.
    if (AfterCutAction() == 2) {
        m_Output += ";PG;";
    } else {
        MoveTo(AfterCutX(), 0);
        m_Output += "!PG;";
    }
    Flush();
}
