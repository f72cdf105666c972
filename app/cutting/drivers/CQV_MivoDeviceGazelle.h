#pragma once
// The Boss Kut Gazelle: plain HPGL framed by "IN;LT;SP1;", 1000 units an inch, the
// pen-down moves after a pen-up chained into one "PD" polyline, no negative coordinate
// (it becomes 0), and output held in a buffer of its own that leaves in blocks of 96
// bytes or more. It walks the command list with a loop of its own, which stops the pen
// moves at a cancel and still sends the page end.
#include <string>

#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoUsb_Plotters.h"

class CQV_MivoDeviceGazelle : public CQV_MivoDeviceHpglGeneric {
public:
    explicit CQV_MivoDeviceGazelle(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceGazelle() override;

    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool SendCommands(CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    bool TestCross() override;
    void JogUp(int64_t step) override { Jog(0, GetStepSize(step)); }
    void JogDown(int64_t step) override { Jog(0, -GetStepSize(step)); }
    void JogRight(int64_t step) override { Jog(GetStepSize(step), 0); }
    void JogLeft(int64_t step) override { Jog(-GetStepSize(step), 0); }
    void MoveHeadTo(int64_t x, int64_t y) override;
    void MoveHeadToPointer(int64_t x, int64_t y) override;
    double GetUnitsPerInch() override { return 1000.0; }
    void MoveTo(int64_t x, int64_t y) override;
    // Pen-down steps under 3 units in both axes are not sent.
    void LineTo(int64_t x, int64_t y) override;
    // Everything waiting in the buffer leaves now.
    void Flush() override { WriteBuffered(true); }

    // Writes the buffer once it holds 96 bytes or more, or whenever forced. A write the
    // cutter did not take whole is logged with its text and ends the job (error 20).
    void WriteBuffered(bool forced);

    std::string m_Buffer;
    CQV_MivoUsb_Gazelle m_Connection;

private:
    void Jog(int64_t dx, int64_t dy);
    void Append(const char* text);
    // The point with the offsets added and negative coordinates made 0.
    void Place(int64_t& x, int64_t& y) const;
};
