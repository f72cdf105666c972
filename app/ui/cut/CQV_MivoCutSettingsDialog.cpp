/*
 * Runs the modal cut window and reports the user's choice through the code given to EndDialog.
 * OnInitDialog records the opening size, attaches the controls and only then loads the settings
 * into them. Cut, Print and Cut, and Cut order pass through SaveToSettings, which stores the
 * controls and rebuilds the job list from the included colour groups; when it returns false the
 * window stays open. The feature bits in m_nFeatures decide which optional views are attached,
 * refreshed or hidden, so they must be set before HideAbsentDialogViews runs.
 */
#include "app/ui/cut/CQV_MivoCutSettingsDialog.h"

#include <algorithm>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr double kZoomStep = 0.1;

}  // namespace

// Joins two feature words into one: m_Features2 fills the upper 32 bits, m_Features the lower.
// With m_Features2 = 1 and m_Features = 2 the result is 0x100000002. The cast comes before the
// shift so that the bits move within 64 bits. No device or no cutter gives 0.
uint64_t CQV_MivoCutSettingsDialog::CutterFeatureWord(const CQV_MivoDevice* pDevice)
{
    const CQV_MivoCutter* cutter = pDevice ? pDevice->GetCutter() : nullptr;
    return cutter ? (uint64_t(cutter->m_Features2) << 32) | cutter->m_Features : 0;
}

// The preview takes the address of m_previewScroll, so the scroll view must stay declared before
// the preview in the class. The job list is only pointed to and is not deleted here, so it must
// outlive the window.
CQV_MivoCutSettingsDialog::CQV_MivoCutSettingsDialog(CQV_MivoData* pDocument, CUT_JOB_LIST* pJobs,
                                                     CQV_MivoDevice* pDevice)
    : CQV_MivoCutSettingsGeneralControls(this, pDocument, pDevice), m_preview(pDocument, &m_previewScroll),
      m_pJobList(pJobs)
{
}

CQV_MivoCutSettingsDialog::~CQV_MivoCutSettingsDialog() = default;

int64_t CQV_MivoCutSettingsDialog::Run(void* pParent)
{
    return DoModal(QV_GetAppInstance(), ControllerName(), pParent, kDialogNumber, nullptr);
}

bool CQV_MivoCutSettingsDialog::OnInitDialog()
{
    QV_RECT rect;
    // Taken before the controls are set up: OnSize measures growth against this rectangle.
    GetWindowRect(&rect);
    m_rectLeft = long(rect.left), m_rectTop = long(rect.top), m_rectRight = long(rect.right),
    m_rectBottom = long(rect.bottom);
    // This class's version returns true in every case; the check serves derived windows that
    // override it. On failure the window ends with -1 and no settings are loaded.
    if (!InitDialogControls()) {
        EndDialog(-1);
        return false;
    }
    LoadFromSettings();
    return true;
}

bool CQV_MivoCutSettingsDialog::InitDialogControls()
{
    InitGeneralControls();
    if (m_nFeatures & kPreview)
        InitPreview();
    if (m_nFeatures & kPrintAndCut)
        AttachControl(QV_FourCC("bPct"), &m_buttonPrintAndCut);
    AttachControl(QV_FourCC("bCut"), &m_buttonCut);
    // Comes last because the attach steps can set feature bits, and a view whose bit is still
    // clear is hidden here.
    HideAbsentDialogViews();
    return true;
}

void CQV_MivoCutSettingsDialog::HideAbsentDialogViews()
{
    // What the flags leave out is not shown.
    if (!(m_nFeatures & kPreview))
        HideRow({{QV_FourCC("uPrs"), nullptr}, {QV_FourCC("bZmi"), &m_buttonZoomIn}, {QV_FourCC("bZmo"), &m_buttonZoomOut},
                 {QV_FourCC("bZms"), &m_buttonZoomSelection}, {QV_FourCC("bZmf"), &m_buttonZoomFit}});
    if (!(m_nFeatures & kPrintAndCut))
        HideRow({{QV_FourCC("bPct"), &m_buttonPrintAndCut}});
    if (!(m_nFeatures & kHelp))
        HideRow({{QV_FourCC("uHlp"), &m_webHelp}});
}

void CQV_MivoCutSettingsDialog::InitPreview()
{
    // Set here too, so that a direct call also keeps the views from being hidden and lets
    // LoadFromSettings refresh the preview.
    m_nFeatures |= kPreview;
    struct {
        uint64_t tag;
        CQV_ControlButton* button;
        const char* image;
    } const zooms[] = {{QV_FourCC("bZmi"), &m_buttonZoomIn, "zoomin.icns"},
                       {QV_FourCC("bZmo"), &m_buttonZoomOut, "zoomout.icns"},
                       {QV_FourCC("bZms"), &m_buttonZoomSelection, "zoomselect.icns"},
                       {QV_FourCC("bZmf"), &m_buttonZoomFit, "zoomfit.icns"}};
    for (const auto& z : zooms) {
        AttachControl(z.tag, z.button);
        z.button->SetImage(z.image, 0);
    }
    // Emptied first, so that a repeated call does not collect the same objects twice. Without a
    // job list the preview stays empty.
    m_previewData.Clear();
    if (m_pJobList)
        m_pJobList->m_CutByColor.m_ColorGroups.CollectIncluded(m_previewData.GetObjects());
    AttachControl(QV_FourCC("uPrs"), &m_previewScroll);
    AttachControl(QV_FourCC("uPrv"), &m_preview);
    m_anchors.Clear();
    m_anchors.AddControl(&m_preview, 0, 0, 1, 1);
    m_anchors.AddControl(&m_previewScroll, 0, 0, 1, 1);
    m_preview.SetData(&m_previewData, false);
    m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 0, kZoomStep);
}

void CQV_MivoCutSettingsDialog::AttachHelpView()
{
    m_nFeatures |= kHelp;
    AttachControl(QV_FourCC("uHlp"), &m_webHelp);
    m_webHelp.Show(true);
}

void CQV_MivoCutSettingsDialog::ShowHelpPage(const char* pFileName)
{
    // The name is resolved inside m_pathHelp, which must be set before the first call.
    CQV_Path page;
    page.SetPathInFolder(m_pathHelp, pFileName);
    m_webHelp.NavigateFile(page);
}

void CQV_MivoCutSettingsDialog::LoadFromSettings()
{
    CQV_MivoCutSettingsGeneralControls::LoadFromSettings();
    if (m_nFeatures & kPreview) {
        m_preview.SetData(&m_previewData, false);
        m_preview.Update(0);
    }
}

// On success the list holds exactly one job: three included groups end up as one job with the
// objects of all three. A missing list or no included group brings the message and false, although
// the general controls are already stored by then.
bool CQV_MivoCutSettingsDialog::SaveToSettings()
{
    if (!CQV_MivoCutSettingsGeneralControls::SaveToSettings())
        return false;
    if (m_pJobList && m_pJobList->m_CutByColor.m_ColorGroups.CountIncluded() > 0) {
        // Clearing keeps repeated saves, such as Cut order followed by Cut, from piling up jobs.
        // The colour groups are read after it, so Clear must leave m_CutByColor alone.
        m_pJobList->Clear();
        CUT_JOB* job = CUT_JOB::Init(0);
        m_pJobList->m_CutByColor.m_ColorGroups.CollectIncluded(job->m_Objects);
        m_pJobList->Add(job);
        return true;
    }
    CQV_MessageBoxOptions box(this, QV_MB_OK, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&box, 10000, 3093);
    return false;
}

void CQV_MivoCutSettingsDialog::RefreshPreview() { m_preview.Update(0); }

int CQV_MivoCutSettingsDialog::OnCommand(uint64_t command, int64_t*)
{
    // The general controls see the command first; what they handle does not reach the switch
    // below. The zoom cases break to the shared preview update, while the others return directly,
    // since they may have ended the window.
    if (CQV_MivoCutSettingsGeneralControls::OnCommand(command))
        return 1;
    switch (command) {
    case QV_FourCC("bCut"): OnCut(); return 1;
    case QV_FourCC("bPct"): OnPrintAndCut(); return 1;
    case QV_FourCC("bPrv"): OnCutOrder(); return 1;
    case QV_FourCC("not!"): OnCancel(); return 1;
    case QV_FourCC("bZmf"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 0, kZoomStep); break;
    case QV_FourCC("bZmi"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomIn, 0, kZoomStep); break;
    case QV_FourCC("bZmo"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomOut, 0, kZoomStep); break;
    case QV_FourCC("bZms"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomSelection, 0, kZoomStep); break;
    default: return 0;
    }
    m_preview.Update(0);
    return 1;
}

bool CQV_MivoCutSettingsDialog::RefuseWhileTesting()
{
    // The test's worker holds the port: a send now would share it.
    if (!Mivo_IsConnectionTestRunning())
        return false;
    Mivo_MessageBox(this, "Cut", "A connection test is running. Wait until it has ended, then cut.");
    return true;
}

void CQV_MivoCutSettingsDialog::OnCut()
{
    // Checked before saving, so that a refused cut leaves the settings and the job list as they
    // were.
    if (RefuseWhileTesting())
        return;
    if (SaveToSettings())
        EndDialog(int64_t(QV_FourCC("ok  ")));
}

bool CQV_MivoCutSettingsDialog::OnPrintAndCut()
{
    if (RefuseWhileTesting() || !SaveToSettings())
        return false;
    // Differs from OnCut only in the result code, by which the caller can tell the two apart.
    EndDialog(int64_t(QV_FourCC("bPct")));
    return true;
}

void CQV_MivoCutSettingsDialog::OnCancel() { EndDialog(int64_t(QV_FourCC("not!"))); }

void CQV_MivoCutSettingsDialog::OnCutOrder()
{
    // The sorter works on the job list, so the save must build the job first. The window stays
    // open afterwards.
    if (!SaveToSettings() || !m_pJobList || !m_pJobList->GetAt(0))
        return;
    CQV_MivoCutPathSorterDialog sorter(m_pDocument, m_pJobList);
    sorter.DoModal(QV_GetAppInstance(), CQV_MivoCutPathSorterDialog::kController, this,
                   CQV_MivoCutPathSorterDialog::kDialogNumber, nullptr);
}

// With a first size of 800 by 600, a resize to 900 by 550 gives dx = 100 and dy = 0.
int CQV_MivoCutSettingsDialog::OnSize(int64_t width, int64_t height)
{
    // Growth over the first size only: a smaller window moves nothing.
    const int64_t dx = std::max<int64_t>(0, width - (m_rectRight - m_rectLeft));
    const int64_t dy = std::max<int64_t>(0, height - (m_rectBottom - m_rectTop));
    m_anchors.OnSize(dx, dy);
    m_preview.Update(CQV_MivoControlCutPreview::kUpdateContent);
    return 0;
}
