#pragma once
// The first-generation tracer: writes a picture to a BMP file, reads that back
// into a 1-bit bitmap with a colour threshold and traces it into an SVG file,
// which its callers import. Decomposition, curve fitting and the SVG text are
// the current tracer's own steps, run through it.

#include <cstdint>
#include <cstdio>

#include "app/trace/CQV_TraceBitmap4.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "toolkit/core/CQV_Path.h"

class CQV_Image;

// The options of a first-generation trace: the settings record of every tracer.
struct QV_TRACE_OPTIONS : CQV_TraceBitmapSettings {
    // Percent 0 to 100 of the largest corner threshold; false above 100.
    bool SetSmoothness(uint64_t percent) { return SetCornerPercent(percent); }
};

class CQV_TraceBitmap {
public:
    using POINT_TYPE = CQV_TraceBitmap4::POINT_TYPE;
    using CURVE_TYPE = CQV_TraceBitmap4::CURVE_TYPE;
    using PRIVATE_CURVE_TYPE = CQV_TraceBitmap4::PRIVATE_CURVE_TYPE;
    using PATH_TYPE = CQV_TraceBitmap4::PATH_TYPE;
    using PRIVATE_PATH_TYPE = CQV_TraceBitmap4::PRIVATE_PATH_TYPE;

    // The bitmap with the reader's state: bytes read in the current row (for
    // the pad bytes that end it) and the position in the file, counted from "BM".
    struct BITMAP_TYPE : CQV_TraceBitmap4::BITMAP_TYPE {
        int64_t nRowBytes = 0;
        int64_t nFilePos = 0;
    };

    // Results of Trace and ReadBmp.
    enum : int {
        kTraceOk = 0,
        kTraceShort = 1,        // no pixels, the BMP not written, or it ended early
        kTraceNoFile = -1,      // the BMP did not open, or no working copy of the bitmap
        kTraceBadFormat = -2,   // unsupported or broken BMP
        kTraceEmptyFile = -3,   // nothing but white space
        kTraceNotBmp = -4,      // no "BM" at the start
    };

    double m_fResolution = 72.0;

    CQV_TraceBitmap() = default;
    virtual ~CQV_TraceBitmap();
    CQV_TraceBitmap(const CQV_TraceBitmap&) = delete;
    CQV_TraceBitmap& operator=(const CQV_TraceBitmap&) = delete;

    // Always writes the SVG file on success; 1 when it could not be written.
    virtual int Trace(const CQV_Image& image, const CQV_Path& svgPath, const CQV_TraceBitmapSettings& settings);

    // The BMP file into a 1-bit bitmap, row 0 being the file's first row; a
    // pixel is ink when its colour's component sum is at most 3 x 255 x threshold.
    // On 0 and 1 the bitmap holds what was read.
    static int ReadBmp(BITMAP_TYPE& bitmap, const CQV_Path& bmpPath, double threshold);

    // Reader steps; each answers 1 at the end of the file.
    static int BmpReadInt(FILE* file, BITMAP_TYPE& bitmap, int n, uint32_t& out);
    static int BmpForward(FILE* file, BITMAP_TYPE& bitmap, int64_t position);
    static int BmpPad(FILE* file, BITMAP_TYPE& bitmap);
    // The next character that is not white space, skipping lines that begin
    // with '#'; EOF at the end.
    static int SkipWhitespace(FILE* file);

    // Where the intermediate BMP goes: "tmp_bmp.bmp" in the process's own
    // temporary folder.
    static bool GetTempBmpPath(CQV_Path& path);

private:
    // The steps shared with the current tracer, and its SVG writer state.
    CQV_TraceBitmap4 m_Steps;
};

// Lets the picture cut-line importer below trace with this tracer and its
// default options; installing again changes nothing.
void Mivo_InstallPngCutTracer();
