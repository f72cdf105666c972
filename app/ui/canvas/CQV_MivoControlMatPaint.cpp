// The painting half of the mat control: the seven layers, the scene, the selection
// frame, guides and rulers.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {
// Composes the page in layers that end up in m_GfxOffscreen. ComposeScene stacks mat, preview
// objects, page objects, registration marks and guides in one layer, usually m_GfxObjects, and
// copies it over; the selection frame and the ruler overlay are then added to the offscreen layer,
// which keeps the objects layer free of them. Page objects drawn as a tree pass through
// DrawObjectTree, which filters by mode and builds clips and masks. m_bSceneValid tells whether
// the objects layer holds a full plain scene that can be kept. While m_bCutPreview is set,
// UpdateView and RepaintObjects run ShowCutPreview instead.
constexpr uint32_t kFrameGrey = 0x888888;
constexpr uint32_t kMarkerRed = 0x0000FF;

uint64_t LeafDrawFlags(unsigned long mode, int toolId)
{
    // Of the mode just the bits 0x100000 and 0x1000000 pass through; the filter in its low byte is
    // dropped. With outlines off, mode 0x1000FF gives 0x100023.
    const bool outlines = Mivo_GetAppSettings().m_bOutlinesOnly;
    uint64_t flags = (mode & 0x1100000) | (outlines ? 0x4001 : 0x23);
    if (toolId == CQV_MivoToolData::Gradient)
        flags |= 0x800000;
    return flags;
}

// What a basic grip does, by grip position (top-left clockwise): it decides the glyph.
enum GripGlyph { kGlyphMove, kGlyphMoveX, kGlyphMoveY, kGlyphScale, kGlyphScaleX, kGlyphScaleY, kGlyphRotate };
// DrawSelectionFrame uses the same index for HandleBox, so the order must follow the grips: index
// 4, bottom right, scales, while 2 and 6 rotate.
constexpr GripGlyph kBasicGripGlyphs[8] = {kGlyphMove,  kGlyphMoveY, kGlyphRotate, kGlyphScaleX,
                                           kGlyphScale, kGlyphScaleY, kGlyphRotate, kGlyphMoveX};

// A double arrow from (x1, y1) to (x2, y2) with heads of 3 pixels.
void DoubleArrow(CQV_MivoGfxContext& g, double x1, double y1, double x2, double y2)
{
    // Adds to the current path and leaves the stroke to the caller. A zero length is refused
    // because the direction is divided by it.
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len <= 0)
        return;
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    g.MoveTo(x1, y1);
    g.LineTo(x2, y2);
    for (int end = 0; end < 2; ++end) {
        const double px = end ? x2 : x1, py = end ? y2 : y1, d = end ? -1.0 : 1.0;
        // Each head runs 3 along the shaft and 3 to either side. From (0, 0) to (10, 0) the first
        // head goes (3, 3), (0, 0), (3, -3); at the far end d is -1 and turns it round.
        g.MoveTo(px + d * 3 * (ux - uy), py + d * 3 * (uy + ux));
        g.LineTo(px, py);
        g.LineTo(px + d * 3 * (ux + uy), py + d * 3 * (uy - ux));
    }
}

// The grip pictures are drawn, not loaded: a white tile with the grip's action on it.
void DrawGripGlyph(CQV_MivoGfxContext& g, const CQV_Rect<long>& box, GripGlyph glyph)
{
    // The tile is 16 by 16 around the middle of the box, whatever the size of the box.
    const double cx = double(box.left + box.right) / 2, cy = double(box.top + box.bottom) / 2;
    const CQV_Rect<double> tile(cx - 8, cy - 8, cx + 8, cy + 8);
    g.FillRect(tile, 0xFFFFFFu);
    g.FrameRect(tile, 0x888888u);
    g.SetLineWidth(1.0);
    g.SetDash(0);
    switch (glyph) {
    case kGlyphMove:
        DoubleArrow(g, cx - 5, cy, cx + 5, cy);
        DoubleArrow(g, cx, cy - 5, cx, cy + 5);
        break;
    case kGlyphMoveX:
    case kGlyphScaleX:
        DoubleArrow(g, cx - 5, cy, cx + 5, cy);
        break;
    case kGlyphMoveY:
    case kGlyphScaleY:
        DoubleArrow(g, cx, cy - 5, cx, cy + 5);
        break;
    case kGlyphScale:
        DoubleArrow(g, cx - 4, cy - 4, cx + 4, cy + 4);
        break;
    case kGlyphRotate:
        if (cairo_t* cr = g.GetCairo()) {
            // A new sub-path keeps cairo from joining the arc to an earlier point with a line. The
            // arc ends near (cx + 2.5, cy - 3.7), beside the tip of the arrow head drawn below.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, 4.5, 0.5, 5.3);
        }
        g.MoveTo(cx + 2.5, cy - 6.5);
        g.LineTo(cx + 2.8, cy - 3.2);
        g.LineTo(cx + 6, cy - 3.5);
        break;
    }
    // Moving and scaling along one axis share the same arrow, so the colour is what tells them
    // apart.
    const bool scales = glyph == kGlyphScale || glyph == kGlyphScaleX || glyph == kGlyphScaleY;
    g.SetColor(scales ? 0xB05A1E : glyph == kGlyphRotate ? 0x1E64C8 : 0x2E8B57);
    g.Stroke();
}

bool PassesMode(const CQV_MivoObject* o, unsigned long mode)
{
    // Just the low byte is the filter: 1 keeps selected objects, 2 unselected ones, and other
    // values such as 255 let everything pass. Higher bits of the mode do not disturb it.
    const unsigned long m = mode & 0xFF;
    if (m == 1)
        return o->IsSelected();
    if (m == 2)
        return !o->IsSelected();
    return true;
}
} // namespace

void CQV_MivoControlMatUI::UpdateView(uint64_t flags)
{
    // The mat layer comes first because ComposeScene copies it under the scene. It is renewed
    // during a cut preview too, before the early return.
    if (flags & QV_MAT_UPDATE_MAT)
        DrawBrandMat(m_GfxMat);
    if (m_bCutPreview) {
        ShowCutPreview(m_CutPreviewLayouts[0], m_CutPreviewLayouts[1], uint64_t(m_CutPreviewFlags));
        return;
    }
    ComposeScene(m_GfxObjects, 255);
    // The tool layer gets the new scene as well, so it does not keep an older one.
    m_GfxObjects.DrawContext(m_GfxTool, 0, 0);
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    if (!(flags & QV_MAT_UPDATE_NO_FRAME))
        DrawSelectionFrame(m_GfxOffscreen);
    DrawRulers();
    DrawRulerOverlay(false);
    Redraw();
}

void CQV_MivoControlMatUI::RedrawKeepingPicture()
{
    if (m_bCutPreview) {
        UpdateView(0);
        return;
    }
    DrawRulers();
    // Without a kept picture (none drawn, or not of the plain page) this draws it all.
    KeepScenePicture();
    RepaintAfterViewChange();
    // Copied last, so that the tool layer matches the objects layer as the calls above leave it.
    m_GfxObjects.DrawContext(m_GfxTool, 0, 0);
}

void CQV_MivoControlMatUI::SetViewModeAndRedraw(int mode)
{
    m_ViewMode = mode;
    Redraw();
}

void CQV_MivoControlMatUI::ProcessPaintRequest()
{
    // The mode counts for one request: it goes back to 0 before the work, so a request without a
    // newly set mode composes the scene in full.
    const int mode = m_ViewMode;
    m_ViewMode = 0;
    switch (mode) {
    case 2:
        break;
    case 1: case 3: case 4: case 5:
        // The view shows the existing frame; nothing to rebuild here.
        Redraw();
        break;
    case 6:
        // Nothing is drawn anew here; the preview layer must still hold the picture to be shown.
        m_GfxPreview.DrawContext(m_GfxOffscreen, 0, 0);
        Redraw();
        break;
    case 7:
        RedrawNative();
        break;
    case 0:
        ComposeScene(m_GfxObjects, 255);
        m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
        DrawSelectionFrame(m_GfxOffscreen);
        DrawRulerOverlay(false);
        RedrawNative();
        break;
    default:
        // Above 7: the same, composed in the preview layer (thumbnails are saved from it).
        ComposeScene(m_GfxPreview, 255);
        m_GfxPreview.DrawContext(m_GfxOffscreen, 0, 0);
        DrawSelectionFrame(m_GfxOffscreen);
        DrawRulerOverlay(false);
        RedrawNative();
        break;
    }
}

bool CQV_MivoControlMatUI::SaveThumbnail(const char* path)
{
    if (!path)
        return false;
    ComposeScene(m_GfxPreview, 255);
    // The file is written before RepaintObjects, because in a cut preview that call paints
    // m_GfxPreview over.
    const bool saved = m_GfxPreview.SavePngScaled(path, 240, 240);
    // Composing passes through the frame the view shows; it gets its frame back.
    RepaintObjects();
    return saved;
}

void CQV_MivoControlMatUI::AddPreviewObject(CQV_MivoObject* object, int list)
{
    // List 0 is drawn over the page objects, list 1 behind them and list 2 in place of the
    // selected ones. A null object or another list number is ignored and the object stays with the
    // caller.
    if (object && list >= 0 && list <= 2)
        m_PreviewLists[list].push_back(object);
}

void CQV_MivoControlMatUI::ClearPreviewObjects(bool deleteObjects)
{
    // With deleteObjects set the lists act as owners, so an object must not stand in them twice,
    // or it would be deleted twice. Without it the pointers are merely forgotten.
    for (auto& list : m_PreviewLists) {
        if (deleteObjects)
            for (CQV_MivoObject* o : list)
                delete o;
        list.clear();
    }
}

void CQV_MivoControlMatUI::Redraw()
{
    if (m_pView)
        m_pView->Redraw();
}

void CQV_MivoControlMatUI::RedrawRect(const CQV_Rect<long>& r)
{
    if (m_pView)
        m_pView->RedrawRect(r);
}

void CQV_MivoControlMatUI::RedrawNative() { Redraw(); }

void CQV_MivoControlMatUI::RedrawRulers()
{
    if (!m_pView)
        return;
    m_pView->RedrawRect(m_RulerRectH);
    m_pView->RedrawRect(m_RulerRectV);
}

void CQV_MivoControlMatUI::InvalidateViewRect(const CQV_Rect<long>* r, bool rulersToo)
{
    if (r) {
        // The rectangles of this control are already in the visible area's pixels.
        RedrawRect(*r);
        if (rulersToo)
            RedrawRulers();
        return;
    }
    // Without a rectangle, rulersToo limits the redraw to the rulers; it does not add them to a
    // redraw of the whole view.
    if (rulersToo)
        RedrawRulers();
    else
        Redraw();
}

void CQV_MivoControlMatUI::ApplyViewTransform(CQV_MivoGfxContext& context) const
{
    // A document position p in units of 96 to the inch lands at p * zoom + origin - scroll. The
    // shift is divided by the zoom because it follows the scaling: with zoom 2, origin 30 and
    // scroll 10 it is 10, and p = 96 lands at (96 + 10) * 2 = 212. The transform is added to the
    // current one, so callers save the state before and restore it after.
    context.m_fScale = m_Zoom;
    context.Scale(m_Zoom, m_Zoom);
    context.Translate(double(m_OriginX - m_ScrollX) / m_Zoom, double(m_OriginY - m_ScrollY) / m_Zoom);
}

void CQV_MivoControlMatUI::RestoreFromObjects(const CQV_Rect<long>& r)
{
    cairo_t* cr = m_GfxOffscreen.GetCairo();
    if (!cr || !m_GfxObjects.GetSurface())
        return;
    // Pending drawing must reach the surface before cairo reads it as a source.
    m_GfxObjects.Flush();
    cairo_save(cr);
    // The rectangle is in pixels, so a transform left on the context must not apply. The SOURCE
    // operator then replaces the pixels instead of blending, which wipes frames and markers drawn
    // over them.
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_GfxObjects.GetSurface(), 0, 0);
    cairo_rectangle(cr, double(r.left), double(r.top), double(r.Width()), double(r.Height()));
    cairo_fill(cr);
    cairo_restore(cr);
}

void CQV_MivoControlMatUI::RepaintObjects()
{
    // A resize, a command or a refresh of the view during the cut preview shows the
    // preview again, not the editing view under it.
    if (m_bCutPreview) {
        ShowCutPreview(m_CutPreviewLayouts[0], m_CutPreviewLayouts[1], uint64_t(m_CutPreviewFlags));
        return;
    }
    // Unlike UpdateView, this leaves the mat and tool layers as they are.
    ComposeScene(m_GfxObjects, 255);
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    DrawSelectionFrame(m_GfxOffscreen);
    DrawRulerOverlay(false);
    Redraw();
}

void CQV_MivoControlMatUI::ComposeScene(CQV_MivoGfxContext& context, unsigned long mode)
{
    CQV_MivoPage* page = GetPage();
    if (!page || !context.IsValid())
        return;
    // Held: the page is drawn once when the hold ends.
    if (m_nDrawHolds > 0) {
        m_bDrawHeld = true;
        return;
    }
    ++m_nScenesComposed;
    ++m_nSceneDraws;
    // The mat is copied before the view transform is applied, since layers match pixel for pixel.
    context.SaveState();
    m_GfxMat.DrawContext(context, 0, 0);
    context.RestoreState();
    context.SaveState();
    ApplyViewTransform(context);
    // Objects in list 2 stand in for the selection, so selected page objects are left out. This
    // overrides the caller's mode, and since it is no longer 255 the result is not taken for the
    // kept picture below.
    if (!m_PreviewLists[2].empty())
        mode = 2;
    DrawPreviewsBehind(context, mode);
    if (&context == &m_GfxObjects && m_pHeavyStrokes)
        m_pHeavyStrokes->BeginDrawing();
    // The view's note of where the marks stand builds them for the page.
    bool marksBuilt = false;
    // The layer is recognised by its address: a full scene in any other layer, such as the one for
    // a thumbnail, must not touch the state of the kept picture.
    if (&context == &m_GfxObjects && mode == 255 && IsPlainScene()) {
        // The objects layer is the kept picture: the index is made again with it and
        // only the units that meet the view are drawn.
        m_SceneIndex.Build(page->m_pRoot);
        // The query must follow Build, as the units refer to the index just made.
        std::vector<uint32_t> units;
        m_SceneIndex.Query(SceneUnitsOf(CQV_Rect<long>(0, 0, context.GetWidth(), context.GetHeight())), units);
        DrawSceneUnits(units, context, mode);
        m_SceneView = SceneViewNow();
        marksBuilt = true;
        // The picture is whole and current again, so rectangles still waiting for a repair and the
        // lifted state of the old picture no longer apply.
        m_bSceneValid = true;
        m_bLifted = false;
        m_PendingRects.clear();
        DropInOrderPlan();
    } else {
        DrawPageObjects(page, context, mode);
        // A filtered or otherwise not plain scene in the objects layer cannot serve as the kept
        // picture. Composing into another layer leaves the flags alone.
        if (&context == &m_GfxObjects) {
            m_bSceneValid = false;
            m_bLifted = false;
        }
    }
    DrawPreviewsReplacing(context, mode);
    DrawPreviewsOnTop(context, mode);
    if (Mivo_GetAppSettings().m_bShowMatRegMarks)
        DrawMatRegMarks(context, !marksBuilt);
    // The value 255 has the bit 0x100 clear, so calls with it leave the nodes out.
    if ((mode & 0x100) && m_ToolId == CQV_MivoToolData::ArrowNode)
        page->m_Selection.DrawAll(context, 0x40);
    if (page->m_ShowGuides)
        DrawGuides(context);
    context.RestoreState();
    // Whichever layer was composed is shown through the offscreen one; the test avoids copying
    // that layer onto itself.
    if (&context != &m_GfxOffscreen)
        context.DrawContext(m_GfxOffscreen, 0, 0);
    DrawRulerOverlay(false);
}

void CQV_MivoControlMatUI::DrawPageObjects(CQV_MivoPage* page, CQV_MivoGfxContext& context, unsigned long mode)
{
    if (page && page->m_pRoot)
        DrawObjectTree(page->m_pRoot, context, mode);
}

namespace {
// A plain shape of enough points for a stroke that could hold the window.
bool MayHaveHeavyStroke(CQV_MivoObject* object)
{
    if (object->m_Type != kMivoTypeShape)
        return false;
    // Points of all sub-paths count together. An object without a path list is judged with 0
    // points.
    size_t points = 0;
    if (CQV_MivoPathList* list = object->GetPathList(4))
        for (const CQV_MivoSubPath* sp : list->SubPaths())
            points += sp->m_Points.size();
    return CQV_MivoMatHeavyStrokes::MayBeHeavy(points);
}
} // namespace

void CQV_MivoControlMatUI::DrawOfferingHeavy(CQV_MivoMatHeavyStrokes& heavy, CQV_MivoObject* object,
                                             CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* a,
                                             const CQV_Color* b, bool second)
{
    // Objects too simple for a heavy stroke are drawn directly, without a slot.
    if (!MayHaveHeavyStroke(object)) {
        object->Draw(context, flags, a, b);
        return;
    }
    // The fill and strokes may go to a worker: the window answers while they are drawn.
    // Each of them keeps a picture of its own.
    const long w = context.GetWidth(), h = context.GetHeight();
    // The object's id fills the bits from 8 up, bit 7 marks the second pass and the rest counts
    // the paints. Id 5 starts at 1280, its second pass at 1408, which leaves 128 slots for each
    // pass.
    uint64_t slot = (uint64_t(object->m_UniqueId) << 8) | (second ? 0x80 : 0);
    // The taker changes slot through a reference, so each paint of the object gets the next
    // number.
    context.SetPaintTaker([&](cairo_t* cr, bool bFill) { return heavy.Take(cr, slot++, w, h, bFill); });
    object->Draw(context, flags, a, b);
    // The taker refers to local variables and must be removed before this function returns.
    context.SetPaintTaker(nullptr);
}

void CQV_MivoControlMatUI::DrawObjectTree(CQV_MivoObject* object, CQV_MivoGfxContext& context, unsigned long mode)
{
    // An invisible object hides its whole subtree.
    if (!object || !object->IsVisible())
        return;
    if (object->m_Children.empty()) {
        if (!PassesMode(object, mode))
            return;
        // The fill colour is passed in the place where DrawCutPreviewObject passes the stroke
        // colour, and null is passed for the fill.
        const CQV_Color fill = object->m_FillColor;
        // Strokes of the objects layer alone are offered to the heavy stroke helper; other layers
        // are drawn directly.
        if (&context == &m_GfxObjects && m_pHeavyStrokes) {
            DrawOfferingHeavy(*m_pHeavyStrokes, object, context, LeafDrawFlags(mode, m_ToolId), nullptr, &fill);
            return;
        }
        object->Draw(context, LeafDrawFlags(mode, m_ToolId), nullptr, &fill);
        return;
    }
    // In the selected-only and unselected-only modes a group passes its children on only
    // when its own selected flag matches; the root and layer folders always do.
    const bool container = object->m_Type == kMivoTypeRoot || object->m_Type == kMivoTypeFolder;
    if (!container && !PassesMode(object, mode))
        return;
    int32_t clip = 0;
    object->GetClip(&clip);
    std::vector<CQV_MivoObject*>& children = object->m_Children;
    cairo_t* cr = context.GetCairo();
    // The last child gives the clip and is not drawn as an object of its own. The bit 0x100000
    // goes to that child alone, while the others get the plain mode. Without a cairo context all
    // children, the last included, are drawn by the loop at the end.
    if (clip == 1 && cr) {
        CQV_MivoObject* last = children.back();
        context.SaveState();
        last->Draw(context, LeafDrawFlags(mode | 0x100000, m_ToolId), nullptr, nullptr);
        context.Clip();
        for (size_t i = 0; i + 1 < children.size(); ++i)
            DrawObjectTree(children[i], context, mode);
        context.RestoreState();
        return;
    }
    // The last child becomes a mask instead of a hard edge: it is drawn into a group of its own,
    // the others into a second group, and the second is painted through the alpha of the first.
    if (clip == 2 && cr) {
        CQV_MivoObject* last = children.back();
        cairo_push_group(cr);
        last->Draw(context, LeafDrawFlags(mode | 0x1000000, m_ToolId), nullptr, nullptr);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_push_group(cr);
        for (size_t i = 0; i + 1 < children.size(); ++i)
            DrawObjectTree(children[i], context, mode);
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        // cairo_pop_group handed over a reference to the pattern, which has to be released here.
        cairo_pattern_destroy(mask);
        return;
    }
    // Later children are drawn over earlier ones.
    for (CQV_MivoObject* c : children)
        DrawObjectTree(c, context, mode);
}

namespace {
void DrawPreviewList(const std::vector<CQV_MivoObject*>& list, CQV_MivoGfxContext& context)
{
    // Neither visibility nor selection is tested here, and null is not expected because
    // AddPreviewObject refuses it.
    const uint64_t flags = Mivo_GetAppSettings().m_bOutlinesOnly ? 5 : 39;
    const CQV_Color none;
    for (CQV_MivoObject* o : list)
        o->Draw(context, flags, &none, &none);
}
} // namespace

void CQV_MivoControlMatUI::DrawPreviewsOnTop(CQV_MivoGfxContext& context, unsigned long)
{
    DrawPreviewList(m_PreviewLists[0], context);
}

void CQV_MivoControlMatUI::DrawPreviewsBehind(CQV_MivoGfxContext& context, unsigned long)
{
    DrawPreviewList(m_PreviewLists[1], context);
}

void CQV_MivoControlMatUI::DrawPreviewsReplacing(CQV_MivoGfxContext& context, unsigned long)
{
    DrawPreviewList(m_PreviewLists[2], context);
}

void CQV_MivoControlMatUI::DrawGuides(CQV_MivoGfxContext& context)
{
    CQV_MivoPage* page = GetPage();
    CQV_MivoGuidelineList* guides = page ? page->GetGuides() : nullptr;
    if (!guides)
        return;
    context.SetLineWidth(1.0);
    const double dash[2] = {2.0, 2.0};
    context.SetDashPattern(dash, 2);
    for (const CQV_MivoGuideline& g : guides->m_vHorizontal) {
        if (!g.m_bVisible)
            continue;
        // Guide positions are in inches. The line starts 100 units before the mat and ends 100
        // inches beyond it: for a mat width of 12 at 112 * 96 = 10752.
        context.MoveTo(-100, g.m_fY * 96.0);
        context.LineTo((m_MatWidth + 100) * 96.0, g.m_fY * 96.0);
        // Each guide has its own colour and therefore its own stroke.
        context.SetColorRGB(g.m_Color);
        context.Stroke();
    }
    for (const CQV_MivoGuideline& g : guides->m_vVertical) {
        if (!g.m_bVisible)
            continue;
        context.MoveTo(g.m_fX * 96.0, -100);
        context.LineTo(g.m_fX * 96.0, (m_MatHeight + 100) * 96.0);
        context.SetColorRGB(g.m_Color);
        context.Stroke();
    }
    context.SetDash(0);
}

std::vector<double> CQV_MivoControlMatUI::RulerViewNow() const
{
    // The list of values the ruler ticks depend on; DrawRulerOverlay compares it with the one
    // stored by DrawRulers. A new value that affects the ticks must be added here too, or the
    // rulers go stale. Guides are not in it, so a changed guide needs a call of DrawRulers.
    const CQV_MivoData* document = GetDocument();
    return {m_Zoom,
            double(m_ScrollX),
            double(m_ScrollY),
            double(m_OriginX),
            double(m_OriginY),
            double(m_GfxRulerH.IsValid() ? m_GfxRulerH.GetWidth() : 0),
            double(m_GfxRulerV.IsValid() ? m_GfxRulerV.GetHeight() : 0),
            double(document ? document->m_Units : 0),
            double(m_GridWidth),
            double(m_GridHeight)};
}

void CQV_MivoControlMatUI::DrawRulers()
{
    m_RulerView = RulerViewNow();
    const double T = double(m_RulerThickness);
    CQV_MivoData* document = GetDocument();
    const int units = document ? document->m_Units : 0;
    // f is the number of labels to an inch and u the pixels between labels: in centimetres at zoom
    // 1 about 96 / 2.54 = 37.8. Units 1 keep the same spacing but count in tens.
    const double f = units == 0 ? 1.0 : qv_measure_unit::kCmPerInch;
    const double u = 96.0 * m_Zoom / f;
    const int step = units == 1 ? 10 : 1;
    // The small divisions between two labels: quarters for inches, otherwise fifths, or tenths
    // from zoom 2 up.
    const int n = units == 0 ? 4 : (m_Zoom >= 2 ? 10 : 5);
    CQV_FontDesc font;
    font.SetSize(8);
    auto draw = [&](CQV_MivoGfxContext& g, bool horizontal) {
        if (!g.IsValid())
            return;
        g.Clear(0xFFFFFF);
        g.SetLineWidth(1.0);
        g.SetDash(0);
        g.SetColor(0x000000);
        if (horizontal) {
            g.MoveTo(0, T - 0.5);
            g.LineTo(double(g.GetWidth()), T - 0.5);
        } else {
            g.MoveTo(T - 0.5, 0);
            g.LineTo(T - 0.5, double(g.GetHeight()));
        }
        g.Stroke();
        const double zero = horizontal ? double(m_OriginX - m_ScrollX) : double(m_OriginY - m_ScrollY);
        const int64_t whole = horizontal ? m_GridWidth : m_GridHeight;
        // Rounded down so that no label lies beyond the grid: 12 inches give 30 centimetre labels
        // from 30.48.
        const int64_t numbers = int64_t(std::floor(double(whole) * f));
        g.SetFont(font);
        for (int64_t k = 0; k <= numbers; ++k) {
            char label[24];
            std::snprintf(label, sizeof(label), "%d", int(k * step));
            const double c = zero + double(k) * u;
            if (horizontal)
                g.DrawTextInRect(label, CQV_Rect<long>(long(c - u / 2), 0, long(c + u / 2), long(T / 2)), 1);
            else
                g.DrawTextInRect(label, CQV_Rect<long>(0, long(c - 4), long(T / 2), long(c + 4)), 1);
        }
        auto tick = [&](double at, double from) {
            // Half a pixel puts a line of width 1 on the middle of a pixel row or column, which
            // keeps it sharp.
            const double p = std::floor(at) + 0.5;
            if (horizontal) {
                g.MoveTo(p, from);
                g.LineTo(p, T);
            } else {
                g.MoveTo(from, p);
                g.LineTo(T, p);
            }
        };
        tick(zero, T / 2);
        const int64_t ticks = int64_t(std::floor(double(whole) * f * n));
        // Each n-th tick starts at half the ruler's thickness and the others at three quarters.
        // With a thickness of 20 they start at 10 and 15, and both end at the edge.
        for (int64_t i = 1; i <= ticks; ++i)
            tick(zero + double(i) * u / n, (i % n) == 0 ? T / 2 : double(int64_t(0.75 * T)));
        g.SetColor(0x000000);
        g.Stroke();
        CQV_MivoPage* page = GetPage();
        CQV_MivoGuidelineList* guides = page ? page->GetGuides() : nullptr;
        if (!guides)
            return;
        const double dash[2] = {2.0, 2.0};
        g.SetDashPattern(dash, 2);
        // A vertical guide crosses the horizontal ruler, hence the exchanged lists.
        for (const CQV_MivoGuideline& gl : horizontal ? guides->m_vVertical : guides->m_vHorizontal) {
            if (!gl.m_bVisible)
                continue;
            const double at = zero + (horizontal ? gl.m_fX : gl.m_fY) * 96.0 * m_Zoom;
            if (horizontal) {
                g.MoveTo(at, 0);
                g.LineTo(at, T);
            } else {
                g.MoveTo(0, at);
                g.LineTo(T, at);
            }
            g.SetColorRGB(gl.m_Color);
            g.Stroke();
        }
        g.SetDash(0);
    };
    draw(m_GfxRulerH, true);
    draw(m_GfxRulerV, false);
}

void CQV_MivoControlMatUI::DrawSelectionFrame(CQV_MivoGfxContext& context)
{
    // While any preview object exists there is no frame at all, not even that of the Distort tool.
    for (const auto& list : m_PreviewLists)
        if (!list.empty())
            return;
    if (m_ToolId == CQV_MivoToolData::Distort) {
        DrawDistortFrame(context);
        return;
    }
    CQV_MivoPage* page = GetPage();
    if (!page || page->m_Selection.m_Objects.empty() || !context.IsValid())
        return;
    CQV_Rect<double> b;
    page->m_Selection.GetBounds(b, 0);
    // A flat selection is framed 0.05 inch wide so that its frame stays visible.
    if (b.Width() <= 0)
        b.right = b.left + 0.05;
    if (b.Height() <= 0)
        b.bottom = b.top + 0.05;
    CQV_Rect<long> v;
    // From here on the frame is in view pixels, so callers must not have the view transform active
    // on the context.
    DocumentRectToView(b, &v);
    context.SaveState();
    context.SetLineWidth(1.0);
    context.SetDash(1);
    context.SetColor(kFrameGrey);
    context.AddRect(double(v.left) + 0.5, double(v.top) + 0.5, double(v.Width()), double(v.Height()));
    const double cx = double(v.left + v.right) / 2, cy = double(v.top + v.bottom) / 2;
    context.MoveTo(cx - 7, cy);
    context.LineTo(cx + 7, cy);
    context.MoveTo(cx, cy - 7);
    context.LineTo(cx, cy + 7);
    context.Stroke();
    context.SetDash(0);
    // Other tools get the frame and the centre cross without grips.
    if (m_ToolId == CQV_MivoToolData::Arrow) {
        for (int h = 0; h < 8; ++h) {
            const CQV_Rect<long> box = m_ToolArrow.HandleBox(v, h, false);
            if (m_HandleStyle == 0) {
                DrawGripGlyph(context, box, kBasicGripGlyphs[h]);
            } else {
                context.FillRect(box, 0xFFFFFFu);
                context.FrameRect(box, 0x000000u);
            }
        }
    }
    context.RestoreState();
}

void CQV_MivoControlMatUI::DrawRulerOverlay(bool redrawRulers)
{
    // The overlay is painted over the finished picture, so callers draw the selection frame before
    // it.
    if (!m_bShowRulers || !m_GfxOffscreen.IsValid())
        return;
    // A scroll, zoom, pan or resize moves the ticks: the layers follow the view.
    if (RulerViewNow() != m_RulerView) {
        DrawRulers();
        redrawRulers = true;
    }
    m_GfxRulerH.DrawContext(m_GfxOffscreen, 0, 0);
    m_GfxRulerV.DrawContext(m_GfxOffscreen, 0, 0);
    const double T = double(m_RulerThickness);
    // The markers are held at or beyond the ruler's thickness, out of the corner where the rulers
    // meet: with a thickness of 20, a mouse position of 5 gives 20.
    const double mx = std::max(T, double(m_LastMouseX + m_CursorOffsetX));
    const double my = std::max(T, double(m_LastMouseY + m_CursorOffsetY));
    CQV_MivoPage* page = GetPage();
    // In these tracking states the extent of the selection is shaded on both rulers, under the
    // mouse markers drawn next.
    if (m_TrackState.m_State >= 2 && m_TrackState.m_State <= 8 && page && !page->m_Selection.m_Objects.empty()) {
        CQV_Rect<long> v;
        GetSelectionViewRect(&v);
        m_GfxOffscreen.FillRectAlpha(CQV_Rect<double>(double(v.left), 0, double(v.right), T), kFrameGrey, 0.5);
        m_GfxOffscreen.FillRectAlpha(CQV_Rect<double>(0, double(v.top), T, double(v.bottom)), kFrameGrey, 0.5);
    }
    m_GfxOffscreen.SetLineWidth(1.0);
    m_GfxOffscreen.SetDash(1);
    m_GfxOffscreen.SetColor(kMarkerRed);
    m_GfxOffscreen.MoveTo(mx + 0.5, 0);
    m_GfxOffscreen.LineTo(mx + 0.5, T);
    m_GfxOffscreen.MoveTo(0, my + 0.5);
    m_GfxOffscreen.LineTo(T, my + 0.5);
    m_GfxOffscreen.Stroke();
    m_GfxOffscreen.SetDash(0);
    // The ruler areas are redrawn when the caller asks or when the ticks were made anew above;
    // otherwise the caller has to redraw the view.
    if (redrawRulers)
        RedrawRulers();
}
