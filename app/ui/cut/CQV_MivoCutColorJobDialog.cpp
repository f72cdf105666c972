/*
 * Shows one job of a job list before it is sent and returns the user's answer, cut, skip or stop,
 * as the dialog's result code. The first class binds the controls, fills the preview from the job
 * and handles zooming and resizing. The second joins it with the material controls, hides those
 * the job or cutter does not offer, and reloads everything job-specific in UpdateJob. Both find
 * their job through the list and a zero-based index, and both must cope with there being no such
 * job.
 */
#include "app/ui/cut/CQV_MivoCutColorJobDialog.h"

#include <algorithm>
#include <cstdio>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPen.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {
constexpr unsigned long kColorJobTitleText = 1448;
constexpr unsigned long kColorJobNumberText = 1449;
constexpr double kColorJobZoomStep = 0.1;
// The cut button's title: Cut, or Draw for a pen job.
constexpr unsigned long kColorJobCutTexts[] = {1060, 1061};
constexpr const char* kColorJobDefaultName = "<Default>";
constexpr uint32_t kColorJobPenKind = 1;

// The driver's cutter wins over the owner of the settings. The result is null when neither source
// has one, so users of it must test it.
CQV_MivoCutter* ColorJobCutter(CQV_MivoDevice* pDevice, CQV_MivoCutterSettings* pSettings)
{
    if (pDevice && pDevice->GetCutter())
        return pDevice->GetCutter();
    return pSettings ? pSettings->GetOwner() : nullptr;
}
} // namespace

// The index is stored unchecked; GetJob tests it on each call.
CQV_MivoCutColorJobDialog::CQV_MivoCutColorJobDialog(CQV_MivoData* pData, CQV_MivoDevice* pDevice,
                                                     CUT_JOB_LIST* pJobs, int64_t jobIndex,
                                                     CQV_MivoCutterSettings* pSettings)
    : m_previewScroll(), m_preview(pData, &m_previewScroll), m_pData(pData), m_pJobList(pJobs),
      m_pSettings(pSettings), m_pDevice(pDevice), m_JobIndex(jobIndex)
{
}

CQV_MivoCutColorJobDialog::~CQV_MivoCutColorJobDialog() = default;

int64_t CQV_MivoCutColorJobDialog::DoModal(CQV_AppInstance* pInstance, const char* pControllerClass, void* pParent,
                                           int64_t param, TQV_Delegate1<long>* pResultDelegate)
{
    const int64_t code = CQV_Dialog::DoModal(pInstance, pControllerClass, pParent, param, pResultDelegate);
    // A window that cannot be shown stops the send rather than cut unseen jobs.
    return code < 0 ? int64_t(QV_FourCC("bStp")) : code;
}

bool CQV_MivoCutColorJobDialog::OnInitDialog()
{
    // Binding comes first, since InitControls writes into the bound controls.
    AttachControls();
    InitControls();
    return true;
}

bool CQV_MivoCutColorJobDialog::AttachControls()
{
    AttachControl(QV_FourCC("uCol"), &m_imageColor);
    AttachControl(QV_FourCC("sJbt"), &m_textJobTitle);
    AttachControl(QV_FourCC("sJob"), &m_textJobNumber);
    const struct {
        uint64_t tag;
        CQV_ControlButton* button;
        const char* image;
    } zooms[] = {{QV_FourCC("bZmi"), &m_buttonZoomIn, "zoomin.icns"},
                 {QV_FourCC("bZmo"), &m_buttonZoomOut, "zoomout.icns"},
                 {QV_FourCC("bZms"), &m_buttonZoomSelection, "zoomselect.icns"},
                 {QV_FourCC("bZmf"), &m_buttonZoomFit, "zoomfit.icns"}};
    // A further zoom button needs a row in this table, an anchor in InitControls and a case in
    // OnCommand.
    for (const auto& z : zooms) {
        AttachControl(z.tag, z.button);
        z.button->SetImage(z.image, 0);
    }
    AttachControl(QV_FourCC("uPrs"), &m_previewScroll);
    AttachControl(QV_FourCC("uPrv"), &m_preview);
    return true;
}

// Yields null for a missing list or an index outside it. With 3 jobs, index 2 gives the last one
// and index 3 gives null.
CUT_JOB* CQV_MivoCutColorJobDialog::GetJob() const
{
    const int64_t count = m_pJobList ? m_pJobList->GetCount() : 0;
    return m_pJobList && m_JobIndex >= 0 && m_JobIndex < count ? m_pJobList->GetAt(m_JobIndex) : nullptr;
}

void CQV_MivoCutColorJobDialog::ShowJobPicture(const CUT_JOB& job)
{
    QV_RECT rect;
    m_imageColor.GetClientRect(&rect);
    CQV_Image swatch;
    // The size is held to at least 1 by 1, so a control with an empty area still asks for a valid
    // image. If the image cannot be created, the control keeps the picture it had.
    if (swatch.Create(std::max<long>(1, long(rect.Width())), std::max<long>(1, long(rect.Height())), 24)) {
        job.RenderPreview(swatch);
        m_imageColor.SetImage(swatch, 0);
    }
}

void CQV_MivoCutColorJobDialog::ShowJobNumber()
{
    const int64_t count = m_pJobList ? m_pJobList->GetCount() : 0;
    const CQV_String format(kColorJobNumberText);
    char number[128];
    // The index is shown counting from 1: index 2 of 5 jobs reads "3 / 5" with the fallback
    // format. A replacement text must likewise take two ints, position first and count second.
    // Longer results are cut to fit the buffer.
    std::snprintf(number, sizeof number, format.GetString() ? format.GetString() : "%d / %d", int(m_JobIndex + 1),
                  int(count));
    m_textJobNumber.SetText(number, false);
}

bool CQV_MivoCutColorJobDialog::InitControls()
{
    CUT_JOB* pJob = GetJob();
    if (pJob) {
        // Emptied before collecting, because the data is filled again for the same window in
        // UpdateJob and the objects would otherwise pile up.
        m_previewData.Clear();
        pJob->CollectObjects(m_previewData.GetObjects(), 0);
        ShowJobPicture(*pJob);
        // Jobs made by layer or material have no colour to show.
        if (!(pJob->m_nFlags & QV_JOB_COLOR))
            m_imageColor.Show(false);
        CQV_String title(kColorJobTitleText);
        // A job without a name leaves the title at its fixed text.
        if (const char* name = pJob->m_Name.GetString())
            title.Append(name);
        m_textJobTitle.SetTextString(title, false);
    } else {
        m_imageColor.Show(false);
    }
    // The list and the device are put into the data before the preview receives it below.
    m_previewData.SetJobList(m_pJobList);
    m_previewData.SetDevice(m_pDevice);
    ShowJobNumber();

    m_preview.SetData(&m_previewData, true);
    QV_RECT window;
    GetWindowRect(&window);
    // The reference size for OnSize, which measures growth against these four edges.
    m_rectOriginal[0] = double(window.left);
    m_rectOriginal[1] = double(window.top);
    m_rectOriginal[2] = double(window.right);
    m_rectOriginal[3] = double(window.bottom);
    // Dropped first so that a repeated setup does not register the controls twice. The preview and
    // its scroll view get the same flags, which keeps the two together on resizing.
    m_anchors.Clear();
    m_anchors.SetInitialSize(window.Width(), window.Height());
    m_anchors.AddControl(&m_preview, false, false, true, true);
    m_anchors.AddControl(&m_previewScroll, false, false, true, true);
    for (CQV_ControlButton* b : {&m_buttonZoomIn, &m_buttonZoomOut, &m_buttonZoomSelection, &m_buttonZoomFit})
        m_anchors.AddControl(b, true, true, false, false);
    // Fitting comes after the data is set, as it depends on what is to be shown.
    m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 1, kColorJobZoomStep);
    return true;
}

int CQV_MivoCutColorJobDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bCut"):
        // A save that fails leaves the window open, though the command still counts as handled.
        // Skip and stop close it without saving. The result code is the command itself, so a
        // caller compares it with the same tags.
        if (SaveToSettings())
            EndDialog(int64_t(command));
        return 1;
    case QV_FourCC("bSkp"):
    case QV_FourCC("bStp"): EndDialog(int64_t(command)); return 1;
    case QV_FourCC("bZmf"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 1, kColorJobZoomStep); return 1;
    case QV_FourCC("bZmi"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomIn, 1, kColorJobZoomStep); return 1;
    case QV_FourCC("bZmo"): m_preview.Zoom(CQV_MivoControlCutPreview::kZoomOut, 1, kColorJobZoomStep); return 1;
    case QV_FourCC("bZms"):
        m_preview.Zoom(CQV_MivoControlCutPreview::kZoomSelection, 1, kColorJobZoomStep);
        return 1;
    default: return 0;
    }
}

// Passes on only the growth in each direction. If the first size was 400 by 300, a resize to 500
// by 280 gives 100 and 0, so the controls follow the width and ignore the lost height.
int CQV_MivoCutColorJobDialog::OnSize(int64_t width, int64_t height)
{
    // Growth over the first size only: a smaller window keeps the recorded places.
    const int64_t dx = std::max<int64_t>(0, width - int64_t(m_rectOriginal[2] - m_rectOriginal[0]));
    const int64_t dy = std::max<int64_t>(0, height - int64_t(m_rectOriginal[3] - m_rectOriginal[1]));
    m_anchors.OnSize(dx, dy);
    // Runs after the anchors, so the preview is redrawn at its new size.
    m_preview.Update(CQV_MivoControlCutPreview::kUpdateContent);
    return 0;
}

// ---- the window of the tool sequence

CQV_MivoCutColorJobDialog4::CQV_MivoCutColorJobDialog4(CQV_MivoData* pData, CQV_MivoDevice* pDevice,
                                                       CUT_JOB_LIST* pJobs, int64_t jobIndex,
                                                       CQV_MivoCutterSettings* pSettings)
    : CQV_MivoCutColorJobDialog(pData, pDevice, pJobs, jobIndex, pSettings),
      CQV_MivoCutSettingsMaterialControls4(this, pData, ColorJobCutter(pDevice, pSettings))
{
    // Without a cutter the range members are left untouched here.
    if (m_pCutter) {
        m_pCutter->GetSpeedRange(&m_nSpeedMin, &m_nSpeedMax);
        m_pCutter->GetForceRange(&m_nPressureMin, &m_nPressureMax);
    }
}

bool CQV_MivoCutColorJobDialog4::OnInitDialog()
{
    m_bInitialized = true;
    // Needed already now, because the job's flags decide below which rows appear; UpdateJob
    // fetches it again later.
    m_pCurrentJob = GetJob();
    AttachControl(QV_FourCC("xTol"), &m_groupTool);
    m_groupTool.Show(true);
    // Named by class because both bases have methods of these names. The dialog's own controls are
    // bound later, through its OnInitDialog.
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    // A job whose objects keep their own presets offers only the tool and the material.
    const bool basicOnly = m_pCurrentJob && (m_pCurrentJob->m_nFlags & QV_JOB_ALL_PRESETS);
    // The job's flag outranks the feature word: when it is set, quality, passes, holder, speed and
    // pressure all disappear, even if the cutter supports them.
    if (!basicOnly && (m_nFeatures & QV_MATCTL_QUALITY))
        AttachQualityList();
    else
        HideAbsentControls({{QV_FourCC("sQul"), &m_staticQuality}, {QV_FourCC("mQul"), &m_comboQuality}});
    if (!basicOnly && (m_nFeatures & QV_MATCTL_PASSES))
        AttachPassesList();
    else
        HideAbsentControls({{QV_FourCC("sMul"), &m_staticMultiCut}, {QV_FourCC("mMul"), &m_comboMultiCut}});
    if (!basicOnly && (m_nFeatures & QV_MATCTL_HOLDER)) {
        AttachControl(QV_FourCC("xHol"), &m_groupHolder);
        AttachHolderControls();
        // The holder was chosen for the whole send; the window only shows it.
        m_comboHolder.Enable(false);
        m_comboHolderAuto.Enable(false);
        m_checkPromptForPenColorChange.Enable(false);
    } else {
        HideAbsentControls({{QV_FourCC("xHol"), &m_groupHolder}});
    }
    const bool speed = !basicOnly && (m_nFeatures & QV_MATCTL_SPEED);
    // Label, slider, value and stepper change together, so no part of the row is left behind on
    // its own.
    for (CQV_Control* c : std::initializer_list<CQV_Control*>{&m_staticSpeedLabel, &m_sliderSpeed, &m_staticSpeed,
                                                              &m_stepperSpeed})
        c->Show(speed);
    const bool pressure = !basicOnly && (m_nFeatures & QV_MATCTL_PRESSURE);
    for (CQV_Control* c : std::initializer_list<CQV_Control*>{&m_staticPressureLabel, &m_sliderPressure,
                                                              &m_staticPressure, &m_stepperPressure})
        c->Show(pressure);
    CQV_MivoCutColorJobDialog::OnInitDialog();
    // Must follow the base setup, whose job title it replaces with the name alone.
    UpdateJob();
    return true;
}

bool CQV_MivoCutColorJobDialog4::AttachControls()
{
    CQV_MivoCutColorJobDialog::AttachControls();
    AttachControl(QV_FourCC("bCut"), &m_buttonCut);
    AttachControl(QV_FourCC("sCol"), &m_staticColor);
    // Bound whatever the job's kind; UpdateJob decides which of them are visible.
    AttachControl(QV_FourCC("uPCl"), &m_imagePenColor);
    AttachControl(QV_FourCC("sPCl"), &m_staticPenColor);
    AttachControl(QV_FourCC("sPCn"), &m_staticPenColorName);
    return true;
}

// Brings the whole window in line with the job at the current index, so it can be called again
// when that index changes. With no job, the number is still written and the colour and pen
// controls are hidden.
void CQV_MivoCutColorJobDialog4::UpdateJob()
{
    m_pCurrentJob = GetJob();
    CUT_JOB* pJob = m_pCurrentJob;
    ShowJobNumber();
    const bool pen = pJob && pJob->m_nKind == kColorJobPenKind;
    if (pJob) {
        m_previewData.Clear();
        pJob->CollectObjects(m_previewData.GetObjects(), 0);
        // Set before the material controls load at the end, so that they load with this job's tool
        // already chosen.
        m_nTool = pJob->m_nToolIndex;
        if (pJob->m_pMaterialPreset && m_pCutter) {
            // Looks up the cutter's own entry for the job's preset and assigns it to the job's
            // objects, not merely to the preview. If it is not found, the objects keep the presets
            // they have.
            const int64_t index = m_pCutter->FindMaterialPreset(pJob->m_pMaterialPreset);
            if (CQV_MivoCutMaterialPreset* preset = index >= 0 ? m_pCutter->GetMaterialPreset(index) : nullptr)
                for (CQV_MivoObject* o : pJob->m_Objects)
                    if (o)
                        o->SetMaterialPreset(preset);
        }
        const char* name = pJob->m_Name.GetString();
        // A null name and an empty one are treated alike.
        m_textJobTitle.SetText(name && *name ? name : kColorJobDefaultName, false);
        ShowJobPicture(*pJob);
        if (pen) {
            m_bDrawMode = true;
            if (const CQV_MivoPen* p = pJob->m_pPen) {
                m_imagePenColor.SetPixels(p->m_Color);
                CQV_String penName(p->m_Name);
                // A pen "Red" from a set "Basic" reads "Red / Basic"; without a set name the
                // separator is left out too.
                if (const char* second = p->m_SetName.GetString(); second && *second) {
                    penName.Append(" / ");
                    penName.Append(second);
                }
                m_staticPenColorName.SetTextString(penName, false);
            }
        }
        m_buttonCut.SetTextId(kColorJobCutTexts[pen ? 1 : 0]);
    }
    // Tested apart from the pen kind, so a pen job made by colour shows both groups.
    const bool colour = pJob && (pJob->m_nFlags & QV_JOB_COLOR);
    m_staticColor.Show(colour);
    m_imageColor.Show(colour);
    for (CQV_Control* c : std::initializer_list<CQV_Control*>{&m_staticPenColor, &m_imagePenColor,
                                                              &m_staticPenColorName})
        c->Show(pen);
    m_previewData.SetJobList(m_pJobList);
    m_previewData.SetDevice(m_pDevice);
    m_preview.SetData(&m_previewData, true);
    // Comes after the tool, the presets and the preview data have been switched to this job.
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    // Fits again, since the zoom left from the earlier contents need not suit these.
    m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 1, kColorJobZoomStep);
}

int CQV_MivoCutColorJobDialog4::OnCommand(uint64_t command, int64_t* pResult)
{
    // The material controls get the first look; what they decline, such as the zoom and closing
    // commands, goes on to the dialog.
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    return CQV_MivoCutColorJobDialog::OnCommand(command, pResult);
}

int CQV_MivoCutColorJobDialog4::OnStepper(uint64_t controlId, int step)
{
    // The step counts as handled whichever control sent it.
    StepSlider(controlId, step);
    return 1;
}

bool CQV_MivoCutColorJobDialog4::SaveToSettings()
{
    // The class name is required: an unqualified call would come straight back to this method.
    return CQV_MivoCutSettingsMaterialControls4::SaveToSettings();
}
