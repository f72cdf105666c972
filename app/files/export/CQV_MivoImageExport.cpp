#include "app/files/export/CQV_MivoImageExport.h"

#include <cairo-ps.h>
#include <cairo.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoObjectExporterFcm.h"
#include "app/files/export/CQV_MivoObjectExporterPdf.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImageTiff.h"
#include "toolkit/graphics/QV_BandedPaint.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// Without the dimmed bit (0x20): a picture keeps the document's colours, as SVG and PDF do.
constexpr uint64_t kDrawFlags = 0x80803;
constexpr uint64_t kPreviewDrawFlags = 0x80003;
constexpr uint64_t kShadowFlags = 0x8081B;
constexpr uint64_t kShadowClipFlags = 0x8081F;
constexpr uint64_t kClipPathFlag = 0x100000;
constexpr uint64_t kClipMaskFlag = 0x1000000;
constexpr uint64_t kColourOverrideFlags = 0x18;  // fill and stroke in the colour given

bool HoldsClipGroup(const CQV_MivoObject* pObject)
{
    int32_t clip = 0;
    pObject->GetClip(&clip);
    if (clip != 0)
        return true;
    for (const CQV_MivoObject* child : pObject->m_Children)
        if (child && HoldsClipGroup(child))
            return true;
    return false;
}

// Paints a whole context's pixels onto another at its origin, whatever its transform.
void PaintOnto(CQV_MivoGfxContext& source, CQV_MivoGfxContext& dest)
{
    source.Flush();
    cairo_t* cr = dest.GetCairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, source.GetSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A fill or stroke whose edges cross this many pixel rows, together, takes cairo a
// tenth of a second or more: it is painted in bands.
constexpr double kBandedEdgeRows = 1e6;
// Rows of a fill a band crosses, together, about a tenth of a second of cairo's work;
// a stroke's edges cost cairo some four times a fill's.
constexpr double kFillBandEdgeRows = 4e5;
constexpr double kStrokeBandEdgeRows = 1e5;
// The text of a render the stop check ended.
constexpr const char* kStoppedText = "The export was cancelled.";

// Sets the context's paint taker for the life of the object.
class PaintTakerScope {
public:
    PaintTakerScope(CQV_MivoGfxContext& context, std::function<bool(cairo_t*, bool)> taker) : m_Context(context)
    {
        m_Context.SetPaintTaker(std::move(taker));
    }
    ~PaintTakerScope() { m_Context.SetPaintTaker(nullptr); }
    PaintTakerScope(const PaintTakerScope&) = delete;
    PaintTakerScope& operator=(const PaintTakerScope&) = delete;

private:
    CQV_MivoGfxContext& m_Context;
};

void ClearTo(CQV_MivoGfxContext& context, double r, double g, double b, double a)
{
    cairo_t* cr = context.GetCairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

CQV_MivoImageExportOptions::CQV_MivoImageExportOptions()
{
    background.fRed = background.fGreen = background.fBlue = 1.0;
    background.fAlpha = 1.0;
    shadowColor.fAlpha = 1.0;
}

CQV_MivoImageExport::CQV_MivoImageExport() = default;

CQV_MivoImageExport::~CQV_MivoImageExport() { m_Context.Release(); }

bool CQV_MivoImageExport::Fail(const std::string& text)
{
    m_sError = text;
    return false;
}

bool CQV_MivoImageExport::Stopped()
{
    if (!m_bStopped && m_Stop && m_Stop())
        m_bStopped = true;
    return m_bStopped;
}

bool CQV_MivoImageExport::TakePaint(cairo_t* cr, bool fill)
{
    if (m_PaintTaker)
        return m_PaintTaker(cr, fill);
    // Stopped: nothing more is painted.
    if (m_bStopped)
        return true;
    // Only what is painted straight onto the picture: a group's surface has rows of its own.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!m_Stop || target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    cairo_path_t* path = cairo_copy_path(cr);
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(path);
        return false;
    }
    double pad = 0;
    if (!fill) {
        // Half the line's width in pixels, and as far again for a mitred corner.
        double dx = cairo_get_line_width(cr), dy = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        const double half = 0.5 * std::hypot(dx, dy);
        pad = std::min(half * std::max(1.0, cairo_get_miter_limit(cr)), 1e6) + 1;
    }
    const bool costly = QV_PathEdgeRows(cr, path, height, pad) >= kBandedEdgeRows;
    if (costly && !QV_PaintInBands(cr, path, width, height, fill, pad, fill ? kFillBandEdgeRows : kStrokeBandEdgeRows,
                                   [this] { return Stopped(); }))
        m_bStopped = true;
    cairo_path_destroy(path);
    return costly;
}

bool CQV_MivoImageExport::Setup(CQV_MivoData* pDocument, CQV_MivoPage* pPage,
                                const CQV_MivoImageExportOptions& options)
{
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_Options = options;
    if (!pPage)
        return false;
    // An export keeps its resolution in its own context; a print hands it to the
    // objects' print drawing, which scales line widths and pattern tiles by it.
    if (options.fPaperWidth > 0 || options.fPaperHeight > 0) {
        const double v[4] = {options.fPaperWidth, options.fPaperHeight, options.fDpiX, options.fDpiY};
        for (double x : v)
            if (!(x > 0) || !std::isfinite(x))
                return Fail("The paper size and the printer's resolution must be positive numbers.");
        Mivo_SetExportResolution(options.fDpiX, options.fDpiY);
    }
    return true;
}

void CQV_MivoImageExport::ApplyTransform(CQV_MivoGfxContext& context) const
{
    if (m_pDocument && m_pDocument->m_Orientation != 1) {
        context.Translate(m_fMatHeight * 96.0 * m_fScaleX, 0);
        context.Rotate(90.0);
    }
    context.Scale(m_fScaleX, m_fScaleY);
    context.Translate(m_fTranslateX, m_fTranslateY);
}

bool CQV_MivoImageExport::Render()
{
    m_sError.clear();
    m_bStopped = false;
    if (!m_pDocument || !m_pPage)
        return Fail("There is no page to export.");
    const CQV_MivoImageExportOptions& o = m_Options;
    if (!(o.fDpiX > 0) || !(o.fDpiY > 0) || !std::isfinite(o.fDpiX) || !std::isfinite(o.fDpiY))
        return Fail("The export resolution must be a positive number of dots per inch.");

    CQV_MivoCutJobObjects layout;
    std::vector<CQV_MivoObject*> objects = CollectObjects(layout);
    CQV_Rect<double> box;
    if (objects.empty() || !Mivo_GetObjectsBounds(objects, box))
        box = CQV_Rect<double>();

    double matW = 0, matH = 0;
    m_pDocument->GetMatSizeInches(&matW, &matH);
    m_fMatHeight = matH, m_fMatWidth = matW;
    const bool upright = m_pDocument->m_Orientation == 1;
    const double rx = o.fDpiX, ry = o.fDpiY, bx = o.fBorderX, by = o.fBorderY;
    double width = 0, height = 0;
    m_fTranslateX = m_fTranslateY = 0;
    if (!o.bCrop) {
        width = std::trunc(matH * rx), height = std::trunc(matW * ry);
    } else {
        if (upright) {
            width = std::trunc((box.right - box.left + 2 * bx) * rx);
            height = std::trunc((box.bottom - box.top + 2 * by) * ry);
            m_fTranslateX = (bx - box.left) * 96.0, m_fTranslateY = (by - box.top) * 96.0;
        } else {
            width = std::trunc((box.bottom - box.top + 2 * bx) * rx);
            height = std::trunc((box.right - box.left + 2 * by) * ry);
            m_fTranslateX = (by - box.left) * 96.0, m_fTranslateY = (matH - box.bottom - bx) * 96.0;
        }
        if (o.bDropShadow) {
            const double grow = std::trunc(o.fShadowBlur + 2);
            width += std::trunc(std::fabs(o.fShadowOffsetX) * rx) + grow;
            height += std::trunc(std::fabs(o.fShadowOffsetY) * ry) + grow;
            if (upright) {
                if (o.fShadowOffsetX < 0)
                    m_fTranslateX += std::fabs(o.fShadowOffsetX) * 96.0;
                if (o.fShadowOffsetY < 0)
                    m_fTranslateY += std::fabs(o.fShadowOffsetY) * 96.0;
            } else {
                if (o.fShadowOffsetX < 0)
                    m_fTranslateY -= std::fabs(o.fShadowOffsetX) * 96.0;
                if (o.fShadowOffsetY < 0)
                    m_fTranslateX += std::fabs(o.fShadowOffsetY) * 96.0;
            }
        }
    }
    if (!(width >= 1) || !(height >= 1))
        return Fail("There is nothing to export: the picture would be empty.");
    // Refused before anything is allocated: a larger picture could not be read back.
    if (width * height > kMivoImageExportMaxPixels)
        return Fail("The picture would be " + std::to_string((long long)width) + " by " +
                    std::to_string((long long)height) +
                    " pixels, more than can be written. Choose a lower resolution or crop to the objects.");

    m_Context.Release();
    if (!m_Context.Create((long)width, (long)height, QV_GFX_KIND_ARGB32))
        return Fail("There is not enough memory for a picture of this size.");
    if (o.bTransparent)
        ClearTo(m_Context, 0, 0, 0, 0);
    else
        ClearTo(m_Context, o.background.fRed, o.background.fGreen, o.background.fBlue, o.background.fAlpha);
    m_Context.m_fDpiX = rx, m_Context.m_fDpiY = ry;
    m_fScaleX = rx / 96.0, m_fScaleY = ry / 96.0;

    const uint64_t flags = o.bPreviewDrawing ? kPreviewDrawFlags : kDrawFlags;
    const PaintTakerScope taking(m_Context, [this](cairo_t* cr, bool fill) { return TakePaint(cr, fill); });
    m_Context.SaveState();
    ApplyTransform(m_Context);
    if (o.bDropShadow && !o.bShadowPerObject) {
        CQV_MivoGfxContext shadow;
        if (!shadow.Create((long)width, (long)height, QV_GFX_KIND_ARGB32)) {
            m_Context.RestoreState();
            return Fail("There is not enough memory for the shadow of this picture.");
        }
        DrawShadow(shadow, objects);
        PaintOnto(shadow, m_Context);
    }
    for (CQV_MivoObject* object : objects) {
        if (Stopped())
            break;
        if (o.bDropShadow && o.bShadowPerObject) {
            CQV_MivoGfxContext shadow;
            if (!shadow.Create((long)width, (long)height, QV_GFX_KIND_ARGB32)) {
                m_Context.RestoreState();
                return Fail("There is not enough memory for the shadow of this picture.");
            }
            DrawShadow(shadow, {object});
            PaintOnto(shadow, m_Context);
            DrawObject(object, m_Context, flags | (HoldsClipGroup(object) ? 4 : 0), false);
        } else {
            DrawObject(object, m_Context, flags, false);
        }
    }
    if (o.bRegMarks) {
        if (CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(m_pDocument))
            // The preview drawing strokes and fills the mark shapes in document units,
            // so the export's scale makes them the thickness wide at its resolution;
            // the print drawing leaves plain shapes out.
            if (marks->BuildMarks(m_pDocument, m_pPage))
                marks->DrawPreview(m_Context);
    }
    m_Context.RestoreState();
    m_Context.Flush();
    if (Stopped())
        return Fail(kStoppedText);
    return true;
}

std::vector<CQV_MivoObject*> CQV_MivoImageExport::CollectObjects(CQV_MivoCutJobObjects& layout) const
{
    layout.AddPage(m_pPage);
    CQV_MivoCutJobObjects::SETTINGS settings;
    settings.bCrop = false;
    layout.Arrange(settings);
    std::vector<CQV_MivoObject*> objects;
    layout.CollectPathsAndImages(objects, CQV_MivoCutJobObjects::kSkipCutType3 |
                                              (m_Options.bSelectedOnly ? CQV_MivoCutJobObjects::kOnlySelected : 0u));
    return objects;
}

void CQV_MivoImageExport::DrawObject(CQV_MivoObject* pObject, CQV_MivoGfxContext& context, uint64_t flags,
                                     bool bShadow)
{
    if (!pObject)
        return;
    const CQV_Color* colour = bShadow ? &m_Options.shadowColor : nullptr;
    int32_t clip = 0;
    pObject->GetClip(&clip);
    const auto& children = pObject->m_Children;
    if (children.empty() || (clip != 0 && children.size() < 2)) {
        pObject->Draw(context, flags, colour, colour);
        return;
    }
    // A group's own drawing asks for a flag the export does not give: its children
    // are drawn one by one, clip groups among them.
    if (clip == 0) {
        for (CQV_MivoObject* child : children)
            DrawObject(child, context, flags, bShadow);
        return;
    }
    CQV_MivoObject* last = children.back();
    if (clip == 1) {
        DrawObject(last, context, flags | kClipPathFlag, bShadow);
        context.BeginClip();
        for (size_t i = 0; i + 1 < children.size(); ++i)
            DrawObject(children[i], context, flags, bShadow);
        context.EndClip();
        return;
    }
    cairo_t* cr = context.GetCairo();
    cairo_push_group(cr);
    // The mask keeps its own lightness in a shadow too: only what it lets through
    // takes the shadow colour.
    DrawObject(last, context, (flags & ~kColourOverrideFlags) | kClipMaskFlag, false);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_push_group(cr);
    for (size_t i = 0; i + 1 < children.size(); ++i)
        DrawObject(children[i], context, flags, bShadow);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

void CQV_MivoImageExport::DrawShadow(CQV_MivoGfxContext& context, const std::vector<CQV_MivoObject*>& objects)
{
    const CQV_MivoImageExportOptions& o = m_Options;
    const PaintTakerScope taking(context, [this](cairo_t* cr, bool fill) { return TakePaint(cr, fill); });
    context.SaveState();
    ClearTo(context, 0, 0, 0, 0);
    context.m_fDpiX = o.fDpiX, context.m_fDpiY = o.fDpiY;
    ApplyTransform(context);
    if (!m_pDocument || m_pDocument->m_Orientation == 1)
        context.Translate(o.fShadowOffsetX * 96.0, o.fShadowOffsetY * 96.0);
    else
        context.Translate(o.fShadowOffsetY * 96.0, -o.fShadowOffsetX * 96.0);
    for (CQV_MivoObject* object : objects)
        DrawObject(object, context, HoldsClipGroup(object) ? kShadowClipFlags : kShadowFlags, true);
    context.RestoreState();
    context.Flush();
    if (o.fShadowAlpha != 1.0) {
        const unsigned alpha = (unsigned)(int)(o.fShadowAlpha * 255);
        uint8_t* pixels = cairo_image_surface_get_data(context.GetSurface());
        const long w = context.GetWidth(), h = context.GetHeight(), stride = context.GetStride();
        for (long y = 0; y < h; ++y) {
            uint8_t* p = pixels + y * stride;
            for (long x = 0; x < w; ++x, p += 4) {
                const unsigned a = p[3];
                if (a == 0)
                    continue;
                // Premultiplied: the colour keeps its hue under the new alpha.
                for (int c = 0; c < 3; ++c)
                    p[c] = (uint8_t)std::min(alpha, p[c] * alpha / a);
                p[3] = (uint8_t)alpha;
            }
        }
        context.MarkDirty();
    }
    BlurShadow(context);
}

void CQV_MivoImageExport::BlurShadow(CQV_MivoGfxContext& context)
{
    context.Flush();
    const long w = context.GetWidth(), h = context.GetHeight(), stride = context.GetStride();
    uint8_t* pixels = cairo_image_surface_get_data(context.GetSurface());
    if (!pixels || w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> a(pixels, pixels + (size_t)stride * (size_t)h), b(a.size());
    for (int width : QV_GaussBoxSizes(m_Options.fShadowBlur, 3)) {
        const int r = (width - 1) / 2;
        QV_BoxBlurPass(a.data(), b.data(), w, h, stride, r, false);
        QV_BoxBlurPass(b.data(), a.data(), w, h, stride, r, true);
    }
    std::memcpy(pixels, a.data(), a.size());
    context.MarkDirty();
}

std::vector<int> QV_GaussBoxSizes(double fSigma, int n)
{
    const double ideal = std::sqrt(12 * fSigma * fSigma / n + 1);
    int lower = (int)ideal;
    if (lower % 2 == 0)
        lower -= 1;
    const int upper = lower + 2;
    const int m =
        (int)((12 * fSigma * fSigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4) + 0.5);
    std::vector<int> sizes;
    for (int i = 0; i < n; ++i)
        sizes.push_back(i < m ? lower : upper);
    return sizes;
}

void QV_BoxBlurPass(const uint8_t* pSource, uint8_t* pDest, long nWidth, long nHeight, long nStride, int nRadius,
                    bool bColumns)
{
    const long lines = bColumns ? nWidth : nHeight, length = bColumns ? nHeight : nWidth;
    const long step = bColumns ? nStride : 4, lineStep = bColumns ? 4 : nStride;
    const long r = nRadius < 0 ? 0 : nRadius;
    // The four channels share the window, so one walk of a line sums them all: a walk
    // per channel read each column of a large picture four times over.
    for (long line = 0; line < lines; ++line) {
        const uint8_t* s = pSource + line * lineStep;
        uint8_t* d = pDest + line * lineStep;
        long sum[4] = {0, 0, 0, 0};
        long count = 0;
        for (long i = 0; i < std::min(r, length); ++i, ++count)
            for (int c = 0; c < 4; ++c)
                sum[c] += s[i * step + c];
        for (long i = 0; i < length; ++i) {
            if (i + r < length) {
                const uint8_t* in = s + (i + r) * step;
                sum[0] += in[0], sum[1] += in[1], sum[2] += in[2], sum[3] += in[3];
                ++count;
            }
            if (i - r - 1 >= 0) {
                const uint8_t* out = s + (i - r - 1) * step;
                sum[0] -= out[0], sum[1] -= out[1], sum[2] -= out[2], sum[3] -= out[3];
                --count;
            }
            uint8_t* p = d + i * step;
            p[0] = (uint8_t)(sum[0] / count), p[1] = (uint8_t)(sum[1] / count);
            p[2] = (uint8_t)(sum[2] / count), p[3] = (uint8_t)(sum[3] / count);
        }
    }
}

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append((const char*)data, length);
    return CAIRO_STATUS_SUCCESS;
}

void PutBig32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((char)((v >> shift) & 0xFF));
}

// The picture's density as a physical-size chunk right after the header chunk, which
// cairo's writer leaves out.
void InsertDensity(std::string& png, double dpiX, double dpiY)
{
    constexpr size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;
    if (png.size() < kAfterHeader)
        return;
    std::string chunk;
    PutBig32(chunk, 9);
    chunk += "pHYs";
    PutBig32(chunk, (uint32_t)std::lround(dpiX / qv_measure_unit::kMetresPerInch));
    PutBig32(chunk, (uint32_t)std::lround(dpiY / qv_measure_unit::kMetresPerInch));
    chunk.push_back(1);  // metres
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), (const Bytef*)chunk.data() + 4, (uInt)(chunk.size() - 4));
    PutBig32(chunk, (uint32_t)crc);
    png.insert(kAfterHeader, chunk);
}

}  // namespace

bool CQV_MivoImageExport::SaveToFile(const CQV_Path& path)
{
    if (!Render())
        return false;
    std::string png;
    if (cairo_surface_write_to_png_stream(m_Context.GetSurface(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
        return Fail("There is not enough memory to encode the picture.");
    InsertDensity(png, m_Options.fDpiX, m_Options.fDpiY);
    std::error_code ec;
    return qv_safe::WriteFileAtomically(path.GetPathString(), png.data(), png.size(), ec) || WriteFailed(path);
}

std::unique_ptr<CQV_Image> CQV_MivoImageExport::RenderPixels()
{
    if (!Render())
        return nullptr;
    std::unique_ptr<CQV_Image> image(m_Context.CreateImage());
    if (!image)
        Fail("There is not enough memory to convert the picture.");
    return image;
}

bool CQV_MivoImageExport::WriteFailed(const CQV_Path& path)
{
    return Fail("The picture could not be written to " + path.GetPathString() +
                ". Check that the folder exists and that you may write there.");
}

bool CQV_MivoImageExport::SaveToBmp(const CQV_Path& path)
{
    std::unique_ptr<CQV_Image> image = RenderPixels();
    if (!image)
        return false;
    return QV_WriteBmpFile((long)image->GetWidth(), (long)image->GetHeight(), 32, image->GetPixels(), path,
                           m_Options.fDpiX, m_Options.fDpiY) ||
           WriteFailed(path);
}

bool CQV_MivoImageExport::SaveToJpeg(const CQV_Path& path)
{
    std::unique_ptr<CQV_Image> image = RenderPixels();
    if (!image)
        return false;
    QV_JPEG_OPTIONS jpeg;
    jpeg.nDpiX = (long)m_Options.fDpiX;
    jpeg.nDpiY = (long)m_Options.fDpiY;
    return QV_WriteJpegFile(jpeg, (long)image->GetWidth(), (long)image->GetHeight(), 32, image->GetPixels(), path) ||
           WriteFailed(path);
}

bool CQV_MivoImageExport::SaveToTiff(const CQV_Path& path)
{
    std::unique_ptr<CQV_Image> image = RenderPixels();
    if (!image)
        return false;
    // Alpha only where the background is transparent; otherwise plain RGB.
    const long w = (long)image->GetWidth(), h = (long)image->GetHeight();
    int bits = 32;
    const uint8_t* pixels = image->GetPixels();
    std::vector<uint8_t> rgb;
    if (!m_Options.bTransparent) {
        rgb.resize((size_t)w * (size_t)h * 3);
        for (size_t i = 0, n = (size_t)w * (size_t)h; i < n; ++i)
            std::memcpy(&rgb[i * 3], pixels + i * 4, 3);
        pixels = rgb.data(), bits = 24;
    }
    return QV_WriteTiffFile(w, h, bits, (long)m_Options.fDpiX, pixels, path) ||
           WriteFailed(path);
}

CQV_MivoObjectExporterOptions CQV_MivoImageExport::VectorOptions()
{
    CQV_MivoObjectExporterOptions options;
    options.stopCheck = [this] { return Stopped(); };
    options.fDpi = m_Options.fDpiX;
    options.bSelectedOnly = m_Options.bSelectedOnly;
    options.bRegMarks = m_Options.bRegMarks;
    return options;
}

bool CQV_MivoImageExport::SaveToSvg(const CQV_Path& path)
{
    CQV_MivoObjectExporterOptions options = VectorOptions();
    options.bCompatibleOutput = m_Options.bCompatible;
    options.nUnits = m_Options.nSvgMode;
    options.bTiles = m_Options.bTiles;
    options.pTiles = m_Options.pTiles;
    options.tilePaths = m_Options.tilePaths;
    CQV_MivoObjectExporterSvg exporter;
    return exporter.ExportFile(m_pDocument, m_pPage, path, &options) || (m_bStopped && Fail(kStoppedText));
}

bool CQV_MivoImageExport::SaveToPdf(const CQV_Path& path)
{
    CQV_MivoObjectExporterOptions options = VectorOptions();
    options.bTiles = m_Options.bTiles;
    options.pTiles = m_Options.pTiles;
    options.tilePaths = m_Options.tilePaths;
    CQV_MivoObjectExporterPdf exporter;
    return exporter.ExportFile(m_pDocument, m_pPage, path, &options) || (m_bStopped && Fail(kStoppedText));
}

bool CQV_MivoImageExport::SaveToFcm(const CQV_Path& path)
{
    CQV_MivoObjectExporterOptions options = VectorOptions();
    CQV_MivoObjectExporterFcm exporter;
    return exporter.ExportFile(m_pDocument, m_pPage, path, &options);
}

namespace {

// The last step of an EPS export: cairo formats the whole page as it finishes the
// surface, seconds for an outline of a million points, and hears no stop meanwhile.
// It runs on a thread of its own that owns all it uses, so that a cancelled export
// ends at once and leaves it to end by itself, writing nothing.
struct EpsFinishJob {
    std::mutex mutex;
    std::condition_variable changed;
    cairo_surface_t* surface = nullptr;
    std::string eps;   // what cairo writes
    std::string path;  // where the whole file goes
    bool done = false;
    bool abandoned = false;
    bool written = false;
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
};

void FinishEps(EpsFinishJob& job)
{
    cairo_surface_finish(job.surface);
    const cairo_status_t status = cairo_surface_status(job.surface);
    cairo_surface_destroy(job.surface);
    job.surface = nullptr;
    {
        // Held while writing, so that an export cancelled meanwhile waits for the
        // write and then removes what it wrote.
        std::lock_guard<std::mutex> lock(job.mutex);
        job.status = status;
        if (!job.abandoned && status == CAIRO_STATUS_SUCCESS && !job.eps.empty()) {
            std::error_code ec;
            job.written = qv_safe::WriteFileAtomically(job.path, job.eps.data(), job.eps.size(), ec);
        }
        job.done = true;
        std::string().swap(job.eps);
    }
    job.changed.notify_all();
}

// The finishing threads of cancelled exports, joined before the program quits.
class AbandonedEpsFinishes {
public:
    ~AbandonedEpsFinishes() { JoinAll(); }
    void Add(std::thread thread, std::shared_ptr<EpsFinishJob> job)
    {
        if (!thread.joinable())
            return;
        std::vector<std::thread> ended;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Those that have ended meanwhile are joined now.
            for (size_t i = m_Running.size(); i-- > 0;)
                if (Ended(*m_Running[i].second)) {
                    ended.push_back(std::move(m_Running[i].first));
                    m_Running.erase(m_Running.begin() + std::ptrdiff_t(i));
                }
            m_Running.emplace_back(std::move(thread), std::move(job));
        }
        for (std::thread& t : ended)
            t.join();
    }
    void JoinAll()
    {
        std::vector<std::pair<std::thread, std::shared_ptr<EpsFinishJob>>> all;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            all.swap(m_Running);
        }
        for (auto& running : all)
            running.first.join();
    }
    size_t Running()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        size_t n = 0;
        for (const auto& running : m_Running)
            n += Ended(*running.second) ? 0 : 1;
        return n;
    }

private:
    static bool Ended(EpsFinishJob& job)
    {
        std::lock_guard<std::mutex> lock(job.mutex);
        return job.done;
    }
    std::mutex m_Mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<EpsFinishJob>>> m_Running;
};

AbandonedEpsFinishes& AbandonedFinishes()
{
    static AbandonedEpsFinishes finishes;
    return finishes;
}

// How often a worker waiting for the finishing asks the stop check.
constexpr auto kEpsStopCheckSpell = std::chrono::milliseconds(20);

enum class EpsFinishEnd { kFinished, kStopped };

// Finishes the job's surface on a thread of its own and waits for it, asking the stop
// check meanwhile; stopped, or abandoned before, it leaves the thread to end by itself.
EpsFinishEnd AwaitEpsFinish(const std::shared_ptr<EpsFinishJob>& job, const std::function<bool()>& stopped)
{
    std::thread thread;
    try {
        thread = std::thread([job] { FinishEps(*job); });
    } catch (const std::system_error&) {
        // No thread to be had: finished here, unheard.
        FinishEps(*job);
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    while (!job->done) {
        if (job->abandoned || stopped()) {
            job->abandoned = true;
            lock.unlock();
            AbandonedFinishes().Add(std::move(thread), job);
            return EpsFinishEnd::kStopped;
        }
        job->changed.wait_for(lock, kEpsStopCheckSpell);
    }
    lock.unlock();
    if (thread.joinable())
        thread.join();
    return job->abandoned ? EpsFinishEnd::kStopped : EpsFinishEnd::kFinished;
}

}  // namespace

void Mivo_WaitForAbandonedExports()
{
    AbandonedFinishes().JoinAll();
}

size_t Mivo_AbandonedExportsRunning()
{
    return AbandonedFinishes().Running();
}

bool CQV_MivoImageExport::SaveToEps(const CQV_Path& path)
{
    m_sError.clear();
    m_bStopped = false;
    if (!m_pDocument || !m_pPage)
        return Fail("There is no page to export.");
    CQV_MivoCutJobObjects layout;
    const std::vector<CQV_MivoObject*> objects = CollectObjects(layout);
    if (objects.empty())
        return Fail("There is nothing to export: the page has no objects to write.");
    double matW = 0, matH = 0;
    m_pDocument->GetMatSizeInches(&matW, &matH);
    m_fMatHeight = matH, m_fMatWidth = matW;
    // The page in points, laid out as the picture export lays out the mat; the EPS
    // surface gives the file the bounding box of what is drawn.
    const double width = matH * 72.0, height = matW * 72.0;
    if (!(width >= 1) || !(height >= 1) || !std::isfinite(width * height))
        return Fail("There is nothing to export: the page would be empty.");
    auto job = std::make_shared<EpsFinishJob>();
    job->path = path.GetPathString();
    cairo_surface_t* surface = cairo_ps_surface_create_for_stream(AppendBytes, &job->eps, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return Fail("There is not enough memory to write the EPS file.");
    }
    cairo_ps_surface_set_eps(surface, 1);
    cairo_ps_surface_restrict_to_level(surface, CAIRO_PS_LEVEL_2);
    cairo_t* cr = cairo_create(surface);
    {
        CQV_MivoGfxContext context;
        if (context.Create(long(std::ceil(width)), long(std::ceil(height)), QV_GFX_KIND_PRINTER, cr)) {
            // Pieces drawn as pixels (pattern tiles) at a printer's resolution.
            context.m_fDpiX = context.m_fDpiY = 300.0;
            m_fScaleX = m_fScaleY = 72.0 / 96.0;
            m_fTranslateX = m_fTranslateY = 0;
            context.SaveState();
            ApplyTransform(context);
            for (CQV_MivoObject* object : objects) {
                if (Stopped())
                    break;
                DrawObject(object, context, kDrawFlags, false);
            }
            context.RestoreState();
            context.Flush();
        }
        context.Release();
    }
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    job->surface = surface;
    // A surface given up formats what it holds as it goes too: that is left to the
    // finishing thread, which then writes nothing.
    job->abandoned = drawn != CAIRO_STATUS_SUCCESS || Stopped();
    const EpsFinishEnd end = AwaitEpsFinish(job, [this] { return Stopped(); });
    // Stopped, the job is the finishing thread's until it ends: only what was known
    // before is read.
    const cairo_status_t failed = drawn != CAIRO_STATUS_SUCCESS ? drawn
                                  : end == EpsFinishEnd::kStopped ? CAIRO_STATUS_SUCCESS
                                                                  : job->status;
    if (failed != CAIRO_STATUS_SUCCESS)
        return Fail(std::string("The EPS file could not be made: ") + cairo_status_to_string(failed) + ".");
    if (end == EpsFinishEnd::kStopped)
        return Fail(kStoppedText);
    return job->written || WriteFailed(path);
}
