// The marks drawn over the scene (registration marks, the printable area, the Distort
// and Crop frames) and the cut preview on the mat.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "platform/CQV_Printer.h"
#include "toolkit/graphics/CQV_FontDesc.h"

namespace {
// Paints what lies over the scene and builds the preview pictures. The distort and crop frames are
// drawn in view pixels after DocumentToView, while registration marks and preview margins are
// drawn under the view transform at 96 units to the inch. The previews share one path: a mat
// background, the transform, objects and marks, then a copy of the finished layer to
// m_GfxOffscreen, where legend and rulers are added in pixels. ShowCutPreview and ShowMatPreview
// also set m_bCutPreview and store the flags, and the repaint functions of the control then run
// ShowCutPreview again with them.
constexpr uint32_t kMarksFrameGrey = 0x888888;
// Colours hold red in the low byte and blue in the high one, so 0xFF0000 is blue.
constexpr uint32_t kMarksActiveBlue = 0xFF0000;
constexpr uint32_t kMarksShade = 0x505050;

// A filled square of the given side centred on (x, y), view pixels.
void MarksHandleSquare(CQV_MivoGfxContext& g, double x, double y, double side, uint32_t colour)
{
    const double h = side / 2;
    g.FillRect(CQV_Rect<double>(x - h, y - h, x + h, y + h), colour);
}

// Whether the preview switches show objects of a cut type.
bool MarksCutTypeShown(int32_t type)
{
    // Types 0 and 6 need just one of the cut and print switches. With print alone switched on,
    // types 0, 4, 5 and 6 are shown and type 3 is not; an unknown type stays hidden.
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    switch (type) {
    case 0:
    case 6:
        return s.m_bShowPreviewCut || s.m_bShowPreviewPrint;
    case 1:
        return s.m_bShowPreviewDraw;
    case 2:
        return s.m_bShowPreviewScore;
    case 3:
        return s.m_bShowPreviewCut;
    case 4:
        return s.m_bShowPreviewPrint;
    case 5:
        return true;
    default:
        return false;
    }
}

// The box of a mark's nodes: the marks are built afresh and their own boxes are not kept.
CQV_Rect<double> MarkNodesBox(const CQV_MivoObject& mark)
{
    // Nodes (2, 3) and (5, 1) give the box 2, 1, 5, 3. A mark without points returns the box as it
    // was constructed.
    CQV_Rect<double> box;
    bool any = false;
    for (int64_t i = 0; i < mark.m_PathList.GetSubPathCount(); ++i)
        for (const CQV_MivoPoint* p : mark.m_PathList.GetSubPath(i)->m_Points) {
            // The first node seeds the box; growing it from its initial value could pull in a
            // point that is not part of the mark.
            if (!any)
                box = CQV_Rect<double>(p->x, p->y, p->x, p->y);
            box = CQV_Rect<double>(std::min(box.left, p->x), std::min(box.top, p->y), std::max(box.right, p->x),
                                   std::max(box.bottom, p->y));
            any = true;
        }
    return box;
}

// Grid and cake circles stay off the clean picture under a cut preview.
class MarksPlainMatScope {
public:
    // The switches belong to the shared application settings, so they are saved here, cleared for
    // the lifetime of this object and put back by the destructor on every way out of the block.
    MarksPlainMatScope() : m_Settings(Mivo_GetAppSettings())
    {
        m_bGrid = m_Settings.m_bShowGrid;
        m_bCake = m_Settings.m_bShowMatCakeCircles;
        m_Settings.m_bShowGrid = m_Settings.m_bShowMatCakeCircles = false;
    }
    ~MarksPlainMatScope()
    {
        m_Settings.m_bShowGrid = m_bGrid;
        m_Settings.m_bShowMatCakeCircles = m_bCake;
    }
    // A copy would restore the switches a second time, perhaps over a value set in between.
    MarksPlainMatScope(const MarksPlainMatScope&) = delete;
    MarksPlainMatScope& operator=(const MarksPlainMatScope&) = delete;

private:
    CQV_MivoAppSettings& m_Settings;
    bool m_bGrid = false;
    bool m_bCake = false;
};
} // namespace

// ---------------------------------------------------------------- printable area

void CQV_MivoControlMatUI::DrawPrintMargins(CQV_MivoGfxContext& g, const CQV_Point<long>* offset)
{
    // The offset also chooses the scale. Without one the box is in units of 96 to the inch and the
    // caller's view transform must supply the zoom; with one the zoom is multiplied in here and
    // the offset added in pixels.
    CQV_Printer* printer = m_pWorkspace ? m_pWorkspace->GetPrinter() : nullptr;
    if (!printer || !g.IsValid())
        return;
    const double a = printer->m_fPaperWidth, b = printer->m_fPaperHeight;
    const double c = printer->m_fMarginLeft, e = printer->m_fMarginTop;
    const double gm = printer->m_fMarginRight, fm = printer->m_fMarginBottom;
    const double s = offset ? 96.0 * m_Zoom : 96.0;
    const bool landscape = printer->m_nOrientation == 1;
    CQV_MivoData* document = GetDocument();
    const int orientation = document ? document->m_Orientation : 0;
    // Cuts the fraction off towards zero: 12.7 becomes 12 and -12.7 becomes -12.
    auto t = [](double v) { return double(int64_t(v)); };
    // The upright layout, kept unless a branch below replaces it. Paper of 8.5 by 11 with margins
    // of 0.25 at scale 96 gives left 24, top 24, right 792, bottom 1032.
    double left = t(c * s), top = t(e * s), right = t((a - gm) * s), bottom = t((b - fm) * s);
    // The sheet lies turned, so the margins change sides: the top margin becomes the left one and
    // the right margin the top one. Width and height of the paper are exchanged in the same way.
    if (orientation == 1 && landscape) {
        left = t(e * s);
        top = t(gm * s);
        right = t((b - fm - e) * s + t(e * s));
        bottom = t((a - c - gm) * s + t(gm * s));
    } else if (orientation == 0) {
        // This layout hangs on the lower edge of the mat: bottom is found first and top is
        // measured up from it. With a mat height of 12, left and right margins of 0.25 and upright
        // paper 8.5 wide, bottom is 1128 and top is 1128 - 768 = 360.
        const double M = m_MatHeight;
        left = t(e * s);
        bottom = t(M * s - c * s);
        if (landscape) {
            right = t((a - e - fm) * s + t(e * s));
            top = t(bottom - (b - c - gm) * s);
        } else {
            right = t((b - e) * s);
            top = t(bottom - (a - c - gm) * s);
        }
    }
    // The offset applies to whichever layout the orientation chose.
    if (offset) {
        left += double(offset->x);
        right += double(offset->x);
        top += double(offset->y);
        bottom += double(offset->y);
    }
    CQV_FontDesc font;
    font.SetSize(offset ? int(16 * m_Zoom) : 16);
    CQV_String caption = printer->m_sPrinterName;
    CQV_String suffix;
    if (suffix.LoadString(1155))
        caption.Append(suffix);
    g.SaveState();
    g.SetLineWidth(2.0);
    g.SetColor(0x000000);
    g.SetFont(font);
    g.DrawText(caption, long(left + 2), long(top - 2));
    g.SetDash(1);
    g.AddRect(left, top, right - left, bottom - top);
    g.Stroke();
    g.SetDash(0);
    g.RestoreState();
}

// ---------------------------------------------------------------- marks over the scene

void CQV_MivoControlMatUI::DrawMatRegMarks(CQV_MivoGfxContext& context, bool build)
{
    // With build false this draws the marks as the last BuildMarks left them, so the caller must
    // have built them for the current page already.
    CQV_MivoData* document = GetDocument();
    CQV_MivoRegMarksBase* marks = Mivo_GetActiveCutterRegMarks(document);
    if (!marks)
        return;
    if (build)
        marks->BuildMarks(document, GetPage());
    marks->DrawOnMat(context);
}

std::vector<CQV_Rect<double>> CQV_MivoControlMatUI::RegMarkBoxesNow() const
{
    // Although const, this rebuilds the active mark set, so marks built earlier are replaced. The
    // result is empty without a page, with the marks switched off or without a mark set.
    std::vector<CQV_Rect<double>> boxes;
    CQV_MivoData* document = GetDocument();
    CQV_MivoPage* page = GetPage();
    CQV_MivoRegMarksBase* marks =
        page && Mivo_GetAppSettings().m_bShowMatRegMarks ? Mivo_GetActiveCutterRegMarks(document) : nullptr;
    if (!marks)
        return boxes;
    // A set that does not fit the material still has marks to show.
    marks->BuildMarks(document, page);
    // Null marks are skipped, so a position in the result does not tell which mark a box belongs
    // to.
    const std::initializer_list<const CQV_MivoObject*> corners = {
        marks->m_pTopLeft, marks->m_pTopRight, marks->m_pBottomRight, marks->m_pBottomLeft, marks->m_pExtra};
    for (const CQV_MivoObject* mark : corners)
        if (mark)
            boxes.push_back(MarkNodesBox(*mark));
    for (const auto& list : marks->m_SegmentMarks)
        for (const CQV_MivoObject* mark : list)
            if (mark)
                boxes.push_back(MarkNodesBox(*mark));
    return boxes;
}

void CQV_MivoControlMatUI::DrawDistortFrame(CQV_MivoGfxContext& g)
{
    // The frame is drawn without the view transform, from converted corners, so line width and
    // handle size stay the same at any zoom.
    CQV_MivoPage* page = GetPage();
    if (!page || page->m_Selection.m_Objects.empty() || !g.IsValid())
        return;
    const CQV_MivoToolUI_Distort& tool = m_ToolDistort;
    // Going round the shape in this order keeps the outline from crossing itself, and it also sets
    // the handle numbers.
    const CQV_Point<double>* corners[4] = {&tool.m_TopLeft, &tool.m_TopRight, &tool.m_BottomRight,
                                           &tool.m_BottomLeft};
    double vx[4] = {}, vy[4] = {};
    for (int i = 0; i < 4; ++i)
        DocumentToView(&vx[i], &vy[i], corners[i]->x, corners[i]->y);
    g.SaveState();
    g.SetLineWidth(1.0);
    g.SetDash(1);
    g.SetColor(kMarksFrameGrey);
    g.MoveTo(vx[0], vy[0]);
    for (int i = 1; i < 4; ++i)
        g.LineTo(vx[i], vy[i]);
    g.ClosePath();
    g.Stroke();
    g.SetDash(0);
    // m_HoverHandle counts from 1, so the value 3 lights index 2, the bottom right corner. The
    // squares come after the stroke and cover the dashed line.
    for (int i = 0; i < 4; ++i)
        MarksHandleSquare(g, vx[i], vy[i], double(tool.m_HandleSize),
                          tool.m_HoverHandle == i + 1 ? kMarksActiveBlue : kMarksFrameGrey);
    g.RestoreState();
}

void CQV_MivoControlMatUI::DrawCropFrame(CQV_MivoGfxContext& g, double left, double top, double right, double bottom)
{
    if (!GetPage() || !g.IsValid())
        return;
    // A fresh copy of the scene goes to the offscreen layer first; half-transparent shade painted
    // there over an earlier shade would grow darker with each call.
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    double l = 0, t = 0, r = 0, b = 0;
    DocumentToView(&l, &t, left, top);
    DocumentToView(&r, &b, right, bottom);
    const double w = double(g.GetWidth()), h = double(g.GetHeight());
    g.SaveState();
    // Everything outside the rectangle is dimmed: the strips left and right of it and
    // the parts above and below it.
    g.FillRectAlpha(CQV_Rect<double>(0, 0, l, h), kMarksShade, 0.5);
    // The strips must not overlap, or the shared part would be dimmed twice. In a view of 800 by
    // 600 with a crop from (200, 150) to (600, 450), this one covers x 600 to 800 at full height,
    // and the two below keep to x 200 to 600.
    g.FillRectAlpha(CQV_Rect<double>(r, 0, w, h), kMarksShade, 0.5);
    g.FillRectAlpha(CQV_Rect<double>(l, 0, r, t), kMarksShade, 0.5);
    g.FillRectAlpha(CQV_Rect<double>(l, b, r, h), kMarksShade, 0.5);
    g.SetLineWidth(1.0);
    g.SetDash(1);
    g.SetColor(kMarksFrameGrey);
    g.AddRect(l, t, r - l, b - t);
    g.Stroke();
    g.SetDash(0);
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    // Clockwise from the top left corner, corners and edge middles in turn; m_HoverHandle 4 is
    // index 3, the middle of the right edge.
    const double hx[8] = {l, cx, r, r, r, cx, l, l};
    const double hy[8] = {t, t, t, cy, b, b, b, cy};
    const CQV_MivoToolUI_Crop& tool = m_ToolCrop;
    for (int i = 0; i < 8; ++i)
        MarksHandleSquare(g, hx[i], hy[i], double(tool.m_HandleSize),
                          tool.m_HoverHandle == i + 1 ? kMarksActiveBlue : kMarksFrameGrey);
    g.RestoreState();
}

// ---------------------------------------------------------------- cut preview

void CQV_MivoControlMatUI::ShowCutPreview(CQV_MivoCutJobObjects& cut, CQV_MivoCutJobObjects& print, uint64_t flags)
{
    // The mode and its flags are stored before the layer is tested, so a later repaint can show
    // the preview even if this call draws nothing.
    m_bCutPreview = true;
    m_CutPreviewFlags = int64_t(flags);
    m_bTextCursorOn = false;
    m_pHeavyPreview->BeginDrawing();
    std::vector<CQV_MivoObject*> cutObjects, printObjects;
    cut.CollectPaths(cutObjects, 0);
    print.CollectPaths(printObjects, 0);
    CQV_MivoGfxContext& g = m_GfxPreview;
    if (!g.IsValid())
        return;
    {
        // The block ends right after the mat, so the user's grid and cake switches are back before
        // anything else is drawn.
        MarksPlainMatScope plain;
        DrawBrandMat(g);
    }
    const CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    g.SaveState();
    ApplyViewTransform(g);
    if (s.m_bShowPreviewPrintMargins)
        DrawPrintMargins(g, nullptr);
    // Welded and cropped sources show faintly under their results, as hairlines of the
    // screen: their own stroke width would grow with the zoom.
    constexpr uint64_t kFaintSources = 0x4010 | 0x1000;
    const CQV_Color faintFill, faintStroke(0xC8C8C8u);
    // The sources are drawn first so that the results cover them.
    for (CQV_MivoObject* o : cut.GetSources()) {
        bool weld = false;
        o->GetWeld(&weld);
        if (weld || o->GetLayoutReplacement())
            DrawOfferingHeavy(*m_pHeavyPreview, o, g, kFaintSources, &faintFill, &faintStroke);
    }
    // The two values differ in the bit 0x40000 alone, which is set while pen colours are off.
    const uint64_t d = s.m_bShowPreviewPenColors ? 0x2800 : 0x42800;
    for (CQV_MivoObject* o : cutObjects)
        DrawCutPreviewObject(o, g, flags, d);
    if (s.m_bShowPreviewPrint)
        for (CQV_MivoObject* o : printObjects)
            if (o)
                DrawOfferingHeavy(*m_pHeavyPreview, o, g, d, nullptr, nullptr);
    // Both the caller's bit 2 and the user's switch are needed. Nothing has built the marks in
    // this pass, hence build is true.
    if ((flags & 2) && s.m_bShowPreviewRegMarks)
        DrawMatRegMarks(g, true);
    g.RestoreState();
    // Legend and rulers go on the offscreen copy, not into m_GfxPreview, which ProcessPaintRequest
    // can copy again in mode 6.
    g.DrawContext(m_GfxOffscreen, 0, 0);
    DrawModeLabel(m_GfxOffscreen);
    DrawRulerOverlay(false);
    RedrawNative();
}

void CQV_MivoControlMatUI::ShowMatPreview(uint64_t flags, CQV_MivoCutJobObjects&)
{
    m_bCutPreview = true;
    m_CutPreviewFlags = int64_t(flags);
    ShowTextCursor(false);
    // 767 is 255 plus the bit 0x200 that RenderMatPreview tests for the marks. Bit 0x100 is clear
    // in both values, so adding 256 below just sets it: 1023 or 511.
    uint64_t mode = (flags & 2) && Mivo_GetAppSettings().m_bShowPreviewRegMarks ? 767 : 255;
    if (flags & 1)
        mode += 256;
    RenderMatPreview(m_GfxPreview, mode);
}

void CQV_MivoControlMatUI::ShowDocumentPreview(uint64_t, CQV_MivoCutJobObjects&)
{
    // m_bCutPreview is left as it is; when it is clear, the next repaint brings the editing view
    // back.
    ShowTextCursor(false);
    RenderDocumentPreview(m_GfxPreview, 255);
}

void CQV_MivoControlMatUI::RenderMatPreview(CQV_MivoGfxContext& g, uint64_t mode)
{
    if (!g.IsValid())
        return;
    {
        MarksPlainMatScope plain;
        DrawBrandMat(g);
    }
    g.SaveState();
    ApplyViewTransform(g);
    if (Mivo_GetAppSettings().m_bShowPreviewPrintMargins)
        DrawPrintMargins(g, nullptr);
    OnPageHook(GetPage(), g, mode, 1);
    if (mode & 0x200)
        DrawMatRegMarks(g, true);
    g.RestoreState();
    g.DrawContext(m_GfxOffscreen, 0, 0);
    DrawRulerOverlay(false);
    DrawModeLabel(m_GfxOffscreen);
    RedrawNative();
}

void CQV_MivoControlMatUI::RenderDocumentPreview(CQV_MivoGfxContext& g, uint64_t mode)
{
    if (!g.IsValid())
        return;
    // This preview starts from the ready mat layer, with whatever grid that layer holds, instead
    // of drawing a plain mat.
    m_GfxMat.DrawContext(g, 0, 0);
    g.SaveState();
    ApplyViewTransform(g);
    // Pages are drawn from the last to the first, so of three pages the order is 2, 1, 0 and page
    // 0 ends on top. Without a document the mat alone is shown.
    if (CQV_MivoData* document = GetDocument())
        for (auto page = document->m_Pages.rbegin(); page != document->m_Pages.rend(); ++page)
            OnPageHook(*page, g, mode, 3);
    g.RestoreState();
    g.DrawContext(m_GfxOffscreen, 0, 0);
    DrawModeLabel(m_GfxOffscreen);
    DrawRulerOverlay(false);
    RedrawNative();
}

void CQV_MivoControlMatUI::DrawModeLabel(CQV_MivoGfxContext& g)
{
    if (!g.IsValid())
        return;
    // The legend is placed from the lower right corner in pixels, so it must be drawn outside the
    // view transform. At 800 by 600 the panel covers 710 to 790 by 540 to 590, and the first
    // swatch starts at (714, 544).
    const double w = double(m_ClientWidth), h = double(m_ClientHeight);
    // swatchY and wordY are distances up from the bottom edge, and rows stand 12 pixels apart.
    struct LegendRow {
        uint32_t colour;
        double swatchY, wordY;
        const char* word;
    };
    static constexpr LegendRow kRows[] = {
        {0x0000FF, 56, 48, "Cut"}, {0xFF0000, 44, 36, "Draw"}, {0x00FF00, 32, 24, "Score"}};
    g.SaveState();
    g.FillRectAlpha(CQV_Rect<double>(w - 90, h - 60, w - 10, h - 10), 0x888888u, 0.5);
    CQV_FontDesc font;
    font.SetSize(10);
    g.SetFont(font);
    for (const LegendRow& row : kRows) {
        g.FillRect(CQV_Rect<double>(w - 86, h - row.swatchY, w - 70, h - row.swatchY + 8), row.colour);
        g.SetColorAlpha(row.colour, 0.8);
        g.DrawText(row.word, long(w - 62), long(h - row.wordY));
    }
    g.RestoreState();
}

void CQV_MivoControlMatUI::DrawCutPreviewObject(CQV_MivoObject* object, CQV_MivoGfxContext& g, uint64_t flags,
                                                uint64_t drawFlags)
{
    if (!object)
        return;
    int32_t clip = 0;
    object->GetClip(&clip);
    // The last child is the clipping shape: it is drawn with the bit 0x100000, the clip is taken,
    // and the other children are drawn inside it. Their own cut types are tested, not the group's.
    // A single child therefore shows nothing.
    if (clip == 1 && !object->m_Children.empty()) {
        std::vector<CQV_MivoObject*>& children = object->m_Children;
        g.SaveState();
        children.back()->Draw(g, drawFlags | 0x100000, nullptr, nullptr);
        g.Clip();
        for (size_t i = 0; i + 1 < children.size(); ++i)
            DrawCutPreviewObject(children[i], g, flags, drawFlags | 0x100000);
        g.RestoreState();
        return;
    }
    int32_t type = 0;
    // A group that does not clip is not walked here; its own cut type decides and it is drawn
    // whole.
    object->GetCutDrawType(type);
    if (!MarksCutTypeShown(type))
        return;
    const CQV_Color fill = object->m_FillColor, stroke = object->m_StrokeColor;
    // The extra pass goes under the normal one. Its last argument gives it slots of its own, so
    // the two passes of one object do not share a heavy stroke picture.
    if (flags & 1)
        DrawOfferingHeavy(*m_pHeavyPreview, object, g, 0xC0, &fill, &stroke, true);
    DrawOfferingHeavy(*m_pHeavyPreview, object, g, drawFlags, &fill, &stroke);
}
