#pragma once
// Adapter between the DXF parser and the DXF importer: the entity kinds a
// cutter can use become path calls (move, line, cubic, arc, circle, path begin
// and end); header values, block definitions and inserts are passed on as they
// come. Coordinates are drawing units with y pointing up.

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct QV_DxfHeaderValue {
    std::string name;
    int64_t value = 0;
};

struct QV_DxfBlockRecord {
    std::string name;
    double baseX = 0.0, baseY = 0.0;
};

struct QV_DxfInsertRecord {
    std::string name;
    double x = 0.0, y = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    double angle = 0.0; // radians, counter-clockwise
    int64_t columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    // From the insert's own plane to the drawing's: x' = a x + c y + e, y' = b x + d y + f.
    std::array<double, 6> plane{1, 0, 0, 1, 0, 0};
};

struct DXF_READER_CALLBACKS {
    void* pUserData = nullptr;
    void (*pfnHeader)(const QV_DxfHeaderValue& header, void* user) = nullptr;
    void (*pfnBlockBegin)(const QV_DxfBlockRecord& block, void* user) = nullptr;
    void (*pfnBlockEnd)(void* user) = nullptr;
    void (*pfnInsert)(const QV_DxfInsertRecord& insert, void* user) = nullptr;
    void (*pfnMoveTo)(void* user, double x, double y) = nullptr;
    void (*pfnLineTo)(void* user, double x, double y) = nullptr;
    void (*pfnCurveTo)(void* user, double x1, double y1, double x2, double y2, double x, double y) = nullptr;
    void (*pfnArc)(bool counterClockwise, bool finish, void* user, double cx, double cy, double radius,
                   double startAngle, double endAngle) = nullptr;
    void (*pfnCircle)(void* user, double cx, double cy, double radius) = nullptr;
    void (*pfnPathBegin)(void* user) = nullptr;
    void (*pfnPathEnd)(bool closed, void* user) = nullptr;
};

class CQV_DxfReader {
public:
    CQV_DxfReader();
    ~CQV_DxfReader();
    CQV_DxfReader(const CQV_DxfReader&) = delete;
    CQV_DxfReader& operator=(const CQV_DxfReader&) = delete;

    // False when the file cannot be opened or read (GetStatus says why); the
    // callbacks made so far stand. Binary DXF is read as the same groups in text.
    bool ReadFile(const char* path);

    enum Status : int { kRead = 0, kCannotOpen, kDamaged, kCancelled, kTooLarge };
    Status GetStatus() const { return m_Status; }

    DXF_READER_CALLBACKS m_Callbacks;
    // Asked while the file is read; once it answers true the reading stops.
    std::function<bool()> m_Cancelled;

    // Entities that were passed over, by kind, for telling the user.
    int64_t m_nTexts = 0;
    int64_t m_nHatches = 0;
    int64_t m_nPictures = 0;
    int64_t m_nOtherEntities = 0;

private:
    class Adapter;
    std::unique_ptr<Adapter> m_pAdapter;
    Status m_Status = kRead;
};

// The groups of a binary DXF file (sentinel, then codes and typed values) as
// DXF text. False when the file is cut short or holds a code of no known type.
bool QV_DxfBinaryToText(const std::string& binary, std::string& text);
// Whether the bytes start with the binary DXF sentinel.
bool QV_DxfIsBinary(const std::string& bytes);

// The cubics (start, two controls, end) of the curve through the fit points
// that CAD programs draw for a spline given by fit points: a C2 cubic at
// chord-length parameters with the given end tangents (zero: estimated).
std::vector<std::array<double, 8>> QV_DxfFitPointCurve(const std::vector<std::pair<double, double>>& points,
                                                       double startTx, double startTy, double endTx,
                                                       double endTy);

// Sends the segment from (x1, y1) to (x2, y2) drawn with the given bulge: a
// line for a zero bulge, otherwise the arc as cubics of at most 90 degrees.
void QV_DxfBulgeSegment(const DXF_READER_CALLBACKS& cb, double bulge, double x1, double y1, double x2, double y2);

// Points of a rational B-spline, 30 per knot span, first and last included.
// A missing or zero weight counts as 1. Empty when the data cannot form one.
std::vector<std::pair<double, double>> QV_DxfSampleSpline(int degree, const std::vector<double>& knots,
                                                          const std::vector<double>& xs,
                                                          const std::vector<double>& ys,
                                                          const std::vector<double>& weights);
