#include "app/ui/effects/CQV_MivoFxDialog_Nest.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQV_ProgressHUD.h"

namespace {

constexpr double kNestStepperMin = 0.01;
constexpr double kNestStepperMax = 100;
constexpr double kNestLengthStep = 0.1;
// A shape whose outline its work budget refused: the budget's words, then what became of it.
constexpr unsigned long kNestRefusedTitleText = 24316;
constexpr unsigned long kNestRefusedText = 24317;
// Posted checks before the worker starts without the window showing; far more than any window
// needs, few enough that a lost window cannot stall the dialog.
constexpr int kNestShowChecks = 20000;

bool SameNestRun(const QV_NEST_SETTINGS& a, const QV_NEST_SETTINGS& b)
{
    return a.nFitThreshold == b.nFitThreshold && a.fSpacing == b.fSpacing && a.nRotations == b.nRotations &&
           a.bUngroup == b.bUngroup && a.bHoles == b.bHoles && a.bConcave == b.bConcave && a.bNewPage == b.bNewPage &&
           a.bSelectionOnly == b.bSelectionOnly && a.fBinWidth == b.fBinWidth && a.fBinHeight == b.fBinHeight &&
           a.pSheetObject == b.pSheetObject;
}

// Whether a run still waits for its window; shared with the posted checks, which may come after
// the run has ended.
struct QV_NestStartGate {
    bool bWaiting = true;
    bool bPosting = false;
    int nChecks = 0;
};

void NestStartOnceShown(CQV_MivoFxDialog_Nest* pDialog, std::shared_ptr<QV_NestStartGate> gate)
{
    if (!gate->bWaiting)
        return;
    CQV_ProgressHUD* progress = pDialog->m_Worker.pProgress;
    // Without an event loop a post runs at once: no window can show then, so the worker
    // starts instead of checking again.
    if (progress && !progress->IsVisible() && !gate->bPosting && ++gate->nChecks < kNestShowChecks) {
        gate->bPosting = true;
        QV_PostToMainThread([pDialog, gate] { NestStartOnceShown(pDialog, gate); });
        gate->bPosting = false;
        return;
    }
    gate->bWaiting = false;
    if (progress) {
        progress->m_PleaseWait.SetStatusId(QV_FX_NEST_TEXT_WORKING);
        // The engine cannot tell how far it is: the bar only shows that it works.
        progress->m_PleaseWait.m_Progress.SetRange(0, 0, true);
    }
    pDialog->m_Nest.StartRun();
    pDialog->m_Worker.thread = std::thread([pDialog] { pDialog->RunWorker(); });
}

} // namespace

CQV_MivoFxDialog_Nest::CQV_MivoFxDialog_Nest(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection)
    : CQV_MivoFxDialog(pWorkspace, pSelection), m_controlPreview(this)
{
    m_nKind = 16;
    m_Worker.pDialog = this;
    m_controlPreview.AttachToScrollView(&m_controlPreviewScrollView);
}

CQV_MivoFxDialog_Nest::~CQV_MivoFxDialog_Nest()
{
    // A run always ends before StartNest returns; this only guards against a thread left by a
    // failure in between.
    if (m_Worker.thread.joinable()) {
        m_Nest.Cancel();
        m_Worker.thread.join();
    }
    delete m_Worker.pUndoAction;
    m_Worker.pUndoAction = nullptr;
    // The preview shows the engine's copies; it lets go of them first.
    m_controlPreview.SetObjects({}, false);
}

bool CQV_MivoFxDialog_Nest::AttachControls()
{
    CQV_MivoFxDialog::AttachControls();
    AttachControl(QV_FourCC("vPrv"), &m_controlPreviewScrollView);
    AttachControl(QV_FourCC("uPrv"), &m_controlPreview);
    m_controlPreviewScrollView.SetContent(&m_controlPreview);
    const struct {
        uint64_t tag;
        CQV_Control* control;
    } rows[] = {
        {QV_FourCC("bZmi"), &m_buttonZoomIn},
        {QV_FourCC("bZmo"), &m_buttonZoomOut},
        {QV_FourCC("bZms"), &m_buttonZoomSelection},
        {QV_FourCC("bZmf"), &m_buttonZoomPage},
        {QV_FourCC("eBnw"), &m_editBinWidth},
        {QV_FourCC("eBnh"), &m_editBinHeight},
        {QV_FourCC("eSpc"), &m_editSpacing},
        {QV_FourCC("eRot"), &m_editRotations},
        {QV_FourCC("eFit"), &m_editFitThreshold},
        {QV_FourCC("cUgr"), &m_checkUngroup},
        {QV_FourCC("cHol"), &m_checkHoles},
        {QV_FourCC("cCon"), &m_checkConcave},
        {QV_FourCC("cSel"), &m_checkSelectionOnly},
        {QV_FourCC("cNwp"), &m_checkNewPage},
        {QV_FourCC("sLft"), &m_staticLeftOut},
        {QV_FourCC("ok  "), &m_buttonOk},
        {QV_FourCC("not!"), &m_buttonCancel},
    };
    for (const auto& row : rows)
        AttachControl(row.tag, row.control);
    return true;
}

void CQV_MivoFxDialog_Nest::ShowPageLayers()
{
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    CQV_MivoObject* root = Mivo_GetPageRoot(page);
    m_controlPreview.SetObjects(root ? root->m_Children : std::vector<CQV_MivoObject*>(), true);
}

bool CQV_MivoFxDialog_Nest::InitControls()
{
    CQV_MivoFxDialog::InitControls();
    m_controlPreview.OnCreate(0, 0, 0);
    ShowPageLayers();
    for (CQV_ControlEditBoxMeasure* box : {&m_editBinWidth, &m_editBinHeight, &m_editSpacing})
        SetupEditBox(*box, QV_EDIT_FILTER_DECIMAL, kNestStepperMin, kNestStepperMax, kNestLengthStep);
    SetupEditBox(m_editRotations, QV_EDIT_FILTER_DIGITS, 0, 100, 1);
    SetupEditBox(m_editFitThreshold, QV_EDIT_FILTER_DIGITS, 0, 100, 1);
    // Every change is computed on demand, never on its own.
    m_checkAutoPreview.SetCheck(false);
    m_checkAutoPreview.Show(false);
    m_checkHoles.Show(false);
    m_checkConcave.Show(false);
    return true;
}

void CQV_MivoFxDialog_Nest::OnUnitsChanged(int64_t suffix)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_editBinWidth, &m_editBinHeight, &m_editSpacing})
        box->SetUnits(suffix, false);
}

void CQV_MivoFxDialog_Nest::ShowSettings()
{
    ShowLength(m_editBinWidth, m_Settings.fBinWidth, 3);
    ShowLength(m_editBinHeight, m_Settings.fBinHeight, 3);
    ShowLength(m_editSpacing, m_Settings.fSpacing, 3);
    m_editRotations.SetInt(m_Settings.nRotations, false);
    m_editFitThreshold.SetInt(m_Settings.nFitThreshold, false);
    m_checkUngroup.SetCheck(m_Settings.bUngroup != 0);
    m_checkHoles.SetCheck(m_Settings.bHoles != 0);
    m_checkConcave.SetCheck(m_Settings.bConcave != 0);
    m_checkSelectionOnly.SetCheck(m_Settings.bSelectionOnly != 0);
    m_checkNewPage.SetCheck(m_Settings.bNewPage != 0);
}

void CQV_MivoFxDialog_Nest::LoadFromSettings()
{
    SetUnits(GetDocumentUnits());
    if (CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr) {
        double w = 0, h = 0;
        document->GetOrientedMatSize(&w, &h);
        m_Settings.SetBinWidth(w);
        m_Settings.SetBinHeight(h);
    }
    ShowSettings();
    m_Nest.Reset();
    if (CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr)
        m_Nest.AddPage(page, 0);
}

int CQV_MivoFxDialog_Nest::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoFxDialog::OnCommand(command, pResult))
        return 1;
    using Preview = CQV_MivoControlFxNestPreview;
    const struct {
        uint64_t tag;
        int kind;
    } zooms[] = {{QV_FourCC("bZmf"), Preview::kZoomPage},
                 {QV_FourCC("bZmi"), Preview::kZoomIn},
                 {QV_FourCC("bZmo"), Preview::kZoomOut},
                 {QV_FourCC("bZms"), Preview::kZoomObjects}};
    for (const auto& z : zooms)
        if (command == z.tag) {
            m_controlPreview.Zoom(z.kind, 0.1);
            return 1;
        }
    if (command == QV_FourCC("cCon"))
        m_Settings.SetConcave(m_checkConcave.GetCheck());
    else if (command == QV_FourCC("cHol"))
        m_Settings.SetHoles(m_checkHoles.GetCheck());
    else if (command == QV_FourCC("cNwp"))
        m_Settings.SetNewPage(m_checkNewPage.GetCheck());
    else if (command == QV_FourCC("cSel"))
        m_Settings.SetSelectionOnly(m_checkSelectionOnly.GetCheck());
    else if (command == QV_FourCC("cUgr"))
        m_Settings.SetUngroup(m_checkUngroup.GetCheck());
    else
        return 0;
    return 1;
}

bool CQV_MivoFxDialog_Nest::ReadBox(CQV_Control* pControl, bool show)
{
    if (pControl == &m_editSpacing || pControl == &m_editBinWidth || pControl == &m_editBinHeight) {
        auto* box = static_cast<CQV_ControlEditBoxMeasure*>(pControl);
        double v = 0;
        if (!box->GetDoubleChecked(&v) || !std::isfinite(v))
            return true;
        const bool spacing = pControl == &m_editSpacing;
        const double corrected = spacing ? std::max(0.0, v) : (v <= 0 ? 0.1 : v);
        if (show && corrected != v)
            box->SetDouble(0, 3, false, corrected);
        const double inches = corrected / m_dUnitFactor;
        if (spacing)
            m_Settings.SetSpacing(inches);
        else if (pControl == &m_editBinWidth)
            m_Settings.SetBinWidth(inches);
        else
            m_Settings.SetBinHeight(inches);
        return true;
    }
    if (pControl == &m_editRotations || pControl == &m_editFitThreshold) {
        auto* box = static_cast<CQV_ControlEditBox*>(pControl);
        int64_t v = 0;
        if (!box->GetIntChecked(&v))
            return true;
        const int64_t corrected = std::clamp<int64_t>(v, 0, pControl == &m_editRotations ? kQV_NestMaxRotations : 100);
        if (show && corrected != v)
            box->SetInt(corrected, false);
        if (pControl == &m_editRotations)
            m_Settings.SetRotations(corrected);
        else
            m_Settings.SetFitThreshold(corrected);
        return true;
    }
    return false;
}

int CQV_MivoFxDialog_Nest::OnEditEnd(CQV_Control* pControl)
{
    // No preview follows an edit: a run takes a while and has its own button.
    return ReadBox(pControl, true) ? 1 : 0;
}

bool CQV_MivoFxDialog_Nest::SaveToSettings()
{
    for (CQV_Control* box : {static_cast<CQV_Control*>(&m_editBinWidth), static_cast<CQV_Control*>(&m_editBinHeight),
                             static_cast<CQV_Control*>(&m_editSpacing), static_cast<CQV_Control*>(&m_editRotations),
                             static_cast<CQV_Control*>(&m_editFitThreshold)})
        ReadBox(box, false);
    m_Settings.SetUngroup(m_checkUngroup.GetCheck());
    m_Settings.SetSelectionOnly(m_checkSelectionOnly.GetCheck());
    m_Settings.SetNewPage(m_checkNewPage.GetCheck());
    return true;
}

void CQV_MivoFxDialog_Nest::EndWithResult(int64_t code)
{
    // The base's undo action stays unused: OK made its own step, Cancel moved nothing.
    EndDialog(code);
}

void CQV_MivoFxDialog_Nest::PrepareIfNeeded()
{
    // The outlines are made by the run's worker: a large page's take a while, and the
    // shapes of the run before are freed with them.
    m_Worker.bPrepare = !m_Nest.m_bPrepared || m_Nest.m_bPreparedUngroup != m_Settings.bUngroup ||
                        m_Nest.m_bPreparedSelectionOnly != m_Settings.bSelectionOnly;
}

void CQV_MivoFxDialog_Nest::UpdatePreview()
{
    PrepareIfNeeded();
    // The preview lets go of the copies the next run deletes.
    ShowPageLayers();
    if (!StartNest(true)) {
        m_bNoResult = true;
        return;
    }
    m_controlPreview.SetObjects(m_Nest.m_vPreviewShapes, true);
    m_bNoResult = false;
}

void CQV_MivoFxDialog_Nest::RunWorker()
{
    // Named, so that a worker left behind would show in a thread list.
    pthread_setname_np(pthread_self(), "nest worker");
    if (m_Worker.bPrepare) {
        m_Nest.Prepare(m_Worker.settings);
        m_Worker.bPrepare = false;
    }
    if (!m_Nest.IsCancelled())
        m_Nest.Run(m_Worker.settings);
    m_Worker.bFinished.store(true);
    // Ends the window's run on the main thread; dropped when Cancel ended it already.
    if (m_Worker.pProgress)
        m_Worker.pProgress->Hide();
}

bool CQV_MivoFxDialog_Nest::StartNest(bool preview)
{
    m_Worker.bPreview = preview;
    m_Worker.bFinished.store(false);
    // The worker reads its own copy: an edit the window still delivers meanwhile cannot
    // change what it works with.
    m_Worker.settings = m_Settings;
    m_controlPreview.SetFrozen(true);
    auto progress = std::make_unique<CQV_ProgressHUD>();
    CQV_ProgressHUDSettings settings;
    settings.m_pAppInstance = GetAppInstance();
    settings.m_pParentWindow = this;
    progress->m_PleaseWait.SetCanCancel(true);
    m_Worker.pProgress = progress.get();
    // The worker starts once the window is up, so that its end always finds a window to close.
    auto gate = std::make_shared<QV_NestStartGate>();
    QV_PostToMainThread([this, gate] { NestStartOnceShown(this, gate); });
    progress->Show(settings);
    gate->bWaiting = false;
    const bool cancelled =
        !m_Worker.bFinished.load() || progress->m_PleaseWait.GetResultCode() == int64_t(QV_FourCC("not!"));
    if (cancelled)
        m_Nest.Cancel();
    if (m_Worker.thread.joinable())
        m_Worker.thread.join();
    m_Worker.pProgress = nullptr;
    progress.reset();
    m_controlPreview.SetFrozen(false);
    if (cancelled) {
        // Whatever the run had found is dropped with it: nothing of it may move. It is
        // freed by the next run's worker, not here.
        m_Nest.DropResults();
        m_staticLeftOut.SetText("", false);
        return false;
    }
    ++m_nRuns;
    m_ResultSettings = m_Worker.settings;
    m_staticLeftOut.SetText(LeftOutText().c_str(), false);
    // An outline its work budget refused leaves its shape out of the nest: the user hears why.
    const std::string& refusal = m_Nest.m_strRefusal;
    if (!refusal.empty() && refusal != m_strToldRefusal) {
        m_strToldRefusal = refusal;
        Mivo_MessageBoxId(this, kNestRefusedTitleText, kNestRefusedText, refusal.c_str());
    }
    // The message is about the bin: objects without an outline to nest by are only named in
    // the window.
    const bool binTooSmall = std::any_of(m_Nest.m_vUnplacedReasons.begin(), m_Nest.m_vUnplacedReasons.end(),
                                         [](const QV_NEST_UNPLACED& u) {
                                             return u.reason != QV_NEST_UNPLACED_REASON::kNoOutline;
                                         });
    if (binTooSmall)
        Mivo_MessageBoxId(this, QV_FX_NEST_TEXT_TITLE, QV_FX_NEST_TEXT_NOT_FITTED);
    return true;
}

std::string CQV_MivoFxDialog_Nest::LeftOutText() const
{
    const std::vector<QV_NEST_UNPLACED>& left = m_Nest.m_vUnplacedReasons;
    if (left.empty())
        return std::string();
    // One clause per reason, with the names of the named objects it left.
    const struct {
        QV_NEST_UNPLACED_REASON reason;
        const char* many;  // the reason after a count above one
    } reasons[] = {
        {QV_NEST_UNPLACED_REASON::kLargerThanSheet, "are larger than the sheet"},
        {QV_NEST_UNPLACED_REASON::kNoRoom, "found no free place on the sheet"},
        {QV_NEST_UNPLACED_REASON::kNoOutline, "have no closed outline to nest by"},
    };
    std::string text = "Left where they were:";
    bool first = true;
    for (const auto& r : reasons) {
        size_t count = 0;
        std::vector<std::string> names;  // each name once
        for (const QV_NEST_UNPLACED& u : left) {
            if (u.reason != r.reason)
                continue;
            ++count;
            const char* name = u.pObject ? u.pObject->m_Name.GetString() : nullptr;
            if (name && *name && std::find(names.begin(), names.end(), name) == names.end())
                names.emplace_back(name);
        }
        if (count == 0)
            continue;
        text += first ? " " : "; ";
        first = false;
        text += count == 1 ? std::string("1 object ") + Mivo_NestUnplacedReasonText(r.reason)
                           : std::to_string(count) + " objects " + r.many;
        for (size_t i = 0; i < names.size() && i < kNestListedLeftOut; ++i)
            text += std::string(i == 0 ? " (" : ", ") + "\u201c" + names[i] + "\u201d";
        if (!names.empty())
            text += names.size() > kNestListedLeftOut ? ", \u2026)" : ")";
    }
    text += '.';
    return text;
}

bool CQV_MivoFxDialog_Nest::OnOK()
{
    SaveToSettings();
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = m_pWorkspace ? m_pWorkspace->NewUndoAction(QV_FX_NEST_TEXT_UNDO, 0) : nullptr;
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    m_Worker.bPreview = false;
    m_Worker.pUndoAction = action;
    // A placement computed with other settings than those now shown is computed again.
    if (m_bNoResult || !SameNestRun(m_ResultSettings, m_Settings)) {
        PrepareIfNeeded();
        ShowPageLayers();
        if (!StartNest(false)) {
            m_bNoResult = true;
            delete m_Worker.pUndoAction;
            m_Worker.pUndoAction = nullptr;
            // Back in the dialog: the user may change the settings or cancel.
            return false;
        }
        m_controlPreview.SetObjects(m_Nest.m_vPreviewShapes, true);
        m_bNoResult = false;
    }
    // Cleared after the run: a nest of the selection only must still find it.
    if (m_pSelection)
        m_pSelection->Clear();
    m_Nest.Apply();
    m_Worker.pUndoAction = nullptr;
    if (action && Mivo_GetModifyCount(true) != 0) {
        action->End(CQV_UndoAction_Mivo::kModeSnapshot);
        m_pWorkspace->AddUndoAction(action, 0);
    } else {
        delete action;
    }
    if (m_pWorkspace) {
        m_pWorkspace->UpdateMatView(0);
        m_pWorkspace->UpdatePropertiesPanel();
    }
    return true;
}
