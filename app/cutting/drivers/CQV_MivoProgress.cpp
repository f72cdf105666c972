/*
 * Holds the state that a worker and a progress window share, and carries out the pause handshake
 * between them. Numbers and flags are atomics, while the status text needs a mutex because a
 * string cannot be read during a write. The worker calls WaitWhilePaused between steps, and the
 * hooks OnDone and OnPauseAcknowledged tell a derived window what happened.
 */
#include "app/cutting/drivers/CQV_MivoProgress.h"

#include <chrono>
#include <thread>

CQV_MivoProgress::CQV_MivoProgress()
{
    // A virtual call in a base constructor does not reach a derived window, so the plain reset is
    // used.
    ResetFlags();
}

void CQV_MivoProgress::ResetFlags()
{
    m_bCancelled = false;
    m_bPaused = false;
    m_bPauseAck = false;
    m_bDone = false;
    m_nPos = 0;
    m_nStatusId = 0;
    {
        std::lock_guard<std::mutex> lock(m_StatusMutex);
        m_Status = CQV_String();
    }
    m_bCanCancel = false;
    m_bCanPause = false;
    m_bCanCut = false;
    m_bCanRefresh = false;
}

void CQV_MivoProgress::Reset()
{
    m_bCancelled = false;
    m_bPaused = false;
    m_bPauseAck = false;
    m_bDone = false;
    // Through the overrides, so that a window clears its views too.
    SetPos(0);
    SetStatus(CQV_String());
    // Cleared separately, because SetStatus changes the text alone. The range keeps its values.
    m_nStatusId = 0;
    m_bCanCancel = false;
    m_bCanPause = false;
    m_bCanCut = false;
    m_bCanRefresh = false;
}

void CQV_MivoProgress::SetStatus(const CQV_String& text)
{
    std::lock_guard<std::mutex> lock(m_StatusMutex);
    m_Status = text;
}

void CQV_MivoProgress::SetStatusId(unsigned long textId)
{
    m_nStatusId = textId;
    CQV_String text;
    text.LoadString(textId);
    SetStatus(text);
}

CQV_String CQV_MivoProgress::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_StatusMutex);
    return m_Status;
}

void CQV_MivoProgress::SetRange(long low, long high)
{
    m_nLow = low;
    m_nHigh = high;
}

long CQV_MivoProgress::GetPos()
{
    return m_nPos;
}

void CQV_MivoProgress::SetPos(long pos)
{
    m_nPos = pos;
}

void CQV_MivoProgress::Increment(long delta)
{
    // The addition is atomic, so steps from several threads are not lost. It does not pass through
    // SetPos.
    m_nPos += delta;
}

void CQV_MivoProgress::DisablePause()
{
    m_bNoPause = true;
    m_bCanPause = false;
}

void CQV_MivoProgress::SetDone(bool done)
{
    m_bDone = done;
    if (done)
        OnDone();
}

void CQV_MivoProgress::AcknowledgePause(bool ack)
{
    m_bPauseAck = ack;
    OnPauseAcknowledged();
}

bool CQV_MivoProgress::WaitWhilePaused(int sleepMs)
{
    if (m_bCancelled)
        return true;
    if (!m_bPaused)
        return false;
    AcknowledgePause(true);
    while (m_bPaused) {
        if (m_bCancelled)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
    // The loop also ends when pause is lifted and cancel is set together; cancel wins.
    if (m_bCancelled)
        return true;
    AcknowledgePause(true);
    return false;
}
