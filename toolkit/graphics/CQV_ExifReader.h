#pragma once
// Reads the resolution (and the orientation) a camera or editor stored in a picture's
// EXIF data, for pictures whose own header carries none.

#include <cstdint>

#include <libexif/exif-data.h>

#include "toolkit/core/CQV_String.h"

class CQV_Path;

class CQV_ExifReader {
public:
    CQV_ExifReader();
    ~CQV_ExifReader();
    CQV_ExifReader(const CQV_ExifReader&) = delete;
    CQV_ExifReader& operator=(const CQV_ExifReader&) = delete;

    // Parses the EXIF data within the first 128,000 bytes of the file.
    bool Open(const CQV_Path& path);
    // True only when both resolutions are there; a found X is stored even without Y.
    bool GetResolution(double* pX, double* pY);
    void Close();
    // 1..8, or 0 when the file has no usable orientation.
    int ReadOrientation(const CQV_Path& path);
    // Developer aid: prints the orientation and the maker-note entries.
    bool DumpToConsole(const CQV_Path& path);

    CQV_String m_aTexts[4];
    ExifData* m_pData = nullptr;
    ExifByteOrder m_nByteOrder = EXIF_BYTE_ORDER_MOTOROLA;
    uint8_t* m_pBytes = nullptr;
};
