#pragma once
// The program's own splash screen and about box: the toolkit's windows, centred,
// and the splash borderless with each progress line shown at once.

#include "toolkit/ui/CQVNS_XAppWindowControllers.h"

class CQVNS_MivoSplashScreenWindowController : public CQVNS_XAppSplashScreenWindowController {
public:
    // Borderless, centred on the screen, showing "loading".
    void WindowDidLoad() override;
    // Also runs pending events for a moment, so that the line shows while
    // start-up keeps the main thread busy.
    void SetMessage(const char* pText) override;
};

class CQVNS_MivoAboutBoxWindowController : public CQVNS_XAppAboutBoxWindowController {
public:
    void WindowDidLoad() override;
};
