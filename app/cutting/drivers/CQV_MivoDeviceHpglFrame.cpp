/*
 * Runs cut jobs, head control and test figures for HPGL-style cutters that differ mainly in a
 * table of texts, held by reference in m_Texts. A cut job binds the settings, loads the tool
 * values, opens the cutter, builds the commands, writes the header and leaves the send loop and
 * the closing to SendAndClose. Text gathers in m_Output and leaves through Flush, which empties
 * it; a failed write shows only in m_nError, so the methods flush first and then judge success by
 * that error.
 */
#include "app/cutting/drivers/CQV_MivoDeviceHpglFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "toolkit/ui/QV_CutOffsets.h"

// Moves up to (0,0), down to (10,20) and (30,40), then up to (5,5) give "U0,0 D10,20,30,40 U5,5 ".
// `first` must be true for the first pen-down after a pen-up, or that point goes out without its
// D.
std::string Mivo_ChainedPenText(bool down, bool first, int64_t x, int64_t y)
{
    const char* format = down ? (first ? "D%d,%d" : ",%d,%d") : (first ? "U%d,%d " : " U%d,%d ");
    char text[64];
    snprintf(text, sizeof text, format, static_cast<int>(x), static_cast<int>(y));
    return text;
}

int64_t Mivo_HeadReturnWaitMs(double unitsPerInch, int64_t mmPerSec, int64_t x, int64_t y, int64_t settleMs)
{
    if (mmPerSec <= 0 || unitsPerInch <= 0.0)
        return settleMs;
    const double distance = std::hypot(static_cast<double>(x), static_cast<double>(y));
    // From (3000, 4000) at 1000 units an inch the way is 5000 units, or 127 mm; at 100 mm/s that
    // takes 1270 ms, so with the default settling time the wait is about 3270 ms.
    return static_cast<int64_t>(distance / unitsPerInch * kMivoMmPerInch / (static_cast<double>(mmPerSec) / 1000.0) +
                                static_cast<double>(settleMs));
}

CQV_MivoDeviceHpglFrame::CQV_MivoDeviceHpglFrame(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter,
                                                 const QV_HPGL_FRAME_TEXTS& texts)
    : m_Texts(texts)
{
    m_pPort = connection;
    BindCutter(cutter);
    m_bOpened = false;
}

// A brand that released the connection in its own destructor has left m_pPort null, so this second
// release cannot reach a connection member that is gone by now.
CQV_MivoDeviceHpglFrame::~CQV_MivoDeviceHpglFrame() { ReleaseConnection(); }

bool CQV_MivoDeviceHpglFrame::BeginJob()
{
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_nSpeed = 97;
    char text[96];
    snprintf(text, sizeof text, m_Texts.controlHeader, static_cast<int>(m_nSpeed));
    m_Output = text;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpglFrame::EndJob(int64_t flags)
{
    if (!m_pPort || !m_pPort->IsOpen())
        return true;
    const char* text = (flags & 1) ? m_Texts.endHome : m_Texts.endHere;
    // Appending keeps pen moves still waiting in m_Output ahead of the end text; assigning drops
    // them.
    if (m_Texts.endAppends)
        m_Output += text;
    else
        m_Output = text;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceHpglFrame::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x + Mivo_GetPointerOffsetX(), y - Mivo_GetPointerOffsetY());
}

void CQV_MivoDeviceHpglFrame::WidenExtents(int64_t x, int64_t y)
{
    m_nExtMinX = std::min(m_nExtMinX, x);
    m_nExtMaxX = std::max(m_nExtMaxX, x);
    m_nExtMinY = std::min(m_nExtMinY, y);
    m_nExtMaxY = std::max(m_nExtMaxY, y);
}

std::string CQV_MivoDeviceHpglFrame::SpeedForceHeader()
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s || !s->m_bUseSoftwareSpeedForce)
        return m_Texts.header;
    char text[128];
    snprintf(text, sizeof text, "%sP1;US%d;VS%d;!FS%d;", m_Texts.header, static_cast<int>(m_nSpeed),
             static_cast<int>(m_nSpeed), static_cast<int>(m_nForce));
    return text;
}

bool CQV_MivoDeviceHpglFrame::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!BindCutJob(settings, progress))
        return false;
    if (!GetSettings())
        return false;
    // Must come before CutHeader, since a header made by SpeedForceHeader prints m_nSpeed and
    // m_nForce.
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!BuildAndConnect(false))
        return false;
    OnCutConnected();
    m_Output = CutHeader();
    Flush();
    // A network or print-queue transport sends the collected job only at the end.
    return SendAndClose(kMivoStatusSending, true);
}

bool CQV_MivoDeviceHpglFrame::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    for (const char* text : m_Texts.testMove) {
        if (!text)
            break;
        // Each pass writes the text of the pass before, so the last text is still in m_Output
        // after the loop and FinishTest writes it.
        Flush();
        m_Output = text;
    }
    return FinishTest();
}

int64_t CQV_MivoDeviceHpglFrame::TestCrossWaitMs(int64_t x, int64_t y)
{
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : GetUnitsPerInch();
    return Mivo_HeadReturnWaitMs(perInch, m_pCutter ? m_pCutter->SpeedToMmPerSec(m_nSpeed) : 0, x, y);
}

bool CQV_MivoDeviceHpglFrame::TestCross()
{
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    DrawTestCross(x, y);
    MoveTo(x, y);
    Flush();
    m_Output = m_Texts.crossReturn;
    Flush();
    SleepUnlessCancelled(TestCrossWaitMs(x, y));
    // Without crossReopens the output is already empty here and the last Flush does nothing.
    if (m_Texts.crossReopens)
        m_Output = m_Texts.header;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
