/*
 * Gives the HPGL base the Katana wording and runs cut jobs and test moves with it. CutJob binds
 * the job, opens the connection, sends the opening text, leaves the drawing to SendCommands and
 * then closes the job. Text is placed in m_Output and sent by Flush in small paced pieces, so
 * m_Output must be filled anew before each Flush, and a failed write shows up in m_nError.
 */
#include "app/cutting/CQV_MivoDeviceKatana.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

constexpr const char* kKatanaOpening = ";:H A L0 ECN U ";
constexpr size_t kKatanaPiece = 64;

}  // namespace

CQV_MivoDeviceKatana::CQV_MivoDeviceKatana(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
}

CQV_MivoDeviceKatana::~CQV_MivoDeviceKatana()
{
    // CloseJob reaches the connection through m_pPort, so it has to run before the pointer is
    // cleared.
    CQV_MivoDeviceKatana::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

bool CQV_MivoDeviceKatana::BeginJob()
{
    m_nCurrentX = m_nCurrentY = 0;
    m_nSpeed = 97;
    char text[64];
    snprintf(text, sizeof text, "%sP1;US%d;", kKatanaOpening, static_cast<int>(m_nSpeed));
    m_Output = text;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceKatana::EndJob(int64_t flags)
{
    // A connection that is not open has nothing to end and counts as success.
    if (!m_pPort || !m_pPort->IsOpen())
        return true;
    // Bit 0 of the flags adds a pen-up move to 0,0 before the closing text.
    m_Output = (flags & 1) ? "U0,0 UF @ " : " UF @ ";
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceKatana::MoveHeadToPointer(int64_t x, int64_t y)
{
    // The pointer's y offset is subtracted while its x offset is added.
    MoveTo(x + Mivo_GetPointerOffsetX(), y - Mivo_GetPointerOffsetY());
}

void CQV_MivoDeviceKatana::SetPenText(bool down, int64_t x, int64_t y)
{
    // Pen-down points chain after the first; a pen-up after drawing opens with a blank.
    const bool first = m_nPenDownCount <= 0;
    // The count of points drawn since the last pen-up selects the form, so callers must keep it
    // current. Drawing 10,20 and 30,40 and then lifting to 50,60 gives "D10,20", ",30,40" and "
    // U50,60 ".
    const char* format = down ? (first ? "D%d,%d" : ",%d,%d") : (first ? "U%d,%d " : " U%d,%d ");
    char text[64];
    snprintf(text, sizeof text, format, static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
}

void CQV_MivoDeviceKatana::Flush() { WriteInPieces(kKatanaPiece, 10); }

bool CQV_MivoDeviceKatana::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!BindCutJob(settings, progress))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return false;
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(1000);
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!BuildAndConnect(false))
        return false;
    char text[128];
    // Without software speed and force the opening goes out alone and the cutter is sent no values
    // here.
    if (s->m_bUseSoftwareSpeedForce)
        snprintf(text, sizeof text, "%sP1;US%d;VS%d;!FS%d;", kKatanaOpening, static_cast<int>(m_nSpeed),
                 static_cast<int>(m_nSpeed), static_cast<int>(m_nForce));
    else
        snprintf(text, sizeof text, "%s", kKatanaOpening);
    m_Output = text;
    Flush();
    if (m_pProgress) {
        // Cancelling is offered only after the opening text has gone out.
        m_pProgress->SetStatusId(1003);
        m_pProgress->SetCanCancel(true);
    }
    SendCommands(m_pProgress);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

int64_t CQV_MivoDeviceKatana::TestCrossWaitMs(int64_t x, int64_t y)
{
    CQV_MivoCutterSettings* s = GetSettings();
    const double perInch = s && s->m_nUnitsPerInchX > 0 ? static_cast<double>(s->m_nUnitsPerInchX) : GetUnitsPerInch();
    const double mmPerSec = m_pCutter ? static_cast<double>(m_pCutter->SpeedToMmPerSec(m_nSpeed)) : 0.0;
    // Without a cutter or a usable speed only the fixed 2 seconds are waited.
    if (mmPerSec <= 0.0)
        return 2000;
    const double distance = std::sqrt(static_cast<double>(x) * static_cast<double>(x) +
                                      static_cast<double>(y) * static_cast<double>(y));
    // For 3048,4064 the distance is 5080 units; at 1016 per inch that is 127 mm, which at 100 mm/s
    // takes 1270 ms, so the wait is 3270 ms.
    return static_cast<int64_t>(distance / perInch * 25.4 / (mmPerSec / 1000.0) + 2000.0);
}

bool CQV_MivoDeviceKatana::TestCross()
{
    // The centre is copied first because MoveTo and LineTo overwrite the current position.
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    m_nTestX = x;
    m_nTestY = y;
    MoveTo(x - 200, y);
    LineTo(x + 200, y);
    MoveTo(x, y - 200);
    LineTo(x, y + 200);
    MoveTo(x, y);
    Flush();
    m_Output = "U0,0;!PG;";
    Flush();
    // Gives the cutter time to travel back to 0,0 before the opening text is sent again.
    SleepUnlessCancelled(TestCrossWaitMs(x, y));
    m_Output = kKatanaOpening;
    Flush();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceKatana::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    // Each text needs its own Flush, since the next assignment replaces m_Output.
    for (const char* text : {kKatanaOpening, "U0,500 ", "U0,0 "}) {
        m_Output = text;
        Flush();
    }
    m_Output = "U F @ ";
    return FinishTest();
}
