#pragma once
// Native side of the image view: a label that shows the picture it is given
// and reports clicks to its control.

#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <cairo.h>

#include "toolkit/ui/CQVNS_Control_Impl.h"

class CQVNS_ControlImage : public QLabel, public CQVNS_CPPControlView {
public:
    explicit CQVNS_ControlImage(QWidget* pParent = nullptr) : QLabel(pParent) {}
    void SetImage(const QImage& image) { setPixmap(QPixmap::fromImage(image)); }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
};

class CQV_ControlImage_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override;
    // Shows a copy of the cairo image surface at its own size.
    void SetImage(cairo_surface_t* pImage);
};
