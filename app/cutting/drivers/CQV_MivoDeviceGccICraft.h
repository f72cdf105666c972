#pragma once
// The GCC i-Craft: the GCC dialect behind a select sequence (ESC ".R99:") that wakes
// the cutter's HPGL interpreter. It writes in pieces of 64 bytes, parks without a
// return to the origin unless asked, and its test cut repeats its figures per pass.
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"
#include "app/cutting/drivers/CQV_MivoUsb_Brands.h"

class CQV_MivoDeviceGccICraft : public CQV_MivoDeviceGcc {
public:
    explicit CQV_MivoDeviceGccICraft(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceGccICraft() override;

    bool BeginJob() override;
    // Lays out the marks as they were last built, replacing what was pending.
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCut(CQV_MivoData* document) override;
    // The mark area's top left corner becomes the origin, the axes exchanged.
    void AdjustPrintAndCutOrigin() override;
    void LineTo(int64_t x, int64_t y) override;
    void GoHome() override;

    CQV_MivoUsb_GccICraft m_ICraftConnection;

protected:
    const char* CutLogName() const override;
    CQV_MivoRegMarksBase* SavedJobMarks() override;
    void AppendCutOpening(bool saving) override;

private:
    void ICraftPark();
};
