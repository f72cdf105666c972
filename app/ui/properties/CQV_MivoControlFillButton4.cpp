/*
 * Paints the fill and stroke swatches into pictures of their own and reacts to presses on them.
 * The Show methods record the kind and the mixed flag, draw into m_Context, and end in Finish,
 * which flushes the picture and may ask the view to redraw; the view then copies the picture
 * through DrawInto. While the mixed flag is set the drawing methods return early, so the picture
 * keeps its former content. A press runs the editor for the current kind first and then sends the
 * swatch's command to the section.
 */
#include "app/ui/properties/CQV_MivoControlFillButton4.h"

#include "app/document/CQV_MivoPen.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"
#include "toolkit/ui/CQV_ControlDropList.h"

// ---- both swatches

CQV_MivoControlSwatch4::~CQV_MivoControlSwatch4()
{
    // Attach registered this swatch as the view's client, so the tie is undone before the object
    // goes.
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoControlSwatch4::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    // A view that has no size yet leaves the default 40 x 40; the size change that follows layout
    // goes through SetSwatchSize.
    const QV_RECT frame = QV_GetPropViewFrame(view);
    if (frame.Width() > 0 && frame.Height() > 0)
        m_Width = frame.Width(), m_Height = frame.Height();
    return OnCreate(0, 0, 0);
}

bool CQV_MivoControlSwatch4::OnCreate(uint64_t, int64_t, int64_t)
{
    // Dropping the old picture makes EnsurePicture create one at the current size instead of
    // keeping the former one.
    m_Context.Release();
    if (!EnsurePicture())
        return false;
    m_bMixed = false;
    PaintColour(1);
    Finish(true);
    return true;
}

void CQV_MivoControlSwatch4::SetSwatchSize(int64_t width, int64_t height)
{
    // The same size is ignored only while a picture exists; without one the call goes on and
    // paints it.
    if (width <= 0 || height <= 0 || (width == m_Width && height == m_Height && m_Context.IsValid()))
        return;
    m_Width = width, m_Height = height;
    m_Context.Release();
    // The new picture starts without content, and the drawing methods do nothing while m_bMixed is
    // set. The flag is lowered for this one repaint so the last shown content is drawn at the new
    // size, then put back.
    const bool mixed = m_bMixed;
    m_bMixed = false;
    Repaint();
    m_bMixed = mixed;
}

bool CQV_MivoControlSwatch4::EnsurePicture()
{
    // The existing picture is reused whatever its size, so a change of m_Width or m_Height must
    // release m_Context first.
    return m_Context.IsValid() || m_Context.Create(long(m_Width), long(m_Height), QV_GFX_KIND_ARGB32);
}

void CQV_MivoControlSwatch4::DrawInto(cairo_t* cr)
{
    if (!cr || !m_Context.IsValid())
        return;
    cairo_surface_flush(m_Context.GetSurface());
    cairo_save(cr);
    cairo_set_source_surface(cr, m_Context.GetSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CQV_MivoControlSwatch4::Finish(bool redraw)
{
    if (m_Context.IsValid())
        cairo_surface_flush(m_Context.GetSurface());
    if (redraw)
        if (QV_NATIVE_VIEW view = GetNativeHandle())
            QV_RedrawPropView(view);
}

void CQV_MivoControlSwatch4::PaintWhite()
{
    cairo_t* cr = m_Context.GetCairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CQV_MivoControlSwatch4::DrawNone()
{
    if (m_bMixed || !EnsurePicture())
        return;
    PaintWhite();
    cairo_t* cr = m_Context.GetCairo();
    // The restore at the end undoes both line widths set here. PaintColour with -1 strokes with
    // the width the context has outside such a pair, so a leak would change the fill swatch's
    // outline.
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 40, 40);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0, 0, double(m_Width), double(m_Height));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQV_MivoControlSwatch4::PaintColour(double outlineWidth)
{
    if (m_bMixed || !EnsurePicture())
        return;
    cairo_t* cr = m_Context.GetCairo();
    double r = 0, g = 0, b = 0;
    m_Color.GetRGB(&r, &g, &b);
    cairo_save(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The fill swatch outlines with whatever width its picture has; the stroke swatch with 1.
    if (outlineWidth > 0)
        cairo_set_line_width(cr, outlineWidth);
    // The path follows the picture's edge, so the outer half of the line is cut off.
    cairo_rectangle(cr, 0, 0, double(m_Width), double(m_Height));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQV_MivoControlSwatch4::ShowNone(bool mixed, bool redraw)
{
    m_Kind = 0;
    m_bMixed = mixed;
    DrawNone();
    Finish(redraw);
}

void CQV_MivoControlSwatch4::ShowColor(bool mixed, bool redraw, const CQV_Color& colour)
{
    m_Kind = 1;
    m_Color = colour;
    m_bMixed = mixed;
    // The command tells the two swatches apart: the fill swatch passes -1 and the stroke swatch 1,
    // as their own Repaint methods do.
    PaintColour(m_Command == QV_FourCC("bFco") ? -1 : 1);
    Finish(redraw);
}

bool CQV_MivoControlSwatch4::PickColour(CQV_Color* pColour)
{
    return QV_PickColor(pColour, static_cast<CQV_Dialog*>(m_pSection));
}

void CQV_MivoControlSwatch4::OnViewMouseDown(int64_t, int64_t, uint64_t, int)
{
    if (!IsEnabled())
        return;
    OnMouseDown();
    // Sent once the editor call has returned, so a picked colour is already in m_Color; it is sent
    // after a cancelled pick too.
    if (m_pSection)
        m_pSection->OnCommand(m_Command, nullptr);
}

// ---- the fill swatch

CQV_MivoControlFillButton4::CQV_MivoControlFillButton4(CQV_MivoPropertiesSectionUI4Appearance* pSection)
    : CQV_MivoControlSwatch4(pSection, QV_FourCC("bFco"))
{
}

void CQV_MivoControlFillButton4::TakePickedColour(const CQV_Color& picked)
{
    m_Color = CQV_Color(picked.GetPackedRgb());
    // Lowered before painting, since PaintColour would otherwise return without drawing.
    m_bMixed = false;
    PaintColour(-1);
    Finish(true);
}

void CQV_MivoControlFillButton4::ShowImage(const CQV_Image& image, bool mixed, bool redraw)
{
    m_Kind = 2;
    m_bMixed = mixed;
    // Drawn without a redraw, so that the Finish below asks the view at most once.
    SetImage(image, false);
    Finish(redraw);
}

void CQV_MivoControlFillButton4::SetImage(const CQV_Image& image, bool redraw)
{
    m_Image.Copy(image);
    const unsigned long w = m_Image.GetWidth(), h = m_Image.GetHeight();
    if (w > 0 && h > 0) {
        // Fit the width first; a picture too tall then fits the height.
        unsigned long nw = (unsigned long)m_Width, nh = (unsigned long)(double(m_Width) * double(h) / double(w));
        // In a 40 x 40 swatch a 200 x 100 image becomes 40 x 20. A 100 x 200 image first gives 40
        // x 80, which is too tall, and ends as 20 x 40.
        if (nh > (unsigned long)m_Height) {
            nh = (unsigned long)m_Height;
            nw = (unsigned long)(double(m_Height) * double(w) / double(h));
        }
        // A very flat or narrow image can round down to 0, as 1000 x 10 does with a height of 0.4;
        // the side is then raised to 1.
        if (nw != w || nh != h)
            m_Image.Resize(nw ? nw : 1, nh ? nh : 1, false);
    }
    DrawImage();
    Finish(redraw);
}

void CQV_MivoControlFillButton4::DrawImage()
{
    if (m_bMixed || !EnsurePicture())
        return;
    PaintWhite();
    if (m_Image.GetWidth() > 0 && m_Image.GetHeight() > 0)
        m_Context.DrawImage(&m_Image, 0, 0, false);
}

void CQV_MivoControlFillButton4::ShowGradient(const CQV_MivoGradient* pGradient, bool mixed, bool redraw)
{
    m_Kind = 3;
    m_bMixed = mixed;
    SetGradient(pGradient, redraw);
}

void CQV_MivoControlFillButton4::SetGradient(const CQV_MivoGradient* pGradient, bool redraw)
{
    // A null gradient leaves the one already held, which is painted again.
    if (pGradient)
        m_Gradient.Assign(*pGradient);
    DrawGradient();
    Finish(redraw);
}

void CQV_MivoControlFillButton4::DrawGradient()
{
    if (m_bMixed || !EnsurePicture())
        return;
    PaintWhite();
    m_Gradient.DrawSwatch(m_Context, CQV_Rect<long>(0, 0, long(m_Width), long(m_Height)), true);
}

void CQV_MivoControlFillButton4::Repaint()
{
    // Kind 0 is no fill, 2 an image and 3 a gradient; kind 1, a plain colour, takes the default
    // branch.
    switch (m_Kind) {
    case 0:
        DrawNone();
        break;
    case 2:
        DrawImage();
        break;
    case 3:
        DrawGradient();
        break;
    default:
        PaintColour(-1);
        break;
    }
    Finish(true);
}

void CQV_MivoControlFillButton4::OnMouseDown()
{
    switch (m_Kind) {
    case 1: {
        // The picker works on a copy, so a cancelled pick leaves m_Color as it was.
        CQV_Color colour = m_Color;
        if (PickColour(&colour))
            TakePickedColour(colour);
        break;
    }
    case 3:
        if (m_pSection)
            m_pSection->OpenGradientEditor();
        break;
    case 2:
        if (m_pSection)
            m_pSection->OpenPatternChooser(nullptr, false);
        break;
    default:
        break;
    }
}

// ---- the stroke swatch

CQV_MivoControlStrokeButton4::CQV_MivoControlStrokeButton4(CQV_MivoPropertiesSectionUI4Appearance* pSection)
    : CQV_MivoControlSwatch4(pSection, QV_FourCC("bSco"))
{
}

void CQV_MivoControlStrokeButton4::ShowPen(const CQV_MivoPen* pPen, bool mixed, bool redraw)
{
    if (!pPen)
        return;
    // Kind 2 paints like a plain colour here, but makes a press open the section's pen dialog
    // instead of the colour picker.
    m_Kind = 2;
    m_Color = pPen->m_Color;
    m_bMixed = mixed;
    PaintColour(1);
    Finish(redraw);
}

void CQV_MivoControlStrokeButton4::TakePickedColour(const CQV_Color& picked)
{
    m_Color = picked;
    m_bMixed = false;
    PaintColour(1);
    Finish(true);
}

void CQV_MivoControlStrokeButton4::Repaint()
{
    // Kinds 1 and 2 both keep their colour in m_Color, so one call paints either.
    if (m_Kind == 0)
        DrawNone();
    else
        PaintColour(1);
    Finish(true);
}

void CQV_MivoControlStrokeButton4::OnMouseDown()
{
    if (m_Kind == 1) {
        CQV_Color colour = m_Color;
        if (PickColour(&colour))
            TakePickedColour(colour);
    } else if (m_Kind == 2 && m_pSection) {
        m_pSection->OpenPenColorDialog();
    }
}

// ---- the type pickers

void CQV_MivoControlColorPickerFill::SetType(int64_t index)
{
    if (m_pList)
        m_pList->SetCurSel(index);
}

void CQV_MivoControlColorPickerStroke::SetType(int64_t index)
{
    if (m_pList)
        m_pList->SetCurSel(index);
}
