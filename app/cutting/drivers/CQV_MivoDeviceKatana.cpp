/*
 * Hands the frame base its pen texts and the address of m_Connection, which is constructed only
 * after that base.
 */
#include "app/cutting/drivers/CQV_MivoDeviceKatana.h"

CQV_MivoDeviceKatana::CQV_MivoDeviceKatana(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglFrame(&m_Connection, cutter, g_MivoChainedDmplTexts)
{
}
