#pragma once
// The Master Vinyl Cutter: the Ramtin's words with a page end of its own and a 20 ms
// pause after each write.
#include "app/cutting/drivers/CQV_MivoDeviceRamtin.h"

class CQV_MivoDeviceMasterVinylCutter : public CQV_MivoDeviceHpglOrDmpl {
public:
    explicit CQV_MivoDeviceMasterVinylCutter(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceMasterVinylCutter() override { ReleaseConnection(); }

    CQV_MivoUsb_MasterVinylCutter m_Connection;
    static bool s_bDmpl;
};
