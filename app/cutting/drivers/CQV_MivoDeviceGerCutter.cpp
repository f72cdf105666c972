/*
 * Gives the shared HPGL frame this cutter's header, origin and page end texts and its own pen move
 * format.
 */
#include "app/cutting/drivers/CQV_MivoDeviceGerCutter.h"

#include <cstdio>

namespace {

const QV_HPGL_FRAME_TEXTS kGerCutterTexts{
    ";:H A L0 ECN U ", ";:H A L0 ECN U ", "PU0,0;!PG;", "!PG;", true,
    {";:H A L0 ECN U ", "PU0,500;", "PU0,0;!PG;", nullptr}, "PU0,0;!PG;", false};

}  // namespace

CQV_MivoDeviceGerCutter::CQV_MivoDeviceGerCutter(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglFrame(&m_Connection, cutter, kGerCutterTexts)
{
}

void CQV_MivoDeviceGerCutter::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    snprintf(text, sizeof text, down ? "PD%d,%d;" : "PU%d,%d;", static_cast<int>(x), static_cast<int>(y));
    // Replaces the pending text; pen down at 100,250 gives "PD100,250;".
    m_Output = text;
}
