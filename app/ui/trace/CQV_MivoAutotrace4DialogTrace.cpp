// The auto-trace dialog's pixel work: reading the picture, the filter chain, the
// jobs on the workspace's worker, the trace and how its result is coloured,
// scaled, placed, collected, saved and handed to the page.
//
// A job's worker only reads the settings and writes the dialog's pictures and its
// job result; the windows (preview, palette, texts) change on the GUI thread once
// the worker has been joined.

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "app/trace/CQV_TraceBitmap4Color.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_ImagePalette.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/imagefilters/CQV_ImageFilterBlackWhite.h"
#include "toolkit/imagefilters/CQV_ImageFilterClosestColor.h"
#include "toolkit/imagefilters/CQV_ImageFilterDespeckle.h"
#include "toolkit/imagefilters/CQV_ImageFilterGrayscale.h"
#include "toolkit/imagefilters/CQV_ImageFilterMedian.h"
#include "toolkit/imagefilters/CQV_ImageFilterQuantize.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Ids of texts in the string resources. The kTitle and kText values are passed in pairs to the
// message boxes; the others are loaded with LoadString as object names and as the status line of a
// running job.
constexpr unsigned long kTitleNothing = 10000, kTextNothing = 3020;
constexpr unsigned long kTitleContinue = 3199, kTextContinue = 3200;
constexpr unsigned long kTextImageLayerName = 1148, kTextOutlineName = 1060;
constexpr unsigned long kTextStatusTrace = 3293, kTextStatusFilters = 3294;
constexpr unsigned long kTitleSaveFailed = 10001, kTextSaveFailed = 3295;

// A null flag means the run cannot be cancelled, as when RunFilters calls the chain directly on
// the GUI thread. Relaxed order is enough because the flag is only polled: no other data is handed
// over through it, and results are read after the worker has ended.
bool Cancelled(const std::atomic<bool>* pCancel)
{
    return pCancel != nullptr && pCancel->load(std::memory_order_relaxed);
}

// Exact comparison, point by point from the first one and with no tolerance. The same outline
// started at another point or run the other way round does not count as equal.
bool SameSubPath(const CQV_MivoSubPath& a, const CQV_MivoSubPath& b)
{
    if (a.m_Points.size() != b.m_Points.size())
        return false;
    for (size_t i = 0; i < a.m_Points.size(); ++i) {
        const CQV_MivoPoint& p = *a.m_Points[i];
        const CQV_MivoPoint& q = *b.m_Points[i];
        if (p.x != q.x || p.y != q.y || p.kind != q.kind)
            return false;
    }
    return true;
}

// Drops every sub-path that repeats an earlier one of the same shape, in the
// whole tree.
void RemoveDuplicatePaths(CQV_MivoObject* pObject)
{
    // Children come first, and each object is compared only with its own sub-paths, so equal
    // shapes in two different objects both stay.
    if (!pObject)
        return;
    for (CQV_MivoObject* child : pObject->m_Children)
        RemoveDuplicatePaths(child);
    CQV_MivoPathList& list = pObject->m_PathList;
    // Repeats are collected first and removed afterwards, because subs refers to the list's own
    // vector and removing during the loops would shift the indexes. The break enters a sub-path
    // once even if it equals several earlier ones: of three equal paths the first stays and two
    // are removed.
    std::vector<CQV_MivoSubPath*> repeats;
    const std::vector<CQV_MivoSubPath*>& subs = list.SubPaths();
    for (size_t i = 0; i < subs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameSubPath(*subs[i], *subs[j])) {
                repeats.push_back(subs[i]);
                break;
            }
    for (CQV_MivoSubPath* sub : repeats)
        list.RemoveSubPath(sub);
    if (!repeats.empty())
        pObject->OnPathsChanged();
}

// The object drawn at the picture's resolution, on white or on a clear ground.
bool DrawObjectPicture(CQV_MivoObject* pObject, long width, long height, double dpiX, double dpiY, double x, double y,
                       bool onWhite, CQV_Image* pImage)
{
    CQV_MivoGfxContext context;
    if (!context.Create(width, height, QV_GFX_KIND_ARGB32))
        return false;
    if (onWhite) {
        cairo_t* cr = context.GetCairo();
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    // Drawing units are 96 to the inch, while x and y are in inches. The shift is given in those
    // units, so it has to follow the scaling: with x = 2 and 300 dpi, 192 units become 600 pixels,
    // and the object's left edge lands on pixel column 0.
    context.Scale(dpiX / 96.0, dpiY / 96.0);
    context.Translate(-x * 96.0, -y * 96.0);
    pObject->Draw(context, 0x80803, nullptr, nullptr);
    return context.CopyToImage(pImage) && pImage->GetPixels();
}

} // namespace

// ---- the source

bool CQV_MivoAutotrace4Dialog::ReadSourceFile(CQV_Image* pImage, double* pDpiX, double* pDpiY) const
{
    return ReadPictureFile(m_SourcePath, pImage, pDpiX, pDpiY);
}

// The output values are written only once the picture has been decoded, and either resolution
// pointer may be null. The 32 bits asked for are a precondition of the code that later reads alpha
// at byte x * 4 + 3.
bool CQV_MivoAutotrace4Dialog::ReadPictureFile(const CQV_Path& path, CQV_Image* pImage, double* pDpiX, double* pDpiY)
{
    std::unique_ptr<CQV_MediaImporter> handler = QV_FindMediaImporter(path);
    if (!handler || !handler->CanImport(path) || !handler->Load(path))
        return false;
    long w = 0, h = 0;
    handler->GetSize(&w, &h);
    // The tracer's own bound: a bigger picture is refused before it is decoded.
    if (w <= 0 || h <= 0 || int64_t(w) * h > CQV_TraceBitmap4::kMaxTracePixels)
        return false;
    if (!handler->GetImage(0, pImage, nullptr, 32) || !pImage->GetPixels())
        return false;
    long dx = 72, dy = 72;
    handler->GetResolution(&dx, &dy);
    // A file that gives no usable resolution counts as 72 dpi. RunTrace and AddTraceResult divide
    // by these values, so they must never be zero.
    if (pDpiX)
        *pDpiX = dx > 0 ? double(dx) : 72.0;
    if (pDpiY)
        *pDpiY = dy > 0 ? double(dy) : 72.0;
    return true;
}

bool CQV_MivoAutotrace4Dialog::LoadImage(const CQV_Path& path, bool fromSelection)
{
    // The picture is read into a local image first, so a failure leaves pixels, sizes, resolution
    // and path of the current source as they were.
    CQV_Image image;
    double dpiX = 72.0, dpiY = 72.0;
    if (!ReadPictureFile(path, &image, &dpiX, &dpiY)) {
        // The source in use stays.
        m_bLoadFailed = true;
        return false;
    }
    m_SourceImage.Copy(image);
    m_SourceImage.SetHasAlpha(image.HasAlpha());
    // File size and working size start out equal. Only the working size changes when ApplyFilters
    // resamples; the file size stays the base for NeedsWorkerForFilters.
    m_nWorkingWidth = m_nFileWidth = int64_t(m_SourceImage.GetWidth());
    m_nWorkingHeight = m_nFileHeight = int64_t(m_SourceImage.GetHeight());
    m_fDpiX = dpiX;
    m_fDpiY = dpiY;
    m_fDpiScaleX = dpiX / qv_measure_unit::kPointsPerInch;
    m_fDpiScaleY = dpiY / qv_measure_unit::kPointsPerInch;
    // A new picture starts at its own size.
    m_pSettings->nResamplePercent = 100;
    m_ComboResample.SetCurSel(0);
    m_bResamplePending = false;
    // The old filter output belongs to the previous picture. m_bFiltersDirty is not touched here,
    // and outside alpha tracing ApplyFilters builds a new output only while that flag is set.
    m_TraceInput.Reset();
    m_nSourceKind = fromSelection ? kSourceSelection : kSourceFile;
    m_SourcePath = path;
    m_bLoadFailed = false;
    return true;
}

bool CQV_MivoAutotrace4Dialog::RenderObjectPicture(CQV_MivoObject* pObject, long width, long height, double dpiX,
                                                   double dpiY, double x, double y)
{
    // On white, as the brightness and colour modes read it; the alpha channel comes
    // from a second drawing on a clear ground, so that a picture with transparency can
    // still be traced by its alpha.
    CQV_Image flat, clear;
    if (!DrawObjectPicture(pObject, width, height, dpiX, dpiY, x, y, true, &flat) ||
        !DrawObjectPicture(pObject, width, height, dpiX, dpiY, x, y, false, &clear))
        return false;
    bool transparent = false;
    for (long row = 0; row < height; ++row) {
        uint8_t* out = flat.GetPixelPtr(0, row);
        const uint8_t* alpha = clear.GetPixelPtr(0, row);
        for (long col = 0; col < width; ++col) {
            // Colours stay as blended with white; only the alpha byte comes from the second
            // drawing. A single value other than 255 is enough to keep the alpha channel in the
            // saved PNG.
            out[col * 4 + 3] = alpha[col * 4 + 3];
            transparent = transparent || alpha[col * 4 + 3] != 255;
        }
    }
    if (transparent)
        return QV_SaveImagePng(flat, m_SelectionPath);
    // An opaque picture carries no alpha channel, so its alpha check goes off.
    CQV_Image opaque;
    return CQV_Image::CopyRect(flat, 24, &opaque, nullptr, 255) && QV_SaveImagePng(opaque, m_SelectionPath);
}

CQV_String CQV_MivoAutotrace4Dialog::SourceFileName(bool withExtension) const
{
    return CQV_String(m_SourcePath.GetFilenameString(!withExtension).c_str());
}

// ---- the filter chain

bool CQV_MivoAutotrace4Dialog::IsCropped() const
{
    // An empty rectangle means no crop. Otherwise only the size is compared with the working
    // picture: for 800 x 600 pixels, a rectangle of 800 x 300 is a crop and one of 800 x 600 is
    // not.
    if (m_rcCrop.right == m_rcCrop.left || m_rcCrop.bottom == m_rcCrop.top)
        return false;
    return m_rcCrop.right - m_rcCrop.left != m_nWorkingWidth || m_rcCrop.bottom - m_rcCrop.top != m_nWorkingHeight;
}

// Never below 100, so a setting of zero cannot lead to a division by zero in RunTrace or
// AddTraceResult.
int64_t CQV_MivoAutotrace4Dialog::ResampleFactor() const { return std::max<int64_t>(100, m_pSettings->nResamplePercent); }

bool CQV_MivoAutotrace4Dialog::ApplyFilters(const std::atomic<bool>* pCancel)
{
    // Builds m_TraceInput from m_SourceImage: resampling if pending, then either the alpha picture
    // or the optional grey and high-pass step, the mode's filter and the median. The result is
    // made in a local image and moved over at the end, so a cancelled or failed run keeps the
    // previous input. True is also returned when there was nothing to do.
    CQV_TraceBitmapSettings& s = *m_pSettings;
    m_LastFilterThread = std::this_thread::get_id();
    int64_t level = 0;
    if (s.nMode == kModeColors)
        level = s.nColors;
    else if (s.nMode == kModeOneColor)
        level = static_cast<int64_t>(s.fColorTolerance);
    else
        level = static_cast<int64_t>(s.fThreshold * 255.0);

    // Resampling first, so that alpha tracing works at the size the final scale assumes.
    if (m_bResamplePending) {
        // Resampling starts from the file and not from the current pixels, so going from 200 to
        // 150 percent does not scale an already scaled picture and add up losses.
        CQV_Image reread;
        double dx = 0, dy = 0;
        if (ReadSourceFile(&reread, &dx, &dy)) {
            const int64_t p = s.nResamplePercent;
            // The product is formed in 64 bits before the division, which cuts off: a width of 801
            // at 150 percent becomes 1201.
            if (p != 100)
                reread.Resize(static_cast<unsigned long>(int64_t(reread.GetWidth()) * p / 100),
                              static_cast<unsigned long>(int64_t(reread.GetHeight()) * p / 100), false);
            // Stopping here leaves both the source and m_bResamplePending untouched, so the next
            // run resamples again.
            if (Cancelled(pCancel))
                return false;
            if (reread.GetPixels()) {
                m_SourceImage.Copy(reread);
                m_SourceImage.SetHasAlpha(reread.HasAlpha());
                m_nWorkingWidth = int64_t(m_SourceImage.GetWidth());
                m_nWorkingHeight = int64_t(m_SourceImage.GetHeight());
                // The crop is kept as fractions while the size changes and is turned back into
                // pixels here, rounded and held within the picture. With a new width of 1201, a
                // left edge of 0.25 becomes 300 and a right edge of 1.0 becomes 1201.
                auto back = [](double fraction, int64_t size) {
                    return long(std::min<int64_t>(size, int64_t(fraction * double(size) + 0.5)));
                };
                m_rcCrop.left = back(m_CropFractions[0], m_nWorkingWidth);
                m_rcCrop.top = back(m_CropFractions[1], m_nWorkingHeight);
                m_rcCrop.right = back(m_CropFractions[2], m_nWorkingWidth);
                m_rcCrop.bottom = back(m_CropFractions[3], m_nWorkingHeight);
                // This may run on the worker, which must not touch the windows. The flag tells
                // ShowResampledSource and RefreshPreview on the GUI thread that the preview still
                // has to follow.
                m_bSourceResampled = true;
            }
        }
        m_bResamplePending = false;
    }
    const unsigned long w = m_SourceImage.GetWidth(), h = m_SourceImage.GetHeight();
    // Without pixels there is nothing to filter; this is not a stop, so the answer is true.
    if (!m_SourceImage.GetPixels() || w == 0 || h == 0)
        return true;

    CQV_Image output;
    // This branch comes before the dirty check and therefore runs on each call. It replaces the
    // mode's filter, the high-pass step and the median altogether.
    if (s.nMode == kModeThreshold && s.bUseAlpha) {
        // The whole picture: the tracer takes the crop out itself.
        if (!output.Create(w, h, 8))
            return false;
        for (unsigned long y = 0; y < h; ++y) {
            const uint8_t* in = m_SourceImage.GetPixelPtr(0, long(y));
            uint8_t* out = output.GetPixelPtr(0, long(y));
            for (unsigned long x = 0; x < w; ++x) {
                // Alpha is turned round so that opaque parts become dark: with level 127, alpha
                // 200 gives 55 and is kept, while alpha 100 gives 155, lies above the level and
                // becomes white (255).
                const int clear = 255 - in[x * 4 + 3];
                out[x] = clear <= level ? uint8_t(clear) : 255;
            }
        }
        if (Cancelled(pCancel))
            return false;
        output.MovePixelsTo(&m_TraceInput);
        m_bFiltersDirty = false;
        return true;
    }

    if (!m_bFiltersDirty)
        return true;
    // input may later point to highPass, so both helper images are declared outside the block
    // below and live until the mode's filter has read them. If any step of the grey chain fails,
    // input still points to the source and the mode's filter works on that.
    const CQV_Image* input = &m_SourceImage;
    CQV_Image grey, highPass;
    if (s.bHighPass || s.bLowPass) {
        CQV_ImageFilterGrayscale toGrey;
        CQV_ImageFilterHighPass filter;
        filter.SetRadius(double(s.nHighPassRadius));
        if (grey.Create(w, h, 8) && toGrey.Apply(&m_SourceImage, &grey) && highPass.Create(w, h, 8) &&
            filter.FilterImage(&grey, &highPass))
            input = &highPass;
        if (Cancelled(pCancel))
            return false;
    }
    bool made = false;
    switch (s.nMode) {
    case kModeColors: {
        CQV_ImageFilterQuantize2 quantize;
        // The palette copy further down has room for 256 entries; the colour count is held between
        // 2 and 255 whatever the setting says.
        quantize.SetColors(std::clamp<int64_t>(level, 2, 255));
        made = quantize.QuantizeImage(input, &output);
        s.EnableAllColors();
        break;
    }
    case kModeOneColor: {
        CQV_ImageFilterClosestColor closest;
        closest.SetThreshold(long(level));
        // Only the low 24 bits are used. RunTrace masks the same setting in the same way, so the
        // colour searched for is also the one the shapes receive.
        closest.SetColor(static_cast<uint32_t>(s.nTargetColor & 0xFFFFFF));
        made = output.Create(w, h, 8) && closest.FilterImage(input, &output);
        break;
    }
    default: {
        CQV_ImageFilterBlackWhite blackWhite;
        blackWhite.SetThreshold(long(level));
        made = output.Create(w, h, 8) && blackWhite.Apply(input, &output);
        break;
    }
    }
    // m_TraceInput and m_bFiltersDirty are still as before at this point, so the next run starts
    // the chain again.
    if (!made || Cancelled(pCancel))
        return false;
    if (s.bDespeckle) {
        // The median works on the output of the mode's filter, not on the source, so it sees the
        // already reduced picture.
        CQV_ImageFilterMedian2 median;
        median.ApplyInPlace(&output);
        if (Cancelled(pCancel))
            return false;
    }
    // The pixels move; the palette (colour mode) is copied, as the image owns it.
    CQV_ImagePalette* palette = nullptr;
    // Inside this block, made is the palette pointer and hides the bool of the same name. Each
    // entry takes four bytes, of which the fourth stays zero, and the count is capped so that the
    // fixed buffer cannot overflow.
    if (const CQV_ImagePalette* made = output.GetPalette()) {
        const long count = std::min<long>(made->GetCount(), 256);
        uint8_t colours[4 * 256] = {};
        for (long i = 0; i < count; ++i) {
            colours[4 * i] = made->m_Colors[size_t(i)]->red;
            colours[4 * i + 1] = made->m_Colors[size_t(i)]->green;
            colours[4 * i + 2] = made->m_Colors[size_t(i)]->blue;
        }
        palette = new CQV_ImagePalette;
        palette->SetColors(colours, count);
    }
    output.MovePixelsTo(&m_TraceInput);
    m_TraceInput.SetPalette(palette);
    m_bFiltersDirty = false;
    return true;
}

bool CQV_MivoAutotrace4Dialog::NeedsWorkerForFilters() const
{
    // The size after resampling, from the picture file's size.
    const int64_t p = ResampleFactor();
    const int64_t w = m_nFileWidth * p / 100, h = m_nFileHeight * p / 100;
    return w * h > kMaxGuiFilterPixels;
}

void CQV_MivoAutotrace4Dialog::ShowResampledSource()
{
    // The flag is only read here. RefreshPreview clears it, since it needs it afterwards to choose
    // between a new zoom and a plain refresh.
    if (!m_bSourceResampled)
        return;
    m_Preview.SetSourceImage(&m_SourceImage);
    m_StaticSize.SetTextFormat(false, "(%lld x %lld)", static_cast<long long>(m_nWorkingWidth),
                               static_cast<long long>(m_nWorkingHeight));
}

void CQV_MivoAutotrace4Dialog::RunFilters(bool refresh)
{
    if (!m_SourceImage.GetPixels())
        return;
    // The answer of RunJob is not needed: after a cancel the trace input is the one before, and
    // the preview is refreshed from that. OnWorkerThread stores no trace for this job, so
    // OnWorkerThreadDone is not called.
    if (NeedsWorkerForFilters()) {
        RunJob(kJobFilters);
    } else {
        // RunJob does the same on the other path. The old trace no longer matches once the filters
        // run again.
        m_Preview.SetTracedObject(nullptr, false);
        ApplyFilters(nullptr);
    }
    ShowResampledSource();
    if (refresh)
        RefreshPreview();
}

void CQV_MivoAutotrace4Dialog::ShowFilteredImage()
{
    if (IsCropped())
        m_Preview.SetFilteredImageCropped(&m_TraceInput);
    else
        m_Preview.SetFilteredImage(&m_TraceInput);
    // The palette view lists the colours of the trace input, so it has to follow in colour mode
    // only.
    if (m_pSettings->nMode == kModeColors) {
        m_Palette.Refresh();
        m_PaletteScroll.UpdateDocumentSize();
        m_Palette.OnResize();
    }
}

void CQV_MivoAutotrace4Dialog::RefreshPreview()
{
    m_StaticOutOfDate.Show(true);
    m_Preview.SetTracedObject(nullptr, false);
    ShowFilteredImage();
    // After a resampling the picture has another size, so the zoom is set anew; otherwise the
    // user's view stays. Clearing the flag at the end makes this happen once per resampling.
    if (m_bSourceResampled)
        m_Preview.Zoom(2, true, 0.1);
    else
        m_Preview.Refresh(0);
    m_bSourceResampled = false;
}

// ---- jobs

bool CQV_MivoAutotrace4Dialog::RunJob(int64_t code)
{
    // Prepares everything a job reads, runs it and returns after the worker has ended, so the
    // caller may use m_pJobResult at once. On true the result, which can be null, waits there for
    // OnWorkerThreadDone; on false it has been deleted.
    m_bLastJobCancelled = false;
    delete m_pJobResult;
    m_pJobResult = nullptr;
    // The worker never reaches the preview; what it shows of the old trace goes now.
    m_Preview.SetTracedObject(nullptr, false);
    m_pSettings->bWriteSvg = false;
    // RunTrace reads this flag to choose between the preview's look and coordinates and those of
    // the page.
    m_pSettings->bPreview = code == kJobPreview;
    // The worker must not ask an object of the page for its position, so it is copied here. For a
    // picture from a file it stays 0, 0, and the later shifts by it have no effect.
    m_SourceObjectX = m_SourceObjectY = 0;
    if (m_pSourceObject)
        m_pSourceObject->GetPosition(&m_SourceObjectX, &m_SourceObjectY);
    m_WorkerParams.m_Value = code;
    bool finished = true;
    if (m_pWorkspace) {
        auto work = [this, code](CQV_MivoProgress& progress) { OnWorkerThread(code, &progress.m_bCancelled); };
        CQV_String status;
        status.LoadString(code == kJobFilters ? kTextStatusFilters : kTextStatusTrace);
        finished = m_pWorkspace->RunOnWorker(status, work);
    } else {
        // No workspace, no window to keep drawn: the job still runs apart and is joined.
        std::atomic<bool> never{false};
        // The thread holds references to never and this, which is sound only because it is joined
        // inside the same block.
        std::thread worker([this, code, &never] { OnWorkerThread(code, &never); });
        worker.join();
    }
    // Cancel can arrive when the tracer has already delivered an object, so a result may exist
    // here and has to be freed.
    if (!finished) {
        m_bLastJobCancelled = true;
        delete m_pJobResult;
        m_pJobResult = nullptr;
    }
    return finished;
}

void CQV_MivoAutotrace4Dialog::OnWorkerThread(int64_t code, const std::atomic<bool>* pCancel)
{
    // Runs on the worker, except that the windows are left alone throughout. Jobs that trace
    // filter first if the input is out of date; if that fails or is stopped, m_pJobResult stays
    // null, as RunJob set it.
    if (code == kJobFilters) {
        ApplyFilters(pCancel);
        return;
    }
    if (m_bFiltersDirty && !ApplyFilters(pCancel))
        return;
    m_pJobResult = RunTrace(pCancel);
}

void CQV_MivoAutotrace4Dialog::StartPreviewTrace()
{
    if (!m_SourceImage.GetPixels())
        return;
    if (RunJob(kJobPreview))
        OnWorkerThreadDone(kJobPreview);
    // Also needed after a cancel: the chain may have replaced the source with the resampled
    // picture before it was stopped.
    ShowResampledSource();
}

void CQV_MivoAutotrace4Dialog::StartFinalTrace()
{
    if (!m_SourceImage.GetPixels())
        return;
    if (RunJob(kJobFinal))
        OnWorkerThreadDone(kJobFinal);
}

void CQV_MivoAutotrace4Dialog::StartSaveTrace(const CQV_Path& path)
{
    if (!m_SourceImage.GetPixels())
        return;
    // Stored before the job starts, because OnWorkerThreadDone reads it to write the file once the
    // trace is there.
    m_JobSavePath = path;
    if (RunJob(kJobSave))
        OnWorkerThreadDone(kJobSave);
}

// The caller owns the returned object. Null stands for a cancel, an error code from the tracer or
// a trace without anchors; m_nTraceCode keeps the tracer's answer.
CQV_MivoObject* CQV_MivoAutotrace4Dialog::RunTrace(const std::atomic<bool>* pCancel)
{
    CQV_TraceBitmapSettings& s = *m_pSettings;
    const bool cropped = IsCropped();
    const long iw = long(m_TraceInput.GetWidth()), ih = long(m_TraceInput.GetHeight());
    // A crop the picture no longer holds (a new picture, a resampling) is the whole picture.
    CQV_Rect<long> crop = m_rcCrop;
    // Each far edge is limited to at least its near edge, so the size cannot become negative. A
    // crop from 500 to 700 on a picture 400 wide becomes 400 to 400, which is empty and is
    // replaced by the whole picture. Its left and top are then 0, so the crop shift at the end
    // moves nothing.
    crop.left = std::clamp(crop.left, 0L, iw);
    crop.right = std::clamp(crop.right, crop.left, iw);
    crop.top = std::clamp(crop.top, 0L, ih);
    crop.bottom = std::clamp(crop.bottom, crop.top, ih);
    if (crop.right == crop.left || crop.bottom == crop.top)
        crop = CQV_Rect<long>(0, 0, iw, ih);
    s.rcCrop = crop;
    CQV_MivoObject* object = nullptr;
    const bool colours = s.nMode == kModeColors;
    if (colours) {
        CQV_TraceBitmap4Color tracer;
        tracer.SetCancelFlag(pCancel);
        m_nTraceCode = tracer.TraceImage(m_TraceInput, m_SvgPath, s);
        object = tracer.m_pResult;
    } else {
        CQV_TraceBitmap4 tracer;
        tracer.SetCancelFlag(pCancel);
        m_nTraceCode = tracer.TraceImage(m_TraceInput, m_SvgPath, s);
        object = tracer.m_pResult;
    }
    // The flag is checked as well as the code, since Cancel may come after the tracer has finished
    // with 0.
    if (m_nTraceCode != 0 || Cancelled(pCancel)) {
        delete object;
        return nullptr;
    }
    // Nothing traced is no result.
    if (object && object->CountAnchors(true) == 0) {
        delete object;
        return nullptr;
    }
    if (!object)
        return nullptr;
    const bool preview = s.bPreview;
    // Colour traces keep the colours the tracer gave them. The other modes are coloured here: a
    // red outline for the preview, stroke and fill in the target colour or black for the page.
    // Duplicates are removed in these modes only.
    if (!colours) {
        if (preview) {
            object->SetStrokeType(1);
            object->SetStrokeColor(CQV_Color(COLOR_PRESET_RED));
        } else {
            const CQV_Color colour = s.nMode == kModeOneColor
                                         ? CQV_Color(static_cast<uint32_t>(s.nTargetColor & 0xFFFFFF))
                                         : CQV_Color(COLOR_PRESET_BLACK);
            object->SetStrokeColor(colour);
            object->SetFillColor(colour);
            object->SetStrokeType(1);
            object->SetFillType(1);
        }
        if (s.bRemoveDuplicates)
            RemoveDuplicatePaths(object);
    }
    if (!preview) {
        // Pixels become page units of 96 to the inch at the picture's real size. At 300 dpi and
        // 200 percent the factor is 96 / 600 = 0.16, so 600 pixels become 96 units, one inch.
        const double f = double(ResampleFactor()) / 100.0;
        object->Scale(kMivoXfStore, 96.0 / (m_fDpiX * f), 96.0 / (m_fDpiY * f));
        if (m_pSourceObject)
            object->Translate(kMivoXfStore, m_SourceObjectX, m_SourceObjectY);
        // The shift is in inches and follows the scaling, so it is not scaled itself. With the
        // same numbers, a crop starting at pixel 600 moves the shapes by 600 / 2 / 300 = 1 inch.
        if (cropped)
            object->Translate(kMivoXfStore, double(crop.left) / f / m_fDpiX, double(crop.top) / f / m_fDpiY);
    } else if (cropped) {
        // The preview stays at one unit per pixel, so the crop's offset is divided by 96 only and
        // resolution and resampling play no part.
        object->Translate(kMivoXfStore, double(crop.left) / 96.0, double(crop.top) / 96.0);
    }
    return object;
}

void CQV_MivoAutotrace4Dialog::OnWorkerThreadDone(int64_t code)
{
    // The result is taken out of the member first, so that a later RunJob does not delete an
    // object that has been handed on.
    CQV_MivoObject* result = m_pJobResult;
    m_pJobResult = nullptr;
    switch (code) {
    case kJobFinal:
        m_Preview.SetSourceImage(&m_SourceImage);
        // The dialog stays open when nothing usable came out, so the user can change the settings
        // and try again.
        if (!AddTraceResult(result))
            return;
        if (m_CheckContinue.GetCheck()) {
            CQV_MessageBoxOptions options(this, QV_MB_NO_YES | QV_MB_INFORMATIONAL, nullptr, nullptr);
            Mivo_ShowMessageBoxId(&options, kTitleContinue, kTextContinue);
            OnContinuePromptAnswer(int64_t(options.m_Result));
            return;
        }
        InsertResult();
        EndAutoTrace(int64_t(QV_FourCC("ok  ")));
        return;
    case kJobSave: {
        if (!AddTraceResult(result) || !m_pResult)
            return;
        // The file gets a copy; the dialog keeps its result for a later OK.
        CQV_MivoObject* copy = m_pResult->Clone(0xFFFF, 0xFFFF);
        if (!copy)
            return;
        auto document = std::make_unique<CQV_MivoData>(nullptr);
        auto* page = new CQV_MivoPage(document.get());
        document->AddPage(page);
        page->AddObject(copy, 1, nullptr);
        copy->SetPosition(0, 0);
        copy->SetName(SourceFileName(true));
        copy->SetLibrary(SourceFileName(true));
        CQV_MivoObjectExporterSvg exporter;
        CQV_MivoObjectExporterOptions options;
        // Without a document the page's content sets the file's size: the result's own
        // width and height, whatever a mat (upright, at least an inch) would make of it.
        if (!exporter.ExportFile(nullptr, page, m_JobSavePath, &options))
            Mivo_MessageBoxId(this, kTitleSaveFailed, kTextSaveFailed);
        return;
    }
    case kJobPreview: {
        ShowFilteredImage();
        // A trace without a result is shown as well: the count becomes 0 and the old shapes stay
        // away.
        m_nLastNodeCount = result ? result->CountAnchors(true) : 0;
        m_Preview.SetTracedObject(result, true);
        m_StaticNodes.SetTextFormat(false, "%lld", static_cast<long long>(m_nLastNodeCount));
        m_StaticOutOfDate.Show(false);
        m_SvgPath.DeleteFile();
        return;
    }
    default:
        delete result;
        RefreshPreview();
        return;
    }
}

void CQV_MivoAutotrace4Dialog::PlaceLikeSelection(CQV_MivoObject* pObject) const
{
    if (!pObject || !m_pSourceObject)
        return;
    // The cast needs m_pSourceObject to be an image object; nothing checks that here.
    auto* picture = static_cast<const CQV_MivoObjectImage*>(m_pSourceObject);
    const double dpiX = picture->m_DpiX > 0 ? double(picture->m_DpiX) : 72.0;
    const double dpiY = picture->m_DpiY > 0 ? double(picture->m_DpiY) : 72.0;
    double x = 0, y = 0;
    // The position is read before the scaling, which may move the object. Its distance from the
    // selection's corner is then scaled by the same factor: at 144 dpi, with 72 points to the
    // inch, an x of 3 and a corner at 1 give (3 - 1) * 72 / 144 + 1 = 2.
    pObject->GetPosition(&x, &y);
    const double sx = m_SourceObjectX, sy = m_SourceObjectY;
    pObject->Scale(kMivoXfStore, qv_measure_unit::kPointsPerInch / dpiX, qv_measure_unit::kPointsPerInch / dpiY);
    pObject->SetPosition((x - sx) * qv_measure_unit::kPointsPerInch / dpiX + sx, (y - sy) * qv_measure_unit::kPointsPerInch / dpiY + sy);
}

// Takes over pObject in every case: on true it is part of m_pResult, on false it was null or has
// been deleted. The first trace builds the result; once the user has chosen to continue, further
// ones are added to it.
bool CQV_MivoAutotrace4Dialog::AddTraceResult(CQV_MivoObject* pObject)
{
    if (!pObject) {
        Mivo_MessageBoxId(this, kTitleNothing, kTextNothing);
        return false;
    }
    CQV_TraceBitmapSettings& s = *m_pSettings;
    const int64_t percent = ResampleFactor();
    if (m_nAcceptedTraces < 1) {
        // A result kept from a save makes way for this one.
        delete m_pResult;
        m_pResult = nullptr;
        if (s.bAddImageLayer) {
            QV_IMAGE_CROP rect{m_rcCrop.left, m_rcCrop.top, m_rcCrop.right, m_rcCrop.bottom};
            // The image layer is loaded from the file, which has not been resampled, so the crop
            // goes back to the file's pixels: at 200 percent a left edge of 300 becomes 150.
            if (percent != 100) {
                rect.left = rect.left * 100 / percent;
                rect.top = rect.top * 100 / percent;
                rect.right = rect.right * 100 / percent;
                rect.bottom = rect.bottom * 100 / percent;
            }
            auto image = std::make_unique<CQV_MivoObjectImage>();
            // The unique_ptr frees the image on this way out, while pObject has to be deleted by
            // hand. m_pResult is null by now.
            if (!image->LoadFromFile(m_SourcePath, IsCropped() ? &rect : nullptr)) {
                delete pObject;
                return false;
            }
            if (m_pSourceObject)
                image->Translate(kMivoXfStore, m_SourceObjectX, m_SourceObjectY);
            image->Translate(kMivoXfStore, double(rect.left) / m_fDpiX, double(rect.top) / m_fDpiY);
            auto* group = new CQV_MivoObjectGroup();
            CQV_String name;
            name.LoadString(kTextImageLayerName);
            image->SetName(name);
            group->AddChild(image.release());
            // The group takes the trace's name before the trace itself is renamed to the outline
            // text below.
            group->SetName(pObject->m_Name);
            name.LoadString(kTextOutlineName);
            pObject->SetName(name);
            pObject->SetFillType(0);
            pObject->SetCutDrawType(3);
            group->AddChild(pObject);
            // The finished group is fitted to the selected object's size and place as a whole, so
            // PlaceLikeSelection is not used on this path.
            if (m_pSourceObject) {
                double w = 0, h = 0;
                m_pSourceObject->GetSize(&w, &h);
                group->SetSize(w, h);
                group->SetPosition(m_SourceObjectX, m_SourceObjectY);
            }
            m_pResult = group;
        } else {
            if (m_nSourceKind == kSourceSelection)
                PlaceLikeSelection(pObject);
            m_pResult = pObject;
        }
        return true;
    }
    // A single shape cannot hold children, so the first trace is wrapped in a group when the
    // second arrives. Later traces find a container and are added directly.
    if (!m_pResult->IsContainer()) {
        auto* group = new CQV_MivoObjectGroup();
        group->AddChild(m_pResult);
        m_pResult = group;
    }
    if (m_nSourceKind == kSourceSelection)
        PlaceLikeSelection(pObject);
    m_pResult->AddChild(pObject);
    return true;
}

void CQV_MivoAutotrace4Dialog::OnContinuePromptAnswer(int64_t answer)
{
    // Only the confirming answer continues; any other one places what has been collected and ends
    // the dialog.
    if (answer != int64_t(QV_FourCC("ok  "))) {
        InsertResult();
        EndAutoTrace(int64_t(QV_FourCC("ok  ")));
        return;
    }
    // The traces collected so far belong to this picture.
    if (m_nAcceptedTraces < 1)
        m_ButtonInput.Enable(false);
    // From now on AddTraceResult adds to m_pResult instead of replacing it.
    ++m_nAcceptedTraces;
}

bool CQV_MivoAutotrace4Dialog::InsertResult()
{
    // On false m_pResult still belongs to the dialog. The pointer is cleared only after the page
    // has accepted the object, so there is one owner at any time.
    if (!m_pResult || !m_pWorkspace)
        return false;
    m_pResult->SetName(SourceFileName(true));
    m_pResult->SetLibrary(SourceFileName(true));
    uint32_t flags = 0;
    if (m_pSettings->bAddImageLayer && m_nSourceKind == kSourceFile)
        flags |= CQV_MivoWorkspaceHost::kAddAtPlacementPoint;
    if (!m_pWorkspace->AddObjectToPage(m_pResult, flags, 0, 0))
        return false;
    m_pResult = nullptr;  // the page's now
    return true;
}

std::string CQV_MivoAutotrace4Dialog::SaveNameStem() const
{
    // A selected picture is named after the file it came from, not after the
    // temporary copy the dialog traces.
    std::string stem;
    // The file path of the selected image comes first, then the object's name without its
    // extension, so "photo.png" gives "photo". If both are empty, the name is "trace".
    if (m_nSourceKind == kSourceSelection && m_pSourceObject) {
        const auto* picture = static_cast<const CQV_MivoObjectImage*>(m_pSourceObject);
        if (!picture->m_SourcePath.GetPathString().empty())
            stem = picture->m_SourcePath.GetFilenameString(true);
        else if (const char* name = m_pSourceObject->m_Name.GetString())
            stem = std::filesystem::path(name).stem().string();
    } else {
        stem = m_SourcePath.GetFilenameString(true);
    }
    return stem.empty() ? std::string("trace") : stem;
}

void CQV_MivoAutotrace4Dialog::SaveSvg()
{
    CQV_FileDialogSettings settings;
    settings.m_Flags |= QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_PRESET_NAME;
    settings.m_FileName = CQV_String((SaveNameStem() + ".svg").c_str());
    static const char* const patterns[] = {"*.svg"};
    settings.m_Filters.AddFilter("SVG", 1, patterns, kQV_FilterAppend);
    CQV_Path path;
    if (!RunFilePanel(true, settings, &path))
        return;
    // Only a name without any extension is completed: "plan" becomes "plan.svg", while "plan.txt"
    // is written under that name.
    if (path.GetExtension().empty())
        path.SetPath(path.GetPathString() + ".svg");
    StartSaveTrace(path);
}
