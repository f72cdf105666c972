/*
 * Turns a page's object tree into SVG elements and writes them layer by layer. ExportFile works
 * out scale and page size, writes the header, then calls ExportObject for each top-level object
 * and writes the element it returns. ExportObject recurses through groups; a gradient is written
 * to the document at once, during the recursion, so its definition precedes the layer that refers
 * to it by number. All lengths pass through m_fScale, which has to be set before any object is
 * exported.
 */
#include "app/files/CQV_MivoObjectExporterSvg.h"

#include <cmath>
#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/CQV_MivoObjectImporterSvg.h"
#include "app/files/CQV_SvgDocument.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

using namespace svgtk;

// The base class exports nothing and reports failure; a format has to override this to produce a
// file.
bool CQV_MivoObjectExporter::ExportFile(CQV_MivoData*, CQV_MivoPage*, const CQV_Path&, CQV_MivoObjectExporterOptions*)
{
    return false;
}

namespace {

// One sub-path as path commands: anchors joined by lines, or by cubics through
// the control points stored between them.
void ExporterAddSubPath(CQV_SvgPath& path, const CQV_MivoSubPath& sub, double scale)
{
    const auto& pts = sub.m_Points;
    size_t first = 0;
    // A path has to start on an anchor, so control points stored ahead of the first one are passed
    // over.
    while (first < pts.size() && pts[first]->kind != CQV_MivoPoint::kAnchor)
        ++first;
    if (first >= pts.size())
        return;
    path.AddCommand(new CQV_SvgPathCommandMoveTo(pts[first]->x * scale, pts[first]->y * scale));
    std::vector<const CQV_MivoPoint*> controls;
    const CQV_MivoPoint* last = pts[first];
    // Ends a segment at the given anchor, using up the control points gathered since the last one.
    // None gives a line, one a raised quadratic, and two or more a cubic through the first and
    // last of them. The list is then emptied, or the points would bend the next segment as well.
    auto segment = [&](const CQV_MivoPoint* to) {
        if (controls.empty()) {
            path.AddCommand(new CQV_SvgPathCommandLineTo(to->x * scale, to->y * scale));
        } else {
            const CQV_MivoPoint* c1 = controls.front();
            const CQV_MivoPoint* c2 = controls.back();
            if (controls.size() == 1) {
                // One control point: a quadratic, raised to a cubic.
                path.AddCommand(new CQV_SvgPathCommandCurveTo(
                    (last->x + 2 * c1->x) / 3 * scale, (last->y + 2 * c1->y) / 3 * scale,
                    (to->x + 2 * c1->x) / 3 * scale, (to->y + 2 * c1->y) / 3 * scale, to->x * scale, to->y * scale));
            } else {
                path.AddCommand(new CQV_SvgPathCommandCurveTo(c1->x * scale, c1->y * scale, c2->x * scale,
                                                              c2->y * scale, to->x * scale, to->y * scale));
            }
        }
        controls.clear();
        last = to;
    };
    for (size_t i = first + 1; i < pts.size(); ++i) {
        if (pts[i]->kind == CQV_MivoPoint::kAnchor)
            segment(pts[i]);
        else
            controls.push_back(pts[i]);
    }
    // Control points left after the last anchor shape the curve back to the first one, so that
    // curve is written before the close command. With none left, the close command itself draws
    // the straight closing line. On an open sub-path they are dropped.
    if (sub.IsClosed()) {
        if (!controls.empty())
            segment(pts[first]);
        path.AddCommand(new CQV_SvgPathCommandClosePath);
    }
}

// Keeps the low 24 bits, so 0xFF336699 becomes 0x336699.
uint32_t ExporterPacked(const CQV_Color& c)
{
    return c.GetPackedRgb() & 0xFFFFFF;
}

} // namespace

// Builds the element for one object, or returns null when there is nothing to write. Elements sit
// in a unique_ptr until complete, so an early return frees them; release() then hands a raw
// pointer to the caller. The context goes down to children unchanged.
CQV_SvgObj* CQV_MivoObjectExporterSvg::ExportObject(CQV_SvgDocument& document, CQV_MivoObject* o,
                                                    const SVG_EXPORT_CONTEXT& context)
{
    if (!o || !o->IsVisible())
        return nullptr;
    // Objects with children pass this test even when unselected, because a selected shape may lie
    // below them. A group that ends up with no child is dropped further down.
    if (m_pOptions && m_pOptions->bSelectedOnly && !o->IsSelected() && o->m_Children.empty())
        return nullptr;
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    const char* name = o->m_Name.GetString() ? o->m_Name.GetString() : "";
    if (!o->m_Children.empty()) {
        auto group = std::make_unique<CQV_SvgGroup>();
        if (m_bWriteIds)
            group->SetId(std::string(name));
        for (CQV_MivoObject* c : o->m_Children)
            if (CQV_SvgObj* e = ExportObject(document, c, context))
                group->AddChild(e);
        return group->m_Children.empty() ? nullptr : group.release();
    }
    if (o->m_Type == kMivoTypeImage) {
        if (m_bSkipImages)
            return nullptr;
        auto* object = static_cast<CQV_MivoObjectImage*>(o);
        CQV_Image image;
        if (!object->LoadImageFile(image))
            return nullptr;
        auto element = std::make_unique<CQV_SvgImage>();
        if (!element->SetImage(image))
            return nullptr;
        // The frame (0, 0)-(pixel size) through the object's transform.
        const double* m = o->m_Transform;
        auto* t = new CQV_SvgTransform;
        // The stored matrix keeps its translation in elements 6 and 7, while SVG takes six numbers
        // with the translation last. Scaling happens here and the element's size stays in pixels:
        // at scale 0.75 an untransformed 200 pixel picture covers 150 units. Scaling the size as
        // well would apply the factor twice.
        t->SetMatrix(m[0] * m_fScale, m[1] * m_fScale, m[3] * m_fScale, m[4] * m_fScale, m[6] * m_fScale,
                     m[7] * m_fScale);
        element->SetPosition(0, 0);
        element->SetSize(object->m_PixelWidth, object->m_PixelHeight);
        element->SetTransform(t);
        return element.release();
    }
    if (o->m_PathList.GetSubPathCount() == 0)
        return nullptr;
    auto path = std::make_unique<CQV_SvgPath>();
    if (m_bWriteIds)
        path->SetId(std::string(name));
    for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths())
        ExporterAddSubPath(*path, *sub, m_fScale);
    auto* style = new CQV_SvgStyle;
    // Collects one bit for each style attribute filled in below and is handed to the style once,
    // at the end. A new attribute needs its bit here as well as its value.
    uint64_t flags = 0;
    int32_t fillType = 0, strokeType = 0;
    o->GetFillType(fillType);
    o->GetStrokeType(strokeType);
    CQV_Color colour;
    CQV_MivoGradient* gradient = nullptr;
    // A fill of type 3 that yields no gradient falls through to the flat colour branch.
    if (fillType == 3 && o->GetGradient(gradient) == 0 && gradient) {
        auto* g = new CQV_SvgGradient;
        g->m_Kind = gradient->m_nKind == 1 ? 1 : 0;
        // The line end points and the centre with its radius are both filled in, whichever kind
        // was chosen; the gradient's end point doubles as the centre.
        g->m_X1 = gradient->m_ptStart.x * m_fScale, g->m_Y1 = gradient->m_ptStart.y * m_fScale;
        g->m_X2 = gradient->m_ptEnd.x * m_fScale, g->m_Y2 = gradient->m_ptEnd.y * m_fScale;
        g->m_Cx = g->m_X2, g->m_Cy = g->m_Y2, g->m_R = gradient->GetEndRadius() * m_fScale;
        for (const auto* s : gradient->m_Stops)
            g->m_Stops.push_back({s->fOffset, ExporterPacked(s->color), s->fOpacity});
        // The counter belongs to the document, so gradients of different objects get different
        // numbers. The same number goes into the definition and the style, which is what links the
        // two.
        const int64_t number = document.m_NextNumber++;
        g->m_Number = number;
        QV_WriteSvgObject(document, g, false);
        style->m_Gradient = number;
        flags |= CQV_SvgStyle::kGradientFill;
    } else if (fillType != 0) {
        o->GetFillColor(colour);
        style->SetFillColor(ExporterPacked(colour));
        double alpha = 1;
        o->GetFillAlpha(alpha);
        style->m_FillOpacity = alpha;
        flags |= CQV_SvgStyle::kFillColor | CQV_SvgStyle::kFillOpacity;
    }
    if (strokeType != 0) {
        o->GetStrokeColor(colour);
        style->SetStrokeColor(ExporterPacked(colour));
        // Defaults that hold if the getters leave the values untouched.
        double width = 1, alpha = 1;
        o->GetStrokeWidth(width);
        o->GetStrokeAlpha(alpha);
        style->m_StrokeWidth = width * m_fScale;
        style->m_StrokeOpacity = alpha;
        flags |= CQV_SvgStyle::kStrokeColor | CQV_SvgStyle::kStrokeWidth | CQV_SvgStyle::kStrokeOpacity;
        if (const CQV_MivoStroke* dash = o->GetLineStyle(); dash && dash->m_Count > 0) {
            // Takes at most 32 lengths even if m_Count is larger. They scale like the outline: 8
            // and 4 become 6 and 3 at scale 0.75.
            std::vector<double> lengths(dash->m_Lengths, dash->m_Lengths + std::min<int64_t>(dash->m_Count, 32));
            for (double& l : lengths)
                l *= m_fScale;
            style->SetDashArray(lengths);
            flags |= CQV_SvgStyle::kDashArray;
        }
    }
    style->SetFlags(flags);
    path->SetStyle(style);
    if (context.pClipPath)
        path->SetClipPath(context.pClipPath);
    return path.release();
}

bool CQV_MivoObjectExporterSvg::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage || !pOptions)
        return false;
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    if (pOptions->bCompatibleOutput) {
        pOptions->fDpi = 72;
        m_bWriteIds = false;
        m_bSkipImages = true;
    }
    // A zero, negative or non-finite resolution falls back to 72. Document units are 96 per inch,
    // so 72 gives a scale of 0.75 and 96 gives 1.
    const double dpi = pOptions->fDpi > 0 && std::isfinite(pOptions->fDpi) ? pOptions->fDpi : 72.0;
    m_fScale = dpi / 96.0;
    double width = 1, height = 1;
    if (pDocument) {
        pDocument->GetMatSizeInches(&width, &height);
    } else if (pPage->m_pRoot) {
        CQV_Rect<double> r;
        // Without a document the page reaches from the origin to the right and bottom edges of the
        // content, at least one unit each way. A right edge at 192 gives 2 inches, or 144 in the
        // header at 72 dpi. If no bounds are found the size stays 1 x 1 inch.
        if (Mivo_SvgTreeBounds(pPage->m_pRoot, r))
            width = std::max(r.right, 1.0) / 96.0, height = std::max(r.bottom, 1.0) / 96.0;
    }
    pOptions->fWidth = width;
    pOptions->fHeight = height;
    CQV_SvgDocument document;
    CQV_SvgHeader header;
    header.width = width * dpi;
    header.height = height * dpi;
    if (!document.WriteHeader(path.GetPathString(), header, true))
        return false;
    SVG_EXPORT_CONTEXT context;
    bool ok = true;
    if (pPage->m_pRoot) {
        for (CQV_MivoObject* layer : pPage->m_pRoot->m_Children)
            if (CQV_SvgObj* e = ExportObject(document, layer, context))
                ok = QV_WriteSvgObject(document, e, false) && ok;
    }
    return document.Finish() && ok;
}
