#pragma once
// The Roland cutters: a PJL job header (with the crop-mark spans when the marks are
// shown) that switches the cutter to its HPGL language, then plain HPGL pen moves. The
// STIKA (model index 4) takes y before x. Output leaves in pieces of 64 bytes.
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Gcc.h"

class CQV_MivoDeviceRoland : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceRoland(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceRoland() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    void AdjustPrintAndCutOrigin() override;
    void JogUp(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void JogDown(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogRight(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogLeft(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void Flush() override;
    void AppendPageEnd() override {}

    // The PJL header of a job: language switch, with the crop-mark spans when shown.
    std::string JobHeader();

    bool m_bSwapAxes = false;
    CQV_MivoUsb_Roland m_Connection;

private:
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    void UpdateSwap();
    // "PU"/"PD" with x and y, or y and x for the STIKA; the base's pen moves skip
    // pen-down steps under 3 units in both axes.
    void SetPenText(bool down, int64_t x, int64_t y) override;
};
