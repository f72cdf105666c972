#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/commands/CQV_MivoSilhouetteCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {


int64_t GpglWhole(double v) { return static_cast<int64_t>(v); }

std::chrono::steady_clock::time_point GpglDeadline(int64_t ms)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

bool GpglPassed(std::chrono::steady_clock::time_point deadline) { return std::chrono::steady_clock::now() >= deadline; }

}  // namespace

CQV_MivoDeviceSilhouette::CQV_MivoDeviceSilhouette()
{
    m_pPort = &m_Connection;
    m_nSpeed = 5;
    m_nForce = 15;
    m_Buffer.reserve(1024);
}

CQV_MivoDeviceSilhouette::~CQV_MivoDeviceSilhouette()
{
    CQV_MivoDeviceSilhouette::CloseJob();
    m_pPort = nullptr;
}

CQV_MivoCommandBuilderBase* CQV_MivoDeviceSilhouette::CreateCommandBuilder()
{
    return new CQV_MivoSilhouetteCommandBuilder;
}

bool CQV_MivoDeviceSilhouette::CloseJob()
{
    CQV_MivoDevice::CloseJob();
    ClosePort();
    return true;
}

bool CQV_MivoDeviceSilhouette::Open() { return m_pPort && m_pPort->FindAndOpen(m_pCutter); }

bool CQV_MivoDeviceSilhouette::OpenPort(const QV_DEVICE_PORT* pPort)
{
    CQV_MivoUsb_Base* connection = GetPort();
    CQV_MivoCutterSettings* settings = GetSettings();
    m_bOpened = pPort && connection && settings && connection->OpenPort(&settings->m_Serial);
    return m_bOpened;
}

void CQV_MivoDeviceSilhouette::ClosePort()
{
    if (CQV_MivoUsb_Base* connection = GetPort())
        connection->Close();
    m_bOpened = false;
}

bool CQV_MivoDeviceSilhouette::IsPenTool()
{
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoCutterSettingsToolData* t = s ? s->GetToolData(0) : nullptr;
    return m_pDocument && t && t->m_nHolder == QV_HOLDER_PEN;
}

void CQV_MivoDeviceSilhouette::Command(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0)
        m_Buffer.append(text, static_cast<size_t>(std::min<int>(n, sizeof text - 1)));
    m_Buffer += kGpglEtx;
}

// ---- bytes

bool CQV_MivoDeviceSilhouette::WriteRaw(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (length == 0)
        return true;
    CQV_MivoUsb_Base* port = GetPort();
    if (!port)
        return false;
    const char* bytes = static_cast<const char*>(data);
    const size_t chunk = static_cast<size_t>(m_nWriteChunk > 0 ? m_nWriteChunk : 300);
    size_t pos = 0;
    int shortWrites = 0;
    while (length - pos >= chunk) {
        size_t n = 0;
        const bool ok = port->Write(bytes + pos, chunk, &n);
        if (written)
            *written = n;
        if (!ok || n > chunk)
            return false;
        pos += n;
        // The rest of a short write goes out with the next one; the seventh ends it.
        if (n < chunk && ++shortWrites > 6)
            return false;
        SleepMs(20);
    }
    if (pos == length)
        return true;
    size_t n = 0;
    const bool ok = port->Write(bytes + pos, length - pos, &n);
    if (written)
        *written = n;
    return ok && n == length - pos;
}

bool CQV_MivoDeviceSilhouette::ReadRaw(void* buffer, size_t capacity, size_t* read)
{
    if (read)
        *read = 0;
    return m_pPort && m_pPort->Read(buffer, capacity, read);
}

bool CQV_MivoDeviceSilhouette::WriteBytes(const char* bytes, size_t length)
{
    size_t written = 0;
    return WriteRaw(bytes, length, &written);
}

bool CQV_MivoDeviceSilhouette::FlushBuffer()
{
    if (m_Buffer.empty())
        return true;
    size_t written = 0;
    const bool ok = WriteRaw(m_Buffer.data(), m_Buffer.size(), &written);
    if (!ok) {
        if (m_pLog)
            m_pLog->Log("Write Err: %d -> %d", static_cast<int>(m_Buffer.size()), static_cast<int>(written));
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = MIVO_DEVICE_ERR_WRITE;
    }
    m_Buffer.clear();
    return ok;
}

// ---- status and replies

bool CQV_MivoDeviceSilhouette::IsReady()
{
    if (!WriteBytes(kGpglStatusQuery, sizeof kGpglStatusQuery))
        return false;
    std::string reply;
    const auto deadline = GpglDeadline(500);
    while (reply.size() < 32 && reply.find(kGpglEtx) == std::string::npos && !GpglPassed(deadline) && !IsCancelled()) {
        char buffer[32];
        size_t n = 0;
        if (!ReadRaw(buffer, sizeof buffer - reply.size(), &n))
            return false;
        if (n == 0 && !PollPause(10))
            return false;
        reply.append(buffer, n);
    }
    return reply == std::string("0") + kGpglEtx;
}

bool CQV_MivoDeviceSilhouette::WaitReady()
{
    const auto deadline = GpglDeadline(m_nStatusWaitMs);
    for (;;) {
        if (IsCancelled()) {
            m_nError = kMivoGpglCancelled;
            return false;
        }
        if (!WriteBytes(kGpglStatusQuery, sizeof kGpglStatusQuery)) {
            m_nError = MIVO_DEVICE_ERR_WRITE;
            return false;
        }
        char reply[2];
        size_t n = 0;
        if (ReadRaw(reply, sizeof reply, &n) && memchr(reply, '0', n))
            return true;
        if (GpglPassed(deadline)) {
            if (m_pLog)
                m_pLog->Log("No status from the cutter");
            m_nError = MIVO_DEVICE_ERR_NO_REPLY;
            return false;
        }
        if (!PollPause(50)) {
            m_nError = kMivoGpglCancelled;
            return false;
        }
    }
}

bool CQV_MivoDeviceSilhouette::StopRequested() { return IsCancelled(); }

bool CQV_MivoDeviceSilhouette::PollPause(int64_t ms) const
{
    // Never less than 10 ms, so that a poll never spins, even with the waits scaled away.
    const auto end = GpglDeadline(std::max<int64_t>(10, ms * s_nSleepScale));
    while (!IsCancelled()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(50)));
    }
    return false;
}

int64_t CQV_MivoDeviceSilhouette::SearchWaitMs() const
{
    // To the area's corner, once around it and back.
    const int64_t travel = m_nMarkOriginA + m_nMarkOriginB + 2 * (m_nMarkExtentA + m_nMarkExtentB);
    return travel * 1000 / std::max<int64_t>(1, m_nScanUnitsPerSecond) + m_nSearchMarginMs;
}

bool CQV_MivoDeviceSilhouette::PollSearchReply(const std::function<int(const char*, size_t, bool&)>& scan)
{
    const auto deadline = GpglDeadline(SearchWaitMs());
    bool seen = false;
    for (;;) {
        if (GpglPassed(deadline)) {
            if (m_pLog)
                m_pLog->Log("No answer to the mark search");
            return false;
        }
        if (!seen && !WriteBytes(kGpglStatusQuery, sizeof kGpglStatusQuery))
            return false;
        if (!PollPause(200))
            return false;
        char reply[32];
        size_t n = 0;
        if (!ReadRaw(reply, sizeof reply, &n))
            return false;
        if (const int result = scan(reply, n, seen); result >= 0)
            return result == 1;
    }
}

bool CQV_MivoDeviceSilhouette::ReadSearchReply()
{
    int64_t zeros = 0;
    return PollSearchReply([&](const char* reply, size_t n, bool& seen) {
        for (size_t i = 0; i < n; ++i) {
            const char c = reply[i];
            if (c == ' ')
                seen = true;
            else if (c == '0')
                ++zeros;
            else if (c == kGpglEtx && !seen)
                zeros = 0;
            else if (c == kGpglEtx)
                return zeros > 0 && n > 2 ? 1 : 0;
        }
        return -1;
    });
}

// ---- head control

bool CQV_MivoDeviceSilhouette::Jog(int direction)
{
    const char jog[] = {0x1B, 0x00, static_cast<char>(direction)};
    const char finish[] = {'F', 'G', kGpglEtx};
    if (!BeginJogWrite() || !JogWrite(jog, sizeof jog) || !JogWrite(kGpglStatusQuery, sizeof kGpglStatusQuery) ||
        !JogWrite(finish, sizeof finish))
        return false;
    if (direction != 0)
        ++m_nJogCount;
    return true;
}

bool CQV_MivoDeviceSilhouette::BeginJogWrite()
{
    // A closed port takes no move: the pad says so instead of showing it made.
    if (m_bOpened)
        return true;
    m_nError = MIVO_DEVICE_ERR_OPEN;
    return false;
}

bool CQV_MivoDeviceSilhouette::JogWrite(const char* bytes, size_t length)
{
    if (WriteBytes(bytes, length))
        return true;
    if (m_pLog)
        m_pLog->Log("Jog Write Err: %d bytes", static_cast<int>(length));
    if (m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = MIVO_DEVICE_ERR_WRITE;
    return false;
}

bool CQV_MivoDeviceSilhouette::JogStop() { return Jog(0x00); }

bool CQV_MivoDeviceSilhouette::SendTestCut()
{
    if (!BeginTestCut())
        return false;
    Command("!%d,0", static_cast<int>(m_nSpeed));
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("FH");
    return EndTestCut(true);
}

bool CQV_MivoDeviceSilhouette::BeginTestCut()
{
    m_Buffer.clear();
    // A closed port takes nothing: the test was not cut, and the caller says so.
    m_nError = m_bOpened ? MIVO_DEVICE_ERR_NONE : MIVO_DEVICE_ERR_OPEN;
    return m_bOpened;
}

bool CQV_MivoDeviceSilhouette::EndTestCut(bool transfer)
{
    if (!FlushBuffer())
        return false;
    // Only a transport that collects the job sends it now; a serial line has it already.
    return !transfer || EndTransfer();
}

void CQV_MivoDeviceSilhouette::ComputeMatAndMarks(CQV_MivoRegMarksBase* marks)
{
    double h = 0.0, w = 0.0;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(&h, &w);
    m_nMatHeight = GpglWhole(h * kMivoGpglStepsPerInch);
    m_nMatWidth = GpglWhole(w * kMivoGpglStepsPerInch);
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    if (marks)
        marks->GetMarkArea(&left, &top, &right, &bottom);
    const bool vertical = m_pDocument ? m_pDocument->m_Orientation == 1 : m_nOrientation == 1;
    if (vertical) {
        m_nMarkOriginA = GpglWhole(kMivoGpglStepsPerInch * left);
        m_nMarkOriginB = GpglWhole(kMivoGpglStepsPerInch * top);
        m_nMarkExtentA = GpglWhole(kMivoGpglStepsPerInch * (right - left));
        m_nMarkExtentB = GpglWhole(kMivoGpglStepsPerInch * (bottom - top));
    } else {
        m_nMarkOriginA = m_nMatHeight - GpglWhole(kMivoGpglStepsPerInch * bottom);
        m_nMarkOriginB = GpglWhole(kMivoGpglStepsPerInch * left);
        m_nMarkExtentA = GpglWhole(kMivoGpglStepsPerInch * (bottom - top));
        m_nMarkExtentB = GpglWhole(kMivoGpglStepsPerInch * (right - left));
    }
    m_nMarkExtentA = std::max<int64_t>(m_nMarkExtentA, 127);
    m_nMarkExtentB = std::max<int64_t>(m_nMarkExtentB, 127);
    m_bMarksInUse = marks && marks->GetShow();
}

bool CQV_MivoDeviceSilhouette::SearchRegMarks(int mode)
{
    m_Buffer.clear();
    Command("!10,0");
    Command("FJ");
    Command("FN0");
    Command("TB99");
    Command("TB55,1");
    if (!(mode & 1))
        Command("M%d,%d", static_cast<int>(m_nMarkOriginB + 100), static_cast<int>(m_nMarkOriginA + 100));
    Command("TB23,%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA));
    if (!FlushBuffer())
        return false;
    return ReadSearchReply();
}

bool CQV_MivoDeviceSilhouette::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    if (m_bOpened)
        return true;
    m_pDocument = document;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoRegMarksBase* marks = s ? s->GetRegMarks() : nullptr;
    if (!marks) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    ComputeMatAndMarks(marks);
    LoadToolValues();
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    return OpenConnection();
}

// ---- the job's text

void CQV_MivoDeviceSilhouette::BuildHeader()
{
    m_Buffer.assign(1, kGpglEtx);
    Command("%s", HolderText());
    Command("TB99");
    Command("FM1");
    Command("TB50,0");
    Command("FO%d", static_cast<int>(m_nMatWidth));
    Command("&100,100,100");
    AppendCutArea();
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("!%d,0", static_cast<int>(m_nSpeed));
    Command("L0");
}

void CQV_MivoDeviceSilhouette::AppendCutArea()
{
    const int64_t model = m_pCutter ? m_pCutter->GetModelIndex() : 1;
    if (m_bMarksInUse)
        AppendMarkArea();
    else if (model == 0 || model == 2)
        AppendTrimmedArea(model == 0 ? "\\29,29" : "\\30,30");
    else
        AppendWholeMat();
}

void CQV_MivoDeviceSilhouette::AppendMarkArea()
{
    Command("\\0,0");
    Command("Z%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA));
}

void CQV_MivoDeviceSilhouette::AppendTrimmedArea(const char* corner)
{
    const int64_t W = m_nMatWidth, H = m_nMatHeight;
    Command("%s", corner);
    Command("Z%d,%d", static_cast<int>(W - 31),
            static_cast<int>(std::min<int64_t>(H - 31, GpglWhole(static_cast<double>(H) - 203.2))));
}

void CQV_MivoDeviceSilhouette::AppendWholeMat()
{
    Command("\\0,0");
    Command("Z%d,%d", static_cast<int>(m_nMatWidth), static_cast<int>(m_nMatHeight));
}

void CQV_MivoDeviceSilhouette::BuildTrailer()
{
    static const char kTrailer[] = "\x03&1,1,1\x03TB50,0\x03" "FO0.H\x03\x03";
    m_Buffer.append(kTrailer, sizeof kTrailer - 1);
}

void CQV_MivoDeviceSilhouette::MoveTo(int64_t x, int64_t y)
{
    if (m_Buffer.size() > 300 && m_nRunCount >= 3)
        FlushBuffer();
    PlacePoint(&x, &y);
    Command("L0");
    Command("M%d,%d", static_cast<int>(y), static_cast<int>(x));
    m_nRunCount = 0;
}

void CQV_MivoDeviceSilhouette::PlacePoint(int64_t* x, int64_t* y) const
{
    if (m_bMarksInUse) {
        *x -= m_nMarkOriginA;
        *y -= m_nMarkOriginB;
    } else {
        *x += m_nNoMarkOffsetX;
        *y += m_nNoMarkOffsetY;
    }
    AddOffsets(x, y);
}

void CQV_MivoDeviceSilhouette::LineTo(int64_t x, int64_t y)
{
    PlacePoint(&x, &y);
    char text[64];
    snprintf(text, sizeof text, m_nRunCount == 0 ? "D%d,%d" : ",%d,%d", static_cast<int>(y), static_cast<int>(x));
    m_Buffer += text;
    ++m_nRunCount;
}

// ---- building and sending

void CQV_MivoDeviceSilhouette::BuildCommands(CQV_MivoProgress* progress)
{
    CQV_MivoCommandBuilderBase* builder = GetBuilder();
    CQV_MivoCutterSettings* s = GetSettings();
    if (!builder || !s)
        return;
    g_nSilhouetteOvercut = s->GetOvercutUnits(0);
    builder->Begin();
    if (m_pJob)
        Mivo_EmitJobPaths(m_pDocument, m_pCutter, *m_pJob, m_pJob->m_ExtraObjects, builder, m_bLaserMode);
    if (progress)
        progress->SetRange(0, builder->GetCommandCount());
    ApplyMirror();
    ComputeOriginOffset();
}

bool CQV_MivoDeviceSilhouette::SendPreparedTexts()
{
    m_Buffer.clear();
    for (const CUT_SESSION_DATA* block : m_pPreparedJob->m_DataBlocks) {
        if (IsCancelled())
            break;
        if (block && block->pBytes)
            m_Buffer.append(reinterpret_cast<const char*>(block->pBytes), static_cast<size_t>(block->nLength));
    }
    FlushBuffer();
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceSilhouette::SendOneCommand(const CQV_MivoSilhouetteCommand& c)
{
    QV_SendSimpleDrawing(
        c, [this](int64_t x, int64_t y) { MoveTo(x, y); }, [this](int64_t x, int64_t y) { LineTo(x, y); });
}

bool CQV_MivoDeviceSilhouette::SendCopies(CQV_MivoSilhouetteCommandBuilder& builder)
{
    for (int64_t outer = 0; outer < m_nOuterCopies; ++outer) {
        for (int64_t inner = 0; inner < m_nInnerCopies; ++inner) {
            for (const CQV_MivoSilhouetteCommand* c : builder.GetCommands()) {
                if (StopRequested()) {
                    m_nError = kMivoGpglCancelled;
                    SleepMs(500);
                    return false;
                }
                SendOneCommand(*c);
                // A failed write ends the send with the write error.
                if (m_nError != MIVO_DEVICE_ERR_NONE)
                    return false;
                if (m_pProgress)
                    m_pProgress->Increment(1);
            }
            m_nCopyOffsetX += m_nCopyStepX;
        }
        m_nCopyOffsetX -= m_nCopyStepX;
        m_nCopyOffsetY += m_nCopyStepY;
        m_nCopyStepX = -m_nCopyStepX;
    }
    return true;
}

bool CQV_MivoDeviceSilhouette::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    if (progress)
        progress->SetCanCancel(true);
    if (m_pPreparedJob)
        return SendPreparedTexts();
    // A cutter that does not answer is not sent a job it cannot take; a transport that
    // collects the job answers no status.
    if (!IsCollectingTransport() && !WaitReady())
        return false;
    BuildHeader();
    auto* builder = dynamic_cast<CQV_MivoSilhouetteCommandBuilder*>(GetBuilder());
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    if (builder && !SendCopies(*builder))
        return false;
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    m_nOriginX = m_nOriginY = 0;
    BuildTrailer();
    FlushBuffer();
    SleepMs(500);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceSilhouette::RunGpglJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress,
                                          const char* logName, bool marksFromModel)
{
    if (m_pLog && logName)
        SetLogFileName(logName);
    if (!BindCutJob(settings, progress))
        return false;
    AfterBind();
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoRegMarksBase* marks = marksFromModel ? (m_pCutter ? m_pCutter->GetRegMarks() : nullptr)
                                                 : (s ? s->GetRegMarks() : nullptr);
    if (!s || !marks) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    ComputeMatAndMarks(marks);
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    Prepare();
    if (!m_bOpened && !Open()) {
        if (m_pLog && logName)
            m_pLog->Log("Find Device Failed");
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    delete m_pBuilder;
    m_pBuilder = nullptr;
    BuildCommands(m_pProgress);
    if (!m_pPreparedJob && GetBuilder()->GetCommandCount() == 0) {
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    }
    if (!m_bOpened && !OpenConnection())
        return false;
    KeepTransferTransports();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(false);
        m_pProgress->SetCanPause(false);
    }
    SleepUnlessCancelled(1000);
    SendCommands(m_pProgress);
    EndTransfer();
    ClosePort();
    // A cancelled send has done what the user asked; the controller reads the code.
    return m_nError == MIVO_DEVICE_ERR_NONE || m_nError == kMivoGpglCancelled;
}

bool CQV_MivoDeviceSilhouette::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    return RunGpglJob(settings, progress, "MIVO_Cameo.txt", false);
}

bool CQV_MivoDeviceSilhouette::TestMove(CQV_MivoData* document)
{
    m_pDocument = document;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    if (m_pLog && TestMoveLogName())
        SetLogFileName(TestMoveLogName());
    // The cutter's origin for a vertical page sits 4 units lower after a test move; a mark
    // search in the same head-control period starts from there until a job or the next
    // opening computes the mark area again.
    if (m_pDocument && m_pDocument->m_Orientation == 1)
        m_nMarkOriginA -= 4;
    m_nError = MIVO_DEVICE_ERR_NONE;
    if (!m_bOpened) {
        if (!Open()) {
            m_nError = MIVO_DEVICE_ERR_OPEN;
            return false;
        }
        if (!OpenConnection())
            return false;
    }
    KeepTransferTransports();
    double h = 0.0, w = 0.0;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(&h, &w);
    m_nMatHeight = GpglWhole(h * kMivoGpglStepsPerInch);
    m_nMatWidth = GpglWhole(w * kMivoGpglStepsPerInch);
    m_nSpeed = 10;
    m_nForce = 1;
    m_bMarksInUse = false;
    BuildHeader();
    MoveTo(500, 0);
    MoveTo(0, 0);
    LineTo(0, 0);
    BuildTrailer();
    if (FlushBuffer())
        EndTransfer();
    SleepUnlessCancelled(1000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
