/*
 * Turns the pen moves of a cut, a jog or a test into HPGL text, gathers it in m_Buffer and sends
 * it in blocks. MoveTo and LineTo pass each point through Place and then Append, which calls
 * WriteBuffered, the one place here that writes to the port. m_nPenDownCount links the two moves:
 * above zero a "PD" chain is open, so the next line extends it and the next pen-up closes it. A
 * failed write is kept in m_nError, which callers test because the write functions return nothing.
 */
#include "app/cutting/drivers/CQV_MivoDeviceGazelle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// A threshold, not a fixed size: the whole buffer goes in one write, so 90 waiting bytes that gain
// 12 leave as one block of 102.
constexpr size_t kGazelleBlock = 96;
constexpr const char* kGazelleOpening = "IN;LT;SP1;";

// Drops the fraction towards zero: 10.7 gives 10 and -10.7 gives -10.
int64_t GazelleTruncated(double v) { return static_cast<int64_t>(v); }

}  // namespace

CQV_MivoDeviceGazelle::CQV_MivoDeviceGazelle(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
    m_nTestOffsetX = m_nTestOffsetY = 1000;
}

CQV_MivoDeviceGazelle::~CQV_MivoDeviceGazelle()
{
    // Closes the port while m_Connection still exists.
    CQV_MivoDeviceGazelle::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

void CQV_MivoDeviceGazelle::WriteBuffered(bool forced)
{
    if (m_Buffer.size() < kGazelleBlock && !forced)
        return;
    // After a failed write nothing more goes out; after a cancel only the page end.
    if (m_Buffer.empty() || m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel)) {
        m_Buffer.clear();
        return;
    }
    SleepMs(10);
    // Starts at 0, so a missing port counts as a failed write of the whole buffer.
    size_t written = 0;
    if (m_pPort)
        m_pPort->Write(m_Buffer.data(), m_Buffer.size(), &written);
    if (written < m_Buffer.size()) {
        if (m_pLog) {
            m_pLog->Log("Write: %d -> %d", static_cast<int>(m_Buffer.size()), static_cast<int>(written));
            m_pLog->Log("%s", m_Buffer.c_str());
        }
        // The text is not sent again. While this error stands, later calls drop what they are
        // given.
        m_nError = MIVO_DEVICE_ERR_WRITE;
    }
    m_Buffer.clear();
}

void CQV_MivoDeviceGazelle::Append(const char* text)
{
    m_Buffer += text;
    WriteBuffered(false);
}

void CQV_MivoDeviceGazelle::Place(int64_t& x, int64_t& y) const
{
    // The offsets come before the limit: x = -50 with an offset of 80 goes out as 30, and with an
    // offset of 20 as 0.
    AddOffsets(&x, &y);
    x = std::max<int64_t>(x, 0);
    y = std::max<int64_t>(y, 0);
}

bool CQV_MivoDeviceGazelle::BeginJob()
{
    m_nPenDownCount = 0;
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Buffer.clear();
    Append(kGazelleOpening);
    // The opening is only 10 bytes, so without the forced write it would wait for the first moves.
    WriteBuffered(true);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceGazelle::EndJob(int64_t flags)
{
    Append((flags & 1) ? "PA;PU0,0;PG; " : "PG; ");
    WriteBuffered(true);
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceGazelle::Jog(int64_t dx, int64_t dy)
{
    // The stored position is the one before offsets and limits, so adding a step to it does not
    // count the offsets twice.
    MoveTo(m_nCurrentX + dx, m_nCurrentY + dy);
    WriteBuffered(true);
}

void CQV_MivoDeviceGazelle::MoveHeadTo(int64_t x, int64_t y)
{
    MoveTo(x, y);
    WriteBuffered(true);
}

void CQV_MivoDeviceGazelle::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x - Mivo_GetPointerOffsetX(), y + Mivo_GetPointerOffsetY());
    WriteBuffered(true);
}

void CQV_MivoDeviceGazelle::MoveTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    Place(x, y);
    char text[64];
    // The leading ";" ends the open "PD" chain.
    snprintf(text, sizeof text, m_nPenDownCount > 0 ? ";PU%d,%d;" : "PU%d,%d;", static_cast<int>(x),
             static_cast<int>(y));
    Append(text);
    // A far-off last point lets the first line after a pen-up pass the 3-unit test in LineTo,
    // however short that line is.
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
}

void CQV_MivoDeviceGazelle::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    Place(x, y);
    const int32_t dx = static_cast<int32_t>(x) - static_cast<int32_t>(m_nLastDrawnX);
    const int32_t dy = static_cast<int32_t>(y) - static_cast<int32_t>(m_nLastDrawnY);
    // A skipped point does not become the last drawn one, so small steps add up. After 100,100 the
    // point 102,101 is skipped, but 104,101 is then 4 units away and is sent.
    if (std::abs(dx) < 3 && std::abs(dy) < 3)
        return;
    char text[64];
    // The points 10,20 and 30,40 after a pen-up give "PD10,20" and ",30,40". No ";" is added here,
    // as the chain may go on.
    snprintf(text, sizeof text, m_nPenDownCount > 0 ? ",%d,%d" : "PD%d,%d", static_cast<int>(x), static_cast<int>(y));
    Append(text);
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
}

bool CQV_MivoDeviceGazelle::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    // An open port is kept as it is, and the document and progress passed in are then not taken
    // over.
    if (m_bOpened)
        return true;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_pDocument = document;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    return OpenConnection();
}

bool CQV_MivoDeviceGazelle::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    // Head control may have left the port open: the job opens it afresh.
    CloseJob();
    if (m_pLog) {
        SetLogFileName("MIVO_Gazelle.txt");
        if (m_pPort)
            m_pPort->SetLog(nullptr);
    }
    // No tool values: the Gazelle takes its speed and force from its own panel.
    if (!StartCutJob(settings, progress, false))
        return false;
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
    }
    m_Buffer.clear();
    // These texts come to 21 bytes, below the block size, so they leave together with the first
    // pen moves.
    for (const char* text : {kGazelleOpening, "\r", "\n", "PA;PU0,0;"})
        Append(text);
    // The result is read from m_nError further down, since the transfer and the port have to be
    // closed after a failure too.
    SendCommands(m_pProgress);
    EndTransfer();
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceGazelle::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    m_nPenDownCount = 0;
    auto stopped = [this] { return IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE; };
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    // Without a builder of this type the list is empty and just the closing text is sent.
    for (CQV_MivoHpglCommand* c : builder ? builder->m_List.m_Commands : std::vector<CQV_MivoHpglCommand*>{}) {
        if (stopped())
            break;
        switch (c->GetKind()) {
        case kHpglCutPath: {
            const auto& points = c->m_Output.empty() ? c->m_Input : c->m_Output;
            // Leaves the switch, not the loop, so an empty path still advances the progress.
            if (points.empty())
                break;
            MoveTo(Mivo_RoundHalfAway(points[0].x), Mivo_RoundHalfAway(points[0].y));
            for (size_t i = 1; i < points.size() && !stopped(); ++i)
                LineTo(Mivo_RoundHalfAway(points[i].x), Mivo_RoundHalfAway(points[i].y));
            break;
        }
        case kHpglCutLineStart:
            MoveTo(GazelleTruncated(c->m_Start.x), GazelleTruncated(c->m_Start.y));
            for (const QV_HPGL_POINT& p : c->m_Points)
                LineTo(GazelleTruncated(p.x), GazelleTruncated(p.y));
            break;
        case kHpglCutLineStartStraight:
            MoveTo(GazelleTruncated(c->m_Start.x), GazelleTruncated(c->m_Start.y));
            LineTo(GazelleTruncated(c->m_End.x), GazelleTruncated(c->m_End.y));
            break;
        // There is no pen-up first: the points extend the chain left open by the command before.
        case kHpglCutLineContinue:
            for (const QV_HPGL_POINT& p : c->m_Points)
                LineTo(GazelleTruncated(p.x), GazelleTruncated(p.y));
            break;
        default:
            break;
        }
        if (progress)
            progress->Increment(1);
    }
    m_nOriginX = m_nOriginY = 0;
    // A cancelled job's pen moves still waiting are dropped; the page end goes out.
    const bool cancelled = IsCancelled();
    if (cancelled) {
        m_Buffer.clear();
        // A write error that came before the cancel keeps its own code.
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = kMivoDeviceErrCancelled;
    }
    m_bParkingAfterCancel = cancelled;
    // Set aside for the page end, because WriteBuffered drops its text while an error stands. It
    // is put back afterwards so that a cancelled job still returns false, unless the page end
    // itself failed and left a newer error.
    const int64_t error = m_nError;
    if (cancelled)
        m_nError = MIVO_DEVICE_ERR_NONE;
    Append(";PA;PU0,0;PG;");
    WriteBuffered(true);
    m_bParkingAfterCancel = false;
    if (cancelled && m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = error;
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceGazelle::TestMove(CQV_MivoData* document)
{
    m_pDocument = document;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_nError = MIVO_DEVICE_ERR_NONE;
    if (!m_bOpened) {
        if (!Open()) {
            m_nError = MIVO_DEVICE_ERR_OPEN;
            return false;
        }
        // OpenConnection is called only if Open has not already left m_bOpened set.
        if (!m_bOpened && !OpenConnection())
            return false;
    }
    KeepTransferTransports();
    for (const char* text : {kGazelleOpening, "\r", "\n", "PA;PU0,500;", "PA;PU0,0;PG;"})
        Append(text);
    // The whole test is 35 bytes, so nothing would leave before this forced write.
    WriteBuffered(true);
    EndTransfer();
    SleepMs(1000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceGazelle::TestCross()
{
    // Kept because each MoveTo and LineTo overwrites the current position, and the head has to
    // return here after the cross.
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    const int64_t cx = x + m_nTestOffsetX, cy = y + m_nTestOffsetY;
    DrawTestCross(cx, cy);
    MoveTo(x, y);
    WriteBuffered(true);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
