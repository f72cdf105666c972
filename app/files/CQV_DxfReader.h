#pragma once
// Adapter between the DXF parser and the DXF importer: the entity kinds a
// cutter can use become path calls (move, line, cubic, arc, circle, path begin
// and end); header values, block definitions and inserts are passed on as they
// come. Coordinates are drawing units with y pointing up.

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

    // False when the file cannot be opened; the callbacks made so far stand.
    bool ReadFile(const char* path);

    DXF_READER_CALLBACKS m_Callbacks;

private:
    class Adapter;
    std::unique_ptr<Adapter> m_pAdapter;
};

// Sends the segment from (x1, y1) to (x2, y2) drawn with the given bulge: a
// line for a zero bulge, otherwise the arc as cubics of at most 90 degrees.
void QV_DxfBulgeSegment(const DXF_READER_CALLBACKS& cb, double bulge, double x1, double y1, double x2, double y2);

// Points of a rational B-spline, 30 per knot span, first and last included.
// A missing or zero weight counts as 1. Empty when the data cannot form one.
std::vector<std::pair<double, double>> QV_DxfSampleSpline(int degree, const std::vector<double>& knots,
                                                          const std::vector<double>& xs,
                                                          const std::vector<double>& ys,
                                                          const std::vector<double>& weights);
