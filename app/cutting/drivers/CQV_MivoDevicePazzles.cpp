#include "app/cutting/drivers/CQV_MivoDevicePazzles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr char kPazzlesGreeting[] = "IN;PZINSPV1.0;BJ";
constexpr uint8_t kPazzlesAck = 6, kPazzlesEnd = 4, kPazzlesNoise = 0x60;

int64_t PazzlesRounded(double v) { return static_cast<int64_t>(v + 0.5); }
int64_t PazzlesTruncated(double v) { return static_cast<int64_t>(v); }

void PazzlesAppendWord(std::string& out, int64_t value)
{
    const auto word = static_cast<uint16_t>(value);
    out += static_cast<char>(word & 0xFF);
    out += static_cast<char>(word >> 8);
}

std::string PazzlesPacket(int type, std::initializer_list<int64_t> words)
{
    std::string out = Mivo_PazzlesHeader(type, static_cast<int64_t>(words.size()));
    for (int64_t w : words)
        PazzlesAppendWord(out, w);
    return out;
}

void PazzlesRealSleep(int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The driver's pause (scaled as its others), ended early once the deadline is up.
void SleepUnlessExpired(int64_t ms, const CQV_MivoParkDeadline& deadline)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms * CQV_MivoDevice::s_nSleepScale);
    while (!deadline.Expired() && std::chrono::steady_clock::now() < end)
        PazzlesRealSleep(20);
}

}  // namespace

std::string Mivo_PazzlesHeader(int type, int64_t words)
{
    if (words < 0 || words > 2047)
        return {};
    std::string out;
    out += static_cast<char>(words & 0xFF);
    out += static_cast<char>((type << 3) | ((words >> 8) & 3));
    return out;
}

CQV_MivoDevicePazzlesPackets::CQV_MivoDevicePazzlesPackets(CQV_MivoUsb_Base* connection, CQV_MivoCutter* cutter,
                                                           bool vue)
    : m_bVue(vue)
{
    m_pPort = connection;
    BindCutter(cutter);
    m_Points.reserve(5000);
}

CQV_MivoDevicePazzlesPackets::~CQV_MivoDevicePazzlesPackets() = default;

CQV_MivoDevicePazzles::CQV_MivoDevicePazzles(CQV_MivoCutter* cutter)
    : CQV_MivoDevicePazzlesPackets(&m_Connection, cutter, false)
{
}

CQV_MivoDevicePazzles::~CQV_MivoDevicePazzles()
{
    CloseJob();
    m_pPort = nullptr;
}

CQV_MivoDevicePazzlesVue::CQV_MivoDevicePazzlesVue(CQV_MivoCutter* cutter)
    : CQV_MivoDevicePazzlesPackets(&m_Connection, cutter, true)
{
}

CQV_MivoDevicePazzlesVue::~CQV_MivoDevicePazzlesVue()
{
    CloseJob();
    m_pPort = nullptr;
}

bool CQV_MivoDevicePazzlesPackets::CloseJob()
{
    CQV_MivoDevice::CloseJob();
    if (m_pPort)
        m_pPort->Close();
    m_bOpened = false;
    return true;
}

bool CQV_MivoDevicePazzlesPackets::Open() { return m_pPort && m_pPort->FindAndOpen(m_pCutter); }

CQV_MivoCommandBuilderBase* CQV_MivoDevicePazzlesPackets::CreateCommandBuilder()
{
    return new CQV_MivoHpglCommandBuilder;
}

bool CQV_MivoDevicePazzlesPackets::WritePacket(const std::string& bytes)
{
    if (bytes.empty() || m_nError != MIVO_DEVICE_ERR_NONE || m_bStopped)
        return false;
    size_t written = 0;
    if (m_pPort)
        m_pPort->Write(bytes.data(), bytes.size(), &written);
    // The transport gave up within its time-out: the cutter stopped reading.
    if (written < bytes.size()) {
        if (m_pLog)
            m_pLog->Log("Write Err: %d -> %d", static_cast<int>(bytes.size()), static_cast<int>(written));
        m_nError = MIVO_DEVICE_ERR_WRITE;
        return false;
    }
    return true;
}

void CQV_MivoDevicePazzlesPackets::WriteControl(const char* bytes, size_t length,
                                                const CQV_MivoParkDeadline* deadline)
{
    CQV_MivoDevice_GenericBase* transport = m_pPort ? m_pPort->GetActiveTransport() : nullptr;
    if (!transport)
        return;
    std::unique_ptr<CQV_MivoParkDeadline> own;
    if (!deadline) {
        own = std::make_unique<CQV_MivoParkDeadline>();
        deadline = own.get();
    }
    if (deadline->Expired())
        return;
    transport->SetCancelFlag(deadline->Flag());
    size_t written = 0;
    m_pPort->Write(bytes, length, &written);
    transport->SetCancelFlag(m_pProgress ? &m_pProgress->m_bCancelled : nullptr);
}

void CQV_MivoDevicePazzlesPackets::Travel(int64_t x, int64_t y)
{
    m_fTravel += std::hypot(static_cast<double>(x - m_nLastX), static_cast<double>(y - m_nLastY));
    m_nLastX = x;
    m_nLastY = y;
}

int64_t CQV_MivoDevicePazzlesPackets::EndWaitMs() const
{
    return static_cast<int64_t>(m_fTravel / m_fSlowestUnitsPerSecond * 1000.0) + m_nEndMarginMs;
}

void CQV_MivoDevicePazzlesPackets::SendMove(int64_t x, int64_t y)
{
    AddOffsets(&x, &y);
    Travel(x, y);
    WritePacket(PazzlesPacket(2, {x, y}));
    if (m_pProgress)
        m_pProgress->Increment(1);
    SleepMs(200);
}

void CQV_MivoDevicePazzlesPackets::SendValuePacket(int type, int64_t value)
{
    WritePacket(PazzlesPacket(type, {value & 0xFF}));
    SleepMs(200);
}

void CQV_MivoDevicePazzlesPackets::SendEnd() { WritePacket(Mivo_PazzlesHeader(7, 0)); }

bool CQV_MivoDevicePazzlesPackets::SendGreeting() { return WritePacket(std::string(kPazzlesGreeting, 16)); }

void CQV_MivoDevicePazzlesPackets::AddPoint(int64_t x, int64_t y)
{
    AddOffsets(&x, &y);
    if (m_bVue) {
        x = std::max<int64_t>(x, 0);
        y = std::max<int64_t>(y, 0);
    }
    Travel(x, y);
    m_Points.push_back(static_cast<uint16_t>(x));
    m_Points.push_back(static_cast<uint16_t>(y));
}

void CQV_MivoDevicePazzlesPackets::FlushPoints(bool force)
{
    if (m_Points.empty() || (!force && m_Points.size() <= 32))
        return;
    const size_t total = m_Points.size();
    for (size_t at = 0; at < total && m_nError == MIVO_DEVICE_ERR_NONE && !m_bStopped;) {
        if (m_bVue && CancelOrPauseStops())
            break;
        const size_t n = std::min<size_t>(total - at, 64);
        if (!WritePacket(Mivo_PazzlesHeader(3, static_cast<int64_t>(n))))
            break;
        SleepMs(50);
        std::string data;
        for (size_t i = 0; i < n; ++i)
            PazzlesAppendWord(data, m_Points[at + i]);
        for (size_t sent = 0; sent < data.size();) {
            if (!m_bVue && IsCancelled())
                break;
            const size_t piece = std::min<size_t>(data.size() - sent, 128);
            size_t written = 0;
            if (m_pPort)
                m_pPort->Write(data.data() + sent, piece, &written);
            // A piece that moved nothing within the transport's time-out ends the job.
            if (written == 0) {
                if (m_pLog)
                    m_pLog->Log("Write Err: %d -> 0", static_cast<int>(piece));
                m_nError = MIVO_DEVICE_ERR_WRITE;
                break;
            }
            sent += written;
            SleepMs(100);
        }
        if (m_pProgress)
            m_pProgress->Increment(static_cast<long>(n / 2));
        if (total - at > 64)
            SleepMs(20);
        at += n;
        if (m_bVue && CancelOrPauseStops())
            break;
    }
    SleepMs(20);
    m_Points.clear();
}

bool CQV_MivoDevicePazzlesPackets::CancelOrPauseStops()
{
    if (m_bStopped)
        return true;
    if (!m_bSending || !m_pProgress)
        return m_nError != MIVO_DEVICE_ERR_NONE;
    auto stopNow = [this](bool toggle) {
        m_nError = kMivoDeviceErrCancelled;
        // The stop bytes go out past the cancel, all within one short deadline: a
        // cutter that stopped reading does not hold them for the write time-out.
        const CQV_MivoParkDeadline deadline;
        if (toggle) {
            WriteControl("\x16", 1, &deadline);
            SleepUnlessExpired(500, deadline);
        }
        WriteControl("\x18", 1, &deadline);
        WriteControl("\x18", 1, &deadline);
        SleepUnlessExpired(500, deadline);
        m_bSending = false;
        m_bStopped = true;
        return true;
    };
    if (m_pProgress->m_bCancelled)
        return stopNow(true);
    if (m_pProgress->m_bPaused) {
        WriteControl("\x16", 1);
        m_pProgress->AcknowledgePause(true);
        while (m_pProgress->m_bPaused) {
            if (m_pProgress->m_bCancelled)
                return stopNow(false);
            PazzlesRealSleep(20);
        }
        m_pProgress->AcknowledgePause(true);
        WriteControl("\x16", 1);
    }
    return m_nError != MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDevicePazzlesPackets::WaitFor(uint8_t awaited, int64_t limitMs)
{
    if (m_pPort && m_pPort->GetLocalNetworkTransport())
        return true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto before = std::chrono::steady_clock::now();
        if (CancelOrPauseStops())
            return false;
        // Time paused is not the cutter's.
        deadline += std::chrono::steady_clock::now() - before;
        if (std::chrono::steady_clock::now() > deadline) {
            if (m_pLog)
                m_pLog->Log("No reply: waited %d ms for %d", static_cast<int>(limitMs), awaited);
            m_nError = MIVO_DEVICE_ERR_NO_REPLY;
            return false;
        }
        if (m_Unread.empty()) {
            char reply[32];
            size_t n = 0;
            if (m_pPort)
                m_pPort->Read(reply, sizeof reply, &n);
            m_Unread.assign(reply, n);
            if (n == 0) {
                PazzlesRealSleep(10);
                continue;
            }
        }
        while (!m_Unread.empty()) {
            const auto byte = static_cast<uint8_t>(m_Unread[0]);
            m_Unread.erase(0, 1);
            if (byte == kPazzlesNoise)
                continue;
            if (byte == awaited)
                return true;
            if (m_pLog)
                m_pLog->Log("Wrong reply: %d, awaited %d", byte, awaited);
            m_nError = kMivoPazzlesErrWrongReply;
            return false;
        }
    }
}

void CQV_MivoDevicePazzlesPackets::BuildPazzlesCommands()
{
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    CQV_MivoCutterSettings* s = GetSettings();
    if (!builder || !s)
        return;
    HPGL_BLADE_PARAMS& blade = g_HpglBladeParams[0];
    // The tool's own blade values, so that a pen or a zero offset cuts as drawn.
    blade.fOffset = s->m_Tool0.m_dBladeOffset;
    blade.fOvercut = static_cast<double>(static_cast<int64_t>(s->m_Tool0.m_dOvercut));
    blade.bOvercut = s->m_Tool0.m_dOvercut > 0.0;
    if (s->m_Tool0.m_nHolder == QV_HOLDER_PEN)
        blade.bCompensate = false;
    else if (s->m_Tool0.m_nHolder == QV_HOLDER_BLADE)
        blade.bCompensate = true;
    builder->Begin();
    if (m_pJob)
        Mivo_EmitJobPaths(m_pDocument, m_pCutter, *m_pJob, m_pJob->m_ExtraObjects, builder, false);
    m_nOriginX = m_nOriginY = 0;
    if (s->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_ORIGIN && !m_bPrintAndCut) {
        const double* extents = builder->GetExtents();
        const double shift = m_bVue ? blade.fOffset : 0.0;
        m_nOriginX = static_cast<int64_t>(-extents[0] + shift);
        m_nOriginY = static_cast<int64_t>(-extents[1] + shift);
    }
    if (m_pProgress)
        m_pProgress->SetRange(0, static_cast<long>(builder->GetCommandCount()));
}

void CQV_MivoDevicePazzlesPackets::SendMatAndMarks()
{
    CQV_MivoRegMarksBase* marks = GetSettings() ? GetSettings()->GetRegMarks() : nullptr;
    if (!marks || !marks->m_bShow || !m_pDocument || !m_pCutter)
        return;
    double width = 0, height = 0, px = 0, py = 0;
    m_pDocument->GetOrientedMatSize(&width, &height);
    m_pCutter->ToDeviceCoordinates(&px, &py, width * 96.0, height * 96.0);
    WritePacket(PazzlesPacket(15, {static_cast<int64_t>(px), static_cast<int64_t>(py)}));
    auto* positions = dynamic_cast<CQV_MivoRegMarkPositions*>(marks);
    if (marks->GetType() == 8 || !positions)
        return;
    double qx = 0, qy = 0;
    m_pCutter->ToDeviceCoordinates(&qx, &qy, width * 96.0 - positions->m_fTopLeftX, positions->m_fTopLeftY);
    const auto x = static_cast<int64_t>(qx), y = static_cast<int64_t>(qy);
    std::string packet = Mivo_PazzlesHeader(17, 3);
    packet += static_cast<char>(x & 2);
    packet += '\0';
    PazzlesAppendWord(packet, x);
    PazzlesAppendWord(packet, y);
    WritePacket(packet);
}

bool CQV_MivoDevicePazzlesPackets::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    CloseJob();
    if (!BindCutJob(settings, progress) || !GetSettings())
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    if (m_bVue && !s->GetRegMarks()) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    m_Points.clear();
    m_Unread.clear();
    m_fTravel = 0.0;
    m_nLastX = m_nLastY = 0;
    m_bStopped = false;
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    BuildPazzlesCommands();
    auto* built = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    if (!m_pPreparedJob && (!built || !built->HasCutGeometry())) {
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    }
    if (!m_bOpened) {
        if (m_bVue) {
            s->m_Serial.nOutEndpoint = 2;
            s->m_Serial.nInEndpoint = 130;
        }
        if (!OpenConnection())
            return false;
    }
    KeepTransferTransports();
    SendGreeting();
    SleepMs(200);
    SendForce(m_nForce);
    SendSpeed(m_nSpeed);
    if (m_bVue)
        SendMatAndMarks();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusCutting);
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(true);
    }
    SendCommands(m_pProgress);
    EndTransfer();
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDevicePazzlesPackets::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    if (m_pPreparedJob) {
        for (const CUT_SESSION_DATA* block : m_pPreparedJob->m_DataBlocks) {
            if (IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE)
                break;
            if (block && block->pBytes)
                WritePacket(std::string(reinterpret_cast<const char*>(block->pBytes),
                                        static_cast<size_t>(block->nLength)));
        }
        SleepUnlessCancelled(2000);
        return m_nError == MIVO_DEVICE_ERR_NONE;
    }
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    bool firstMove = true;
    for (CQV_MivoHpglCommand* c : builder ? builder->m_List.m_Commands : std::vector<CQV_MivoHpglCommand*>{}) {
        // Cancel, pause and a failed write are looked at between commands too.
        if (CancelOrPauseStops())
            return false;
        switch (c->GetKind()) {
        case kHpglMove:
            if (!firstMove)
                FlushPoints(true);
            firstMove = false;
            SendMove(PazzlesRounded(c->x), PazzlesRounded(c->y));
            break;
        case kHpglCutPath: {
            const auto& points = c->m_Output.empty() ? c->m_Input : c->m_Output;
            FlushPoints(true);
            if (points.empty())
                break;
            SendMove(PazzlesRounded(points[0].x), PazzlesRounded(points[0].y));
            for (size_t i = 1; i < points.size(); ++i)
                AddPoint(PazzlesRounded(points[i].x), PazzlesRounded(points[i].y));
            FlushPoints(true);
            break;
        }
        case kHpglCutLine:
            AddPoint(PazzlesTruncated(c->m_Curve[3].x), PazzlesTruncated(c->m_Curve[3].y));
            FlushPoints(false);
            break;
        case kHpglCutCurve:
            if (c->m_Flattened.empty())
                AddPoint(PazzlesTruncated(c->m_Curve[3].x), PazzlesTruncated(c->m_Curve[3].y));
            for (const QV_HPGL_POINT& p : c->m_Flattened)
                AddPoint(PazzlesTruncated(p.x), PazzlesTruncated(p.y));
            FlushPoints(false);
            break;
        case kHpglCutLineStart:
        case kHpglCutLineContinue:
            for (const QV_HPGL_POINT& p : c->m_Points)
                AddPoint(PazzlesTruncated(p.x), PazzlesTruncated(p.y));
            break;
        default:
            break;
        }
    }
    m_nOriginX = m_nOriginY = 0;
    if (CancelOrPauseStops())
        return false;
    FlushPoints(true);
    SendMove(0, 0);
    SendEnd();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusSending);
    if (CancelOrPauseStops())
        return false;
    return WaitFor(kPazzlesAck, m_nReplyWaitMs) && WaitFor(kPazzlesEnd, EndWaitMs());
}

bool CQV_MivoDevicePazzlesPackets::TestMove(CQV_MivoData* document)
{
    m_pDocument = document;
    m_pProgress = nullptr;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_nError = MIVO_DEVICE_ERR_NONE;
    m_bStopped = false;
    CQV_MivoCutterSettings* s = GetSettings();
    if (m_bVue && s) {
        s->m_Serial.nOutEndpoint = 2;
        s->m_Serial.nInEndpoint = 130;
    }
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!OpenConnection())
        return false;
    KeepTransferTransports();
    m_Points.clear();
    m_Unread.clear();
    m_fTravel = 0.0;
    m_nLastX = m_nLastY = 0;
    SendGreeting();
    SleepMs(200);
    SendForce(1);
    SendSpeed(4);
    SendMove(500, 0);
    FlushPoints(true);
    SendMove(0, 0);
    FlushPoints(true);
    SendEnd();
    const bool answered = WaitFor(kPazzlesAck, m_nReplyWaitMs) && WaitFor(kPazzlesEnd, EndWaitMs());
    const bool sent = EndTransfer();
    CloseJob();
    return answered && sent;
}
