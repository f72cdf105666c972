#pragma once
// Qt side of the simplify window: the controller keeps the layout's input and output
// previews as outlets and answers their tags with them; every other tag is looked up
// in the window as usual.

#include <cstdint>

#include <QPointer>
#include <QWidget>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQVNS_MivoSimplifyWindowController : public CQVNS_WindowController {
public:
    ~CQVNS_MivoSimplifyWindowController() override;
    // The outlets are bound before the dialog initialises its controls.
    void WindowDidLoad() override;
    // 'uSon' the output preview, 'uSin' the input preview.
    QWidget* GetNativeControl(uint64_t tag) const override;

    QPointer<QWidget> m_controlInputPreview;
    QPointer<QWidget> m_controlOutputPreview;
};

class CQVNS_MivoSimplifyWindowController_Impl : public CQVNS_Window_Impl {
public:
    using CQVNS_Window_Impl::CQVNS_Window_Impl;
    ~CQVNS_MivoSimplifyWindowController_Impl() override;
    CQVNS_MivoSimplifyWindowController* Controller() const;
};
