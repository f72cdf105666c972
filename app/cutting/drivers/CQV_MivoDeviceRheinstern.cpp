#include "app/cutting/drivers/CQV_MivoDeviceRheinstern.h"

#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr QV_HPGL_LOOP_STYLE kRheinsternStyle{false, true, true, 0};

}  // namespace

CQV_MivoDeviceRheinstern::CQV_MivoDeviceRheinstern(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglLineLoop(&m_Connection, cutter, kRheinsternStyle)
{
}

bool CQV_MivoDeviceRheinstern::EndJob(int64_t flags) { return Mivo_EndJobWithPageEnd(*this, flags); }

void CQV_MivoDeviceRheinstern::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x + Mivo_GetPointerOffsetX(), y + Mivo_GetPointerOffsetY());
}

void CQV_MivoDeviceRheinstern::GetTestMoveTexts(const char* (&texts)[4])
{
    texts[0] = ";:H A L0 ECN U ";
    texts[1] = "PU0,500;";
    texts[2] = "PU0,0;";
    texts[3] = "!PG;";
}

void CQV_MivoDeviceRheinstern::SendEndSequence() { SendPageEndAfterCut(); }
