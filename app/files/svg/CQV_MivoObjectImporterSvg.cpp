/*
 * Turns SVG text into a tree of document objects measured at 96 units per inch. SetupParser points
 * the parser's engine at small callbacks that forward to one importer, whose stacks of groups,
 * shapes, styles, matrices and clips follow the nesting of the file. Style setters change the top
 * style entry, and an element's first MoveTo applies it to the shape being built. EndElement
 * settles fill, gradient and pattern and hangs the shape in its group. FinishImport then checks,
 * places and hands over the tree, so SetupParser, the parse and FinishImport must run in that
 * order on one importer.
 */
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/Mivo_PatternImageSources.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/common/QV_ImportFillRule_p.h"
#include "app/files/common/QV_ImportStroke_p.h"
#include "app/files/svg/Mivo_ImportTileFill.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/QV_MeasureUnit.h"
#include "toolkit/core/QV_RegularFile.h"

using namespace qvsvgparser;
using svgtk::CQV_SvgLength;

namespace {

// Default resolution for new importers, which copy it when they are constructed; a later change
// does not reach one that already exists. Atomic, so it may be set and read from different
// threads.
std::atomic<double> s_SvgDpi{72.0};

// Document units per inch. MapPoint multiplies by this and divides by the file's own units per
// inch, so at 72 a length of 36 becomes 48.
constexpr double kSvgUnitsPerInch = 96.0;
// Distance of the control points, as a share of the radius, at which one cubic curve follows a
// quarter circle.
constexpr double kSvgKappa = 0.5522847498308;
constexpr double kSvgDegrees = 0.017453292519943295;
// EndGroup does not replace a group by its single child when the parent has this type.
constexpr int32_t kSvgClipGroupType = 19;

// The pointer is the one SetupParser stored in the parser, so a callback works only on a parser
// that was set up there.
CQV_MivoObjectImporterSvg* SvgImporter(void* u)
{
    return static_cast<CQV_MivoObjectImporterSvg*>(u);
}

// These adapters unpack the user pointer and return 0 whatever the importer did, so an importer
// cannot stop the parse through them.
int CbBeginGroup(void* u, const char* id, const QV_SVG_STYLE* s, double o) { SvgImporter(u)->BeginGroup(id, s, o); return 0; }
int CbEndGroup(void* u, double o) { SvgImporter(u)->EndGroup(o); return 0; }
int CbBeginElement(void* u, const char* id, const QV_SVG_STYLE* s) { SvgImporter(u)->BeginElement(id, s); return 0; }
int CbEndElement(void* u) { SvgImporter(u)->EndElement(); return 0; }
int CbMoveTo(void* u, double x, double y) { SvgImporter(u)->MoveTo(x, y); return 0; }
int CbLineTo(void* u, double x, double y) { SvgImporter(u)->LineTo(x, y); return 0; }
int CbCurveTo(void* u, double a, double b, double c, double d, double e, double f) { SvgImporter(u)->CurveTo(a, b, c, d, e, f); return 0; }
int CbQuadTo(void* u, double a, double b, double c, double d) { SvgImporter(u)->QuadTo(a, b, c, d); return 0; }
int CbArcTo(void* u, int l, int s, double rx, double ry, double r, double x, double y) { SvgImporter(u)->ArcTo(l, s, rx, ry, r, x, y); return 0; }
int CbClosePath(void* u) { SvgImporter(u)->ClosePath(); return 0; }
int CbFillOpacity(void* u, double v) { SvgImporter(u)->SetFillOpacity(v); return 0; }
int CbFillPaint(void* u, const QV_SVG_PAINT* p) { SvgImporter(u)->SetFillPaint(p); return 0; }
int CbFillRule(void* u, int r) { SvgImporter(u)->SetFillRule(r); return 0; }
int CbColor(void* u, const QV_SVG_COLOR* c) { SvgImporter(u)->SetColor(c); return 0; }
int CbText(void* u, const CQV_SvgLength* x, const CQV_SvgLength* y, const char* t) { SvgImporter(u)->RenderText(x, y, t); return 0; }
int CbDashArray(void* u, const double* l, int n) { SvgImporter(u)->SetStrokeDashArray(l, n); return 0; }
int CbDashOffset(void* u, const CQV_SvgLength* o) { SvgImporter(u)->SetStrokeDashOffset(o); return 0; }
int CbStrokeOpacity(void* u, double v) { SvgImporter(u)->SetStrokeOpacity(v); return 0; }
int CbStrokePaint(void* u, const QV_SVG_PAINT* p) { SvgImporter(u)->SetStrokePaint(p); return 0; }
int CbStrokeWidth(void* u, const CQV_SvgLength* w) { SvgImporter(u)->SetStrokeWidth(w); return 0; }
int CbLineCap(void* u, int c) { SvgImporter(u)->SetStrokeLineCap(c); return 0; }
int CbLineJoin(void* u, int j) { SvgImporter(u)->SetStrokeLineJoin(j); return 0; }
int CbMiterLimit(void* u, double m) { SvgImporter(u)->SetStrokeMiterLimit(m); return 0; }
int CbTransform(void* u, double a, double b, double c, double d, double e, double f) { SvgImporter(u)->Transform(a, b, c, d, e, f); return 0; }
int CbViewBox(void* u, const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* w, const CQV_SvgLength* h, const QV_SVG_VIEW_BOX* v) { SvgImporter(u)->ApplyViewBox(x, y, w, h, v); return 0; }
int CbViewport(void* u, const CQV_SvgLength* w, const CQV_SvgLength* h) { SvgImporter(u)->SetViewportDimension(w, h); return 0; }
int CbLine(void* u, const CQV_SvgLength* a, const CQV_SvgLength* b, const CQV_SvgLength* c, const CQV_SvgLength* d) { SvgImporter(u)->RenderLine(a, b, c, d); return 0; }
int CbEllipse(void* u, const CQV_SvgLength* a, const CQV_SvgLength* b, const CQV_SvgLength* c, const CQV_SvgLength* d) { SvgImporter(u)->RenderEllipse(a, b, c, d); return 0; }
int CbRect(void* u, const CQV_SvgLength* a, const CQV_SvgLength* b, const CQV_SvgLength* c, const CQV_SvgLength* d, const CQV_SvgLength* e, const CQV_SvgLength* f) { SvgImporter(u)->RenderRect(a, b, c, d, e, f); return 0; }
int CbBeginClip(void* u, int k) { SvgImporter(u)->BeginClip(k); return 0; }
int CbBeginClipContent(void* u, int k, bool box) { SvgImporter(u)->BeginClipContent(k, box); return 0; }
int CbEndClipContent(void* u, int k) { SvgImporter(u)->EndClipContent(k); return 0; }
int CbEndClip(void* u, int k) { SvgImporter(u)->EndClip(k); return 0; }
int CbImage(void* u, const uint8_t* p, uint32_t pw, uint32_t ph, const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* w, const CQV_SvgLength* h) { SvgImporter(u)->RenderImage(p, pw, ph, x, y, w, h); return 0; }

// Alpha is left out here: opacity reaches the shape separately, through the fill and stroke alpha
// or the gradient's stops.
CQV_Color SvgOpaque(const QV_SVG_COLOR& c)
{
    return CQV_Color(QV_SvgColorRed(c) / 255.0, QV_SvgColorGreen(c) / 255.0, QV_SvgColorBlue(c) / 255.0);
}

// Six numbers a to f map a point as x' = a*x + c*y + e and y' = b*x + d*y + f. The product applies
// inner first and outer second.
void SvgMultiply(const double* outer, const double* inner, double* out)
{
    const double r[6] = {outer[0] * inner[0] + outer[2] * inner[1], outer[1] * inner[0] + outer[3] * inner[1],
                         outer[0] * inner[2] + outer[2] * inner[3], outer[1] * inner[2] + outer[3] * inner[3],
                         outer[0] * inner[4] + outer[2] * inner[5] + outer[4],
                         outer[1] * inner[4] + outer[3] * inner[5] + outer[5]};
    // Copied out at the end, so out may be the same array as an input. PushMatrix and PopMatrix
    // rely on that.
    std::copy(r, r + 6, out);
}

// Adds a child without refreshing the parent's bounds: a file of many
// thousand shapes would otherwise recompute them once per shape. The
// finished tree's bounds are brought up to date in one pass.
void SvgAppendChild(CQV_MivoObject* parent, CQV_MivoObject* child)
{
    // A folder or the root has no layer colour to hand down; below other parents the child takes
    // the parent's.
    if (parent->m_Type != kMivoTypeFolder && parent->m_Type != kMivoTypeRoot)
        child->SetLayerColor(parent->m_LayerColor);
    child->SetParent(parent);
    parent->m_Children.push_back(child);
}

// The target draws the source's stroke and no fill.
void SvgCopyStroke(CQV_MivoObject& source, CQV_MivoObject& target)
{
    int32_t strokeType = 0;
    source.GetStrokeType(strokeType);
    CQV_Color colour;
    source.GetStrokeColor(colour);
    double width = 1, alpha = 1;
    source.GetStrokeWidth(width);
    source.GetStrokeAlpha(alpha);
    target.SetFillType(0);
    target.SetStrokeType(strokeType);
    target.SetStrokeColor(colour);
    target.SetStrokeWidth(width);
    target.SetStrokeAlpha(alpha);
    if (source.GetLineStyle())
        target.SetLineStyle(source.GetLineStyle(), true);
}

} // namespace

namespace {

bool SvgTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect, bool withinClips,
                   Mivo_TreeBoundsVisitor* visitor = nullptr);

} // namespace

// Measures everything in the tree, parts hidden by a clip included. Returns false, with rect left
// as it was, when nothing in it has an extent.
bool Mivo_SvgTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect)
{
    return SvgTreeBounds(pObject, rect, false);
}

// Measures what shows: the content of a clipping group counts only as far as its clip outline
// reaches.
bool Mivo_DrawnTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect)
{
    return SvgTreeBounds(pObject, rect, true);
}

bool Mivo_DrawnTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect, Mivo_TreeBoundsVisitor& visitor)
{
    return SvgTreeBounds(pObject, rect, true, &visitor);
}

namespace {

// Widens rect to take r in; false (nothing taken) for an empty r.
bool SvgUniteBounds(CQV_Rect<double>& rect, bool any, const CQV_Rect<double>& r)
{
    // Written as negations so that NaN counts as empty too. An extent of no width or height is
    // kept: a level line from (0, 5) to (10, 5) still counts.
    if (!(r.right >= r.left) || !(r.bottom >= r.top))
        return any;
    // The first extent replaces whatever the caller's rect held, so callers need not prepare it.
    if (!any)
        rect = r;
    rect.left = std::min(rect.left, r.left), rect.top = std::min(rect.top, r.top);
    rect.right = std::max(rect.right, r.right), rect.bottom = std::max(rect.bottom, r.bottom);
    return true;
}

// Adds up the extents of the children, or of the object's own paths when it has no children. An
// object with children is measured by them alone; a path or image extent of its own is not added.
bool SvgTreeBounds(CQV_MivoObject* pObject, CQV_Rect<double>& rect, bool withinClips, Mivo_TreeBoundsVisitor* visitor)
{
    if (visitor)
        visitor->Before(pObject);
    bool any = false;
    auto add = [&](const CQV_Rect<double>& r) { any = SvgUniteBounds(rect, any, r); };
    int32_t clip = kMivoClipNone;
    pObject->GetClip(&clip);
    // A clip needs content and an outline. A clip group with a single child is measured like a
    // plain group.
    if (withinClips && clip != kMivoClipNone && pObject->m_Children.size() > 1) {
        // A clipping group shows no more than its clip outline: the folder that holds
        // it while a PDF page is read, else its last child.
        CQV_MivoObject* outline = pObject->m_Children.back();
        // Without a break the last folder wins; the last child stands when there is no folder.
        for (CQV_MivoObject* c : pObject->m_Children)
            if (dynamic_cast<CQV_MivoObjectGroupFolder*>(c))
                outline = c;
        CQV_Rect<double> limit, content, r;
        bool anyContent = false;
        for (CQV_MivoObject* c : pObject->m_Children)
            if (c != outline && SvgTreeBounds(c, r, withinClips, visitor))
                anyContent = SvgUniteBounds(content, anyContent, r);
        // The visitor is told of the outline even where nothing shows.
        const bool measure = anyContent || visitor;
        if (measure && SvgTreeBounds(outline, limit, withinClips, visitor) && anyContent) {
            // Content wholly outside the outline gives an inverted box, which SvgUniteBounds
            // drops: content from 0 to 10 and a limit from 20 to 30 give left 20 and right 10.
            content.left = std::max(content.left, limit.left), content.top = std::max(content.top, limit.top);
            content.right = std::min(content.right, limit.right);
            content.bottom = std::min(content.bottom, limit.bottom);
            add(content);
        }
    } else if (!pObject->m_Children.empty()) {
        for (CQV_MivoObject* c : pObject->m_Children) {
            CQV_Rect<double> r;
            if (SvgTreeBounds(c, r, withinClips, visitor))
                add(r);
        }
    } else if (pObject->m_PathList.GetSubPathCount() > 0) {
        // Brought up to date first, because the importer adds points without refreshing the bounds
        // of the path list.
        pObject->m_PathList.RecomputeBounds();
        add(pObject->m_PathList.m_CurveBounds);
    } else if (pObject->m_Type == kMivoTypeImage) {
        add(pObject->m_Bounds);
    }
    // Before is called for each object visited, AfterChildren for those that have children, so the
    // two calls don't pair up on leaves.
    if (visitor && !pObject->m_Children.empty())
        visitor->AfterChildren(pObject);
    return any;
}

} // namespace

void Mivo_SetSvgDpi(double unitsPerInch)
{
    // Zero, negative, infinite and NaN values are ignored, and the earlier resolution stays.
    if (unitsPerInch > 0 && std::isfinite(unitsPerInch))
        s_SvgDpi = unitsPerInch;
}

double Mivo_GetSvgDpi()
{
    return s_SvgDpi;
}

CQV_MivoObjectImporterSvg::CQV_MivoObjectImporterSvg() : m_UnitsPerInch(Mivo_GetSvgDpi()) {}

// Shapes on the stack are not in the tree yet, while open groups already hang below m_Root.
// Deleting both therefore frees nothing twice.
CQV_MivoObjectImporterSvg::~CQV_MivoObjectImporterSvg()
{
    for (CQV_MivoObjectShape* shape : m_ShapeStack)
        delete shape; // shapes not yet given to a group
    DropOpenClipGroups();
    delete m_Root; // a tree still held after a failed import
}

void CQV_MivoObjectImporterSvg::DropOpenClipGroups()
{
    // Open clip groups hang in the tree already; only the tree's owner deletes them.
    m_ClipStack.clear();
}

// Wires the engine and returns the importer to an empty state, so that one importer can read
// several files. The engine is reset first, which leaves no callback from earlier use.
void CQV_MivoObjectImporterSvg::SetupParser(CQV_SvgParser* p, uint64_t flags)
{
    (void)flags;
    QV_SVG_RENDER_ENGINE& e = p->m_Engine;
    e = QV_SVG_RENDER_ENGINE();
    m_pParser = p;
    p->m_pUserData = this;
    e.begin_group = CbBeginGroup;
    e.end_group = CbEndGroup;
    e.begin_element = CbBeginElement;
    e.end_element = CbEndElement;
    e.move_to = CbMoveTo;
    e.line_to = CbLineTo;
    e.curve_to = CbCurveTo;
    e.quadratic_curve_to = CbQuadTo;
    e.arc_to = CbArcTo;
    e.close_path = CbClosePath;
    e.set_fill_opacity = CbFillOpacity;
    e.set_fill_paint = CbFillPaint;
    e.set_fill_rule = CbFillRule;
    e.set_color = CbColor;
    e.render_text = CbText;
    e.set_stroke_dash_array = CbDashArray;
    e.set_stroke_dash_offset = CbDashOffset;
    e.set_stroke_opacity = CbStrokeOpacity;
    e.set_stroke_paint = CbStrokePaint;
    e.set_stroke_width = CbStrokeWidth;
    e.set_stroke_line_cap = CbLineCap;
    e.set_stroke_line_join = CbLineJoin;
    e.set_stroke_miter_limit = CbMiterLimit;
    e.transform = CbTransform;
    e.apply_view_box = CbViewBox;
    e.set_viewport_dimension = CbViewport;
    e.render_line = CbLine;
    e.render_ellipse = CbEllipse;
    e.render_rect = CbRect;
    e.render_image = CbImage;
    e.begin_clip = CbBeginClip;
    e.begin_clip_content = CbBeginClipContent;
    e.end_clip_content = CbEndClipContent;
    e.end_clip = CbEndClip;
    m_HasViewBox = false;
    m_MatrixStack.clear();
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, m_Combined);
    // Leftovers of an import that did not finish are freed here, before the pointers to them are
    // dropped.
    delete m_Root;
    m_Root = nullptr;
    m_CurrentGroup = nullptr;
    m_CurrentShape = nullptr;
    m_RegMarkShape = nullptr;
    m_GroupStack.clear();
    for (CQV_MivoObjectShape* shape : m_ShapeStack)
        delete shape;
    m_ShapeStack.clear();
    m_ShapeParents.clear();
    m_ViewportClips.clear();
    DropOpenClipGroups();
    // One default style lies at the bottom. The code that pops styles stops at a size of 1, so
    // back() is valid even when the ends outnumber the beginnings.
    m_StyleStack.assign(1, QV_SVG_IMPORT_STYLE());
    // Starting value; ApplyViewBox replaces it when the outermost element has a physical size.
    m_DpiX = m_DpiY = m_UnitsPerInch;
    m_ViewBoxWidth = m_ViewBoxHeight = m_ViewportWidth = m_ViewportHeight = 0;
    m_Depth = 0;
    m_nTextsLeftOut = 0;
    m_PicturesLeftOut.clear();
}

// Resolves a length to user units. The base matters for percentages: the width for horizontal
// lengths, the height for vertical ones, and sqrt((w*w + h*h) / 2) for lengths without a direction
// such as radii. A 300 by 400 view gives about 353.6, so 10% is about 35.4.
void CQV_MivoObjectImporterSvg::LengthToUserUnits(const CQV_SvgLength* l, double* pValue)
{
    double base = 0;
    // The view box is preferred, because after scaling it is what user units measure; the viewport
    // serves a file without one.
    const double w = m_ViewBoxWidth > 0 ? m_ViewBoxWidth : m_ViewportWidth;
    const double h = m_ViewBoxHeight > 0 ? m_ViewBoxHeight : m_ViewportHeight;
    if (l->orientation == svgtk::QV_SVG_HORIZONTAL)
        base = w;
    else if (l->orientation == svgtk::QV_SVG_VERTICAL)
        base = h;
    else
        base = std::sqrt((w * w + h * h) / 2);
    const double dpi = l->orientation == svgtk::QV_SVG_VERTICAL ? m_DpiY : m_DpiX;
    *pValue = l->ToUserUnits(dpi, base);
}

// Applies the combined transform, then goes from file units to document units. Points and lengths
// written into shapes need this step; the transforms on the matrix stack stay in file units.
void CQV_MivoObjectImporterSvg::MapPoint(double x, double y, double* px, double* py) const
{
    const double* m = m_Combined;
    *px = (m[0] * x + m[2] * y + m[4]) * kSvgUnitsPerInch / m_DpiX;
    *py = (m[1] * x + m[3] * y + m[5]) * kSvgUnitsPerInch / m_DpiY;
}

// Keeps the local matrix on the stack and multiplies it onto the combined one, so the newest
// transform acts on a point first.
void CQV_MivoObjectImporterSvg::PushMatrix(const double* m)
{
    std::array<double, 6> local;
    std::copy(m, m + 6, local.begin());
    m_MatrixStack.push_back(local);
    SvgMultiply(m_Combined, m, m_Combined);
}

// Rebuilds the product from the stack instead of multiplying by an inverse. A transform such as
// scale(0) has no inverse, and dividing would gather rounding errors over a long file.
void CQV_MivoObjectImporterSvg::PopMatrix()
{
    if (!m_MatrixStack.empty())
        m_MatrixStack.pop_back();
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, m_Combined);
    for (const auto& m : m_MatrixStack)
        SvgMultiply(m_Combined, m.data(), m_Combined);
}

void CQV_MivoObjectImporterSvg::Transform(double a, double b, double c, double d, double e, double f)
{
    const double m[6] = {a, b, c, d, e, f};
    PushMatrix(m);
}

void CQV_MivoObjectImporterSvg::SetViewportDimension(const CQV_SvgLength* w, const CQV_SvgLength* h)
{
    // Depth 1 is the outermost element. The size of a nested one must not replace the base for
    // percentages.
    if (m_Depth != 1)
        return;
    // A percentage has no parent size to refer to here, so it is noted as 0, which means unknown.
    m_ViewportWidth = w->unit == svgtk::QV_SVG_UNIT_PERCENT ? 0 : w->ToUserUnits(m_DpiX, 0);
    m_ViewportHeight = h->unit == svgtk::QV_SVG_UNIT_PERCENT ? 0 : h->ToUserUnits(m_DpiY, 0);
}

void CQV_MivoObjectImporterSvg::SetViewport(const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* w,
                                            const CQV_SvgLength* h)
{
    if (m_Depth != 1)
        return;
    m_ViewportX = x->ToUserUnits(m_DpiX, 0);
    m_ViewportY = y->ToUserUnits(m_DpiY, 0);
    SetViewportDimension(w, h);
}

// Opens a group that first takes the clipped drawing and then the clip content as its last
// children. The calls run BeginClip, the drawing, BeginClipContent, the content, EndClipContent,
// EndClip, and the clip stack lets them nest.
void CQV_MivoObjectImporterSvg::BeginClip(int)
{
    if (!m_CurrentGroup) {
        BeginGroup("<svg>", nullptr, 1.0);
        --m_Depth; // the made-up group has no end of its own
    }
    auto* group = new CQV_MivoObjectGroup;
    SvgAppendChild(m_CurrentGroup, group);
    ClipState state;
    state.group = group;
    state.parent = m_CurrentGroup;
    m_ClipStack.push_back(state);
    // Makes the new group current, so what is drawn next lands inside it.
    m_GroupStack.push_back(group);
    m_CurrentGroup = group;
}

void CQV_MivoObjectImporterSvg::BeginClipContent(int, bool boundingBox)
{
    if (m_ClipStack.empty())
        return;
    ClipState& c = m_ClipStack.back();
    // Children before this index are the drawing, those from it on are the clip content.
    // EndClipContent and EndClip split the group by this number.
    c.drawn = c.group->m_Children.size();
    c.boundingBox = boundingBox;
    // The content inherits nothing from the element it clips.
    m_StyleStack.push_back(QV_SVG_IMPORT_STYLE());
    if (!boundingBox)
        return;
    // Content coordinates 0..1 span the clipped element's extent.
    CQV_Rect<double> box;
    // Measured now, while the group holds the drawing alone; clip content would change the box.
    if (!Mivo_SvgTreeBounds(c.group, box))
        box = CQV_Rect<double>();
    // MapPoint will multiply by 96 / DPI, so the box is first taken back to file units. At 72 a
    // box from 96 to 192 gives scale 72 and offset 72; content coordinate 0.5 becomes 108 and then
    // 144, the middle.
    const double kx = m_DpiX / kSvgUnitsPerInch, ky = m_DpiY / kSvgUnitsPerInch;
    const double wanted[6] = {(box.right - box.left) * kx, 0, 0, (box.bottom - box.top) * ky, box.left * kx,
                              box.top * ky};
    // The local matrix that brings the current mapping to the wanted one.
    const double* m = m_Combined;
    // PushMatrix multiplies onto the current mapping, so the pushed matrix is the inverse of that
    // mapping times the wanted one. Where the mapping has no inverse, local stays all zero and the
    // content shrinks to one point.
    const double det = m[0] * m[3] - m[1] * m[2];
    double local[6] = {0, 0, 0, 0, 0, 0};
    if (std::fabs(det) > 1e-300) {
        const double inv[6] = {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det, (m[2] * m[5] - m[3] * m[4]) / det,
                               (m[1] * m[4] - m[0] * m[5]) / det};
        SvgMultiply(inv, wanted, local);
    }
    PushMatrix(local);
}

void CQV_MivoObjectImporterSvg::EndClipContent(int kind)
{
    if (m_ClipStack.empty())
        return;
    ClipState& c = m_ClipStack.back();
    // Undoes what BeginClipContent pushed: the style each time, the matrix only for bounding-box
    // content.
    if (m_StyleStack.size() > 1)
        m_StyleStack.pop_back();
    if (c.boundingBox)
        PopMatrix();
    CQV_MivoObject* group = c.group;
    // Two or more mask shapes are wrapped in a group. A single one already is the last child and
    // can stay as it is.
    if (kind == QV_SVG_CLIP_MASK && group->m_Children.size() > c.drawn + 1) {
        // A mask is one picture, its shapes painted over each other: the group's last child.
        auto* mask = new CQV_MivoObjectGroup;
        for (size_t i = c.drawn; i < group->m_Children.size(); ++i) {
            // Detached from the old group before it joins the mask. The resize below then drops
            // the old pointers without deleting the objects, which now belong to the mask.
            group->m_Children[i]->SetParent(nullptr);
            SvgAppendChild(mask, group->m_Children[i]);
        }
        group->m_Children.resize(c.drawn);
        mask->SetName(CQV_String("<ClipMask>"));
        mask->UpdateBoundsFromChildren();
        SvgAppendChild(group, mask);
        return;
    }
    // With no clip content the group is left as it is, and EndClip takes it out.
    if (kind != QV_SVG_CLIP_PATH || group->m_Children.size() <= c.drawn)
        return;
    // A clip path is one outline: the sub-paths of all its shapes together.
    auto* outline = new CQV_MivoObjectShape;
    // The content is copied out and cut from the group first, so the new outline can take its
    // place as the last child.
    const std::vector<CQV_MivoObject*> content(group->m_Children.begin() + long(c.drawn), group->m_Children.end());
    group->m_Children.resize(c.drawn);
    // A stack in reverse order, so that shapes come off it in document order and deep nesting
    // needs no recursion.
    std::vector<CQV_MivoObject*> pending(content.rbegin(), content.rend());
    while (!pending.empty()) {
        CQV_MivoObject* o = pending.back();
        pending.pop_back();
        // A hidden object contributes nothing, and its children are not looked at either.
        if (!o->IsVisible())
            continue;
        for (auto it = o->m_Children.rbegin(); it != o->m_Children.rend(); ++it)
            pending.push_back(*it);
        // Sub-paths are cloned because the content they belong to is deleted right after this.
        if (o->m_Children.empty())
            for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths())
                outline->m_PathList.AddSubPath(sub->Clone(0));
    }
    for (CQV_MivoObject* o : content) {
        o->SetParent(nullptr);
        delete o; // its children go with it
    }
    // An empty outline is not added. The child count then equals drawn, by which EndClip knows
    // that the clip hides everything.
    if (outline->m_PathList.GetSubPathCount() == 0) {
        delete outline;
        return;
    }
    // Each shape came in filling even-odd what its own rule fills.
    bool overBudget = false;
    // The outline joins many shapes, so its filling is prepared once for all of them. When the
    // work limit is passed the import goes on and reports an omission.
    QV_PrepareImportClip(outline->m_PathList, false, &overBudget);
    if (overBudget)
        ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
    outline->SetName(CQV_String("<ClipPath>"));
    outline->RecomputeBounds();
    SvgAppendChild(group, outline);
}

void CQV_MivoObjectImporterSvg::EndClip(int kind)
{
    if (m_ClipStack.empty())
        return;
    const ClipState c = m_ClipStack.back();
    m_ClipStack.pop_back();
    // Popped only when it is this clip's group, so an unbalanced file cannot take an outer group
    // off the stack.
    if (!m_GroupStack.empty() && m_GroupStack.back() == c.group)
        m_GroupStack.pop_back();
    m_CurrentGroup = m_GroupStack.empty() ? nullptr : m_GroupStack.back();
    CQV_MivoObject* group = c.group;
    // Nothing drawn, or an empty clip path or mask that hides everything: the group goes.
    if (c.drawn == 0 || group->m_Children.size() <= c.drawn) {
        // Taken out of the parent's list before it is deleted, or the parent would keep a dangling
        // pointer.
        auto at = std::find(c.parent->m_Children.begin(), c.parent->m_Children.end(), group);
        if (at != c.parent->m_Children.end())
            c.parent->m_Children.erase(at);
        group->SetParent(nullptr);
        delete group;
        return;
    }
    // A clip around one object takes that object's name, so the name is found at the outer level
    // as well.
    if (c.drawn == 1)
        group->m_Name = group->m_Children.front()->m_Name;
    group->SetClip(kind == QV_SVG_CLIP_MASK ? kMivoClipMask : kMivoClipPath);
}

// Adds a clip for a nested viewport. The corners are four document points stored as x, y pairs;
// the content is compared with the upright box around them.
void CQV_MivoObjectImporterSvg::ClipToViewport(CQV_MivoObject* group, const std::array<double, 8>& c)
{
    CQV_Rect<double> drawn;
    if (group->m_Children.empty() || !Mivo_SvgTreeBounds(group, drawn))
        return;
    // Starts at the first corner and is widened by the other three. The transform may mirror or
    // turn the viewport, so no corner can be taken for the top left.
    CQV_Rect<double> port(c[0], c[1], c[0], c[1]);
    for (size_t i = 2; i < 8; i += 2) {
        port.left = std::min(port.left, c[i]), port.right = std::max(port.right, c[i]);
        port.top = std::min(port.top, c[i + 1]), port.bottom = std::max(port.bottom, c[i + 1]);
    }
    // Content within its viewport needs no clip (a clip would only add a cut outline).
    constexpr double kSlack = 0.01;
    if (drawn.left >= port.left - kSlack && drawn.top >= port.top - kSlack && drawn.right <= port.right + kSlack &&
        drawn.bottom <= port.bottom + kSlack)
        return;
    // The group keeps its content and takes the viewport, last, as its clip outline.
    auto* outline = new CQV_MivoObjectShape;
    // The outline follows the mapped corners themselves, so a turned viewport clips along its
    // turned edges.
    outline->m_PathList.BeginPath();
    outline->m_PathList.MoveTo(2, c[0], c[1]);
    for (size_t i = 2; i < 8; i += 2)
        outline->m_PathList.LineTo(c[i], c[i + 1]);
    outline->m_PathList.EndPath(1);
    outline->SetName(CQV_String("<ClipPath>"));
    outline->RecomputeBounds();
    SvgAppendChild(group, outline);
    group->SetClip(kMivoClipPath);
}

void CQV_MivoObjectImporterSvg::ApplyViewBox(const CQV_SvgLength* x, const CQV_SvgLength* y, const CQV_SvgLength* width,
                                             const CQV_SvgLength* height, const QV_SVG_VIEW_BOX* vb)
{
    m_HasViewBox = true;
    const bool outermost = m_Depth == 1;
    const double vw = vb->width, vh = vb->height;
    // Also catches NaN. An identity is pushed all the same, since EndGroup pops one matrix for
    // each group and would otherwise remove an outer transform.
    if (!(vw > 0) || !(vh > 0)) {
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        PushMatrix(identity);
        return;
    }
    // The outermost element's physical size fixes the file's units per inch.
    auto extent = [&](const CQV_SvgLength* l, double v, double& dpi) {
        // Returns the viewport's extent in file units. For a physical size on the outermost
        // element it also writes the units per inch through dpi: 2 inches with a view box of 144
        // gives 144 / 2 = 72, and returning 144 itself makes the scale 1.
        switch (l->unit) {
        case svgtk::QV_SVG_UNIT_CM:
        case svgtk::QV_SVG_UNIT_IN:
        case svgtk::QV_SVG_UNIT_MM:
        case svgtk::QV_SVG_UNIT_PT:
        case svgtk::QV_SVG_UNIT_PC:
            if (outermost && l->value > 0) {
                dpi = v / l->ToUserUnits(1.0, 0);
                return v;
            }
            return l->ToUserUnits(dpi, 0);
        // Taken from the view box's own size, so 100% gives a scale of 1.
        case svgtk::QV_SVG_UNIT_PERCENT: return v * l->value / 100.0;
        default: return l->value;
        }
    };
    const double g = extent(width, vw, m_DpiX);
    const double h = extent(height, vh, m_DpiY);
    double sx = g / vw, sy = h / vh;
    // The low four bits hold the alignment: 1 stretches the axes separately, 2 to 10 are nine
    // positions counted row by row.
    const int align = vb->flags & 0x0F;
    double tx = 0, ty = 0;
    if (align == 1) {
        // "none": each axis stretches on its own.
    } else {
        const bool slice = (vb->flags & 0x30) == 0x20;
        // "slice" takes the larger scale and fills the viewport, otherwise the smaller one fits
        // the whole view box inside it.
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        // Column and row come out as 0, 1 or 2 for start, middle and end. For 6 both are 1: a 100
        // by 100 box in a 200 by 100 viewport keeps scale 1 and moves by (200 - 100) * 1 / 2 = 50.
        const int ax = (align - 2) % 3, ay = (align - 2) / 3;
        tx = (g - vw * s) * ax / 2.0;
        ty = (h - vh * s) * ay / 2.0;
        sx = sy = s;
    }
    if (outermost) {
        m_ViewBoxWidth = vw;
        m_ViewBoxHeight = vh;
    } else if (m_CurrentGroup && g > 0 && h > 0 && !(vb->flags & kSvgViewBoxNoClip)) {
        ViewportClip clip;
        clip.group = m_CurrentGroup;
        const double xs[4] = {x->value, x->value + g, x->value + g, x->value};
        const double ys[4] = {y->value, y->value, y->value + h, y->value + h};
        // Mapped before the view box matrix is pushed, because x, y and the extent are given in
        // the coordinates outside it.
        for (int i = 0; i < 4; ++i)
            MapPoint(xs[i], ys[i], &clip.corners[size_t(2 * i)], &clip.corners[size_t(2 * i + 1)]);
        // Kept until EndGroup, where the content exists and can be compared with the viewport.
        m_ViewportClips.push_back(clip);
    }
    // Takes the view box's origin to the viewport's corner plus the alignment offset.
    const double m[6] = {sx, 0, 0, sy, x->value + tx - sx * vb->x, y->value + ty - sy * vb->y};
    PushMatrix(m);
}

// Opens a group below the current one. The first group of a file becomes the root, a folder, which
// FinishImport later hands over.
void CQV_MivoObjectImporterSvg::BeginGroup(const char* pId, const QV_SVG_STYLE* pStyle, double)
{
    ++m_Depth;
    CQV_MivoObject* group;
    if (!m_Root) {
        group = new CQV_MivoObjectGroupFolder;
        m_Root = group;
    } else {
        group = new CQV_MivoObjectGroup;
    }
    if (pStyle && !pStyle->Has(QV_SVG_STYLE_VISIBLE))
        group->SetVisible(false);
    if (m_CurrentGroup)
        SvgAppendChild(m_CurrentGroup, group);
    // Copying the top entry is how styles are inherited: setters called afterwards change this
    // copy, and EndGroup drops it.
    QV_SVG_IMPORT_STYLE state = m_StyleStack.back();
    state.owner = group;
    // A group's opacity reaches its shapes' fills and strokes.
    if (pStyle && pStyle->opacity >= 0 && pStyle->opacity < 1)
        state.opacity *= pStyle->opacity;
    m_StyleStack.push_back(state);
    m_GroupStack.push_back(group);
    m_CurrentGroup = group;
    group->SetName(CQV_String(pId ? pId : ""));
}

// Closes the current group, taking back its style, matrix and depth, then tidies the tree: an
// empty group is deleted, and one with a single child may give way to that child.
void CQV_MivoObjectImporterSvg::EndGroup(double)
{
    if (!m_CurrentGroup)
        return;
    if (m_StyleStack.size() > 1)
        m_StyleStack.pop_back();
    PopMatrix();
    --m_Depth;
    CQV_MivoObject* group = m_CurrentGroup;
    m_GroupStack.pop_back();
    m_CurrentGroup = m_GroupStack.empty() ? nullptr : m_GroupStack.back();
    // Done before the child count is looked at. A clip adds an outline, so a clipped group has at
    // least two children and is not replaced by its content.
    if (!m_ViewportClips.empty() && m_ViewportClips.back().group == group) {
        ClipToViewport(group, m_ViewportClips.back().corners);
        m_ViewportClips.pop_back();
    }
    CQV_MivoObject* parent = group->m_pParent;
    if (group->m_Children.empty()) {
        // m_Root is cleared, or the destructor would delete the group a second time.
        if (group == m_Root)
            m_Root = nullptr;
        else if (parent && !parent->m_Children.empty() && parent->m_Children.back() == group)
            parent->m_Children.pop_back(); // the group was the last one added
        else
            group->RemoveFromParent();
        delete group;
    } else if (group->m_Children.size() == 1 && m_UnwrapSingleChild && parent && parent->m_Type != kSvgClipGroupType) {
        CQV_MivoObject* child = group->m_Children[0];
        // Emptied before the group is deleted, so that the child lives on. It takes over the
        // group's name and, if the group was hidden, its hidden state.
        group->m_Children.clear();
        child->m_Name = group->m_Name;
        if (!group->IsVisible())
            child->SetVisible(false);
        // The child takes the group's place.
        auto at = std::find(parent->m_Children.rbegin(), parent->m_Children.rend(), group);
        if (at != parent->m_Children.rend()) {
            *at = child;
            child->SetParent(parent);
        } else {
            SvgAppendChild(parent, child);
        }
        group->SetParent(nullptr);
        delete group;
    }
}

// Starts a shape and its style entry. The shape stays outside the tree, owned by the stack, until
// EndElement finds that it has geometry.
void CQV_MivoObjectImporterSvg::BeginElement(const char* pId, const QV_SVG_STYLE* pStyle)
{
    auto* shape = new CQV_MivoObjectShape;
    ++m_Depth;
    if (pStyle && !pStyle->Has(QV_SVG_STYLE_VISIBLE))
        shape->SetVisible(false);
    m_ShapeStack.push_back(shape);
    m_CurrentShape = shape;
    shape->m_PathList.BeginPath();
    QV_SVG_IMPORT_STYLE state = m_StyleStack.back();
    state.owner = shape;
    if (pStyle && pStyle->opacity >= 0 && pStyle->opacity < 1)
        state.opacity *= pStyle->opacity;
    m_StyleStack.push_back(state);
    // Per-shape flags start afresh: the style is applied once for this shape, and a path needs a
    // current point of its own.
    m_StyleApplied = false;
    m_NonZeroFill = false;
    m_HasPoint = false;

    // Cut settings travel in the element's id. "box.DRAW" becomes a shape named "box" with cut
    // type 1.
    std::string name = pId ? pId : "";
    static const struct {
        const char* marker;
        int cutType;
    } kMarkers[] = {{".SCORE", 2}, {".DRAW", 1}, {".P2CP", 4}, {".P2CC", 3}, {".PERF", -1}, {".REGMARKS", -2}};
    size_t best = std::string::npos;
    int bestType = 0;
    for (const auto& m : kMarkers) {
        const size_t at = name.find(m.marker);
        // The marker nearest the start of the name wins, whatever its place in the table.
        if (at != std::string::npos && at < best) {
            best = at;
            bestType = m.cutType;
        }
    }
    if (best != std::string::npos) {
        if (bestType > 0) {
            shape->SetCutDrawType(bestType);
            name.erase(best);
        } else if (bestType == -1) {
            // .PERF.dash.gap in points; either missing or 0 gives 4 and 4 units.
            double dash = 0, gap = 0;
            // Skips the five characters of ".PERF". ".PERF.36.18" is 36 and 18 points, which at 72
            // points per inch become 48 and 24 units, rounded to whole ones.
            const char* p = name.c_str() + best + 5;
            double* slots[2] = {&dash, &gap};
            for (double* slot : slots) {
                if (*p != '.' || !(p[1] >= '0' && p[1] <= '9'))
                    break;
                ++p;
                std::string digits;
                // The length cap keeps a very long run of digits from becoming a huge number.
                while (*p >= '0' && *p <= '9' && digits.size() < 31)
                    digits += *p++;
                *slot = std::floor(std::atof(digits.c_str()) * kSvgUnitsPerInch / qv_measure_unit::kPointsPerInch + 0.5);
            }
            // ".PERF.36" leaves the gap at 0, so both values go to 4, not the gap alone.
            if (dash == 0 || gap == 0)
                dash = gap = 4;
            if (CQV_MivoStroke* style = QV_FindOrAddImportStroke({dash, gap}))
                shape->SetLineStyle(style, true);
            name.erase(best);
        } else {
            // Remembered with its name kept. FinishImport takes the shape out of the tree unless
            // it is the result itself.
            m_RegMarkShape = shape;
        }
    }
    shape->SetName(CQV_String(name.c_str()));
    if (!m_CurrentGroup) {
        BeginGroup("<svg>", nullptr, 1.0);
        --m_Depth; // the made-up group has no end of its own
    }
    // Hiding is copied onto the shape, so it remains when the group is later replaced by its
    // child.
    if (!m_CurrentGroup->IsVisible())
        shape->SetVisible(false);
    // The shape joins its group once it has geometry.
    m_ShapeParents.push_back(m_CurrentGroup);
}

// Finishes a shape. The outline is closed first, then gradient, fill rule and pattern are settled,
// then the matrix is popped and the shape hung in its group. Gradient and pattern need the
// element's transform, so the pop must not come earlier.
void CQV_MivoObjectImporterSvg::EndElement()
{
    if (m_StyleStack.size() > 1)
        m_StyleStack.pop_back();
    CQV_MivoObjectShape* shape = m_ShapeStack.empty() ? nullptr : m_ShapeStack.back();
    if (shape) {
        // A fill closes its outline, as every reader fills it: one whose end comes
        // back to its start is closed.
        int32_t fill = 0;
        shape->GetFillType(fill);
        shape->m_PathList.EndPath(fill != 0 ? 2 : 0);
        // The gradient needs the finished outline and the element's own transform.
        if (m_pPendingGradient && shape == m_CurrentShape)
            ApplyGradientToShape(shape, *m_pPendingGradient);
    }
    m_pPendingGradient = nullptr;
    // Taken and cleared before the tiles are drawn, since their elements run through these same
    // pending fields.
    const QV_SVG_ELEMENT* pattern = shape == m_CurrentShape ? m_pPendingPattern : nullptr;
    m_pPendingPattern = nullptr;
    if (!shape) {
        PopMatrix();
        --m_Depth;
        return;
    }
    // Off both stacks before pattern content is rendered, which pushes and pops shapes of its own.
    // The two stacks hold one entry per shape and have to move together.
    m_ShapeStack.pop_back();
    CQV_MivoObject* parent = m_ShapeParents.back();
    m_ShapeParents.pop_back();
    m_CurrentShape = m_ShapeStack.empty() ? nullptr : m_ShapeStack.back();
    bool drawn = false;
    // A sub-path of a single point draws nothing, so an element with a lone MoveTo is thrown away.
    for (const CQV_MivoSubPath* sub : shape->m_PathList.SubPaths())
        drawn = drawn || sub->GetPointCount() > 1;
    if (!drawn) {
        PopMatrix();
        --m_Depth;
        // FinishImport would otherwise use a pointer to the deleted shape.
        if (m_RegMarkShape == shape)
            m_RegMarkShape = nullptr;
        delete shape;
        return;
    }
    // Contours that are no edge of the non-zero fill stay as outlines of their own.
    CQV_MivoObjectShape* outline = nullptr;
    const bool nonZero = std::exchange(m_NonZeroFill, false);
    int32_t fillType = 0, strokeType = 0;
    shape->GetFillType(fillType);
    shape->GetStrokeType(strokeType);
    if (fillType != 0) {
        // Settles the contours for the file's fill rule, and is told whether there is a stroke
        // that has to survive the change.
        QV_IMPORT_FILL fill = QV_PrepareImportFill(shape->m_PathList, nonZero, strokeType != 0);
        if (fill.overBudget)
            ReportOmission(QV_ImportOmission::kFillRulesOverBudget);
        if (!fill.outlines.empty()) {
            // Unfilled, and stroked as the shape is: nothing of the file is lost.
            outline = new CQV_MivoObjectShape;
            for (auto& sub : fill.outlines)
                outline->m_PathList.AddSubPath(sub.release());
            SvgCopyStroke(*shape, *outline);
            outline->SetName(shape->m_Name);
            outline->RecomputeBounds();
        }
        // The stroke is now carried by the separate outline; leaving it on the shape as well would
        // draw it twice.
        if (fill.strokeMoved)
            shape->SetStrokeType(0);
    }
    // Needed before the pattern calls, which read the shape's extent from its path list.
    shape->RecomputeBounds();
    // The pattern's tiles are drawn in the element's own coordinates.
    CQV_MivoObjectShape* patternOutline = nullptr;
    // A pattern is the fill of its one shape; where it cannot be, its tiles are clipped by the shape.
    CQV_MivoObject* clipGroup = pattern && !FillWithPattern(shape, *pattern)
                                    ? MakePatternGroup(shape, *pattern, &patternOutline)
                                    : nullptr;
    PopMatrix();
    --m_Depth;
    // Later children draw over earlier ones, so the stroke copies follow the filled object.
    SvgAppendChild(parent, clipGroup ? clipGroup : static_cast<CQV_MivoObject*>(shape));
    if (patternOutline)
        SvgAppendChild(parent, patternOutline);
    if (outline)
        SvgAppendChild(parent, outline);
}

// Finds the pattern's tile as x, y, width and height in the element's user space. False means
// there is no usable tile, and the shape keeps its plain fill.
bool CQV_MivoObjectImporterSvg::PatternTile(CQV_MivoObjectShape* shape, const QV_SVG_ELEMENT& pattern, double tile[4])
{
    const QV_SVG_PATTERN& p = pattern.pattern;
    if (!QV_SvgPatternContent(pattern) || !m_pParser)
        return false;
    double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
    if (!PatternUserBox(shape, ux0, uy0, ux1, uy1))
        return false;
    double tx, ty, tw, th;
    if (p.units == QV_SVG_BOUNDING_BOX) {
        // Bounding-box units are shares of the shape: a width of 0.25 or 25% on a shape 200 wide
        // gives tiles of 50.
        auto frac = [](const CQV_SvgLength& l) { return l.unit == svgtk::QV_SVG_UNIT_PERCENT ? l.value / 100 : l.value; };
        tx = ux0 + frac(p.x) * (ux1 - ux0), ty = uy0 + frac(p.y) * (uy1 - uy0);
        tw = frac(p.width) * (ux1 - ux0), th = frac(p.height) * (uy1 - uy0);
    } else {
        LengthToUserUnits(&p.x, &tx);
        LengthToUserUnits(&p.y, &ty);
        LengthToUserUnits(&p.width, &tw);
        LengthToUserUnits(&p.height, &th);
    }
    // The negations refuse NaN as well as zero and negative sizes, which could not cover a shape.
    if (!(tw > 0) || !(th > 0) || !std::isfinite(tx) || !std::isfinite(ty))
        return false;
    tile[0] = tx, tile[1] = ty, tile[2] = tw, tile[3] = th;
    return true;
}

bool CQV_MivoObjectImporterSvg::PatternUserBox(CQV_MivoObjectShape* shape, double& ux0, double& uy0, double& ux1,
                                               double& uy1) const
{
    // The shape's extent in the element's user space, through the inverse of the current mapping.
    const double* m = m_Combined;
    const double sx = kSvgUnitsPerInch / m_DpiX, sy = kSvgUnitsPerInch / m_DpiY;
    // Folds the unit scale into the matrix, so that one inverse leads from document units back to
    // user space.
    const double a = m[0] * sx, b = m[1] * sy, c = m[2] * sx, d = m[3] * sy, e = m[4] * sx, f = m[5] * sy;
    const double det = a * d - b * c;
    // A mapping that flattens the shape cannot be turned back; the caller's values are left as
    // they were.
    if (!(std::fabs(det) > 1e-12))
        return false;
    const CQV_Rect<double> box = shape->m_PathList.m_CurveBounds;
    ux0 = 1e300, uy0 = 1e300, ux1 = -1e300, uy1 = -1e300;
    // All four corners are taken back, because under a rotation a different corner may hold each
    // extreme.
    for (double X : {box.left, box.right}) {
        for (double Y : {box.top, box.bottom}) {
            const double u = (d * (X - e) - c * (Y - f)) / det, v = (-b * (X - e) + a * (Y - f)) / det;
            ux0 = std::min(ux0, u), uy0 = std::min(uy0, v), ux1 = std::max(ux1, u), uy1 = std::max(uy1, v);
        }
    }
    return true;
}

void Mivo_DrawImportedTree(CQV_MivoObject* o, CQV_MivoGfxContext& ctx)
{
    Mivo_DrawTreeWithClips(o, ctx);
}

// Renders one tile into a temporary group and offers it to the shape as a repeating fill. False
// leaves the caller to build clipped tiles with MakePatternGroup.
bool CQV_MivoObjectImporterSvg::FillWithPattern(CQV_MivoObjectShape* shape, const QV_SVG_ELEMENT& pattern)
{
    double tile[4];
    if (!PatternTile(shape, pattern, tile))
        return false;
    const QV_SVG_PATTERN& p = pattern.pattern;
    const double tx = tile[0], ty = tile[1], tw = tile[2], th = tile[3];
    // Pattern space -> user space -> document units.
    const double* pt = &p.transform.a;
    const double kx = kSvgUnitsPerInch / m_DpiX, ky = kSvgUnitsPerInch / m_DpiY;
    double full[6];
    // The pattern's transform acts first, then the element's. Its six members are read as an
    // array, so a to f must stay adjacent and in that order.
    SvgMultiply(m_Combined, pt, full);
    auto toDocument = [&](double u, double v, double& x, double& y) {
        x = (full[0] * u + full[2] * v + full[4]) * kx;
        y = (full[1] * u + full[3] * v + full[5]) * ky;
    };
    double ox, oy, axx, axy, ayx, ayy;
    toDocument(tx, ty, ox, oy);
    toDocument(tx + tw, ty, axx, axy);
    toDocument(tx, ty + th, ayx, ayy);
    // The corner is taken off the two neighbouring corners, which leaves the tile's sides as
    // vectors; their lengths are its size in the document.
    axx -= ox, axy -= oy, ayx -= ox, ayy -= oy;
    const double tileW = std::hypot(axx, axy), tileH = std::hypot(ayx, ayy); // document units
    // Tiles under one unit or over 20000 are not made into a picture fill, NaN included.
    if (!(tileW >= 1) || !(tileH >= 1) || tileW > 20000 || tileH > 20000)
        return false;
    // The direction of the tile's mapped x side, handed on with the tile, while the content itself
    // is laid out unturned.
    const double angle = std::atan2(axy, axx);
    // The tile's own frame: its corner at the origin, its sides along the axes, in
    // document units.
    const double ca = std::cos(-angle), sa = std::sin(-angle);
    double L[6] = {ca * full[0] * kx - sa * full[1] * ky, sa * full[0] * kx + ca * full[1] * ky,
                   ca * full[2] * kx - sa * full[3] * ky, sa * full[2] * kx + ca * full[3] * ky, 0, 0};
    // Chosen so that the tile's corner (tx, ty) lands on the origin of the frame.
    L[4] = -(L[0] * tx + L[2] * ty), L[5] = -(L[1] * tx + L[3] * ty);

    // The content, as shapes of a group of its own, in the tile's frame.
    auto* content = new CQV_MivoObjectGroup;
    CQV_MivoObject* savedGroup = m_CurrentGroup;
    double savedCombined[6];
    std::copy(m_Combined, m_Combined + 6, savedCombined);
    // MapPoint takes file units to document units: the frame in file units.
    const double frame[6] = {L[0] / kx, L[1] / ky, L[2] / kx, L[3] / ky, L[4] / kx, L[5] / ky};
    std::copy(frame, frame + 6, m_Combined);
    m_GroupStack.push_back(content);
    m_CurrentGroup = content;
    // While this is above 0, ApplyStyleToShape ignores pattern fills, so a pattern filled with
    // itself cannot recurse without end.
    ++m_PatternDepth;
    ++m_Depth;
    for (const auto& child : QV_SvgPatternContent(pattern)->children)
        QV_SvgElementRender(child.get(), m_pParser);
    --m_Depth;
    --m_PatternDepth;
    m_GroupStack.pop_back();
    m_CurrentGroup = savedGroup;
    std::copy(savedCombined, savedCombined + 6, m_Combined);
    content->RefreshTransform(kMivoXfNoParentBounds);
    QV_IMPORT_TILE placed;
    placed.width = tileW, placed.height = tileH, placed.angle = angle;
    placed.originX = ox, placed.originY = oy;
    const bool filled = Mivo_FillShapeWithTile(shape, content, placed);
    // Deleted whether or not the fill was made, so Mivo_FillShapeWithTile must not keep pointers
    // into this group.
    delete content;
    return filled;
}

// Draws the tiles as real objects and clips them with the shape. On null the caller still owns the
// shape; otherwise the returned group holds it. A stroked shape also gets a copy of its outline
// through ppOutline.
CQV_MivoObject* CQV_MivoObjectImporterSvg::MakePatternGroup(CQV_MivoObjectShape* shape, const QV_SVG_ELEMENT& pattern,
                                                            CQV_MivoObjectShape** ppOutline)
{
    *ppOutline = nullptr;
    const QV_SVG_PATTERN& p = pattern.pattern;
    double tile[4];
    if (!PatternTile(shape, pattern, tile))
        return nullptr;
    const double tx = tile[0], ty = tile[1], tw = tile[2], th = tile[3];
    double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
    PatternUserBox(shape, ux0, uy0, ux1, uy1);
    // Tiles covering the shape; the pattern transform is taken as a plain offset grid.
    const double ix0 = std::floor((ux0 - tx) / tw), iy0 = std::floor((uy0 - ty) / th);
    // Floor and ceiling take in the partly covered tiles: a shape from 5 to 27 with tiles of 10
    // starting at 0 runs from 0 to 3, three columns.
    const double ix1 = std::ceil((ux1 - tx) / tw), iy1 = std::ceil((uy1 - ty) / th);
    // A hostile pattern could ask for millions of tiles.
    constexpr double kMaxPatternElements = 20000;
    const double tiles = (ix1 - ix0) * (iy1 - iy0);
    // Tiles times elements is what counts: 200 by 100 tiles of one element just pass, the same
    // with two elements are refused. A NaN count fails the first test.
    if (!(tiles > 0) || tiles * double(QV_SvgPatternContent(pattern)->children.size()) > kMaxPatternElements)
        return nullptr;
    auto* tilesGroup = new CQV_MivoObjectGroup;
    tilesGroup->SetName(CQV_String("<pattern>"));
    CQV_MivoObject* savedGroup = m_CurrentGroup;
    m_GroupStack.push_back(tilesGroup);
    m_CurrentGroup = tilesGroup;
    ++m_PatternDepth;
    ++m_Depth;
    for (double iy = iy0; iy < iy1; ++iy) {
        for (double ix = ix0; ix < ix1; ++ix) {
            QV_SVG_TRANSFORM place = p.transform;
            place.e += tx + ix * tw;
            place.f += ty + iy * th;
            const double local[6] = {place.a, place.b, place.c, place.d, place.e, place.f};
            // One push and one pop for each tile, so the placements don't add up.
            PushMatrix(local);
            for (const auto& child : QV_SvgPatternContent(pattern)->children)
                QV_SvgElementRender(child.get(), m_pParser);
            PopMatrix();
        }
    }
    --m_Depth;
    --m_PatternDepth;
    m_GroupStack.pop_back();
    m_CurrentGroup = savedGroup;
    // Content that drew nothing leaves the shape as an ordinary shape with its own fill.
    if (tilesGroup->m_Children.empty()) {
        delete tilesGroup;
        return nullptr;
    }
    // The shape, last, clips the tiles.
    auto* clip = new CQV_MivoObjectGroup;
    clip->SetName(shape->m_Name);
    SvgAppendChild(clip, tilesGroup);
    SvgAppendChild(clip, shape);
    clip->SetClip(kMivoClipPath);
    clip->UpdateBoundsFromChildren();
    int32_t strokeType = 0;
    shape->GetStrokeType(strokeType);
    if (strokeType == 0)
        return clip;
    // The clip outline is not drawn: a stroked shape keeps its outline as a
    // stroke-only copy above the tiles.
    // (A sibling rather than a group around both: clip groups are drawn as clips
    // only where they are direct children of each other.)
    auto* outline = new CQV_MivoObjectShape;
    outline->m_PathList.AppendPaths(&shape->m_PathList, 0);
    SvgCopyStroke(*shape, *outline);
    outline->SetName(shape->m_Name);
    outline->RecomputeBounds();
    *ppOutline = outline;
    return clip;
}

// Copies the top style entry to the shape at its first MoveTo. By then the element's attributes
// have reached the entry, and m_StyleApplied keeps later sub-paths from repeating the work.
void CQV_MivoObjectImporterSvg::ApplyStyleToShape()
{
    if (!m_CurrentShape || m_StyleApplied)
        return;
    m_StyleApplied = true;
    const QV_SVG_IMPORT_STYLE& s = m_StyleStack.back();
    CQV_MivoObjectShape* shape = m_CurrentShape;
    // Rule 0 is the non-zero rule. EndElement uses this flag to convert the outline, and without a
    // fill there is nothing to convert.
    m_NonZeroFill = s.fillRule == 0 && s.fill.kind != QV_SVG_PAINT_NONE;
    switch (s.fill.kind) {
    case QV_SVG_PAINT_NONE:
        shape->SetFillType(0);
        shape->SetFillColor(CQV_Color(1.0, 1.0, 1.0));
        break;
    case QV_SVG_PAINT_COLOR:
        // "currentColor" is looked up here, so it uses the colour in force when the shape is
        // drawn.
        shape->SetFillColor(SvgOpaque(s.fill.color.current ? s.color : s.fill.color));
        shape->SetFillType(1);
        // The element's own fill opacity times the opacity gathered from its groups: 0.5 and 0.5
        // give 0.25.
        shape->SetFillAlpha(std::clamp(s.fillOpacity, 0.0, 1.0) * s.opacity);
        break;
    case QV_SVG_PAINT_GRADIENT:
        if (s.fill.gradient) {
            // Gradients take the colour of their first stop until the shape's
            // extent is known; a pattern keeps the shape's fill.
            const QV_SVG_GRADIENT& g = *s.fill.gradient;
            if (!g.stops.empty()) {
                shape->SetFillColor(SvgOpaque(g.stops.front().color));
                shape->SetFillType(1);
                // Worked out in EndElement, when the outline is complete. Should the outline have
                // no extent, the first stop's colour set here remains.
                m_pPendingGradient = &g;
            }
        }
        break;
    case QV_SVG_PAINT_PATTERN:
        if (s.fill.pattern && m_PatternDepth == 0)
            m_pPendingPattern = s.fill.pattern;
        break;
    default: break;
    }
    double width = 1;
    LengthToUserUnits(&s.strokeWidth, &width);
    // The width is in the shape's user units: the transforms above it scale it as they
    // scale the outline (a uniform scale by its factor, a skewed one by the root of the
    // area it maps a unit square to).
    const double toDocument = std::sqrt(std::fabs(m_Combined[0] * m_Combined[3] - m_Combined[1] * m_Combined[2])) *
                              kSvgUnitsPerInch / m_DpiX;
    // The root of the determinant is the mean scale. Under scale(2) the determinant is 4, so a
    // width of 3 becomes 6, and 8 document units at 72 per inch; scale(4, 1) also gives a factor
    // of 2.
    width *= std::sqrt(std::fabs(m_Combined[0] * m_Combined[3] - m_Combined[1] * m_Combined[2]));
    shape->SetStrokeCap(s.lineCap);
    shape->SetStrokeJoin(s.lineJoin);
    shape->SetStrokeMiter(s.miterLimit);
    switch (s.stroke.kind) {
    case QV_SVG_PAINT_COLOR:
        shape->SetStrokeColor(SvgOpaque(s.stroke.color.current ? s.color : s.stroke.color));
        shape->SetStrokeType(1);
        shape->SetStrokeAlpha(std::clamp(s.strokeOpacity, 0.0, 1.0) * s.opacity);
        shape->SetStrokeWidth(width * kSvgUnitsPerInch / m_DpiX);
        break;
    case QV_SVG_PAINT_NONE:
        shape->SetStrokeColor(CQV_Color(1.0, 1.0, 1.0));
        shape->SetStrokeType(0);
        break;
    default: {
        // A stroke paints in one colour: a gradient's is the mean of its stops.
        CQV_Color colour(1.0, 1.0, 1.0);
        // Other paints, such as a pattern stroke, come out white.
        if (s.stroke.kind == QV_SVG_PAINT_GRADIENT && s.stroke.gradient && !s.stroke.gradient->stops.empty()) {
            double r = 0, gr = 0, b = 0;
            for (const QV_SVG_GRADIENT_STOP& stop : s.stroke.gradient->stops) {
                const CQV_Color c = SvgOpaque(stop.color);
                r += c.fRed, gr += c.fGreen, b += c.fBlue;
            }
            const double n = double(s.stroke.gradient->stops.size());
            colour = CQV_Color(r / n, gr / n, b / n);
        }
        shape->SetStrokeColor(colour);
        shape->SetStrokeType(1);
        shape->SetStrokeAlpha(std::clamp(s.strokeOpacity, 0.0, 1.0) * s.opacity);
        shape->SetStrokeWidth(width * kSvgUnitsPerInch / m_DpiX);
        break;
    }
    }
    if (!s.dashes.empty()) {
        // In document units, as the width: the transforms scale the dashes too.
        std::vector<double> lengths = s.dashes;
        // A part shorter than one unit is raised to 1, so a dash of 0 still gives a visible mark.
        for (double& l : lengths)
            l = std::max(1.0, l * toDocument);
        // The offset into the pattern where each sub-path starts, scaled as the lengths.
        double offset = 0;
        LengthToUserUnits(&s.dashOffset, &offset);
        // Without a style from the table the stroke stays solid.
        if (CQV_MivoStroke* style = QV_FindOrAddImportStroke(lengths, offset * toDocument))
            shape->SetLineStyle(style, true);
    }
}

// Converts the gradient's points to document units and sets it as the shape's fill. It runs before
// EndElement pops the matrix, since user-space points go through MapPoint.
void CQV_MivoObjectImporterSvg::ApplyGradientToShape(CQV_MivoObjectShape* shape, const QV_SVG_GRADIENT& g)
{
    shape->m_PathList.RecomputeBounds();
    const CQV_Rect<double> box = shape->m_PathList.m_CurveBounds;
    if (!(box.right >= box.left) || !(box.bottom >= box.top))
        return;
    // Gradient space -> (bounding box or user space) -> document units.
    const double* gt = &g.transform.a;
    auto toDocument = [&](double u, double v, double* px, double* py) {
        const double x = gt[0] * u + gt[2] * v + gt[4], y = gt[1] * u + gt[3] * v + gt[5];
        // Bounding-box coordinates are shares of the measured outline, already in document units;
        // the others still need the element's transform.
        if (g.units == QV_SVG_BOUNDING_BOX) {
            *px = box.left + x * (box.right - box.left);
            *py = box.top + y * (box.bottom - box.top);
        } else {
            MapPoint(x, y, px, py);
        }
    };
    // Percentages are fractions of the box, or of the viewport in user space.
    auto coord = [&](const CQV_SvgLength& l) {
        if (g.units == QV_SVG_BOUNDING_BOX)
            return l.unit == svgtk::QV_SVG_UNIT_PERCENT ? l.value / 100.0 : l.value;
        double v = 0;
        LengthToUserUnits(&l, &v);
        return v;
    };
    CQV_MivoGradient gradient;
    // The stops come from the file alone, so those of a new gradient object are removed first.
    gradient.ClearStops();
    for (const QV_SVG_GRADIENT_STOP& stop : g.stops)
        gradient.SetStop(SvgOpaque(stop.color), float(std::clamp(stop.offset, 0.0, 1.0)),
                         float(std::clamp(stop.opacity, 0.0, 1.0)));
    if (g.sort == QV_SVG_GRADIENT_RADIAL) {
        double cx, cy, fx, fy, ex, ey;
        // The coordinates are centre x, centre y, radius, focus x and focus y.
        toDocument(coord(g.coords[0]), coord(g.coords[1]), &cx, &cy);
        toDocument(coord(g.coords[3]), coord(g.coords[4]), &fx, &fy);
        // The radius is measured to the mapped point one radius to the right of the centre. In a
        // box 200 wide, 0.5 gives 100, whatever the box's height.
        toDocument(coord(g.coords[0]) + coord(g.coords[2]), coord(g.coords[1]), &ex, &ey);
        gradient.SetKind(1);
        gradient.SetRadialPoints(fx, fy, 0, cx, cy, std::hypot(ex - cx, ey - cy));
    } else {
        const double u1 = coord(g.coords[0]), v1 = coord(g.coords[1]), u2 = coord(g.coords[2]), v2 = coord(g.coords[3]);
        double x1, y1, x2, y2;
        toDocument(u1, v1, &x1, &y1);
        toDocument(u2, v2, &x2, &y2);
        // A mapping that is no plain scale (a box of other proportions, a skew) turns the
        // lines of equal colour away from square to the vector: the vector that keeps
        // them square runs along the mapped normal of those lines.
        double ox, oy, ax, ay, cx, cy;
        // The mapped origin and unit points give the two columns of the mapping, without its
        // offset.
        toDocument(0, 0, &ox, &oy);
        toDocument(1, 0, &ax, &ay);
        toDocument(0, 1, &cx, &cy);
        ax -= ox, ay -= oy, cx -= ox, cy -= oy;
        const double det = ax * cy - ay * cx, du = u2 - u1, dv = v2 - v1;
        // A flat box or singular transform has no such normal; the plainly mapped end point is
        // then used.
        if (std::fabs(det) > 1e-12) {
            // Normals follow the inverse transpose of the mapping, not the mapping itself.
            const double nx = (cy * du - ay * dv) / det, ny = (-cx * du + ax * dv) / det;
            const double nn = nx * nx + ny * ny;
            if (nn > 1e-24) {
                // Projects the mapped vector onto that normal. For (0, 0) to (1, 1) in a 200 by
                // 100 box the end moves from (200, 100) to (80, 160), so the last colour's line
                // still passes through (200, 100).
                const double t = ((x2 - x1) * nx + (y2 - y1) * ny) / nn;
                x2 = x1 + t * nx, y2 = y1 + t * ny;
            }
        }
        gradient.SetKind(0);
        gradient.SetLinearPoints(x1, y1, x2, y2);
    }
    shape->SetGradient(&gradient, nullptr);
    shape->SetFillType(3);
}

void CQV_MivoObjectImporterSvg::MoveTo(double x, double y)
{
    if (!m_CurrentShape)
        return;
    // The first point of an element is where its style is applied, so basic shapes have to begin
    // with MoveTo as paths do.
    ApplyStyleToShape();
    double px, py;
    MapPoint(x, y, &px, &py);
    m_CurrentShape->m_PathList.MoveTo(2, px, py);
    // Kept in user units, as QuadTo and ArcTo calculate from the previous point before it is
    // mapped.
    m_LastX = m_StartX = x, m_LastY = m_StartY = y;
    m_HasPoint = true;
}

void CQV_MivoObjectImporterSvg::LineTo(double x, double y)
{
    if (!m_CurrentShape)
        return;
    // With no current point there is nothing to draw from, so the point becomes the start of a
    // sub-path.
    if (!m_HasPoint) {
        MoveTo(x, y);
        return;
    }
    double px, py;
    MapPoint(x, y, &px, &py);
    m_CurrentShape->m_PathList.LineTo(px, py);
    m_LastX = x, m_LastY = y;
}

void CQV_MivoObjectImporterSvg::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // A curve without a start point is dropped, unlike a line, which turns into a MoveTo.
    if (!m_CurrentShape || !m_HasPoint)
        return;
    double p[6];
    MapPoint(x1, y1, &p[0], &p[1]);
    MapPoint(x2, y2, &p[2], &p[3]);
    MapPoint(x3, y3, &p[4], &p[5]);
    m_CurrentShape->m_PathList.CurveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
    m_LastX = x3, m_LastY = y3;
}

// Places the cubic's control points two thirds of the way to the quadratic's one. From (0, 0) with
// control (3, 3) to (6, 0) they are (2, 2) and (4, 2).
void CQV_MivoObjectImporterSvg::QuadTo(double x1, double y1, double x2, double y2)
{
    if (!m_CurrentShape || !m_HasPoint)
        return;
    // As a cubic: exact under any affine map.
    CurveTo(m_LastX + 2.0 / 3.0 * (x1 - m_LastX), m_LastY + 2.0 / 3.0 * (y1 - m_LastY), x2 + 2.0 / 3.0 * (x1 - x2),
            y2 + 2.0 / 3.0 * (y1 - y2), x2, y2);
}

// Turns an end-point arc into cubic curves: it finds the ellipse's centre and the swept angle in
// user units, cuts the sweep into pieces of about a quarter turn at most, and sends them through
// CurveTo, which maps them.
void CQV_MivoObjectImporterSvg::ArcTo(int largeArc, int sweep, double rx, double ry, double rotation, double x,
                                      double y)
{
    if (!m_CurrentShape || !m_HasPoint)
        return;
    const double x1 = m_LastX, y1 = m_LastY;
    // Equal end points fix no ellipse, so nothing is drawn.
    if (x1 == x && y1 == y)
        return;
    rx = std::fabs(rx), ry = std::fabs(ry);
    // An ellipse without two usable radii is drawn as a straight line to the end point.
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        LineTo(x, y);
        return;
    }
    const double phi = rotation * kSvgDegrees, cphi = std::cos(phi), sphi = std::sin(phi);
    const double dx = (x1 - x) / 2, dy = (y1 - y) / 2;
    // Half the chord, turned into the ellipse's own axes.
    const double x1p = cphi * dx + sphi * dy, y1p = -sphi * dx + cphi * dy;
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // Radii too short to span the chord are enlarged until they just do. For a chord of 10 and
    // radii of 3, lambda is 25 / 9 and both radii become 5.
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s, ry *= s;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // Rounding can leave a tiny negative number after the enlargement, whose root would be NaN; it
    // counts as 0.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both points. The sign picks the centre that fits the pair of
    // flags.
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
    const double cx = cphi * cxp - sphi * cyp + (x1 + x) / 2, cy = sphi * cxp + cphi * cyp + (y1 + y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double dtheta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // Far-off end points overflow the centre computation; such an arc is drawn as the
    // straight line it nearly is.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(dtheta)) {
        LineTo(x, y);
        return;
    }
    // The angle comes out between minus and plus half a turn, so it is moved by a full turn to run
    // the way sweep asks: -90 degrees with sweep set becomes 270.
    if (!sweep && dtheta > 0)
        dtheta -= 2 * M_PI;
    else if (sweep && dtheta < 0)
        dtheta += 2 * M_PI;
    // The small allowance keeps rounding from adding a piece: a half turn divides to just under 2
    // and gives two curves.
    const int n = std::max(1, int(std::ceil(std::fabs(dtheta) / (M_PI / 2 + 0.001))));
    const double delta = dtheta / n;
    // Control distance for a piece of this angle on the unit circle. For a quarter turn it gives
    // 0.5523, the same as kSvgKappa, and it turns negative with the direction.
    const double t = 8.0 / 3.0 * std::sin(delta / 4) * std::sin(delta / 4) / std::sin(delta / 2);
    auto map = [&](double ux, double uy, double* ox, double* oy) {
        *ox = cphi * rx * ux - sphi * ry * uy + cx;
        *oy = sphi * rx * ux + cphi * ry * uy + cy;
    };
    double a = theta1;
    for (int i = 0; i < n; ++i) {
        const double b = a + delta;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        double p1x, p1y, p2x, p2y, p3x, p3y;
        map(ca - t * sa, sa + t * ca, &p1x, &p1y);
        map(cb + t * sb, sb - t * cb, &p2x, &p2y);
        // The last piece ends on the exact point of the file, so rounding leaves no gap to what
        // follows.
        if (i == n - 1)
            p3x = x, p3y = y;
        else
            map(cb, sb, &p3x, &p3y);
        CurveTo(p1x, p1y, p2x, p2y, p3x, p3y);
        a = b;
    }
}

void CQV_MivoObjectImporterSvg::ClosePath()
{
    if (!m_CurrentShape)
        return;
    m_CurrentShape->m_PathList.EndPath(1);
    m_LastX = m_StartX, m_LastY = m_StartY;
    m_HasPoint = false;
}

void CQV_MivoObjectImporterSvg::RenderLine(const CQV_SvgLength* x1, const CQV_SvgLength* y1, const CQV_SvgLength* x2,
                                           const CQV_SvgLength* y2)
{
    double a, b, c, d;
    LengthToUserUnits(x1, &a);
    LengthToUserUnits(y1, &b);
    LengthToUserUnits(x2, &c);
    LengthToUserUnits(y2, &d);
    MoveTo(a, b);
    LineTo(c, d);
}

void CQV_MivoObjectImporterSvg::RenderEllipse(const CQV_SvgLength* cxl, const CQV_SvgLength* cyl,
                                              const CQV_SvgLength* rxl, const CQV_SvgLength* ryl)
{
    double cx, cy, rx, ry;
    LengthToUserUnits(cxl, &cx);
    LengthToUserUnits(cyl, &cy);
    LengthToUserUnits(rxl, &rx);
    LengthToUserUnits(ryl, &ry);
    // An ellipse without both radii draws no point, and EndElement then deletes the empty shape.
    if (!(rx > 0) || !(ry > 0))
        return;
    // From the right-hand end of the x axis, towards positive y: where dashes start.
    const double kx = kSvgKappa * rx, ky = kSvgKappa * ry;
    MoveTo(cx + rx, cy);
    CurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    CurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    CurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    CurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    ClosePath();
}

void CQV_MivoObjectImporterSvg::RenderRect(const CQV_SvgLength* xl, const CQV_SvgLength* yl, const CQV_SvgLength* wl,
                                           const CQV_SvgLength* hl, const CQV_SvgLength* rxl, const CQV_SvgLength* ryl)
{
    double x, y, w, h, rx, ry;
    LengthToUserUnits(xl, &x);
    LengthToUserUnits(yl, &y);
    LengthToUserUnits(wl, &w);
    LengthToUserUnits(hl, &h);
    LengthToUserUnits(rxl, &rx);
    LengthToUserUnits(ryl, &ry);
    if (!(w > 0) || !(h > 0))
        return;
    // Radii are held to half the side: 5 and 5 on a 10 by 4 rectangle become 5 and 2. Width and
    // height are known to be positive here, which clamp needs for its bounds.
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    // One zero radius is enough for square corners.
    if (rx == 0 || ry == 0) {
        MoveTo(x, y);
        LineTo(x + w, y);
        LineTo(x + w, y + h);
        LineTo(x, y + h);
        ClosePath();
        return;
    }
    // Rounded corners, each a quarter ellipse.
    const double kx = (1 - kSvgKappa) * rx, ky = (1 - kSvgKappa) * ry;
    MoveTo(x + rx, y);
    LineTo(x + w - rx, y);
    // Control offsets are measured from the corner, so they use 1 - kSvgKappa of the radius.
    CurveTo(x + w - kx, y, x + w, y + ky, x + w, y + ry);
    LineTo(x + w, y + h - ry);
    CurveTo(x + w, y + h - ky, x + w - kx, y + h, x + w - rx, y + h);
    LineTo(x + rx, y + h);
    CurveTo(x + kx, y + h, x, y + h - ky, x, y + h - ry);
    LineTo(x, y + ry);
    CurveTo(x, y + ky, x + kx, y, x + rx, y);
    ClosePath();
}

void CQV_MivoObjectImporterSvg::RenderImage(const uint8_t* pPixels, uint32_t pw, uint32_t ph, const CQV_SvgLength* xl,
                                            const CQV_SvgLength* yl, const CQV_SvgLength* wl, const CQV_SvgLength* hl)
{
    if (!m_CurrentGroup || !pPixels || pw == 0 || ph == 0)
        return;
    CQV_Image image;
    if (!image.Create(pw, ph, 32, const_cast<uint8_t*>(pPixels), true))
        return;
    auto* object = new CQV_MivoObjectImage;
    // The object is still outside the tree when this fails, so it has to be deleted here.
    if (!object->SetImage(image, 1)) {
        delete object;
        return;
    }
    SvgAppendChild(m_CurrentGroup, object);
    double x, y, w, h;
    LengthToUserUnits(xl, &x);
    LengthToUserUnits(yl, &y);
    LengthToUserUnits(wl, &w);
    LengthToUserUnits(hl, &h);
    // The picture's frame runs from (0, 0) to its pixel size; map it onto its rectangle.
    double p0x, p0y, p1x, p1y, p2x, p2y;
    MapPoint(x, y, &p0x, &p0y);
    MapPoint(x + w, y, &p1x, &p1y);
    MapPoint(x, y + h, &p2x, &p2y);
    // Three corners fix the affine map, given as two axes per pixel and an offset. A picture 200
    // pixels wide on a width of 100 at 72 per inch gets 133.33 / 200, or about 0.667 units per
    // pixel.
    const double m9[9] = {(p1x - p0x) / pw, (p1y - p0y) / pw, 0, (p2x - p0x) / ph, (p2y - p0y) / ph, 0, p0x, p0y, 1};
    object->ApplyMatrix(m9, kMivoXfStore);
}

// Text is not turned into objects. A call adds at most one to the count, which the import
// functions report as an omission at the end.
void CQV_MivoObjectImporterSvg::RenderText(const CQV_SvgLength*, const CQV_SvgLength*, const char* pText)
{
    // Only text that shows counts (a text element of white space shows nothing).
    for (const char* p = pText; p && *p; ++p) {
        if (*p != ' ' && *p != '\r') {
            ++m_nTextsLeftOut;
            return;
        }
    }
}

// Like the setters below, this changes the top style entry, which belongs to the innermost open
// group or element and is copied by those opened inside it.
void CQV_MivoObjectImporterSvg::SetColor(const QV_SVG_COLOR* pColor)
{
    // "color: currentColor" keeps the inherited colour.
    if (!pColor->current)
        m_StyleStack.back().color = *pColor;
}

void CQV_MivoObjectImporterSvg::SetFillRule(int rule)
{
    m_StyleStack.back().fillRule = rule;
}

void CQV_MivoObjectImporterSvg::SetFillOpacity(double v)
{
    m_StyleStack.back().fillOpacity = v;
}

void CQV_MivoObjectImporterSvg::SetFillPaint(const QV_SVG_PAINT* p)
{
    m_StyleStack.back().fill = *p;
}

void CQV_MivoObjectImporterSvg::SetStrokeOpacity(double v)
{
    m_StyleStack.back().strokeOpacity = v;
}

void CQV_MivoObjectImporterSvg::SetStrokePaint(const QV_SVG_PAINT* p)
{
    m_StyleStack.back().stroke = *p;
}

void CQV_MivoObjectImporterSvg::SetStrokeWidth(const CQV_SvgLength* w)
{
    m_StyleStack.back().strokeWidth = *w;
}

void CQV_MivoObjectImporterSvg::SetStrokeDashArray(const double* l, int n)
{
    // Replaces an inherited pattern; a count of 0 or less empties it, which means a solid line.
    m_StyleStack.back().dashes.assign(l, l + std::max(0, n));
}

void CQV_MivoObjectImporterSvg::SetStrokeDashOffset(const CQV_SvgLength* offset)
{
    m_StyleStack.back().dashOffset = *offset;
}

void CQV_MivoObjectImporterSvg::SetStrokeLineCap(int cap)
{
    // Held to the three known caps, so a wrong number cannot reach the shape.
    m_StyleStack.back().lineCap = std::clamp(cap, 0, 2);
}

void CQV_MivoObjectImporterSvg::SetStrokeLineJoin(int join)
{
    m_StyleStack.back().lineJoin = std::clamp(join, 0, 2);
}

void CQV_MivoObjectImporterSvg::SetStrokeMiterLimit(double limit)
{
    // A miter limit below 1 or one that isn't finite is ignored, and the inherited limit stays.
    if (std::isfinite(limit) && limit >= 1)
        m_StyleStack.back().miterLimit = limit;
}

namespace {

// Past this share of the largest mat a coordinate is no design but a damaged file or
// wrong units; such extents would also overflow later arithmetic.
constexpr double kSvgFarBeyondMat = 100.0;

// The mat limits are divided by 1000 to give inches. A largest side of 24000 is 24 inches, so
// coordinates up to 100 * 24 * 96 = 230400 units pass; infinite and NaN values do not.
bool SvgBoundsWithinReach(const CQV_Rect<double>& b)
{
    const double mat = double(std::max(CQV_MivoMatSizeLimits::s_MaxWidth, CQV_MivoMatSizeLimits::s_MaxHeight)) / 1000.0;
    const double reach = kSvgFarBeyondMat * mat * kSvgUnitsPerInch;
    for (double v : {b.left, b.top, b.right, b.bottom})
        if (!std::isfinite(v) || std::fabs(v) > reach)
            return false;
    return true;
}

} // namespace

// Takes the finished tree from the importer, checks it and moves it to the origin. The caller owns
// the result; on null the tree has already been deleted.
CQV_MivoObject* CQV_MivoObjectImporterSvg::FinishImport(CQV_SvgParser* pParser, uint64_t flags)
{
    if (!m_Root)
        return nullptr;
    CQV_MivoObject* root = m_Root;
    // Cleared at once, so neither the destructor nor the next SetupParser deletes a tree that was
    // handed out.
    m_Root = nullptr;
    // Cancelled: what was read is dropped, and cancelling is no failure to tell.
    if (root->m_Children.empty() || IsCancelled()) {
        delete root;
        return nullptr;
    }
    // What lies past the depth limit is not read: a tree without it would lose it silently.
    if (pParser && pParser->m_nTooDeep > 0) {
        ReportFailure(QV_ImportFailure::kNestedTooDeep);
        delete root;
        return nullptr;
    }
    // Children leave their parents' bounds alone here; one pass brings them up to date.
    root->RefreshTransform(kMivoXfNoParentBounds);
    CQV_Rect<double> bounds;
    // Clips are left out of the measurement, so the limit below also covers parts that would not
    // show.
    const bool hasBounds = Mivo_SvgTreeBounds(root, bounds);
    if (hasBounds && !SvgBoundsWithinReach(bounds)) {
        ReportFailure(QV_ImportFailure::kFarBeyondMat);
        delete root;
        return nullptr;
    }
    if (!(flags & kSvgKeepPosition)) {
        // Translate is given inches: a left edge at 48 units moves by -0.5. After this the
        // drawing's top left corner is at 0, 0.
        if (hasBounds && (bounds.left != 0 || bounds.top != 0))
            root->Translate(kMivoXfStore | kMivoXfNoParentBounds, -bounds.left / kSvgUnitsPerInch,
                            -bounds.top / kSvgUnitsPerInch);
    }
    root->UpdateBoundsFromChildren();
    CQV_MivoObject* result = root;
    if (root->m_Children.size() == 1 && m_UnwrapSingleChild) {
        CQV_MivoObject* child = root->m_Children[0];
        // The child is detached before the root is deleted and takes the root's name.
        root->RemoveChild(child, false, nullptr);
        child->m_Name = root->m_Name;
        delete root;
        result = child;
    }
    // The registration shape is not part of the drawing. When it is the whole result it stays, or
    // the caller would get nothing.
    if (m_RegMarkShape && m_RegMarkShape != result)
        m_RegMarkShape->RemoveFromParent();
    return result;
}

namespace {

// Why a parse gave no tree, in the report's words.
QV_ImportFailure SvgParseFailure(const CQV_SvgParser& parser)
{
    // Ordered from the most telling reason to the vaguest: depth first, then a file without
    // content, then the kind of its first element, and the parser's status last.
    if (parser.m_nTooDeep > 0)
        return QV_ImportFailure::kNestedTooDeep;
    if (!parser.m_bSawContent)
        return QV_ImportFailure::kEmptyFile;
    std::string first = parser.m_FirstElement;
    // Drops a namespace prefix, so "svg:svg" is recognised as "svg".
    if (const size_t colon = first.rfind(':'); colon != std::string::npos)
        first.erase(0, colon + 1);
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (first == "html")
        return QV_ImportFailure::kWebPage;
    if (!first.empty() && first != "svg")
        return QV_ImportFailure::kNotDrawing;
    return parser.m_LastStatus != 0 ? QV_ImportFailure::kDamaged : QV_ImportFailure::kEmpty;
}

// Flags 0x20 and 0x40 force the resolution for one call.
class SvgResolutionScope {
public:
    // Has to exist before SetupParser, which copies the value into m_DpiX and m_DpiY. If both
    // flags are set, 72 wins.
    SvgResolutionScope(double& value, uint64_t flags) : m_Value(value), m_Saved(value)
    {
        if (flags & CQV_MivoObjectImporterSvg::kSvg72Dpi)
            value = 72;
        else if (flags & CQV_MivoObjectImporterSvg::kSvg96Dpi)
            value = 96;
    }
    // Puts the importer's own resolution back on each return path, so a forced value lasts for one
    // import.
    ~SvgResolutionScope() { m_Value = m_Saved; }

private:
    double& m_Value;
    double m_Saved;
};

} // namespace

// Reads a file into a tree named after it, or returns null with the reason reported. Unreadable
// pictures and skipped text are reported as omissions and don't fail the import.
CQV_MivoObject* CQV_MivoObjectImporterSvg::ImportFile(const CQV_Path& path, uint64_t flags)
{
    SvgResolutionScope resolution(m_UnitsPerInch, flags);
    const QV_ImportStrokeScope strokes;
    CQV_SvgParser parser;
    SetupParser(&parser, flags);
    const std::string file = path.GetPathString();
    // Gives the parser the folder of the SVG file: "/a/b/c.svg" gives "/a/b". A bare file name has
    // no parent, and "." stands for the current folder.
    parser.m_BaseFolder = std::filesystem::path(file).parent_path().string();
    if (parser.m_BaseFolder.empty())
        parser.m_BaseFolder = ".";
    parser.m_IsCancelled = [this] { return IsCancelled(); };
    CQV_MivoObject* result = nullptr;
    if (FILE* f = QV_OpenRegularFile(file.c_str())) {
        parser.ParseFile(f);
        // Copied before FinishImport, and kept in the importer after the parser is gone.
        m_PicturesLeftOut = parser.m_LeftOutPictures;
        result = FinishImport(&parser, flags);
        for (const std::string& picture : m_PicturesLeftOut)
            ReportOmittedPicture(picture);
        ReportOmission(QV_ImportOmission::kTextRuns, m_nTextsLeftOut);
        // A cancelled import also gives no tree, but the user asked for that, so no failure is
        // reported.
        if (!result && !IsCancelled())
            ReportFailure(SvgParseFailure(parser));
    } else {
        ReportFailure(QV_ImportFailure::kCannotOpen);
    }
    if (result) {
        const CQV_String name(path.GetFilenameString(true).c_str());
        result->SetName(name);
        result->SetLibrary(name);
    }
    return result;
}

// Same path as ImportFile for text already in memory. No base folder is set, and the result keeps
// the name it got from the drawing.
CQV_MivoObject* CQV_MivoObjectImporterSvg::ImportMemory(const char* pText, size_t nLength, uint64_t flags)
{
    SvgResolutionScope resolution(m_UnitsPerInch, flags);
    const QV_ImportStrokeScope strokes;
    CQV_SvgParser parser;
    SetupParser(&parser, flags);
    CQV_MivoObject* result = nullptr;
    // Stays -1 when ParseMemory refuses the text; otherwise it becomes the parser's last status.
    m_nParseStatus = -1;
    parser.m_IsCancelled = [this] { return IsCancelled(); };
    if (parser.ParseMemory(pText, nLength)) {
        m_nParseStatus = parser.m_LastStatus;
        m_PicturesLeftOut = parser.m_LeftOutPictures;
        result = FinishImport(&parser, flags);
        for (const std::string& picture : m_PicturesLeftOut)
            ReportOmittedPicture(picture);
        ReportOmission(QV_ImportOmission::kTextRuns, m_nTextsLeftOut);
        if (!result && !IsCancelled())
            ReportFailure(SvgParseFailure(parser));
    }
    return result;
}

// Uses a parser of its own without SetupParser, so no objects are made and the importer's state is
// untouched. A file that cannot be opened counts as no SVG.
bool CQV_MivoObjectImporterSvg::CheckFile(const CQV_Path& path)
{
    FILE* f = QV_OpenRegularFile(path.GetPathString().c_str());
    if (!f)
        return false;
    CQV_SvgParser parser;
    return parser.CheckFile(f);
}
