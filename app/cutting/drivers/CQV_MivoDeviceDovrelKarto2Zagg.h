#pragma once
// The Dovrel Karto 2 ZG: the KOALA dialect with mat loading. Loading the mat fixes a mat
// origin that every pen move subtracts; its pen moves, jogs and park have texts of their
// own ("U x,y ", "D x,y ", "PU x,y;"). The mat state outlives one driver object, so it
// is kept for the whole program run, apart from the Karto 2's.
#include <cstdint>

#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"

// The mat state every Karto 2 ZG driver of the run shares, read and written as a whole
// under one lock (the cut worker, the head-move thread and the main thread reach it).
struct QV_KARTO2ZG_SHARED {
    bool matLoaded = false;
    int64_t loadY = 0;
    int64_t matOriginX = 0, matOriginY = 0;
};

class CQV_MivoDeviceDovrelKarto2Zagg : public CQV_MivoDeviceKoala {
public:
    explicit CQV_MivoDeviceDovrelKarto2Zagg(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceDovrelKarto2Zagg() override;

    void AfterControlOpen() override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool IsMatLoaded() override;
    void SetMatLoaded(bool loaded) override;
    bool LoadMat() override;
    bool UnloadMat() override;
    bool ToggleMat() override { return IsMatLoaded() ? UnloadMat() : LoadMat(); }
    void JogUp(int64_t step) override { ZaggJog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { ZaggJog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { ZaggJog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { ZaggJog(-GetStepSize(step), 0); }
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void GoHome() override;

    static QV_KARTO2ZG_SHARED GetShared();
    // Starts the shared state afresh, as at a new program run.
    static void ResetShared();

    bool m_bMatLoaded = false;
    int64_t m_nMatOriginX = 0, m_nMatOriginY = 0;
    int64_t m_nLoadX = 0, m_nLoadY = 0;

private:
    // A pen move's point on the mat: less the mat origin, plus the laser offset in laser mode.
    void ToMat(int64_t* x, int64_t* y);
    void ZaggJog(int64_t dx, int64_t dy);
    void ZaggPark();
    // The header, one pen-up move and the page end, then the cutter's second and the
    // close; false when a write failed.
    bool MatMove(int64_t x, int64_t y);
    // The mat's height and width in inches from the bound document; false without one.
    bool MatInches(double* h, double* w) const;
};
