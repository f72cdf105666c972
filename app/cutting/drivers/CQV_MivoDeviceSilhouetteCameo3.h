#pragma once
// The Silhouette CAMEO 3 and Curio drivers: the Silhouette job with two tools, each
// tool's speed, force and holder sent at a tool change. The CAMEO 3 also sends curves as
// Bezier commands, writes over Bluetooth in 128-byte pieces, has a header with its
// tool holder and searches marks with the TB123 search.

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

class CQV_MivoDeviceSilhouetteCameo3 : public CQV_MivoDeviceSilhouette {
public:
    CQV_MivoDeviceSilhouetteCameo3();
    explicit CQV_MivoDeviceSilhouetteCameo3(CQV_MivoCutter* cutter) : CQV_MivoDeviceSilhouetteCameo3() { BindCutter(cutter); }
    ~CQV_MivoDeviceSilhouetteCameo3() override;

    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    bool WriteRaw(const void* data, size_t length, size_t* written) override;
    bool JogLeft() override;
    bool JogRight() override;
    bool JogUp() override { return JogOnly(0x02); }
    bool JogDown() override { return JogOnly(0x01); }
    bool JogStop() override { return JogOnly(0x00); }
    bool SearchRegMarks(int mode) override;
    void BuildHeader() override;
    // The tool's holder, speed and force.
    virtual void SelectTool(int64_t tool);

    void MoveTo(int64_t x, int64_t y);
    void LineTo(int64_t x, int64_t y);
    void BezierTo(const QV_SIMPLE_POINT (&p)[4]);

    int64_t m_nBezierRun = 0;
    int64_t m_nCurrentPointX = 0, m_nCurrentPointY = 0;
    bool m_bCurrentPoint = false;

protected:
    void AfterBind() override;
    void SendOneCommand(const CQV_MivoSilhouetteCommand& command) override;
    void ChangeTool(int64_t tool);
    bool JogOnly(int direction);
    // The CAMEO 3 sends curves whole and "TF3,1" for an automatic blade; the Curio not.
    virtual bool SendsBeziers() const { return true; }
    // Its test move writes no debug log.
    const char* TestMoveLogName() const override { return nullptr; }

    int64_t m_nLastTool = -1;
    bool m_bAutoBladeSent = false;

private:
    CQV_MivoUsb_SilhouetteCameo3 m_Cameo3Connection;
};

class CQV_MivoDeviceSilhouetteCurio : public CQV_MivoDeviceSilhouetteCameo3 {
public:
    CQV_MivoDeviceSilhouetteCurio();
    explicit CQV_MivoDeviceSilhouetteCurio(CQV_MivoCutter* cutter) : CQV_MivoDeviceSilhouetteCurio() { BindCutter(cutter); }
    ~CQV_MivoDeviceSilhouetteCurio() override;

    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool WriteRaw(const void* data, size_t length, size_t* written) override
    {
        return CQV_MivoDeviceSilhouette::WriteRaw(data, length, written);
    }
    bool JogLeft() override { return CQV_MivoDeviceSilhouette::JogLeft(); }
    bool JogRight() override { return CQV_MivoDeviceSilhouette::JogRight(); }
    bool JogUp() override { return CQV_MivoDeviceSilhouette::JogUp(); }
    bool JogDown() override { return CQV_MivoDeviceSilhouette::JogDown(); }
    bool JogStop() override { return CQV_MivoDeviceSilhouette::JogStop(); }
    bool SearchRegMarks(int mode) override { return CQV_MivoDeviceSilhouette::SearchRegMarks(mode); }
    void BuildHeader() override { CQV_MivoDeviceSilhouette::BuildHeader(); }

protected:
    void AfterBind() override {}
    bool SendsBeziers() const override { return false; }

private:
    CQV_MivoUsb_SilhouetteCurio m_CurioConnection;
};
