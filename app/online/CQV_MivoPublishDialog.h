#pragma once
// The publish windows: publishing a project to the store, its help window and the
// sign-in window that comes first. The least the workspace needs: constructed with
// the workspace; their content is the platform layer's.

#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoPublishDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
};

class CQV_MivoPublishHelpDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
};

class CQV_MivoPublishLoginDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
};
