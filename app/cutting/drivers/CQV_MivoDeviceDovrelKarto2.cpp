#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/drivers/QV_ProcessShared.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/devices/QV_TransferByProgress.h"

namespace {

QV_ProcessShared<QV_KARTO2_SHARED>& Karto2Shared()
{
    static QV_ProcessShared<QV_KARTO2_SHARED> shared;
    return shared;
}

// Runs `change` on the shared values under their lock.
template <class Change>
void Karto2Update(Change change)
{
    Karto2Shared().Update(change);
}

// O and C back on the blade origin.
void Karto2PointsToBladeOrigin(const CQV_MivoCutterSettings* s)
{
    const int64_t x = s ? s->m_nOriginOffsetX : 0, y = s ? s->m_nOriginOffsetY : 0;
    Karto2Update([x, y](QV_KARTO2_SHARED& v) {
        v.originX = v.centerX = x;
        v.originY = v.centerY = y;
    });
}

constexpr size_t kKarto2LeBlock = 80;
constexpr size_t kKarto2ClassicBlock = 48;
constexpr size_t kKarto2Piece = 64;

}  // namespace

QV_KARTO2_SHARED CQV_MivoDeviceDovrelKarto2::GetShared() { return Karto2Shared().Get(); }

void CQV_MivoDeviceDovrelKarto2::ResetShared() { Karto2Shared().Set(QV_KARTO2_SHARED()); }

CQV_MivoDeviceDovrelKarto2::CQV_MivoDeviceDovrelKarto2(CQV_MivoCutter* cutter)
    : m_nWriteStallMs(kQV_TransferDefaultLimitMs)
{
    BindCutter(cutter);
    m_pPort = &m_Connection;
    m_bOpened = false;
    m_nMinimumFlush = 32;
}

CQV_MivoDeviceDovrelKarto2::~CQV_MivoDeviceDovrelKarto2()
{
    // The head goes back and the laser off before the connection goes.
    CloseJob();
    m_pPort = nullptr;
}

int64_t CQV_MivoDeviceDovrelKarto2::ClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The cutter's waits (3.5 s after a mat load) end early on Cancel.
void CQV_MivoDeviceDovrelKarto2::PauseMs(int64_t ms) { SleepUnlessCancelled(ms); }

void CQV_MivoDeviceDovrelKarto2::AppendFormat(const char* format, int64_t a, int64_t b)
{
    char text[64];
    snprintf(text, sizeof text, format, static_cast<int>(a), static_cast<int>(b));
    m_Output += text;
}

void CQV_MivoDeviceDovrelKarto2::AppendFormat3(const char* format, int64_t a, int64_t b, int64_t c)
{
    char text[96];
    snprintf(text, sizeof text, format, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    m_Output += text;
}

int64_t CQV_MivoDeviceDovrelKarto2::WritePiece(size_t length)
{
    length = std::min(length, m_Output.size());
    for (;;) {
        size_t written = 0;
        const bool ok = m_pPort && m_pPort->Write(m_Output.data(), length, &written);
        written = std::min(written, length);
        m_nBytesWritten += static_cast<int64_t>(written);
        m_Output.erase(0, written);
        if (written > 0) {
            m_nLastMovedMs = ClockMs();
            return static_cast<int64_t>(written);
        }
        // A failed connection, or a link that took nothing for the whole time-out.
        if (!ok || ClockMs() - m_nLastMovedMs >= m_nWriteStallMs) {
            if (m_pLog)
                m_pLog->Log("Write Err: %d -> 0", static_cast<int>(length));
            m_nError = MIVO_DEVICE_ERR_WRITE;
            m_Output.clear();
            return -1;
        }
        PauseMs(10);
    }
}

bool CQV_MivoDeviceDovrelKarto2::WriteAllPending(size_t piece)
{
    while (!m_Output.empty()) {
        const size_t before = m_Output.size();
        const int64_t n = WritePiece(std::min(piece, before));
        if (n < 0)
            return false;
    }
    return true;
}

void CQV_MivoDeviceDovrelKarto2::FlushPaced(bool forced, bool final)
{
    // After a failed write nothing more goes out.
    if (m_nError == MIVO_DEVICE_ERR_WRITE) {
        m_Output.clear();
        return;
    }
    m_nLastMovedMs = ClockMs();
    if (m_bBluetoothLe) {
        bool wentOut = false;
        while (m_Output.size() >= kKarto2LeBlock) {
            if (WritePiece(kKarto2LeBlock) < 0)
                return;
            wentOut = true;
            PauseMs(m_nBytesWritten % 100000 > 39999 ? 80 : 50);
        }
        if (m_Output.empty() || !(final || forced || wentOut))
            return;
        const size_t chunk = static_cast<size_t>(std::max<int64_t>(1, m_nChunkSize));
        if (!WriteAllPending(chunk))
            return;
        PauseMs(20);
        return;
    }
    if (GetShared().classicBluetooth) {
        bool wentOut = false;
        while (m_Output.size() >= kKarto2ClassicBlock) {
            if (m_pProgress && m_pProgress->m_bCancelled) {
                m_nError = kMivoDeviceErrCancelled;
                break;
            }
            const int64_t n = WritePiece(kKarto2ClassicBlock);
            if (n < 0)
                return;
            PauseMs(50);
            wentOut = true;
        }
        if (m_Output.empty() || !(final || forced || wentOut))
            return;
        // The rest in one write; a short one leaves what did not go for the next flush.
        if (WritePiece(m_Output.size()) < 0)
            return;
        PauseMs(50);
        return;
    }
    if (m_Output.empty() || (!forced && static_cast<int64_t>(m_Output.size()) < m_nMinimumFlush))
        return;
    if (!WriteAllPending(kKarto2Piece))
        return;
    PauseMs(10);
}

void CQV_MivoDeviceDovrelKarto2::SetUpBluetoothPacing()
{
    m_bBluetoothLe = m_pPort && m_pPort->IsBluetoothLe();
    if (!m_bBluetoothLe)
        return;
    int64_t unusedPause = 0;
    Mivo_ReadBlePacingFile(&m_nChunkSize, &unusedPause, m_pLog);
}

bool CQV_MivoDeviceDovrelKarto2::Open()
{
    m_nCurrentX = m_nCurrentY = 0;
    m_nBytesWritten = 0;
    if (m_pLog)
        SetLogFileName("MIVO_karto2.txt");
    m_nPenDownCount = 0;
    m_nCurrentPen = -1;
    if (!m_pPort || !m_pPort->FindAndOpen(m_pCutter))
        return false;
    m_bBluetoothLe = m_pPort->IsBluetoothLe();
    const bool classic = !m_bBluetoothLe && m_pPort->IsBluetooth();
    Karto2Update([classic](QV_KARTO2_SHARED& v) { v.classicBluetooth = classic; });
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::BeginCommandMode()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int64_t bx = s ? s->m_nOriginOffsetX : 0, by = s ? s->m_nOriginOffsetY : 0;
    Karto2Update([bx, by](QV_KARTO2_SHARED& v) {
        if (v.firstUse)
            return;
        v.firstUse = true;
        v.originX = v.centerX = bx;
        v.originY = v.centerY = by;
    });
    if (m_bCommandMode)
        return true;
    m_Output = ";:H A L0 ECN U P1;";
    m_nPenUpSpeed = s && s->m_bUseMoveSpeed ? s->m_nMoveSpeed : 8;
    AppendFormat("US%d;", m_nPenUpSpeed, 0);
    FlushPaced(true, false);
    m_bCommandMode = true;
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::EndCommandMode()
{
    if (!m_bCommandMode)
        return true;
    m_Output += "!PG;";
    FlushPaced(true, true);
    m_bCommandMode = false;
    return true;
}

void CQV_MivoDeviceDovrelKarto2::HeadMove(int64_t x, int64_t y)
{
    AppendFormat(";PU%d,%d;", x, y);
    FlushPaced(true, false);
    m_nHeadPosX = m_nHeadX = x;
    m_nHeadPosY = m_nHeadY = y;
}

bool CQV_MivoDeviceDovrelKarto2::GetJobPosition(int64_t* x, int64_t* y)
{
    const CQV_MivoCutterSettings* s = GetSettings();
    if (x)
        *x = m_nHeadPosX - (s ? s->m_nOriginOffsetX : 0);
    if (y)
        *y = m_nHeadPosY - (s ? s->m_nOriginOffsetY : 0);
    return true;
}

void CQV_MivoDeviceDovrelKarto2::MoveToLaserOrigin()
{
    const CQV_MivoCutterSettings* s = GetSettings();
    if (s)
        HeadMove(s->m_nLaserOffsetX + s->m_nOriginOffsetX, s->m_nLaserOffsetY + s->m_nOriginOffsetY);
    else
        HeadMove(0, 0);
}

void CQV_MivoDeviceDovrelKarto2::ApplyOffsets(int64_t* x, int64_t* y) const
{
    if (const CQV_MivoCutterSettings* s = GetSettings()) {
        *x += s->m_nOriginOffsetX;
        *y += s->m_nOriginOffsetY;
        if (m_bLaserMode) {
            *x += s->m_nLaserOffsetX;
            *y += s->m_nLaserOffsetY;
        }
    }
    *x += m_nOriginX;
    *y += m_nOriginY;
}

void CQV_MivoDeviceDovrelKarto2::MoveHeadToPointer(int64_t x, int64_t y)
{
    const CQV_MivoCutterSettings* settings = GetSettings();
    if (settings) {
        x += settings->m_nLaserOffsetX;
        y += settings->m_nLaserOffsetY;
    }
    MoveTo(x, y);
}

void CQV_MivoDeviceDovrelKarto2::MoveTo(int64_t x, int64_t y)
{
    Flush();
    m_nCurrentX = x;
    m_nCurrentY = y;
    ApplyOffsets(&x, &y);
    HeadMove(x, y);
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
}

void CQV_MivoDeviceDovrelKarto2::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = x;
    m_nCurrentY = y;
    ApplyOffsets(&x, &y);
    const int32_t dx = static_cast<int32_t>(x) - static_cast<int32_t>(m_nLastDrawnX);
    const int32_t dy = static_cast<int32_t>(y) - static_cast<int32_t>(m_nLastDrawnY);
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
        return;
    if (m_bBluetoothLe && m_nPenDownCount > 0)
        AppendFormat(",%d,%d ", x, y);
    else if (m_bBluetoothLe)
        AppendFormat(m_bLaserMode ? ";PU%d,%d " : ";PD%d,%d ", x, y);
    else
        AppendFormat(m_bLaserMode ? "PU%d,%d;" : "PD%d,%d;", x, y);
    m_nHeadPosX = m_nHeadX = x;
    m_nHeadPosY = m_nHeadY = y;
    FlushPaced(false, false);
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
}

void CQV_MivoDeviceDovrelKarto2::SendSpeedForce(int64_t, int64_t speed, int64_t force)
{
    AppendFormat("VS%d;!FS%d;", speed, force);
}

bool CQV_MivoDeviceDovrelKarto2::InLaserPlacementMode()
{
    const CQV_MivoCutterSettings* s = GetSettings();
    return m_bLaserMode && s &&
           (s->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_ORIGIN ||
            s->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_CENTER);
}

void CQV_MivoDeviceDovrelKarto2::GoHome()
{
    if (InLaserPlacementMode()) {
        // The preview ends where it ended, with the laser off and command mode kept.
        if (m_bPointerOn)
            OnPathEnd(false);
        return;
    }
    m_Output += "PU0,0;";
    FlushPaced(true, false);
    m_nHeadPosX = m_nHeadPosY = m_nHeadX = m_nHeadY = 0;
    if (m_bPointerOn)
        OnPathEnd(false);
    EndCommandMode();
}

bool CQV_MivoDeviceDovrelKarto2::OnPathStart(bool move)
{
    m_bPointerOn = true;
    m_Output += "!LON;";
    FlushPaced(true, false);
    if (move) {
        const CQV_MivoCutterSettings* s = GetSettings();
        HeadMove(m_nHeadPosX + (s ? s->m_nLaserOffsetX : 0), m_nHeadPosY + (s ? s->m_nLaserOffsetY : 0));
    }
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::OnPathEnd(bool move)
{
    m_bPointerOn = false;
    m_Output += "!LOF;";
    FlushPaced(true, false);
    if (move) {
        const CQV_MivoCutterSettings* s = GetSettings();
        HeadMove(m_nHeadPosX - (s ? s->m_nLaserOffsetX : 0), m_nHeadPosY - (s ? s->m_nLaserOffsetY : 0));
    }
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::SetSettingsMode(int mode)
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return true;
    const int current = s->m_nCutMode;
    if (mode == current)
        return true;
    using S = CQV_MivoCutterSettings;
    if (mode == S::CUTMODE_CENTER) {
        BeginCommandMode();
        if (current == S::CUTMODE_ORIGIN) {
            const int64_t hx = m_nHeadPosX, hy = m_nHeadPosY;
            Karto2Update([hx, hy](QV_KARTO2_SHARED& v) {
                v.centerX = hx;
                v.centerY = hy;
            });
        }
        const QV_KARTO2_SHARED v = GetShared();
        HeadMove(v.centerX, v.centerY);
        m_nCurrentX = v.centerX;
        m_nCurrentY = v.centerY;
        OnPathStart(true);
        Karto2Update([&v](QV_KARTO2_SHARED& w) {
            w.originX = v.centerX;
            w.originY = v.centerY;
        });
    } else if (mode == S::CUTMODE_ORIGIN) {
        BeginCommandMode();
        if (current == S::CUTMODE_CENTER) {
            OnPathEnd(true);
            const int64_t hx = m_nHeadPosX, hy = m_nHeadPosY;
            Karto2Update([hx, hy](QV_KARTO2_SHARED& v) {
                v.originX = hx;
                v.originY = hy;
            });
        }
        const QV_KARTO2_SHARED v = GetShared();
        HeadMove(v.originX, v.originY);
        Karto2Update([&v](QV_KARTO2_SHARED& w) {
            w.centerX = v.originX;
            w.centerY = v.originY;
        });
    } else if (mode == S::CUTMODE_WYSIWYG && (current == S::CUTMODE_ORIGIN || current == S::CUTMODE_CENTER)) {
        BeginCommandMode();
        if (current == S::CUTMODE_CENTER)
            OnPathEnd(true);
        HeadMove(0, 0);
        m_nCurrentX = m_nCurrentY = 0;
        EndCommandMode();
        Karto2PointsToBladeOrigin(s);
    }
    s->m_nCutMode = static_cast<S::CUTMODE_TYPE>(mode);
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::CloseJob()
{
    EndJob(256);
    CQV_MivoDeviceHpgl::CloseJob();
    if (m_pPort)
        m_pPort->Close();
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::BeginJob()
{
    if (m_bJobBegun)
        return true;
    m_bJobBegun = true;
    m_nCurrentX = m_nCurrentY = 0;
    BeginCommandMode();
    const CQV_MivoCutterSettings* s = GetSettings();
    AppendFormat("VS%d;", s ? s->m_nJogExtra : 8, 0);
    FlushPaced(true, false);
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::EndJob(int64_t flags)
{
    if (!(flags & 256) && !m_bJobBegun)
        return true;
    m_bJobBegun = false;
    if (!m_pPort || !m_pPort->IsOpen())
        return true;
    std::string pending;
    pending.swap(m_Output);
    if (flags & (1 | 256)) {
        char text[64];
        if (m_nResumeX != 0 || m_nResumeY != 0) {
            snprintf(text, sizeof text, "PU%d,%d;", static_cast<int>(-m_nResumeX), static_cast<int>(-m_nResumeY));
            pending += text;
        } else if (m_nHeadPosX != 0 || m_nHeadPosY != 0) {
            pending += "PU0,0;";
        }
        m_nOriginX = m_nOriginY = 0;
        m_nResumeX = m_nResumeY = 0;
    }
    if (m_bPointerOn || !pending.empty())
        pending += "!LOF;";
    m_bPointerOn = false;
    // With command mode already off the return and the laser-off follow its opening:
    // the laser must never be left on.
    if (!pending.empty()) {
        BeginCommandMode();
        m_Output += pending;
        FlushPaced(true, false);
    }
    EndCommandMode();
    m_nHeadPosX = m_nHeadPosY = 0;
    PauseMs(1000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceDovrelKarto2::AfterControlOpen()
{
    // Head control moves at the cut speed, or the move speed when the settings ask.
    if (const CQV_MivoCutterSettings* s = GetSettings()) {
        m_nSpeed = s->m_Tool0.m_nSpeed;
        m_nForce = s->m_Tool0.m_nPressure;
        m_nPenUpSpeed = s->m_bUseMoveSpeed ? s->m_nMoveSpeed : s->m_Tool0.m_nSpeed;
    }
    KeepTransferTransports();
}

void CQV_MivoDeviceDovrelKarto2::ComputeOriginOffset()
{
    m_nOriginX = m_nOriginY = 0;
    CQV_MivoCutterSettings* s = GetSettings();
    using S = CQV_MivoCutterSettings;
    if (s && !m_bPrintAndCut && m_pCutter &&
        (s->m_nCutMode == S::CUTMODE_ORIGIN || s->m_nCutMode == S::CUTMODE_CENTER)) {
        double b[4] = {0, 0, 0, 0};
        if (m_pJobList)
            m_pJobList->GetBounds(b);
        double l = m_pCutter->InternalToDeviceX(b[0]), t = m_pCutter->InternalToDeviceY(b[1]);
        double r = m_pCutter->InternalToDeviceX(b[2]), bottom = m_pCutter->InternalToDeviceY(b[3]);
        m_pCutter->ToDeviceOrientation(&l, &t);
        m_pCutter->ToDeviceOrientation(&r, &bottom);
        const int64_t bx = s->m_nOriginOffsetX, by = s->m_nOriginOffsetY;
        const bool first = s->m_nJobIndex == 1;
        if (s->m_nCutMode == S::CUTMODE_ORIGIN) {
            if (first) {
                const int64_t hx = m_nHeadPosX, hy = m_nHeadPosY;
                Karto2Update([hx, hy](QV_KARTO2_SHARED& v) {
                    v.originX = hx;
                    v.originY = hy;
                });
            }
            const QV_KARTO2_SHARED v = GetShared();
            m_nOriginX = v.originX + static_cast<int64_t>(-l) - bx;
            m_nOriginY = v.originY + static_cast<int64_t>(-t) - by;
        } else {
            if (first) {
                const int64_t hx = m_nHeadPosX - s->m_nLaserOffsetX, hy = m_nHeadPosY - s->m_nLaserOffsetY;
                Karto2Update([hx, hy](QV_KARTO2_SHARED& v) {
                    v.centerX = hx;
                    v.centerY = hy;
                });
            }
            const QV_KARTO2_SHARED v = GetShared();
            m_nOriginX = static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(-l)) - (r - l) * 0.5) - bx +
                         v.centerX;
            m_nOriginY = static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(-t)) - (bottom - t) * 0.5) -
                         by + v.centerY;
        }
    }
    SetupCopies();
}

bool CQV_MivoDeviceDovrelKarto2::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName("MIVO_DovrlKarto2.txt");
    if (!BindCutJob(settings, progress))
        return false;
    // A line still open from head control watches this job's Cancel from here on.
    SetProgress(progress);
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return false;
    m_nSpeed = s->m_Tool0.m_nSpeed;
    m_nForce = s->m_Tool0.m_nPressure;
    m_nPenUpSpeed = s->m_bUseMoveSpeed ? s->m_nMoveSpeed : s->m_Tool0.m_nSpeed;
    m_nScoreForce = s->m_nScoringPressure;
    if (m_bLaserMode)
        m_nSpeed = s->m_nPreviewSpeed;
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!IsMatLoaded()) {
        m_nError = kMivoKarto2ErrNoMat;
        CloseJob();
        return false;
    }
    // The command list, placed; then the connection with the serial settings.
    if (!BuildAndConnect(false))
        return false;
    SetUpBluetoothPacing();
    s->m_bUseSoftwareSpeedForce = true;
    BeginCommandMode();
    AppendFormat3("US%d;VS%d;!FS%d;", m_nPenUpSpeed, m_nSpeed, m_nForce);
    FlushPaced(true, false);
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
    }
    SendCommands(m_pProgress);
    EndTransfer();
    // A laser preview at a taught point keeps the connection (and the laser's place).
    if (InLaserPlacementMode())
        return m_nError == MIVO_DEVICE_ERR_NONE;
    const bool ok = m_nError == MIVO_DEVICE_ERR_NONE;
    CloseJob();
    return ok && m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceDovrelKarto2::TestMove(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    SetUpBluetoothPacing();
    BeginCommandMode();
    for (const char* text : {"US7;", "PU0,500;", "PU0,0;"}) {
        m_Output += text;
        FlushPaced(true, false);
    }
    EndCommandMode();
    EndTransfer();
    PauseMs(1000);
    const bool ok = m_nError == MIVO_DEVICE_ERR_NONE;
    CloseJob();
    return ok;
}

bool CQV_MivoDeviceDovrelKarto2::TestCross()
{
    if (m_nHeadPosY <= 149) {
        m_nError = kMivoKarto2ErrHeadTooLow;
        return false;
    }
    BeginCommandMode();
    const CQV_MivoCutterSettings* s = GetSettings();
    m_nSpeed = 7;
    m_nForce = 100;
    m_nPenUpSpeed = s ? (s->m_bUseMoveSpeed ? s->m_nMoveSpeed : s->m_Tool0.m_nSpeed) : 7;
    AppendFormat3("US%d;VS%d;!FS%d;", m_nPenUpSpeed, 7, 100);
    FlushPaced(true, false);
    const int64_t x = m_nCurrentX, y = m_nCurrentY;
    m_nTestX = x;
    m_nTestY = y;
    const struct {
        const char* format;
        int64_t x, y;
    } strokes[] = {{"PU%d,%d;", x - 100, y},
                   {"PD%d,%d;", x + 100, y},
                   {"PU%d,%d;", x, y - 100},
                   {"PD%d,%d;", x, y + 100},
                   {"PU%d,%d;", x, y}};
    for (const auto& stroke : strokes) {
        AppendFormat(stroke.format, stroke.x, stroke.y);
        FlushPaced(true, false);
    }
    m_nHeadPosX = m_nHeadX = x;
    m_nHeadPosY = m_nHeadY = y;
    OnPathStart(true);
    EndCommandMode();
    m_nResumeX = m_nHeadPosX;
    m_nResumeY = m_nHeadPosY;
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceDovrelKarto2::GetMatOrigin(int64_t* x, int64_t* y)
{
    const QV_KARTO2_SHARED v = GetShared();
    if (x)
        *x = v.originX;
    if (y)
        *y = v.originY;
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::GetMatOrigin2(int64_t* x, int64_t* y)
{
    const QV_KARTO2_SHARED v = GetShared();
    if (x)
        *x = v.centerX;
    if (y)
        *y = v.centerY;
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::IsMatLoaded() { return GetShared().matLoaded; }

void CQV_MivoDeviceDovrelKarto2::SetMatLoaded(bool loaded)
{
    Karto2Update([loaded](QV_KARTO2_SHARED& v) { v.matLoaded = loaded; });
}

bool CQV_MivoDeviceDovrelKarto2::LoadMat()
{
    if (!m_pCutter || !m_bOpened)
        return false;
    BeginCommandMode();
    const struct {
        const char* format;
        int64_t a, b;
    } steps[] = {{"US%d;", 5, 0}, {"PU%d,%d;", 1344, 0}, {"US%d;", 6, 0}, {"PU%d,%d;", 2368, 0}, {"PU%d,%d;", 320, 0}};
    for (const auto& step : steps) {
        AppendFormat(step.format, step.a, step.b);
        FlushPaced(true, false);
    }
    m_nHeadX = 320;
    m_nHeadY = 0;
    EndCommandMode();
    EndTransfer();
    PauseMs(500);
    const bool ok = m_nError == MIVO_DEVICE_ERR_NONE;
    CloseJob();
    m_nHeadPosX = m_nHeadPosY = 0;
    if (!ok)
        return false;
    SetMatLoaded(true);
    Karto2PointsToBladeOrigin(GetSettings());
    // The cutter draws the mat in before it takes another command.
    PauseMs(3500);
    return true;
}

bool CQV_MivoDeviceDovrelKarto2::UnloadMat()
{
    if (!m_pCutter || !m_bOpened)
        return false;
    double h = 0.0, w = 0.0;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(&h, &w);
    BeginCommandMode();
    m_Output += "US10;";
    FlushPaced(true, false);
    AppendFormat("PU%d,%d;", -static_cast<int64_t>((w + 1.0) * 1024.0), 0);
    FlushPaced(true, false);
    EndCommandMode();
    EndTransfer();
    m_nCurrentX = m_nCurrentY = 0;
    m_nHeadPosX = m_nHeadPosY = 0;
    if (m_nError != MIVO_DEVICE_ERR_NONE)
        return false;
    SetMatLoaded(false);
    Karto2PointsToBladeOrigin(GetSettings());
    return true;
}

void CQV_MivoDeviceDovrelKarto2::Jog(int64_t dx, int64_t dy)
{
    if (!m_bJobBegun)
        BeginJob();
    HeadMove(m_nHeadPosX + dx, m_nHeadPosY + dy);
    m_nCurrentX = m_nHeadPosX;
    m_nCurrentY = m_nHeadPosY;
}

// The head's axes run opposite to the Foison family's.
void CQV_MivoDeviceDovrelKarto2::JogUp(int64_t step) { Jog(0, -GetStepSize(step)); }
void CQV_MivoDeviceDovrelKarto2::JogDown(int64_t step) { Jog(0, GetStepSize(step)); }
void CQV_MivoDeviceDovrelKarto2::JogRight(int64_t step) { Jog(-GetStepSize(step), 0); }
void CQV_MivoDeviceDovrelKarto2::JogLeft(int64_t step) { Jog(GetStepSize(step), 0); }

CQV_MivoCommandBuilderBase* CQV_MivoDeviceDovrelKarto2::CreateCommandBuilder()
{
    return new CQV_MivoDovrelKartoCommandBuilder();
}
