#pragma once
// libjpeg plumbing shared by the JPEG image and the JPEG media importer: an error
// manager that jumps back instead of ending the process, a per-call memory source and
// the one decode loop both use.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "toolkit/graphics/QV_ImageLimits_p.h"

class CQV_ColorProfile;

struct QV_JpegErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    long* pErrorCode; // receives the message code of the error that ended the work
    bool bTruncated;  // the data ended before the end-of-image marker
};

// Installs the standard error manager with QV_JpegErrorExit and the truncation watch.
jpeg_error_mgr* QV_JpegStdError(QV_JpegErrorMgr* pMgr, long* pErrorCode);
[[noreturn]] void QV_JpegErrorExit(j_common_ptr cinfo);

// Input from memory, kept per decompressor. Running out of data inserts an end-of-image
// marker instead of handing the same bytes again.
struct QV_JpegMemorySource {
    jpeg_source_mgr pub;
    const uint8_t* pData;
    size_t nLength;
};
void QV_JpegMemorySrc(j_decompress_ptr cinfo, QV_JpegMemorySource* pSource, const uint8_t* pData, size_t nLength);

// Input from an open file, kept per decompressor. As from memory, the end of the file
// inserts an end-of-image marker, and a skip past it seeks instead of reading: libjpeg's
// own file source re-reads the end once per two bytes of a segment length that points
// past it (tens of thousands of reads for a cut-off header).
struct QV_JpegFileSource {
    jpeg_source_mgr pub;
    FILE* pFile;
    bool bStarted; // some bytes were read
    JOCTET buffer[4096];
};
void QV_JpegFileSrc(j_decompress_ptr cinfo, QV_JpegFileSource* pSource, FILE* pFile);

// One decode, from a file or from memory. Everything the decode changes lives here, so
// nothing is lost when libjpeg jumps back.
struct QV_JpegDecodeJob {
    FILE* pFile = nullptr;
    const uint8_t* pData = nullptr;
    size_t nLength = 0;
    bool bAlwaysRgb = false; // 24 bits for every file (the importer), else 32 for CMYK
    bool bRoomFor32 = false; // allocate 4 bytes per pixel whatever the depth
    CQV_ColorProfile* pProfile = nullptr;

    long nErrorCode = 0;
    const char* pFailure = nullptr; // why the decode failed, in words for the user
    int nDensityUnit = 0;
    unsigned nDensityX = 0;
    unsigned nDensityY = 0;
    uint64_t nWidth = 0;
    uint64_t nHeight = 0;
    int nBitsPerPixel = 0;
    uint8_t* pPixels = nullptr; // new[]; the caller takes it on success
    uint64_t nByteLength = 0;
    uint64_t nCapacity = 0;     // bytes allocated at pPixels
};
bool QV_JpegDecode(QV_JpegDecodeJob* pJob);

// True when the stream's header reads as an image.
bool QV_JpegProbe(FILE* pFile, long* pErrorCode);
