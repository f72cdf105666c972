/*
 * Carries a cut job through the steps that cutter families share: binding the job and cutter,
 * opening the connection or a save file, placing the job on the cutter and closing down. A send
 * first binds its fields from the settings, which also clears the error code, then writes through
 * virtual hooks that families override, and ends in CloseJob. The first error recorded usually
 * stays, because later steps set m_nError only while it is still MIVO_DEVICE_ERR_NONE. Placement
 * turns the job's extents into an origin offset, and AddOffsets adds that offset and the copy
 * offset to a point. The driver owns its command builder, the prepared session and the save file,
 * while the port, cutter, document, job and progress are borrowed.
 */
#include "app/cutting/drivers/CQV_MivoDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericLocalNetwork.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericPrinter.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_SafeWrite.h"

// Multiplies the waits of SleepMs and SleepUnlessCancelled; at 0 neither of them sleeps.
int64_t CQV_MivoDevice::s_nSleepScale = 1;

int64_t Mivo_RoundHalfAway(double value)
{
    // The cast cuts toward zero, so the half must carry the value's sign: 2.5 becomes 3.0 and
    // gives 3, while -2.5 becomes -3.0 and gives -3.
    return static_cast<int64_t>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

CQV_MivoDevice::CQV_MivoDevice() { StartTimer(); }

CQV_MivoDevice::~CQV_MivoDevice()
{
    // The destructor runs the base's ending only; families close their own parts first.
    CQV_MivoDevice::CloseJob();
}

CQV_MivoCutterSettings* CQV_MivoDevice::GetSettings() const { return m_pCutter ? m_pCutter->GetSettings() : nullptr; }

CQV_MivoCommandBuilderBase* CQV_MivoDevice::GetBuilder()
{
    // Built on first use and kept until CloseJob deletes it. The base CreateCommandBuilder returns
    // null, so callers must check the result.
    if (!m_pBuilder)
        m_pBuilder = CreateCommandBuilder();
    return m_pBuilder;
}

// Without a progress object nothing can cancel the job, so the answer is false.
bool CQV_MivoDevice::IsCancelled() const { return m_pProgress && m_pProgress->m_bCancelled; }

void CQV_MivoDevice::SetProgress(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    // An open port must not keep the flag of a progress window that has gone.
    if (m_pPort)
        m_pPort->SetCancelFlag(progress ? &progress->m_bCancelled : nullptr);
}

bool CQV_MivoDevice::SetSettingsMode(int mode)
{
    if (CQV_MivoCutterSettings* s = GetSettings())
        s->m_nCutMode = static_cast<CQV_MivoCutterSettings::CUTMODE_TYPE>(mode);
    return true;
}

// Closes the port but keeps the pointer to it, so the same driver can open it again for a later
// job.
bool CQV_MivoDevice::Disconnect()
{
    if (m_pPort)
        m_pPort->Close();
    m_bOpened = false;
    return true;
}

// Can be called repeatedly, as each released pointer is cleared; the destructor relies on this
// after a send has already closed the job. The error code is left alone so that the caller can
// still read it.
bool CQV_MivoDevice::CloseJob()
{
    delete m_pBuilder;
    m_pBuilder = nullptr;
    // Must run while m_nError and m_pProgress still describe this job, since they decide whether
    // the saved file is kept or discarded.
    CloseSaveFile();
    Disconnect();
    m_bSending = false;
    m_bOpened = false;
    m_pSaveFilePath.reset();
    m_bLocalNetwork = false;
    m_pNetworkTransport = m_pRawPrinterTransport = nullptr;
    delete m_pPreparedJob;
    m_pPreparedJob = nullptr;
    return true;
}

bool CQV_MivoDevice::CheckLocalNetwork()
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return false;
    // The answer is also stored for later use. Without settings the method returns earlier and the
    // stored flag keeps its old value.
    m_bLocalNetwork = s->m_nConnectionKind == QV_PORT_LOCALNET;
    return m_bLocalNetwork;
}

// The network transport is tried first, then the print queue. A null or different transport fails
// its cast, and with neither present the answer is false, which is why EndTransfer asks
// HasCollectingTransport beforehand.
bool CQV_MivoDevice::FinishTransfer()
{
    // The network transports collect the job and send it only now.
    if (auto* network = dynamic_cast<CQV_MivoDevice_GenericLocalNetwork*>(m_pNetworkTransport))
        return network->Transmit();
    if (auto* queue = dynamic_cast<CQV_MivoDevice_GenericPrinterRaw*>(m_pRawPrinterTransport))
        return queue->Print();
    return false;
}

// Call this before EndTransfer, which works on the pointers kept here. It also clears the outcome
// of the previous transfer, so HasTransferFailed speaks only of the current one.
void CQV_MivoDevice::KeepTransferTransports()
{
    m_pNetworkTransport = m_pPort ? m_pPort->GetNetworkTransport() : nullptr;
    m_pRawPrinterTransport = m_pPort ? m_pPort->GetRawPrinterTransport() : nullptr;
    m_bTransferFailed = false;
    m_TransferError.clear();
}

bool CQV_MivoDevice::HasCollectingTransport() const
{
    if (dynamic_cast<CQV_MivoDevice_GenericLocalNetwork*>(m_pNetworkTransport))
        return true;
    // A USB printer taking raw bytes has them already; only a queue's spool waits.
    auto* queue = dynamic_cast<CQV_MivoDevice_GenericPrinterRaw*>(m_pRawPrinterTransport);
    return queue && !queue->GetSpoolPath().empty();
}

bool CQV_MivoDevice::EndTransfer()
{
    if (!HasCollectingTransport())
        return true;
    if (FinishTransfer())
        return true;
    // Only the print queue offers a reason in words. After a network failure the text stays empty
    // and the log line falls back to its general wording.
    auto* queue = dynamic_cast<CQV_MivoDevice_GenericPrinterRaw*>(m_pRawPrinterTransport);
    m_bTransferFailed = true;
    m_TransferError = queue ? queue->GetLastError() : std::string();
    if (m_pLog)
        m_pLog->Log("The collected job was not sent on: %s",
                    m_TransferError.empty() ? "the transfer failed" : m_TransferError.c_str());
    // An error set earlier in the send is closer to the cause, so it is not replaced.
    if (m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = MIVO_DEVICE_ERR_WRITE;
    return false;
}

// Null settings clear the document, job and list instead of leaving those of an earlier send
// bound. The cutter is not touched here; the callers choose it.
void CQV_MivoDevice::BindJobFields(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    m_bSending = false;
    m_pDocument = settings ? settings->m_pJobDocument : nullptr;
    m_pJob = settings ? settings->m_pJob : nullptr;
    m_pJobList = settings ? settings->m_pJobList : nullptr;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
}

// When the settings have no tool 0, the three values stay as they were.
void CQV_MivoDevice::LoadToolValues()
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (CQV_MivoCutterSettingsToolData* t = s ? s->GetToolData(0) : nullptr) {
        m_nPenUpSpeed = t->m_nUpSpeed;
        m_nSpeed = t->m_nSpeed;
        m_nForce = t->m_nPressure;
    }
}

bool CQV_MivoDevice::OpenConnection()
{
    CQV_MivoCutterSettings* s = GetSettings();
    // BindJobFields stores the progress without telling the port, so the port gets this send's
    // cancel flag here, before it opens.
    if (m_pPort)
        m_pPort->SetCancelFlag(m_pProgress ? &m_pProgress->m_bCancelled : nullptr);
    if (!m_pPort || !s || !m_pPort->OpenPort(&s->m_Serial)) {
        if (m_pLog)
            m_pLog->Log("Open Device Failed");
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    m_bOpened = true;
    return true;
}

bool CQV_MivoDevice::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    // Binding comes first so that a call without a document or job reports MIVO_DEVICE_ERR_NO_JOB
    // and not MIVO_DEVICE_ERR_CANNOT_CUT.
    if (!BindCutJob(settings, progress))
        return false;
    if (m_pLog)
        m_pLog->Log("This cutter's driver cannot cut yet");
    m_nError = MIVO_DEVICE_ERR_CANNOT_CUT;
    return false;
}

bool CQV_MivoDevice::BindCutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    BindJobFields(settings, progress);
    // A session kept by a failed earlier send is the driver's own: dropping the pointer
    // alone would leak it.
    delete m_pPreparedJob;
    m_pPreparedJob = nullptr;
    m_pLastMaterialPreset = nullptr;
    if (m_pDocument && m_pJob) {
        m_pCutter = Mivo_GetActiveCutter();
        if (m_pCutter)
            m_nOrientation = m_pDocument->m_Orientation;
        return m_pCutter != nullptr;
    }
    m_nError = MIVO_DEVICE_ERR_NO_JOB;
    return false;
}

bool CQV_MivoDevice::CutPreparedJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    BindJobFields(settings, progress);
    // Ownership moves before the checks below. If one of them fails, the session stays with the
    // driver until the next bind or CloseJob deletes it.
    if (settings && settings->m_pPreparedJob) {
        // The driver owns the session from here on; the field no longer refers to it.
        delete m_pPreparedJob;
        m_pPreparedJob = static_cast<CQV_MivoLocalNetworkCommand_CutJob*>(settings->m_pPreparedJob);
        settings->m_pPreparedJob = nullptr;
    }
    if (!m_pPort || !m_pDocument || !m_pPreparedJob) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    // The cutter comes from the received session, unlike BindCutJob, which takes the active one.
    m_pCutter = m_pPreparedJob->m_pCutter;
    if (!m_pCutter)
        return false;
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    // With a save path set, the commands go to the file and the port is not opened. The null
    // extension keeps the file name as the user gave it.
    if (GetSaveFilePath()) {
        if (!OpenSaveFile(nullptr))
            return false;
    } else if (!m_bOpened) {
        // The base Open answers false, so a family must override it before this path can reach the
        // connection.
        if (!Open()) {
            m_nError = MIVO_DEVICE_ERR_OPEN;
            return false;
        }
        BeforeOpenPort();
        if (!OpenConnection())
            return false;
    }
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        m_pProgress->SetCanCancel(true);
    }
    SendCommands(m_pProgress);
    CloseJob();
    // Read after CloseJob, because closing the save file can still set MIVO_DEVICE_ERR_SAVE.
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

// The base knows no mat origin: it reports 0, 0 and false. Either pointer may be null.
bool CQV_MivoDevice::GetMatOrigin(int64_t* x, int64_t* y)
{
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    return false;
}

// Goes through the virtual call, so a family that overrides only GetMatOrigin changes both
// answers.
bool CQV_MivoDevice::GetMatOrigin2(int64_t* x, int64_t* y) { return GetMatOrigin(x, y); }

void CQV_MivoDevice::SetLogFileName(const char* name)
{
    if (!m_pLog)
        return;
    const MIVO_APP_CONTEXT* context = Mivo_GetCurrentAppContext();
    // Without a name or a log folder the log keeps its present path, but the port still receives
    // the log below.
    if (context && name && *name && *context->folders[kMivo_FolderLogs].GetPathText()) {
        CQV_Path path;
        path.SetPathInFolder(context->folders[kMivo_FolderLogs], name);
        m_pLog->SetPath(path);
    }
    if (m_pPort)
        m_pPort->SetLog(m_pLog);
}

// Keeps its own copy, so the caller's path may go away. Null clears the path, and CutPreparedJob
// then sends to the port again.
void CQV_MivoDevice::SetSaveFilePath(const CQV_Path* path)
{
    m_pSaveFilePath.reset(path ? new CQV_Path(*path) : nullptr);
}

bool CQV_MivoDevice::OpenSaveFile(const char* extensionWithDot)
{
    CloseSaveFile();
    if (!m_pSaveFilePath)
        return false;
    CQV_Path target(*m_pSaveFilePath);
    if (extensionWithDot)
        target.ReplaceExtension(extensionWithDot);
    m_SaveTargetPath = target.GetPathString();
    // The cut goes into a temporary file beside the target, so an interrupted job never
    // leaves a half-written file under the user's name.
    std::error_code ec;
    std::string temp;
    if (qv_safe::CreateTempBeside(m_SaveTargetPath, temp, ec, 0644)) {
        m_pSaveFile = std::fopen(temp.c_str(), "wb");
        // The temporary file already exists at this point, so it is removed when it cannot be
        // opened for writing.
        if (!m_pSaveFile)
            qv_safe::DiscardTemp(temp);
    }
    if (!m_pSaveFile) {
        if (m_pLog)
            m_pLog->Log("Cannot create %s", m_SaveTargetPath.c_str());
        m_nError = MIVO_DEVICE_ERR_SAVE;
        return false;
    }
    m_SaveTempPath = temp;
    return true;
}

bool CQV_MivoDevice::WriteSaveFile(const void* data, size_t length)
{
    if (!m_pSaveFile)
        return false;
    // A length of zero skips the write and succeeds. Output is buffered, so a full disk may show
    // up only at the flush in CloseSaveFile.
    if (length && fwrite(data, 1, length, m_pSaveFile) != length) {
        if (m_nError == MIVO_DEVICE_ERR_NONE)
            m_nError = MIVO_DEVICE_ERR_SAVE;
        return false;
    }
    return true;
}

void CQV_MivoDevice::CloseSaveFile()
{
    if (!m_pSaveFile)
        return;
    const bool flushed = fflush(m_pSaveFile) == 0 && !ferror(m_pSaveFile);
    // Kept apart from the flush result so that the file is closed even when flushing failed.
    const bool closed = fclose(m_pSaveFile) == 0;
    m_pSaveFile = nullptr;
    // Recorded before the decision below, so a file that was not fully written is discarded and
    // never put in place of the user's file.
    if (!(flushed && closed) && m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = MIVO_DEVICE_ERR_SAVE;
    // A cancelled or failed cut keeps the user's earlier file as it was.
    std::error_code ec;
    if (m_nError != MIVO_DEVICE_ERR_NONE || IsCancelled())
        qv_safe::DiscardTemp(m_SaveTempPath);
    else if (!qv_safe::CommitTemp(m_SaveTempPath, m_SaveTargetPath, ec))
        m_nError = MIVO_DEVICE_ERR_SAVE;
    m_SaveTempPath.clear();
}

void CQV_MivoDevice::AddOffsets(int64_t* x, int64_t* y) const
{
    *x += m_nOriginX + m_nCopyOffsetX;
    *y += m_nOriginY + m_nCopyOffsetY;
}

int64_t CQV_MivoDevice::ElapsedMs() const
{
    // The steady clock does not jump when the system time is changed.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_TimerStart).count();
}

void CQV_MivoDevice::SleepMs(int64_t ms)
{
    if (ms > 0 && s_nSleepScale > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms * s_nSleepScale));
}

// Sleeps in slices of at most 50 ms. With a scale of 1, a wait of 120 ms takes slices of about 50,
// 50 and 20, so a cancel is noticed within roughly one slice. A job already cancelled gives false
// even for a wait of 0.
bool CQV_MivoDevice::SleepUnlessCancelled(int64_t ms) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(0, ms * s_nSleepScale));
    while (!IsCancelled()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(50)));
    }
    return false;
}

void CQV_MivoDevice::GetJobExtents(double* out)
{
    out[0] = out[1] = out[2] = out[3] = 0.0;
    // With no job bound, as in head control, the extents come from the commands collected in the
    // builder, if there is one.
    if (!m_pJob || !m_pJobList) {
        if (CQV_MivoCommandBuilderBase* b = GetBuilder()) {
            const double* e = b->GetExtents();
            for (int i = 0; i < 4; ++i)
                out[i] = e[i];
        }
        return;
    }
    double bounds[4] = {0, 0, 0, 0};
    m_pJobList->GetBounds(bounds);
    // Keeps the overlap of design and tile: a design from 0 to 500 with a tile from 300 to 600
    // leaves 300 to 500.
    if (m_pJob->m_bTileJob) {
        // A tile's job is placed by its own part of the design.
        const int64_t* t = m_pJob->m_TileRect;
        bounds[0] = std::max(bounds[0], static_cast<double>(t[0]));
        bounds[1] = std::max(bounds[1], static_cast<double>(t[1]));
        bounds[2] = std::min(bounds[2], static_cast<double>(t[2]));
        bounds[3] = std::min(bounds[3], static_cast<double>(t[3]));
    }
    // Bounds are in document units and need the cutter's conversion; without a cutter the four
    // zeros set above remain.
    if (m_pCutter) {
        out[0] = m_pCutter->InternalToDeviceX(bounds[0]);
        out[2] = m_pCutter->InternalToDeviceX(bounds[2]);
        out[1] = m_pCutter->InternalToDeviceY(bounds[1]);
        out[3] = m_pCutter->InternalToDeviceY(bounds[3]);
    }
}

namespace {

// The cut area's orientation on the cutter, applied to one corner.
void DeviceMapPoint(CQV_MivoCutter* cutter, double x, double y, double* outX, double* outY)
{
    *outX = x;
    *outY = y;
    if (cutter)
        cutter->ToDeviceOrientation(outX, outY);
}

}  // namespace

// Print and cut leaves the origin to its hook. A job cut as laid out keeps an origin of zero, so
// it stays where it was drawn, unless it is a tile. Other modes move the chosen corner or the
// centre to the cutter's origin. The user's own offset is added at the end in each case.
void CQV_MivoDevice::ComputeOriginOffset()
{
    m_nOriginX = m_nOriginY = 0;
    m_nExtMinX = m_nExtMaxX = m_nExtMinY = m_nExtMaxY = 0;
    CQV_MivoCutterSettings* s = GetSettings();
    double e[4];
    GetJobExtents(e);
    // A tile beyond the mat cannot be cut where it lies: cut as laid out, a tile's job
    // goes to the origin as its tile rectangle would, keeping its place in the tile.
    const bool tileAsLaidOut = !m_bPrintAndCut && s && s->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_WYSIWYG &&
                               m_pJob && m_pJob->m_bTileJob && m_pCutter;
    if (tileAsLaidOut) {
        // Uses the whole tile rectangle, not the clipped extents, so that empty space at the
        // tile's edge is kept.
        const int64_t* t = m_pJob->m_TileRect;
        e[0] = m_pCutter->InternalToDeviceX(static_cast<double>(t[0]));
        e[2] = m_pCutter->InternalToDeviceX(static_cast<double>(t[2]));
        e[1] = m_pCutter->InternalToDeviceY(static_cast<double>(t[1]));
        e[3] = m_pCutter->InternalToDeviceY(static_cast<double>(t[3]));
    }
    const double L = e[0], T = e[1], R = e[2], B = e[3];
    if (m_bPrintAndCut) {
        AdjustPrintAndCutOrigin();
    } else if (s && (s->m_nCutMode != CQV_MivoCutterSettings::CUTMODE_WYSIWYG || tileAsLaidOut)) {
        const int c = m_pCutter ? m_pCutter->GetOriginCorner() : 0;
        const bool vertical = m_nOrientation == 1;
        const bool center = s->m_nCutMode == CQV_MivoCutterSettings::CUTMODE_CENTER;
        double px = L, py = T;
        static const int kCorner[2][4][2] = {
            // {x from right?, y from bottom?} per corner, horizontal then vertical.
            {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
            {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        };
        // An unknown corner number is treated as corner 0, which keeps the table lookup in range.
        const int cc = c >= 0 && c < 4 ? c : 0;
        // For example, corner 0 of a horizontal document picks left and bottom, and corner 3 of a
        // vertical one picks right and bottom.
        const double cx = kCorner[vertical][cc][0] ? R : L;
        const double cy = kCorner[vertical][cc][1] ? B : T;
        double mx, my;
        if (vertical && cc == 0 && center) {
            // The vertical first corner is mapped with its coordinates exchanged.
            double ax, ay;
            DeviceMapPoint(m_pCutter, T, L, &ax, &ay);
            mx = ay;
            my = ax;
        } else {
            DeviceMapPoint(m_pCutter, cx, cy, &mx, &my);
        }
        if (!center) {
            if (m_pJob) {
                px = mx;
                py = my;
            }
            // This corner is cut toward zero where the others are rounded: 10.7 gives an origin of
            // -10 here and -11 in the other branch.
            if (vertical && cc == 3) {
                m_nOriginX = -static_cast<int64_t>(px);
                m_nOriginY = -static_cast<int64_t>(py);
            } else {
                m_nOriginX = -Mivo_RoundHalfAway(px);
                m_nOriginY = -Mivo_RoundHalfAway(py);
            }
            // Shifts the job by twice the blade offset on both axes: an origin of -100 with a
            // blade offset of 2.5 becomes -95.
            if (!s->m_bJobAreaSwitch && !tileAsLaidOut) {
                m_nOriginX = static_cast<int64_t>(m_nOriginX + 2.0 * m_fBladeOffset);
                m_nOriginY = static_cast<int64_t>(m_nOriginY + 2.0 * m_fBladeOffset);
            }
        } else {
            double lx, ty, rx, by;
            DeviceMapPoint(m_pCutter, L, T, &lx, &ty);
            DeviceMapPoint(m_pCutter, R, B, &rx, &by);
            // The orientation may exchange or reverse the axes, so the size is taken from the
            // mapped corners and made positive.
            const double W = std::fabs(rx - lx), H = std::fabs(by - ty);
            // Rounding the corner first can change the result: 10.4 with a width of 4.4 gives
            // -12.2 and so -12, where the unrounded corner would give -12.6 and so -13.
            if (cc == 3) {
                mx = static_cast<double>(Mivo_RoundHalfAway(mx));
                my = static_cast<double>(Mivo_RoundHalfAway(my));
            }
            // Moves back by the corner and then by half the size: a corner at 100 with a width of
            // 50 gives -125, which puts the middle of the job on the origin.
            m_nOriginX = Mivo_RoundHalfAway(-mx - W / 2.0);
            m_nOriginY = Mivo_RoundHalfAway(-my - H / 2.0);
        }
    }
    SetupCopies();
    if (s) {
        m_nOriginX += s->m_nOriginOffsetX;
        m_nOriginY += s->m_nOriginOffsetY;
    }
}

void CQV_MivoDevice::SetupCopies()
{
    // Reset first, so a job without copies runs once with no step, whatever the previous job used.
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    m_nCopyStepX = m_nCopyStepY = 0;
    m_nInnerCopies = m_nOuterCopies = 1;
    if (!m_pJobList || !m_pCutter || !m_pJobList->m_bCopies)
        return;
    const double gapX = m_pCutter->InternalToDeviceX(m_pJobList->m_fCopiesSpacingX * 96.0);
    const double gapY = m_pCutter->InternalToDeviceY(m_pJobList->m_fCopiesSpacingY * 96.0);
    double e[4];
    GetJobExtents(e);
    double lx, ty, rx, by;
    DeviceMapPoint(m_pCutter, e[0], e[1], &lx, &ty);
    DeviceMapPoint(m_pCutter, e[2], e[3], &rx, &by);
    m_nCopyStepX = static_cast<int64_t>(std::fabs(rx - lx) + gapY);
    m_nCopyStepY = static_cast<int64_t>(std::fabs(by - ty) + gapX);
    m_nInnerCopies = m_pJobList->m_nCopiesX;
    m_nOuterCopies = m_pJobList->m_nCopiesY;
    // The range counts the commands of all copies: 200 commands in 3 by 2 copies give 1200. The
    // builder is not created here, so the range is set only when one already exists.
    if (m_pProgress && m_pBuilder)
        m_pProgress->SetRange(0, m_pBuilder->GetCommandCount() * m_nInnerCopies * m_nOuterCopies);
}

void CQV_MivoDevice::ApplyMirror()
{
    if (m_pBuilder && m_pJobList)
        m_pBuilder->MirrorAboutCentre(m_pJobList->m_bMirrorHorizontal, m_pJobList->m_bMirrorVertical);
}

// Works from the stored head position and does not ask the cutter. The offsets are in plotter
// units, so they come off before the conversion to document units. With no cutter bound and the
// pointer off, a head at 1060 and an origin offset of 100 give 960, and 960 / 96 is 10.
void CQV_MivoDevice::GetHeadPosition(double* x, double* y)
{
    double hx = static_cast<double>(m_nHeadX), hy = static_cast<double>(m_nHeadY);
    if (CQV_MivoCutterSettings* s = GetSettings()) {
        if (m_bPointerOn) {
            hx -= static_cast<double>(s->m_nLaserOffsetX);
            hy -= static_cast<double>(s->m_nLaserOffsetY);
        }
        hx -= static_cast<double>(s->m_nOriginOffsetX);
        hy -= static_cast<double>(s->m_nOriginOffsetY);
    }
    if (m_pCutter) {
        hx = m_pCutter->DeviceToInternalX(hx);
        hy = m_pCutter->DeviceToInternalY(hy);
    }
    if (x)
        *x = hx / 96.0;
    if (y)
        *y = hy / 96.0;
}
