#include "app/cutting/drivers/CQV_MivoDevicePazzlesMighty.h"

#include <algorithm>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

// A path point as the Mighty rounds it: half added, then truncated toward zero.
int64_t MightyRounded(double v) { return static_cast<int64_t>(v + 0.5); }
int64_t MightyTruncated(double v) { return static_cast<int64_t>(v); }

}  // namespace

CQV_MivoDevicePazzlesMighty::CQV_MivoDevicePazzlesMighty(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_nTestOffsetX = m_nTestOffsetY = 500;
}

CQV_MivoDevicePazzlesMighty::~CQV_MivoDevicePazzlesMighty()
{
    CloseJob();
    m_pPort = nullptr;
}

bool CQV_MivoDevicePazzlesMighty::BeginJob()
{
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output = ";:H A L0 ECN U ";
    Flush();
    m_bJobBegun = true;
    return true;
}

bool CQV_MivoDevicePazzlesMighty::EndJob(int64_t flags)
{
    if (!m_bJobBegun)
        return true;
    m_Output = (flags & 1) ? "U0,0 U F @ " : "U F @ ";
    Flush();
    SleepMs(2000);
    return true;
}

bool CQV_MivoDevicePazzlesMighty::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!StartCutJob(settings, progress, false))
        return false;
    m_Output = ";:H A L0 ECN U ";
    Flush();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(true);
    }
    SendCommands(m_pProgress);
    SleepUnlessCancelled(2000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDevicePazzlesMighty::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    for (CQV_MivoHpglCommand* c : builder ? builder->m_List.m_Commands : std::vector<CQV_MivoHpglCommand*>{}) {
        // Cancel and a failed write stop the moves between commands.
        if (PausedUntilStopped())
            break;
        switch (c->GetKind()) {
        case kHpglMove:
            MoveTo(MightyTruncated(c->x), MightyTruncated(c->y));
            break;
        case kHpglCutPath: {
            const auto& points = c->m_Output.empty() ? c->m_Input : c->m_Output;
            for (size_t i = 0; i < points.size(); ++i) {
                const int64_t x = MightyRounded(points[i].x), y = MightyRounded(points[i].y);
                if (i == 0)
                    MoveTo(x, y);
                else
                    LineTo(x, y);
            }
            break;
        }
        case kHpglCutLine:
            LineTo(MightyTruncated(c->m_Curve[3].x), MightyTruncated(c->m_Curve[3].y));
            break;
        case kHpglCutCurve:
            if (c->m_Flattened.empty())
                LineTo(MightyTruncated(c->m_Curve[3].x), MightyTruncated(c->m_Curve[3].y));
            for (const QV_HPGL_POINT& p : c->m_Flattened)
                LineTo(MightyTruncated(p.x), MightyTruncated(p.y));
            break;
        case kHpglCutLineStart:
        case kHpglCutLineContinue:
            for (const QV_HPGL_POINT& p : c->m_Points)
                LineTo(MightyTruncated(p.x), MightyTruncated(p.y));
            break;
        default:
            break;
        }
        if (progress)
            progress->Increment(1);
    }
    m_nOriginX = m_nOriginY = 0;
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDevicePazzlesMighty::WriteJobEnd));
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDevicePazzlesMighty::WriteJobEnd()
{
    CQV_MivoCutterSettings* s = GetSettings();
    m_Output += (s && s->m_nAfterCut == 2) ? " U F @ " : "U0,0 U F @ ";
    Flush();
}

void CQV_MivoDevicePazzlesMighty::AdjustPrintAndCutOrigin()
{
    if (!m_bPrintAndCut)
        return;
    m_nOriginX -= Mivo_GetPointerOffsetX();
    m_nOriginY -= Mivo_GetPointerOffsetY();
}

void CQV_MivoDevicePazzlesMighty::AppendMove(char pen, int64_t x, int64_t y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%c%d,%d ", pen, static_cast<int32_t>(x), static_cast<int32_t>(y));
    m_Output += text;
}

void CQV_MivoDevicePazzlesMighty::MoveTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    AppendMove('U', x, y);
    m_nPenDownCount = 0;
    Flush();
}

void CQV_MivoDevicePazzlesMighty::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    ++m_nPenDownCount;
    m_nExtMinX = std::min(m_nExtMinX, x);
    m_nExtMaxX = std::max(m_nExtMaxX, x);
    m_nExtMinY = std::min(m_nExtMinY, y);
    m_nExtMaxY = std::max(m_nExtMaxY, y);
    AppendMove('D', x, y);
    Flush();
}

bool CQV_MivoDevicePazzlesMighty::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    for (const char* text : {";:H A L0 ECN U V10 ", "U0,500 ", "U0,0 ", "U F @ U "}) {
        m_Output = text;
        Flush();
    }
    return FinishTest();
}

bool CQV_MivoDevicePazzlesMighty::TestCross()
{
    const int64_t x = m_nCurrentX + m_nTestOffsetX, y = m_nCurrentY + m_nTestOffsetY;
    DrawTestCross(x, y);
    MoveTo(x, y);
    Flush();
    return true;
}
