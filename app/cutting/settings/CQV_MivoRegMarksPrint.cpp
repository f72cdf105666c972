/*
 * Turns registration marks and document objects into print records measured in inches: paths,
 * labels and pictures. Outlines stay vectors and pass through AppendSubPath, which divides the
 * 96-per-inch points down, while image objects and pattern fills are painted into a bitmap by
 * RenderRect. The Mivo_Add functions append to the caller's vectors or page and clear nothing, so
 * the order of calls is the order of the records. Picture rendering also reads the shared cut
 * orientation and changes the shared export resolution for the length of one draw.
 */
#include "app/cutting/settings/CQV_MivoRegMarksPrint.h"

#include "app/cutting/commands/CQV_MivoCutterUnits.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {
constexpr double kPrintInch = 96.0;  // internal units per inch

// Appends one sub-path in inches: anchors as lines, a control point starts a cubic
// through the next control point and the following anchor. False when it has no anchor.
bool AppendSubPath(const CQV_MivoSubPath& sub, QV_PRINT_PATH& path, bool startsPath)
{
    const auto& p = sub.m_Points;
    size_t n = p.size();
    // The last three points of a provisional sub-path are left out: 7 points become 4. Fewer than
    // three give zero, since the unsigned count would otherwise wrap round.
    if (sub.m_Provisional)
        n = n >= 3 ? n - 3 : 0;
    size_t i = 0;
    // A curve needs an anchor to start from, so control points ahead of the first anchor are
    // skipped.
    while (i < n && p[i]->IsControlPoint())
        ++i;
    if (i >= n)
        return false;
    auto add = [&path](const CQV_MivoPoint* point, unsigned char kind) {
        path.points.push_back(point->x / kPrintInch);
        path.points.push_back(point->y / kPrintInch);
        path.kinds.push_back(kind);
    };
    // The first point of a whole path is stored as a line entry; a later sub-path in the same path
    // needs a move, or it would be joined to the one before. Each kind goes with exactly two
    // numbers in points.
    add(p[i], startsPath ? QV_PRINT_LINE : QV_PRINT_MOVE);
    for (++i; i < n;) {
        if (p[i]->IsControlPoint()) {
            // A cubic takes three more points, so a shorter remainder ends the sub-path here and
            // p[i + 2] cannot run past n. Anchor, control, control, anchor comes out as line,
            // control, control, line.
            if (n - i < 3)
                break;
            add(p[i], QV_PRINT_CONTROL);
            add(p[i + 1], QV_PRINT_CONTROL);
            add(p[i + 2], QV_PRINT_LINE);
            i += 3;
        } else {
            add(p[i], QV_PRINT_LINE);
            ++i;
        }
    }
    return true;
}

// Gives each sub-path a record of its own, unlike BuildArtworkPath, which joins them. A null
// object adds nothing, so callers pass optional marks straight in.
void AddObjectPaths(const CQV_MivoObject* object, double lineWidth, bool fillClosed, std::vector<QV_PRINT_PATH>& out)
{
    if (!object)
        return;
    const CQV_MivoPathList& list = object->m_PathList;
    for (int64_t i = 0; i < list.GetSubPathCount(); ++i) {
        const CQV_MivoSubPath* sub = list.GetSubPath(i);
        if (!sub || sub->m_Points.size() < 2)
            continue;
        QV_PRINT_PATH path;
        path.closed = sub->IsClosed();
        path.fill = fillClosed && path.closed;
        path.lineWidth = lineWidth;
        // Four numbers are two points. The count is tested again because AppendSubPath may have
        // dropped provisional or leading control points since the size check above.
        if (AppendSubPath(*sub, path, true) && path.points.size() >= 4)
            out.push_back(std::move(path));
    }
}

// All sub-paths of the object's drawn outline as one path, so that holes stay open.
bool BuildArtworkPath(CQV_MivoObject* object, QV_PRINT_PATH& path)
{
    CQV_MivoPathList* list = object->GetPathList(4);
    if (!list)
        return false;
    // The points are empty until a sub-path has been appended, so the first usable one starts the
    // path even if earlier ones were null or had no anchor.
    for (const CQV_MivoSubPath* sub : list->SubPaths()) {
        if (!sub || !AppendSubPath(*sub, path, path.points.empty()))
            continue;
        if (sub->IsClosed()) {
            // The close entry needs a coordinate pair too, so the last point is repeated. The same
            // index works twice because the vector has grown by one: the first push copies x, the
            // second y.
            path.points.push_back(path.points[path.points.size() - 2]);
            path.points.push_back(path.points[path.points.size() - 2]);
            path.kinds.push_back(QV_PRINT_CLOSE);
        }
    }
    return path.points.size() >= 4;
}
// The rectangle a picture prints in, inch: while a cut rotation is in force the picture
// prints turned a quarter turn and moved on the turned sheet, so its rectangle is the
// turned one, not the one it has on the mat.
void PrintedPictureRect(CQV_MivoObject* object, double* x, double* y, double* w, double* h)
{
    object->GetPosition(x, y);
    object->GetSize(w, h);
    if (g_MivoCutOrientation.angle != 0) {
        // The old values are copied first because the outputs overwrite them. With an area height
        // of 12, a picture at (1, 2), 3 wide and 4 high, moves to (6, 1) and becomes 4 wide and 3
        // high.
        const double ox = *x, oy = *y, ow = *w, oh = *h;
        *x = g_MivoCutOrientation.areaHeight - oy - oh;
        *y = ox;
        *w = oh;
        *h = ow;
    }
}

// Pictures are the one thing printed as pixels: each in its own rectangle at up to 300
// dots per inch, never the whole page. draw paints into a context whose unit is one
// device pixel, (0, 0) at the rectangle's corner, dpi pixels an inch.
template <typename Draw>
bool RenderRect(double x, double y, double w, double h, QV_PRINT_IMAGE& image, Draw draw)
{
    constexpr double kMaxDpi = 300.0;
    constexpr double kMaxPixels = 16.0e6;
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes;
    // the last test catches a product that overflows.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w * h))
        return false;
    // The resolution drops once the area would exceed the pixel budget: 10 by 10 inches stays at
    // 300 and gives 3000 by 3000 pixels, while 20 by 20 falls to 200 and gives 4000 by 4000.
    const double dpi = std::min(kMaxDpi, std::sqrt(kMaxPixels / (w * h)));
    const int pw = static_cast<int>(std::ceil(w * dpi)), ph = static_cast<int>(std::ceil(h * dpi));
    if (pw <= 0 || ph <= 0)
        return false;
    CQV_MivoGfxContext context;
    if (!context.Create(pw, ph, QV_GFX_KIND_ARGB32))
        return false;
    context.ClearTransparent();
    context.Translate(-x * dpi, -y * dpi);
    draw(context, dpi);
    context.Flush();
    const uint8_t* pixels = context.GetPixels(nullptr);
    const long stride = context.GetStride();
    // A stride shorter than one row of 4-byte pixels would make the copy below read into the next
    // row.
    if (!pixels || stride < pw * 4)
        return false;
    image.width = pw;
    image.height = ph;
    image.pixels.resize(static_cast<size_t>(pw) * ph * 4);
    // Copied row by row because the context's rows may be padded, while image.pixels is packed
    // with no gaps.
    for (int row = 0; row < ph; ++row)
        std::memcpy(&image.pixels[static_cast<size_t>(row) * pw * 4], pixels + static_cast<size_t>(row) * stride,
                    static_cast<size_t>(pw) * 4);
    // The size is taken from the whole pixels, not from w and h, so that rounding up does not
    // squeeze the picture: 1.001 inches at 300 needs 301 pixels and is placed as about 1.0033
    // inches.
    image.x = x, image.y = y, image.w = pw / dpi, image.h = ph / dpi;
    return true;
}

bool RenderPicture(CQV_MivoObject* object, QV_PRINT_IMAGE& image)
{
    double x = 0, y = 0, w = 0, h = 0;
    PrintedPictureRect(object, &x, &y, &w, &h);
    return RenderRect(x, y, w, h, image, [object](CQV_MivoGfxContext& context, double dpi) {
        // The export resolution is shared state, so it is matched to this bitmap for the draw and
        // then put back for other users.
        const double savedX = g_MivoExportResolutionX, savedY = g_MivoExportResolutionY;
        Mivo_SetExportResolution(dpi, dpi);
        object->DrawForPrint(context, 0);
        Mivo_SetExportResolution(savedX, savedY);
    });
}

// A pattern fill as the mat shows it: the companion's tiles placed at the object's
// position, over the object's bounds; the caller clips the picture to the outline.
bool RenderPatternFill(CQV_MivoObject* object, QV_PRINT_IMAGE& image)
{
    CQV_MivoObjectPattern* pattern = object->GetPatternFill();
    if (!pattern)
        return false;
    double x = 0, y = 0, w = 0, h = 0;
    object->GetPosition(&x, &y);
    object->GetSize(&w, &h);
    // The companion itself is moved, and this has to happen before RenderRect, which draws it at
    // once.
    pattern->SetPosition(x, y);
    return RenderRect(x, y, w, h, image, [pattern](CQV_MivoGfxContext& context, double dpi) {
        // The pattern draws in 96 units an inch, so at 300 pixels an inch it is enlarged 3.125
        // times. RenderRect's shift was made before this scale and stays in pixels.
        context.Scale(dpi / kPrintInch, dpi / kPrintInch);
        pattern->Draw(context, 0, nullptr, nullptr);
    });
}

// The object's gradient in inches, its stops at the object's fill opacity.
void SetGradientFill(const CQV_MivoGradient& g, QV_PRINT_PATH& path)
{
    // Kind 1 is radial and every other value is treated as linear.
    path.gradient = g.m_nKind == 1 ? QV_PRINT_RADIAL : QV_PRINT_LINEAR;
    path.x1 = g.m_ptStart.x / kPrintInch, path.y1 = g.m_ptStart.y / kPrintInch;
    path.x2 = g.m_ptEnd.x / kPrintInch, path.y2 = g.m_ptEnd.y / kPrintInch;
    path.r1 = g.GetStartRadius() / kPrintInch, path.r2 = g.GetEndRadius() / kPrintInch;
    for (const CQV_MivoGradient::GRADIENT_RECORD* stop : g.m_Stops) {
        if (!stop)
            continue;
        const CQV_Color rgb(stop->color.GetPackedRgb());
        path.stops.push_back({stop->fOffset, rgb.fRed, rgb.fGreen, rgb.fBlue, stop->fOpacity});
    }
}
} // namespace

int Mivo_GetPrintFlags(bool outlines, bool regMarks, bool selection, const CQV_MivoRegMarksBase* pMarks)
{
    int flags = outlines ? QV_PRINT_OUTLINES : QV_PRINT_FILLED;
    if (selection)
        flags |= QV_PRINT_SELECTION;
    // The flag needs a set of marks as well as the request, so code that sees it can count on
    // there having been marks to print.
    if (regMarks && pMarks)
        flags |= QV_PRINT_REGMARKS;
    return flags;
}

void Mivo_AddRegMarkPrintPaths(const CQV_MivoRegMarksBase& marks, std::vector<QV_PRINT_PATH>& out)
{
    const double width = marks.GetThickness() / kMivoMmPerInch;
    for (const CQV_MivoObject* mark : {static_cast<const CQV_MivoObject*>(marks.m_pTopLeft),
                                       static_cast<const CQV_MivoObject*>(marks.m_pTopRight),
                                       static_cast<const CQV_MivoObject*>(marks.m_pBottomRight),
                                       static_cast<const CQV_MivoObject*>(marks.m_pBottomLeft)})
        AddObjectPaths(mark, width, true, out);
    for (const auto& list : marks.m_SegmentMarks)
        for (const CQV_MivoObject* mark : list)
            AddObjectPaths(mark, width, true, out);
    if (marks.m_pExtra) {
        // Remembers where the extra mark's paths begin, so that the grey, 170 / 255 or about 0.67,
        // reaches none of the paths already in out.
        const size_t first = out.size();
        AddObjectPaths(marks.m_pExtra, width, true, out);
        for (size_t i = first; i < out.size(); ++i)
            out[i].grey = 0xaa / 255.0;
    }
}

void Mivo_AddRegMarkPrintLabels(const CQV_MivoRegMarksBase& marks, std::vector<QV_PRINT_TEXT>& out)
{
    const struct {
        const CQV_MivoObjectShape* mark;
        bool left, top;
    } corners[] = {{marks.m_pTopLeft, true, true},
                   {marks.m_pTopRight, false, true},
                   {marks.m_pBottomRight, false, false},
                   {marks.m_pBottomLeft, true, false}};
    for (const auto& c : corners) {
        const char* name = c.mark ? c.mark->m_Name.GetString() : nullptr;
        // Missing marks and marks without a name get no label record.
        if (!name || !*name)
            continue;
        QV_PRINT_TEXT text;
        text.text = name;
        Mivo_GetRegMarkLabelPoint(*c.mark, c.left, c.top, &text.x, &text.y);
        // 0x99 / 255 is 0.6, the same grey as the labels in the preview.
        text.grey = 0x99 / 255.0;
        out.push_back(std::move(text));
    }
}

void Mivo_AddObjectPrintPaths(const std::vector<CQV_MivoObject*>& objects, std::vector<QV_PRINT_PATH>& out)
{
    // Half a point wide, about 0.007 inch, and unfilled even where the outline is closed.
    for (const CQV_MivoObject* object : objects)
        AddObjectPaths(object, 0.5 / qv_measure_unit::kPointsPerInch, false, out);
}

void Mivo_AddObjectArtwork(const std::vector<CQV_MivoObject*>& objects, QV_PRINT_PAGE& page)
{
    for (CQV_MivoObject* object : objects) {
        if (!object || !object->IsVisible())
            continue;
        if (dynamic_cast<CQV_MivoObjectImage*>(object)) {
            QV_PRINT_IMAGE image;
            if (RenderPicture(object, image)) {
                // Holds the number of paths already on the page, which keeps the stacking order
                // between the two lists: a picture that follows two paths gets 2 and belongs
                // before the path with index 2.
                image.beforePath = page.paths.size();
                page.images.push_back(std::move(image));
            }
            // An image object ends here even if rendering failed; it is not printed as an outline
            // instead.
            continue;
        }
        QV_PRINT_PATH path;
        if (!BuildArtworkPath(object, path))
            continue;
        path.hasColour = true;
        path.fill = object->m_FillType != 0;
        if (object->m_FillType == 2 && object->GetPatternFill()) {
            // The pattern prints as its picture inside the outline; the path keeps the stroke.
            QV_PRINT_IMAGE image;
            if (RenderPatternFill(object, image)) {
                // The clip is a copy, because path is still needed for the stroke. The fill is
                // switched off only after a successful render, as it would otherwise cover the
                // picture; if rendering fails, the path keeps its plain fill colour.
                image.clip = path;
                image.beforePath = page.paths.size();
                page.images.push_back(std::move(image));
                path.fill = false;
            }
        } else if (object->m_FillType == 3 && object->m_pGradient) {
            SetGradientFill(*object->m_pGradient, path);
        }
        path.red = object->m_FillColor.fRed;
        path.green = object->m_FillColor.fGreen;
        path.blue = object->m_FillColor.fBlue;
        path.fillAlpha = object->m_FillAlpha;
        CQV_Color stroke;
        object->GetStrokeColor(stroke);
        path.stroke = object->m_StrokeType != 0 && object->m_StrokeWidth > 0;
        path.lineWidth = object->m_StrokeWidth / kPrintInch;
        path.strokeRed = stroke.fRed;
        path.strokeGreen = stroke.fGreen;
        path.strokeBlue = stroke.fBlue;
        path.strokeAlpha = object->m_StrokeAlpha;
        // An object with neither fill nor stroke adds no path. A pattern-filled one without a
        // stroke still prints, through the picture added above.
        if (path.fill || path.stroke)
            page.paths.push_back(std::move(path));
    }
}
