#pragma once
// The Rabbit cutters (HX-G, HX-N): the DMPL words throughout, pen-down points chained
// into one polyline per path; speed and force go in the header when the settings send
// them.
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

// The texts of the chained DMPL brands (the Rabbit and the Katana).
extern const QV_HPGL_FRAME_TEXTS g_MivoChainedDmplTexts;

class CQV_MivoDeviceRabbit : public CQV_MivoDeviceHpglFrame {
public:
    explicit CQV_MivoDeviceRabbit(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceRabbit() override { ReleaseConnection(); }
    void AppendPageEnd() override { m_Output += " U F @ "; }

    CQV_MivoUsb_USCutter m_Connection;

protected:
    std::string CutHeader() override { return SpeedForceHeader(); }

private:
    void SetPenText(bool down, int64_t x, int64_t y) override
    {
        m_Output = Mivo_ChainedPenText(down, m_nPenDownCount <= 0, x, y);
    }
};
