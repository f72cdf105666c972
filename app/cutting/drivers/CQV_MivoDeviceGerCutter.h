#pragma once
// The GerCutter: HPGL pen moves behind a DMPL-style header, found through the USCutter
// search.
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

class CQV_MivoDeviceGerCutter : public CQV_MivoDeviceHpglFrame {
public:
    explicit CQV_MivoDeviceGerCutter(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceGerCutter() override { ReleaseConnection(); }
    void AppendPageEnd() override { m_Output += ";!PG;"; }

    CQV_MivoUsb_USCutter m_Connection;

private:
    void SetPenText(bool down, int64_t x, int64_t y) override;
};
