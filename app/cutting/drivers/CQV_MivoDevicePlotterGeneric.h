#pragma once
// Any plotter or cutter that speaks plain HPGL or the DMPL pen-move dialect. The model
// index of the cutter chooses the dialect at every operation: 0 HPGL, 1 DMPL. In DMPL
// the pen-down moves after a pen-up form one polyline on the wire (" D x,y ,x,y ...").
// The base's build, send loop and park move are kept; output leaves in 64-byte pieces.
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Plotters.h"

class CQV_MivoDevicePlotterGeneric : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDevicePlotterGeneric(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDevicePlotterGeneric() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    void SendTerminator() override;
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override { MoveTo(x, y); }
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    void MoveTo(int64_t x, int64_t y) override;
    // Pen-down steps within 2 units in both axes are not sent, unless piercing.
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override;
    void AppendPageEnd() override;

    // True while the cutter's model is the DMPL one.
    bool IsDmpl() const;

    CQV_MivoUsb_PlotterGeneric m_Connection;

private:
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    void SetPenText(bool down, int64_t x, int64_t y) override;
};
