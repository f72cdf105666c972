#pragma once
// The first-generation Karto: HPGL-style moves mixed with "!" machine commands. Every
// command is followed by a short wait, job output leaves in pairs, each cut path is a
// page the cutter must acknowledge, and in the "origin" and "center" modes the job is
// placed from the head's position read back from the cutter. In laser mode the laser
// pointer traces the job instead of the blade.
#include <memory>
#include <string>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoParkDeadline.h"
#include "app/cutting/drivers/CQV_MivoUsb_DovrelKarto.h"

class CQV_MivoHpglCommand;

class CQV_MivoDeviceDovrelKarto : public CQV_MivoDevice {
public:
    explicit CQV_MivoDeviceDovrelKarto(CQV_MivoCutter* cutter = nullptr);
    ~CQV_MivoDeviceDovrelKarto() override;

    bool SetSettingsMode(int mode) override;
    bool CloseJob() override;
    bool Open() override;
    bool BeginJob() override;
    bool EndJob(int64_t flags) override;
    bool QueryCapability() override { return true; }
    bool OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress) override;
    bool CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress) override;
    bool TestMove(CQV_MivoData* document) override;
    void MoveToJobOrigin() override;
    bool TestCross() override;
    bool LoadMat() override;
    bool UnloadMat() override;
    bool ToggleMat() override { return LoadMat(); }
    bool OnPathStart(bool move) override;
    bool OnPathEnd(bool move) override;
    CQV_MivoCommandBuilderBase* CreateCommandBuilder() override;

    bool GetCarriagePosition(int64_t* x, int64_t* y);
    bool SetBladePosition(int64_t x, int64_t y);
    bool MoveToPosition(int64_t x, int64_t y);
    bool SetSpeedNow(int64_t speed, int64_t force);
    bool PenUp(int64_t x, int64_t y);
    bool PenDown(int64_t x, int64_t y);
    bool WaitForPageEnd();
    bool QueryX();
    bool QueryY();
    bool CheckReady();
    bool JogUp(bool fast);
    bool JogDown(bool fast);
    bool JogLeft(bool fast);
    bool JogRight(bool fast);
    bool StopMove();
    bool GetVersionText(std::string& out) const;
    bool QueryVersion();
    bool QueryCutting();

    const std::string& GetReply() const { return m_Reply; }
    // The test window's raw commands: one text as it stands, and the wait for the
    // cutter's answer to it (ends on the cancel flag, false after the query limit).
    bool SendText(const std::string& text) { return Send(text); }
    bool WaitForReply() { return ReadReply(0); }
    bool IsLaserOn() const { return m_bLaserOn; }

    // Upper bounds of the waits for the cutter: a status reply, a query that has no
    // limit of its own, and one page end without a byte from the cutter.
    int64_t m_nStatusReplyMs = 5000;
    int64_t m_nQueryReplyMs = 10000;
    int64_t m_nPageEndLimitMs = 300000;
    // After a cancel the park is waited for this long at most: a cutter that ignores
    // it must not keep the window's buttons grey for minutes.
    int64_t m_nParkAfterCancelMs = 3000;

    CQV_MivoUsb_DovrelKarto m_Connection;

private:
    bool SendWait(const std::string& text, int64_t waitMs);
    bool Send(const std::string& text) { return SendWait(text, 20); }
    bool ReadReply(int64_t timeoutMs);
    // The user's cancel, seen during a wait before "!CAN;" went out: error 6.
    bool CancelledWhileWaiting();
    bool ReplyIs(const char* text) const;
    bool QueryAxis(const char* command, int64_t offset, int64_t* out);
    bool ConnectPort();
    void AppendBatch(const std::string& text);
    bool FlushBatch();
    void SetSpeed(int64_t speed, int64_t force, bool batched);
    void TransformPoint(int64_t* x, int64_t* y) const;
    std::string FormatPenUp(int64_t x, int64_t y) const;
    std::string FormatPenDown(int64_t x, int64_t y) const;
    std::string FormatMove(const char* op, int64_t x, int64_t y) const;
    void StartPathAt(int64_t x, int64_t y);
    void CutTo(int64_t x, int64_t y);
    bool EndPath();
    bool CheckCancel();
    void SendCancel();
    void BuildJob(CQV_MivoData* document, CQV_MivoProgress* progress);
    bool SendJob(CQV_MivoProgress* progress);
    bool SendCommand(const CQV_MivoHpglCommand& command);
    void LiftAtJobEnd();
    void FinishCut();

    std::string m_Batch;
    int m_nBatchCount = 0;
    std::string m_Reply;
    bool m_bCancelSent = false;
    // After a cancel the line waits on this instead of the user's flag: the cancel and
    // the park still go out, but a stalled cutter holds them only briefly.
    std::unique_ptr<CQV_MivoParkDeadline> m_pCancelDeadline;
    double m_fLeft = 0.0, m_fTop = 0.0, m_fRight = 0.0, m_fBottom = 0.0;
    bool m_bLaserOn = false;
    int64_t m_nCarriageX = 0, m_nCarriageY = 0;
    int64_t m_nStartX = 0, m_nStartY = 0;
    std::string m_Version;
    int64_t m_nPenDowns = 0;
    int64_t m_nCurSpeed = 0, m_nCurForce = 0;
    const CQV_MivoHpglCommand* m_pLastCommand = nullptr;
    bool m_bInLine = false;
    bool m_bSkipping = false;
    bool m_bRunning = false;
    int64_t m_nPathStartX = 0, m_nPathStartY = 0;
    int64_t m_nLastCutX = kNoPoint, m_nLastCutY = kNoPoint;
    int64_t m_nJobsSent = 0;
    static constexpr int64_t kNoPoint = -999999;
};
