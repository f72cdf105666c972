#pragma once
// Qt side of the cut order window: the controller owns the play timer, the
// window bridge forwards to it, and the preview is a view its control paints.

#include <QPointer>
#include <QTimer>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQVNS_MivoCutOrderWindowController : public CQVNS_WindowController {
public:
    ~CQVNS_MivoCutOrderWindowController() override;
    // A repeating timer that calls the dialog's play step; it fires while the
    // window runs modally because the modal run is a Qt event loop.
    void StartPlayTimer(int64_t speed);
    void StopPlayTimer();
    bool IsPlayTimerRunning() const { return m_PlayTimer && m_PlayTimer->isActive(); }
    int PlayTimerInterval() const { return IsPlayTimerRunning() ? m_PlayTimer->interval() : 0; }

    QPointer<QTimer> m_PlayTimer;
};

class CQVNS_MivoCutOrderWindowController_Impl : public CQVNS_Window_Impl {
public:
    using CQVNS_Window_Impl::CQVNS_Window_Impl;
    CQVNS_MivoCutOrderWindowController* Controller() const;
};
