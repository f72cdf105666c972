#pragma once
// The ASC365 cutters: the DMPL words, one per pen move, behind the DMPL-style header; the
// extents grow with every point sent.
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

class CQV_MivoDeviceAsc365 : public CQV_MivoDeviceHpglFrame {
public:
    explicit CQV_MivoDeviceAsc365(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceAsc365() override { ReleaseConnection(); }
    void AppendPageEnd() override { m_Output += " U F @ "; }

    CQV_MivoUsb_Asc365 m_Connection;

protected:
    void OnCutConnected() override { m_bOpened = true; }

private:
    void SetPenText(bool down, int64_t x, int64_t y) override;
};
