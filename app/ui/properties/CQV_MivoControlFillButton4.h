#pragma once
// The fill and stroke swatches of the appearance section: each paints what it
// shows (no fill, a colour, a pattern's picture, a gradient) into a picture of
// its own and its view copies that picture. A press opens the editor that fits:
// the colour picker here, the other editors through the section. Two unbound
// controls choose a type in the section's fill and stroke lists.

#include <cairo.h>

#include <cstdint>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_ControlDropList;
class CQV_MivoPen;
class CQV_MivoPropertiesSectionUI4Appearance;

// What both swatches share: the picture, the mixed flag, the view.
class CQV_MivoControlSwatch4 : public CQV_Control, public CQV_MivoPropViewClient {
public:
    ~CQV_MivoControlSwatch4() override;
    bool Attach(QV_NATIVE_VIEW view) override;
    // The picture at the client size; the colour drawn into it.
    bool OnCreate(uint64_t, int64_t, int64_t) override;
    // Without a view (or before the layout sized it) the swatch is 40 x 40.
    void SetSwatchSize(int64_t width, int64_t height);
    int64_t GetSwatchWidth() const { return m_Width; }
    int64_t GetSwatchHeight() const { return m_Height; }

    int GetKind() const { return m_Kind; }
    bool IsMixed() const { return m_bMixed; }
    const CQV_Color& GetColor() const { return m_Color; }
    // Copies the whole picture into the context at (0, 0).
    void DrawInto(cairo_t* pContext);
    // The picture as drawn last (owned by the swatch).
    cairo_surface_t* GetPicture() const { return m_Context.GetSurface(); }

    void ShowNone(bool mixed, bool redraw);
    void ShowColor(bool mixed, bool redraw, const CQV_Color& colour);

    void DrawView(cairo_t* pContext, int64_t, int64_t) override { DrawInto(pContext); }
    void OnViewMouseDown(int64_t, int64_t, uint64_t, int) override;
    void OnViewSizeChanged(int64_t width, int64_t height) override { SetSwatchSize(width, height); }
    // The click: the editor of what is shown, then the section's command.
    virtual void OnMouseDown() = 0;
    virtual void Repaint() = 0;

protected:
    CQV_MivoControlSwatch4(CQV_MivoPropertiesSectionUI4Appearance* pSection, uint64_t command)
        : m_pSection(pSection), m_Command(command), m_Color(uint32_t(0))
    {
    }
    void PaintWhite();
    void DrawNone();
    // outlineWidth 0 or less: the picture's current line width.
    void PaintColour(double outlineWidth);
    void Finish(bool redraw);
    bool EnsurePicture();
    // The colour picker over the section's window, started on the shown colour.
    bool PickColour(CQV_Color* pColour);

    CQV_MivoPropertiesSectionUI4Appearance* m_pSection;
    uint64_t m_Command;
    int m_Kind = 1;
    CQV_Color m_Color;
    bool m_bMixed = false;
    int64_t m_Width = 40, m_Height = 40;
    CQV_MivoGfxContext m_Context;
};

class CQV_MivoControlFillButton4 : public CQV_MivoControlSwatch4 {
public:
    explicit CQV_MivoControlFillButton4(CQV_MivoPropertiesSectionUI4Appearance* pSection);

    void ShowImage(const CQV_Image& image, bool mixed, bool redraw);
    // Copies the image, scaled to fit the swatch keeping its proportions.
    void SetImage(const CQV_Image& image, bool redraw);
    void ShowGradient(const CQV_MivoGradient* pGradient, bool mixed, bool redraw);
    // Another gradient in the swatch, the kind kept.
    void SetGradient(const CQV_MivoGradient* pGradient, bool redraw);
    void SetKind(int kind) { m_Kind = kind; }
    const CQV_MivoGradient& GetGradient() const { return m_Gradient; }
    const CQV_Image& GetImage() const { return m_Image; }
    // A colour chosen in the picker: kept as 8-bit RGB with alpha 1.
    void TakePickedColour(const CQV_Color& picked);

    void OnMouseDown() override;
    void Repaint() override;

private:
    void DrawImage();
    void DrawGradient();

    CQV_MivoGradient m_Gradient;
    CQV_Image m_Image;
};

class CQV_MivoControlStrokeButton4 : public CQV_MivoControlSwatch4 {
public:
    explicit CQV_MivoControlStrokeButton4(CQV_MivoPropertiesSectionUI4Appearance* pSection);

    // The pen's colour; a null pen changes nothing.
    void ShowPen(const CQV_MivoPen* pPen, bool mixed, bool redraw);
    // A colour chosen in the picker, kept exactly (mode, channels, alpha).
    void TakePickedColour(const CQV_Color& picked);

    void OnMouseDown() override;
    void Repaint() override;
};

// Choose a type of the bound list; nothing without one.
class CQV_MivoControlColorPickerFill : public CQV_Control {
public:
    void SetList(CQV_ControlDropList* pList) { m_pList = pList; }
    void SetType(int64_t index);

private:
    CQV_ControlDropList* m_pList = nullptr;
};

class CQV_MivoControlColorPickerStroke : public CQV_Control {
public:
    void SetList(CQV_ControlDropList* pList) { m_pList = pList; }
    void SetType(int64_t index);

private:
    CQV_ControlDropList* m_pList = nullptr;
};
