/*
 * Turns the command list into GPGL with native curves and tool changes, and runs the jog, mark
 * search and Bluetooth writing for this model; the Curio part at the end sets its own connection
 * and job log. SendCommands resets the per-send state and hands over to the base send, whose
 * per-command step is SendOneCommand. That step leads to MoveTo, LineTo, BezierTo or ChangeTool,
 * which add text to the shared buffer. The line and curve counters tell these methods what was
 * drawn last, so a new drawing method must keep both up to date.
 */
#include "app/cutting/drivers/CQV_MivoDeviceSilhouetteCameo3.h"

#include <spdlog/spdlog.h>

#include "app/cutting/settings/CQV_MivoCutterSettings_Silhouette.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"

namespace {
// Cuts the fraction off toward zero: 12.9 gives 12 and -12.9 gives -12.
int64_t Cameo3Whole(double v) { return static_cast<int64_t>(v); }
}  // namespace

CQV_MivoDeviceSilhouetteCameo3::CQV_MivoDeviceSilhouetteCameo3() { m_pPort = &m_Cameo3Connection; }

CQV_MivoDeviceSilhouetteCameo3::~CQV_MivoDeviceSilhouetteCameo3()
{
    // Closing must happen here, while the connection m_pPort points at still exists; members are
    // destroyed before the base destructor runs. The pointer is then cleared so that the base
    // finds no dangling port.
    CloseJob();
    m_pPort = nullptr;
}

void CQV_MivoDeviceSilhouetteCameo3::AfterBind()
{
    // Overwrites the mat flag in the bound settings, so a header built from them takes TG2 unless
    // the job is print and cut.
    if (auto* s = dynamic_cast<CQV_MivoCutterSettings_Silhouette*>(GetSettings()))
        s->m_bUseCuttingMat = true;
    m_nRunCount = m_nBezierRun = 0;
}

bool CQV_MivoDeviceSilhouetteCameo3::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    return RunGpglJob(settings, progress, "MIVO_Cameo3.txt", true);
}

bool CQV_MivoDeviceSilhouetteCameo3::WriteRaw(const void* data, size_t length, size_t* written)
{
    if (!m_pPort || !m_pPort->IsBluetooth())
        return CQV_MivoDeviceSilhouette::WriteRaw(data, length, written);
    if (written)
        *written = 0;
    const char* bytes = static_cast<const char*>(data);
    size_t pos = 0, total = 0;
    // Over Bluetooth 300 bytes go out as 128, 128 and 44, with a pause after the full pieces. A
    // short write here moves on by what was taken, and the rest is offered again; a write that
    // takes nothing ends the send.
    while (length - pos >= 128) {
        size_t n = 0;
        if (!m_pPort->Write(bytes + pos, 128, &n) || n == 0)
            return false;
        pos += n;
        total += n;
        if (written)
            *written = total;
        SleepMs(10);
    }
    if (pos == length)
        return true;
    // The tail gets a single write, so a short one counts as failure, though the caller still
    // learns how many bytes went out.
    size_t n = 0;
    const bool ok = m_pPort->Write(bytes + pos, length - pos, &n);
    if (written)
        *written = total + n;
    return ok && n == length - pos;
}

bool CQV_MivoDeviceSilhouetteCameo3::JogOnly(int direction)
{
    // The middle byte is zero, so the length must come from sizeof and not from a string function.
    const char jog[] = {0x1B, 0x00, static_cast<char>(direction)};
    if (!BeginJogWrite() || !JogWrite(jog, sizeof jog))
        return false;
    // Direction 0 is sent like the others but not counted as a jog.
    if (direction != 0)
        ++m_nJogCount;
    return true;
}

bool CQV_MivoDeviceSilhouetteCameo3::JogLeft()
{
    spdlog::debug("move left");
    return JogOnly(0x08);
}

bool CQV_MivoDeviceSilhouetteCameo3::JogRight()
{
    spdlog::debug("move right");
    return JogOnly(0x04);
}

void CQV_MivoDeviceSilhouetteCameo3::BuildHeader()
{
    // Replaces any pending text with a single ETX, so the header starts after a finished command.
    m_Buffer.assign(1, kGpglEtx);
    if (!m_bPrintAndCut) {
        auto* s = dynamic_cast<CQV_MivoCutterSettings_Silhouette*>(GetSettings());
        Command(s && s->m_bUseCuttingMat ? "TG2" : "TG0");
        Command("FN0");
    }
    Command("%s", HolderText());
    Command("TB50,0");
    Command("\\0,0");
    if (m_bMarksInUse) {
        Command("Z%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA));
    } else {
        Command("Z%d,%d", static_cast<int>(m_nMatWidth), static_cast<int>(m_nMatHeight));
        Command("J1");
    }
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("!%d,0", static_cast<int>(m_nSpeed));
    Command("L0");
}

void CQV_MivoDeviceSilhouetteCameo3::MoveTo(int64_t x, int64_t y)
{
    // Pending text is flushed before a new move once it passes 300 bytes, but only if something
    // was drawn since the last move; a row of bare moves just collects.
    if (m_Buffer.size() > 300 && (m_nRunCount > 0 || m_nBezierRun > 0))
        FlushBuffer();
    PlacePoint(&x, &y);
    m_nRunCount = m_nBezierRun = 0;
    Command("L0");
    Command("M%d,%d", static_cast<int>(y), static_cast<int>(x));
    // PlacePoint has changed x and y by now, so the remembered point is in placed coordinates, not
    // those of the caller.
    m_nCurrentPointX = x;
    m_nCurrentPointY = y;
    m_bCurrentPoint = true;
}

void CQV_MivoDeviceSilhouetteCameo3::LineTo(int64_t x, int64_t y)
{
    CQV_MivoDeviceSilhouette::LineTo(x, y);
    // The next curve after a line must start a new series with BZ0.
    m_nBezierRun = 0;
}

// The first curve of a series goes out as BZ0 and those directly after it as BZ1. Points are cut
// to whole units before the offsets are added, and written y first: with no offsets, a first point
// of x 10.7, y 20.2 becomes 20,10.
void CQV_MivoDeviceSilhouetteCameo3::BezierTo(const QV_SIMPLE_POINT (&p)[4])
{
    m_bCurrentPoint = false;
    int64_t v[8];
    for (int i = 0; i < 4; ++i) {
        int64_t x = Cameo3Whole(p[i].x), y = Cameo3Whole(p[i].y);
        PlacePoint(&x, &y);
        v[2 * i] = y;
        v[2 * i + 1] = x;
    }
    Command(m_nBezierRun > 0 ? "BZ1,%d,%d,%d,%d,%d,%d,%d,%d,0" : "BZ0,%d,%d,%d,%d,%d,%d,%d,%d,0", static_cast<int>(v[0]),
            static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]), static_cast<int>(v[4]),
            static_cast<int>(v[5]), static_cast<int>(v[6]), static_cast<int>(v[7]));
    ++m_nBezierRun;
    m_nRunCount = 0;
}

void CQV_MivoDeviceSilhouetteCameo3::SelectTool(int64_t tool)
{
    Command("%s", HolderText());
    CQV_MivoCutterSettings* s = GetSettings();
    // Without data for the tool, the previous speed and force stay in the members and are sent
    // again.
    if (CQV_MivoCutterSettingsToolData* t = s ? s->GetToolData(tool) : nullptr) {
        m_nSpeed = t->m_nSpeed;
        m_nForce = t->m_nPressure;
    }
    Command("FX%d,0", static_cast<int>(m_nForce));
    Command("!%d,0", static_cast<int>(m_nSpeed));
}

void CQV_MivoDeviceSilhouetteCameo3::ChangeTool(int64_t tool)
{
    if (tool == m_nLastTool)
        return;
    m_nLastTool = tool;
    // An open pen-down run ends here, or the cutter would read the change as part of it.
    if (m_nRunCount > 0) {
        m_Buffer += kGpglEtx;
        m_nRunCount = 0;
    }
    // Tools count from zero in the list but from one in the command, so tool 0 sends J1.
    Command("J%d", static_cast<int>(tool + 1));
    SelectTool(tool);
    CQV_MivoCutterSettings* s = GetSettings();
    CQV_MivoCutterSettingsToolData* t = s ? s->GetToolData(tool) : nullptr;
    // This has to follow SelectTool, whose holder text looks at tool 0. With a blade in tool 0 and
    // a pen in tool 1, changing to tool 1 sends FC18 first and then FC0, and the last one fits the
    // tool.
    Command(t && t->m_nHolder == QV_HOLDER_PEN ? "FC0" : "FC18");
    // The automatic blade is set once a send, when the first tool is chosen.
    if (SendsBeziers() && !m_bAutoBladeSent && tool == 0) {
        CQV_MivoCutterSettingsToolData* first = s ? s->GetToolData(0) : nullptr;
        if (first && first->m_bBladeOption) {
            Command("TF3,1");
            m_bAutoBladeSent = true;
        }
    }
}

void CQV_MivoDeviceSilhouetteCameo3::SendOneCommand(const CQV_MivoSilhouetteCommand& c)
{
    // When curves are not sent natively, they go to QV_SendSimpleDrawing, which is given just the
    // move and line callbacks.
    if (c.GetKind() == kSimpleCutCurve && SendsBeziers())
        BezierTo(c.m_Points);
    else if (c.GetKind() == kSimpleToolIndex)
        ChangeTool(c.m_nToolIndex);
    else
        QV_SendSimpleDrawing(
            c, [this](int64_t x, int64_t y) { MoveTo(x, y); }, [this](int64_t x, int64_t y) { LineTo(x, y); });
}

bool CQV_MivoDeviceSilhouetteCameo3::SendCommands(CQV_MivoProgress* progress)
{
    // No tool has index -1, so the first tool command of a send is never skipped as a repeat.
    m_nLastTool = -1;
    m_bAutoBladeSent = false;
    m_bCurrentPoint = false;
    return CQV_MivoDeviceSilhouette::SendCommands(progress);
}

bool CQV_MivoDeviceSilhouetteCameo3::SearchRegMarks(int mode)
{
    if (mode & 1) {
        m_Buffer.clear();
        for (const char* c : {"!10,0", "FJ", "FN0", "TB99", "TB52,2", "TB51,400", "TB53,10", "TB55,1"})
            Command("%s", c);
        Command("TB23,%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA));
        if (!FlushBuffer())
            return false;
        return ReadSearchReply();
    }
    // The search goes out in three flushed parts and the reply is read after the last. The buffer
    // is not cleared in between, so FlushBuffer has to leave it empty. Only bit 0 of the mode is
    // read, and neither branch retries.
    m_Buffer.clear();
    for (const char* c : {"TG1", "FN0", "TB50,0", "TB99"})
        Command("%s", c);
    if (!FlushBuffer())
        return false;
    for (const char* c : {"TB52,2", "TB51,400", "TB53,10", "TB55,1"})
        Command("%s", c);
    if (!FlushBuffer())
        return false;
    Command("TB123,%d,%d,%d,%d", static_cast<int>(m_nMarkExtentB), static_cast<int>(m_nMarkExtentA),
            static_cast<int>(m_nMarkOriginB - 100), static_cast<int>(m_nMarkOriginA - 100));
    if (!FlushBuffer())
        return false;
    return ReadSearchReply();
}

// Base constructors run before this body, so this pointer replaces any they set.
CQV_MivoDeviceSilhouetteCurio::CQV_MivoDeviceSilhouetteCurio() { m_pPort = &m_CurioConnection; }

CQV_MivoDeviceSilhouetteCurio::~CQV_MivoDeviceSilhouetteCurio()
{
    CloseJob();
    m_pPort = nullptr;
}

bool CQV_MivoDeviceSilhouetteCurio::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    // A null log name means this job writes no log of its own.
    return RunGpglJob(settings, progress, nullptr, true);
}
