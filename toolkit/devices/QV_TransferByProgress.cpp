/*
 * Repeats a caller-supplied step until the whole length has moved, measuring the limit from the
 * last byte moved and not from the start. Each pass checks the cancel flag, then the quiet time,
 * and only then lets the step wait.
 */
#include "toolkit/devices/QV_TransferByProgress.h"

#include <algorithm>
#include <chrono>

QV_TRANSFER_RESULT QV_TransferByProgress(size_t length, int64_t limitMs, const std::atomic<bool>* cancel,
                                         bool untilFirstData, const QV_TransferStep& step)
{
    using Clock = std::chrono::steady_clock;
    const int64_t limit = limitMs > 0 ? limitMs : kQV_TransferDefaultLimitMs;
    QV_TRANSFER_RESULT result;
    auto lastMoved = Clock::now();
    while (result.nDone < length) {
        if (cancel && cancel->load()) {
            result.pReason = "cancelled";
            return result;
        }
        const int64_t quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastMoved).count();
        if (quiet >= limit) {
            result.pReason = "timed out";
            result.bTimedOut = true;
            return result;
        }
        // With a limit of 250 ms and 180 ms already quiet, the step gets 70 ms instead of 100, so
        // the last wait ends at the limit.
        const unsigned slice = static_cast<unsigned>(std::min<int64_t>(kQV_TransferSliceMs, limit - quiet));
        size_t moved = 0;
        const QV_TransferStepResult r = step(result.nDone, length - result.nDone, slice, &moved);
        moved = std::min(moved, length - result.nDone);
        result.nDone += moved;
        if (moved > 0)
            lastMoved = Clock::now();
        // Tested after the count is added, so bytes moved before the failure stay in nDone.
        if (r == QV_TransferStepResult::Failed) {
            result.pReason = "unplugged";
            return result;
        }
        if (untilFirstData && result.nDone > 0) {
            result.bTimedOut = r == QV_TransferStepResult::TimedOut;
            return result;
        }
    }
    return result;
}
