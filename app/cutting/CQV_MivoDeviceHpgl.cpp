/*
 * Turns a built list of HPGL commands into pen moves, repeats them for the copies and parks the
 * head at the end. SendCommands runs the loops and hands the commands one by one to SendCommand,
 * which calls MoveTo and LineTo. These put their text in m_Output and call Flush, which is empty
 * in this base and which a brand overrides to write the text. Without an HPGL command builder the
 * loops are skipped and the park alone runs.
 */
#include "app/cutting/CQV_MivoDeviceHpgl.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cutting/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoHpglCommand.h"
#include "app/cutting/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "app/cutting/CQV_MivoUsb_Base.h"

namespace {

int64_t HpglPoint(double v) { return Mivo_RoundHalfAway(v); }

// Falls back to the input points when the path has no output points, so an empty result means that
// both are empty.
const std::vector<QV_HPGL_POINT>& HpglPathPoints(const CQV_MivoHpglCommand& c)
{
    return c.m_Output.empty() ? c.m_Input : c.m_Output;
}

// One reply field: blanks skipped, digits up to the stop character, at most 31 kept.
int64_t HpglReplyField(const char*& p, char stop)
{
    // The array starts zeroed and n stops at 31, so strtoll finds a terminator. An empty field
    // gives 0.
    char field[32] = {};
    size_t n = 0;
    for (; *p && *p != stop; ++p) {
        if (isspace(static_cast<unsigned char>(*p)))
            continue;
        if (n < sizeof field - 1)
            field[n++] = *p;
    }
    return strtoll(field, nullptr, 10);
}

}  // namespace

CQV_MivoDeviceHpgl::~CQV_MivoDeviceHpgl() { CQV_MivoDeviceHpgl::CloseJob(); }

bool CQV_MivoDeviceHpgl::CloseJob()
{
    // The destructor comes through here as well, so m_pPort must be null or point to a live
    // connection at that time.
    CQV_MivoDevice::CloseJob();
    if (m_pPort)
        m_pPort->Close();
    return true;
}

bool CQV_MivoDeviceHpgl::Open()
{
    m_nPenDownCount = 0;
    m_nCurrentPen = -1;
    return m_pPort && m_pPort->FindAndOpen(m_pCutter);
}

CQV_MivoCommandBuilderBase* CQV_MivoDeviceHpgl::CreateCommandBuilder() { return new CQV_MivoHpglCommandBuilder; }

void CQV_MivoDeviceHpgl::SetToolParams(const CQV_MivoCutMaterialPreset* preset)
{
    if (!preset)
        return;
    m_nPenUpSpeed = preset->m_nMoveSpeed;
    m_nSpeed = preset->m_nSpeed;
    m_nForce = preset->m_nPressure;
}

void CQV_MivoDeviceHpgl::SelectTool(const CQV_MivoCutMaterialPreset* preset)
{
    const CQV_MivoCutMaterialPreset* chosen = preset;
    if (!chosen && m_pCutter)
        chosen = m_pCutter->GetCurrentMaterialPreset();
    // Addresses are compared, not contents: a preset edited in place is not loaded again while it
    // is still the last one chosen.
    if (chosen != m_pLastMaterialPreset) {
        if (chosen)
            SetToolParams(chosen);
        m_pLastMaterialPreset = chosen;
    }
}

void CQV_MivoDeviceHpgl::MoveTo(int64_t x, int64_t y)
{
    // Stored before the offsets are added, so the current position stays in job coordinates while
    // the text carries the origin and copy offsets.
    m_nCurrentX = x;
    m_nCurrentY = y;
    AddOffsets(&x, &y);
    char text[64];
    snprintf(text, sizeof text, "U%d,%d ", static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
    Flush();
    // This far-off value puts the next LineTo over the 3-unit limit, so the first stroke after a
    // pen-up is sent even when it ends on the same spot. Pierce depends on that.
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
}

void CQV_MivoDeviceHpgl::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = x;
    m_nCurrentY = y;
    AddOffsets(&x, &y);
    // The step is measured from the last point sent, not the last one asked for, so short steps
    // add up. After 100,100 a step to 102,101 is dropped, but 104,101 is then 4 units away and is
    // sent.
    const int32_t dx = static_cast<int32_t>(x) - static_cast<int32_t>(m_nLastDrawnX);
    const int32_t dy = static_cast<int32_t>(y) - static_cast<int32_t>(m_nLastDrawnY);
    if (std::abs(dx) < 3 && std::abs(dy) < 3)
        return;
    char text[64];
    snprintf(text, sizeof text, "D%d,%d ", static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
    Flush();
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
}

void CQV_MivoDeviceHpgl::GoHome()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    if (afterCut == 2) {
        MoveTo(m_nLastDrawnX, m_nLastDrawnY);
    } else if (afterCut == 1) {
        // The cast drops the fraction: with m_nExtMaxX at 5000 and a converted advance of 406.4
        // the head parks at 5406,0.
        const double advance = m_pCutter ? m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0) : 0.0;
        MoveTo(static_cast<int64_t>(static_cast<double>(m_nExtMaxX) + advance), 0);
    } else {
        MoveTo(0, 0);
    }
    // MoveTo replaces m_Output, so the page end can be added only after it and needs a Flush of
    // its own.
    AppendPageEnd();
    Flush();
}

bool CQV_MivoDeviceHpgl::ParseReply(const char* text, int64_t* a, int64_t* b)
{
    // The character after "!" is not checked. "!1:120,45;" gives 120 and 45; "!1:120;" has no
    // comma, so the first field runs to the end of the text and the result is 120 and 0.
    if (!text || strlen(text) < 4 || text[0] != '!' || text[2] != ':')
        return false;
    const char* p = text + 3;
    const int64_t first = HpglReplyField(p, ',');
    if (*p == ',')
        ++p;
    const int64_t second = HpglReplyField(p, ';');
    if (a)
        *a = first;
    if (b)
        *b = second;
    return true;
}

int64_t CQV_MivoDeviceHpgl::GetStepSize(int64_t index)
{
    CQV_MivoCutterSettings* s = GetSettings();
    // An index outside 0 to 4, or missing settings, gives a step of 1.
    return s && index >= 0 && index < 5 ? s->m_nJogSteps[index] : 1;
}

// The state passed by reference belongs to one copy and carries over from command to command.
// current holds the tool values wanted, sent the values last written, and stop makes the caller's
// loop end.
void CQV_MivoDeviceHpgl::SendCommand(const CQV_MivoHpglCommand& c, bool& blackout, bool& pierce, bool laser,
                                     int64_t* current, int64_t* sent, bool& stop)
{
    switch (c.GetKind()) {
    case kHpglCutPath: {
        const auto& points = HpglPathPoints(c);
        // A blacked-out path leaves before the tool values are compared, so a pending change waits
        // for the next path that is cut.
        if (blackout || points.empty())
            break;
        if (current[0] != sent[0] || current[1] != sent[1] || current[2] != sent[2]) {
            SendSpeedForce(current[1], current[1], current[2]);
            Flush();
            for (int i = 0; i < 3; ++i)
                sent[i] = current[i];
        }
        MoveTo(HpglPoint(points[0].x), HpglPoint(points[0].y));
        // With pierce on, the pen goes down on the spot at each point and travels between points
        // raised, so the path becomes a row of pricks.
        if (pierce)
            LineTo(HpglPoint(points[0].x), HpglPoint(points[0].y));
        if (laser)
            OnPathStart(false);
        for (size_t i = 1; i < points.size(); ++i) {
            if (IsCancelled()) {
                stop = true;
                break;
            }
            const int64_t x = HpglPoint(points[i].x), y = HpglPoint(points[i].y);
            if (pierce)
                MoveTo(x, y);
            LineTo(x, y);
        }
        if (laser) {
            m_nPenDownCount = 0;
            OnPathEnd(false);
        }
        break;
    }
    case kHpglCutLine:
        LineTo(HpglPoint(c.m_Curve[3].x), HpglPoint(c.m_Curve[3].y));
        break;
    case kHpglCutCurve:
        // A curve without flattened points is drawn as one straight line to its end point.
        if (c.m_Flattened.empty())
            LineTo(HpglPoint(c.m_Curve[3].x), HpglPoint(c.m_Curve[3].y));
        for (const QV_HPGL_POINT& p : c.m_Flattened)
            LineTo(HpglPoint(p.x), HpglPoint(p.y));
        break;
    case kHpglCutLineStart:
        if (!c.m_Points.empty()) {
            MoveTo(HpglPoint(c.m_Points[0].x), HpglPoint(c.m_Points[0].y));
            for (size_t i = 1; i < c.m_Points.size(); ++i)
                LineTo(HpglPoint(c.m_Points[i].x), HpglPoint(c.m_Points[i].y));
        }
        break;
    // No MoveTo here: the stroke goes on from wherever the previous command left the pen.
    case kHpglCutLineContinue:
        for (const QV_HPGL_POINT& p : c.m_Points)
            LineTo(HpglPoint(p.x), HpglPoint(p.y));
        break;
    case kHpglCutActionDraw:
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        SetActionDraw();
        break;
    case kHpglCutActionCut:
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        SetActionCut();
        break;
    case kHpglCutActionScore:
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nScoreForce;
        SetActionScore();
        break;
    case kHpglCutActionFlexCut:
        SetActionFlexCut();
        break;
    case kHpglMaterialPreset:
        SelectTool(c.m_pPreset);
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        break;
    case kHpglCutBeginBlackout:
        // Blackout takes effect in laser mode only; in other jobs the paths inside it are cut as
        // usual.
        blackout = laser;
        break;
    case kHpglCutEndBlackout:
        blackout = false;
        break;
    case kHpglCutBeginPierce:
        pierce = true;
        break;
    case kHpglCutEndPierce:
        pierce = false;
        break;
    default:
        break;
    }
}

int64_t CQV_MivoDeviceHpgl::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    bool stop = false;
    for (int64_t outer = 0; outer < m_nOuterCopies && builder; ++outer) {
        for (int64_t inner = 0; inner < m_nInnerCopies; ++inner) {
            bool pierce = false, blackout = false;
            const bool laser = m_bLaserMode;
            // Zeroed for each copy, so a copy's first path sends its speed and force again unless
            // they are all zero.
            int64_t current[3] = {0, 0, 0}, sent[3] = {0, 0, 0};
            for (CQV_MivoHpglCommand* c : builder->m_List.m_Commands) {
                if (stop || IsCancelled()) {
                    stop = true;
                    break;
                }
                SendCommand(*c, blackout, pierce, laser, current, sent, stop);
                if (progress)
                    progress->Increment(1);
            }
            Flush();
            m_nCopyOffsetY += m_nCopyStepY;
        }
        // Takes back the step added after the last inner copy, then reverses direction, so copies
        // run in a serpentine. With 3 inner copies, a Y step of 100 and an X step of 500, the
        // first column has Y offsets 0, 100, 200 and the second, at X 500, has 200, 100, 0.
        m_nCopyOffsetY -= m_nCopyStepY;
        m_nCopyOffsetX += m_nCopyStepX;
        m_nCopyStepY = -m_nCopyStepY;
    }
    // The offsets must be cleared before GoHome, because MoveTo would add them to the park
    // position. A cancel only leaves the loops, so the park and the wait are still reached.
    m_nOriginX = m_nOriginY = 0;
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    GoHome();
    SleepMs(2000);
    return m_nError;
}
