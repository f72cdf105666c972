#pragma once
// Turns an 8-bit raster image into closed vector outlines: a 1-bit bitmap of the
// crop, outline decomposition with a turn policy, optimal polygon, vertex
// adjustment, corner detection and curve optimisation.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/trace/CQV_TraceBitmapSettings.h"
#include "toolkit/core/CQV_Path.h"

class CQV_Image;
class CQV_MivoObject;
class CQV_MivoObjectShape;

class CQV_TraceBitmap4 {
public:
    struct BITMAP_TYPE {
        int w = 0;
        int h = 0;
        int dy = 0;  // words per row
        std::vector<uint64_t> map;
    };
    struct POINT_TYPE {
        int64_t x = 0;
        int64_t y = 0;
    };
    struct DPOINT_TYPE {
        double x = 0.0;
        double y = 0.0;
    };
    struct CURVE_TYPE {
        virtual ~CURVE_TYPE() = default;
        int n = 0;
        std::vector<int> tag;                     // 1 curve, 2 corner
        std::vector<DPOINT_TYPE> c;               // 3 per segment
        DPOINT_TYPE& C(int i, int k) { return c[static_cast<size_t>(i) * 3 + k]; }
        const DPOINT_TYPE& C(int i, int k) const { return c[static_cast<size_t>(i) * 3 + k]; }
    };
    struct PRIVATE_CURVE_TYPE : CURVE_TYPE {
        int alphacurve = 0;
        std::vector<DPOINT_TYPE> vertex;
        std::vector<double> alpha;
        std::vector<double> alpha0;
        std::vector<double> beta;
    };
    struct SUMS_TYPE {
        double x = 0, y = 0, x2 = 0, xy = 0, y2 = 0;
    };
    struct PRIVATE_PATH_TYPE {
        int len = 0;
        std::vector<POINT_TYPE> pt;
        std::vector<int> lon;
        int x0 = 0;
        int y0 = 0;
        std::vector<SUMS_TYPE> sums;
        int m = 0;
        std::vector<int> po;
        PRIVATE_CURVE_TYPE curve;
        PRIVATE_CURVE_TYPE ocurve;
        PRIVATE_CURVE_TYPE* fcurve = nullptr;
    };
    struct PATH_TYPE {
        int area = 0;
        int sign = '+';
        CURVE_TYPE curve;
        PATH_TYPE* next = nullptr;
        PATH_TYPE* childlist = nullptr;
        PATH_TYPE* sibling = nullptr;
        PRIVATE_PATH_TYPE* priv = nullptr;
    };
    struct BBOX_TYPE {
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct OPTI_TYPE {
        double pen = 0.0;
        DPOINT_TYPE c[2];
        double t = 0.0;
        double s = 0.0;
        double alpha = 0.0;
    };

    // Largest crop the tracer accepts, in pixels: bounds memory and time for
    // pictures that users hand in.
    static constexpr int64_t kMaxTracePixels = 100LL * 1000 * 1000;

    double m_fResolution = 72.0;
    DPOINT_TYPE m_LastPoint;
    char m_LastCommand = 0;
    CQV_MivoObject* m_pResult = nullptr;
    // Set by another thread to stop a trace; read between outlines and between fits.
    const std::atomic<bool>* m_pCancel = nullptr;

    CQV_TraceBitmap4() = default;
    virtual ~CQV_TraceBitmap4();
    CQV_TraceBitmap4(const CQV_TraceBitmap4&) = delete;
    CQV_TraceBitmap4& operator=(const CQV_TraceBitmap4&) = delete;

    virtual int64_t Trace(const uint8_t* pixels, int64_t width, int64_t height, int64_t bitsPerPixel,
                          int64_t rowBytes, const CQV_Path& svgPath, const CQV_TraceBitmapSettings& settings);
    virtual int64_t TraceImage(const CQV_Image& image, const CQV_Path& svgPath,
                               const CQV_TraceBitmapSettings& settings);
    // A trace stopped by the flag gives no result (Trace answers -1).
    void SetCancelFlag(const std::atomic<bool>* pCancel) { m_pCancel = pCancel; }
    bool IsCancelled() const { return m_pCancel != nullptr && m_pCancel->load(std::memory_order_relaxed); }
    int64_t TracePixelHull(const uint8_t* pixels, int64_t width, int64_t height, int64_t rowBytes);

    // Bitmap operations.
    static bool CreateBitmap(BITMAP_TYPE& bitmap, const uint8_t* pixels, int64_t width, int64_t height,
                             int64_t bitsPerPixel, int64_t rowBytes, const CQV_TraceBitmapSettings& settings);
    static bool CreateBitmapFromImage(BITMAP_TYPE& bitmap, const CQV_Image& image,
                                      const CQV_TraceBitmapSettings& settings);
    static bool NewBitmap(BITMAP_TYPE& bitmap, int width, int height);
    static void ClearBitmap(BITMAP_TYPE& bitmap, bool ones);
    static void FreeBitmap(BITMAP_TYPE& bitmap);
    // A new bitmap with the same size and words; null when memory ran out. The
    // caller deletes it.
    static BITMAP_TYPE* BitmapDup(const BITMAP_TYPE& bitmap);
    // Clears the bits right of the last pixel in every row's last word.
    static void ClearExcess(BITMAP_TYPE& bitmap);
    // Zeroes rows y0 to y1 - 1, words x0 / 64 up to (x1 + 63) / 64, of the box.
    static void ClearBitmapWithBBox(BITMAP_TYPE& bitmap, const BBOX_TYPE& bbox);
    // From row y towards row 0, the first set pixel of a row scanned from
    // column 0: 0 and its x and y, or 1 when no row holds one.
    static int FindNext(const BITMAP_TYPE& bitmap, int64_t& x, int64_t& y);
    static bool GetPixel(const BITMAP_TYPE& bitmap, int64_t x, int64_t y);
    static void SetPixel(BITMAP_TYPE& bitmap, int64_t x, int64_t y, bool ink);

    // Outline decomposition.
    int BitmapToPathList(const BITMAP_TYPE& bitmap, PATH_TYPE** out, const CQV_TraceBitmapSettings& settings);
    static PATH_TYPE* FindPath(const BITMAP_TYPE& bitmap, int64_t x0, int64_t y0, int sign, int turnPolicy);
    static int Majority(const BITMAP_TYPE& bitmap, int64_t x, int64_t y);
    static void XorPath(BITMAP_TYPE& bitmap, const PATH_TYPE* path);
    void PathListToTree(PATH_TYPE*& list, BITMAP_TYPE& bitmap);
    static void SetBBoxPath(const PATH_TYPE* path, BBOX_TYPE& bbox);
    static PATH_TYPE* NewPath();
    static void FreePath(PATH_TYPE* path);
    static void FreePathList(PATH_TYPE* list);
    // Appends at the hook: path->next = *hook, *hook = path, hook = &path->next.
    static void ListInsertBeforeHook(PATH_TYPE* path, PATH_TYPE**& hook);
    static int RandomBit(int64_t x, int64_t y);

    // Decomposition, curve fitting and the shape of one bitmap; null when memory ran
    // out. The caller frees the tree.
    CQV_MivoObjectShape* TraceToShape(const BITMAP_TYPE& bitmap, const CQV_TraceBitmapSettings& settings,
                                      PATH_TYPE** tree);

    // Curve fitting.
    int ProcessPathList(PATH_TYPE* list, const CQV_TraceBitmapSettings& settings);
    // Empties the curve and makes n entries of each of its arrays; 0.
    static int InitPrivateCurve(PRIVATE_CURVE_TYPE& curve, int n);
    // Releases the curve's arrays and sets its count to 0.
    static void FreePrivateCurve(PRIVATE_CURVE_TYPE& curve);
    // The count, tags and control points of a curve into the outline's curve.
    static void CopyCurve(CURVE_TYPE& target, const CURVE_TYPE& source);
    // v Q v for v = (w.x, w.y, 1).
    static double QuadForm(const double Q[3][3], const DPOINT_TYPE& w);
    // Where the Bezier p0..p3 runs parallel to q0 q1, in 0..1; -1 when nowhere.
    static double Tangent(const DPOINT_TYPE& p0, const DPOINT_TYPE& p1, const DPOINT_TYPE& p2,
                          const DPOINT_TYPE& p3, const DPOINT_TYPE& q0, const DPOINT_TYPE& q1);
    // Corners and curves from the adjusted vertices; a hole's vertices run backwards.
    static void Smooth(PRIVATE_CURVE_TYPE& curve, int sign, double cornerThreshold);
    // The steps before smoothing, on one outline's points.
    static void CalcSums(PRIVATE_PATH_TYPE& path);
    static void CalcLon(PRIVATE_PATH_TYPE& path);
    static void BestPolygon(PRIVATE_PATH_TYPE& path);
    static double Penalty3(const PRIVATE_PATH_TYPE& path, int64_t i, int64_t j);

    // Outputs.
    CQV_MivoObjectShape* BuildShape(const PATH_TYPE* tree);
    void AddPathTree(CQV_MivoObjectShape* shape, const PATH_TYPE* list, int depth);
    void AddCurve(CQV_MivoObjectShape* shape, const CURVE_TYPE& curve, bool outer);
    // bUpright flips rows that were read bottom-up (the first generation's BMP
    // reader) back upright in the group's transform.
    int WriteSvg(const CQV_Path& path, const PATH_TYPE* tree, double width, double height, bool bUpright = false);
    void WriteSvgPaths(std::string& out, const PATH_TYPE* list, int depth);
    void WriteSvgCurve(std::string& out, const CURVE_TYPE& curve, bool absolute);
    // Writes the text beside the target and renames it over, so a failed write
    // never leaves half a file; a file that cannot be written is skipped.
    // Replaces the file through a temporary file; false when it could not be written.
    static bool WriteTextFileReplacing(const CQV_Path& path, const std::string& text);
    // The path data of the tree, as the SVG file holds it.
    std::string SvgPathData(const PATH_TYPE* tree);
};

// The one-bit bitmap the decomposition traces: pixel (x, y) is the bit 0x8000000000000000
// >> (x % 64) of word y * dy + x / 64, a set bit is ink.
using QV_TRACE_BITMAP = CQV_TraceBitmap4::BITMAP_TYPE;

// Zeroes whole words of rows y0 to y1 - 1: in each, words x0 / 64 up to, not including,
// (x1 + 63) / 64. A box past an edge clears only what lies in the bitmap.
void QV_TraceBitmap_ClearRegion(QV_TRACE_BITMAP& bitmap, const CQV_TraceBitmap4::BBOX_TYPE& box);
