#include "app/cutting/CQV_MivoDeviceRedsail.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoHpglCommand.h"
#include "app/cutting/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "app/cutting/HPGL_COMMAND_LIST.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr const char* kRedsailInit = "IN;PA;PU;";

int64_t Truncated(double v) { return static_cast<int64_t>(v); }
int64_t Rounded(double v) { return static_cast<int64_t>(v + 0.5); }

}  // namespace

CQV_MivoDeviceRedsail::CQV_MivoDeviceRedsail(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
    m_nTestOffsetX = m_nTestOffsetY = 500;
    m_nSkipUnits = 2;
}

CQV_MivoDeviceRedsail::~CQV_MivoDeviceRedsail()
{
    CQV_MivoDeviceRedsail::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

bool CQV_MivoDeviceRedsail::BeginJob()
{
    m_nCurrentX = m_nCurrentY = 0;
    m_Output = kRedsailInit;
    Flush();
    m_bJobBegun = true;
    return true;
}

bool CQV_MivoDeviceRedsail::EndJob(int64_t flags)
{
    m_nResumeX = m_nResumeY = 0;
    if (!m_bJobBegun)
        return true;
    if (flags & 1) {
        m_Output += "PU0,0;PG;";
    } else {
        if (flags & 2) {
            m_nResumeX = m_nCurrentX;
            m_nResumeY = m_nCurrentY;
        }
        m_Output += "PG;";
    }
    Flush();
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceRedsail::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    snprintf(text, sizeof text, down ? "PD%d,%d;" : "PU%d,%d;", static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
}

void CQV_MivoDeviceRedsail::LineTo(int64_t x, int64_t y)
{
    const int64_t before = m_nPenDownCount;
    CQV_MivoDeviceHpgl::LineTo(x, y);
    if (m_nPenDownCount == before)
        return;
    // The advance after the cut starts past the largest x drawn.
    m_nExtMinX = std::min(m_nExtMinX, m_nLastDrawnX);
    m_nExtMaxX = std::max(m_nExtMaxX, m_nLastDrawnX);
    m_nExtMinY = std::min(m_nExtMinY, m_nLastDrawnY);
    m_nExtMaxY = std::max(m_nExtMaxY, m_nLastDrawnY);
}

void CQV_MivoDeviceRedsail::Flush() { WriteInPieces(0, 10); }

bool CQV_MivoDeviceRedsail::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName("MIVO_USCutter.txt");
    if (!BindCutJob(settings, progress))
        return false;
    if (!GetSettings())
        return false;
    if (m_pProgress)
        m_pProgress->SetStatusId(1000);
    if (!Prepare()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!BuildAndConnect(false))
        return false;
    m_Output = kRedsailInit;
    Flush();
    if (m_pProgress) {
        m_pProgress->SetStatusId(1003);
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(false);
    }
    SendCommands(m_pProgress);
    FinishTransfer();
    SleepUnlessCancelled(2000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceRedsail::SendPageEnd()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    if (afterCut == 2) {
        m_Output += ";PG;";
    } else {
        int64_t x = 0;
        if (afterCut == 1 && m_pCutter)
            x = static_cast<int64_t>(static_cast<double>(m_nExtMaxX) +
                                     m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0));
        char text[64];
        snprintf(text, sizeof text, "PU%d,%d;PG;", static_cast<int>(x), 0);
        m_Output += text;
    }
    Flush();
}

bool CQV_MivoDeviceRedsail::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    m_bSending = true;
    auto stopped = [this] { return IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE; };
    if (m_pPreparedJob)
        return SendPreparedJob();
    if (m_bPrintAndCut) {
        m_nOriginX -= m_nResumeX;
        m_nOriginY -= m_nResumeY;
    }
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    bool stop = false;
    for (int64_t outer = 0; outer < m_nOuterCopies && builder && !stop; ++outer) {
        for (int64_t inner = 0; inner < m_nInnerCopies && !stop; ++inner) {
            for (CQV_MivoHpglCommand* c : builder->m_List.m_Commands) {
                if (stopped()) {
                    stop = true;
                    break;
                }
                switch (c->GetKind()) {
                case kHpglMove:
                    MoveTo(Truncated(c->x), Truncated(c->y));
                    break;
                case kHpglCutPath: {
                    const auto& points = c->m_Output.empty() ? c->m_Input : c->m_Output;
                    if (points.empty())
                        break;
                    MoveTo(Rounded(points[0].x), Rounded(points[0].y));
                    for (size_t i = 1; i < points.size() && !stopped(); ++i)
                        LineTo(Rounded(points[i].x), Rounded(points[i].y));
                    break;
                }
                case kHpglCutLine:
                    LineTo(Truncated(c->m_Curve[3].x), Truncated(c->m_Curve[3].y));
                    break;
                case kHpglCutCurve:
                    if (c->m_Flattened.empty())
                        LineTo(Truncated(c->m_Curve[3].x), Truncated(c->m_Curve[3].y));
                    for (const QV_HPGL_POINT& p : c->m_Flattened)
                        LineTo(Truncated(p.x), Truncated(p.y));
                    break;
                case kHpglCutLineStart:
                case kHpglCutLineContinue:
                    for (const QV_HPGL_POINT& p : c->m_Points)
                        LineTo(Truncated(p.x), Truncated(p.y));
                    break;
                default:
                    break;
                }
                if (progress)
                    progress->Increment(1);
            }
            Flush();
            m_nCopyOffsetY += m_nCopyStepY;
        }
        m_nCopyOffsetY -= m_nCopyStepY;
        m_nCopyOffsetX += m_nCopyStepX;
        m_nCopyStepY = -m_nCopyStepY;
    }
    m_nOriginX = m_nOriginY = 0;
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceRedsail::SendPageEnd));
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceRedsail::AdjustPrintAndCutOrigin()
{
    if (!m_bPrintAndCut)
        return;
    m_nOriginX -= Mivo_GetPointerOffsetX();
    m_nOriginY -= Mivo_GetPointerOffsetY();
}

bool CQV_MivoDeviceRedsail::TestCross()
{
    const int64_t x = m_nCurrentX + m_nTestOffsetX, y = m_nCurrentY + m_nTestOffsetY;
    m_nTestX = x;
    m_nTestY = y;
    MoveTo(x - 200, y);
    LineTo(x + 200, y);
    MoveTo(x, y - 200);
    LineTo(x, y + 200);
    MoveTo(x, y);
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceRedsail::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    for (const char* text : {kRedsailInit, "PU0,500;"}) {
        m_Output = text;
        Flush();
    }
    m_Output = "PU0,0;PG;";
    return FinishTest();
}
