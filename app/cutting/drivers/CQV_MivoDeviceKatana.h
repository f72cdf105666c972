#pragma once
// The Katana cutter: a command set of its own rather than HPGL, the Rabbit's words.
// Pen-up moves are "U x,y ", pen-down moves chain as "D x,y" then ",x,y" per further
// point, and a page ends with " U F @ ". Output leaves in pieces of 64 bytes.
#include "app/cutting/drivers/CQV_MivoDeviceRabbit.h"
#include "app/cutting/drivers/CQV_MivoUsb_Redsail.h"

class CQV_MivoDeviceKatana : public CQV_MivoDeviceHpglFrame {
public:
    explicit CQV_MivoDeviceKatana(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceKatana() override { ReleaseConnection(); }
    void AppendPageEnd() override { m_Output += " U F @ "; }

    CQV_MivoUsb_BlackCat m_Connection;

protected:
    std::string CutHeader() override { return SpeedForceHeader(); }

private:
    // The base's pen moves skip pen-down steps under 3 units in both axes.
    void SetPenText(bool down, int64_t x, int64_t y) override
    {
        m_Output = Mivo_ChainedPenText(down, m_nPenDownCount <= 0, x, y);
    }
};
