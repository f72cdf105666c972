#pragma once
// The GCC cutters: HPGL with the cutter's own blade compensation ("TO"), quality ("AS")
// and print-and-cut mark commands. Pen moves are buffered and leave in pieces of the
// minimum flush length: 32 bytes over AirPrint, 64 KB elsewhere. A job with a save path
// goes into a ".plt" file of that name instead of the cutter.
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Gcc.h"

class CQV_MivoRegMarks;

class CQV_MivoDeviceGcc : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceGcc(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceGcc() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase* marks) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCut(CQV_MivoData* document) override;
    // With print and cut, the job's top left corner goes to the origin, moved by one
    // mark and its distance so that the cut meets the marks the sensor read.
    void AdjustPrintAndCutOrigin() override;
    void JogUp(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(GetStepSize(step), 0); }
    void MoveTo(int64_t x, int64_t y) override;
    void LineTo(int64_t x, int64_t y) override;
    void Flush() override { WriteBuffer(true); }
    void AppendPageEnd() override { m_Output += "PG;"; }
    void GoHome() override;

    // Writes the output: whole pieces of the minimum flush length, and with forced also
    // the rest. A piece the cutter takes no byte of within the transport's time-out ends
    // the job with error 20.
    void WriteBuffer(bool forced);

    CQV_MivoUsb_Gcc m_Connection;

protected:
    // The debug log a cut writes.
    virtual const char* CutLogName() const;
    // The set whose marks a saved print-and-cut job lays out.
    virtual CQV_MivoRegMarksBase* SavedJobMarks();
    // What a cut sends after the command list is built and before "AB;".
    virtual void AppendCutOpening(bool saving);
    // "VS" and "FS" from the job's speed and force, when the settings send them.
    void AppendSpeedForce();
    // The quality and blade offset commands of tool 0.
    void AppendToolCommands();
    // The mark commands (segments, origin and size, rectangle) for the set as it was
    // last built.
    void AppendMarkLayout(CQV_MivoRegMarks& set);

private:
    void Jog(int64_t dx, int64_t dy);
    void GccPark();
};
