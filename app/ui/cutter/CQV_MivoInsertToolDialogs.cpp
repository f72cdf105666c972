/*
 * Asks the user to put a pen or a blade in the cutter, with the speed and pressure to use. The
 * constructors read the ranges from the cutter and, in the newer prompts, pick the preset list;
 * OnInitDialog then attaches the controls and loads the settings, and ok ends the window only if
 * the save succeeded. In the newer prompts a shared job object draws the job's preview and, after
 * the save, copies the settings' tool record and preset into that job. The plain blade prompt just
 * shows a picture and ends on ok or cancel.
 */
#include "app/ui/cutter/CQV_MivoInsertToolDialogs.h"

#include <algorithm>
#include <cstdio>

#include <cairo.h>

#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

constexpr unsigned long kInsertJobTitleText = 1448;
constexpr unsigned long kInsertJobNumberText = 1449;
constexpr int32_t kPenPresetList = 2, kBladePresetList = 1;

// Without a cutter the four outputs are left untouched, so the callers' range members keep the
// values they had.
bool InsertRangesOf(CQV_MivoCutter* pCutter, int64_t* speedMin, int64_t* speedMax, int64_t* pressureMin,
                    int64_t* pressureMax)
{
    if (!pCutter)
        return false;
    pCutter->GetSpeedRange(speedMin, speedMax);
    pCutter->GetForceRange(pressureMin, pressureMax);
    return true;
}

// The blade picture of the bundle, drawn on white.
void InsertShowBladePicture(CQV_ControlImage& view)
{
    CQV_Path folder;
    cairo_surface_t* png = nullptr;
    if (QV_GetBundleResourcePath(&folder))
        png = cairo_image_surface_create_from_png((folder.GetPathString() + "/dovrel_blade.png").c_str());
    CQV_Image picture;
    // Cairo returns a surface even when the file can't be read and reports the failure in its
    // status, so a non-null pointer alone proves nothing.
    const bool read = png && cairo_surface_status(png) == CAIRO_STATUS_SUCCESS;
    if (read && picture.Create(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png), 32)) {
        const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
        // Cairo draws straight into the picture's own pixels. 32 bits are 4 bytes a pixel, so a
        // picture 100 pixels wide has rows of 400 bytes, which is the stride given here.
        cairo_surface_t* target =
            cairo_image_surface_create_for_data(picture.GetPixels(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cairo_t* cr = cairo_create(target);
        // White goes down first so that transparent parts of the PNG show white and not whatever
        // the new picture's memory holds.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        // The context and the target are released before the picture is handed on, so that cairo
        // has finished with its pixels.
        cairo_destroy(cr);
        cairo_surface_destroy(target);
        view.SetImage(picture, 0);
    } else {
        view.SetPixels(CQV_Color(uint32_t(0xffffff)));
    }
    // Also frees the error surface of a failed read; it is null only when the resource folder was
    // not found.
    if (png)
        cairo_surface_destroy(png);
}

void InsertPresetListMode(CQV_MivoCutter* pCutter, int32_t mode)
{
    if (CQV_MivoCutMaterialPresetManager* presets = pCutter ? pCutter->GetCurrentMaterialPresetManager() : nullptr)
        presets->SetListMode(mode);
}

}  // namespace

// ---- older pen prompt

CQV_MivoInsertPenSpDialog::CQV_MivoInsertPenSpDialog(const CQV_MivoPen* pPen, CQV_MivoData* pDocument,
                                                     CQV_MivoCutter* pCutter)
    : CQV_MivoInsertPenDialog(pPen), CQV_MivoCutSettingsMaterialControls(this, pDocument, pCutter)
{
    InsertRangesOf(pCutter, &m_nSpeedMin, &m_nSpeedMax, &m_nPressureMin, &m_nPressureMax);
}

bool CQV_MivoInsertPenSpDialog::OnInitDialog()
{
    CQV_MivoCutSettingsMaterialControls::AttachControls();
    InitPresetButtons();
    CQV_MivoCutSettingsMaterialControls::LoadFromSettings();
    return CQV_MivoInsertPenDialog::OnInitDialog();
}

int CQV_MivoInsertPenSpDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoCutSettingsMaterialControls::OnCommand(command))
        return 1;
    return CQV_MivoInsertPenDialog::OnCommand(command, pResult);
}

// ---- the job of the newer prompts

CUT_JOB* CQV_MivoInsertToolJob::ColourJob() const
{
    // The index counts from 0: in a list of 3 jobs, 0 to 2 are accepted, while -1 and 3 give null
    // like a list not grouped by colour.
    if (!m_pJobList || !m_pJobList->m_bByColor || m_nJobIndex < 0 || m_nJobIndex >= m_pJobList->GetCount())
        return nullptr;
    return m_pJobList->GetAt(m_nJobIndex);
}

void CQV_MivoInsertToolJob::ShowJob(CQV_ControlImage& swatch, CQV_ControlStaticText& title,
                                    CQV_ControlStaticText& number) const
{
    // With no colour job the three controls stay as the caller left them, so a caller must set
    // their default state beforehand.
    const CUT_JOB* job = ColourJob();
    if (!job)
        return;
    QV_RECT rect;
    swatch.GetClientRect(&rect);
    CQV_Image picture;
    // A client area with no width or height is raised to 1 pixel, so the preview is never asked
    // for at size zero.
    if (picture.Create(std::max<long>(1, long(rect.Width())), std::max<long>(1, long(rect.Height())), 24)) {
        job->RenderPreview(picture);
        swatch.SetImage(picture, 0);
    }
    // A job without the colour flag has its swatch hidden, but its title and number are still
    // filled in.
    swatch.Show((job->m_nFlags & QV_JOB_COLOR) != 0);
    CQV_String text(kInsertJobTitleText);
    text.Append(" ");
    if (const char* name = job->m_Name.GetString())
        text.Append(name);
    title.SetTextString(text, false);
    const CQV_String format(kInsertJobNumberText);
    char line[128];
    // The shown number counts from 1: index 0 in a list of 3 passes 1 and 3, which the fallback
    // format prints as "1 / 3". A resource text used as the format must take exactly two ints;
    // longer results are cut to fit the buffer.
    std::snprintf(line, sizeof line, format.GetString() ? format.GetString() : "%d / %d", int(m_nJobIndex + 1),
                  int(m_pJobList->GetCount()));
    number.SetText(line, false);
}

void CQV_MivoInsertToolJob::StoreIntoJob(CQV_MivoCutter* pCutter) const
{
    CUT_JOB* job = ColourJob();
    CQV_MivoCutterSettings* s = pCutter ? pCutter->GetSettings() : nullptr;
    // Needs a colour job, the cutter's settings and the job's colour flag; if one is missing the
    // job is left unchanged.
    if (!job || !s || !(job->m_nFlags & QV_JOB_COLOR))
        return;
    // A reference into the job, so the copy and the preset below change the job itself.
    CQV_MivoCutterSettingsToolData& data = job->GetToolData(job->m_nToolIndex);
    if (const CQV_MivoCutterSettingsToolData* tool = s->GetToolData(job->m_nToolIndex))
        data.CopyFrom(*tool);
    // Set after the copy, so the cutter's current preset is the one that stays, whatever the
    // copied record brought along.
    data.SetMaterialPreset(pCutter->GetCurrentMaterialPreset());
}

// ---- newer pen prompt

CQV_MivoInsertPenSpDialog4::CQV_MivoInsertPenSpDialog4(const CQV_MivoPen* pPen, CQV_MivoData* pDocument,
                                                       CQV_MivoCutter* pCutter, CUT_JOB_LIST* pJobs, int64_t jobIndex)
    : CQV_MivoInsertPenDialog(pPen), CQV_MivoCutSettingsMaterialControls4(this, pDocument, pCutter),
      m_Job(pJobs, jobIndex)
{
    InsertRangesOf(pCutter, &m_nSpeedMin, &m_nSpeedMax, &m_nPressureMin, &m_nPressureMax);
    // Done in the constructor, so the pen list is already chosen when OnInitDialog sets up and
    // loads the controls.
    InsertPresetListMode(pCutter, kPenPresetList);
}

bool CQV_MivoInsertPenSpDialog4::OnInitDialog()
{
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    AttachControl(QV_FourCC("sJbt"), &m_textJobTitle);
    AttachControl(QV_FourCC("sJob"), &m_textJobNumber);
    AttachOptionalGroups();
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    // The base paints the pen's plain colour into the same swatch, so ShowJob has to follow it or
    // its picture would be replaced.
    const bool shown = CQV_MivoInsertPenDialog::OnInitDialog();
    // The pen's swatch shows the job's colours when the jobs go by colour.
    m_Job.ShowJob(m_imageColor, m_textJobTitle, m_textJobNumber);
    return shown;
}

int CQV_MivoInsertPenSpDialog4::OnCommand(uint64_t command, int64_t* pResult)
{
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    return CQV_MivoInsertPenDialog::OnCommand(command, pResult);
}

bool CQV_MivoInsertPenSpDialog4::SaveControls()
{
    // The order matters: StoreIntoJob copies from the cutter's settings, so they must hold the new
    // values first. A failed save leaves the job untouched and keeps the window open.
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings())
        return false;
    m_Job.StoreIntoJob(m_pCutter);
    return true;
}

// ---- blade prompts

bool CQV_MivoInsertBladeDialog::OnInitDialog()
{
    AttachControl(QV_FourCC("uImg"), &m_imageBlade);
    InsertShowBladePicture(m_imageBlade);
    return true;
}

int CQV_MivoInsertBladeDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command != QV_FourCC("ok  ") && command != QV_FourCC("not!"))
        return 0;
    EndDialog(int64_t(command));
    return 1;
}

CQV_MivoInsertBladeDialog4::CQV_MivoInsertBladeDialog4(CQV_MivoData* pDocument, CQV_MivoCutter* pCutter,
                                                       CUT_JOB_LIST* pJobs, int64_t jobIndex)
    : CQV_MivoCutSettingsMaterialControls4(this, pDocument, pCutter), m_Job(pJobs, jobIndex)
{
    InsertRangesOf(pCutter, &m_nSpeedMin, &m_nSpeedMax, &m_nPressureMin, &m_nPressureMax);
    InsertPresetListMode(pCutter, kBladePresetList);
}

bool CQV_MivoInsertBladeDialog4::OnInitDialog()
{
    CQV_MivoCutSettingsMaterialControls4::AttachControls();
    CQV_MivoCutSettingsMaterialControls4::InitControls();
    AttachControl(QV_FourCC("uImg"), &m_imageBlade);
    AttachControl(QV_FourCC("uCol"), &m_imageJob);
    AttachControl(QV_FourCC("sJbt"), &m_textJobTitle);
    AttachControl(QV_FourCC("sJob"), &m_textJobNumber);
    AttachOptionalGroups();
    InsertShowBladePicture(m_imageBlade);
    // Hidden beforehand because ShowJob returns early without a colour job; the swatch then stays
    // hidden instead of showing empty.
    m_imageJob.Show(false);
    m_Job.ShowJob(m_imageJob, m_textJobTitle, m_textJobNumber);
    CQV_MivoCutSettingsMaterialControls4::LoadFromSettings();
    return true;
}

int CQV_MivoInsertBladeDialog4::OnCommand(uint64_t command, int64_t*)
{
    if (CQV_MivoCutSettingsMaterialControls4::OnCommand(command))
        return 1;
    if (command == QV_FourCC("ok  ")) {
        // Calls this class's override, so ok also updates the job. On failure the window stays
        // open, yet the command counts as handled.
        if (SaveToSettings())
            EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    return 0;
}

// Overrides the controls' own version, so a save started from that base class reaches the job as
// well as the settings.
bool CQV_MivoInsertBladeDialog4::SaveToSettings()
{
    if (!CQV_MivoCutSettingsMaterialControls4::SaveToSettings())
        return false;
    m_Job.StoreIntoJob(m_pCutter);
    return true;
}
