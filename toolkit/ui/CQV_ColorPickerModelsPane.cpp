/*
 * Draws the hue bar, the saturation-brightness map and the basic colour boxes, and turns mouse
 * presses and drags into positions in the picker. Bar and map share one base class that handles
 * dragging and drawing, while each supplies its own tracking, pixels and marker. They hold no
 * colour themselves: Track sends a position to the dialog, and the next Draw asks the dialog for
 * pixels and marker position. Pixels and mouse points must therefore use the same scale, which is
 * the size of the surface once there is one.
 */
#include "toolkit/ui/CQV_ColorPickerModelsPane.h"

#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/QV_ColorPickerDraw_p.h"

namespace {
// Red, green, blue of the basic boxes 'uBc1' to 'uB26', in tag order.
constexpr uint8_t kBasicColors[kQV_BasicColorCount][3] = {
    {255, 128, 128}, {255, 0, 0},     {128, 0, 0},     {255, 128, 0},   {255, 128, 64},  {255, 255, 128},
    {255, 255, 0},   {128, 255, 0},   {0, 255, 0},     {0, 128, 0},     {0, 128, 255},   {0, 0, 255},
    {0, 0, 128},     {128, 0, 255},   {64, 0, 128},    {255, 128, 255}, {255, 0, 255},   {255, 255, 255},
    {238, 238, 238}, {204, 204, 204}, {170, 170, 170}, {136, 136, 136}, {102, 102, 102}, {68, 68, 68},
    {34, 34, 34},    {0, 0, 0},
};
// Packed like the other colours, with red in the lowest byte and 0xFF on top.
constexpr uint32_t kMarkerDark = 0xFF323232u; // 50, 50, 50
constexpr uint32_t kMarkerLight = 0xFFFFFFFFu;
} // namespace

// ---- bar and map ----

bool CQV_ControlColorPickerModelField::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlColorPickerModelMapNSView_Impl>(this, view);
}

// A press applies its point at once, so a plain click works without any drag. The release only
// ends the drag and applies no further point.
void CQV_ControlColorPickerModelField::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    m_bDragging = true;
    Track(x, y);
}

void CQV_ControlColorPickerModelField::OnMouseUp(int64_t, int64_t, uint64_t)
{
    m_bDragging = false;
}

void CQV_ControlColorPickerModelField::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_bDragging)
        Track(x, y);
}

void CQV_ControlColorPickerModelField::DrawToContext(cairo_t* pContext)
{
    QV_DrawWholeSurface(m_Context, pContext);
}

// Rebuilds the whole field each time: pixels first, then the marker over them, then a copy to the
// target. Nothing is drawn without a valid surface, a dialog or pixel memory.
void CQV_ControlColorPickerModelField::Draw(cairo_t* pContext)
{
    int64_t w = 0, h = 0;
    QV_FitSurfaceToClient(*this, m_Context, QV_GFX_KIND_PIXEL_BITMAP, &w, &h);
    if (!m_Context.IsValid() || !m_pDialog)
        return;
    // Pending drawing must be finished before the pixels are written directly, and MarkDirty
    // afterwards tells the surface that its memory has changed.
    m_Context.Flush();
    bool flag = false;
    uint8_t* pixels = m_Context.GetPixels(&flag);
    if (!pixels)
        return;
    FillPixels(pixels, m_Context.GetStride(), w, h);
    m_Context.MarkDirty();
    m_Context.SaveState();
    DrawMarker(w, h);
    m_Context.RestoreState();
    m_Context.Flush();
    m_pTarget = pContext;
    DrawToContext(pContext);
    m_pTarget = nullptr;
}

void CQV_ControlColorPickerModelBar::Track(int64_t, int64_t y)
{
    // The surface height is preferred because the pixels and marker are laid out in it. A press at
    // y 50 of 200 gives position 0.25, which is hue 270.
    const long h = m_Context.IsValid() ? m_Context.GetHeight() : GetHeight();
    if (!m_pDialog || h <= 0)
        return;
    m_pDialog->SetHuePosition(double(y) / double(h));
    Redraw();
    // The map is painted in the bar's hue, so it has to be redrawn as well.
    m_pDialog->m_ModelsPane.RedrawMap();
}

void CQV_ControlColorPickerModelBar::FillPixels(uint8_t* pPixels, int64_t stride, int64_t w, int64_t h)
{
    m_pDialog->RenderHueBar(pPixels, stride, w, h);
}

// Two triangles point inwards from the edges with their tips at the hue position: for height 200
// and position 0.25, y0 is 44 and the tips are at 50.
void CQV_ControlColorPickerModelBar::DrawMarker(int64_t w, int64_t h)
{
    const double y0 = double(h) * m_pDialog->GetHuePosition() - 6.0;
    m_Context.MoveTo(0, y0);
    m_Context.LineTo(8, y0 + 6);
    m_Context.LineTo(0, y0 + 12);
    m_Context.ClosePath();
    m_Context.MoveTo(double(w), y0);
    m_Context.LineTo(double(w) - 8, y0 + 6);
    m_Context.LineTo(double(w), y0 + 12);
    m_Context.ClosePath();
    m_Context.SetColor(kMarkerDark);
    // The stroke below outlines the same two triangles, so this fill has to keep the path.
    m_Context.Fill(true);
    m_Context.SetColor(kMarkerLight);
    m_Context.SetLineWidth(1);
    m_Context.Stroke();
}

void CQV_ControlColorPickerModelMap::Track(int64_t x, int64_t y)
{
    const long w = m_Context.IsValid() ? m_Context.GetWidth() : GetWidth();
    const long h = m_Context.IsValid() ? m_Context.GetHeight() : GetHeight();
    if (!m_pDialog || w <= 0 || h <= 0)
        return;
    // The horizontal position is counted from the right edge: x 50 of 200 gives 0.75, which the
    // dialog turns into saturation 0.25. The bar needs no redraw, since its hue does not change.
    m_pDialog->SetSBPosition(double(w - x) / double(w), double(y) / double(h));
    Redraw();
}

void CQV_ControlColorPickerModelMap::FillPixels(uint8_t* pPixels, int64_t stride, int64_t w, int64_t h)
{
    m_pDialog->RenderSBMap(pPixels, stride, w, h);
}

void CQV_ControlColorPickerModelMap::DrawMarker(int64_t w, int64_t h)
{
    double ps = 0, pb = 0;
    m_pDialog->GetSBPosition(&ps, &pb);
    // Undoes the conversion in Track: position 0.75 at width 200 puts the centre back at x 50, and
    // cy comes to pb * h.
    const double cx = double(w) * (1.0 - ps), cy = double(h) - (1.0 - pb) * double(h);
    m_Context.SetLineWidth(1);
    m_Context.AddCircle(cx, cy, 6);
    m_Context.SetColor(kMarkerDark);
    m_Context.Stroke();
    // A light ring just outside the dark one keeps the marker visible on both bright and dark
    // parts of the map.
    m_Context.AddCircle(cx, cy, 7);
    m_Context.SetColor(kMarkerLight);
    m_Context.Stroke();
}

// ---- pane ----

CQV_ColorPickerModelsPane::CQV_ColorPickerModelsPane(CQV_ColorPickerDialog* pPicker)
    : m_Map(pPicker), m_Bar(pPicker), m_pDialog(pPicker)
{
    for (auto& box : m_BasicBoxes)
        box.SetPicker(pPicker);
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

CQV_ColorPickerModelsPane::~CQV_ColorPickerModelsPane() = default;

uint64_t CQV_ColorPickerModelsPane::BasicBoxTag(int n)
{
    // 'uBc1' .. 'uBc9', then 'uB10' .. 'uB26'.
    char tag[5] = {'u', 'B', 'c', char('0' + n % 10), 0};
    // A tag has four characters, so the tens digit takes the place of the 'c'.
    if (n >= 10) {
        tag[2] = char('0' + n / 10);
        tag[3] = char('0' + n % 10);
    }
    return QV_FourCC(tag);
}

// Packs red into the lowest byte, so box 4 (255, 128, 0) gives 0xFF0080FF. A number outside 1 to
// 26 gives opaque black instead of reading past the table.
uint32_t CQV_ColorPickerModelsPane::BasicColor(int n)
{
    if (n < 1 || n > kQV_BasicColorCount)
        return 0xFF000000u;
    const uint8_t* c = kBasicColors[n - 1];
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;
}

bool CQV_ColorPickerModelsPane::AttachControls()
{
    AttachControl(QV_FourCC("uCbr"), &m_Bar);
    AttachControl(QV_FourCC("uCmp"), &m_Map);
    for (int n = 1; n <= kQV_BasicColorCount; ++n)
        AttachControl(BasicBoxTag(n), &m_BasicBoxes[n - 1]);
    return true;
}

bool CQV_ColorPickerModelsPane::InitControls()
{
    for (int n = 1; n <= kQV_BasicColorCount; ++n) {
        CQV_Color color;
        color.SetPackedRgb(BasicColor(n));
        m_BasicBoxes[n - 1].SetColor(color);
    }
    return true;
}

// Attaches the controls before giving the boxes their colours, the same order the dialog uses.
bool CQV_ColorPickerModelsPane::OnInitDialog()
{
    AttachControls();
    InitControls();
    return true;
}
