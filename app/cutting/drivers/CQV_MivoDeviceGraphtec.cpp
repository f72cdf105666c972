/*
 * Sends a cut job in one of three languages picked by m_nCommandLanguage: 1 is HPGL, 3 the
 * extended GPGL, any other value the inherited Silhouette GPGL. CutJob binds the job, works out
 * marks and tool values, opens the port and builds the command list; SendCommands then sends
 * header, paths and trailer. Path points go through PenText, which adds the origin, swaps the axes
 * and widens the extents that the trailer may use to advance past the job. Failures are kept in
 * m_nError, which ends the send loop and decides what CutJob returns.
 */
#include "app/cutting/drivers/CQV_MivoDeviceGraphtec.h"

#include <algorithm>
#include <cstdio>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/commands/CQV_MivoGraphtecCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

// Has no terminating zero, so it must be appended with its sizeof length.
constexpr char kGraphtecPrefix[] = {0x1B, '.', 'C', '1', '0', ':'};

// Drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12.
int64_t GraphtecWhole(double v) { return static_cast<int64_t>(v); }

}  // namespace

CQV_MivoDeviceGraphtec::CQV_MivoDeviceGraphtec() { m_pPort = &m_GraphtecConnection; }

CQV_MivoDeviceGraphtec::~CQV_MivoDeviceGraphtec()
{
    CloseJob();
    // The connection member is destroyed before the base destructor runs, so the base must not
    // find a pointer to it.
    m_pPort = nullptr;
}

// SendCommands casts the builder to this type; with a builder of another type it would send a
// header and a trailer but no paths.
CQV_MivoCommandBuilderBase* CQV_MivoDeviceGraphtec::CreateCommandBuilder() { return new CQV_MivoGraphtecCommandBuilder; }

// Reads the settings on each call, while m_bGpgl keeps the value from the last Open. Where both
// matter, HPGL is tested first.
bool CQV_MivoDeviceGraphtec::IsHpgl()
{
    CQV_MivoCutterSettings* s = GetSettings();
    return s && s->m_nCommandLanguage == 1;
}

bool CQV_MivoDeviceGraphtec::Open()
{
    // Cleared before the port is tried, so a failed open does not leave the extended dialect
    // selected.
    m_bGpgl = false;
    if (!m_pPort || !m_pPort->FindAndOpen(m_pCutter))
        return false;
    CQV_MivoCutterSettings* s = GetSettings();
    m_bGpgl = s && s->m_nCommandLanguage == 3;
    return true;
}

bool CQV_MivoDeviceGraphtec::WriteRaw(const void* data, size_t length, size_t* written)
{
    if (written)
        *written = 0;
    if (length == 0)
        return true;
    size_t n = 0;
    const bool ok = m_pPort && m_pPort->Write(data, length, &n);
    if (written)
        *written = n;
    // A short write is a failure even if the port reports success: 40 of 64 bytes returns false,
    // with 40 in written.
    return ok && n == length;
}

bool CQV_MivoDeviceGraphtec::SendTestCut()
{
    if (!BeginTestCut())
        return false;
    Command("!%d,0", static_cast<int>(m_nSpeed));
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("FH");
    return EndTestCut(false);
}

// Turns the page and its margins into steps for the header. CutJob and OpenForControl refuse a
// cutter without marks before they call this, so there the early return is not reached.
void CQV_MivoDeviceGraphtec::ComputeGraphtecMarks()
{
    double h = 0.0, w = 0.0;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(&h, &w);
    m_nMatHeight = GraphtecWhole(h * kMivoGpglStepsPerInch);
    m_nMatWidth = GraphtecWhole(w * kMivoGpglStepsPerInch);
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    if (!marks)
        return;
    // The extent is the page less its two margins, and at least 127 steps. A page 12 inches high
    // with margins of 1 and 1 gives 10 inches of steps; a 0 by 0 page, as when there is no
    // document, falls to 127.
    m_nMarkExtentA = std::max<int64_t>(127, GraphtecWhole((h - marks->m_fMarginTop - marks->m_fMarginBottom) * kMivoGpglStepsPerInch));
    m_nMarkExtentB = std::max<int64_t>(127, GraphtecWhole((w - marks->m_fMarginLeft - marks->m_fMarginRight) * kMivoGpglStepsPerInch));
    m_bMarksInUse = marks->GetShow();
}

void CQV_MivoDeviceGraphtec::BuildHeader()
{
    const bool pen = IsPenTool();
    CQV_MivoCutterSettings* s = GetSettings();
    const bool software = s && s->m_bUseSoftwareSpeedForce;
    char text[96];
    if (IsHpgl()) {
        Append("IN;LT;SP1;");
        FlushBuffer();
        Append(pen ? "FC0;" : "FC18;");
        FlushBuffer();
        // With software control off, none of the speed, force and PA commands is sent.
        if (software) {
            snprintf(text, sizeof text, "VS%d;FS%d;PA;", static_cast<int>(m_nSpeed), static_cast<int>(m_nForce));
            Append(text);
            FlushBuffer();
        }
        return;
    }
    if (m_bGpgl) {
        if (software) {
            // The extended GPGL takes the speed in tenths: a speed of 30 is sent as "TC1,300".
            Command("TC1,%d", static_cast<int>(m_nSpeed * 10));
            Command("TC29,%d", 0);
            Command("TC3,%d", static_cast<int>(m_nForce));
        }
        Append("&100,100,100,^0,0,\\0,0,");
        FlushBuffer();
        return;
    }
    CQV_MivoDeviceSilhouette::BuildHeader();
}

void CQV_MivoDeviceGraphtec::AppendCutArea()
{
    // Marks come before the model test, so model 0 also gets the mark area when marks are in use.
    if (m_bMarksInUse)
        AppendMarkArea();
    else if (m_pCutter && m_pCutter->GetModelIndex() == 0)
        AppendTrimmedArea("\\29,29");
    else
        AppendWholeMat();
}

void CQV_MivoDeviceGraphtec::BuildTrailer()
{
    // HPGL gets no closing text, so the after-cut setting has no effect in that language.
    if (IsHpgl())
        return;
    if (!m_bGpgl) {
        CQV_MivoDeviceSilhouette::BuildTrailer();
        return;
    }
    Append(kGraphtecPrefix, sizeof kGraphtecPrefix);
    Command("L0");
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t after = s ? s->m_nAfterCut : 0;
    // 0 returns to the origin and 1 moves past the job; any other value adds no move, and the head
    // stays where the last path left it.
    if (after == 0) {
        Command("M0,0");
    } else if (after == 1) {
        // The advance is scaled by 96 to internal units before the conversion to device units: 0.5
        // becomes 48.
        const double advance = m_pCutter ? m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0) : 0.0;
        // The extents already include the origin, because PenText widens them after adding it. Y
        // is written first, as in the path moves.
        Command("M%d,0", static_cast<int>(GraphtecWhole(static_cast<double>(m_nExtMaxY) + advance)));
    }
}

// Relies on SendCommands having set the limits the wrong way round, so that the first point sets
// all four.
void CQV_MivoDeviceGraphtec::Widen(int64_t x, int64_t y)
{
    m_nExtMinX = std::min(m_nExtMinX, x);
    m_nExtMaxX = std::max(m_nExtMaxX, x);
    m_nExtMinY = std::min(m_nExtMinY, y);
    m_nExtMaxY = std::max(m_nExtMaxY, y);
}

// Takes one format for each language and writes Y before X. With an origin of 10,20, a move to
// 100,200 becomes 110,220 and is sent in HPGL as "PU220,110;".
void CQV_MivoDeviceGraphtec::PenText(const char* hpgl, const char* gpgl, int64_t x, int64_t y)
{
    x += m_nOriginX;
    y += m_nOriginY;
    Widen(x, y);
    char text[64];
    if (IsHpgl()) {
        snprintf(text, sizeof text, hpgl, static_cast<int>(y), static_cast<int>(x));
        Append(text);
        FlushBuffer();
    } else if (m_bGpgl) {
        Command(gpgl, static_cast<int>(y), static_cast<int>(x));
    } else if (*gpgl == 'M') {
        // This dialect tells a move from a line by the first letter of the GPGL format, and puts
        // an L0 before each move.
        Command("L0");
        Command("M%d,%d", static_cast<int>(y), static_cast<int>(x));
    } else {
        // Lines after a move join into one D command: with a zero origin, lines to 10,20 and 30,40
        // give "D20,10,40,30". The run count decides whether the letter is written.
        snprintf(text, sizeof text, m_nRunCount == 0 ? "D%d,%d" : ",%d,%d", static_cast<int>(y), static_cast<int>(x));
        Append(text);
    }
}

void CQV_MivoDeviceGraphtec::MoveTo(int64_t x, int64_t y)
{
    PenText("PU%d,%d;", "M%d,%d", x, y);
    // The next line must open a new D command.
    m_nRunCount = 0;
}

void CQV_MivoDeviceGraphtec::LineTo(int64_t x, int64_t y)
{
    PenText("PD%d,%d;", "D%d,%d", x, y);
    // Counted after PenText, because the first line of a run must still see 0 there.
    ++m_nRunCount;
}

bool CQV_MivoDeviceGraphtec::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    if (progress)
        progress->SetCanCancel(true);
    // Limits the wrong way round let the first point replace all four.
    m_nExtMinX = m_nExtMinY = INT64_MAX;
    m_nExtMaxX = m_nExtMaxY = INT64_MIN;
    BuildHeader();
    auto* builder = dynamic_cast<CQV_MivoGraphtecCommandBuilder*>(GetBuilder());
    for (size_t i = 0; builder && i < builder->m_CommandList.m_Commands.size(); ++i) {
        // Cancel stops the blade between commands, as on the Silhouette: no trailer.
        if (IsCancelled()) {
            // A cancel has an error code of its own, which CutJob accepts as a normal end.
            m_nError = kMivoGpglCancelled;
            SleepMs(500);
            return false;
        }
        // Catches a write that failed in the header or in the command before this one.
        if (m_nError != MIVO_DEVICE_ERR_NONE)
            return false;
        const CQV_MivoGraphtecCommand& c = *builder->m_CommandList.m_Commands[i];
        // The callbacks bring the points back to this class's MoveTo and LineTo, which add the
        // origin and keep the D run count.
        QV_SendSimpleDrawing(
            c, [this](int64_t x, int64_t y) { MoveTo(x, y); }, [this](int64_t x, int64_t y) { LineTo(x, y); });
        if (m_pProgress)
            m_pProgress->Increment(1);
    }
    // The loop tests for errors before each command, so a failure in the last one is found here
    // and the trailer is held back.
    if (m_nError != MIVO_DEVICE_ERR_NONE)
        return false;
    // The job's shift ends here, while the extents gathered so far keep it for the advance in the
    // trailer.
    m_nOriginX = m_nOriginY = 0;
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    BuildTrailer();
    FlushBuffer();
    SleepMs(500);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

// Shifts the job so that its chosen edges fall on zero, then moves it by the marks' offset. With
// e[2] at 500 the X origin becomes -500, so a point at X 500 is sent as 0 before the offset is
// added.
void CQV_MivoDeviceGraphtec::AdjustPrintAndCutOrigin()
{
    double e[4];
    GetJobExtents(e);
    m_nOriginX = GraphtecWhole(-e[2]);
    // Orientation 1 measures Y from the other edge of the extents.
    m_nOriginY = GraphtecWhole(m_nOrientation == 1 ? -e[3] : -e[1]);
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    if (marks && m_pCutter) {
        const double offset = marks->GetOffset() * 96.0;
        double x = 0.0, y = 0.0;
        m_pCutter->ToDeviceCoordinates(&x, &y, offset, offset);
        m_nOriginX = GraphtecWhole(static_cast<double>(m_nOriginX) + x);
        m_nOriginY = GraphtecWhole(static_cast<double>(m_nOriginY) + y);
    }
}

// The result depends on the language: HPGL returns once the request is written, the Silhouette
// dialect sends nothing here and returns true, and the extended GPGL waits for the cutter's
// answer.
bool CQV_MivoDeviceGraphtec::SearchRegMarks(int /*mode*/)
{
    // Drops pending text so that the search request goes out alone.
    m_Buffer.clear();
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    CQV_MivoCutterSettings* s = GetSettings();
    if (!marks || !s)
        return false;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    marks->GetMarkArea(&left, &top, &right, &bottom);
    const double u = static_cast<double>(s->m_nUnitsPerInch);
    // Size and thickness are converted from millimetres: 12.7 mm at 400 units per inch gives 200.
    // The mark area below is only multiplied by the units per inch.
    const int size = static_cast<int>(marks->GetSize() / kMivoMmPerInch * u);
    const int thick = static_cast<int>(marks->GetThickness() / kMivoMmPerInch * u);
    // a is the height and b the width, and the height is sent first.
    const int a = static_cast<int>((bottom - top) * u), b = static_cast<int>((right - left) * u);
    char text[256];
    if (IsHpgl()) {
        snprintf(text, sizeof text, "TB99;TB57,1,1;TB59,0,0;TB50,0;TB51,%d;TB52,2;TB53,%d;TB54,0,0;TB55,1;TB24,%d,%d;TB99;",
                 size, thick, a, b);
        Append(text);
        return FlushBuffer();
    }
    if (!m_bGpgl)
        return true;
    Append(kGraphtecPrefix, sizeof kGraphtecPrefix);
    Command("TB99");
    Command("TB57,1,1");
    Command("TB59,0,0");
    Command("TB50,0");
    Command("TB51,%d", size);
    Command("TB52,2");
    Command("TB53,%d", thick);
    Command("TB54,0,0");
    Command("TB55,1");
    Command("TB124,%d,%d", a, b);
    Command("TB99");
    if (!FlushBuffer())
        return false;
    return ReadSearchReply();
}

// Asks two questions in turn until the answers settle or the time runs out. The result turns true
// when an answer in the second turn holds a 2; the search ends when a first-turn answer with an 8
// is followed, at the next first turn, by one with a 0. The answers 8, 2, 0 thus return true, and
// 8, 0, 0 return false.
bool CQV_MivoDeviceGraphtec::ReadSearchReply()
{
    static const char kFirst[] = {0x1B, '.', 'C', '1', ':'};
    static const char kSecond[] = {0x1B, '.', 'C', '1', '1', ':'};
    // One deadline covers the whole exchange, not each answer, and a change of the system clock
    // does not move it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SearchWaitMs());
    bool result = false, second = false, seen = false, eightBefore = false;
    int zeros = 0, twos = 0, eights = 0;
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) {
            if (m_pLog)
                m_pLog->Log("No answer to the mark search");
            return false;
        }
        // While an answer is partly read no new question is sent, as its reply would mix with the
        // rest of this one.
        if (!seen) {
            // Once the result is true, the first question is sent in the second turn as well.
            const bool first = !second || result;
            if (!(first ? WriteBytes(kFirst, sizeof kFirst) : WriteBytes(kSecond, sizeof kSecond)))
                return false;
        }
        if (!PollPause(300))
            return false;
        char reply[16];
        size_t n = 0;
        if (!ReadRaw(reply, sizeof reply, &n))
            return false;
        for (size_t i = 0; i < n; ++i) {
            const char c = reply[i];
            // A blank starts an answer and clears the counts. They live outside the read loop, so
            // an answer split over two reads is still counted as one.
            if (c == ' ') {
                seen = true;
                zeros = twos = eights = 0;
            } else if (c == '0') {
                ++zeros;
            } else if (c == '2') {
                ++twos;
            } else if (c == '8') {
                ++eights;
            } else if (c == kGpglEtx && seen) {
                seen = false;
                if (!second) {
                    // eightBefore comes from the previous first-turn answer, so the first answer
                    // of a search can never end it.
                    if (eightBefore && zeros > 0)
                        return result;
                    eightBefore = eights > 0;
                    second = true;
                } else {
                    if (twos > 0)
                        result = true;
                    second = false;
                }
            }
        }
    }
}

bool CQV_MivoDeviceGraphtec::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    // A connection that is already open is kept, and so are its document and progress.
    if (m_bOpened)
        return true;
    m_pDocument = document;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    if (!m_pCutter || !m_pCutter->GetRegMarks()) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    // Marks and tool values are loaded before the port is opened, ready for the first header.
    ComputeGraphtecMarks();
    LoadToolValues();
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    return OpenConnection();
}

// Moves 2032 steps out and back with the pen up, in the language of the settings, between that
// language's header and closing text.
bool CQV_MivoDeviceGraphtec::TestMove(CQV_MivoData* document)
{
    m_pDocument = document;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_nError = MIVO_DEVICE_ERR_NONE;
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!OpenConnection())
        return false;
    KeepTransferTransports();
    BuildHeader();
    if (IsHpgl()) {
        Append("PU2032,0;PU0,0;");
    } else if (m_bGpgl) {
        Command("M2032,0");
        Command("M0,0");
        Append(kGraphtecPrefix, sizeof kGraphtecPrefix);
        Command("L0");
    } else {
        Command("L0");
        Command("M2032,0");
        Command("M0,0");
        CQV_MivoDeviceSilhouette::BuildTrailer();
    }
    // The transfer is completed only if the text was written; the job is closed in both cases.
    if (FlushBuffer())
        EndTransfer();
    SleepUnlessCancelled(1000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceGraphtec::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    if (m_pLog)
        SetLogFileName("MIVO_Graphtec.txt");
    if (!BindCutJob(settings, progress))
        return false;
    if (!GetSettings() || !m_pCutter->GetRegMarks()) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    ComputeGraphtecMarks();
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    Prepare();
    // A port left open by OpenForControl is used again.
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    // A new builder keeps the paths of an earlier job out of this one.
    delete m_pBuilder;
    m_pBuilder = nullptr;
    CQV_MivoCommandBuilderBase* builder = GetBuilder();
    builder->Begin();
    if (m_pJob)
        Mivo_EmitJobPaths(m_pDocument, m_pCutter, *m_pJob, m_pJob->m_ExtraObjects, builder, m_bLaserMode);
    if (m_pProgress)
        m_pProgress->SetRange(0, builder->GetCommandCount());
    ApplyMirror();
    ComputeOriginOffset();
    // Tested before OpenConnection, so an empty job sends no commands; CloseJob then releases the
    // port.
    if (builder->GetCommandCount() == 0) {
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    }
    if (!m_bOpened && !OpenConnection())
        return false;
    KeepTransferTransports();
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        // The send loop watches for a cancel and for errors but not for a pause, so no pause is
        // offered.
        m_pProgress->SetCanPause(false);
    }
    SleepUnlessCancelled(1000);
    // The return value is not needed: the outcome is read from m_nError below, where a cancel also
    // counts as success.
    SendCommands(m_pProgress);
    // A network or print queue that collects the job sends it only now.
    EndTransfer();
    ClosePort();
    return m_nError == MIVO_DEVICE_ERR_NONE || m_nError == kMivoGpglCancelled;
}
