/*
 * Words pen moves as short U and D commands and frames them with a header chosen by cutter model.
 * The cut itself runs in the frame base, which gets its texts from the constructor and the model's
 * header through CutHeader. Mark reading takes two steps: StartRegMarkScan sends the mark
 * rectangle and keeps its sides, then ReadRegMarks asks for the answer and waits for a time worked
 * out from those sides. A jog opens the session on demand, and EndJob closes it.
 */
#include "app/cutting/drivers/CQV_MivoDeviceBlackCatHpgl.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// Model indices of the Black Cat cutter model.
constexpr int64_t kBlackCatLynx = 1, kBlackCatCougarPlus = 2, kBlackCatCougarPro = 3;
constexpr const char* kBlackCatPlainHeader = ";:H A L0 ECN U PA;";
constexpr const char* kBlackCatCoHeader = "CO;:H A L0 ECN U ";

// The frame's texts; the header-bearing ones are replaced per model below.
const QV_HPGL_FRAME_TEXTS kBlackCatTexts{
    kBlackCatPlainHeader, kBlackCatPlainHeader, "U0,0;!PG; ", "!PG; ", false,
    {kBlackCatPlainHeader, "PU0,500;", "PU0,0;", " !PG;"}, "U0,0;!PG;", true};

void AppendBlackCatFormat(std::string& out, const char* format, int a, int b)
{
    // Two ints take at most 11 characters each, so the patterns used here stay well inside 64
    // bytes.
    char text[64];
    snprintf(text, sizeof text, format, a, b);
    out += text;
}

}  // namespace

CQV_MivoDeviceBlackCatHpgl::CQV_MivoDeviceBlackCatHpgl(CQV_MivoCutter* cutter)
    : CQV_MivoDeviceHpglFrame(&m_Connection, cutter, kBlackCatTexts)
{
    // TestCross draws its cross this far from the current position on both axes.
    m_nTestOffsetX = m_nTestOffsetY = 500;
}

// Without a cutter the index is 0, which matches none of the named models; the plain header then
// applies.
int64_t CQV_MivoDeviceBlackCatHpgl::Model() const { return m_pCutter ? m_pCutter->GetModelIndex() : 0; }

bool CQV_MivoDeviceBlackCatHpgl::IsCougarPro() const { return Model() == kBlackCatCougarPro; }

const char* CQV_MivoDeviceBlackCatHpgl::Header() const
{
    const int64_t model = Model();
    return model == kBlackCatCougarPlus || model == kBlackCatCougarPro ? kBlackCatCoHeader : kBlackCatPlainHeader;
}

std::string CQV_MivoDeviceBlackCatHpgl::CutHeader()
{
    std::string text = Header();
    CQV_MivoCutterSettings* s = GetSettings();
    // The speed goes out twice: speed 20 and force 80 add "P1;US20;VS20;!FS80;" to the header.
    if (s && s->m_bUseSoftwareSpeedForce) {
        char more[96];
        snprintf(more, sizeof more, "P1;US%d;VS%d;!FS%d;", static_cast<int>(m_nSpeed), static_cast<int>(m_nSpeed),
                 static_cast<int>(m_nForce));
        text += more;
    }
    return text;
}

void CQV_MivoDeviceBlackCatHpgl::SetPenText(bool down, int64_t x, int64_t y)
{
    // The text replaces what the output held, so earlier text has to be sent or taken before this
    // call.
    m_Output.clear();
    AppendBlackCatFormat(m_Output, down ? "D%d,%d;" : "U%d,%d;", static_cast<int>(x), static_cast<int>(y));
}

void CQV_MivoDeviceBlackCatHpgl::LineTo(int64_t x, int64_t y)
{
    // A changed pen-down count is the sign that the base really drew; the extents then grow by the
    // point it recorded, not by the arguments.
    const int64_t before = m_nPenDownCount;
    CQV_MivoDeviceHpglFrame::LineTo(x, y);
    if (m_nPenDownCount != before)
        WidenExtents(m_nLastDrawnX, m_nLastDrawnY);
}

bool CQV_MivoDeviceBlackCatHpgl::BeginJob()
{
    // Raised before anything is sent, so EndJob still closes a job whose header failed to go out.
    m_bJobBegun = true;
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output = Header();
    if (m_pDocument) {
        // This overwrites m_nSpeed, which MarkScanLimitMs and TestCross later turn into a head
        // speed for their waits.
        m_nSpeed = Model() == kBlackCatLynx ? 8 : 97;
        // The pattern has one placeholder; printf ignores the extra 0.
        AppendBlackCatFormat(m_Output, "P1;US%d;", static_cast<int>(m_nSpeed), 0);
    }
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceBlackCatHpgl::EndJob(int64_t flags)
{
    if (!m_bJobBegun)
        return true;
    // Cleared before the port check, so a second call returns true and sends nothing.
    m_bJobBegun = false;
    if (!m_pPort || !m_pPort->IsOpen())
        return true;
    // Bit 0 of the flags asks for a pen-up move to 0,0 ahead of the page end.
    m_Output = (flags & 1) ? "U0,0;!PG; " : "!PG; ";
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceBlackCatHpgl::EnsureControlMode()
{
    // The first jog starts the session, which also sets the position to 0; later jogs keep the
    // position reached so far.
    if (!m_bJobBegun)
        BeginJob();
}

void CQV_MivoDeviceBlackCatHpgl::JogUp(int64_t step)
{
    EnsureControlMode();
    CQV_MivoDeviceHpglFrame::JogUp(step);
}

void CQV_MivoDeviceBlackCatHpgl::JogDown(int64_t step)
{
    EnsureControlMode();
    CQV_MivoDeviceHpglFrame::JogDown(step);
}

void CQV_MivoDeviceBlackCatHpgl::JogRight(int64_t step)
{
    EnsureControlMode();
    CQV_MivoDeviceHpglFrame::JogRight(step);
}

void CQV_MivoDeviceBlackCatHpgl::JogLeft(int64_t step)
{
    EnsureControlMode();
    CQV_MivoDeviceHpglFrame::JogLeft(step);
}

void CQV_MivoDeviceBlackCatHpgl::ComputeOriginOffset()
{
    CQV_MivoDeviceHpglFrame::ComputeOriginOffset();
    CQV_MivoCutterSettings* s = GetSettings();
    // The Pro's sensor sits beside the blade: its offset moves the origin, axes exchanged.
    if (s && m_bPrintAndCut && IsCougarPro()) {
        // With laser offsets X 10 and Y 40, an origin of (100, 200) becomes (140, 190). The base
        // has to set the origin first, as these lines only adjust it.
        m_nOriginX += s->m_nLaserOffsetY;
        m_nOriginY -= s->m_nLaserOffsetX;
    }
}

bool CQV_MivoDeviceBlackCatHpgl::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    auto* set = dynamic_cast<CQV_MivoRegMarkPositions*>(marks);
    // Other kinds of marks are turned down before the old transform is reset or anything is sent.
    if (!set)
        return false;
    Mivo_ResetRegMarksTransform();
    // Designed corners: 1 top left, 2 top right, 4 bottom left.
    const bool vertical = m_pDocument && m_pDocument->m_Orientation == 1;
    // Corners at (0, 0), (3000, 0) and (0, 2000) give across 3000 and down 2000; orientation 1
    // exchanges them, so a is 2000 and b is 3000.
    const double across = set->m_fTopRightX - set->m_fTopLeftX;
    const double down = set->m_fBottomLeftY - set->m_fTopRightY;
    const int a = static_cast<int>(vertical ? down : across);
    const int b = static_cast<int>(vertical ? across : down);
    // Kept for MarkScanLimitMs, so that the wait fits the rectangle just sent.
    m_nMarkSideA = a;
    m_nMarkSideB = b;
    m_Output = IsCougarPro() ? "CO TB;SN1,1;!1:0,0;" : ":TB;SN1,1;!1:0,0;";
    AppendBlackCatFormat(m_Output, "!2:%d,%d;", a, 0);
    AppendBlackCatFormat(m_Output, "!3:%d,%d;", 0, b);
    AppendBlackCatFormat(m_Output, "!4:%d,%d;", a, b);
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

int64_t CQV_MivoDeviceBlackCatHpgl::MarkScanLimitMs() const
{
    // From the origin to the far corner, then once around the marks.
    const int64_t a = std::llabs(m_nMarkSideA), b = std::llabs(m_nMarkSideB);
    // Sides of 3000 and 4000 give a diagonal of 5000 plus 14000 around, 19000 steps in all. A side
    // can be negative, hence the absolute values.
    const int64_t travel = static_cast<int64_t>(std::hypot(static_cast<double>(a), static_cast<double>(b))) + 2 * (a + b);
    // A speed the cutter model cannot convert is taken as the slowest a cutter moves.
    int64_t mmPerSec = m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : 0;
    if (mmPerSec <= 0)
        mmPerSec = 10;
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : kMivoHpglStepsPerInch;
    // The whole route is handed over as one straight move along x.
    return Mivo_HeadReturnWaitMs(perInch, mmPerSec, travel, 0, m_nMarkScanMarginMs);
}

bool CQV_MivoDeviceBlackCatHpgl::ReadRegMarks(CQV_MivoRegMarksBase* marks)
{
    if (!dynamic_cast<CQV_MivoRegMarkPositions*>(marks) || !m_pPort)
        return false;
    double ex = 0, ey = 0;
    MarkSheetExtents(&ex, &ey);
    m_Output = IsCougarPro() ? "CO OZ;" : ":OZ;";
    Flush();
    // A query that did not go out gets no answer, so the long wait is skipped.
    if (m_nError != MIVO_DEVICE_ERR_NONE)
        return false;
    // The steady clock does not jump when the system time is set, so the limit keeps its length.
    const QV_MARK_SCAN_CLOCK clock{
        [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        },
        [](int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }, 10};
    return ReadMarkTokens(marks, ex, ey, MarkScanLimitMs(), clock);
}

bool CQV_MivoDeviceBlackCatHpgl::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    // The third text brings the head back from 500 to 0 before the page ends.
    const char* texts[] = {Header(), "PU0,500;", "PU0,0;", " !PG;"};
    for (const char* text : texts) {
        m_Output = text;
        Flush();
    }
    return FinishTest();
}

bool CQV_MivoDeviceBlackCatHpgl::TestCross()
{
    // Taken before drawing, because the cross moves the current position and the head has to come
    // back here.
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    const int64_t cx = x + m_nTestOffsetX, cy = y + m_nTestOffsetY;
    DrawTestCross(cx, cy);
    MoveTo(x, y);
    m_Output = "U0,0;!PG;";
    Flush();
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : kMivoHpglStepsPerInch;
    // The page end sends the head to 0,0; the wait is reckoned from the centre of the cross, with
    // 4000 ms on top, before the header opens the next page.
    SleepUnlessCancelled(
        Mivo_HeadReturnWaitMs(perInch, m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : 0, cx, cy, 4000));
    m_Output = Header();
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
