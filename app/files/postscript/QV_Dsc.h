#pragma once
// The Document Structuring Conventions of PostScript and EPS files: a parser that
// reads a file in blocks of any size, splits it into lines and records the kind of
// file, the byte ranges of its header, preview, defaults, prolog, setup, pages and
// trailer, and the bounding boxes, orientations and page order the comments give.
// It interprets no PostScript. Every count and length it is given is bounded by
// the bytes that are there.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct QV_DSC_BBOX {
    int llx = 0, lly = 0, urx = 0, ury = 0;
};

struct QV_DSC_FBBOX {
    float fllx = 0, flly = 0, furx = 0, fury = 0;
};

struct QV_DSC_MEDIA;

struct QV_DSC_PAGE {
    int ordinal = 0;
    std::string label;
    uint64_t begin = 0, end = 0;
    int orientation = 0;  // 0 none, 1 Portrait, 2 Landscape
    const QV_DSC_MEDIA* media = nullptr;
    std::unique_ptr<QV_DSC_FBBOX> viewing;
    std::unique_ptr<QV_DSC_BBOX> bbox;
    std::unique_ptr<QV_DSC_FBBOX> cropbox;
};

struct QV_DSC_DOSEPS {
    uint64_t nPsBegin = 0, nPsLength = 0, nWmfBegin = 0, nWmfLength = 0, nTiffBegin = 0, nTiffLength = 0;
    uint16_t nChecksum = 0;
};

// A medium: sizes in points, weight in g/m2; one made without a size is A4.
struct QV_DSC_MEDIA {
    std::string name;
    float width = 595, height = 842, weight = 80;
    std::string colour, type;
    std::unique_ptr<QV_DSC_BBOX> mediabox;
};

// A colour the document names: kind 1 process, 2 custom; model 0 unknown, 1 RGB, 2 CMYK.
struct QV_DSC_COLOUR {
    std::string name;
    int kind = 0, model = 0;
    float red = 0, green = 0, blue = 0, cyan = 0, magenta = 0, yellow = 0, black = 0;
};

// A plate of a DCS 2.0 file: inside this file (begin and end) or in a file of its own.
struct QV_DSC_PLATE {
    std::string colourname, type, location, filename;
    uint64_t begin = 0, end = 0;
};

// A Macintosh wrapper's forks (MacBinary, AppleSingle, AppleDouble): the
// PostScript is the data fork.
struct QV_DSC_MACBIN {
    uint64_t nDataBegin = 0, nDataLength = 0, nResourceBegin = 0, nResourceLength = 0;
};

struct QV_DSC;
// The caller's allocator: memory for the record itself comes from it.
using QV_DscAllocFn = void* (*)(size_t nSize, void* pAllocData);
using QV_DscFreeFn = void (*)(void* pMemory, void* pAllocData);
// The message callback: the caller's data, the record, the message code and the
// offending line; answers 0 (OK), 1 (cancel) or 2 (ignore all: not DSC, the scan
// stops).
using QV_DscErrorFn = int (*)(void* pCallerData, QV_DSC* pDsc, unsigned nCode, const char* pLine, unsigned nLength);
using QV_DscDebugFn = void (*)(void* pCallerData, const char* pText);

// Message codes.
enum : unsigned {
    QV_DSC_MESSAGE_BBOX = 0,
    QV_DSC_MESSAGE_EARLY_TRAILER = 1,
    QV_DSC_MESSAGE_EARLY_EOF = 2,
    QV_DSC_MESSAGE_PAGE_IN_TRAILER = 3,
    QV_DSC_MESSAGE_PAGE_ORDINAL = 4,
    QV_DSC_MESSAGE_PAGES_WRONG = 5,
    QV_DSC_MESSAGE_EPS_NO_BBOX = 6,
    QV_DSC_MESSAGE_EPS_PAGES = 7,
    QV_DSC_MESSAGE_NO_MEDIA = 8,
    QV_DSC_MESSAGE_ATEND = 9,
    QV_DSC_MESSAGE_DUP_COMMENT = 10,
    QV_DSC_MESSAGE_DUP_TRAILER = 11,
    QV_DSC_MESSAGE_BEGIN_END = 12,
    QV_DSC_MESSAGE_LONG_LINE = 14,
    QV_DSC_MESSAGE_INCORRECT_USAGE = 15,
};

// How grave each message is (pSeverity), by message code.
enum : int { QV_DSC_SEVERITY_INFORMATION = 0, QV_DSC_SEVERITY_WARNING = 1, QV_DSC_SEVERITY_ERROR = 2 };
extern const int kQV_DscSeverity[16];

enum : int { QV_DSC_RESPONSE_OK = 0, QV_DSC_RESPONSE_CANCEL = 1, QV_DSC_RESPONSE_IGNORE_ALL = 2 };

// Sections of the scan (nScanSection).
enum : int {
    QV_DSC_SCAN_TYPE = 0,
    QV_DSC_SCAN_COMMENTS = 1,
    QV_DSC_SCAN_PRE_PREVIEW = 2,
    QV_DSC_SCAN_PREVIEW = 3,
    QV_DSC_SCAN_PRE_DEFAULTS = 4,
    QV_DSC_SCAN_DEFAULTS = 5,
    QV_DSC_SCAN_PRE_PROLOG = 6,
    QV_DSC_SCAN_PROLOG = 7,
    QV_DSC_SCAN_PRE_SETUP = 8,
    QV_DSC_SCAN_SETUP = 9,
    QV_DSC_SCAN_PRE_PAGE = 10,
    QV_DSC_SCAN_PAGE = 11,
    QV_DSC_SCAN_PRE_TRAILER = 12,
    QV_DSC_SCAN_TRAILER = 13,
    QV_DSC_SCAN_EOF = 14,
};

struct QV_DSC {
    int bDsc = 0;
    int bCtrlD = 0;
    int bPjl = 0;
    int bEpsf = 0;
    int bPdf = 0;
    int nPreview = 0;  // 0 none, 1 interchange, 2 TIFF, 3 metafile, 4 PICT
    std::string pszDscVersion;
    unsigned nLanguageLevel = 0;
    int nDocumentData = 0;  // 1 Clean7Bit, 2 Clean8Bit, 3 Binary
    uint64_t nBeginComments = 0, nEndComments = 0;
    uint64_t nBeginPreview = 0, nEndPreview = 0;
    uint64_t nBeginDefaults = 0, nEndDefaults = 0;
    uint64_t nBeginProlog = 0, nEndProlog = 0;
    uint64_t nBeginSetup = 0, nEndSetup = 0;
    uint64_t nBeginTrailer = 0, nEndTrailer = 0;
    std::vector<QV_DSC_PAGE> pPages;
    unsigned nPageCount = 0;
    unsigned nPages = 0;
    int nPageOrder = 0;        // 0 none, 1 Ascend, 2 Descend, 3 Special
    int nPageOrientation = 0;  // 0 none, 1 Portrait, 2 Landscape
    std::unique_ptr<QV_DSC_BBOX> pBBox;
    std::unique_ptr<QV_DSC_BBOX> pPageBBox;
    std::unique_ptr<QV_DSC_FBBOX> pHiResBBox;
    std::unique_ptr<QV_DSC_FBBOX> pCropBox;
    std::unique_ptr<QV_DSC_DOSEPS> pDosEps;
    std::unique_ptr<QV_DSC_MACBIN> pMacBin;
    unsigned nMediaCount = 0;  // media in ppMedia
    std::vector<std::unique_ptr<QV_DSC_MEDIA>> ppMedia;
    const QV_DSC_MEDIA* pPageMedia = nullptr;  // the document's list or the known-media table
    std::unique_ptr<QV_DSC_FBBOX> pViewingOrientation;
    std::vector<QV_DSC_COLOUR> pColours;
    std::vector<QV_DSC_PLATE> pPlates;
    std::string pszTitle, pszCreator, pszDate, pszFor;
    int nMaxError = 15;
    const int* pSeverity = kQV_DscSeverity;
    void* pCallerData = nullptr;
    int nId = 0;
    int nScanSection = QV_DSC_SCAN_TYPE;
    uint64_t nPsEnd = 0;
    unsigned nPageSlots = 0;  // page slots reserved, 128 at a time
    uint64_t nFileLength = 0;
    int nSkipDocument = 0;
    uint64_t nSkipBytes = 0;
    uint64_t nSkipLines = 0;
    int bSkipPjl = 0;  // PJL lines are being passed over
    int nFontDepth = 0, nFeatureDepth = 0, nResourceDepth = 0, nProcSetDepth = 0;
    // The bytes not yet handled, from file offset nDataOffset.
    std::string data;
    unsigned nDataLength = 0, nDataIndex = 0;  // bytes in the buffer, bytes consumed
    uint64_t nDataOffset = 0;
    int bEof = 0;
    int bEol = 0;  // the last line read ended with an end of line
    int bLastCr = 0;
    unsigned nLineCount = 1;
    int bLongLine = 0;
    std::string lastLine;  // the last comment line, for "%%+" continuations
    QV_DscErrorFn pfnError = nullptr;
    QV_DscDebugFn pfnDebugPrint = nullptr;
    QV_DscAllocFn pfnAlloc = nullptr;  // null: the C++ heap
    QV_DscFreeFn pfnFree = nullptr;
    void* pAllocData = nullptr;
    // Internal: whether the page count came "(atend)", the scan was stopped, the
    // binary headers were looked for, the
    // header gave each value the trailer may give again, the page its box.
    int bPagesAtEnd = 0;
    int bStopped = 0;
    int bTypeRead = 0;
    int bBadHeader = 0;  // a wrapper's fork ends past the file
    bool bHeaderValues[6] = {};
    bool bPageBBoxGiven = false;
    int nRefs = 1;
};

// A new record, or null when memory is exhausted.
QV_DSC* QV_DscNew(void* pCallerData);
// The same with the caller's allocator, which also allocates the record; null when
// it gives no memory.
QV_DSC* QV_DscNewWithAllocator(void* pCallerData, QV_DscAllocFn pfnAlloc, QV_DscFreeFn pfnFree, void* pAllocData);
void QV_DscRef(QV_DSC* pDsc);
// The new count, freeing the record at zero; -1 when it was already zero.
int QV_DscUnref(QV_DSC* pDsc);
// Everything found is forgotten; the callbacks and caller data stay.
void QV_DscReset(QV_DSC* pDsc);
void QV_DscSetFileLength(QV_DSC* pDsc, uint64_t nLength);
void QV_DscSetErrorFunction(QV_DSC* pDsc, QV_DscErrorFn pfn);
void QV_DscSetDebugFunction(QV_DSC* pDsc, QV_DscDebugFn pfn);
// Hands the next block of the file; a length of 0 ends the data. The last line's
// identifier, 1 when the file is not DSC.
// -1 when a Macintosh wrapper's fork ends past the known file length.
int QV_DscScanData(QV_DSC* pDsc, const char* pData, unsigned nLength);
// The final pass after the end of the data: 0, or 1 when a message's answer
// stopped it.
int QV_DscFixup(QV_DSC* pDsc);
// Where the PostScript of a file lies when a binary header (DOS EPS, MacBinary,
// AppleSingle or AppleDouble) wraps it: begin and length from the first bytes of
// the file (its first 1024 are enough) and its length. False without a header or
// when the header's range lies outside the file.
// The file name of the n-th (from 1) plate in a file of its own ("Local", "EPS" or
// "EPSF"); null when there is none, or once a plate inside this file is met.
const char* QV_DscFindPlateFile(const QV_DSC* pDsc, int n);
bool QV_DscFindPostScript(const std::string& head, uint64_t nFileLength, uint64_t& nBegin, uint64_t& nLength);
// -1 for a page index beyond the pages.
int QV_DscSetPageBBox(QV_DSC* pDsc, unsigned nPage, int llx, int lly, int urx, int ury);

// Copying from a scanned file: the input opened for reading, the output for writing.
// Copies the input's bytes from begin (unless negative; then from where it stands)
// up to the end offset, stopping early at a short read.
void QV_DscCopyRange(FILE* pOut, FILE* pIn, int64_t nBegin, uint64_t nEnd);
// Copies lines up to the end offset; the first line that starts with pszComment is
// not written and 1 is returned with the input after it; 0 once the end is reached.
int QV_DscCopyUntil(FILE* pOut, FILE* pIn, uint64_t nEnd, char* pLine, unsigned nLineSize, const char* pszComment);
// Writes page nPage (from 1) of the scanned document as a document of its own: the
// defaults, prolog and setup, the page as page 1, and the trailer without its page
// count. False for a page that is not there.
bool QV_DscCopyPage(const QV_DSC* pDsc, FILE* pIn, FILE* pOut, unsigned nPage);
// Writes what the parser found, text by text, through the caller's function.
using QV_DscOutputFn = void (*)(void* pCallerData, const char* pText);
void QV_DscDisplay(const QV_DSC* pDsc, QV_DscOutputFn pfnOutput);
// A text and a line break on the standard output.
void QV_DscPrintToStdout(void* pCallerData, const char* pText);

// The developer's dump of a test file of their own: scans it in one block (no end
// of the data, no final pass), copies its first page into "epsdump.txt" in the
// output folder (never half-written) and prints the dump on the standard output,
// each text on a line of its own. False, with the reason printed, when the test
// file cannot be read or the copy cannot be written.
bool Mivo_DscDumpTest(const std::string& testFile, const std::string& outputFolder);
