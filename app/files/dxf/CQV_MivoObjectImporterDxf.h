#pragma once
// DXF importer: the reader adapter's path calls are collected per block and
// for the drawing itself; inserts place copies of their blocks (position,
// scale, rotation and arrays, nested to a bounded depth and within a budget
// of work; a block is never placed inside itself), then the drawing is scaled
// by its units, open paths meeting end to end are joined, and y is turned
// downward.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/files/dxf/CQV_DxfReader.h"
#include "app/files/common/CQV_MivoObjectImporter.h"

class CQV_MivoObject;

// One collected sub-path: a start point and segments (lines have both
// control points equal to their start and end).
struct QV_DxfSegment {
    bool curve = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
};
struct QV_DxfSubPath {
    double startX = 0, startY = 0;
    std::vector<QV_DxfSegment> segments;
    bool closed = false;
};
struct QV_DxfShape {
    std::vector<QV_DxfSubPath> subPaths;
};
// The entities of one block, or of the drawing itself.
struct QV_DxfEntitySet {
    double baseX = 0, baseY = 0;
    std::vector<QV_DxfShape> shapes;
    std::vector<QV_DxfInsertRecord> inserts;
};

// Joins shapes made of one open sub-path whose ends meet another's, the way
// separate line and arc entities of one outline belong together; a path that
// comes back to its start is closed. However many paths there are.
void QV_DxfJoinOpenPaths(std::vector<QV_DxfShape>& shapes);

class CQV_MivoObjectImporterDxf : public CQV_MivoObjectImporter {
public:
    // Null, with GetError() and the report set, when the file is not DXF, cannot
    // be opened or the import was cancelled.
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    bool CanImportFile(const CQV_Path& path) override;
    // DWG drawings are not supported: always null, error kNotSupported.
    virtual CQV_MivoObject* ImportDwg(const CQV_Path& path, uint64_t flags);

    virtual void OnHeader(const QV_DxfHeaderValue& header);
    virtual void OnBlockBegin(const QV_DxfBlockRecord& block);
    virtual void OnBlockEnd();
    virtual void OnInsert(const QV_DxfInsertRecord& insert);
    virtual void OnPathBegin();
    virtual void OnPathEnd(bool closed);
    virtual void OnMoveTo(double x, double y);
    virtual void OnLineTo(double x, double y);
    virtual void OnCurveTo(double x1, double y1, double x2, double y2, double x, double y);
    virtual void OnCircle(double cx, double cy, double r);
    void AddArc(bool clockwise, bool finish, double cx, double cy, double r, double start, double end);
    void AddArcSegment(double cx, double cy, double r, double a, double b);

    enum : int64_t { kCannotOpen = 2, kNotSupported = 3, kDamaged = 4, kCancelled = 5 };
    int64_t GetError() const { return m_Error; }
    // Internal units per drawing unit for an $INSUNITS code.
    static double UnitsFactor(int64_t code);

private:
    QV_DxfShape& NewShape();
    QV_DxfShape* CurrentShape();
    QV_DxfSubPath* CurrentSubPath();
    void FinishShape(bool closed);

    QV_DxfEntitySet m_Drawing;
    std::map<std::string, QV_DxfEntitySet> m_Blocks;
    QV_DxfEntitySet* m_pContainer = nullptr;
    // Index of the shape under construction in the container, or -1.
    int64_t m_nShape = -1;
    bool m_bInPath = false;
    int64_t m_nUnits = 4;
    int64_t m_Error = 0;
};
