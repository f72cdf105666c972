/*
 * Sends a cut job as plain pen-up and pen-down moves in HPGL or DMPL words, with curves as runs of
 * straight lines. CutJob opens the cutter, writes the header and calls SendCommands, which walks
 * the command list through Mivo_SendStraightLines and then runs the end sequence, even after a
 * cancel. MoveTo and LineTo flush their own text and keep the current position without offsets,
 * while the extents and the last drawn point include them. The page end after the cut takes its
 * advance from those extents.
 */
#include "app/cutting/drivers/CQV_MivoDeviceHpglLineLoop.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

int64_t LoopTruncated(double v) { return static_cast<int64_t>(v); }
// Nearest unit for values from zero up: 2.4 gives 2 and 2.5 gives 3, where LoopTruncated gives 2
// for both.
int64_t LoopRounded(double v) { return static_cast<int64_t>(v + 0.5); }

}  // namespace

CQV_MivoDeviceHpglLineLoop::CQV_MivoDeviceHpglLineLoop(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter,
                                                       const QV_HPGL_LOOP_STYLE& style)
    : m_Style(style)
{
    m_pPort = connection;
    BindCutter(cutter);
    m_bOpened = false;
    // Puts the test cross 500 units from the head in both axes; its arms are 200 long, so from the
    // origin they start at 300 and stay clear of negative positions.
    m_nTestOffsetX = m_nTestOffsetY = 500;
    m_nSkipUnits = 0;  // every point is sent
}

CQV_MivoDeviceHpglLineLoop::~CQV_MivoDeviceHpglLineLoop() { ReleaseConnection(); }

// Runs before the offsets are added, so it bounds the job's own coordinates and not the numbers
// that are sent.
void CQV_MivoDeviceHpglLineLoop::Clamp(int64_t& x, int64_t& y) const
{
    if (m_Style.clampsNegative) {
        x = std::max<int64_t>(x, 0);
        y = std::max<int64_t>(y, 0);
    }
}

void CQV_MivoDeviceHpglLineLoop::AppendPenText(bool down, int64_t x, int64_t y)
{
    // A pen-down to (10, 20) reads "D10,20 " in DMPL and "PD10,20;" in HPGL; the closing blank or
    // semicolon lets moves follow one another in m_Output.
    const char* format = IsDmpl() ? (down ? "D%d,%d " : "U%d,%d ") : (down ? "PD%d,%d;" : "PU%d,%d;");
    char text[64];
    snprintf(text, sizeof text, format, static_cast<int>(x), static_cast<int>(y));
    m_Output += text;
}

void CQV_MivoDeviceHpglLineLoop::MoveTo(int64_t x, int64_t y)
{
    Clamp(x, y);
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    AppendPenText(false, x, y);
    m_nPenDownCount = 0;
    // A value far from any real point, so the first pen-down after this move is not taken for a
    // short step from the end of the previous path.
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    Flush();
}

void CQV_MivoDeviceHpglLineLoop::LineTo(int64_t x, int64_t y)
{
    Clamp(x, y);
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    // The distance is measured from the last point sent, not the last one asked for, so short
    // steps add up: with a limit of 3 and steps of 1 unit along x, two are dropped and the third
    // goes out. A limit of 0 turns the test off.
    if (m_nSkipUnits > 0 && std::abs(x - m_nLastDrawnX) < m_nSkipUnits && std::abs(y - m_nLastDrawnY) < m_nSkipUnits)
        return;
    AppendPenText(true, x, y);
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
    // Only pen-down points count here; MoveTo leaves the extents alone.
    if (m_Style.widensExtents) {
        m_nExtMinX = std::min(m_nExtMinX, x);
        m_nExtMaxX = std::max(m_nExtMaxX, x);
        m_nExtMinY = std::min(m_nExtMinY, y);
        m_nExtMaxY = std::max(m_nExtMaxY, y);
    }
    Flush();
}

// Bit 1 sends the head to the origin and wins over bit 2: flags of 3 still leave the resume point
// at 0. Bit 2 alone ends the page where the head is and keeps that position, which SendCommands
// takes off the origin of a print-and-cut job.
bool Mivo_EndJobWithPageEnd(CQV_MivoDeviceHpgl& d, int64_t flags)
{
    d.m_nResumeX = d.m_nResumeY = 0;
    if (!d.m_bJobBegun)
        return true;
    if (flags & 1) {
        d.m_Output += "PU0,0;PG;";
    } else {
        if (flags & 2) {
            d.m_nResumeX = d.m_nCurrentX;
            d.m_nResumeY = d.m_nCurrentY;
        }
        d.m_Output += "PG;";
    }
    d.Flush();
    d.SleepUnlessCancelled(2000);
    return d.GetError() == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpglLineLoop::BeginJob()
{
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output = ControlHeader();
    Flush();
    // Set even when the header failed to go out; without it Mivo_EndJobWithPageEnd returns before
    // sending a page end.
    m_bJobBegun = true;
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpglLineLoop::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog && m_Style.logFileName)
        SetLogFileName(m_Style.logFileName);
    if (!BindCutJob(settings, progress))
        return false;
    if (!GetSettings())
        return false;
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!Prepare() || (!m_bOpened && !Open())) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!BuildAndConnect(false))
        return false;
    m_Output = CutHeader();
    Flush();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(m_Style.canPause);
    }
    // The result is not needed here: a failure stays in m_nError, which is returned below once the
    // transfer has ended and the job is closed.
    SendCommands(m_pProgress);
    if (m_Style.finishesTransfer)
        EndTransfer();
    SleepUnlessCancelled(2000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

int32_t CQV_MivoDeviceHpglLineLoop::AfterCutAction()
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s ? s->m_nAfterCut : 0;
}

int64_t CQV_MivoDeviceHpglLineLoop::AfterCutX()
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s || s->m_nAfterCut != 1 || !m_pCutter)
        return 0;
    // The advance is in inches; the cutter converts from the document's 96 an inch.
    return static_cast<int64_t>(static_cast<double>(m_nExtMaxX) +
                                m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0));
}

void CQV_MivoDeviceHpglLineLoop::SendPageEndAfterCut()
{
    // Action 2 ends the page without moving the head. Otherwise the head goes to y 0 at AfterCutX,
    // which is 0 unless the action is 1, so the remaining actions send "PU0,0;PG;".
    if (AfterCutAction() == 2) {
        m_Output += ";PG;";
    } else {
        char text[64];
        snprintf(text, sizeof text, "PU%d,%d;PG;", static_cast<int>(AfterCutX()), 0);
        m_Output += text;
    }
    Flush();
}

void CQV_MivoDeviceHpglLineLoop::RunEndSequence()
{
    using Park = void (CQV_MivoDeviceHpglGeneric::*)();
    // A pointer to a derived class's member does not convert to the base's type by itself; the
    // cast holds because the object it is called on is of this class.
    ParkAfterCancelToo(static_cast<Park>(&CQV_MivoDeviceHpglLineLoop::SendEndSequence));
}

void Mivo_SendStraightLines(CQV_MivoDeviceHpgl& d, CQV_MivoProgress* progress, const std::function<bool()>& stopped)
{
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(d.GetBuilder());
    d.m_nCopyOffsetX = d.m_nCopyOffsetY = 0;
    bool stop = false;
    // A builder of another type leaves the pointer null, and then no copy is sent.
    for (int64_t outer = 0; outer < d.m_nOuterCopies && builder && !stop; ++outer) {
        for (int64_t inner = 0; inner < d.m_nInnerCopies && !stop; ++inner) {
            for (CQV_MivoHpglCommand* c : builder->m_List.m_Commands) {
                // With PausedUntilStopped passed in, this call also waits out a pause, so a paused
                // job rests between two commands.
                if (stopped()) {
                    stop = true;
                    break;
                }
                switch (c->GetKind()) {
                case kHpglMove:
                    d.MoveTo(LoopTruncated(c->x), LoopTruncated(c->y));
                    break;
                case kHpglCutPath: {
                    // The processed points are preferred, and the input serves when there are
                    // none. An empty path leaves only the switch, so it still counts as progress.
                    const auto& points = c->m_Output.empty() ? c->m_Input : c->m_Output;
                    if (points.empty())
                        break;
                    d.MoveTo(LoopRounded(points[0].x), LoopRounded(points[0].y));
                    // A cancel ends the path; a pause waits for the next command.
                    for (size_t i = 1; i < points.size() && !d.IsCancelled() && d.GetError() == MIVO_DEVICE_ERR_NONE;
                         ++i)
                        d.LineTo(LoopRounded(points[i].x), LoopRounded(points[i].y));
                    break;
                }
                case kHpglCutLine:
                    // The line starts wherever the previous command left the pen, so only the end
                    // point is sent.
                    d.LineTo(LoopTruncated(c->m_Curve[3].x), LoopTruncated(c->m_Curve[3].y));
                    break;
                case kHpglCutCurve:
                    // A curve without flattened points becomes one straight line to its end; the
                    // loop below then has nothing to send.
                    if (c->m_Flattened.empty())
                        d.LineTo(LoopTruncated(c->m_Curve[3].x), LoopTruncated(c->m_Curve[3].y));
                    for (const QV_HPGL_POINT& p : c->m_Flattened)
                        d.LineTo(LoopTruncated(p.x), LoopTruncated(p.y));
                    break;
                case kHpglCutLineStart:
                case kHpglCutLineContinue:
                    for (const QV_HPGL_POINT& p : c->m_Points)
                        d.LineTo(LoopTruncated(p.x), LoopTruncated(p.y));
                    break;
                default:
                    break;
                }
                if (progress)
                    progress->Increment(1);
            }
            d.Flush();
            d.m_nCopyOffsetY += d.m_nCopyStepY;
        }
        // Takes back the step added after the last copy and turns the direction, so the next row
        // starts beside the last copy. With three inner copies and a step of 100, y runs 0, 100,
        // 200 and then 200, 100, 0, which spares the head a trip back.
        d.m_nCopyOffsetY -= d.m_nCopyStepY;
        d.m_nCopyOffsetX += d.m_nCopyStepX;
        d.m_nCopyStepY = -d.m_nCopyStepY;
    }
    // The origin shift belonged to this job; left in place, it would move the next one too.
    d.m_nOriginX = d.m_nOriginY = 0;
    d.m_nCopyOffsetX = d.m_nCopyOffsetY = 0;
}

bool CQV_MivoDeviceHpglLineLoop::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    if (m_bPrintAndCut) {
        // Starts the job from the position kept when head control ended; with no kept position
        // both values are 0 and nothing shifts.
        m_nOriginX -= m_nResumeX;
        m_nOriginY -= m_nResumeY;
    }
    // A prepared job goes out as its own texts and skips the end sequence below.
    if (m_pPreparedJob)
        return SendPreparedJob();
    Mivo_SendStraightLines(*this, progress, [this] { return PausedUntilStopped(); });
    RunEndSequence();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceHpglLineLoop::AdjustPrintAndCutOrigin()
{
    if (!m_bPrintAndCut)
        return;
    m_nOriginX -= Mivo_GetPointerOffsetX();
    m_nOriginY -= Mivo_GetPointerOffsetY();
}

bool CQV_MivoDeviceHpglLineLoop::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    // Starts as all nulls, so a brand may fill fewer than four and the first null ends the list.
    const char* texts[4] = {};
    GetTestMoveTexts(texts);
    for (const char* text : texts) {
        if (!text)
            break;
        Flush();
        m_Output = text;
    }
    return FinishTest();
}

bool CQV_MivoDeviceHpglLineLoop::TestCross()
{
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    const int64_t cx = x + m_nTestOffsetX, cy = y + m_nTestOffsetY;
    DrawTestCross(cx, cy);
    if (CrossReturnsToStart())
        MoveTo(x, y);
    else
        MoveTo(cx, cy);
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
