#pragma once
// Qt side of the progress window: the controller keeps the window's timer, the
// window bridge forwards to it and does nothing without one.

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQVNS_MivoProgressWindowController : public CQVNS_WindowController {
public:
    void StartProgressTimer();
    void KillProgressTimer();
};

class CQVNS_MivoProgressWindowController_Impl : public CQVNS_Window_Impl {
public:
    using CQVNS_Window_Impl::CQVNS_Window_Impl;
    void StartTimer();
    void KillTimer();

private:
    CQVNS_MivoProgressWindowController* Controller() const;
};
