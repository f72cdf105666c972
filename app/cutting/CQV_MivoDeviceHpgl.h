#pragma once
// The common base of the drivers whose cutters speak HPGL or a dialect of it: the send
// loop over the HPGL command list, copies, pierce, blackout and laser handling, the park
// move and reply parsing. A brand supplies the words: pen moves, Flush, job start and end.
#include <string>

#include "app/cutting/CQV_MivoDevice.h"

class CQV_MivoCutMaterialPreset;
class CQV_MivoHpglCommand;

class CQV_MivoDeviceHpgl : public CQV_MivoDevice {
public:
    CQV_MivoDeviceHpgl() = default;
    ~CQV_MivoDeviceHpgl() override;

    bool CloseJob() override;
    bool Open() override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;
    virtual void SetToolParams(const CQV_MivoCutMaterialPreset* preset);
    // Walks the command list with copies; parks the head. Returns the error (0).
    virtual int64_t SendCommands(CQV_MivoProgress* progress);

    virtual void JogUp(int64_t) {}
    virtual void JogDown(int64_t) {}
    virtual void JogRight(int64_t) {}
    virtual void JogLeft(int64_t) {}
    virtual void MoveHeadTo(int64_t, int64_t) {}
    virtual void MoveHeadToPointer(int64_t, int64_t) {}
    virtual double GetUnitsPerInch() { return 1016.0; }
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
    virtual void OnPathStart(bool) {}
    virtual void OnPathEnd(bool) {}

    int32_t m_nCutAction = 0;
    int64_t m_nLastDrawnX = -999999, m_nLastDrawnY = -999999;
    int64_t m_nPenDownCount = 0;
    std::string m_Output;
    int64_t m_nCurrentPen = -1;

private:
    void SendCommand(const CQV_MivoHpglCommand& command, bool& blackout, bool& pierce, bool laser, int64_t* current,
                     int64_t* sent, bool& stop);
};
