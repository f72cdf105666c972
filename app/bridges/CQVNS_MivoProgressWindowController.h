#pragma once
// Qt side of the progress window: the controller keeps the window's timer and sets
// its views, the window bridge forwards to it and does nothing without one. Every
// setter may be called from any thread: the views change on the main thread, in
// the order the calls came. The position a worker asks for is the progress
// object's own counter, never the bar's.

#include <cstdint>
#include <functional>
#include <utility>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

class CQVNS_MivoProgressWindowController : public CQVNS_WindowController {
public:
    // 'pbCt' is the bar; any other tag the content's view of that tag.
    QWidget* GetNativeControl(uint64_t tag) const override;
    void SetStatus(const char* pUtf8);
    void SetProgressRange(int64_t minimum, int64_t maximum);
    void SetProgress(int64_t value);
    void IncrementProgress(int64_t delta);
    void SetCanCancel(bool can);
    void SetCanPause(bool can);
    void StartProgressTimer();
    void KillProgressTimer();

private:
    // Runs the change on the main thread while the view of the tag still exists.
    template <class View, class Change>
    void ChangeView(uint64_t tag, Change change);
};

class CQVNS_MivoProgressWindowController_Impl : public CQVNS_Window_Impl {
public:
    // position reads the progress object's counter.
    CQVNS_MivoProgressWindowController_Impl(CQV_Dialog* pDialog, std::function<long()> position)
        : CQVNS_Window_Impl(pDialog), m_Position(std::move(position))
    {
    }
    virtual void SetCanCancel(bool can);
    virtual void SetCanPause(bool can);

    void SetStatus(const char* pUtf8);
    void SetProgressRange(long minimum, long maximum);
    // The worker's last position as the progress object counts it; 0 without one.
    long GetProgress() const;
    void SetProgress(long value);
    void IncrementProgress(long delta);
    void StartTimer();
    void KillTimer();

private:
    CQVNS_MivoProgressWindowController* Controller() const;
    std::function<long()> m_Position;
};
