/*
 * Runs the cut settings window of one send, from building its panes to the code it answers with.
 * Opening attaches the controls, creates the panes as tabs and loads the cutter's settings into
 * them. Most action buttons then go through SaveToSettings, which stores the pane values, splits
 * the job list by the grouping choices and refuses when nothing is left for the tools;
 * EndWithResult closes the window and reports the code to m_pCutUI. The panes, the preview data
 * and the controller share one job list and the settings of one cutter model, so storing must come
 * before splitting.
 */
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"

#include <algorithm>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObject.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_CutByColor.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_General4.h"
#include "app/ui/cut/CQV_MivoCutSettings2Pane_Layers.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

constexpr unsigned long kCutSettingsErrorTitle = 10000;
constexpr unsigned long kCutSettingsNothingToCut = 3093;
constexpr unsigned long kCutSettingsToolMismatch = 3291;
constexpr double kCutSettingsZoomStep = 0.1;

// What CreatePanes needs to load one pane's view and label its tab. The General pane has no row,
// because derived windows choose its view through CreateGeneralPaneView.
struct CutSettingsPaneRow {
    const char* pController;
    int64_t nDialogNumber;
    unsigned long nTitleId;
};
constexpr CutSettingsPaneRow kCutSettingsLayersRow{"CQVNS_MivoCutSettingsPane_LayersViewController", 2239, 1447};
constexpr CutSettingsPaneRow kCutSettingsByColorRow{"CQVNS_MivoCutSettingsPane_CutByColorViewController", 2916, 1201};
constexpr CutSettingsPaneRow kCutSettingsTilesRow{"CQVNS_MivoCutSettingsPane_TilesViewController", 2961, 1202};
constexpr CutSettingsPaneRow kCutSettingsExtrasRow{"CQVNS_MivoCutSettingsPane_ExtrasViewController", 2917, 1203};

} // namespace

// ---- panes without work of their own yet

CQV_MivoCutSettings2PaneBase::CQV_MivoCutSettings2PaneBase(CQV_MivoCutSettings2Dialog* pDialog)
    : m_pCutDialog(pDialog)
{
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

// ---- the window

CQV_MivoCutSettings2Dialog::CQV_MivoCutSettings2Dialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                       CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
    : CQV_MivoCutterWindow(pDevice ? pDevice->GetCutter() : nullptr), m_preview(pData, &m_previewScroll),
      m_pDevice(pDevice), m_pData(pData), m_pJobList(pJobs), m_pWorkspace(pWorkspace)
{
    // The mat thread gets its own copies of the two pointers; nOperation keeps its default,
    // kMatToggle.
    m_MatThread.pDevice = pDevice;
    m_MatThread.pData = pData;
    m_previewData.SetJobList(pJobs);
    m_previewData.SetDevice(pDevice);
    // GetCutterModel works this early because the base class and m_pDevice are already
    // initialised. With neither a device nor a cutter it passes null.
    m_preview.SetupForCutter(GetCutterModel());
}

// The window owns its five panes, whether or not they ever became tabs. They go in the destructor
// body, while the member controls they were shown in still exist. m_TabbedPanes holds the same
// pointers without owning them.
CQV_MivoCutSettings2Dialog::~CQV_MivoCutSettings2Dialog()
{
    delete m_pPaneGeneral;
    delete m_pPaneCutByColor;
    delete m_pPaneExtras;
    delete m_pPaneTiles;
    delete m_pPaneLayers;
}

// The device is asked again on each call, so a cutter it reports later wins over the m_pCutter
// given at construction. The result can be null.
CQV_MivoCutter* CQV_MivoCutSettings2Dialog::GetCutterModel() const
{
    if (m_pDevice && m_pDevice->GetCutter())
        return m_pDevice->GetCutter();
    return m_pCutter;
}

// Null when there is no cutter model. Code here then treats options such as cut selection and
// mirroring as off.
CQV_MivoCutterSettings* CQV_MivoCutSettings2Dialog::GetCutterSettings() const
{
    CQV_MivoCutter* pCutter = GetCutterModel();
    return pCutter ? pCutter->GetSettings() : nullptr;
}

int64_t CQV_MivoCutSettings2Dialog::DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent,
                                            int64_t param, TQV_Delegate1<long>* pResultDelegate)
{
    // Each run starts unanswered; EndWithResult sets the flag. If it is still clear after the
    // modal loop, no button ended the run through EndWithResult.
    m_bAnswered = false;
    const int64_t code = CQV_Dialog::DoModal(pInstance, pControllerClass, pParent, param, pResultDelegate);
    // Closed by its close button, or the window could not be shown: the send
    // still has to end, so the controller hears 0.
    if (!m_bAnswered) {
        // Set before the call, so an EndWithResult reached from inside the callback cannot send a
        // second answer.
        m_bAnswered = true;
        if (m_pCutUI)
            m_pCutUI->OnCutSettingsResult(0);
    }
    // Negative codes become 0, so a caller sees a failed window as a closed one: -1 returns 0,
    // while 'ok  ' comes back unchanged.
    return code < 0 ? 0 : code;
}

// The order matters: InitControls creates the panes that LoadFromSettings fills, and the fit needs
// the data that LoadFromSettings hands to the preview.
bool CQV_MivoCutSettings2Dialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    LoadFromSettings();
    m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 0, kCutSettingsZoomStep);
    return true;
}

bool CQV_MivoCutSettings2Dialog::AttachControls()
{
    // Fills the preview's object list from the included colour groups. RefreshPreview repeats this
    // after a Clear and then narrows the list to the current tool.
    if (m_pJobList)
        m_pJobList->m_CutByColor.m_ColorGroups.CollectIncluded(m_previewData.GetObjects());
    AttachControl(QV_FourCC("tbCt"), &m_tabPanes);
    AttachControl(QV_FourCC("bZmi"), &m_buttonZoomIn);
    AttachControl(QV_FourCC("bZmo"), &m_buttonZoomOut);
    AttachControl(QV_FourCC("bZms"), &m_buttonZoomSelection);
    AttachControl(QV_FourCC("bZmf"), &m_buttonZoomFit);
    AttachControl(QV_FourCC("bPct"), &m_buttonPrintAndCut);
    CQV_MivoCutter* pCutter = GetCutterModel();
    // Without a model the feature word is 0, so the optional Set Origin and Save buttons stay
    // unattached.
    const uint64_t features = pCutter ? pCutter->m_Features : 0;
    if (features & kFeatureSetOrigin)
        AttachControl(QV_FourCC("bOrg"), &m_buttonSetOrigin);
    if (features & kFeatureSave)
        AttachControl(QV_FourCC("bSav"), &m_buttonSave);
    AttachControl(QV_FourCC("not!"), &m_buttonCancel);
    AttachControl(QV_FourCC("uPrs"), &m_previewScroll);
    AttachControl(QV_FourCC("uPrv"), &m_preview);
    AttachControl(QV_FourCC("bCut"), &m_buttonCut);
    AttachControl(QV_FourCC("bPrv"), &m_buttonCutOrder);
    return true;
}

// Panes are created first and the layout recorded last, once the buttons have their final
// visibility.
bool CQV_MivoCutSettings2Dialog::InitControls()
{
    CreatePanes();
    CQV_MivoCutter* pCutter = GetCutterModel();
    const uint64_t features = pCutter ? pCutter->m_Features : 0;
    const uint64_t further = pCutter ? pCutter->m_Features2 : 0;
    // This bit belongs to the second feature word, m_Features2. The other feature tests in this
    // window read m_Features, so the two masks must not be mixed.
    if (further & kFlagNoCutButton)
        m_buttonCut.Show(false);
    // Print and Cut is attached for every model and so must be hidden explicitly. Save and Set
    // Origin are attached only with their feature bit and need just the showing.
    m_buttonPrintAndCut.Show((features & kFeaturePrintAndCut) != 0);
    if (features & kFeatureSave)
        m_buttonSave.Show(true);
    if (features & kFeatureSetOrigin)
        m_buttonSetOrigin.Show(true);
    SetupLayout();
    return true;
}

// Returns true if the pane has a tab afterwards, including one it had before. The pane joins
// m_TabbedPanes only after the tab control accepts the page, which keeps list positions equal to
// tab positions.
bool CQV_MivoCutSettings2Dialog::AddPaneTab(CQV_Dialog* pPane, unsigned long titleId)
{
    if (!pPane || !pPane->GetDialogImpl() || !pPane->GetDialogImpl()->GetWidget())
        return false;
    // One tab per pane, however often it is asked for.
    if (HasTab(pPane))
        return true;
    if (m_tabPanes.AddPage(pPane, nullptr, titleId) <= 0)
        return false;
    m_TabbedPanes.push_back(pPane);
    return true;
}

bool CQV_MivoCutSettings2Dialog::RemovePaneTab(int64_t index)
{
    // The range check runs before DeletePage, and the list entry goes only once the page is gone.
    // With General, Layers and Tiles listed, removing index 1 moves Tiles to index 1 of the list.
    if (index < 0 || index >= int64_t(m_TabbedPanes.size()) || !m_tabPanes.DeletePage(index))
        return false;
    m_TabbedPanes.erase(m_TabbedPanes.begin() + index);
    return true;
}

// Compares pane pointers. SaveToSettings and OnPrintAndCut use it to pass over panes the user was
// not shown; null counts as having no tab.
bool CQV_MivoCutSettings2Dialog::HasTab(const CQV_Dialog* pPane) const
{
    return pPane && std::find(m_TabbedPanes.begin(), m_TabbedPanes.end(), pPane) != m_TabbedPanes.end();
}

// Creates the pane object only; its view comes from CreateGeneralPaneView. Keeping the two apart
// lets a derived window replace the pane and keep the plain layout, as the Silhouette window does.
void CQV_MivoCutSettings2Dialog::CreateGeneralPane()
{
    m_pPaneGeneral = new CQV_MivoCutSettings2Pane_General4(this, m_pData, m_pDevice);
}

void CQV_MivoCutSettings2Dialog::CreateGeneralPaneView()
{
    if (m_pPaneGeneral)
        m_pPaneGeneral->CreateChild(GetAppInstance(), kGeneralPaneController, 0, nullptr, this, kGeneralPaneNumber,
                                    true);
}

// All pane objects exist before the first view loads. A pane whose view fails to load stays
// allocated without a tab until the destructor deletes it.
void CQV_MivoCutSettings2Dialog::CreatePanes()
{
    CreateGeneralPane();
    if (m_pPaneGeneral) {
        m_pPaneGeneral->Create();
        // Connected before the view is created, so a mode change raised while the view loads
        // already reaches the preview.
        m_pPaneGeneral->m_eventCutMode.AddHandler(
            QV_NewDelegate(this, &CQV_MivoCutSettings2Dialog::OnCutModeChanged));
    }
    m_pPaneCutByColor = new CQV_MivoCutSettings2Pane_CutByColor(this);
    m_pPaneExtras = new CQV_MivoCutSettings2Pane_Weed(this);
    m_pPaneTiles = new CQV_MivoCutSettings2Pane_Tiles(this);
    m_pPaneLayers = new CQV_MivoCutSettings2Pane_Layers(this);
    CreateGeneralPaneView();
    AddPaneTab(m_pPaneGeneral, 1192);
    // The order of these rows is the tab order after General: Layers, Cut by colour, Tiles,
    // Extras.
    const std::pair<CQV_Dialog*, const CutSettingsPaneRow*> others[] = {
        {m_pPaneLayers, &kCutSettingsLayersRow},
        {m_pPaneCutByColor, &kCutSettingsByColorRow},
        {m_pPaneTiles, &kCutSettingsTilesRow},
        {m_pPaneExtras, &kCutSettingsExtrasRow},
    };
    for (const auto& [pPane, pRow] : others) {
        if (pPane && pPane->CreateChild(GetAppInstance(), pRow->pController, 0, nullptr, this, pRow->nDialogNumber,
                                        true))
            AddPaneTab(pPane, pRow->nTitleId);
    }
    // A pane shows as a tab once its view loads; one without a view neither shows nor vetoes.
    m_tabPanes.SelectPage(0);
}

bool CQV_MivoCutSettings2Dialog::LoadFromSettings()
{
    CQV_MivoCutterSettings* pSettings = GetCutterSettings();
    if (m_pJobList) {
        m_pJobList->SetCopies(false);
        // Without settings the whole job is taken, not just the selection.
        m_pJobList->SetCutSelectedOnly(pSettings && pSettings->m_bCutSelection);
    }
    m_preview.SetData(&m_previewData, true);
    if (m_pPaneGeneral)
        m_pPaneGeneral->LoadFromSettings();
    // Every pane loads, with or without a tab; only storing asks HasTab. The casts give the list
    // one element type, which the braces need to be deduced.
    for (CQV_MivoCutSettings2PaneBase* pPane :
         {static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneLayers), static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneCutByColor),
          static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneExtras), static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneTiles)})
        if (pPane)
            pPane->LoadFromSettings();
    return true;
}

// Stores, splits and checks in a fixed order, and false means the window must stay open. The
// Layers and Cut-by-colour panes store first because the split reads their choices. Nothing is
// rolled back here: if the tool check refuses, the values stored before it remain.
bool CQV_MivoCutSettings2Dialog::SaveToSettings()
{
    // A pane the user cannot see must not keep the window open.
    if (m_pPaneGeneral && HasTab(m_pPaneGeneral) && !m_pPaneGeneral->SaveToSettings())
        return false;
    for (CQV_MivoCutSettings2PaneBase* pPane : {static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneLayers),
                                                static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneCutByColor)})
        if (pPane && HasTab(pPane) && !pPane->SaveToSettings())
            return false;

    // The grouping choices the Layers and Cut-by-colour panes keep.
    const CQV_MivoAppSettings& prefs = Mivo_GetAppSettings();
    // The integer preferences are reduced to 0 or 1, so a stored 3 counts the same as 1.
    CUT_SPLIT_OPTIONS options;
    options.nByColor = prefs.m_nCutcolorJ != 0 ? 1 : 0;
    options.nPresetPerJob = prefs.m_nCutmpresetJ != 0 ? 1 : 0;
    options.nPresetJoined = prefs.m_nCutmpresetJo != 0 ? 1 : 0;
    options.bByMaterialPreset = prefs.m_bCutmpreset;
    // Without a job list this is false, and the next test then stops before it uses the pointer. A
    // split that yields no jobs and jobs without output give the same message.
    const bool built = m_pJobList && m_pJobList->SplitByColorAndMaterial(options) > 0;
    if (!built || !m_pJobList->HasOutput()) {
        Mivo_MessageBoxId(this, kCutSettingsErrorTitle, kCutSettingsNothingToCut);
        return false;
    }
    // There is something, but not for the tool: draw lines with a blade, cut lines with
    // a pen. The user hears that the tool does not match, not that nothing is there.
    if (!ToolsLeaveSomethingToSend()) {
        Mivo_MessageBoxId(this, kCutSettingsErrorTitle, kCutSettingsToolMismatch);
        return false;
    }

    // Extras and Tiles store only after the jobs are built and match the tools, so a refused send
    // leaves their settings as they were.
    for (CQV_MivoCutSettings2PaneBase* pPane : {static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneExtras),
                                                static_cast<CQV_MivoCutSettings2PaneBase*>(m_pPaneTiles)})
        if (pPane && HasTab(pPane) && !pPane->SaveToSettings())
            return false;
    return true;
}

// Answers true as soon as one object can be worked, and also when settings or jobs are absent,
// since then there is nothing to judge by. Example: one tool holding a pen and a page of cut lines
// only; HolderWorks is false for each object, so the result is false and the user gets the
// mismatch message.
bool CQV_MivoCutSettings2Dialog::ToolsLeaveSomethingToSend() const
{
    CQV_MivoCutterSettings* pSettings = GetCutterSettings();
    if (!pSettings || !m_pJobList)
        return true;
    // With two or more tools each object is checked against the tool it is assigned to; with
    // fewer, all are checked against the current tool, whatever m_Tool says.
    const bool perObject = pSettings->m_nToolCount >= 2;
    for (int64_t i = 0; i < m_pJobList->GetCount(); ++i) {
        const CUT_JOB* pJob = m_pJobList->GetAt(i);
        if (!pJob)
            continue;
        std::vector<CQV_MivoObject*> objects;
        pJob->CollectObjects(objects, 0);
        for (const CQV_MivoObject* o : objects) {
            // Objects outside the selection do not count when only the selection is cut, so a
            // matching but unselected object cannot let the send through.
            if (!o || (m_pJobList->m_bCutSelectedOnly && !o->m_Selected))
                continue;
            const CQV_MivoCutterSettingsToolData* pTool =
                pSettings->GetToolData(perObject ? o->m_Tool : pSettings->m_nCurrentTool);
            // A tool without data does not block the send, and m_bForceCutDraw makes the tool
            // accept an object whatever its holder.
            if (!pTool || pTool->m_bForceCutDraw || CQV_MivoControlCutPreviewData::HolderWorks(pTool->m_nHolder, o))
                return true;
        }
    }
    return false;
}

// Returns 1 for a code it handles and 0 for one it does not know, which lets a derived window tell
// the two apart. 'bLod' and 'bUod' count as handled although their handlers are empty in this
// class.
int CQV_MivoCutSettings2Dialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bCut"): OnCut(); break;
    case QV_FourCC("not!"): OnCancel(); break;
    case QV_FourCC("bPct"): OnPrintAndCut(); break;
    case QV_FourCC("bSav"): OnSaveCut(); break;
    case QV_FourCC("bOrg"): OnSetOrigin(); break;
    case QV_FourCC("bLzr"): OnLaserPreview(); break;
    case QV_FourCC("bLod"): OnLoadMat(); break;
    case QV_FourCC("bUod"): OnUnloadMat(); break;
    case QV_FourCC("bPrv"): OnCutOrder(); break;
    case QV_FourCC("bTgt"): OnTargetMode(); break;
    case QV_FourCC("bZms"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomSelection, 0, kCutSettingsZoomStep); break;
    case QV_FourCC("bZmf"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 0, kCutSettingsZoomStep); break;
    case QV_FourCC("bZmi"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomIn, 0, kCutSettingsZoomStep); break;
    case QV_FourCC("bZmo"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomOut, 0, kCutSettingsZoomStep); break;
    default: return 0;
    }
    return 1;
}

int CQV_MivoCutSettings2Dialog::OnStepper(uint64_t controlId, int step)
{
    // Steppers and ended edits reported to the window go to the General pane alone; 0 means not
    // handled.
    return m_pPaneGeneral ? m_pPaneGeneral->OnStepper(controlId, step) : 0;
}

int CQV_MivoCutSettings2Dialog::OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl)
{
    return m_pPaneGeneral ? m_pPaneGeneral->OnEditEnd(pNew, pOld, pControl) : 0;
}

void CQV_MivoCutSettings2Dialog::OnCut()
{
    // The code is padded with two spaces to four characters, and whoever compares it must use the
    // same padding, as OnSaveCut does.
    if (SaveToSettings())
        EndWithResult(QV_FourCC("ok  "));
}

// Stores nothing. The device's job is closed before the controller hears the answer.
void CQV_MivoCutSettings2Dialog::OnCancel()
{
    if (m_pDevice)
        m_pDevice->CloseJob();
    EndWithResult(QV_FourCC("not!"));
}

void CQV_MivoCutSettings2Dialog::OnPrintAndCut()
{
    // Only the General values: print and cut builds its own jobs.
    if (m_pPaneGeneral && HasTab(m_pPaneGeneral) && !m_pPaneGeneral->SaveToSettings())
        return;
    EndWithResult(QV_FourCC("bPct"));
}

void CQV_MivoCutSettings2Dialog::OnSaveCut()
{
    // The jobs must be stored and built before the save window opens. If the user leaves that
    // window without 'ok  ', this one stays open with its values already stored.
    if (!SaveToSettings())
        return;
    auto* pSave = new CQV_MivoCutterSaveCutDialog(m_pWorkspace, m_pDevice);
    const int64_t code = pSave->DoModal(GetAppInstance(), CQV_MivoCutterSaveCutDialog::kController, this,
                                        CQV_MivoCutterSaveCutDialog::kDialogNumber, nullptr);
    QV_DeleteDialog(pSave);
    if (code == int64_t(QV_FourCC("ok  ")))
        EndWithResult(QV_FourCC("bSav"));
}

void CQV_MivoCutSettings2Dialog::OnSetOrigin()
{
    if (SaveToSettings())
        EndWithResult(QV_FourCC("bOrg"));
}

void CQV_MivoCutSettings2Dialog::OnLaserPreview()
{
    if (SaveToSettings())
        EndWithResult(QV_FourCC("bLzr"));
}

void CQV_MivoCutSettings2Dialog::OnCutOrder()
{
    // The order is shown for the jobs just built; this window stays open.
    if (!SaveToSettings())
        return;
    CQV_MivoCutPathSorterDialog sorter(m_pData, m_pJobList);
    sorter.DoModal(GetAppInstance(), CQV_MivoCutPathSorterDialog::kController, this,
                   CQV_MivoCutPathSorterDialog::kDialogNumber, nullptr);
}

void CQV_MivoCutSettings2Dialog::OnTargetMode()
{
    // The preview holds the mode and the button merely follows it. The attach test is needed
    // because this class's AttachControls does not attach that button.
    const bool on = !m_preview.IsTargetMode();
    m_preview.SetTargetMode(on);
    if (!m_buttonTargetMode.IsNotAttached())
        m_buttonTargetMode.SetCheck(on);
    m_preview.Update(0);
}

// The window closes first, then the workspace panels refresh, then the controller is told. A
// second call still closes and refreshes but keeps the first code in m_nResult. After Cut, for
// instance, m_bAnswered is set, so DoModal does not add a 0.
void CQV_MivoCutSettings2Dialog::EndWithResult(int64_t code)
{
    EndDialog(code);
    if (m_pWorkspace) {
        m_pWorkspace->UpdatePropertiesPanel();
        m_pWorkspace->RefreshStylePresets();
    }
    // The controller hears one answer per run.
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    m_nResult = code;
    if (m_pCutUI)
        m_pCutUI->OnCutSettingsResult(code);
}

void CQV_MivoCutSettings2Dialog::OnPreviewChanged()
{
    m_preview.SetupForCutter(GetCutterModel());
    m_preview.Update(CQV_MivoControlCutPreview::kUpdateFit | CQV_MivoControlCutPreview::kUpdateFrame);
}

void CQV_MivoCutSettings2Dialog::RefreshPreview(int64_t flags)
{
    // Flags 3 rebuilds and fits, 2 fits the present data, and 0 just redraws. Clearing first keeps
    // objects from being listed twice.
    if (flags & 1) {
        m_previewData.Clear();
        if (m_pJobList)
            m_pJobList->m_CutByColor.m_ColorGroups.CollectIncluded(m_previewData.GetObjects());
        CQV_MivoCutterSettings* pSettings = GetCutterSettings();
        if (pSettings) {
            const int64_t tool = pSettings->m_nCurrentTool;
            // Only the current tool is previewed. With two tools, tool 1 current and a pen in it,
            // the list keeps tool 1's objects and then just the draw objects among them. With one
            // tool the assignment is ignored, and holders other than pen and blade filter nothing.
            if (pSettings->m_nToolCount >= 2)
                m_previewData.KeepTool(tool);
            const CQV_MivoCutterSettingsToolData* pTool = pSettings->GetToolData(tool);
            if (pTool && !pTool->m_bForceCutDraw) {
                if (pTool->m_nHolder == QV_HOLDER_PEN)
                    m_previewData.KeepDrawObjects();
                else if (pTool->m_nHolder == QV_HOLDER_BLADE)
                    m_previewData.RemoveDrawObjects();
            }
        }
    }
    m_preview.Update((flags & 2) ? CQV_MivoControlCutPreview::kUpdateFit : 0);
}

void CQV_MivoCutSettings2Dialog::UpdatePreviewSelection()
{
    CQV_MivoCutterSettings* pSettings = GetCutterSettings();
    m_previewData.SetSelectionOnly(pSettings && pSettings->m_bCutSelection);
    m_preview.Update(0);
}

// With redraw false only the flags change, so a caller can make further changes and update once.
void CQV_MivoCutSettings2Dialog::UpdatePreviewMirror(bool redraw)
{
    CQV_MivoCutterSettings* pSettings = GetCutterSettings();
    m_previewData.SetMirrorHorizontal(pSettings && pSettings->m_bMirrorH);
    m_previewData.SetMirrorVertical(pSettings && pSettings->m_bMirrorV);
    if (redraw)
        m_preview.Update(0);
}

void CQV_MivoCutSettings2Dialog::OnCutModeChanged(CQV_MivoCutterSettings::CUTMODE_TYPE)
{
    // The preview reads the cut mode from the device's settings, stored already.
    m_preview.Update(CQV_MivoControlCutPreview::kUpdateContent);
}

void CQV_MivoCutSettings2Dialog::AttachHelpView()
{
    AttachControl(QV_FourCC("uHlp"), &m_webHelp);
}

void CQV_MivoCutSettings2Dialog::ShowHelpPage(const char* pFileName)
{
    // AttachControls of this class leaves the help view out, so this does nothing until
    // AttachHelpView has run.
    if (!pFileName || m_webHelp.IsNotAttached())
        return;
    CQV_Path page;
    page.SetPathInFolder(m_pathHelpFolder, pFileName);
    m_webHelp.NavigateFile(page);
}

void CQV_MivoCutSettings2Dialog::SetupLayout()
{
    QV_RECT rect;
    GetWindowRect(&rect);
    m_rectOriginal[0] = double(rect.left);
    m_rectOriginal[1] = double(rect.top);
    m_rectOriginal[2] = double(rect.right);
    m_rectOriginal[3] = double(rect.bottom);
    // Recorded once per set-up, however often the window is set up.
    m_anchors.Clear();
    m_anchors.SetInitialSize(rect.Width(), rect.Height());
    // The four flags are move x, move y, grow width and grow height: both views keep their top
    // left corner and take up the added space.
    m_anchors.AddControl(&m_preview, false, false, true, true);
    m_anchors.AddControl(&m_previewScroll, false, false, true, true);
}

int CQV_MivoCutSettings2Dialog::OnSize(int64_t width, int64_t height)
{
    // Growth over the first size only: a smaller window moves nothing. Controls
    // the window's layout places follow it already.
    const int64_t dx = std::max<int64_t>(0, width - int64_t(m_rectOriginal[2] - m_rectOriginal[0]));
    const int64_t dy = std::max<int64_t>(0, height - int64_t(m_rectOriginal[3] - m_rectOriginal[1]));
    // These are totals against the recorded size, not steps since the last call. A window first
    // 800 wide gives 200 at 1000 and 0 at 700. Before SetupLayout has run no control is
    // registered, so nothing moves.
    m_anchors.OnSize(dx, dy);
    m_preview.Update(CQV_MivoControlCutPreview::kUpdateContent);
    return 0;
}
