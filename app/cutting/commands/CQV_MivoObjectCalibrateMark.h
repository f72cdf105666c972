#pragma once
// One short calibration tick: a 0.3 inch stroke along one axis whose points go through
// the device mapping with one change on the axis across it (the scale 5 units per inch
// more or less, or the origin 10 units on), chosen by the tick's index.

#include <cstdint>

#include "app/cutting/commands/CQV_MivoCommand.h"
#include "app/document/CQV_MivoObject.h"

// What WritePath sends a tick's path through, in mapped device coordinates.
class CQV_MivoMarkPathWriter {
public:
    virtual ~CQV_MivoMarkPathWriter() = default;
    virtual void Move(double x, double y) = 0;
    virtual void Line(double x, double y) = 0;
    virtual void FirstLinePart(double x, double y) = 0;
    virtual void ClosingLine(double x, double y) = 0;
    virtual void Curve(const double* p) = 0;  // start, two controls, end
    virtual void FirstCurve(const double* p) = 0;
    virtual void ClosingCurve(const double* p) = 0;
    virtual void BeginSubPath() = 0;
    virtual void EndSubPath() = 0;
};

class CQV_MivoObjectCalibrateMark : public CQV_MivoObject {
public:
    CQV_MivoObjectCalibrateMark();
    CQV_MivoObject* NewInstance() const override;

    // x and y in document units (1/96 inch).
    void SetMark(int64_t axis, int64_t index, double x, double y);
    bool BuildCutCommands(CQV_MivoCommandList& commands);
    void WritePath(CQV_MivoMarkPathWriter& writer);

    // A document point in device units as this tick maps it.
    void MapPoint(double x, double y, double& outX, double& outY) const;

    int64_t m_Axis = 0;   // 1 along x, any other value along y
    int64_t m_Index = 0;  // 1..4 the variant
};
