#pragma once

// Straightening a photograph of the cutting mat onto a rectangle of the mat's size.

#include <atomic>

#include "toolkit/core/CQV_Path.h"

class CQV_Image;

struct SCANCUT_WARP_PARAMS
{
    // Corners in photograph pixels: top-left, top-right, bottom-left, bottom-right (x, y).
    double ptTL[2] = {0, 0};
    double ptTR[2] = {0, 0};
    double ptBL[2] = {0, 0};
    double ptBR[2] = {0, 0};
    double fMatWidth = 1.0;  // inch
    double fMatHeight = 1.0; // inch
    CQV_Path* pOutputPath = nullptr; // owned
    double fPixelsPerInch = 72.0;

    SCANCUT_WARP_PARAMS() = default;
    SCANCUT_WARP_PARAMS(const SCANCUT_WARP_PARAMS&) = delete;
    SCANCUT_WARP_PARAMS& operator=(const SCANCUT_WARP_PARAMS&) = delete;
    ~SCANCUT_WARP_PARAMS() { delete pOutputPath; }
};

// Why a straightening failed; 0 when it did not.
enum
{
    kMivoScanCutOk = 0,
    kMivoScanCutBadCorners = 1, // not a convex quadrilateral (three in line, crossed, repeated)
    kMivoScanCutBadSize = 2,    // the output would have no pixels
    kMivoScanCutNoPicture = 3,
    kMivoScanCutNoOutput = 4,   // no output path
    kMivoScanCutWarpFailed = 5, // the image library refused (the message is logged)
    kMivoScanCutWriteFailed = 6,
    kMivoScanCutCancelled = 7,
};

// True when the four corners, taken in the order top-left, top-right, bottom-right,
// bottom-left, bound a convex quadrilateral with no three corners in line.
bool Mivo_IsConvexMatQuad(const SCANCUT_WARP_PARAMS& request);

// The output size in pixels: floor(pixels per inch x mat size).
void Mivo_GetMatPictureSize(const SCANCUT_WARP_PARAMS& request, int* pWidth, int* pHeight);

// The 3 x 3 perspective matrix (row by row) that maps the corners onto the output
// rectangle; false when the corners are refused or the size is empty.
bool Mivo_GetMatPerspective(const SCANCUT_WARP_PARAMS& request, double matrix[9], int* pError = nullptr);

// Straightens the photograph and writes it as an image file at the output path
// (the name's extension picks the format). On failure no file is left there. A set
// cancel flag stops the work within a band of rows (kMivoScanCutCancelled).
bool Mivo_RectifyMatPicture(const SCANCUT_WARP_PARAMS& request, const CQV_Image& photo, int* pError = nullptr,
                            const std::atomic<bool>* pCancel = nullptr);

// Text id of the message for a failure code above.
int Mivo_ScanCutErrorTextId(int nError);
