/*
 * Drives a cutter with plain HPGL text. CutJob runs a whole job: it binds the settings, prepares
 * and opens the port, builds the output, sends the start-up words and the cut lines, then closes
 * again. Pen moves pass through SetPenText into m_Output, which Flush writes out. LineTo records
 * the drawn extents on the way, and SendPageEnd later uses the largest x to place the head after
 * the cut.
 */
#include "app/cutting/CQV_MivoDeviceRedsail.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoDeviceHpglLineLoop.h"
#include "app/cutting/CQV_MivoHpglCommand.h"
#include "app/cutting/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "app/cutting/HPGL_COMMAND_LIST.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr const char* kRedsailInit = "IN;PA;PU;";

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

bool CQV_MivoDeviceRedsail::EndJob(int64_t flags) { return Mivo_EndJobWithPageEnd(*this, flags); }

void CQV_MivoDeviceRedsail::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    snprintf(text, sizeof text, down ? "PD%d,%d;" : "PU%d,%d;", static_cast<int>(x), static_cast<int>(y));
    // The text replaces what m_Output held, so earlier output has to be flushed before a pen move.
    m_Output = text;
}

void CQV_MivoDeviceRedsail::LineTo(int64_t x, int64_t y)
{
    // The base call returns nothing, so a changed pen-down count is the sign that the step was
    // sent; a skipped step must leave the extents alone.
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
    // The result is read from m_nError rather than from SendCommands, so an error recorded while
    // finishing or closing fails the job too.
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceRedsail::SendPageEnd()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    // Action 2 ends the page with the head where it is. Action 1 moves past the drawing: with a
    // largest x of 4000 and an advance that converts to 1016 units, the text is PU5016,0;PG;.
    // Other values, or no settings, give PU0,0;PG; and send the head to the origin.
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
    // Moves the origin back by the kept resume point: an origin x of 1000 with a resume x of 400
    // becomes 600.
    if (m_bPrintAndCut) {
        m_nOriginX -= m_nResumeX;
        m_nOriginY -= m_nResumeY;
    }
    Mivo_SendStraightLines(*this, progress, stopped);
    // The cast is needed because SendPageEnd belongs to this class while the parameter takes a
    // member of the generic base; it holds because the object is a CQV_MivoDeviceRedsail.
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
    // From a head at 0,0 the centre is 500,500 and the two strokes run from 300 to 700 in x and in
    // y. The last move puts the head on the centre.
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
