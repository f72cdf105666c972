/*
 * Builds SVG elements from a page's visible objects and writes them to one file, or to one file
 * per tile. Both routes end in WriteFile, which resets the exporter's switches, fixes the scale,
 * writes the header and hands each layer to ExportObject. That method recurses: an element with a
 * container is added to it, one without goes straight to the file. The current tile, scale, writer
 * and the failed and stopped flags are shared by all steps, so they must be set before objects are
 * exported. The free functions for page size, tile names and dash pieces need no exporter.
 */
#include "app/files/export/CQV_MivoObjectExporterSvg.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/operations/CQV_MivoObjectUtilsCrop.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/files/svg/CQV_SvgDocument.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/QV_MeasureUnit.h"

using namespace svgtk;

// The base writes nothing and reports failure, so an exporter without its own override cannot pass
// for a successful one.
bool CQV_MivoObjectExporter::ExportFile(CQV_MivoData*, CQV_MivoPage*, const CQV_Path&, CQV_MivoObjectExporterOptions*)
{
    return false;
}

// Gives the outline pieces of a dashed object, or null when it has no dashes or they cannot be
// built. The list belongs either to the object or to the holder passed in, so both must outlive
// its use.
const CQV_MivoPathList* QV_ExportDashPieces(CQV_MivoObject* o, std::unique_ptr<CQV_MivoObjectDash>& built)
{
    built.reset();
    const CQV_MivoStroke* style = o ? o->GetLineStyle() : nullptr;
    if (!style || style->m_Count <= 0)
        return nullptr;
    // Pieces the object already carries are used as they are; building new ones is the fallback.
    if (o->m_pDash && o->m_pDash->m_PathList.GetSubPathCount() > 0)
        return &o->m_pDash->m_PathList;
    built = std::make_unique<CQV_MivoObjectDash>();
    if (!built->BuildFrom(o)) {
        built.reset();
        return nullptr;
    }
    return &built->m_PathList;
}

// Index 0 keeps the chosen path. Index 1 turns "out/card.svg" into "out/card_T02.svg": the number
// shown is index plus one, padded to two digits.
std::string QV_ExportTilePath(const std::string& chosen, size_t index, const char* extension)
{
    if (index == 0)
        return chosen;
    const std::filesystem::path first(chosen);
    char name[48];
    std::snprintf(name, sizeof name, "_T%02zu.%s", index + 1, extension);
    return (first.parent_path() / (first.stem().string() + name)).string();
}

void QV_ExportPageInches(const CQV_MivoData* pDocument, CQV_MivoPage* pPage, double* pWidth, double* pHeight)
{
    double width = 1, height = 1;
    if (pDocument) {
        // The mat size is given for the upright sheet, so orientation 1 swaps it: 12 by 24 inches
        // becomes 24 by 12.
        pDocument->GetMatSizeInches(&width, &height);
        if (pDocument->m_Orientation == 1)
            std::swap(width, height);
    } else if (pPage && pPage->m_pRoot) {
        // Without a document the page's content sets the size.
        CQV_Rect<double> r;
        // Measured from the origin, not from the content's left edge: a right edge at 192 gives 2
        // inches. The floor of 1 unit keeps the size above zero, and content without bounds leaves
        // 1 by 1 inch.
        if (Mivo_SvgTreeBounds(pPage->m_pRoot, r))
            width = std::max(r.right, 1.0) / 96.0, height = std::max(r.bottom, 1.0) / 96.0;
    }
    *pWidth = width;
    *pHeight = height;
}

namespace {

// The cast holds only because ExportObject stores the exporter itself in the request's writer
// state; a request carrying another type there must not reach these hooks.
CQV_MivoObjectExporterSvg* ExporterOf(const QV_SVG_EXPORT_REQUEST* request)
{
    return request ? static_cast<CQV_MivoObjectExporterSvg*>(request->pWriterState) : nullptr;
}

void ExporterMakeElements(CQV_MivoObject* object, std::vector<CQV_SvgObj*>& elements,
                          const QV_SVG_EXPORT_REQUEST* request)
{
    CQV_MivoObjectExporterSvg* exporter = ExporterOf(request);
    // The writer is needed as well as the exporter, because making a path can write its gradient
    // to the file at once.
    if (!exporter || !exporter->m_pWriter)
        return;
    for (CQV_SvgPath* path : exporter->MakePathElements(object, SVG_EXPORT_CONTEXT(), *exporter->m_pWriter))
        elements.push_back(path);
}

CQV_SvgObj* ExporterMakeGroup(CQV_MivoObject* owner, std::vector<CQV_SvgObj*>& elements,
                              const QV_SVG_EXPORT_REQUEST* request)
{
    auto* group = new CQV_SvgGroup;
    CQV_MivoObjectExporterSvg* exporter = ExporterOf(request);
    // Without an exporter to ask, names are written as ids.
    if ((!exporter || exporter->m_bWriteIds) && owner && owner->m_Name.GetString())
        group->SetId(std::string(owner->m_Name.GetString()));
    for (CQV_SvgObj* e : elements)
        group->AddChild(e);
    // The group has taken the elements over, so the caller's list is emptied to keep them from
    // being added or freed twice.
    elements.clear();
    return group;
}

// With a parent, the element only joins the tree and true means no more than that; write errors
// show up later, when the outermost element is emitted.
bool ExporterEmit(CQV_SvgDocument& writer, CQV_SvgObj* parent, CQV_SvgObj* element)
{
    if (parent) {
        parent->AddChild(element);
        return true;
    }
    return QV_WriteSvgObject(writer, element, false);
}

const QV_SVG_EXPORT_HOOKS kExporterHooks = {ExporterMakeElements, ExporterMakeGroup, ExporterEmit};

uint32_t ExporterPacked(const CQV_Color& c)
{
    // Keeps the low 24 bits, the colour alone; opacity travels separately in the style.
    return c.GetPackedRgb() & 0xFFFFFF;
}

} // namespace

void CQV_MivoObjectExporterSvg::InstallSvgExportHooks()
{
    g_MivoSvgExportHooks = &kExporterHooks;
}

void Mivo_InstallSvgExportHooks() { CQV_MivoObjectExporterSvg::InstallSvgExportHooks(); }

// Appends one sub-path to the element's commands, scaled to file units. False means that it has no
// anchor or that the export was stopped partway, in which case the commands added so far remain.
bool CQV_MivoObjectExporterSvg::AddSubPath(const CQV_MivoSubPath* pSub, CQV_SvgPath* pPath)
{
    if (!pSub || !pPath)
        return false;
    const auto& pts = pSub->m_Points;
    const double scale = m_fScale;
    // A path can only start at an anchor, so control points ahead of the first one are passed
    // over.
    size_t first = 0;
    while (first < pts.size() && pts[first]->kind != CQV_MivoPoint::kAnchor)
        ++first;
    if (first >= pts.size())
        return false;
    pPath->AddCommand(new CQV_SvgPathCommandMoveTo(pts[first]->x * scale, pts[first]->y * scale));
    std::vector<const CQV_MivoPoint*> controls;
    const CQV_MivoPoint* last = pts[first];
    // Anchors are joined by lines, or by cubics through the control points between them.
    auto segment = [&](const CQV_MivoPoint* to) {
        if (controls.empty()) {
            pPath->AddCommand(new CQV_SvgPathCommandLineTo(to->x * scale, to->y * scale));
        } else if (controls.size() == 1) {
            // Each cubic control lies two thirds of the way from an end to the quadratic's
            // control: from (0, 0) through (30, 60) to (60, 0) they become (20, 40) and (40, 40).
            const CQV_MivoPoint* c = controls.front();
            // One control point: a quadratic, raised to a cubic.
            pPath->AddCommand(new CQV_SvgPathCommandCurveTo(
                (last->x + 2 * c->x) / 3 * scale, (last->y + 2 * c->y) / 3 * scale, (to->x + 2 * c->x) / 3 * scale,
                (to->y + 2 * c->y) / 3 * scale, to->x * scale, to->y * scale));
        } else {
            const CQV_MivoPoint* c1 = controls.front();
            const CQV_MivoPoint* c2 = controls.back();
            pPath->AddCommand(new CQV_SvgPathCommandCurveTo(c1->x * scale, c1->y * scale, c2->x * scale, c2->y * scale,
                                                            to->x * scale, to->y * scale));
        }
        controls.clear();
        // Moved on only after the command is made, since the quadratic case needs the previous
        // anchor.
        last = to;
    };
    for (size_t i = first + 1; i < pts.size(); ++i) {
        // Asked at intervals, not at each point, so that a very long outline can still be
        // interrupted without a callback per point.
        if (i % kMivoExportPointsPerStopCheck == 0 && Stopped())
            return false;
        if (pts[i]->kind == CQV_MivoPoint::kAnchor)
            segment(pts[i]);
        else
            controls.push_back(pts[i]);
    }
    // Control points left over after the last anchor shape the curve back to the first one. With
    // none left, the close command itself draws the straight closing line.
    if (pSub->IsClosed()) {
        if (!controls.empty())
            segment(pts[first]);
        pPath->AddCommand(new CQV_SvgPathCommandClosePath);
    }
    return true;
}

// Latches the answer: after the first true the callback is not asked again, and each level of the
// recursion unwinds on the same result until WriteFile clears the flag.
bool CQV_MivoObjectExporterSvg::Stopped()
{
    if (!m_bStopped && m_pOptions && m_pOptions->stopCheck && m_pOptions->stopCheck())
        m_bStopped = true;
    return m_bStopped;
}

// A failure is only noted here, since the walk over the objects has no use for it; WriteFile reads
// the flag at the end.
void CQV_MivoObjectExporterSvg::Emit(CQV_SvgObj* pElement, CQV_SvgObj* pContainer, CQV_SvgDocument& writer)
{
    if (!ExporterEmit(writer, pContainer, pElement))
        m_bWriteFailed = true;
}

// Exports an object and what lies below it. The result tells the caller whether the object counts
// as exported, which is how a plain group learns that it would be empty; write errors go to
// m_bWriteFailed instead.
bool CQV_MivoObjectExporterSvg::ExportObject(CQV_MivoObject* o, const SVG_EXPORT_CONTEXT& context,
                                             CQV_SvgObj* pContainer, CQV_SvgDocument& writer)
{
    if (!o || !o->IsVisible() || Stopped())
        return false;
    const char* name = o->m_Name.GetString() ? o->m_Name.GetString() : "";
    if (!o->m_Children.empty()) {
        // SVG allows no group inside a clipPath element, so nested children all land directly in
        // the shape.
        if (context.bInDefinition) {
            // The content of a clip path or mask is flattened.
            for (CQV_MivoObject* c : o->m_Children)
                ExportObject(c, context, pContainer, writer);
            return true;
        }
        // Tested ahead of the general container case, because a text has children too but must be
        // selected and written as a whole.
        if (o->IsText()) {
            if (m_pOptions && m_pOptions->bSelectedOnly && !o->IsSelected())
                return false;
            // A text writes itself: one group of its glyphs' outlines.
            QV_SVG_EXPORT_REQUEST request;
            // The request leads the text's export back to this exporter through the hooks, which
            // also need m_pWriter.
            request.pWriterState = this;
            m_pWriter = &writer;
            if (!o->ExportSvg(writer, pContainer, &request))
                m_bWriteFailed = true;
            return true;
        }
        int32_t clip = 0;
        o->GetClip(&clip);
        // The last child is the clipping shape and the others are its content: of A, B and C, C
        // becomes the clip path (1) or mask (2) applied to A and B. With a single child there is
        // nothing to clip, and it is handled as a plain group.
        if ((clip == 1 || clip == 2) && o->m_Children.size() >= 2) {
            auto* outer = new CQV_SvgGroup;
            auto* defs = new CQV_SvgDefs;
            CQV_SvgContainer* shape = clip == 1 ? static_cast<CQV_SvgContainer*>(new CQV_SvgClipPath(QV_NextSvgClipNumber()))
                                                : static_cast<CQV_SvgContainer*>(new CQV_SvgMask(QV_NextSvgMaskNumber()));
            // This context marks everything below as part of a definition, so groups are flattened
            // there.
            SVG_EXPORT_CONTEXT inside;
            inside.bInDefinition = true;
            ExportObject(o->m_Children.back(), inside, shape, writer);
            defs->AddChild(shape);
            outer->AddChild(defs);
            auto* inner = new CQV_SvgGroup;
            if (clip == 1)
                inner->SetClipPath(shape);
            else
                inner->SetMask(shape);
            // Stops short of the last child, which is already in the definition and must not be
            // drawn as well.
            for (size_t i = 0; i + 1 < o->m_Children.size(); ++i)
                ExportObject(o->m_Children[i], SVG_EXPORT_CONTEXT(), inner, writer);
            outer->AddChild(inner);
            Emit(outer, pContainer, writer);
            return true;
        }
        auto* group = new CQV_SvgGroup;
        if (m_bWriteIds)
            group->SetId(std::string(name));
        bool any = false;
        // The call stands before the "or": the other way round, the first exported child would
        // keep its siblings from being visited.
        for (CQV_MivoObject* c : o->m_Children)
            any = ExportObject(c, SVG_EXPORT_CONTEXT(), group, writer) || any;
        // Happens when, for example, all children are hidden or unselected. The group was never
        // emitted, so it is still this method's to delete.
        if (!any) {
            delete group;
            return false;
        }
        Emit(group, pContainer, writer);
        return true;
    }
    // Selection is tested on single objects and texts, not on groups, so a selected shape inside
    // an unselected group is still exported.
    if (m_pOptions && m_pOptions->bSelectedOnly && !o->IsSelected())
        return false;
    if (o->m_Type == kMivoTypeImage) {
        if (m_bSkipImages)
            return true;
        auto* object = static_cast<CQV_MivoObjectImage*>(o);
        auto* element = new CQV_SvgImage;
        element->SetClipPath(context.pClipPath);
        element->SetMask(context.pMask);
        CQV_Image image;
        if (!object->LoadImageFile(image) || !element->SetImage(image))
            element->SetSize(object->m_PixelWidth, object->m_PixelHeight); // written with an empty href
        // The frame (0, 0)-(pixel size) through the object's transform.
        const double* m = o->m_Transform;
        auto* t = new CQV_SvgTransform;
        // On a tile the picture is moved, not cropped: with the widened corner at x 960, a picture
        // at 1000 is placed at 40, before scaling.
        double dx = 0, dy = 0;
        if (m_pTile) {
            int64_t r[4];
            m_pTile->GetRectWithOverlap(r);
            dx = -double(r[0]), dy = -double(r[1]);
        }
        // The object's matrix is stored in rows of three, so entries 2, 5 and 8 are left out of
        // SVG's six values. The tile shift is in document units and must be added before the
        // scale.
        t->SetMatrix(m[0] * m_fScale, m[1] * m_fScale, m[3] * m_fScale, m[4] * m_fScale, (m[6] + dx) * m_fScale,
                     (m[7] + dy) * m_fScale);
        element->SetPosition(0, 0);
        element->SetTransform(t);
        Emit(element, pContainer, writer);
        return true;
    }
    for (CQV_SvgPath* path : MakePathElements(o, context, writer))
        Emit(path, pContainer, writer);
    return true;
}

// Gives one path element per object, or two when a filled object has open sub-paths and these are
// to be drawn apart. The caller takes over the elements.
std::vector<CQV_SvgPath*> CQV_MivoObjectExporterSvg::MakePathElements(CQV_MivoObject* o,
                                                                     const SVG_EXPORT_CONTEXT& context,
                                                                     CQV_SvgDocument& writer)
{
    std::vector<CQV_SvgPath*> paths;
    int32_t fillType = 0;
    o->GetFillType(fillType);
    bool open = false, closed = false;
    for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths())
        (sub->IsClosed() ? closed : open) = true;
    // Other readers fill an open sub-path as if closed; the mat does not.
    const bool apart = fillType != 0 && g_MivoDrawOpenPathsApart && open;
    // Without a fill, or with closed sub-paths only, readers agree on the result and one element
    // is enough.
    if (!apart) {
        if (CQV_SvgPath* path = MakePathElement(o, context, writer))
            paths.push_back(path);
        return paths;
    }
    // An object with two closed sub-paths and an open one gives a filled element for the pair,
    // then one for the open outline, which therefore lies on top.
    if (closed)
        if (CQV_SvgPath* path = MakePathElement(o, context, writer, SubPaths::kClosed))
            paths.push_back(path);
    if (CQV_SvgPath* path = MakePathElement(o, context, writer, SubPaths::kOpen))
        paths.push_back(path);
    return paths;
}

// Makes one styled path element from the chosen sub-paths, or null when the object has no outline
// or nothing of it lies on the tile. A gradient fill is written to the file on the way.
CQV_SvgPath* CQV_MivoObjectExporterSvg::MakePathElement(CQV_MivoObject* o, const SVG_EXPORT_CONTEXT& context,
                                                        CQV_SvgDocument& writer, SubPaths which)
{
    if (o->m_PathList.GetSubPathCount() == 0)
        return nullptr;
    if (m_pTile) {
        // The piece on this tile, moved so that the tile's widened corner is the origin.
        std::unique_ptr<CQV_MivoObject> piece(CropToTile(o));
        if (!piece)
            return nullptr;
        const CQV_MivoTilingData_Tile* tile = m_pTile;
        int64_t r[4];
        tile->GetRectWithOverlap(r);
        // Cleared so that the inner call treats the piece as an ordinary object and does not crop
        // it again; restored afterwards for the next object.
        m_pTile = nullptr;
        // The piece's outline has already been moved by CropToTile. The shift is kept for the
        // gradient, whose points are still in page coordinates.
        m_ShiftX = -double(r[0]), m_ShiftY = -double(r[1]);
        CQV_SvgPath* path = MakePathElement(piece.get(), context, writer, which);
        m_ShiftX = m_ShiftY = 0;
        m_pTile = tile;
        return path;
    }
    const char* name = o->m_Name.GetString() ? o->m_Name.GetString() : "";
    auto* path = new CQV_SvgPath;
    if (m_bWriteIds)
        path->SetId(std::string(name));
    path->SetClipPath(context.pClipPath);
    path->SetMask(context.pMask);
    // Compatible output gives dashes as their pieces of outline.
    const CQV_MivoStroke* dash = o->GetLineStyle();
    // A style without lengths means a solid line, so the rest of the method sees no dash at all.
    if (dash && dash->m_Count <= 0)
        dash = nullptr;
    std::unique_ptr<CQV_MivoObjectDash> built;
    // When the pieces cannot be built this stays null and the object's own outline is used, drawn
    // solid because no dash array is written in this mode.
    const CQV_MivoPathList* pieces = dash && m_bDashAsGeometry ? QV_ExportDashPieces(o, built) : nullptr;
    for (const CQV_MivoSubPath* sub : (pieces ? *pieces : o->m_PathList).SubPaths())
        if (pieces || which == SubPaths::kAll || sub->IsClosed() == (which == SubPaths::kClosed))
            AddSubPath(sub, path);
    auto* style = new CQV_SvgStyle;
    // Collected here and set once at the end, because the dash and open sub-path cases below take
    // fill bits away again.
    uint64_t flags = 0;
    int32_t fillType = 0, strokeType = 0;
    o->GetFillType(fillType);
    o->GetStrokeType(strokeType);
    CQV_Color colour;
    if (strokeType == 1) {
        o->GetStrokeColor(colour);
        style->SetStrokeColor(ExporterPacked(colour));
        double width = 1, alpha = 1;
        o->GetStrokeWidth(width);
        o->GetStrokeAlpha(alpha);
        // Widths use the same factor as the points, so lines keep their thickness relative to the
        // shape.
        style->m_StrokeWidth = width * m_fScale;
        style->m_StrokeOpacity = alpha;
        flags |= CQV_SvgStyle::kStrokeColor | CQV_SvgStyle::kStrokeWidth | CQV_SvgStyle::kStrokeOpacity;
    }
    CQV_MivoGradient* gradient = nullptr;
    if (fillType == 1) {
        o->GetFillColor(colour);
        style->SetFillColor(ExporterPacked(colour));
        double alpha = 1;
        o->GetFillAlpha(alpha);
        style->m_FillOpacity = alpha;
        flags |= CQV_SvgStyle::kFillColor | CQV_SvgStyle::kFillOpacity;
    } else if (fillType == 3 && o->GetGradient(gradient) == 0 && gradient) {
        auto* g = new CQV_SvgGradient;
        g->m_Kind = gradient->m_nKind == 1 ? 1 : 0;
        // On a tile the gradient moves with the piece it fills.
        g->m_X1 = (gradient->m_ptStart.x + m_ShiftX) * m_fScale, g->m_Y1 = (gradient->m_ptStart.y + m_ShiftY) * m_fScale;
        g->m_X2 = (gradient->m_ptEnd.x + m_ShiftX) * m_fScale, g->m_Y2 = (gradient->m_ptEnd.y + m_ShiftY) * m_fScale;
        // The centre takes the end point and the focus the start point; these are filled in
        // whatever the gradient's kind.
        g->m_Cx = g->m_X2, g->m_Cy = g->m_Y2;
        g->m_Fx = g->m_X1, g->m_Fy = g->m_Y1;
        g->m_R = (gradient->GetEndRadius() - gradient->GetStartRadius()) * m_fScale;
        for (const auto* stop : gradient->m_Stops)
            g->m_Stops.push_back({stop->fOffset, ExporterPacked(stop->color), stop->fOpacity});
        // The writer hands out the number, which keeps it unique in this file; the style refers to
        // the gradient by it.
        g->m_Number = writer.m_NextNumber++;
        style->m_Gradient = g->m_Number;
        flags |= CQV_SvgStyle::kGradientFill;
        // Written at once, so the definition comes ahead of the path, which may still be waiting
        // inside an unfinished group.
        if (!QV_WriteSvgObject(writer, g, false))
            m_bWriteFailed = true;
    }
    if (dash) {
        if (!m_bDashAsGeometry) {
            // Reads at most 32 lengths, however large the count is.
            std::vector<double> lengths(dash->m_Lengths, dash->m_Lengths + std::min<int64_t>(dash->m_Count, 32));
            for (double& l : lengths)
                l *= m_fScale;
            style->SetDashArray(lengths);
            style->SetDashOffset(dash->GetStartOffset() * m_fScale);
            flags |= CQV_SvgStyle::kDashArray;
        }
        // A dashed outline is drawn without its colour fill.
        flags &= ~uint64_t(CQV_SvgStyle::kFillColor | CQV_SvgStyle::kFillOpacity);
    }
    // An open sub-path keeps its stroke only; this also removes a gradient fill, which the dash
    // case leaves in place.
    if (which == SubPaths::kOpen)
        flags &= ~uint64_t(CQV_SvgStyle::kFillColor | CQV_SvgStyle::kFillOpacity | CQV_SvgStyle::kGradientFill);
    style->SetFlags(flags);
    path->SetStyle(style);
    return path;
}

bool CQV_MivoObjectExporterSvg::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage || !pOptions)
        return false;
    const auto* tiles = static_cast<const CQV_MivoTilingData*>(pOptions->pTiles);
    // A list of fewer than two tiles is not worth splitting, and the page is written whole to the
    // chosen path.
    if (pOptions->bTiles && tiles && tiles->m_Tiles.size() >= 2)
        return ExportTiles(pDocument, pPage, path, pOptions);
    m_pTile = nullptr;
    double width = 1, height = 1;
    QV_ExportPageInches(pDocument, pPage, &width, &height);
    return WriteFile(pDocument, pPage, path, pOptions, width, height, pOptions->bRegMarks);
}

bool CQV_MivoObjectExporterSvg::ExportTiles(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                            CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage || !pOptions || !pOptions->bTiles || !pOptions->pTiles)
        return false;
    const auto* tiles = static_cast<const CQV_MivoTilingData*>(pOptions->pTiles);
    // A caller writing through temporaries names each tile's own.
    const std::vector<std::string> given = pOptions->tilePaths;
    // The given names count only when there is exactly one for each tile; two names for three
    // tiles are ignored and all three are derived from the chosen path.
    const bool named = given.size() == tiles->m_Tiles.size();
    bool all = true;
    for (size_t i = 0; i < tiles->m_Tiles.size(); ++i) {
        const std::string target = named ? given[i] : QV_ExportTilePath(path.GetPathString(), i, "svg");
        // Every tile is tried; the export succeeds only when all of them were written.
        all = ExportTile(int64_t(i), pDocument, pPage, CQV_Path(target), pOptions) && all;
    }
    return all;
}

bool CQV_MivoObjectExporterSvg::ExportTile(int64_t index, CQV_MivoData* pDocument, CQV_MivoPage* pPage,
                                           const CQV_Path& path, CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage || !pOptions || !pOptions->pTiles)
        return false;
    const CQV_MivoTilingData_Tile* tile = static_cast<const CQV_MivoTilingData*>(pOptions->pTiles)->GetTile(index);
    // A tile without width or height is refused, since the page written for it would have no size.
    if (!tile || !(tile->right > tile->left) || !(tile->bottom > tile->top))
        return false;
    // Set for the length of this one file: it switches on the cropping in MakePathElement and the
    // shift of pictures.
    m_pTile = tile;
    // The file is the tile's own size, as it lies on the page.
    const bool written = WriteFile(pDocument, pPage, path, pOptions, double(tile->right - tile->left) / 96.0,
                                   double(tile->bottom - tile->top) / 96.0, false);
    m_pTile = nullptr;
    return written;
}

bool CQV_MivoObjectExporterSvg::WriteFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                          CQV_MivoObjectExporterOptions* pOptions, double width, double height,
                                          bool regMarks)
{
    // Everything a former run may have changed is set afresh, because ExportTiles calls this
    // several times on the same exporter.
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    m_bWriteIds = true;
    m_bDashAsGeometry = false;
    m_bSkipImages = false;
    m_bWriteFailed = false;
    m_bStopped = false;
    // Compatible output trades ids, dash styles and pictures for plain outlines. The resolution is
    // changed in the caller's options too.
    if (pOptions->bCompatibleOutput) {
        pOptions->fDpi = 72;
        m_bWriteIds = false;
        m_bDashAsGeometry = true;
        m_bSkipImages = true;
    }
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(pOptions->fDpi > 0) || !std::isfinite(pOptions->fDpi))
        pOptions->fDpi = 72;
    // s turns document units into the chosen unit, and k is the number of viewBox steps per unit.
    // In centimetres, 96 units give 2.54 on the page and 2540 in the viewBox.
    double s = pOptions->fDpi / 96.0, k = 1;
    int unitKind = 0;
    switch (pOptions->nUnits) {
    case 1: s = 1 / 96.0, k = 1000, unitKind = 1; break;
    case 2: s = qv_measure_unit::kCmPerInch / 96.0, k = 1000, unitKind = 2; break;
    case 3: s = qv_measure_unit::kMmPerInch / 96.0, k = 1000, unitKind = 3; break;
    default: break;
    }
    pOptions->fWidth = width;
    pOptions->fHeight = height;
    CQV_SvgHeader header;
    header.unitKind = unitKind;
    header.width = width * 96 * s;
    header.height = height * 96 * s;
    header.viewBoxScale = k;
    if (unitKind == 0 && pOptions->fDpi != 96) {
        // Pixels are 1/96 inch to every reader: user units of another size are
        // labelled by the page's size in inches, their number given by the viewBox.
        header.unitKind = 1;
        // At 72 dpi a page 12 inches wide is labelled 12 inches with a viewBox 864 wide. That
        // matches the points: 1152 document units times the scale of 0.75 is also 864.
        header.width = width;
        header.height = height;
        header.viewBoxScale = pOptions->fDpi;
    }
    m_fScale = s * k;
    CQV_SvgDocument writer;
    // Lets the writer ask for a stop by itself; it is a local and so cannot outlive the exporter
    // it captures.
    writer.m_Stop = [this] { return Stopped(); };
    writer.m_Comment = "Mivora";
    writer.m_ExtraAttribute1 = "xmlns:mivo=\"http://www.mivora.example/namespaces/mivora\"";
    writer.m_ExtraAttribute2 = "mivo:dpi=\"" + std::to_string(int(pOptions->fDpi)) + "\"";
    if (!writer.WriteHeader(path.GetPathString(), header, true))
        return false;
    m_pWriter = &writer;
    // Layers have no container, so each is written as soon as it is complete and the whole page is
    // never held in memory.
    if (pPage->m_pRoot)
        for (CQV_MivoObject* layer : pPage->m_pRoot->m_Children)
            ExportObject(layer, SVG_EXPORT_CONTEXT(), nullptr, writer);
    // Comes after the layers, as SVG paints later elements on top.
    if (regMarks)
        ExportRegMarks(writer);
    m_pWriter = nullptr;
    // A file that could not be written completely, or was stopped, is reported and
    // not left behind.
    const bool finished = writer.Finish();
    return finished && !m_bWriteFailed && !m_bStopped;
}

void CQV_MivoObjectExporterSvg::ExportRegMarks(CQV_SvgDocument& writer)
{
    CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(m_pDocument);
    if (!marks)
        return;
    // The marks must be built for this page before the pointers below are read; they stay the
    // property of the set.
    marks->BuildMarks(m_pDocument, m_pPage);
    auto* group = new CQV_SvgGroup;
    group->SetId(std::string("Reg Marks"));
    bool any = false;
    // A corner the set does not have is null, which ExportObject passes over.
    for (CQV_MivoObject* mark : {static_cast<CQV_MivoObject*>(marks->m_pTopLeft),
                                 static_cast<CQV_MivoObject*>(marks->m_pTopRight),
                                 static_cast<CQV_MivoObject*>(marks->m_pBottomLeft),
                                 static_cast<CQV_MivoObject*>(marks->m_pBottomRight)})
        any = ExportObject(mark, SVG_EXPORT_CONTEXT(), group, writer) || any;
    if (marks->m_bSegmentMarks)
        for (const auto& list : marks->m_SegmentMarks)
            for (CQV_MivoObject* mark : list)
                any = ExportObject(mark, SVG_EXPORT_CONTEXT(), group, writer) || any;
    // An empty group is dropped here, as ExportObject does with its own.
    if (any)
        Emit(group, nullptr, writer);
    else
        delete group;
}

// Gives a copy of the object's part on the current tile, moved to the tile's widened corner, or
// null when there is none. m_pTile must be set, and the caller owns the copy.
CQV_MivoObject* CQV_MivoObjectExporterSvg::CropToTile(CQV_MivoObject* o) const
{
    int64_t r[4];
    m_pTile->GetRectWithOverlap(r);
    CQV_Rect<double> box;
    // The comparisons are strict, so an object that only touches the tile's edge still counts as
    // on it.
    if (!Mivo_SvgTreeBounds(o, box) || box.right < double(r[0]) || box.left > double(r[2]) ||
        box.bottom < double(r[1]) || box.top > double(r[3]))
        return nullptr; // nothing of it on this tile
    CQV_MivoObject* piece = o->Clone(1, 0xffff);
    if (!piece)
        return nullptr;
    // Set on the copy because MakePathElement reads the dash style and the name from the piece,
    // not from the original.
    piece->SetLineStyle(o->GetLineStyle(), false);
    piece->m_Name = o->m_Name;
    // A shape wholly inside skips the crop and keeps its outline point for point.
    const bool inside = box.left >= double(r[0]) && box.right <= double(r[2]) && box.top >= double(r[1]) &&
                        box.bottom <= double(r[3]);
    if (!inside) {
        int32_t fill = 0;
        o->GetFillType(fill);
        // Filled shapes are cut as areas; outlines keep only their pieces inside.
        CQV_MivoObjectUtilsCrop crop;
        std::unique_ptr<CQV_MivoObject> cropped(crop.CropToRect(o, fill != 0 ? 1 : 0, r[0], r[1], r[2], r[3]));
        if (cropped) {
            // Emptied only once the crop has succeeded. If no sub-path comes back, the piece stays
            // empty and MakePathElement returns null for it.
            piece->m_PathList.Clear();
            std::vector<CQV_MivoObject*> pending{cropped.get()};
            while (!pending.empty()) {
                CQV_MivoObject* c = pending.back();
                pending.pop_back();
                // Pushed in reverse, so that the stack gives the children back in their own order:
                // of A and B, A is popped first.
                for (auto it = c->m_Children.rbegin(); it != c->m_Children.rend(); ++it)
                    pending.push_back(*it);
                // Only the leaves hold the cut outlines. Their sub-paths are cloned because the
                // cropped tree is deleted at the end of this block.
                if (c->m_Children.empty())
                    for (const CQV_MivoSubPath* sub : c->m_PathList.SubPaths())
                        piece->m_PathList.AddSubPath(sub->Clone(0));
            }
        }
        // A crop that failed keeps the whole outline: nothing of the design is lost.
    }
    // Comes after the crop, whose rectangle is in page coordinates: with the corner at 960, x 1000
    // becomes 40.
    piece->m_PathList.Translate(-double(r[0]), -double(r[1]));
    piece->m_PathList.RecomputeBounds();
    return piece;
}
