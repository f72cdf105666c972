/*
 * Builds command text in one shared output, m_Output, which FlushPaced hands to the connection.
 * Open notes the link type and prepares the pacing; CutJob and TestMove set both up again after
 * their opening step, because FlushPaced picks its path by that flag. Moves and lines keep the
 * plain position in m_nCurrentX and m_nCurrentY, while offsets and the brand's sign enter only the
 * text. Head control runs from BeginJob to EndJob, and a jog starts it on demand. Once a write has
 * set m_nError, FlushPaced drops what is pending, so BeginJob, EndJob and TestCross check the
 * error once, at their end.
 */
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/devices/QV_TransferByProgress.h"
#include "toolkit/ui/QV_CutOffsets.h"

CQV_MivoDeviceKoalaProtocol::CQV_MivoDeviceKoalaProtocol(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter)
    : m_nWriteStallMs(kQV_TransferDefaultLimitMs)
{
    m_pPort = connection;
    BindCutter(cutter);
}

CQV_MivoDeviceKoalaProtocol::~CQV_MivoDeviceKoalaProtocol() = default;

bool CQV_MivoDeviceKoalaProtocol::Open()
{
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    // The base of the pause term falls as speed rises: speed 1 gives 18 / 9 = 2, and speed 10
    // gives 1, where the term stays at 1. Above 19 it is negative, and a fractional power of it is
    // not a number, which FlushPaced turns into 0.
    m_fPacingBase = (19.0 - static_cast<double>(m_nSpeed)) / 9.0;
    m_fPacingExponent = 0.0;
    if (!CQV_MivoDeviceHpglSensor::Open())
        return false;
    m_bBluetoothLe = m_pPort->IsBluetoothLe();
    return true;
}

bool Mivo_ReadBlePacingFile(int64_t* chunk, int64_t* pause, CQV_LogFile* log)
{
    MIVO_APP_CONTEXT* context = Mivo_GetCurrentAppContext();
    if (!context)
        return false;
    CQV_Path path;
    path.SetPathInFolder(context->folders[kMivo_FolderApplication], "BLE.txt");
    std::ifstream in(path.GetPathString(), std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t first = text.find(';');
    if (first == std::string::npos)
        return false;
    // The second semicolon may be missing: "20;5;" and "20;5" both give chunk 20 and pause 5. Text
    // that is no number reads as 0, which rejects a chunk but passes as a pause.
    const size_t second = text.find(';', first + 1);
    const long c = strtol(text.substr(0, first).c_str(), nullptr, 10);
    const long p = strtol(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1).c_str(),
                          nullptr, 10);
    // A chunk of no bytes would never empty the output; such a file is ignored.
    if (c > 0 && p >= 0) {
        *chunk = c;
        *pause = p;
        return true;
    }
    if (log)
        log->Log("BLE.txt ignored: chunk %ld, pause %ld", c, p);
    return false;
}

void CQV_MivoDeviceKoalaProtocol::SetUpBluetoothPacing()
{
    m_bBluetoothLe = m_pPort && m_pPort->IsBluetoothLe();
    if (m_bBluetoothLe)
        Mivo_ReadBlePacingFile(&m_nChunkSize, &m_nPauseMs, m_pLog);
}

bool CQV_MivoDeviceKoalaProtocol::WriteWhole(size_t length)
{
    // Starting from 0 makes a missing port count as a failed write.
    size_t written = 0;
    if (m_pPort)
        m_pPort->Write(m_Output.data(), length, &written);
    if (written >= length)
        return true;
    if (m_pLog)
        m_pLog->Log("Write Err: %d -> %d", static_cast<int>(length), static_cast<int>(written));
    m_nError = MIVO_DEVICE_ERR_WRITE;
    m_Output.clear();
    return false;
}

void CQV_MivoDeviceKoalaProtocol::FlushPaced(bool forced, bool final)
{
    // After a cancel only the parking move may still go out.
    if (m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel)) {
        m_Output.clear();
        return;
    }
    if (!m_bBluetoothLe) {
        if (m_Output.empty() || (!forced && static_cast<int64_t>(m_Output.size()) < m_nMinimumFlush))
            return;
        if (WriteWhole(m_Output.size()))
            m_Output.clear();
        return;
    }
    // Over LE the forced flag plays no part. With a chunk of 20, 50 pending bytes leave as two
    // chunks, and the last 10 wait for later text or a final flush.
    const size_t chunk = static_cast<size_t>(std::max<int64_t>(1, m_nChunkSize));
    int64_t lastMoved = ClockMs();
    while (m_Output.size() >= chunk) {
        size_t written = 0;
        if (m_pPort)
            m_pPort->Write(m_Output.data(), chunk, &written);
        PauseMs(m_nPauseMs);
        if (written > 0) {
            // Only the bytes taken are removed, so a partly accepted chunk continues where it
            // stopped, and the stall clock restarts.
            m_Output.erase(0, std::min(written, chunk));
            lastMoved = ClockMs();
            continue;
        }
        // Nothing moved: the link is stalled, or the user cancelled.
        if (ClockMs() - lastMoved >= m_nWriteStallMs || (IsCancelled() && !m_bParkingAfterCancel) ||
            ParkTimeUp()) {
            if (m_pLog)
                m_pLog->Log("Write Err: %d -> 0", static_cast<int>(chunk));
            // A plain cancel drops the output without an error; a stall, or parking that fails, is
            // reported as a write error.
            if (!IsCancelled() || m_bParkingAfterCancel)
                m_nError = MIVO_DEVICE_ERR_WRITE;
            m_Output.clear();
            return;
        }
    }
    if (!m_Output.empty() && final && WriteWhole(m_Output.size()))
        m_Output.clear();
    double term = std::pow(m_fPacingBase, m_fPacingExponent);
    if (!std::isfinite(term))
        term = 0.0;
    // The pause is rebuilt from m_nBasePauseMs, so the one from BLE.txt lasts only until the first
    // flush that gets here. With base 2 the term is 1 at exponent 0 and 2 a hundred flushes later.
    // Past 50 ms the exponent starts again at 0.
    m_nPauseMs = static_cast<int64_t>(static_cast<double>(m_nBasePauseMs) + term);
    if (m_nPauseMs > 50)
        m_fPacingExponent = 0.0;
    else
        m_fPacingExponent += 0.01;
}

void CQV_MivoDeviceKoalaProtocol::MoveTo(int64_t x, int64_t y)
{
    FlushPaced(true, false);
    // Stored before the offsets are added; otherwise a jog, which starts from this position, would
    // add them again each time.
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    SetText("U%d,%d;", TextX(x), y, true);
    FlushPaced(true, false);
    // A far-off last point keeps the next LineTo from being skipped as too close, and the zero
    // count makes it open a new polyline with "D".
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
}

void CQV_MivoDeviceKoalaProtocol::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    // The skip compares the points as the cutter's own, before the Janome's mirroring.
    if (std::llabs(x - m_nLastDrawnX) < 3 && std::llabs(y - m_nLastDrawnY) < 3)
        return;
    SetText(m_nPenDownCount == 0 ? "D%d,%d " : ",%d,%d ", TextX(x), y, true);
    FlushPaced(false, false);
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
    Widen(x, y);
}

void CQV_MivoDeviceKoalaProtocol::KoalaPark()
{
    BaseGoHome();
    FlushPaced(true, true);
}

void CQV_MivoDeviceKoalaProtocol::GoHome()
{
    // The cast to the base's member pointer holds because this object is a
    // CQV_MivoDeviceKoalaProtocol.
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceKoalaProtocol::KoalaPark));
}

bool CQV_MivoDeviceKoalaProtocol::BeginJob()
{
    m_bControlMode = true;
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    m_Output += ";:H A L0 ECN U P1;";
    FlushPaced(true, false);
    SetText("US%d;VS%d;", SpeedFor(500), SpeedFor(500), true);
    FlushPaced(true, false);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceKoalaProtocol::EndJob(int64_t flags)
{
    if (!m_bControlMode)
        return true;
    // Cleared first, so a second call sends nothing. Bit 0 of flags lifts the pen to 0,0 before
    // the closing command.
    m_bControlMode = false;
    if (m_pPort && m_pPort->IsOpen()) {
        m_Output += (flags & 1) ? "U0,0;!PG; " : "!PG; ";
        // The end of head control leaves whole: nothing follows it to push a rest out.
        FlushPaced(true, true);
    }
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceKoalaProtocol::Jog(int64_t dx, int64_t dy)
{
    // BeginJob zeroes the position, so the first jog counts from 0,0. If it fails, MoveTo's text
    // is dropped by FlushPaced.
    if (!m_bControlMode)
        BeginJob();
    MoveTo(m_nCurrentX + dx, m_nCurrentY + dy);
}

void CQV_MivoDeviceKoalaProtocol::MoveHeadToPointer(int64_t x, int64_t y)
{
    MoveTo(x + Mivo_GetPointerOffsetX(), y + PointerSignY() * Mivo_GetPointerOffsetY());
}

bool CQV_MivoDeviceKoalaProtocol::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (!StartCutJob(settings, progress, true))
        return false;
    SetUpBluetoothPacing();
    CQV_MivoCutterSettings* s = GetSettings();
    m_Output.clear();
    if (s && s->m_bUseSoftwareSpeedForce) {
        SetText(";:H A L0 ECN U P1;US%d;VS%d;", m_nSpeed, m_nSpeed);
        SetText("!FS%d;", m_nForce, 0, true);
    } else {
        m_Output = ";:H A L0 ECN U ";
    }
    FlushPaced(true, false);
    return SendAndClose(kMivoStatusSending, true);
}

bool CQV_MivoDeviceKoalaProtocol::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    return SendMarkLayout(marks, ":TB;SN1,1;!1:0,0;");
}

bool CQV_MivoDeviceKoalaProtocol::ReadRegMarks(CQV_MivoRegMarksBase* marks) { return ReadSensorMarks(marks, ":OZ;"); }

bool CQV_MivoDeviceKoalaProtocol::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    SetUpBluetoothPacing();
    m_Output = ";:H A L0 ECN U ";
    const char* const steps[] = {"PU0,500;", "PU0,0;", " !PG;"};
    for (const char* text : steps) {
        m_Output += text;
        // Only the last step is final, so over LE a rest of the earlier ones leaves with it.
        FlushPaced(true, text == steps[2]);
    }
    return FinishTest();
}

bool CQV_MivoDeviceKoalaProtocol::TestCross()
{
    // Copied because MoveTo and LineTo overwrite the current position. The cross spans 200 units
    // each way, and the head returns to its centre.
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    m_nTestX = x;
    m_nTestY = y;
    MoveTo(x - 100, y);
    LineTo(x + 100, y);
    MoveTo(x, y - 100);
    LineTo(x, y + 100);
    MoveTo(x, y);
    FlushPaced(true, false);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

// m_Connection is not built yet when its address is passed, so the base constructor may only store
// the pointer.
CQV_MivoDeviceKoala::CQV_MivoDeviceKoala(CQV_MivoCutter* cutter) : CQV_MivoDeviceKoalaProtocol(&m_Connection, cutter) {}

CQV_MivoDeviceKoala::~CQV_MivoDeviceKoala()
{
    // The connection is a member and dies before the base destructors run, so the job is closed
    // while it still lives and the pointer is then cleared.
    CloseJob();
    m_pPort = nullptr;
}

CQV_MivoDeviceJanome::CQV_MivoDeviceJanome(CQV_MivoCutter* cutter) : CQV_MivoDeviceKoalaProtocol(&m_Connection, cutter)
{
}

CQV_MivoDeviceJanome::~CQV_MivoDeviceJanome()
{
    CloseJob();
    m_pPort = nullptr;
}
