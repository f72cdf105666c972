#pragma once
// Options of the JPEG file writer, read in this order: quality, then resolution.

#include <cstdint>

struct QV_JPEG_SAVE_OPTIONS {
    QV_JPEG_SAVE_OPTIONS() = default;

    long nQuality = 80;
    long nDpiX = 72;
    long nDpiY = 72;
    // Embedded as APP2 markers when set; not owned.
    const uint8_t* pIccProfile = nullptr;
    unsigned int nIccLength = 0;
};

// The name the exports use for the same record.
using QV_JPEG_OPTIONS = QV_JPEG_SAVE_OPTIONS;
