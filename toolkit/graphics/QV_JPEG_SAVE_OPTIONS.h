#pragma once
// Options of the JPEG file writer, read in this order: quality, then resolution.

struct QV_JPEG_SAVE_OPTIONS {
    QV_JPEG_SAVE_OPTIONS() = default;

    long nQuality = 80;
    long nDpiX = 72;
    long nDpiY = 72;
};

// The name the exports use for the same record.
using QV_JPEG_OPTIONS = QV_JPEG_SAVE_OPTIONS;
