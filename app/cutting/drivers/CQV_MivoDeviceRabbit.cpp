#include "app/cutting/drivers/CQV_MivoDeviceRabbit.h"

const QV_HPGL_FRAME_TEXTS g_MivoChainedDmplTexts{
    ";:H A L0 ECN U ", ";:H A L0 ECN U P1;US%d;", "U0,0 UF @ ", " UF @ ", false,
    {";:H A L0 ECN U ", "U0,500 ", "U0,0 ", "U F @ "}, "U0,0;!PG;", true};

CQV_MivoDeviceRabbit::CQV_MivoDeviceRabbit(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglFrame(&m_Connection, cutter, g_MivoChainedDmplTexts)
{
}
