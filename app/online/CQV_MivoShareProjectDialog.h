#pragma once
// The share-project window: it hands the saved project to the online service. The
// least the workspace needs: constructed with the workspace and run modally; its
// content is the online services' window, which this version does not have yet.

#include "app/online/CQV_MivoOnlineWindow.h"

class CQV_MivoShareProjectDialog : public CQV_MivoOnlineWindow {
public:
    using CQV_MivoOnlineWindow::CQV_MivoOnlineWindow;
};
