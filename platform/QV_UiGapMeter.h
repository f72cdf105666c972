#pragma once
// How long the UI thread goes without turning its event loop: a timer ticks every few
// milliseconds on it, and the largest gap between two ticks is what a user feels as a
// pause. Optionally each second's largest gap is appended to a log file, one line
// "<seconds since start> <largest gap in ms> <seconds at which that gap ended>", so
// that a run of the program can be looked at afterwards.

#include <memory>
#include <string>

class QV_UiGapMeter {
public:
    // Starts ticking at once; the main loop must run for the ticks to come.
    explicit QV_UiGapMeter(int intervalMs = 10);
    ~QV_UiGapMeter();
    QV_UiGapMeter(const QV_UiGapMeter&) = delete;
    QV_UiGapMeter& operator=(const QV_UiGapMeter&) = delete;

    // Forgets the gaps so far; the next gap is counted from now.
    void Reset();
    // The largest gap since the start or the last Reset, up to now (a gap still going
    // counts), in milliseconds.
    double GetLargestGapMs() const;
    long GetTicks() const;
    // Appends each second's largest gap to the file; false when it cannot be opened.
    bool SetLogFile(const std::string& path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Starts the program's own meter, logging to the file MIVORA_UI_GAPS_LOG names (when set).
void QV_StartUiGapLogFromEnvironment();
// Every late tick of a 10 ms timer, to the file MIVORA_UI_LATE_TICKS_LOG names (when set):
// the monotonic clock in seconds and the gap in milliseconds, for runs that mark actions.
void QV_StartUiLateTickLogFromEnvironment();
