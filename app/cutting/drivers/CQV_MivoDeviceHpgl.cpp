/*
 * Turns a job, or a chain of joined jobs, into pen commands and writes them to a port or a save
 * file. RunCutFrame binds the job, opens the target, builds the command list and sends the opening
 * text; SendAndClose then has the list sent once for each copy and closes. SendCommand breaks each
 * command into MoveTo and LineTo, which add the offsets, format one text and flush it. m_Output
 * holds the single pending text, so it must be flushed before the next text replaces it. The first
 * write error stays in m_nError, ends the sending and decides the result.
 */
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/commands/CQV_MivoHpglCommand.h"
#include "app/cutting/commands/CQV_MivoHpglCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoLocalNetworkCommand.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/cutting/commands/HPGL_COMMAND_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/core/CQV_LogFile.h"

namespace {

int64_t HpglPoint(double v) { return Mivo_RoundHalfAway(v); }

// Falls back to the input points when there is no processed output, so a path is empty only if
// both lists are.
const std::vector<QV_HPGL_POINT>& HpglPathPoints(const CQV_MivoHpglCommand& c)
{
    return c.m_Output.empty() ? c.m_Input : c.m_Output;
}

// One reply field: blanks skipped, digits up to the stop character, at most 31 kept.
int64_t HpglReplyField(const char*& p, char stop)
{
    // The zeroed buffer and the limit of 31 characters keep the field terminated. Blanks inside a
    // number are dropped too, so " 1 234," reads as 1234, and an empty field reads as 0. The
    // pointer is left on the stop character or at the end of the text.
    char field[32] = {};
    size_t n = 0;
    for (; *p && *p != stop; ++p) {
        if (isspace(static_cast<unsigned char>(*p)))
            continue;
        if (n < sizeof field - 1)
            field[n++] = *p;
    }
    return strtoll(field, nullptr, 10);
}

}  // namespace

// Derived parts are already gone here, so the call names this class's own version. A class that
// holds its port as a member must release it in its own destructor, before m_pPort is used here.
CQV_MivoDeviceHpgl::~CQV_MivoDeviceHpgl() { CQV_MivoDeviceHpgl::CloseJob(); }

// The port is closed but m_pPort is kept, so a later Open can use it again.
bool CQV_MivoDeviceHpgl::CloseJob()
{
    CQV_MivoDevice::CloseJob();
    CloseSaveFile();
    if (m_pPort)
        m_pPort->Close();
    return true;
}

bool CQV_MivoDeviceHpgl::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    // An open connection is used as it stands, and the new document and progress are not taken
    // over.
    if (m_bOpened)
        return true;
    m_pCutter = Mivo_GetActiveCutter();
    if (!m_pCutter)
        return false;
    m_bSending = false;
    m_pDocument = document;
    m_pProgress = progress;
    m_nError = MIVO_DEVICE_ERR_NONE;
    LoadToolValues();
    m_bOpened = false;
    if (!Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!OpenConnection())
        return false;
    // Runs only on a fresh connection; the early return above skips it.
    AfterControlOpen();
    return true;
}

namespace {

// One tool's compensation values from the settings into a parameter block.
void HpglLoadBladeBlock(const CQV_MivoCutterSettingsToolData& tool, HPGL_BLADE_PARAMS& block)
{
    block.fOffset = tool.m_dBladeOffset;
    // The overcut loses its fraction, 2.7 becoming 2, while the offset keeps its own.
    block.fOvercut = static_cast<double>(static_cast<int64_t>(tool.m_dOvercut));
    block.bOvercut = tool.m_dOvercut > 0.0;
}

}  // namespace

// Writes the compensation values to globals before the paths are emitted. They outlive the call,
// so each build sets them again from the settings and then adjusts them for each job.
void CQV_MivoDeviceHpgl::BuildCommands(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    CQV_MivoCommandBuilderBase* builder = GetBuilder();
    CQV_MivoCutterSettings* s = GetSettings();
    if (!builder || !s)
        return;
    // One or two blocks are filled: counts of 0 and 1 give one, and 5 gives two.
    const int tools = s->m_nToolCount >= 2 ? 2 : 1;
    for (int t = 0; t < tools; ++t)
        if (CQV_MivoCutterSettingsToolData* tool = s->GetToolData(t))
            HpglLoadBladeBlock(*tool, g_HpglBladeParams[t]);
    g_nHpglOvercutMode = s->m_nCompStyle;
    g_nHpglCurveChord = static_cast<int>(s->GetCurveResolutionValue());
    m_fBladeOffset = g_HpglBladeParams[0].fOffset;
    const CQV_MivoCutMaterialPreset* material = m_pCutter ? m_pCutter->GetCurrentMaterialPreset() : nullptr;
    const char* materialName = material ? material->m_Name.GetString() : nullptr;
    // The test is for a part of the name and minds the case: "Fabric thin" turns the mode on,
    // "fabric" does not. Without a material it is off.
    g_bHpglFabricMode = materialName && strstr(materialName, "Fabric") != nullptr;
    builder->Begin();
    // The jobs sent together form a chain of the list; the list's size bounds the walk.
    const int64_t limit = m_pJobList ? m_pJobList->GetCount() : 1;
    // Without a job list the limit is 1, so just the current job is emitted.
    CUT_JOB* job = m_pJob;
    for (int64_t n = 0; job && n < limit; ++n) {
        for (int t = 0; t < tools; ++t) {
            CQV_MivoCutterSettingsToolData& jt = job->GetToolData(t);
            // A tool set to prompt ignores its stored holder. The answer is read from the first
            // job, so one answer serves the whole chain.
            int32_t holder = jt.m_bBladePrompt ? QV_HOLDER_ASK : jt.m_nHolder;
            if (holder == QV_HOLDER_ASK)
                holder = m_pJob->m_nAnsweredHolder;
            if (holder == QV_HOLDER_PEN) {
                // A pen draws the path as it is, without compensation or overcut.
                g_HpglBladeParams[t].bCompensate = false;
                g_HpglBladeParams[t].bOvercut = false;
            } else if (holder == QV_HOLDER_BLADE) {
                CQV_MivoCutterSettingsToolData* st = s->GetToolData(t);
                // The offset comes from the job but the overcut from the settings, where it must
                // reach a whole 1 to count. Other holder values leave the flags as they are.
                g_HpglBladeParams[t].bCompensate = jt.m_dBladeOffset > 0.0;
                g_HpglBladeParams[t].bOvercut = st && static_cast<int64_t>(st->m_dOvercut) > 0;
            }
        }
        // Comes after the holder choice so that laser mode overrides it for the first tool.
        if (m_bLaserMode)
            g_HpglBladeParams[0].bCompensate = false;
        Mivo_EmitJobPaths(document, m_pCutter, *job, m_pJob->m_ExtraObjects, builder, m_bLaserMode);
        if (!job->CanJoinNext())
            break;
        job = job->GetNext();
    }
    // Mirror and origin are worked out once the whole chain is in the list.
    ApplyMirror();
    ComputeOriginOffset();
    // SendCommands counts each command once per copy: 120 commands in 2 by 3 copies give a range
    // of 720.
    if (progress)
        progress->SetRange(0, builder->GetCommandCount() * m_nInnerCopies * m_nOuterCopies);
}

bool CQV_MivoDeviceHpgl::WriteOutput()
{
    if (m_Output.empty())
        return true;
    bool ok;
    if (IsSaving()) {
        ok = WriteSaveFile(m_Output.data(), m_Output.size());
    } else {
        size_t written = 0;
        // A port that takes fewer bytes than given counts as failed.
        ok = m_pPort && m_pPort->Write(m_Output.data(), m_Output.size(), &written) && written == m_Output.size();
        if (!ok) {
            if (m_pLog)
                m_pLog->Log("Write Err: %d -> %d", static_cast<int>(m_Output.size()), static_cast<int>(written));
            // Keeps the first error, so a later failed write cannot hide what went wrong.
            if (m_nError == MIVO_DEVICE_ERR_NONE)
                m_nError = MIVO_DEVICE_ERR_WRITE;
        }
        // The pause follows each write to the port; a save file needs none.
        SleepMs(10);
    }
    // Cleared after a failure as well, so the same text is not sent twice.
    m_Output.clear();
    return ok;
}

bool CQV_MivoDeviceHpgl::RunCutFrame(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress,
                                     const char* logFileName, const char* initText, const char* saveExtension)
{
    if (m_pLog)
        SetLogFileName(logFileName);
    if (!BindCutJob(settings, progress))
        return false;
    if (!GetSettings())
        return false;
    LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    // With a save path the job goes to a file and no port is opened.
    const bool saving = GetSaveFilePath() != nullptr;
    if (saving) {
        if (!OpenSaveFile(saveExtension))
            return false;
    } else if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!BuildAndConnect(saving))
        return false;
    // The opening text is flushed by itself before the commands, since the next pen move replaces
    // m_Output. A null text counts as empty.
    m_Output = initText ? initText : "";
    Flush();
    return SendAndClose(kMivoStatusSending, true);
}

bool CQV_MivoDeviceHpgl::SendAndClose(unsigned long statusId, bool canCancel)
{
    if (m_pProgress) {
        m_pProgress->SetStatusId(statusId);
        if (canCancel)
            m_pProgress->SetCanCancel(true);
    }
    SendCommands(m_pProgress);
    // Must come before CloseJob, which closes the port. The result comes from m_nError, not from
    // what SendCommands returns.
    EndTransfer();
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpgl::BuildAndConnect(bool saving)
{
    BuildCommands(m_pDocument, m_pProgress);
    auto* built = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    // A prepared job brings its own bytes and needs no geometry. For other jobs an empty result
    // closes the port or file that RunCutFrame opened.
    if (!m_pPreparedJob && (!built || !built->HasCutGeometry())) {
        m_nError = MIVO_DEVICE_ERR_NOTHING_FOR_TOOL;
        CloseJob();
        return false;
    }
    if (!saving && !m_bOpened && !OpenConnection())
        return false;
    KeepTransferTransports();
    return true;
}

// FinishTest is the other half: a test that gets true here writes its text and then calls it to
// flush and close.
bool CQV_MivoDeviceHpgl::OpenForTest(CQV_MivoData* document)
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
    return true;
}

bool CQV_MivoDeviceHpgl::FinishTest()
{
    Flush();
    EndTransfer();
    // Every wait of a driver looks at the cancel flag.
    SleepUnlessCancelled(1000);
    CloseJob();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpgl::Open()
{
    // The pen state of an earlier connection must not carry over into this one.
    m_nPenDownCount = 0;
    m_nCurrentPen = -1;
    return m_pPort && m_pPort->FindAndOpen(m_pCutter);
}

// BuildAndConnect and SendCommands cast the builder to this type; another type would count as
// having nothing to cut.
CQV_MivoCommandBuilderBase* CQV_MivoDeviceHpgl::CreateCommandBuilder() { return new CQV_MivoHpglCommandBuilder; }

void CQV_MivoDeviceHpgl::SetToolParams(const CQV_MivoCutMaterialPreset* preset)
{
    if (!preset)
        return;
    m_nPenUpSpeed = preset->m_nMoveSpeed;
    m_nSpeed = preset->m_nSpeed;
    m_nForce = preset->m_nPressure;
}

void CQV_MivoDeviceHpgl::SelectTool(const CQV_MivoCutMaterialPreset* preset)
{
    const CQV_MivoCutMaterialPreset* chosen = preset;
    if (!chosen && m_pCutter)
        chosen = m_pCutter->GetCurrentMaterialPreset();
    // Presets are compared by address, so choosing the same one again leaves speed and force as
    // they are.
    if (chosen != m_pLastMaterialPreset) {
        if (chosen)
            SetToolParams(chosen);
        m_pLastMaterialPreset = chosen;
    }
}

bool CQV_MivoDeviceHpgl::KeepAlive()
{
    m_Output = ";";
    Flush();
    // A dialect without its own write keeps nothing for the next command.
    m_Output.clear();
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

void CQV_MivoDeviceHpgl::MoveTo(int64_t x, int64_t y)
{
    // Positions are stored without the offsets, which are added only to the values that are sent.
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    SetPenText(false, x, y);
    Flush();
    // A point far outside the work area makes sure the next LineTo is not skipped, even when it
    // goes to the very point just moved to. The pierce dots depend on this.
    m_nLastDrawnX = m_nLastDrawnY = -999999;
    m_nPenDownCount = 0;
}

void CQV_MivoDeviceHpgl::LineTo(int64_t x, int64_t y)
{
    m_nCurrentX = m_nHeadX = x;
    m_nCurrentY = m_nHeadY = y;
    AddOffsets(&x, &y);
    const int32_t dx = static_cast<int32_t>(x) - static_cast<int32_t>(m_nLastDrawnX);
    const int32_t dy = static_cast<int32_t>(y) - static_cast<int32_t>(m_nLastDrawnY);
    // Drops a point that is close to the last one sent on both axes. With a limit of 3 and 100,100
    // sent last, 102,101 is dropped and 103,100 is sent. The distance is taken from the last point
    // sent, so small steps add up instead of being lost; a limit of 0 drops nothing.
    if (std::abs(dx) < m_nSkipUnits && std::abs(dy) < m_nSkipUnits)
        return;
    SetPenText(true, x, y);
    Flush();
    ++m_nPenDownCount;
    m_nLastDrawnX = x;
    m_nLastDrawnY = y;
}

// The plain form ends in a blank: pen down at 100,250 gives "D100,250 ". Dialects with another
// syntax override it.
void CQV_MivoDeviceHpgl::SetPenText(bool down, int64_t x, int64_t y)
{
    char text[64];
    snprintf(text, sizeof text, down ? "D%d,%d " : "U%d,%d ", static_cast<int>(x), static_cast<int>(y));
    m_Output = text;
}

void CQV_MivoDeviceHpgl::GoHome()
{
    CQV_MivoCutterSettings* s = GetSettings();
    const int32_t afterCut = s ? s->m_nAfterCut : 0;
    if (afterCut == 2) {
        // The last drawn point already includes the offsets. SendCommands clears the origin and
        // copy offsets first, so they are not added again.
        MoveTo(m_nLastDrawnX, m_nLastDrawnY);
    } else if (afterCut == 1) {
        // The advance is scaled by 96 to internal units before the conversion, so 0.5 becomes 48.
        const double advance = m_pCutter ? m_pCutter->InternalToDeviceY(s->m_dAfterCutAdvance * 96.0) : 0.0;
        MoveTo(static_cast<int64_t>(static_cast<double>(m_nExtMaxX) + advance), 0);
    } else {
        MoveTo(0, 0);
    }
    // MoveTo has flushed its own text, so the page end goes out as a separate one.
    AppendPageEnd();
    Flush();
}

// Reads answers such as "!1:120,45;" as 120 and 45. The character after the exclamation mark is
// not checked, a missing second number reads as 0, and either result pointer may be null.
bool CQV_MivoDeviceHpgl::ParseReply(const char* text, int64_t* a, int64_t* b)
{
    if (!text || strlen(text) < 4 || text[0] != '!' || text[2] != ':')
        return false;
    const char* p = text + 3;
    const int64_t first = HpglReplyField(p, ',');
    if (*p == ',')
        ++p;
    const int64_t second = HpglReplyField(p, ';');
    if (a)
        *a = first;
    if (b)
        *b = second;
    return true;
}

int64_t CQV_MivoDeviceHpgl::GetStepSize(int64_t index)
{
    CQV_MivoCutterSettings* s = GetSettings();
    // An index outside 0 to 4, or missing settings, gives a step of 1.
    return s && index >= 0 && index < 5 ? s->m_nJogSteps[index] : 1;
}

// The caller keeps the state between commands: current holds the values wanted, sent the values
// last written, and stop reports a cancel or an error found inside a path.
void CQV_MivoDeviceHpgl::SendCommand(const CQV_MivoHpglCommand& c, bool& blackout, bool& pierce, bool laser,
                                     int64_t* current, int64_t* sent, int64_t& lastTool, bool& stop)
{
    switch (c.GetKind()) {
    case kHpglCutPath: {
        const auto& points = HpglPathPoints(c);
        if (blackout || points.empty())
            break;
        // Speed and force wait until a path needs them, so several changes in a row with no path
        // between them cost one write at most.
        if (current[0] != sent[0] || current[1] != sent[1] || current[2] != sent[2]) {
            SendSpeedForce(current[1], current[1], current[2]);
            Flush();
            for (int i = 0; i < 3; ++i)
                sent[i] = current[i];
        }
        MoveTo(HpglPoint(points[0].x), HpglPoint(points[0].y));
        // A move and a line to the same place make one dot for each point.
        if (pierce)
            LineTo(HpglPoint(points[0].x), HpglPoint(points[0].y));
        if (laser)
            OnPathStart(false);
        for (size_t i = 1; i < points.size(); ++i) {
            // Tested at every point, so a long path can be stopped in the middle.
            if (IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE) {
                stop = true;
                break;
            }
            const int64_t x = HpglPoint(points[i].x), y = HpglPoint(points[i].y);
            if (pierce)
                MoveTo(x, y);
            LineTo(x, y);
        }
        if (laser) {
            // This also runs after a stop, because the break leaves just the point loop; a path
            // that was started is still ended.
            m_nPenDownCount = 0;
            OnPathEnd(false);
        }
        break;
    }
    case kHpglCutLine:
        LineTo(HpglPoint(c.m_Curve[3].x), HpglPoint(c.m_Curve[3].y));
        break;
    case kHpglCutCurve:
        // A curve that was not flattened becomes one straight line to its end point.
        if (c.m_Flattened.empty())
            LineTo(HpglPoint(c.m_Curve[3].x), HpglPoint(c.m_Curve[3].y));
        for (const QV_HPGL_POINT& p : c.m_Flattened)
            LineTo(HpglPoint(p.x), HpglPoint(p.y));
        break;
    case kHpglCutLineStart:
        if (!c.m_Points.empty()) {
            // The start kind moves to its first point, while the continue kind draws to all its
            // points from where the pen stands.
            MoveTo(HpglPoint(c.m_Points[0].x), HpglPoint(c.m_Points[0].y));
            for (size_t i = 1; i < c.m_Points.size(); ++i)
                LineTo(HpglPoint(c.m_Points[i].x), HpglPoint(c.m_Points[i].y));
        }
        break;
    case kHpglCutLineContinue:
        for (const QV_HPGL_POINT& p : c.m_Points)
            LineTo(HpglPoint(p.x), HpglPoint(p.y));
        break;
    case kHpglCutActionDraw:
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        SetActionDraw();
        break;
    case kHpglCutActionCut:
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        SetActionCut();
        break;
    case kHpglCutActionScore:
        // Scoring uses its own force in place of the normal one.
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nScoreForce;
        SetActionScore();
        break;
    case kHpglCutActionFlexCut:
        SetActionFlexCut();
        break;
    case kHpglMaterialPreset:
        // The preset must be selected first, as that loads the values copied on the next line.
        SelectTool(c.m_pPreset);
        current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        break;
    case kHpglCutBeginBlackout:
        // Blackout hides paths in laser mode alone; a blade cuts them.
        blackout = laser;
        break;
    case kHpglCutEndBlackout:
        blackout = false;
        break;
    case kHpglCutBeginPierce:
        pierce = m_bPierce = true;
        break;
    case kHpglCutEndPierce:
        pierce = m_bPierce = false;
        break;
    case kHpglToolIndex:
        // Repeated indexes are sent once. The caller starts each copy at -1, so the first real
        // tool is sent.
        if (c.m_nValue != lastTool) {
            const int64_t before[3] = {m_nPenUpSpeed, m_nSpeed, m_nForce};
            SendToolIndex(c.m_nValue);
            lastTool = c.m_nValue;
            // A head of its own brings its own values: the paths after it are sent with them.
            if (before[0] != m_nPenUpSpeed || before[1] != m_nSpeed || before[2] != m_nForce)
                current[0] = m_nPenUpSpeed, current[1] = m_nSpeed, current[2] = m_nForce;
        }
        break;
    default:
        break;
    }
}

// Waits here while the job is paused; true means the sending must end.
bool CQV_MivoDeviceHpgl::PausedUntilStopped()
{
    if (m_pProgress && m_pProgress->WaitWhilePaused(50))
        return true;
    return IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpgl::SendPreparedJob()
{
    for (const CUT_SESSION_DATA* block : m_pPreparedJob->m_DataBlocks) {
        if (IsCancelled() || m_nError != MIVO_DEVICE_ERR_NONE)
            break;
        if (!block || !block->pBytes)
            continue;
        // The block is copied by its length, so zero bytes inside it are kept.
        m_Output.assign(reinterpret_cast<const char*>(block->pBytes), static_cast<size_t>(block->nLength));
        Flush();
    }
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceHpgl::SendCommands(CQV_MivoProgress* progress)
{
    m_pProgress = progress;
    m_bSending = true;
    // A failed write (a pulled cable) ends the send like a cancel does.
    auto stopped = [this] { return PausedUntilStopped(); };
    // Prepared bytes go out as they are, without copies, offsets or a home move.
    if (m_pPreparedJob)
        return SendPreparedJob();
    auto* builder = dynamic_cast<CQV_MivoHpglCommandBuilder*>(GetBuilder());
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    bool stop = false;
    for (int64_t outer = 0; outer < m_nOuterCopies && builder; ++outer) {
        for (int64_t inner = 0; inner < m_nInnerCopies; ++inner) {
            bool pierce = false, blackout = false;
            m_bPierce = false;
            const bool laser = m_bLaserMode;
            // Each copy starts with nothing sent, so its speed, force and tool are written again.
            int64_t current[3] = {0, 0, 0}, sent[3] = {0, 0, 0};
            int64_t lastTool = -1;
            for (CQV_MivoHpglCommand* c : builder->m_List.m_Commands) {
                if (stop || stopped()) {
                    stop = true;
                    break;
                }
                SendCommand(*c, blackout, pierce, laser, current, sent, lastTool, stop);
                if (progress)
                    progress->Increment(1);
            }
            Flush();
            m_nCopyOffsetY += m_nCopyStepY;
        }
        // Takes back the last step and turns the direction, so that copies run back and forth.
        // With 3 inner copies and a step of 100, the first row runs 0, 100, 200 and the next 200,
        // 100, 0.
        m_nCopyOffsetY -= m_nCopyStepY;
        m_nCopyOffsetX += m_nCopyStepX;
        m_nCopyStepY = -m_nCopyStepY;
    }
    // Cleared before GoHome so that the parking move is not shifted like the job. GoHome also runs
    // after a stop.
    m_nOriginX = m_nOriginY = 0;
    m_nCopyOffsetX = m_nCopyOffsetY = 0;
    GoHome();
    // The cutter's time to finish; a cancel need not wait for it.
    SleepUnlessCancelled(2000);
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
