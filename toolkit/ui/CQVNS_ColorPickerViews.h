#pragma once
// Native side of the colour picker's own controls: views that let their
// control paint through cairo and that pass the mouse on, the colour button,
// and the bridges that hold them.

#include <QPushButton>
#include <QWidget>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

class QV_PaintedControl;

// A view drawn by its control (colour boxes, hue bar, colour map, palette
// grid and list). Layout files name it by the original view classes.
class CQVNS_PaintedView : public QWidget, public CQVNS_CPPControlView {
public:
    explicit CQVNS_PaintedView(QWidget* pParent = nullptr);
    QV_PaintedControl* Painted() const;
    // What the view shows now, as its control draws it.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
};

// The swatch button of dialogs: paints its colour and opens the picker
// before its own action reaches the dialog.
class CQVNS_NSColorButton : public QPushButton, public CQVNS_CPPControlView {
public:
    explicit CQVNS_NSColorButton(QWidget* pParent = nullptr);
    void SetColor(const CQV_Color* pColor) { m_Color = *pColor; update(); }
    void SetFilter() {}
    const CQV_Color& GetColor() const { return m_Color; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

    CQV_Color m_Color;
};

class CQVNS_PaintedView_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
};
using CQVNS_ColorPickerColorBoxNSView_Impl = CQVNS_PaintedView_Impl;
using CQVNS_ControlColorPickerModelMapNSView_Impl = CQVNS_PaintedView_Impl;
using CQVNS_ControlColorPickerModelBarNSView_Impl = CQVNS_PaintedView_Impl;
using CQVNS_ControlColorPickerPaletteColorsNSViewControl_Impl = CQVNS_PaintedView_Impl;
using CQVNS_ControlColorPickerPaletteColorListNSViewControl_Impl = CQVNS_PaintedView_Impl;

class CQVNS_ControlColorButton_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
    void SetColor(const CQV_Color& color);
    void SetTitle(const char* pText);
    void SetImage(const char* pImageName);
    CQVNS_NSColorButton* Button() const { return dynamic_cast<CQVNS_NSColorButton*>(m_pView.data()); }
};

// Makes the view classes known to layout files and the picker's window
// controller known by its name; repeated calls do nothing.
void QV_RegisterColorPickerViews();
