#pragma once
// The Ramtin cutters and the base they share with the Master Vinyl Cutter: plain HPGL, or
// the DMPL words when the settings' command language is DMPL; negative coordinates are
// sent as 0. The language is read when the cutter is opened and kept by every driver of
// the brand until the next opening.
#include "app/cutting/drivers/CQV_MivoDeviceHpglLineLoop.h"
#include "app/cutting/drivers/CQV_MivoUsb_USCutter.h"

class CQV_MivoDeviceHpglOrDmpl : public CQV_MivoDeviceHpglLineLoop {
public:
    bool Open() override;
    bool EndJob(int64_t flags) override;
    void MoveHeadToPointer(int64_t x, int64_t y) override;

protected:
    CQV_MivoDeviceHpglOrDmpl(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter, const QV_HPGL_LOOP_STYLE& style,
                             bool& dmpl, const char* hpglEnd);
    bool IsDmpl() const override { return m_bDmpl; }
    const char* CutHeader() override { return m_bDmpl ? ";:H A L0 ECN U V10 " : "IN;PA;"; }
    const char* ControlHeader() override { return m_bDmpl ? ";:H A L0 ECN U " : "IN;PA;"; }
    void GetTestMoveTexts(const char* (&texts)[4]) override;
    void SendEndSequence() override;

private:
    bool& m_bDmpl;  // the brand's
    const char* m_HpglEnd;
};

class CQV_MivoDeviceRamtin : public CQV_MivoDeviceHpglOrDmpl {
public:
    explicit CQV_MivoDeviceRamtin(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceRamtin() override { ReleaseConnection(); }

    CQV_MivoUsb_Ramtin m_Connection;
    static bool s_bDmpl;
};
