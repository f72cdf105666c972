/*
 * Shows one job of a job list in a window with a colour swatch, a title, a job number and a
 * zoomable preview, and ends with the user's choice for that job. InitControls gathers the job's
 * objects into m_previewData, hands that to the preview and records the window's first size, which
 * OnSize later measures growth against. OnCommand ends the window with the tag of the cut, skip or
 * stop button, and DoModal returns it to the caller.
 */
#include "app/ui/CQV_MivoCutColorJobDialog.h"

#include <algorithm>
#include <cstdio>

#include "app/cutting/CQV_MivoCutterSettings.h"
#include "app/cutting/CUT_JOB_LIST.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {
constexpr unsigned long kColorJobTitleText = 1448;
constexpr unsigned long kColorJobNumberText = 1449;
constexpr double kColorJobZoomStep = 0.1;
} // namespace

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
    // Button, tag and image stay together in one table row, so a new zoom button needs one row
    // here, a case in OnCommand and an entry in the anchor loop of InitControls.
    for (const auto& z : zooms) {
        AttachControl(z.tag, z.button);
        z.button->SetImage(z.image, 0);
    }
    AttachControl(QV_FourCC("uPrs"), &m_previewScroll);
    AttachControl(QV_FourCC("uPrv"), &m_preview);
    return true;
}

bool CQV_MivoCutColorJobDialog::InitControls()
{
    const int64_t count = m_pJobList ? m_pJobList->GetCount() : 0;
    // A missing list or an index outside it gives null instead of reaching GetAt. The window then
    // opens without swatch or job title, but the number and the preview are still set up.
    CUT_JOB* pJob = m_pJobList && m_JobIndex >= 0 && m_JobIndex < count ? m_pJobList->GetAt(m_JobIndex) : nullptr;
    if (pJob) {
        // Emptied first so that the preview holds the objects of this job alone.
        m_previewData.Clear();
        pJob->CollectObjects(m_previewData.GetObjects(), 0);
        QV_RECT rect;
        m_imageColor.GetClientRect(&rect);
        CQV_Image swatch;
        // The size is at least 1 by 1, so a swatch view with no area yet still asks for a valid
        // image. If Create fails, the view keeps whatever it showed.
        if (swatch.Create(std::max<long>(1, long(rect.Width())), std::max<long>(1, long(rect.Height())), 24)) {
            pJob->RenderPreview(swatch);
            m_imageColor.SetImage(swatch, 0);
        }
        // Jobs made by layer or material have no colour to show.
        if (!(pJob->m_nFlags & QV_JOB_COLOR))
            m_imageColor.Show(false);
        CQV_String title(kColorJobTitleText);
        // A job without a name leaves the title as the bare resource text.
        if (const char* name = pJob->m_Name.GetString())
            title.Append(name);
        m_textJobTitle.SetTextString(title, false);
    } else {
        m_imageColor.Show(false);
    }
    m_previewData.SetJobList(m_pJobList);
    m_previewData.SetDevice(m_pDevice);
    const CQV_String format(kColorJobNumberText);
    char number[128];
    // The resource text must take exactly two ints, which is why both values are cast. The index
    // counts from 0, so index 0 of 3 jobs reads "1 / 3" with the fallback format.
    std::snprintf(number, sizeof number, format.GetString() ? format.GetString() : "%d / %d", int(m_JobIndex + 1),
                  int(count));
    m_textJobNumber.SetText(number, false);

    // Comes after the objects, job list and device are in place. The preview is given the address
    // of a member, so m_previewData has to stay put while the window is up.
    m_preview.SetData(&m_previewData, true);
    QV_RECT window;
    GetWindowRect(&window);
    // Screen positions, of which OnSize uses the differences: right minus left is the first width,
    // bottom minus top the first height.
    m_rectOriginal[0] = double(window.left);
    m_rectOriginal[1] = double(window.top);
    m_rectOriginal[2] = double(window.right);
    m_rectOriginal[3] = double(window.bottom);
    m_anchors.Clear();
    // The anchors start from the same size as m_rectOriginal; if the two differed, the growth
    // passed by OnSize would not fit the recorded places.
    m_anchors.SetInitialSize(window.Width(), window.Height());
    m_anchors.AddControl(&m_preview, false, false, true, true);
    m_anchors.AddControl(&m_previewScroll, false, false, true, true);
    for (CQV_ControlButton* b : {&m_buttonZoomIn, &m_buttonZoomOut, &m_buttonZoomSelection, &m_buttonZoomFit})
        m_anchors.AddControl(b, true, true, false, false);
    // Done last, when the preview has its data.
    m_preview.Zoom(CQV_MivoControlCutPreview::kZoomFit, 1, kColorJobZoomStep);
    return true;
}

int CQV_MivoCutColorJobDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bCut"):
        // If SaveToSettings returns false the window stays open and nothing is cut yet; skip and
        // stop below close it without saving.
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

int CQV_MivoCutColorJobDialog::OnSize(int64_t width, int64_t height)
{
    // Growth over the first size only: a smaller window keeps the recorded places.
    const int64_t dx = std::max<int64_t>(0, width - int64_t(m_rectOriginal[2] - m_rectOriginal[0]));
    // With a first height of 400, a height of 460 gives 60 and one of 350 gives 0.
    const int64_t dy = std::max<int64_t>(0, height - int64_t(m_rectOriginal[3] - m_rectOriginal[1]));
    // Takes the whole growth since the window opened, not the step since the last call, so
    // repeated resizing does not add up errors.
    m_anchors.OnSize(dx, dy);
    // Follows the anchors, so the preview is refreshed at its new size.
    m_preview.Update(CQV_MivoControlCutPreview::kUpdateContent);
    return 0;
}
