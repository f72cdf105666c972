#pragma once
// The Silver Bullet cutters: the Professional (index 0) and the two-headed Platinum Pro
// (index 1). Pen moves are "U x,y;" and "D x,y;"; the Platinum Pro selects its heads
// with "SP n;", each head with its own speed and force, and always ends a job with
// head 1 selected.
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Plotters.h"

class CQV_MivoDeviceSilverBullet : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceSilverBullet(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceSilverBullet() override;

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
    // With the software speed and force option on: "US;VS;!FS;" with the three values.
    void SendSpeedForce(int64_t penUpSpeed, int64_t speed, int64_t force) override;
    // Platinum Pro only: lifts the pen where it is, selects head index + 1 and sends its
    // speeds and force, all in one write. An index with no head sends nothing.
    void SendToolIndex(int64_t index) override;
    void MoveTo(int64_t x, int64_t y) override { MoveToWidening(x, y); }
    // Pen-down steps under 3 units in both axes are not sent, unless piercing.
    void LineTo(int64_t x, int64_t y) override { LineToWidening(x, y); }
    void Flush() override;
    // The Platinum Pro selects head 1 before the park.
    void GoHome() override;

    bool IsPlatinumPro() const;
    // How long the test cross waits for the head to come back from (x, y).
    int64_t TestCrossWaitMs(int64_t x, int64_t y);

    CQV_MivoUsb_SilverBullet m_Connection;

private:
    void Jog(int64_t dx, int64_t dy) { MoveTo(m_nCurrentX + dx, m_nCurrentY + dy); }
    void SetPenText(bool down, int64_t x, int64_t y) override;
    const char* Header() const;
    void Park();
    void AppendSpeedForce(int64_t penUpSpeed, int64_t speed, int64_t force);
    bool SoftwareSpeed() const;
};
