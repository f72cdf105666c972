/*
 * Builds HPGL text in m_Output and sends it to the cutter in pieces, or writes it to a file when
 * the job has a save path. Moves, mark commands and parking add to that one string, and
 * WriteBuffer alone decides where it goes and when. CutJob sets the order: marks first for a saved
 * print-and-cut job, then the command list is built, then the opening with speed, force and tool
 * commands, then the moves. Head control starts a job by itself at the first jog, and EndJob
 * closes it. Write failures are kept in m_nError, so BeginJob and EndJob return true even after
 * one.
 */
#include "app/cutting/drivers/CQV_MivoDeviceGcc.h"

#include <cstdio>
#include <string>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

constexpr const char* kGccLog = "MIVO_GCC.txt";
// The cross inside a 400-unit square of the test cut.
constexpr const char* kGccTestCut =
    "PU86,200;PD314,200;PU200,86;PD200,314;PU0,0;PD0,400;PD400,400;PD400,0;PD0,0;PU;PG;";

void AppendFormat(std::string& out, const char* format, int a, int b)
{
    // Two integers of at most 11 characters each fit with room to spare. A format with a single %d
    // ignores the second value, which is why BeginJob can pass 0 for it.
    char text[64];
    snprintf(text, sizeof text, format, a, b);
    out += text;
}

}  // namespace

CQV_MivoDeviceGcc::CQV_MivoDeviceGcc(CQV_MivoCutter* cutter)
{
    m_pPort = &m_Connection;
    BindCutter(cutter);
    m_bOpened = false;
    // Applies until CutJob picks a length to suit the transport.
    m_nMinimumFlush = 32;
    m_bBufferedOutput = true;
}

CQV_MivoDeviceGcc::~CQV_MivoDeviceGcc()
{
    CQV_MivoDeviceGcc::CloseJob();
    m_pPort = nullptr;  // the connection is a member and goes before the bases
}

bool CQV_MivoDeviceGcc::BeginJob()
{
    m_bJobBegun = true;
    m_nCurrentX = m_nCurrentY = m_nHeadX = m_nHeadY = 0;
    // Assigned, not appended: text still waiting from before is dropped.
    m_Output = "IN;PA;SP0;";
    WriteBuffer(true);
    AppendFormat(m_Output, "VS%d;", 15, 0);
    WriteBuffer(true);
    return true;
}

bool CQV_MivoDeviceGcc::EndJob(int64_t flags)
{
    // A second call, or one without BeginJob, sends nothing.
    if (!m_bJobBegun)
        return true;
    m_bJobBegun = false;
    if (m_pPort && m_pPort->IsOpen()) {
        m_Output += (flags & 1) ? "PU0,0;NR;" : "NR;";
        WriteBuffer(true);
    }
    return true;
}

void CQV_MivoDeviceGcc::Jog(int64_t dx, int64_t dy)
{
    // BeginJob also sets the position to 0,0, so the first step is counted from there and later
    // ones from where the last ended.
    if (!m_bJobBegun)
        BeginJob();
    MoveTo(m_nCurrentX + dx, m_nCurrentY + dy);
    Flush();
}

void CQV_MivoDeviceGcc::MoveTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    AppendFormat(m_Output, "PU%d,%d;", static_cast<int>(x), static_cast<int>(y));
    m_nPenDownCount = 0;
    // Buffered moves wait until a whole piece has gathered; unbuffered ones are sent at once.
    WriteBuffer(!m_bBufferedOutput);
}

void CQV_MivoDeviceGcc::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    AppendFormat(m_Output, "PD%d,%d;", static_cast<int>(x), static_cast<int>(y));
    ++m_nPenDownCount;
    // The extents are taken after the offsets are added, and from pen-down points only. CutJob
    // starts them at 0, so the maximum never falls below 0 during a job.
    if (x < m_nExtMinX)
        m_nExtMinX = x;
    if (x > m_nExtMaxX)
        m_nExtMaxX = x;
    if (y < m_nExtMinY)
        m_nExtMinY = y;
    if (y > m_nExtMaxY)
        m_nExtMaxY = y;
    WriteBuffer(!m_bBufferedOutput);
}

void CQV_MivoDeviceGcc::WriteBuffer(bool forced)
{
    if (m_Output.empty())
        return;
    // A saved job knows no pieces or pauses: all waiting text goes to the file, forced or not.
    if (IsSaving()) {
        WriteSaveFile(m_Output.data(), m_Output.size());
        m_Output.clear();
        return;
    }
    // At least 1, because with a length of 0 the loop over whole pieces would never end.
    const size_t piece = m_nMinimumFlush > 0 ? static_cast<size_t>(m_nMinimumFlush) : 1;
    if (!forced && m_Output.size() < piece)
        return;
    // After a cancel the pen moves still waiting are dropped; the park is written.
    const auto stopped = [this] {
        return m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel);
    };
    const auto writePiece = [this](size_t at, size_t length) -> size_t {
        size_t written = 0;
        if (m_pPort)
            m_pPort->Write(m_Output.data() + at, length, &written);
        if (written < length && m_pLog)
            m_pLog->Log("Write Err: %d -> %d", static_cast<int>(length), static_cast<int>(written));
        // The transports return short only once no byte moved for their whole time-out:
        // the cutter stopped, and writing the rest would wait that time-out again.
        if (written < length)
            m_nError = MIVO_DEVICE_ERR_WRITE;
        SleepMs(10);
        return written;
    };
    // With pieces of 32 and 70 bytes waiting, two pieces go out and 6 bytes stay for the next
    // call; a forced call sends those 6 as well.
    size_t at = 0;
    while (m_Output.size() - at >= piece) {
        if (stopped()) {
            m_Output.clear();
            return;
        }
        // After a short write the error is set, so the next turn of either loop stops and drops
        // the rest.
        at += writePiece(at, piece);
    }
    if (!forced) {
        m_Output.erase(0, at);
        return;
    }
    while (at < m_Output.size()) {
        if (stopped()) {
            m_Output.clear();
            return;
        }
        at += writePiece(at, m_Output.size() - at);
    }
    m_Output.clear();
}

void CQV_MivoDeviceGcc::AppendToolCommands()
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return;
    CQV_String text;
    s->GetQualityCommand(0, text);
    m_Output += text.GetString();
    s->GetBladeOffsetCommand(0, text);
    m_Output += text.GetString();
}

bool CQV_MivoDeviceGcc::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName(CutLogName());
    if (!BindCutJob(settings, progress))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s)
        return false;
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    const bool saving = GetSaveFilePath() != nullptr;
    if (saving) {
        if (!OpenSaveFile(".plt"))
            return false;
        // The mark commands go into the file ahead of the cut, and the forced write empties
        // m_Output before the command list is built.
        if (m_bPrintAndCut) {
            StartRegMarkScan(SavedJobMarks());
            WriteBuffer(true);
        }
    } else if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    // The cutter compensates the blade itself, from the offset command.
    s->m_Tool0.m_dBladeOffset = 0.0;
    // Cleared for each job, or parking would use the furthest point of an earlier one.
    m_nExtMinX = m_nExtMinY = 0;
    m_nExtMaxX = m_nExtMaxY = 0;
    if (!BuildAndConnect(saving))
        return false;
    // With 65536 the moves of a small job stay in memory until a forced write. A cancel is noticed
    // between pieces, so a piece already handed to the port is not called back.
    m_nMinimumFlush = m_pPort && m_pPort->GetTransport(CQV_MivoUsb_Base::SLOT_AIRPRINT) ? 32 : 65536;
    AppendCutOpening(saving);
    m_Output += "AB;";
    Flush();
    // Writing the file takes no time worth a Cancel.
    return saving ? SendAndClose(kMivoStatusSaving, false) : SendAndClose(kMivoStatusSending, true);
}

const char* CQV_MivoDeviceGcc::CutLogName() const { return kGccLog; }

CQV_MivoRegMarksBase* CQV_MivoDeviceGcc::SavedJobMarks()
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s ? s->GetRegMarks() : nullptr;
}

void CQV_MivoDeviceGcc::AppendCutOpening(bool saving)
{
    // A saved job has already written its marks to the file. For the cutter, waiting text is sent
    // before the new opening starts.
    if (m_bPrintAndCut) {
        if (saving)
            m_Output.clear();
        else
            WriteBuffer(true);
    }
    m_Output += "IN;PA;SP0;";
    AppendSpeedForce();
    AppendToolCommands();
}

void CQV_MivoDeviceGcc::AppendSpeedForce()
{
    CQV_MivoCutterSettings* s = GetSettings();
    // A speed of 10 and a force of 20 give "VS30;FS100;". With the setting off, neither command is
    // sent.
    if (s && s->m_bUseSoftwareSpeedForce)
        AppendFormat(m_Output, "VS%d;FS%d;", static_cast<int>(m_nSpeed * 3), static_cast<int>(m_nForce * 5));
}

bool CQV_MivoDeviceGcc::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    // Null or another kind of mark set gives null here, and the scan fails with nothing added to
    // m_Output.
    auto* set = dynamic_cast<CQV_MivoRegMarks*>(marks);
    CQV_MivoCutterSettings* s = GetSettings();
    if (!set || !s || !m_pCutter)
        return false;
    // Has to come before AppendMarkLayout, which reads the corner positions set by this build.
    set->BuildMarks(m_pDocument, m_pDocument ? m_pDocument->m_pCurrentPage : nullptr);
    Mivo_ResetRegMarksTransform();
    // Only adds text; sending it is left to the caller.
    AppendMarkLayout(*set);
    return true;
}

void CQV_MivoDeviceGcc::AppendMarkLayout(CQV_MivoRegMarks& set)
{
    CQV_MivoCutterSettings* s = GetSettings();
    if (!s || !m_pCutter)
        return;
    // Corner positions of the build: 1 top left, 2 top right, 4 bottom left.
    const int a = static_cast<int>(set.m_fTopRightX - set.m_fTopLeftX);
    // The distance down from the top marks to the bottom ones, as a is the distance across.
    const int b = static_cast<int>(set.m_fBottomLeftY - set.m_fTopRightY);
    const bool vertical = m_pDocument && m_pDocument->m_Orientation == 1;
    // Orientation 1 exchanges the two distances: 800 across and 500 down are sent as 500;800.
    const int u = vertical ? b : a, v = vertical ? a : b;
    // From millimetres to device units: a 10 mm mark at 1016 units an inch gives 400.
    const int size = static_cast<int>(static_cast<double>(s->m_nUnitsPerInchX) * set.m_fSize / kMivoMmPerInch);
    char text[128];
    if (set.m_bSegmentMarks) {
        double sx = 0, sy = 0;
        // The spacing is in millimetres and the conversion expects 96 units an inch, so 50.8 mm is
        // passed as 192.
        m_pCutter->ToDeviceCoordinates(&sx, &sy, set.m_fSegmentSpacingX / kMivoMmPerInch * 96.0,
                                       set.m_fSegmentSpacingY / kMivoMmPerInch * 96.0);
        snprintf(text, sizeof text, "\x1b.D2;%d;%d;%d;%d:", u, v, static_cast<int>(sy), static_cast<int>(sx));
        m_Output += text;
    }
    double ox = 0, oy = 0;
    m_pCutter->ToDeviceCoordinates(&ox, &oy, 0.0, 0.0);
    snprintf(text, sizeof text, "\x1b.D4;%d;%d;%d:", static_cast<int>(ox), static_cast<int>(oy), size);
    m_Output += text;
    snprintf(text, sizeof text, "\x1b.D1;%d;%d:", u, v);
    m_Output += text;
}

void CQV_MivoDeviceGcc::AdjustPrintAndCutOrigin()
{
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoCommandBuilderBase* builder = GetBuilder();
    if (!s || !m_bPrintAndCut || !builder || !m_pCutter)
        return;
    const double* extents = builder->GetExtents();
    // Moves the job's first corner to 0. With an extent of 120 the origin becomes -120, and if the
    // mark distance below adds 200 it ends at 80, which puts that corner at 200.
    m_nOriginX = Mivo_RoundHalfAway(-extents[0]);
    m_nOriginY = Mivo_RoundHalfAway(-extents[1]);
    CQV_MivoRegMarksBase* marks = s->GetRegMarks();
    if (!marks)
        return;
    // The size is in millimetres and the offset in inches: 5.08 mm and 0.3 inch make 0.5 inch, or
    // 48 units.
    const double e = (marks->GetSize() / kMivoMmPerInch + marks->GetOffset()) * 96.0;
    double dx = 0, dy = 0;
    m_pCutter->ToDeviceCoordinates(&dx, &dy, e, e);
    m_nOriginX = static_cast<int64_t>(static_cast<double>(m_nOriginX) + dx);
    m_nOriginY = static_cast<int64_t>(static_cast<double>(m_nOriginY) + dy);
}

void CQV_MivoDeviceGcc::GccPark()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    // 2 lifts the pen and leaves the head where it is, 1 moves on past the furthest cut x, and
    // anything else, missing settings included, returns to 0,0. "PG;" follows in each case.
    if (afterCut == 2) {
        m_Output += "PU;";
        m_nPenDownCount = 0;
        Flush();
    } else if (afterCut == 1) {
        const double advance = m_pCutter ? m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0) : 0.0;
        MoveTo(static_cast<int64_t>(static_cast<double>(m_nExtMaxX) + advance), 0);
    } else {
        MoveTo(0, 0);
    }
    m_Output += "PG;";
    Flush();
}

void CQV_MivoDeviceGcc::GoHome()
{
    // The cast to the base's member pointer type is valid because this object is a
    // CQV_MivoDeviceGcc. After a cancel WriteBuffer lets text through only while
    // m_bParkingAfterCancel is set, so a plain call to GccPark would lose the park.
    ParkAfterCancelToo(static_cast<void (CQV_MivoDeviceHpglGeneric::*)()>(&CQV_MivoDeviceGcc::GccPark));
}

bool CQV_MivoDeviceGcc::TestMove(CQV_MivoData* document)
{
    if (m_pLog)
        SetLogFileName(kGccLog);
    if (!OpenForTest(document))
        return false;
    m_Output = "IN;VS10;PA;PU0,500;PU500,500;PU0,0;PG;";
    return FinishTest();
}

bool CQV_MivoDeviceGcc::TestCut(CQV_MivoData* document)
{
    if (!OpenForTest(document))
        return false;
    m_Output = "IN;PA;SP0;";
    AppendToolCommands();
    LoadToolValues();
    // Unlike in a cut, speed and force are sent here whether or not the settings ask for software
    // control.
    AppendFormat(m_Output, "VS%d;FS%d;", static_cast<int>(m_nSpeed * 3), static_cast<int>(m_nForce * 5));
    m_Output += kGccTestCut;
    return FinishTest();
}
