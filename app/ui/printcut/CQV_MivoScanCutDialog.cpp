/*
 * Turns a photograph of a mat into a straightened picture on the page. In step 0 the user loads
 * the photograph and sets four corner handles, and OnOk straightens it into a temporary file. With
 * custom marks ticked, step 1 shows that file with a second set of handles for the marks;
 * otherwise the picture is placed at once. The step and both handle sets live in m_Handles, which
 * the preview and zoom controls share, so a change of step must be followed by ShowStep. Reading
 * and straightening go through RunJob, while page and controls are changed outside it.
 */
#include "app/ui/printcut/CQV_MivoScanCutDialog.h"

#include "app/bridges/CQV_MivoScanCutWindow.h"

#include <algorithm>
#include <memory>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoDocUnit.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/printcut/CQV_MivoScanCutMarks.h"
#include "app/ui/printcut/CQV_MivoScanCutWarp.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// The array reference takes exactly four characters and the terminator, so a tag of another length
// does not compile.
constexpr uint64_t Tag(const char (&s)[5]) { return QV_FourCC(s); }

constexpr unsigned long kTextNext = 1050, kTextOwnSize = 1053, kTextOk = 10026;
constexpr unsigned long kTextChoosePicture = 2172;
constexpr unsigned long kTitleError = 10000;
constexpr unsigned long kTextBadMatSize = 2994, kTextBadPhoto = 2995;
constexpr unsigned long kTextStatusRead = 3286, kTextStatusStraighten = 3287, kTextPlaceFailed = 3288;

// The box's unit and the factor from inch for the document's measuring unit; inches
// for a code that names none.
void UnitOfDocument(int32_t documentUnit, int32_t* pBoxUnit, double* pFactor)
{
    const CQV_MivoDocUnit unit = mivo_doc_unit::IsUnit(documentUnit) ? CQV_MivoDocUnit(documentUnit)
                                                                     : CQV_MivoDocUnit::Inch;
    *pBoxUnit = int32_t(mivo_doc_unit::BoxUnit(unit));
    *pFactor = mivo_doc_unit::PerInch(unit);
}

// A picture file at 32 bits per pixel; false when no reader takes it.
bool ReadPicture(const CQV_Path& path, CQV_Image* pImage)
{
    std::unique_ptr<CQV_MediaImporter> handler = QV_FindMediaImporter(path);
    if (!handler || !handler->CanImport(path) || !handler->Load(path))
        return false;
    // 32 bits are asked for because the loop below steps four bytes per pixel; a picture without
    // pixels or with an empty side counts as unreadable.
    if (!handler->GetImage(0, pImage, nullptr, 32) || !pImage->GetPixels() || pImage->GetWidth() == 0 ||
        pImage->GetHeight() == 0)
        return false;
    // The straightening takes the colours only; the preview shows them the same way,
    // so a mask or a key colour of the file (a PNG's background) hides nothing.
    for (unsigned long y = 0; y < pImage->GetHeight(); ++y) {
        // Each row is found through the row length, since rows may be padded beyond four bytes per
        // pixel.
        uint8_t* p = pImage->GetPixels() + size_t(y) * size_t(pImage->GetRowBytes());
        for (unsigned long x = 0; x < pImage->GetWidth(); ++x, p += 4)
            p[3] = 255;
    }
    pImage->SetHasAlpha(false);
    return true;
}

} // namespace

// The preview and zoom controls keep working on this object's m_Handles, so all three see the same
// step and handle positions.
CQV_MivoScanCutDialog::CQV_MivoScanCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoObject* pObjects)
    : m_ZoomPreview(&m_Handles), m_Preview(&m_Handles, &m_ZoomPreview), m_pWorkspace(pWorkspace), m_pObjects(pObjects)
{
    QV_RegisterScanCutWindow();
    // A file of this dialog's own in the private temporary folder: two dialogs never
    // share one. Without it the straightening fails in words.
    Mivo_MakeScanCutPicturePath(&m_PicturePath);
    m_Preview.AttachToScrollView(&m_PreviewScroll);
    if (m_pWorkspace)
        if (CQV_MivoControlMatUI* mat = m_pWorkspace->GetMatControl())
            mat->DeactivateTools();
}

CQV_MivoScanCutDialog::~CQV_MivoScanCutDialog()
{
    // Covers a dialog destroyed without passing through EndScanCut.
    RemovePicture();
    // m_pScanner stays null: nothing creates a scanner.
}

void CQV_MivoScanCutDialog::RemovePicture()
{
    // An empty path means that no temporary file name could be made, so there is nothing to
    // delete.
    if (!m_PicturePath.GetPathString().empty())
        m_PicturePath.DeleteFile();
}

// ---- opening

bool CQV_MivoScanCutDialog::AttachControls()
{
    AttachControl(Tag("uSts"), &m_PreviewScroll);
    AttachControl(Tag("uStv"), &m_Preview);
    m_PreviewScroll.SetContent(&m_Preview);
    // Several of these tags return as commands in OnCommand, so a changed tag has to change in
    // both places.
    const struct {
        uint64_t tag;
        CQV_Control* control;
    } rows[] = {
        {Tag("uZom"), &m_ZoomPreview},    {Tag("sNam"), &m_StaticName},     {Tag("bLod"), &m_ButtonLoad},
        {Tag("not!"), &m_ButtonCancel},   {Tag("ok  "), &m_ButtonOk},       {Tag("bPrv"), &m_ButtonPrevious},
        {Tag("mSiz"), &m_ComboSize},      {Tag("xSiz"), &m_GroupSize},      {Tag("sShf"), &m_StaticShift},
        {Tag("cMrk"), &m_CheckCustomMarks}, {Tag("bMtl"), &m_Swatches[0]},  {Tag("bMtr"), &m_Swatches[1]},
        {Tag("bMbl"), &m_Swatches[2]},    {Tag("bMbr"), &m_Swatches[3]},    {Tag("uHlp"), &m_Help},
        {Tag("bZmi"), &m_ButtonZoomIn},   {Tag("bZmo"), &m_ButtonZoomOut},  {Tag("bZmf"), &m_ButtonZoomFit},
        {Tag("eMtw"), &m_EditMatWidth},   {Tag("eMth"), &m_EditMatHeight},
    };
    for (const auto& row : rows)
        AttachControl(row.tag, row.control);
    return true;
}

bool CQV_MivoScanCutDialog::InitControls()
{
    CQV_Path hints, family;
    QV_GetApplicationFolderPath(&hints, "Hints");
    family.SetPathInFolder(hints, "karto");
    m_HintFolder.SetPathInFolder(family, "ScanCut");
    m_StaticName.SetText("", false);
    m_ComboSize.ResetContent();
    // The entries must keep the order of the paper numbers, because the 'mSiz' command uses the
    // selected index directly as the paper number. A paper without a title is the user's own size.
    for (int i = 0; i < kMivoScanCutPaperCount; ++i) {
        if (const char* title = Mivo_ScanCutPaperTitle(i))
            m_ComboSize.AddString(title);
        else
            m_ComboSize.AddStringId(kTextOwnSize);
    }
    m_ButtonZoomIn.SetImage("zoomin.icns", 0);
    m_ButtonZoomOut.SetImage("zoomout.icns", 0);
    m_ButtonZoomFit.SetImage("zoomfit.icns", 0);
    for (CQV_ControlEditBoxMeasure* box : {&m_EditMatWidth, &m_EditMatHeight}) {
        box->SetCharFilter(6);
        box->SetNotifyDialog(this, 0);
    }
    // Order of the swatches and the colours: top-left, top-right, bottom-left, bottom-right.
    for (int i = 0; i < 4; ++i) {
        CQV_Image swatch;
        // A swatch that cannot be made is skipped and the dialog still opens.
        if (!swatch.Create32(16, 16, 32))
            continue;
        const uint32_t c = kMivoScanCutCornerColours[i];
        uint8_t* px = swatch.GetPixels();
        // The colour's lowest byte goes into the pixel's first byte: 0x00112233 is stored as 33,
        // 22, 11 and then 255 for full opacity.
        for (int n = 0; n < 16 * 16; ++n, px += 4)
            px[0] = uint8_t(c), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c >> 16), px[3] = 255;
        m_Swatches[i].SetImage(swatch, QV_IMAGE_FILL_WIDTH);
    }
    return true;
}

bool CQV_MivoScanCutDialog::OnInitDialog()
{
    // The controls must be attached before InitControls and SetDefaults fill them.
    AttachControls();
    m_ZoomPreview.Show(true);
    InitControls();
    // The layout keeps the controls in place as the window is resized.
    GetWindowRect(&m_rcInit);
    SetDefaults();
    // Once the window is shown at its size, the picture fits its view.
    QV_PostToMainThread([this] {
        // The posted call can run after the dialog has gone, so it checks that the dialog is still
        // alive before it touches a member.
        if (QV_IsLiveDialog(this) && IsInModal()) {
            m_Preview.OnSizeChanged();
            m_Preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomFit, true, kZoomStep);
        }
    });
    return true;
}

void CQV_MivoScanCutDialog::SetDefaults()
{
    CQV_MivoData* document = m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
    int32_t unit = QV_UNIT_INCH;
    // The factor has to be set before ShowMatSize below, which multiplies by it.
    UnitOfDocument(document ? document->m_Units : 0, &unit, &m_fUnitFactor);
    m_EditMatWidth.SetUnits(unit, false);
    m_EditMatHeight.SetUnits(unit, false);
    m_ComboSize.SetCurSel(kOwnSizeEntry);
    m_CheckCustomMarks.SetCheck(true);
    // Without a document the size already in the members is shown.
    if (document)
        document->GetMatSize(&m_fMatWidth, &m_fMatHeight);
    ShowMatSize(m_fMatWidth, m_fMatHeight);
    // LoadPicture refuses an empty path, so OK stays disabled until a photograph has been loaded.
    ShowStep();
}

void CQV_MivoScanCutDialog::ShowMatSize(double fWidth, double fHeight)
{
    // The members keep inches and the boxes show the document's unit: at a factor of 25.4, a width
    // of 12 is shown as 304.8.
    m_EditMatWidth.SetDouble(0, 3, false, fWidth * m_fUnitFactor);
    m_EditMatHeight.SetDouble(0, 3, false, fHeight * m_fUnitFactor);
}

void CQV_MivoScanCutDialog::RetitleOk()
{
    // Only step 0 with custom marks has another step to follow; in the other cases OK places the
    // picture.
    m_ButtonOk.SetTextId(m_Handles.nStep == 0 && m_CheckCustomMarks.GetCheck() ? kTextNext : kTextOk);
}

void CQV_MivoScanCutDialog::ShowStep()
{
    // The caller sets the step first and this brings help page, picture and buttons in line with
    // it. Each call loads the picture again, which also puts the handles in use back at their
    // starting places.
    const bool marks = m_Handles.nStep == 1;
    CQV_Path page;
    Mivo_GetHelpFilePath(&Mivo_GetAppSettings(), marks ? "marks" : "intro", m_HintFolder, &page);
    m_Help.NavigateFile(page);
    if (marks) {
        LoadPicture(m_PicturePath);
        // The file was straightened for this mat size and the marks are set with it too, so the
        // size is locked while they are placed.
        m_EditMatWidth.Enable(false);
        m_EditMatHeight.Enable(false);
        m_ButtonPrevious.Enable(true);
        m_ButtonOk.SetTextId(kTextOk);
        return;
    }
    m_ButtonPrevious.Enable(false);
    // OK is available only while a readable photograph is loaded, since StraightenPicture needs
    // its pixels.
    m_ButtonOk.Enable(LoadPicture(m_PhotoPath));
    m_EditMatWidth.Enable(true);
    m_EditMatHeight.Enable(true);
    RetitleOk();
}

// ---- pictures

template <class Work>
bool CQV_MivoScanCutDialog::RunJob(unsigned long statusTextId, Work& work)
{
    // False means cancelled and nothing else: whether the work itself succeeded must come back
    // through the variables it captures.
    m_bLastJobCancelled = false;
    if (m_pWorkspace) {
        CQV_String status;
        status.LoadString(statusTextId);
        auto job = [&work](CQV_MivoProgress& progress) { work(&progress.m_bCancelled); };
        m_bLastJobCancelled = !m_pWorkspace->RunOnWorker(status, job);
        return !m_bLastJobCancelled;
    }
    // Without a workspace the work runs on the calling thread with a flag that is never set, so it
    // cannot be cancelled.
    const std::atomic<bool> never{false};
    work(&never);
    return true;
}

bool CQV_MivoScanCutDialog::LoadPicture(const CQV_Path& path)
{
    // A missing file clears the preview without running a job, so m_bLastJobCancelled keeps its
    // earlier value.
    if (path.GetPathString().empty() || !path.FileExists()) {
        m_Picture.Reset();
        m_Preview.SetPicture(nullptr);
        return false;
    }
    // The preview points at m_Picture, so the worker fills a local picture and the member is
    // replaced only after the job has ended.
    CQV_Image picture;
    bool read = false;
    auto work = [&](const std::atomic<bool>*) { read = ReadPicture(path, &picture); };
    // A cancelled read leaves the picture shown before in place, while a failed one below clears
    // it.
    if (!RunJob(kTextStatusRead, work))
        return false;
    if (!read) {
        m_Picture.Reset();
        m_Preview.SetPicture(nullptr);
        return false;
    }
    m_Picture.Copy(picture);
    m_Picture.SetHasAlpha(picture.HasAlpha());
    // The starting places depend on the picture's size, so this has to follow the copy.
    Mivo_ScanCutStartHandles(long(m_Picture.GetWidth()), long(m_Picture.GetHeight()), m_Handles.Current());
    m_Preview.SetPicture(&m_Picture);
    m_Preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomFit, true, kZoomStep);
    return true;
}

bool CQV_MivoScanCutDialog::ReadMatSize()
{
    const struct {
        CQV_ControlEditBoxMeasure* box;
        double* size;
    } rows[] = {{&m_EditMatWidth, &m_fMatWidth}, {&m_EditMatHeight, &m_fMatHeight}};
    // Both sides are collected before either is stored, so a bad height leaves the old width in
    // place as well.
    double read[2] = {m_fMatWidth, m_fMatHeight};
    for (int i = 0; i < 2; ++i) {
        double value = 0;
        if (!rows[i].box->GetDoubleChecked(&value))
            continue; // no number there: the size read before stays
        // Zero, negative and NaN are all refused.
        if (!(value > 0))
            return false;
        // Back to inches: 304.8 at a factor of 25.4 is stored as 12.
        read[i] = value / m_fUnitFactor;
    }
    m_fMatWidth = read[0];
    m_fMatHeight = read[1];
    return true;
}

void CQV_MivoScanCutDialog::ShowError(unsigned long textId)
{
    if (textId)
        Mivo_MessageBoxId(this, kTitleError, textId);
}

bool CQV_MivoScanCutDialog::StraightenPicture()
{
    // The pixels come from m_Picture; the path test also refuses a photograph whose file has been
    // removed since it was loaded.
    if (m_PhotoPath.GetPathString().empty() || !m_PhotoPath.FileExists() || !m_Picture.GetPixels()) {
        ShowError(kTextBadPhoto);
        return false;
    }
    if (!ReadMatSize()) {
        ShowError(kTextBadMatSize);
        return false;
    }
    SCANCUT_WARP_PARAMS request;
    // Set A holds the corners from step 0 as top-left, top-right, bottom-left, bottom-right, the
    // order of the swatches. Mixing up the last two would twist the picture.
    const double(*a)[2] = m_Handles.setA;
    std::copy(a[0], a[0] + 2, request.ptTL);
    std::copy(a[1], a[1] + 2, request.ptTR);
    std::copy(a[2], a[2] + 2, request.ptBL);
    std::copy(a[3], a[3] + 2, request.ptBR);
    request.fMatWidth = m_fMatWidth;
    request.fMatHeight = m_fMatHeight;
    request.fPixelsPerInch = kPixelsPerInch;
    request.pOutputPath = new CQV_Path(m_PicturePath);
    int error = kMivoScanCutOk;
    bool done = false;
    auto work = [&](const std::atomic<bool>* pCancel) {
        done = Mivo_RectifyMatPicture(request, m_Picture, &error, pCancel);
    };
    const bool finished = RunJob(kTextStatusStraighten, work);
    if (!finished || !done) {
        // What a cancelled or failed run may have left is not the picture asked for.
        RemovePicture();
        // A cancelled run ends silently, because the user asked for it; only a failed one is
        // explained.
        if (finished)
            ShowError(Mivo_ScanCutErrorTextId(error));
        return false;
    }
    return true;
}

// ---- commands

int CQV_MivoScanCutDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bLod"): {
        // LoadPicture may return without running a job, and a true left from an earlier job would
        // then be taken for a cancel below.
        m_bLastJobCancelled = false;
        CQV_FileDialogSettings settings;
        settings.m_Flags |= QV_FILEDIALOG_SET_TITLE;
        settings.m_Title.LoadString(kTextChoosePicture);
        static const char* const all[] = {"*.bmp", "*.gif", "*.jpg", "*.pct", "*.png", "*.psd", "*.tiff", "*.tga"};
        settings.m_Filters.AddFilter("All Images", 8, all, kQV_FilterAppend);
        for (const char* one : {"*.bmp", "*.gif", "*.jpg", "*.png"}) {
            const char* const patterns[] = {one};
            settings.m_Filters.AddFilter(one, 1, patterns, kQV_FilterAppend);
        }
        CQV_FileDialogResult result;
        CQV_FileDialogOpen panel;
        panel.DoModal(&settings, &result);
        if (!result.m_bValid || result.m_Path.GetPathString().empty())
            return 1;
        const CQV_Path previous = m_PhotoPath;
        // Set before loading, because ShowStep reads the photograph from this member.
        m_PhotoPath = result.m_Path;
        bool loaded = false;
        if (m_Handles.nStep != 0) {
            // A new photograph is straightened before its marks can be placed.
            m_Handles.nStep = 0;
            ShowStep();
            loaded = m_Picture.GetPixels() != nullptr;
        } else {
            loaded = LoadPicture(m_PhotoPath);
            m_ButtonOk.Enable(loaded);
        }
        if (m_bLastJobCancelled) {
            // The photograph shown stays the one in use.
            m_PhotoPath = previous;
            m_ButtonOk.Enable(m_Picture.GetPixels() != nullptr);
            return 1;
        }
        if (!loaded)
            ShowError(kTextBadPhoto);
        m_StaticName.SetText(m_PhotoPath.GetFilenameString(false).c_str(), false);
        return 1;
    }
    case QV_FourCC("bScn"):
        return 1;
    case QV_FourCC("bPrv"):
        // Stops at step 0 even when the command arrives there.
        m_Handles.nStep = std::max(m_Handles.nStep - 1, 0);
        ShowStep();
        return 1;
    case QV_FourCC("bZmf"):
        m_Preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomFit, true, kZoomStep);
        return 1;
    case QV_FourCC("bZmi"):
        m_Preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomIn, true, kZoomStep);
        return 1;
    case QV_FourCC("bZmo"):
        m_Preview.SetZoom(CQV_MivoControlScanCutPreview::kZoomOut, true, kZoomStep);
        return 1;
    case QV_FourCC("cMrk"):
        // The tick only changes the button's title here; OnOk reads it again when it decides
        // whether step 1 follows.
        RetitleOk();
        return 1;
    case QV_FourCC("mSiz"): {
        const int64_t entry = m_ComboSize.GetCurSel();
        double w = 0, h = 0;
        // A listed paper fills the boxes and locks them. The members take the new size only when
        // ReadMatSize runs on OK.
        if (Mivo_ScanCutPaperSize(int(entry), &w, &h)) {
            ShowMatSize(w, h);
            m_EditMatWidth.Enable(false);
            m_EditMatHeight.Enable(false);
        } else if (entry == kOwnSizeEntry) {
            m_EditMatWidth.Enable(true);
            m_EditMatHeight.Enable(true);
        }
        return 1;
    }
    case QV_FourCC("not!"):
        EndScanCut(int64_t(QV_FourCC("not!")));
        return 1;
    case QV_FourCC("ok  "):
        OnOk();
        return 1;
    default:
        return 0;
    }
}

int CQV_MivoScanCutDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    for (CQV_ControlEditBoxMeasure* box : {&m_EditMatWidth, &m_EditMatHeight}) {
        double value = 0;
        // The number is written back to its own box in the box's format and unit, with no
        // conversion. Text without a number stays as typed, and the mat size is not stored here.
        if (pControl == box && box->GetDoubleChecked(&value))
            box->SetDouble(0, 3, false, value);
    }
    return 0;
}

bool CQV_MivoScanCutDialog::OnClose()
{
    // Closing the window takes the same way out as the cancel button, so the temporary picture is
    // removed and the workspace is told.
    EndScanCut(int64_t(QV_FourCC("not!")));
    return true;
}

int CQV_MivoScanCutDialog::OnSize(int64_t, int64_t)
{
    m_Preview.OnSizeChanged();
    return 0;
}

void CQV_MivoScanCutDialog::OnOk()
{
    // OK passes here twice when custom marks are ticked: the first press straightens and moves to
    // step 1, the second skips this block and places the picture.
    if (m_Handles.nStep == 0) {
        if (!StraightenPicture())
            return;
        if (m_CheckCustomMarks.GetCheck()) {
            m_Handles.nStep = 1;
            ShowStep();
            return;
        }
    }
    // By now m_PicturePath holds the straightened picture, whichever step led here.
    if (!ReadMatSize()) {
        ShowError(kTextBadMatSize);
        return;
    }
    // A null workspace gives a null page as well, so m_pWorkspace can be used unchecked after this
    // test.
    CQV_MivoPage* page = m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr;
    if (!page) {
        ShowError(kTextPlaceFailed);
        return;
    }
    // The file is read on the worker; the image records are written here.
    CQV_Image decoded;
    bool read = false;
    auto work = [&](const std::atomic<bool>*) { read = CQV_MivoObjectImage::DecodePictureFile(m_PicturePath, decoded); };
    if (!RunJob(kTextStatusRead, work))
        return;
    auto image = std::make_unique<CQV_MivoObjectImage>();
    if (!read || !image->LoadFromDecoded(m_PicturePath, decoded)) {
        ShowError(kTextPlaceFailed);
        return;
    }
    // Until the page has accepted the object, the unique_ptr still owns it and frees it on this
    // failure.
    if (!m_pWorkspace->AddObjectToPage(image.get(), 0, 0, 0)) {
        ShowError(kTextPlaceFailed);
        return;
    }
    image.release(); // the page's now
    // Set B holds the mark places from step 1. The marks change only after the picture is on the
    // page, so a failed placement leaves the page's marks as they were.
    Mivo_ScanCutSetPageMarks(page, m_CheckCustomMarks.GetCheck(), m_Handles.setB, m_fMatWidth, m_fMatHeight);
    EndScanCut(int64_t(QV_FourCC("ok  ")));
}

void CQV_MivoScanCutDialog::EndScanCut(int64_t code)
{
    // The common end for OK, cancel and a closed window: the temporary file goes first, then the
    // modal run ends, and the workspace hears the code last.
    RemovePicture();
    EndDialog(code);
    if (m_pWorkspace)
        m_pWorkspace->OnModalDialogEnd(code);
}
