/*
 * Drives the cutter through the shared HPGL frame with DMPL-style texts.
 */
#include "app/cutting/drivers/CQV_MivoDeviceAsc365.h"

namespace {

const QV_HPGL_FRAME_TEXTS kAsc365Texts{
    ";:H A L0 ECN U ", ";:H A L0 ECN U ", "U0,0 UF @ ", " UF @ ", true,
    {";:H A L0 ECN U ", "U0,500 ", "U0,0 U F @", nullptr}, " U F @ ", false};

}  // namespace

CQV_MivoDeviceAsc365::CQV_MivoDeviceAsc365(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglFrame(&m_Connection, cutter, kAsc365Texts)
{
}

void CQV_MivoDeviceAsc365::SetPenText(bool down, int64_t x, int64_t y)
{
    // The base's words are the DMPL ones.
    CQV_MivoDeviceHpgl::SetPenText(down, x, y);
    // Runs whether the pen is down or up, so travel moves widen the extents as cuts do.
    WidenExtents(x, y);
}
