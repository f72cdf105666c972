#pragma once
// Native side of the colour picker's own controls: views that let their
// control paint through cairo and that pass the mouse on, the colour button,
// and the bridges that hold them.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <array>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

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
    // Space, Return and Enter open the picker as a click does, then click.
    void keyPressEvent(QKeyEvent* pEvent) override;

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
    // The dialog whose window holds the button, so the picker opens over it;
    // null outside a dialog's window.
    CQV_Dialog* GetOwnerDialog() const;
    CQVNS_NSColorButton* Button() const { return dynamic_cast<CQVNS_NSColorButton*>(m_pView.data()); }
};

// The picker's window. Outlets are found by tag once the layout is loaded; a
// page chosen in the tab view reaches the picker through the tab control's
// change event.
class CQVNS_ColorPickerWindowController : public CQVNS_WindowController {
public:
    bool LoadNib(const std::string& path, QWidget* pParent) override;
    void WindowDidLoad() override;
    QWidget* GetNativeControl(uint64_t tag) const override;

    QPointer<QTabWidget> m_controlTab;
    QPointer<QAbstractButton> m_buttonCancel, m_buttonOk, m_buttonAddCustomColor;
    QPointer<QComboBox> m_comboMode;
    QPointer<QLineEdit> m_editC, m_editM, m_editY, m_editK, m_editHex;
    QPointer<QLabel> m_staticC, m_staticM, m_staticY, m_staticK, m_staticHex;
    QPointer<QAbstractSlider> m_sliderC, m_sliderM, m_sliderY, m_sliderK;
    QPointer<CQVNS_PaintedView> m_colorBoxNew, m_colorBoxOld;
    // m_CustomColor1 .. m_CustomColor16.
    std::array<QPointer<CQVNS_PaintedView>, 16> m_CustomColor;
};

// The models page: hue bar, colour map and the 26 basic colours.
class CQVNS_ColorPickerPane_ModelViewController : public CQVNS_DialogViewController {
public:
    bool LoadNib(const std::string& path, QWidget* pParent) override;
    QWidget* GetNativeControl(uint64_t tag) const override;

    QPointer<CQVNS_PaintedView> m_controlModelMap, m_controlModelBar;
    // m_BasicColor1 .. m_BasicColor26.
    std::array<QPointer<CQVNS_PaintedView>, 26> m_BasicColor;
};

// The swatch page: a pick in the view switch is the switch's action.
class CQVNS_ColorPickerPane_SwatchViewController : public CQVNS_DialogViewController {
public:
    bool LoadNib(const std::string& path, QWidget* pParent) override;
    void LoadView() override;
    QWidget* GetNativeControl(uint64_t tag) const override;

    QPointer<QComboBox> m_comboPalettes;
    QPointer<QWidget> m_controlSegView;
    QPointer<QLabel> m_staticColorName;
    QPointer<CQVNS_PaintedView> m_controlColorListView, m_controlColorView;
    QPointer<QWidget> m_controlColorListScrollView, m_controlColorScrollView;
};

// Makes the view classes known to layout files and the picker's window
// controller known by its name; repeated calls do nothing.
void QV_RegisterColorPickerViews();
