#pragma once
// The common base of the drivers whose cutters speak HPGL or a dialect of it: the send
// loop over the HPGL command list, copies, pierce, blackout and laser handling, the park
// move and reply parsing. A brand supplies the words: pen moves, Flush, job start and end.
#include <string>

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"

class CQV_MivoCutMaterialPreset;
class CQV_MivoHpglCommand;

class CQV_MivoDeviceHpgl : public CQV_MivoDevice {
public:
    CQV_MivoDeviceHpgl() = default;
    ~CQV_MivoDeviceHpgl() override;

    bool CloseJob() override;
    bool Open() override;
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool StartRegMarkScan(CQV_MivoRegMarksBase*) override { return false; }
    bool ReadRegMarks(CQV_MivoRegMarksBase*) override { return false; }
    void SetToolParams(const CQV_MivoCutMaterialPreset* preset) override;
    // Walks the command list (or the prepared job's texts) with copies; parks the head.
    // True when no write failed.
    bool SendCommands(CQV_MivoProgress* progress) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;

    virtual void JogUp(int64_t) {}
    virtual void JogDown(int64_t) {}
    virtual void JogRight(int64_t) {}
    virtual void JogLeft(int64_t) {}
    virtual void MoveHeadTo(int64_t, int64_t) {}
    virtual void MoveHeadToPointer(int64_t, int64_t) {}
    // The calibrations' name: puts the laser pointer over (x, y).
    void MovePointerTo(int64_t x, int64_t y) { MoveHeadToPointer(x, y); }
    // Keeps a cutter that ends an idle connection awake: one ";"; false when the
    // write failed.
    virtual bool KeepAlive();
    virtual double GetUnitsPerInch() { return kMivoHpglStepsPerInch; }
    // Builds the command list of the bound job and the jobs sent with it, then places it.
    virtual void BuildCommands(CQV_MivoData* document, CQV_MivoProgress* progress);
    virtual void SendSpeedForce(int64_t, int64_t, int64_t) {}
    virtual void SendToolIndex(int64_t) {}
    virtual void MoveTo(int64_t x, int64_t y);
    virtual void LineTo(int64_t x, int64_t y);
    virtual void Flush() {}
    virtual void AppendPageEnd() { m_Output += "!PG;"; }
    virtual void GoHome();
    // "!t:a,b;" replies: true with both numbers.
    virtual bool ParseReply(const char* text, int64_t* a, int64_t* b);
    virtual int64_t GetStepSize(int64_t index);
    virtual void SetActionCut() { m_nCutAction = 1; }
    virtual void SetActionDraw() { m_nCutAction = 2; }
    virtual void SetActionScore() { m_nCutAction = 3; }
    virtual void SetActionFlexCut() { m_nCutAction = 4; }
    virtual void SelectTool(const CQV_MivoCutMaterialPreset* preset);
    virtual void SpareHpglHookA() {}
    virtual void SpareHpglHookB() {}
    // Tool change: lowers the tool holder to the depth where a tool goes in. The plain
    // dialect has no such command and sends nothing.
    virtual void LowerToolHolder(int64_t /*depth*/) {}

    int32_t m_nCutAction = 0;
    int64_t m_nLastDrawnX = -999999, m_nLastDrawnY = -999999;
    int64_t m_nPenDownCount = 0;
    // Pen-down steps closer than this in both axes are not sent.
    int32_t m_nSkipUnits = 3;
    std::string m_Output;
    int64_t m_nCurrentPen = -1;

protected:
    // The cut frame every HPGL brand's CutJob follows: log file, binding, tool values,
    // opening, build, the brand's initialisation text, the send loop, closing. A save-file
    // path sends into that file (extension replaced when given) instead of the cutter.
    bool RunCutFrame(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress, const char* logFileName,
                     const char* initText, const char* saveExtension);
    // Writes the whole output in one piece (into the save file while saving), empties it
    // and pauses 10 ms. A failed or short write is logged and sets error 20, which ends
    // the send loop.
    bool WriteOutput();
    // Writes the prepared job's texts in order until a cancel or a failed write, then
    // gives the cutter two seconds; true when no write failed.
    bool SendPreparedJob();
    // The text of one pen move in the brand's dialect; the output is set to it.
    virtual void SetPenText(bool down, int64_t x, int64_t y);
    // Builds the command list and opens the connection unless saving: false, with the
    // error set, when the job holds nothing to cut or the cutter does not open.
    bool BuildAndConnect(bool saving);
    // Shows the status text (Cancel offered while sending to the cutter), runs the send
    // loop and closes the job; true when nothing failed.
    bool SendAndClose(unsigned long statusId, bool canCancel);
    // Holds the send while the user pauses it, looking at the cancel flag every 50 ms;
    // true once the send must stop: cancelled, or a write failed.
    bool PausedUntilStopped();
    // The cutter of the test moves found and opened; false with error 19.
    bool OpenForTest(CQV_MivoData* document);
    // Writes the test move's output, waits a second for the cutter and closes the job.
    bool FinishTest();

private:
    void SendCommand(const CQV_MivoHpglCommand& command, bool& blackout, bool& pierce, bool laser, int64_t* current,
                     int64_t* sent, int64_t& lastTool, bool& stop);
};
