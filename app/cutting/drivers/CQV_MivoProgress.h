#pragma once
// What a worker reports through while a progress window is up: status, range and
// position, and the user's cancel and pause requests. The worker and the window's
// thread share the flags, so each is atomic; the position is counted here, so a
// worker never reads a widget. Windows derive from it and refresh their views on
// their own thread.
#include <atomic>
#include <mutex>

#include "toolkit/core/CQV_String.h"

class CQV_MivoProgress {
public:
    CQV_MivoProgress();
    CQV_MivoProgress(const CQV_MivoProgress&) = delete;
    CQV_MivoProgress& operator=(const CQV_MivoProgress&) = delete;
    virtual ~CQV_MivoProgress() = default;

    // Back to idle: every flag but m_bNoPause cleared, position 0, no status text.
    virtual void Reset();
    virtual void SetStatus(const CQV_String& text);
    // The localized text with this id.
    virtual void SetStatusId(unsigned long textId);
    virtual void SetRange(long low, long high);
    virtual long GetPos();
    virtual void SetPos(long pos);
    virtual void Increment(long delta);
    virtual void SetCancelled(bool cancelled) { m_bCancelled = cancelled; }
    virtual void SetCanCancel(bool can) { m_bCanCancel = can; }
    virtual void SetCanPause(bool can) { m_bCanPause = can; }
    virtual void SetCanCut(bool can) { m_bCanCut = can; }
    virtual void SetCanRefresh(bool can) { m_bCanRefresh = can; }
    virtual void DisablePause();
    virtual void OnDone() {}
    virtual void OnPauseAcknowledged() {}

    // Worker: the job has ended (OnDone runs when true).
    void SetDone(bool done);
    void SetPaused(bool paused) { m_bPaused = paused; }
    // Worker: it has acted on a pause or a resume.
    void AcknowledgePause(bool ack);

    CQV_String GetStatus() const;
    unsigned long GetStatusId() const { return m_nStatusId; }
    long GetRangeLow() const { return m_nLow; }
    long GetRangeHigh() const { return m_nHigh; }

    // Worker side of a pause: acknowledges it, then sleeps in steps of sleepMs while
    // the pause lasts, and acknowledges the resume. Answers true when the job was
    // cancelled (before or during the pause); then no resume is acknowledged.
    bool WaitWhilePaused(int sleepMs);

    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bCanCancel{false};
    std::atomic<bool> m_bCanPause{false};
    std::atomic<bool> m_bCanCut{false};
    std::atomic<bool> m_bCanRefresh{false};
    std::atomic<bool> m_bPauseAck{false};
    std::atomic<bool> m_bNoPause{false};

protected:
    // The base reset alone, without a window's additions (the constructor's).
    void ResetFlags();

    std::atomic<long> m_nLow{0};
    std::atomic<long> m_nHigh{0};
    std::atomic<long> m_nPos{0};
    std::atomic<unsigned long> m_nStatusId{0};

private:
    mutable std::mutex m_StatusMutex;
    CQV_String m_Status;
};
