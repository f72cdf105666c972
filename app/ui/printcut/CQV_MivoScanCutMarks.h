#pragma once
// The sizes, start handles and page marks of scan-and-cut, and the private file of its
// straightened picture.

#include <string>

class CQV_MivoPage;
class CQV_Path;

// The straightened picture's pixels per inch.
inline constexpr double kMivoScanCutPixelsPerInch = 72.0;

// Paper sizes of the size list in inch; false for the user's own size (the last entry).
constexpr int kMivoScanCutPaperCount = 6;
bool Mivo_ScanCutPaperSize(int nIndex, double* pWidth, double* pHeight);
const char* Mivo_ScanCutPaperTitle(int nIndex); // null for the own-size entry (a text id)

// The four start handles of a picture of w x h pixels: a quarter of the shorter side in
// from each corner; order top-left, top-right, bottom-left, bottom-right.
void Mivo_ScanCutStartHandles(long nWidth, long nHeight, double set[4][2]);

// A size in inch shown in the document's unit with three decimals.
std::string Mivo_ScanCutFormatSize(double fInches, double fUnitFactor);

// Sets the page's marks to fixed positions (mode 2): the mark points picked in the
// straightened picture (72 pixels per inch) with custom marks, else the mat's corners;
// the mark rectangle becomes the page's side values.
void Mivo_ScanCutSetPageMarks(CQV_MivoPage* pPage, bool bCustom, const double setB[4][2], double fMatWidth,
                              double fMatHeight);

// A new, empty file of its own in the private temporary folder for the straightened
// picture, so that two dialogs never share one; the caller removes it when done.
bool Mivo_MakeScanCutPicturePath(CQV_Path* pPath);
