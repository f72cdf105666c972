#include "app/cutting/drivers/CQV_MivoDeviceRedsail.h"

namespace {

constexpr QV_HPGL_LOOP_STYLE kRedsailStyle{false, true, true, 10, "MIVO_USCutter.txt", false};

}  // namespace

CQV_MivoDeviceRedsail::CQV_MivoDeviceRedsail(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglLineLoop(&m_Connection, cutter, kRedsailStyle)
{
    m_nSkipUnits = 2;
}

void CQV_MivoDeviceRedsail::GetTestMoveTexts(const char* (&texts)[4])
{
    texts[0] = "IN;PA;PU;";
    texts[1] = "PU0,500;";
    texts[2] = "PU0,0;PG;";
}
