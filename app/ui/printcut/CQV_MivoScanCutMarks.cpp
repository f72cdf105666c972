/*
 * Supplies the fixed facts and small conversions around scan-and-cut: paper sizes, start handles,
 * size text, page marks and the file for the straightened picture. Corner sets come in as
 * top-left, top-right, bottom-left, bottom-right, while the page keeps its marks clockwise, so the
 * bottom pair changes places on the way. The functions share no state beyond the constant paper
 * table and can be called in any order.
 */
#include "app/ui/printcut/CQV_MivoScanCutMarks.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

namespace {

struct PaperSize
{
    const char* pTitle;
    double w, h;
};

// One row fewer than the size list has entries, because the last entry is the user's own size. A
// row's position is its list index, so rows and list must keep the same order.
const PaperSize kPapers[kMivoScanCutPaperCount - 1] = {
    {"8.5\" x 11\"", 8.5, 11},
    {"12\" x 12\"", 12, 12},
    {"12\" x 24\"", 12, 24},
    {"A3", 11.69291338582677, 16.53543307086614},
    {"A4", 8.26771653543307, 11.69291338582677},
};

} // namespace

// Both outputs stay untouched when the index is refused.
bool Mivo_ScanCutPaperSize(int nIndex, double* pWidth, double* pHeight)
{
    if (nIndex < 0 || nIndex >= kMivoScanCutPaperCount - 1)
        return false;
    *pWidth = kPapers[nIndex].w;
    *pHeight = kPapers[nIndex].h;
    return true;
}

const char* Mivo_ScanCutPaperTitle(int nIndex)
{
    return (nIndex >= 0 && nIndex < kMivoScanCutPaperCount - 1) ? kPapers[nIndex].pTitle : nullptr;
}

void Mivo_ScanCutStartHandles(long nWidth, long nHeight, double set[4][2])
{
    // For 400 x 300 pixels d is 75, giving (75, 75), (325, 75), (75, 225) and (325, 225).
    const double d = std::floor(double(std::min(nWidth, nHeight)) * 0.25);
    const double w = double(nWidth), h = double(nHeight);
    const double points[4][2] = {{d, d}, {w - d, d}, {d, h - d}, {w - d, h - d}};
    std::copy(&points[0][0], &points[0][0] + 8, &set[0][0]);
}

std::string Mivo_ScanCutFormatSize(double fInches, double fUnitFactor)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", fInches * fUnitFactor);
    return text;
}

void Mivo_ScanCutSetPageMarks(CQV_MivoPage* pPage, bool bCustom, const double setB[4][2], double fMatWidth,
                              double fMatHeight)
{
    if (!pPage)
        return;
    pPage->SetRegMarkMode(2);
    double* c = pPage->m_RegMarkCorners; // top-left, top-right, bottom-right, bottom-left (x, y)
    if (bCustom) {
        // Page slot 2 is bottom-right, which is entry 3 of the handle set, and slot 3 takes entry
        // 2. A handle at pixel 144 becomes 2 inches.
        const int from[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i) {
            c[2 * i] = setB[from[i]][0] / kMivoScanCutPixelsPerInch;
            c[2 * i + 1] = setB[from[i]][1] / kMivoScanCutPixelsPerInch;
        }
        CQV_Rect<double> bounds;
        pPage->GetRegMarkBounds(bounds);
        pPage->SetRegMarkRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
        return;
    }
    const double corners[8] = {0, 0, fMatWidth, 0, fMatWidth, fMatHeight, 0, fMatHeight};
    std::copy(corners, corners + 8, c);
    pPage->SetRegMarkRect(0, 0, fMatWidth, fMatHeight);
}

bool Mivo_MakeScanCutPicturePath(CQV_Path* pPath)
{
    CQV_Path folder;
    if (!pPath || !QV_GetTempFolderPath(&folder))
        return false;
    std::string name = folder.GetPathString();
    if (name.empty())
        return false;
    if (name.back() != '/')
        name += '/';
    name += "scancut-XXXXXX.jpg";
    // The 4 is the length of ".jpg", which mkstemps must skip to find the six X's it replaces. It
    // creates the file as it picks the name, so the name is already taken when the descriptor is
    // closed.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    close(fd);
    pPath->SetPath(name);
    return true;
}
