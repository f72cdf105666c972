/*
 * Runs a cut job through a cutter plug-in library. CutJob drives the sequence: Prepare loads the
 * library, Open looks for a cutter, BuildCommands turns the job's paths into a command list, and
 * SendCommands replays that list as plug-in calls. The binding and the command builder last for
 * one job, and CloseJob drops both. Failures are passed on through m_nError, which also stops the
 * sending loop.
 */
#include "app/cutting/models/CQV_MivoDeviceCutPlugin.h"

#include "app/cutting/models/CQV_MivoCutPluginLibrary.h"
#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/models/CQV_MivoCutter_CutPlugin.h"
#include "app/cutting/commands/CQV_MivoGraphtecCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_PATH_LIST.h"
#include "app/document/CQV_MivoData.h"

namespace {
constexpr double kCutPluginUnitsPerInch = 404.0;
}

CQV_MivoDeviceCutPlugin::CQV_MivoDeviceCutPlugin(CQV_MivoCutter* cutter) { BindCutter(cutter); }

CQV_MivoDeviceCutPlugin::~CQV_MivoDeviceCutPlugin() { CloseJob(); }

CQV_MivoCommandBuilderBase* CQV_MivoDeviceCutPlugin::CreateCommandBuilder()
{
    return new CQV_MivoLibCutterCommandBuilder();
}

bool CQV_MivoDeviceCutPlugin::Prepare()
{
    // Each job starts with a new binding; assigning it destroys one left by an earlier job that
    // stopped before CloseJob.
    m_pBinding = std::make_unique<CQV_MivoCutPluginLibrary>();
    m_pBinding->Clear();
    auto* model = dynamic_cast<CQV_MivoCutter_CutPlugin*>(m_pCutter);
    if (!model) {
        Mivo_CutPluginLog(m_pLog, true, "cutter plug-in refused: the cutter is not described by a plug-in");
        return false;
    }
    return m_pBinding->Load(model->m_LibraryPath.GetPathString(), m_pLog);
}

// Both pointers end up null, so a second call, such as the destructor's after a finished job,
// finds nothing to release.
bool CQV_MivoDeviceCutPlugin::CloseJob()
{
    m_bOpened = false;
    // Closing unloads; the record's own end finds nothing left to unload.
    if (m_pBinding) {
        m_pBinding->Unload();
        m_pBinding->Unload();
    }
    m_pBinding.reset();
    delete m_pBuilder;
    m_pBuilder = nullptr;
    return true;
}

bool CQV_MivoDeviceCutPlugin::Open()
{
    // This only looks for a cutter and does not set m_bOpened; CutJob opens the device later, once
    // the commands are built.
    return m_pBinding && m_pBinding->IsLoaded() && m_pBinding->FindDevice() != 0;
}

void CQV_MivoDeviceCutPlugin::ToPluginPoint(double x, double y, double* outX, double* outY) const
{
    // Mirroring works on inches, so the division comes first. With corner 1 and a mat height of
    // 12, an x of 808 becomes 2 and then 12 - 2 = 10. The x axis is measured against the mat's
    // height and y against its width.
    double px = x / kCutPluginUnitsPerInch;
    double py = y / kCutPluginUnitsPerInch;
    double matHeight = 0.0, matWidth = 0.0;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(&matHeight, &matWidth);
    const int corner = m_pCutter ? m_pCutter->GetOriginCorner() : 0;
    if (corner == 1 || corner == 3)
        px = matHeight - px;
    if (corner == 2 || corner == 3)
        py = matWidth - py;
    *outX = px;
    *outY = py;
}

void CQV_MivoDeviceCutPlugin::BuildCommands(CQV_MivoProgress* progress)
{
    CQV_MivoCommandBuilderBase* builder = GetBuilder();
    builder->Reset();
    Mivo_EmitJobPaths(m_pDocument, m_pCutter, *m_pJob, m_pJob->m_ExtraObjects, builder, false);
    // The range equals the number of commands because SendCommands advances the progress by one
    // for each command that is not refused.
    if (progress)
        progress->SetRange(0, static_cast<long>(builder->GetCommandCount()));
}

bool CQV_MivoDeviceCutPlugin::CutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress)
{
    BindJobFields(settings, progress);
    if (!m_pDocument || !m_pJob) {
        m_nError = MIVO_DEVICE_ERR_NO_JOB;
        return false;
    }
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!Prepare()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (!m_bOpened && !Open()) {
        Mivo_CutPluginLog(m_pLog, true, "cutter plug-in found no cutter (MCP_FindDevice)");
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    // The whole list is built before OpenDevice, so the cutter is not held open while paths are
    // converted.
    BuildCommands(m_pProgress);
    if (!m_bOpened && m_pBinding->OpenDevice() == 0) {
        Mivo_CutPluginLog(m_pLog, true, "cutter plug-in could not open the cutter (MCP_OpenDevice)");
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    if (m_pProgress) {
        m_pProgress->SetStatusId(kMivoStatusSending);
        // A running blade must be stoppable: Cancel is looked at between commands.
        m_pProgress->SetCanCancel(true);
        m_pProgress->SetCanPause(false);
    }
    // The result is kept before CloseJob, which deletes the builder and unloads the library that
    // sending depends on.
    const bool sent = SendCommands(m_pProgress);
    CloseJob();
    return sent && m_nError == MIVO_DEVICE_ERR_NONE;
}

bool CQV_MivoDeviceCutPlugin::SendCommands(CQV_MivoProgress* progress)
{
    auto* builder = dynamic_cast<CQV_MivoLibCutterCommandBuilder*>(m_pBuilder);
    if (!m_pBinding || !m_pBinding->IsLoaded() || !builder) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    CQV_MivoCutPluginLibrary& b = *m_pBinding;
    auto refused = [&](const char* call) {
        Mivo_CutPluginLog(m_pLog, true, std::string("cutter plug-in refused ") + call + "; the job stops");
        m_nError = kMivoCutPluginRefused;
    };
    // A refused begin sets m_nError, so the loop below sends nothing, yet control still reaches
    // EndCutting.
    if (b.BeginCutting() == 0)
        refused("MCP_Cutting_Begin");
    for (size_t i = 0; m_nError == MIVO_DEVICE_ERR_NONE && i < builder->m_CommandList.m_Commands.size(); ++i) {
        if (progress && progress->m_bCancelled) {
            m_nError = kMivoCutPluginCancelled;
            break;
        }
        const CQV_MivoLibCutterCommand* c = builder->m_CommandList.m_Commands[i];
        double x[3] = {}, y[3] = {};
        bool ok = true;
        switch (c->GetKind()) {
        case kSimpleMove:
            ToPluginPoint(c->m_Points[0].x, c->m_Points[0].y, &x[0], &y[0]);
            ok = b.MoveTo(x[0], y[0]) != 0;
            if (!ok)
                refused("MCP_Cutting_MoveTo");
            break;
        case kSimpleCutLine:
            // A line's end sits in point 3, the same slot that ends a curve; a move uses point 0.
            ToPluginPoint(c->m_Points[3].x, c->m_Points[3].y, &x[0], &y[0]);
            ok = b.LineTo(x[0], y[0]) != 0;
            if (!ok)
                refused("MCP_Cutting_LineTo");
            break;
        case kSimpleCutCurve:
            // Points 1 to 3 are passed on; point 0 is left out of the call.
            for (int k = 0; k < 3; ++k)
                ToPluginPoint(c->m_Points[k + 1].x, c->m_Points[k + 1].y, &x[k], &y[k]);
            ok = b.CurveTo(x[0], y[0], x[1], y[1], x[2], y[2]) != 0;
            if (!ok)
                refused("MCP_Cutting_CurveTo");
            break;
        default:
            // Other kinds send nothing but still count as progress, since ok stays true; otherwise
            // the bar would stop short of its range.
            break;
        }
        if (ok && progress)
            progress->Increment(1);
    }
    // The plug-in hears the end of the job however the job ended.
    const bool ended = b.EndCutting() != 0;
    // A refused end is reported only when nothing failed earlier, so the first error or a cancel
    // is not overwritten.
    if (!ended && m_nError == MIVO_DEVICE_ERR_NONE)
        refused("MCP_Cutting_End");
    return m_nError == MIVO_DEVICE_ERR_NONE;
}
