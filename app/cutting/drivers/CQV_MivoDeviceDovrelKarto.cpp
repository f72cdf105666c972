/*
 * Sends a cut job to the cutter as short text commands and reads replies that end in a semicolon.
 * CutJob is the main path: it opens the line, lets BuildJob turn the document into commands and
 * bounds, checks the cutter, takes the carriage position as the job's start and has SendJob walk
 * the commands. Path texts pass through a small batch that has to be flushed before a page end.
 * m_nError carries failures between the steps, with 6 for a cancel, after which the head is still
 * parked. While saving, texts go into a file, and the readiness, position and page-end checks
 * succeed without a cutter.
 */
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// Path speed in laser mode, where SendJob takes it in place of the tool's speed.
constexpr int64_t kKartoLaserSpeed = 100;

// Meant for values from 0 up: 2.4 gives 2 and 2.5 gives 3.
int64_t KartoRound(double v) { return static_cast<int64_t>(v + 0.5); }

// The pattern has to take two %d values at most; both numbers are narrowed to int to match.
std::string KartoFormat(const char* pattern, int64_t a, int64_t b)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, static_cast<int>(a), static_cast<int>(b));
    return text;
}

// Takes the output points when there are some, else the path as it came in. The result refers into
// the command, which has to outlive it.
const std::vector<QV_HPGL_POINT>& KartoPathPoints(const CQV_MivoHpglCommand& c)
{
    return c.m_Output.empty() ? c.m_Input : c.m_Output;
}

}  // namespace

CQV_MivoDeviceDovrelKarto::CQV_MivoDeviceDovrelKarto(CQV_MivoCutter* cutter)
{
    m_pCutter = cutter;
    // The shared code works through m_pPort, here aimed at the member connection.
    m_pPort = &m_Connection;
}

CQV_MivoDeviceDovrelKarto::~CQV_MivoDeviceDovrelKarto()
{
    // Runs while the connection and the cancel deadline still exist; a virtual call made in a
    // destructor does not go below this class.
    CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

CQV_MivoCommandBuilderBase* CQV_MivoDeviceDovrelKarto::CreateCommandBuilder()
{
    // BuildJob and SendJob reach the builder by static_cast, so whatever is created here has to
    // derive from CQV_MivoHpglCommandBuilder.
    return new CQV_MivoDovrelKartoCommandBuilder();
}

// --- writing and reading ---

bool CQV_MivoDeviceDovrelKarto::SendWait(const std::string& text, int64_t waitMs)
{
    // A save needs no port and skips the wait.
    if (IsSaving())
        return WriteSaveFile(text.data(), text.size());
    // A line that took nothing for its whole time-out has stopped: every later command
    // of the job would wait that long again.
    if (m_nError == MIVO_DEVICE_ERR_WRITE)
        return false;
    size_t written = 0;
    if (!m_pPort || !m_pPort->Write(text.data(), text.size(), &written)) {
        if (m_pLog)
            m_pLog->Log("Write Err: %s", text.c_str());
        // A write the Cancel stopped is the user's cancel, not a lost line.
        if (IsCancelled())
            return false;
        // The first error is kept, so a later failure does not hide the cause.
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = MIVO_DEVICE_ERR_WRITE;
        return false;
    }
    if (written < text.size()) {
        // One more try for the rest; a line that still takes nothing has gone.
        size_t rest = 0;
        // If 8 of 12 bytes were taken, this offers the last 4; should any of them stay behind, the
        // line counts as lost.
        m_pPort->Write(text.data() + written, text.size() - written, &rest);
        if (written + rest < text.size()) {
            if (m_nError == MIVO_DEVICE_ERR_NONE)
                m_nError = MIVO_DEVICE_ERR_WRITE;
            return false;
        }
    }
    // Leaves the cutter time before the next command; the failed paths above return without it.
    SleepMs(waitMs);
    return true;
}

bool CQV_MivoDeviceDovrelKarto::ReadReply(int64_t timeoutMs)
{
    SleepMs(100);
    m_Reply.clear();
    // A file gives no reply. CheckReady and QueryAxis deal with saving before they would get here.
    if (IsSaving())
        return false;
    // A query without a limit of its own still ends: an unplugged cutter must not hold
    // the thread for ever.
    const int64_t limit = timeoutMs > 0 ? timeoutMs : m_nQueryReplyMs;
    // Started once, so the limit covers the whole reply; arriving bytes do not extend it as they
    // do in WaitForPageEnd.
    StartTimer();
    for (;;) {
        char buffer[16];
        size_t got = 0;
        if (!m_pPort || !m_pPort->Read(buffer, sizeof buffer, &got)) {
            // The read may have failed because of the user's cancel, which this records as error
            // 6; another read failure leaves m_nError as it was.
            CancelledWhileWaiting();
            return false;
        }
        // The semicolon ends the reply and is not stored: "!1;" leaves "!1". Bytes behind it in
        // the same read are dropped. Beyond 63 characters the text is cut, but the semicolon is
        // still looked for.
        for (size_t i = 0; i < got; ++i) {
            if (buffer[i] == ';')
                return true;
            if (m_Reply.size() < 63)
                m_Reply += buffer[i];
        }
        if (ElapsedMs() > limit) {
            m_Connection.Flush();
            return false;
        }
        if (CancelledWhileWaiting())
            return false;
    }
}

// Only records the cancel so that a wait can end; telling the cutter is left to CheckCancel, which
// SendJob calls when a command fails this way.
bool CQV_MivoDeviceDovrelKarto::CancelledWhileWaiting()
{
    // The answer to "!CAN;" itself is still waited for.
    if (m_bCancelSent || !IsCancelled())
        return false;
    m_nError = 6;
    return true;
}

// Case does not matter, and the semicolon is already gone, so the text to compare is "!1" and not
// "!1;".
bool CQV_MivoDeviceDovrelKarto::ReplyIs(const char* text) const { return strcasecmp(m_Reply.c_str(), text) == 0; }

// Waits for the answer to "PG;". False means a cancel, a lost line or too long a silence, and
// m_nError tells them apart.
bool CQV_MivoDeviceDovrelKarto::WaitForPageEnd()
{
    if (IsSaving())
        return true;
    SleepMs(500);
    m_Reply.clear();
    if (CheckCancel())
        return false;
    size_t total = 0;
    StartTimer();
    for (;;) {
        char buffer[16];
        size_t got = 0;
        if (!m_pPort || !m_pPort->Read(buffer, sizeof buffer, &got)) {
            // The Cancel ended the wait: the cutter is still told to stop.
            if (IsCancelled()) {
                CheckCancel();
                return false;
            }
            if (m_nError == MIVO_DEVICE_ERR_NONE)
                m_nError = MIVO_DEVICE_ERR_WRITE;
            return false;
        }
        for (size_t i = 0; i < got; ++i) {
            if (buffer[i] == ';')
                return true;
            if (m_Reply.size() < 63)
                m_Reply += buffer[i];
        }
        total += got;
        // An answer without a semicolon counts as well once three bytes have come, even over
        // several reads: 2 and then 1 are enough.
        if (total >= 3)
            return true;
        // After a cancel only the parking move is awaited, and that has a limit of its own.
        const int64_t limit = m_bCancelSent ? m_nParkAfterCancelMs : m_nPageEndLimitMs;
        // Each arriving byte restarts the timer, so the limit measures silence and not the whole
        // wait.
        if (got > 0)
            StartTimer();
        else if (ElapsedMs() > limit) {
            if (m_pLog)
                m_pLog->Log("No page end from the cutter");
            if (m_nError == MIVO_DEVICE_ERR_NONE)
                m_nError = MIVO_DEVICE_ERR_NO_REPLY;
            return false;
        }
        SleepMs(200);
        // CheckCancel acts only while a job is running; the second test covers waits outside one,
        // such as a test move.
        if (CheckCancel() || CancelledWhileWaiting())
            return false;
    }
}

// --- status, position, head ---

bool CQV_MivoDeviceDovrelKarto::CheckReady()
{
    if (IsSaving())
        return true;
    Send("!MS;");
    // "!1" and "!0" settle the matter at once. Silence or another text gets one more query below,
    // unless the user has cancelled.
    if (ReadReply(m_nStatusReplyMs)) {
        if (ReplyIs("!1"))
            return true;
        if (ReplyIs("!0"))
            return false;
    }
    if (IsCancelled())
        return false;
    Send("!MS;");
    SleepMs(20);
    return ReadReply(m_nStatusReplyMs) && ReplyIs("!1");
}

// A reply of "!250" with an offset of 50 gives 200. The output is left untouched on failure.
bool CQV_MivoDeviceDovrelKarto::QueryAxis(const char* command, int64_t offset, int64_t* out)
{
    if (IsSaving()) {
        *out = 0;
        return true;
    }
    // The 0 selects the default limit, m_nQueryReplyMs.
    if (!Send(command) || !ReadReply(0))
        return false;
    if (m_Reply.size() < 2 || m_Reply[0] != '!')
        return false;
    *out = std::strtoll(m_Reply.c_str() + 1, nullptr, 10) - offset;
    return true;
}

// Positions are held without the cut offset; whoever sends one back to the cutter has to add it
// again, as SetBladePosition does.
bool CQV_MivoDeviceDovrelKarto::QueryX() { return QueryAxis("!GBX;", Mivo_GetCutOffsetX(), &m_nCarriageX); }

bool CQV_MivoDeviceDovrelKarto::QueryY() { return QueryAxis("!GBY;", Mivo_GetCutOffsetY(), &m_nCarriageY); }

// Both axes have to answer before either output is written. Each pointer may be null, since the
// members keep the values too.
bool CQV_MivoDeviceDovrelKarto::GetCarriagePosition(int64_t* x, int64_t* y)
{
    if (!QueryX() || !QueryY())
        return false;
    if (x)
        *x = m_nCarriageX;
    if (y)
        *y = m_nCarriageY;
    return true;
}

bool CQV_MivoDeviceDovrelKarto::SetBladePosition(int64_t x, int64_t y)
{
    return Send(KartoFormat("!SBP%d,%d;", x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY()));
}

bool CQV_MivoDeviceDovrelKarto::MoveToPosition(int64_t x, int64_t y)
{
    // The speed goes first, with half a second to take effect; if it cannot be sent, the head does
    // not move.
    if (!SendWait("!ASP80,55;", 500))
        return false;
    // With a pointer offset of 30 and a cut offset of 5, x 100 is sent as 135.
    return Send(KartoFormat("!SBP%d,%d;", x + Mivo_GetPointerOffsetX() + Mivo_GetCutOffsetX(),
                            y + Mivo_GetPointerOffsetY() + Mivo_GetCutOffsetY()));
}

// Goes out at once and leaves the batch alone; SetSpeed keeps its order with batched texts.
bool CQV_MivoDeviceDovrelKarto::SetSpeedNow(int64_t speed, int64_t force)
{
    return SendWait(KartoFormat("!ASP%d,%d;", speed, force), 200);
}

// Adds offsets only and does not place the point by cut mode, so it suits machine positions;
// points of the drawing go through FormatPenUp and FormatPenDown. The op serves as the format and
// needs two %d.
std::string CQV_MivoDeviceDovrelKarto::FormatMove(const char* op, int64_t x, int64_t y) const
{
    if (m_bLaserMode) {
        x += Mivo_GetPointerOffsetX();
        y += Mivo_GetPointerOffsetY();
    }
    return KartoFormat(op, x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY());
}

// Sent straight away: batched text not flushed before this call would reach the cutter after the
// move.
bool CQV_MivoDeviceDovrelKarto::PenUp(int64_t x, int64_t y) { return Send(FormatMove("PU%d,%d;", x, y)); }

bool CQV_MivoDeviceDovrelKarto::PenDown(int64_t x, int64_t y) { return Send(FormatMove("PD%d,%d;", x, y)); }

bool CQV_MivoDeviceDovrelKarto::JogUp(bool fast)
{
    // The jog command carries no distance; StopMove sends the matching stop. If the speed cannot
    // be sent, the jog is not started.
    return SendWait(fast ? "!ASP150,0;" : "!ASP0,0;", 200) && Send("!MU;");
}

bool CQV_MivoDeviceDovrelKarto::JogDown(bool fast)
{
    return SendWait(fast ? "!ASP150,0;" : "!ASP0,0;", 200) && Send("!MD;");
}

bool CQV_MivoDeviceDovrelKarto::JogLeft(bool fast)
{
    return SendWait(fast ? "!ASP150,0;" : "!ASP0,0;", 200) && Send("!ML;");
}

bool CQV_MivoDeviceDovrelKarto::JogRight(bool fast)
{
    return SendWait(fast ? "!ASP150,0;" : "!ASP0,0;", 200) && Send("!MR;");
}

bool CQV_MivoDeviceDovrelKarto::StopMove() { return Send("!MST;"); }

// False until QueryVersion has run. After a failed query this returns true with the text
// "Unknown".
bool CQV_MivoDeviceDovrelKarto::GetVersionText(std::string& out) const
{
    out = m_Version;
    return !m_Version.empty();
}

bool CQV_MivoDeviceDovrelKarto::QueryVersion()
{
    if (Send("!V;") && ReadReply(0) && m_Reply.size() >= 2 && m_Reply[0] == '!') {
        // Drops the leading mark: "!2.1" is kept as "2.1".
        m_Version = m_Reply.substr(1);
        return true;
    }
    m_Version = "Unknown";
    return false;
}

bool CQV_MivoDeviceDovrelKarto::QueryCutting() { return Send("!CUT;") && ReadReply(0) && ReplyIs("!1"); }

bool CQV_MivoDeviceDovrelKarto::LoadMat()
{
    if (!Send("!L;"))
        return false;
    // The cutter takes the mat in while this waits; a cancel ends the wait, not the load.
    if (!SleepUnlessCancelled(3500)) {
        m_nError = 6;
        return false;
    }
    return true;
}

// Sends the same "!L;" as LoadMat, but only once the cutter reports that it is ready.
bool CQV_MivoDeviceDovrelKarto::UnloadMat() { return CheckReady() && LoadMat(); }

// --- laser ---

bool CQV_MivoDeviceDovrelKarto::OnPathStart(bool move)
{
    if (move) {
        int64_t x = 0, y = 0;
        // Read before the laser is lit, so a cutter that does not tell its position leaves the
        // laser as it was.
        if (!GetCarriagePosition(&x, &y))
            return false;
        SendWait("!ASP150,0;", 200);
        // Moves the head by the pointer offset, which brings the laser to where the blade stood.
        Send(KartoFormat("!SBP%d,%d;", x + Mivo_GetPointerOffsetX() + Mivo_GetCutOffsetX(),
                         y + Mivo_GetPointerOffsetY() + Mivo_GetCutOffsetY()));
    }
    Send("!LON;");
    m_bLaserOn = true;
    return true;
}

bool CQV_MivoDeviceDovrelKarto::OnPathEnd(bool move)
{
    // Switched off first, so the laser is out even when the position cannot be read afterwards.
    Send("!LOF;");
    m_bLaserOn = false;
    if (move) {
        int64_t x = 0, y = 0;
        if (!GetCarriagePosition(&x, &y))
            return false;
        // Near the mat edge the blade would go below zero.
        x = std::max<int64_t>(0, x - Mivo_GetPointerOffsetX());
        // A y of 20 with an offset of 30 gives 0 and not -10.
        y = std::max<int64_t>(0, y - Mivo_GetPointerOffsetY());
        SendWait("!ASP150,0;", 200);
        Send(KartoFormat("!SBP%d,%d;", x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY()));
    }
    return true;
}

bool CQV_MivoDeviceDovrelKarto::SetSettingsMode(int mode)
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int current = s ? static_cast<int>(s->m_nCutMode) : CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    // Centre mode keeps the laser over the reference point, so leaving it puts the blade back and
    // entering it brings the laser there. The current mode has to be read before the base call
    // below stores the new one; an unchanged mode moves nothing.
    if (current == CQV_MivoCutterSettings::CUTMODE_CENTER && mode != CQV_MivoCutterSettings::CUTMODE_CENTER)
        OnPathEnd(true);
    else if (mode == CQV_MivoCutterSettings::CUTMODE_CENTER && current != CQV_MivoCutterSettings::CUTMODE_CENTER)
        OnPathStart(true);
    return CQV_MivoDevice::SetSettingsMode(mode);
}

// --- opening and closing ---

bool CQV_MivoDeviceDovrelKarto::Open()
{
    if (m_pLog)
        SetLogFileName("Pexa_CutLog.txt");
    return m_Connection.FindAndOpen(m_pCutter);
}

bool CQV_MivoDeviceDovrelKarto::ConnectPort()
{
    if (m_pLog)
        SetLogFileName("Pexa_CutLog2.txt");
    CQV_MivoCutterSettings* s = GetSettings();
    // Without settings there is no serial setup to open with, and the device stays marked as
    // closed.
    m_bOpened = s && m_Connection.OpenPort(&s->m_Serial);
    return m_bOpened;
}

bool CQV_MivoDeviceDovrelKarto::CloseJob()
{
    // The base's part runs while the line is still open.
    CQV_MivoDevice::CloseJob();
    m_bOpened = false;
    m_Connection.Close();
    // With the count at 0, the next job takes its start position and bounds afresh.
    m_nJobsSent = 0;
    // A cancel's deadline ends with the job: the line must not keep its raised flag.
    if (m_pCancelDeadline) {
        // The connection points at a flag inside the deadline object, so the pointer is dropped
        // before the object goes.
        m_Connection.SetCancelFlag(nullptr);
        m_pCancelDeadline.reset();
    }
    return true;
}

bool CQV_MivoDeviceDovrelKarto::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    m_pDocument = document;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    // A line left open by an earlier head move is used again, with the document, progress and
    // error already set afresh.
    if (m_bOpened)
        return true;
    if (!Open()) {
        m_nError = 18;
        m_bOpened = false;
        return false;
    }
    if (!ConnectPort()) {
        m_nError = 18;
        return false;
    }
    return true;
}

// Sends nothing; the flag only tells EndJob that there is a job to close.
bool CQV_MivoDeviceDovrelKarto::BeginJob()
{
    m_bJobBegun = true;
    return true;
}

bool CQV_MivoDeviceDovrelKarto::EndJob(int64_t)
{
    if (!m_bJobBegun)
        return true;
    // Cleared first, so a second call returns true without moving the head.
    m_bJobBegun = false;
    PenUp(0, 0);
    Send("PG;");
    return WaitForPageEnd();
}

// --- batching and points ---

void CQV_MivoDeviceDovrelKarto::AppendBatch(const std::string& text)
{
    // Holds one text back and sends it joined to the next, so two commands share one write. Calls
    // with A, B and C send "AB" and keep C until another text or FlushBatch. A failed write shows
    // in m_nError.
    if (m_nBatchCount > 0) {
        const std::string pair = m_Batch + text;
        m_Batch.clear();
        m_nBatchCount = 0;
        Send(pair);
        return;
    }
    m_Batch = text;
    m_nBatchCount = 1;
}

bool CQV_MivoDeviceDovrelKarto::FlushBatch()
{
    if (m_nBatchCount == 0)
        return true;
    const std::string text = m_Batch;
    // Emptied before sending, so a failed write does not leave the text to go out again later.
    m_Batch.clear();
    m_nBatchCount = 0;
    return Send(text);
}

void CQV_MivoDeviceDovrelKarto::SetSpeed(int64_t speed, int64_t force, bool batched)
{
    const std::string text = KartoFormat("!ASP%d,%d;", speed, force);
    if (batched) {
        AppendBatch(text);
    } else {
        // A held text goes first, so the new speed does not overtake the moves given before it.
        FlushBatch();
        Send(text);
    }
}

// The Karto's frame runs y downward like the page (its jog down and the "origin" mode's
// top-left corner say so), and the model turns the page a quarter into it: page (x, y)
// is sent as (H - y, x). Read as plain HP-GL, whose y runs up, the stream is the page
// mirrored; swapping the two numbers back gives the page as drawn.
void CQV_MivoDeviceDovrelKarto::TransformPoint(int64_t* x, int64_t* y) const
{
    // Added ahead of the placement below, so the pointer offset counts in each cut mode.
    if (m_bLaserMode) {
        *x += Mivo_GetPointerOffsetX();
        *y += Mivo_GetPointerOffsetY();
    }
    CQV_MivoCutterSettings* s = GetSettings();
    const int mode = s ? static_cast<int>(s->m_nCutMode) : CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    // Centre mode puts the middle of the bounds on the start position: with bounds from 100 to 300
    // and start 1000, x 150 gives 50 - 100 + 1000 = 950. Origin mode puts the left edge there, so
    // the same x gives 1050. Other modes leave the point as drawn.
    if (mode == CQV_MivoCutterSettings::CUTMODE_CENTER) {
        *x = static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(*x - m_fLeft)) - (m_fRight - m_fLeft) * 0.5) +
             m_nStartX;
        *y = static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(*y - m_fTop)) - (m_fBottom - m_fTop) * 0.5) +
             m_nStartY;
    } else if (mode == CQV_MivoCutterSettings::CUTMODE_ORIGIN) {
        *x = static_cast<int64_t>(*x - m_fLeft) + m_nStartX;
        *y = static_cast<int64_t>(*y - m_fTop) + m_nStartY;
    }
}

std::string CQV_MivoDeviceDovrelKarto::FormatPenUp(int64_t x, int64_t y) const
{
    // Works on the local copies, so the caller keeps the untransformed point. The cut offset is
    // added last because TransformPoint leaves it out.
    TransformPoint(&x, &y);
    return KartoFormat("PU%d,%d;", x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY());
}

std::string CQV_MivoDeviceDovrelKarto::FormatPenDown(int64_t x, int64_t y) const
{
    TransformPoint(&x, &y);
    return KartoFormat("PD%d,%d;", x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY());
}

void CQV_MivoDeviceDovrelKarto::StartPathAt(int64_t x, int64_t y)
{
    m_nPathStartX = x;
    m_nPathStartY = y;
    AppendBatch(FormatPenUp(x, y));
    // A count of 0 makes the next CutTo send the path's speed, and kNoPoint keeps its first point
    // from being dropped as too near.
    m_nPenDowns = 0;
    m_nLastCutX = m_nLastCutY = kNoPoint;
}

void CQV_MivoDeviceDovrelKarto::CutTo(int64_t x, int64_t y)
{
    // After a cut to (100, 100), a point at (102, 98) is dropped and one at (103, 100) is sent.
    // The distance is taken from the last point sent, so a run of tiny steps still adds up to a
    // cut.
    if (m_nLastCutX != kNoPoint && std::llabs(x - m_nLastCutX) <= 2 && std::llabs(y - m_nLastCutY) <= 2)
        return;
    AppendBatch(FormatPenDown(x, y));
    // Speed and force go out once per path, right behind the first pen-down.
    if (m_nPenDowns == 0)
        AppendBatch(KartoFormat("ASP%d,%d;", m_nCurSpeed, m_nCurForce));
    ++m_nPenDowns;
    m_nLastCutX = x;
    m_nLastCutY = y;
}

bool CQV_MivoDeviceDovrelKarto::EndPath()
{
    // A page end that never reached the cutter is never answered: no five-minute wait.
    if (!Send("PG;") && m_nError == MIVO_DEVICE_ERR_WRITE)
        return false;
    const bool waited = WaitForPageEnd();
    if (m_bCancelSent)
        return false;
    // A failed wait that recorded an error fails the path, and through SendCommand the job.
    return waited || m_nError == MIVO_DEVICE_ERR_NONE;
}

// --- cancel and pause ---

void CQV_MivoDeviceDovrelKarto::SendCancel()
{
    m_nError = 6;
    // The cancel and the park after it still go out while the user's flag is up, but a
    // cutter that stopped reading holds them only briefly, not a write time-out each.
    m_pCancelDeadline = std::make_unique<CQV_MivoParkDeadline>();
    m_Connection.SetCancelFlag(m_pCancelDeadline->Flag());
    Send("!PAU;");
    // From here on CancelledWhileWaiting lets waits run on although the user's flag is still up;
    // without this, neither the answer below nor the parking page end could be read.
    m_bCancelSent = true;
    Send("!CAN;");
    ReadReply(3000);
    // Keeps CheckCancel from acting again, so one cancel is not sent twice.
    m_bRunning = false;
}

// True means that the job has to end and the cutter has been told. A pause is waited out in here
// and then gives false, so the caller carries on where it was.
bool CQV_MivoDeviceDovrelKarto::CheckCancel()
{
    // SendJob raises m_bRunning and SendCancel drops it; outside that span nothing is sent.
    if (!m_pProgress || !m_bRunning)
        return false;
    if (m_pProgress->m_bCancelled) {
        SendCancel();
        return true;
    }
    if (!m_pProgress->m_bPaused)
        return false;
    Send("!PAU;");
    m_pProgress->AcknowledgePause(true);
    while (m_pProgress->m_bPaused) {
        SleepMs(800);
        // With a sleep scale of 0 the loop may not rest at all, so it gives way to the thread that
        // changes the flags.
        if (s_nSleepScale <= 0)
            std::this_thread::yield();
        if (m_pProgress->m_bCancelled) {
            SendCancel();
            return true;
        }
    }
    // A cancel can arrive together with the end of the pause; it has to be seen before "!CON;"
    // sets the cutter going again.
    if (m_pProgress->m_bCancelled) {
        SendCancel();
        return true;
    }
    m_pProgress->AcknowledgePause(true);
    Send("!CON;");
    return false;
}

// --- the job ---

void CQV_MivoDeviceDovrelKarto::BuildJob(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    auto* builder = static_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    CQV_MivoCutterSettings* s = GetSettings();
    if (!builder || !s)
        return;
    builder->Begin();
    CQV_MivoCutterSettingsToolData* tool = s->GetToolData(0);
    // A missing tool record counts as a blade, and a tool set to ask takes the answer kept in the
    // job. Blade and pen then switch the compensation on or off; another holder leaves the shared
    // setting as it stands.
    int32_t holder = tool ? (tool->m_bBladePrompt ? QV_HOLDER_ASK : tool->m_nHolder) : QV_HOLDER_BLADE;
    if (holder == QV_HOLDER_ASK && m_pJob)
        holder = m_pJob->m_nAnsweredHolder;
    if (holder == QV_HOLDER_BLADE)
        g_HpglBladeParams[0].bCompensate = true;
    else if (holder == QV_HOLDER_PEN)
        g_HpglBladeParams[0].bCompensate = false;
    // Comes after the holder's choice so that it wins: a laser pass runs without blade
    // compensation whatever the holder.
    if (m_bLaserMode)
        g_HpglBladeParams[0].bCompensate = false;
    std::vector<CQV_MivoObject*> objects;
    if (m_pJob) {
        m_pJob->CollectObjects(objects, 0);
        objects.insert(objects.end(), m_pJob->m_ExtraObjects.begin(), m_pJob->m_ExtraObjects.end());
    }
    CUT_PATH_LIST paths;
    // The order matters: the list needs its document and cutter, then the objects, then the
    // cutting order, before Emit fills the builder whose extents are read next.
    paths.Init(document, m_pCutter);
    paths.SetObjects(objects, true);
    paths.BuildFromOptions(Mivo_GetCutOrderOptions(document));
    paths.Emit(m_pCutter, builder, m_bLaserMode);

    const double* e = builder->GetExtents();
    // A single job is placed by its own bounds. In a series the first job sets them and later ones
    // leave them alone, so the parts keep their places to one another.
    if (s->m_nJobCount < 2) {
        m_fLeft = e[0], m_fTop = e[1], m_fRight = e[2], m_fBottom = e[3];
    } else if (m_nJobsSent == 0) {
        // Every job of the cut is placed by the bounds of the whole list.
        double b[4] = {0, 0, 0, 0};
        if (m_pJobList && m_pCutter && m_pJobList->GetBounds(b)) {
            double lx, ty, rx, by;
            m_pCutter->ToDeviceCoordinates(&lx, &ty, b[0], b[1]);
            m_pCutter->ToDeviceCoordinates(&rx, &by, b[2], b[3]);
            m_pCutter->ToDeviceOrientation(&lx, &ty);
            m_pCutter->ToDeviceOrientation(&rx, &by);
            m_fLeft = lx, m_fTop = ty, m_fRight = rx, m_fBottom = by;
        } else {
            m_fLeft = e[0], m_fTop = e[1], m_fRight = e[2], m_fBottom = e[3];
        }
    }
    if (progress)
        progress->SetRange(0, builder->GetCommandCount());
}

// Returns false only to end the job; a command that is skipped or has nothing to send returns
// true.
bool CQV_MivoDeviceDovrelKarto::SendCommand(const CQV_MivoHpglCommand& c)
{
    switch (c.GetKind()) {
    case kHpglCutPath: {
        if (m_bSkipping)
            return true;
        const std::vector<QV_HPGL_POINT>& points = KartoPathPoints(c);
        // A path right behind a line start carries on from it: the pen is already placed, so there
        // is no new "IN;SP1;" and no pen-up.
        const bool afterLineStart = m_pLastCommand && m_pLastCommand->GetKind() == kHpglCutLineStart;
        if (points.empty()) {
            if (!afterLineStart)
                return true;
            // The line start may have left a text in the batch and has not ended its page, so an
            // empty path still does both.
            FlushBatch();
            return EndPath();
        }
        if (!(afterLineStart && m_bInLine)) {
            Send("IN;SP1;");
            Send(KartoFormat("!ASP%d,%d;", 150, m_nCurForce));
            StartPathAt(KartoRound(points[0].x), KartoRound(points[0].y));
        }
        // Point 0 is the start and is not cut to, so a path of one point only moves the head
        // there.
        for (size_t i = 1; i < points.size(); ++i) {
            // Cancel and pause are looked at on points 11, 22 and so on, so a long path can be
            // stopped midway.
            if (i % 11 == 0 && CheckCancel())
                return false;
            CutTo(KartoRound(points[i].x), KartoRound(points[i].y));
        }
        // A last text may still be held, and it has to reach the cutter before the page end.
        FlushBatch();
        return EndPath();
    }
    case kHpglCutLineStart: {
        // Reset ahead of the early return, so a line start that is skipped does not let the next
        // path carry on from it.
        m_bInLine = false;
        if (m_bSkipping || m_bLaserMode || c.m_Points.empty())
            return true;
        Send("IN;SP1;");
        m_bInLine = true;
        Send("!ASP150,50;");
        StartPathAt(KartoRound(c.m_Points[0].x), KartoRound(c.m_Points[0].y));
        for (size_t i = 1; i < c.m_Points.size(); ++i) {
            // The slower speed goes between the first and the second pen-down; a start with only
            // two points does not get it.
            if (i == 2)
                AppendBatch("ASP12,55;");
            AppendBatch(FormatPenDown(KartoRound(c.m_Points[i].x), KartoRound(c.m_Points[i].y)));
        }
        return true;
    }
    case kHpglCutLineStartStraight: {
        if (m_bSkipping || m_bLaserMode)
            return true;
        StartPathAt(static_cast<int64_t>(c.m_Start.x), static_cast<int64_t>(c.m_Start.y));
        // Goes between the pen-up and the cut. CutTo then adds the path's speed behind its
        // pen-down, since the count is still 0.
        AppendBatch(KartoFormat("!ASP%d,%d;", m_nSpeed, m_nCurForce));
        CutTo(static_cast<int64_t>(c.m_End.x), static_cast<int64_t>(c.m_End.y));
        return true;
    }
    case kHpglStartCut: {
        if (m_bSkipping || m_bLaserMode || c.m_Points.empty())
            return true;
        Send("IN;SP1;");
        Send("!ASP150,50;");
        // Each repeat lifts back to the start and cuts the points again, without CutTo's test for
        // near points. Three repeats of two points make nine texts: four pairs and one held for
        // the flush.
        for (int64_t r = 0; r < c.m_nRepeat; ++r) {
            AppendBatch(FormatPenUp(static_cast<int64_t>(c.m_Start.x), static_cast<int64_t>(c.m_Start.y)));
            for (const QV_HPGL_POINT& p : c.m_Points)
                AppendBatch(FormatPenDown(static_cast<int64_t>(p.x), static_cast<int64_t>(p.y)));
        }
        FlushBatch();
        return EndPath();
    }
    case kHpglCutActionDraw:
    case kHpglCutActionCut:
        // The force stays in effect for the paths that follow, until another action command
        // changes it.
        m_nCurForce = m_nForce;
        return true;
    case kHpglCutActionScore:
        m_nCurForce = m_nScoreForce;
        return true;
    case kHpglCutBeginBlackout:
        // Paths up to the end of the blackout are left out in laser mode; a blade job cuts them.
        if (m_bLaserMode)
            m_bSkipping = true;
        return true;
    case kHpglCutEndBlackout:
        m_bSkipping = false;
        return true;
    default:
        return true;
    }
}

bool CQV_MivoDeviceDovrelKarto::SendJob(CQV_MivoProgress* progress)
{
    // A job that ended early can leave a text behind, which must not go out ahead of this one.
    m_Batch.clear();
    m_nBatchCount = 0;
    m_bRunning = true;
    // The line's waits end at the job's Cancel, an open line kept from the window's
    // head moves too.
    m_Connection.SetCancelFlag(progress ? &progress->m_bCancelled : nullptr);
    auto* builder = static_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    if (progress && builder)
        progress->SetRange(0, builder->GetCommandCount());
    // The previous job's commands may be gone, so the pointer to the last of them is dropped.
    m_pLastCommand = nullptr;
    m_nPathStartX = m_nPathStartY = 0;
    m_nCurSpeed = m_bLaserMode ? kKartoLaserSpeed : m_nSpeed;
    m_nCurForce = m_nForce;
    m_bSkipping = false;
    m_bInLine = false;
    if (builder) {
        for (const CQV_MivoHpglCommand* c : builder->m_List.m_Commands) {
            if (CheckCancel())
                return false;
            // A line that has gone or a cutter that stopped answering ends the job.
            if (!SendCommand(*c) || m_nError != MIVO_DEVICE_ERR_NONE) {
                // A write the Cancel stopped: the cutter is still told to stop.
                if (IsCancelled() && !m_bCancelSent)
                    CheckCancel();
                return false;
            }
            // Set after sending, because SendCommand compares each command with the one before it.
            m_pLastCommand = c;
            if (progress)
                progress->Increment(1);
        }
    }
    // Sends a text that the last command may have left in the batch.
    return FlushBatch();
}

// Closes a job that others follow: the pen lifts where it last cut, and the trip back is left to
// FinishCut after the last job.
void CQV_MivoDeviceDovrelKarto::LiftAtJobEnd()
{
    Send("IN;SP1;");
    // A job whose last path made no cut has no point to lift at.
    if (m_nLastCutX != kNoPoint) {
        m_nPathStartX = m_nLastCutX;
        m_nPathStartY = m_nLastCutY;
        // The last cut point is kept untransformed, so formatting it again places it exactly where
        // the cut ended.
        AppendBatch(FormatPenUp(m_nLastCutX, m_nLastCutY));
    }
    m_nPenDowns = 0;
    m_nLastCutX = m_nLastCutY = kNoPoint;
    FlushBatch();
    Send("PG;");
    WaitForPageEnd();
}

void CQV_MivoDeviceDovrelKarto::FinishCut()
{
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusMovingBack);
    CQV_MivoCutterSettings* s = GetSettings();
    const int mode = s ? static_cast<int>(s->m_nCutMode) : CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
    const int64_t px = Mivo_GetPointerOffsetX(), py = Mivo_GetPointerOffsetY();
    Send("IN;SP1;");
    Send("!ASP80,55;");
    // Both branches stop the head at the same place: with start 1000 and pointer offset 30, each
    // sends 1030 plus the cut offset, because PenUp adds the pointer offset itself in laser mode.
    if (mode == CQV_MivoCutterSettings::CUTMODE_CENTER) {
        // The laser ends over the job's reference point.
        if (m_bLaserMode)
            PenUp(m_nStartX, m_nStartY);
        else
            PenUp(m_nStartX + px, m_nStartY + py);
        Send("PG;");
        WaitForPageEnd();
        // The head is already in place, so the laser is only switched on.
        OnPathStart(false);
    } else if (mode == CQV_MivoCutterSettings::CUTMODE_ORIGIN) {
        // PenUp adds the pointer offset in laser mode, so taking it off here brings the head to
        // the start itself. A blade job stops 63 units beyond its right edge: start 1000 and width
        // 200 give 1263.
        if (m_bLaserMode)
            PenUp(m_nStartX - px, m_nStartY - py);
        else
            PenUp(static_cast<int64_t>(static_cast<double>(m_nStartX) + (m_fRight - m_fLeft)) + 63, m_nStartY);
        Send("PG;");
        WaitForPageEnd();
    } else {
        // A blade job returns to 0,0. A laser pass goes to the left and top of its bounds, worded
        // here directly because PenUp would add the pointer offset; with print and cut on, the
        // head stays where it is.
        if (!m_bLaserMode)
            PenUp(0, 0);
        else if (!m_bPrintAndCut)
            Send(KartoFormat("PU%d,%d;", static_cast<int64_t>(m_fLeft) + Mivo_GetCutOffsetX(),
                             static_cast<int64_t>(m_fTop) + Mivo_GetCutOffsetY()));
        Send("PG;");
        WaitForPageEnd();
    }
}

bool CQV_MivoDeviceDovrelKarto::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!BindCutJob(settings, progress))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return false;
    m_pCancelDeadline.reset();
    LoadToolValues();
    // Keeps CheckCancel quiet until SendJob starts; a cancel before that is caught by the waits
    // and recorded as error 6.
    m_bRunning = false;
    m_bCancelSent = false;
    m_nScoreForce = s->m_nScoringPressure;
    // Follows LoadToolValues, so that the preview speed is the one that stands in laser mode.
    if (m_bLaserMode)
        m_nSpeed = s->m_nPreviewSpeed;
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusConnecting);
        // Every wait of the job looks at the cancel flag, the first status reply too.
        m_pProgress->SetCanCancel(true);
    }
    if (GetSaveFilePath()) {
        // Saving: the stream goes into the file; the cutter's answers are taken as given.
        if (!m_pSaveFile && !OpenSaveFile(nullptr))
            return false;
    } else {
        if (!m_Connection.IsOpen() && !Open()) {
            m_nError = 18;
            return false;
        }
        if (!m_bOpened && !ConnectPort()) {
            m_nError = 18;
            return false;
        }
    }
    m_pNetworkTransport = m_Connection.GetLocalNetworkTransport();
    // Built before the first command goes out, so that a job with nothing for the
    // chosen tool says so without touching the cutter.
    BuildJob(m_pDocument, m_pProgress);
    auto* built = static_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    if (!built || !built->HasCutGeometry()) {
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    }
    if (!CheckReady()) {
        // "!0" is a cutter that is not ready; nothing at all is a cutter that is silent.
        if (IsCancelled())
            m_nError = 6;
        // m_Reply still holds the last answer: empty gives the no-reply error, while any text
        // gives 3.
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = m_Reply.empty() ? int64_t{MIVO_DEVICE_ERR_NO_REPLY} : int64_t{3};
        CloseJob();
        return false;
    }
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(true);
    }
    // Centre mode may have the laser lit over the reference point. This puts it out and brings the
    // blade there, so the position read next is the blade's.
    if (s->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_CENTER)
        OnPathEnd(true);
    int64_t x = 0, y = 0;
    if (!GetCarriagePosition(&x, &y)) {
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = 5;
        CloseJob();
        return false;
    }
    // Sends the blade to where it already is: a reported 250 with an offset of 50 was read as 200
    // and goes back as 250.
    Send(KartoFormat("!SBP%d,%d;", x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY()));
    Send(KartoFormat("!ASP%d,%d;", m_nSpeed, m_nForce));
    // Later jobs of a series keep the first start, as the head has moved since.
    if (s->m_nJobCount < 2 || m_nJobsSent == 0) {
        m_nStartX = x;
        m_nStartY = y;
    }
    Send(m_bLaserMode ? "!PON;" : "!POF;");
    ++m_nJobsSent;
    const bool lastJob = s->m_nJobIndex >= s->m_nJobCount;
    // An index beyond the count sends no commands but still counts as the last job and gets the
    // finishing moves.
    if (s->m_nJobIndex <= s->m_nJobCount)
        SendJob(m_pProgress);
    // SendJob's outcome is read from m_nError. A cancel the cutter was told of still gets its
    // parking move, and the line is not closed here as it is for other errors.
    if (m_nError == 6) {
        if (m_bCancelSent)
            FinishCut();
        return false;
    }
    if (m_nError != MIVO_DEVICE_ERR_NONE) {
        CloseJob();
        return false;
    }
    if (!lastJob) {
        LiftAtJobEnd();
    } else {
        FinishCut();
        if (IsSaving())
            CloseSaveFile();
    }
    if (m_nError != MIVO_DEVICE_ERR_NONE) {
        CloseJob();
        return false;
    }
    // The transfer is ended only after the closing moves are out and no error stands.
    if (!EndTransfer()) {
        CloseJob();
        return false;
    }
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusSent);
    return true;
}

// --- tests outside a job ---

bool CQV_MivoDeviceDovrelKarto::TestMove(CQV_MivoData* document)
{
    m_pDocument = document;
    m_nError = MIVO_DEVICE_ERR_NONE;
    m_pCutter = Mivo_GetActiveCutter();
    CQV_MivoCutterSettings* s = GetSettings();
    if (!m_pCutter || !s)
        return false;
    if (!Open() || !m_Connection.OpenPort(&s->m_Serial)) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    m_pNetworkTransport = m_Connection.GetLocalNetworkTransport();
    Send("IN;SP1;");
    Send("!ASP80,55;");
    // Out and back with the pen up, so the test cuts nothing.
    PenUp(0, 0);
    PenUp(1000, 0);
    PenUp(0, 0);
    Send("PG;");
    const bool ended = WaitForPageEnd();
    EndTransfer();
    // The head's last move takes a moment; a cancelled or unanswered test does not wait for it.
    if (ended)
        SleepMs(1000);
    // Taken before closing, so that CloseJob has no say in the result.
    const bool ok = m_nError == MIVO_DEVICE_ERR_NONE;
    CloseJob();
    return ok;
}

void CQV_MivoDeviceDovrelKarto::MoveToJobOrigin()
{
    Send("IN;SP1;");
    // Unlike PenUp(0, 0), this goes through the cut mode's placement: in origin mode with left 100
    // and start 1000, x becomes 900.
    StartPathAt(0, 0);
    FlushBatch();
    Send("PG;");
    WaitForPageEnd();
}

bool CQV_MivoDeviceDovrelKarto::TestCross()
{
    if (!CheckReady()) {
        // Silence is reported as 3 here as well; only CutJob tells it from a cutter that is not
        // ready.
        m_nError = 3;
        return false;
    }
    Send("!ASP80,55;");
    SleepMs(200);
    Send("!POF;");
    int64_t x = 0, y = 0;
    if (!GetCarriagePosition(&x, &y)) {
        m_nError = 5;
        return false;
    }
    Send(KartoFormat("!SBP%d,%d;", x + Mivo_GetCutOffsetX(), y + Mivo_GetCutOffsetY()));
    Send("IN;SP1;");
    // Two diagonal strokes, each spanning 200 units on both axes, cross at the blade's position.
    PenUp(x - 100, y - 100);
    PenDown(x + 100, y + 100);
    PenUp(x + 100, y - 100);
    PenDown(x - 100, y + 100);
    CQV_MivoCutterSettings* s = GetSettings();
    // The head moves on by the laser offsets before the laser is lit, so its dot can be compared
    // with the crossing. Without settings it goes to the crossing itself.
    PenUp(x + (s ? s->m_nLaserOffsetX : 0), y + (s ? s->m_nLaserOffsetY : 0));
    Send("PG;");
    WaitForPageEnd();
    SleepMs(200);
    Send("!LON;");
    m_bLaserOn = true;
    return true;
}
