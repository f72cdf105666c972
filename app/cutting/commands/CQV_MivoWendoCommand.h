#pragma once
// The commands of the Wendo cutter's job: moves, straight cuts, short curves kept as
// points, circular arcs, and the switches between drawing and cutting. Coordinates
// are in 1/96 inch; the driver turns each command into its frames.

#include <cstdint>
#include <memory>
#include <vector>

enum : int {
    kWendoMove = 1,
    kWendoCutLine = 2,
    kWendoCutCurve = 3,
    kWendoCutArc = 4,
    kWendoFinished = 5,
    kWendoCutActionDraw = 6,
    kWendoCutActionCut = 7,
};

struct QV_WENDO_POINT {
    double x = 0.0;
    double y = 0.0;
};

class CQV_MivoWendoCommand {
public:
    virtual ~CQV_MivoWendoCommand() = default;
    virtual CQV_MivoWendoCommand* Clone() const = 0;
    virtual int GetKind() const = 0;
};

template <int Kind, class Self>
class TQV_MivoWendoCommandOf : public CQV_MivoWendoCommand {
public:
    CQV_MivoWendoCommand* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
    int GetKind() const override { return Kind; }
};

class CQV_MivoWendoCommandMove : public TQV_MivoWendoCommandOf<kWendoMove, CQV_MivoWendoCommandMove> {
public:
    CQV_MivoWendoCommandMove(double px, double py) : x(px), y(py) {}
    double x, y;
};

class CQV_MivoWendoCommandCutLine : public TQV_MivoWendoCommandOf<kWendoCutLine, CQV_MivoWendoCommandCutLine> {
public:
    CQV_MivoWendoCommandCutLine(double px, double py) : x(px), y(py) {}
    double x, y;
};

class CQV_MivoWendoCommandCutCurve : public TQV_MivoWendoCommandOf<kWendoCutCurve, CQV_MivoWendoCommandCutCurve> {
public:
    // Stores the four points and samples the curve every 2 units of its length L,
    // from the first step on: the start point is not in the list.
    void SetCurve(const QV_WENDO_POINT (&p)[4], double length);

    QV_WENDO_POINT m_Points[4];  // start, first control, second control, end
    std::vector<QV_WENDO_POINT> m_Flattened;
};

class CQV_MivoWendoCommandCutArc : public TQV_MivoWendoCommandOf<kWendoCutArc, CQV_MivoWendoCommandCutArc> {
public:
    QV_WENDO_POINT m_Start, m_Centre, m_End;
    int32_t m_nClockwise = 0;  // 1 when the fitted sweep is negative
};

class CQV_MivoWendoCommandFinished : public TQV_MivoWendoCommandOf<kWendoFinished, CQV_MivoWendoCommandFinished> {
};

class CQV_MivoWendoCommandCutActionDraw
    : public TQV_MivoWendoCommandOf<kWendoCutActionDraw, CQV_MivoWendoCommandCutActionDraw> {
};

class CQV_MivoWendoCommandCutActionCut
    : public TQV_MivoWendoCommandOf<kWendoCutActionCut, CQV_MivoWendoCommandCutActionCut> {
};
