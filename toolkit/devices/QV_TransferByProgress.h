#pragma once
// A transfer cut into short waits, timed on a steady clock from the last byte that
// moved, and stopped by a cancel flag between waits. Transports whose library call
// takes a time-out (libusb) run their transfers through it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

// The longest single wait, so that a cancel is seen within it.
constexpr unsigned kQV_TransferSliceMs = 100;
// Where the settings give 0 (read by some as no limit), a line quiet this long is dead.
constexpr int64_t kQV_TransferDefaultLimitMs = 10000;

enum class QV_TransferStepResult { Moved, TimedOut, Failed };

struct QV_TRANSFER_RESULT {
    size_t nDone = 0;
    // Null when the whole length moved (or, for a read, when something came).
    const char* pReason = nullptr;
    bool bTimedOut = false;
};

// One wait of at most sliceMs: moves up to `length` bytes at `offset`, counting them in
// *moved (also when it times out after part of them).
using QV_TransferStep = std::function<QV_TransferStepResult(size_t offset, size_t length, unsigned sliceMs, size_t* moved)>;

// Write: moves all `length` bytes unless none moves for limitMs (0: the default limit).
// Read (untilFirstData): returns as soon as some bytes came, or after limitMs.
QV_TRANSFER_RESULT QV_TransferByProgress(size_t length, int64_t limitMs, const std::atomic<bool>* cancel,
                                         bool untilFirstData, const QV_TransferStep& step);
