#pragma once
// The jigsaw puzzle engine: from a size, a grid and a corner radius, one plain shape
// holding the frame and one open curved line per interior grid line, with one knob per
// piece side. Each run draws fresh random numbers from the process's rand() sequence.

#include <cstdint>
#include <vector>

#include "app/geometry/CQV_BezierCurve.h"

class CQV_MivoObjectShape;

// lo + rand() % (hi - lo + 1); hi >= lo.
int Mivo_RandomRange(int hi, int lo);

// The puzzle's settings, lengths in inches. Each setter answers false and keeps the
// stored value when it refuses one.
struct QV_PUZZLE_SETTINGS {
    double width = 1.0;
    double height = 1.0;
    double cornerRadius = 0.0;
    int64_t rows = 2;
    int64_t columns = 2;
    // How much the run's randomness weighs: every random range is scaled by
    // variation / 10, so 10 gives the usual scatter and 0 a regular grid.
    double variation = 10.0;
    double columnJitter = 0.5;  // scatter of the vertical lines, x 0.1 of a cell width
    double rowJitter = 0.5;     // scatter of the horizontal lines, x 0.1 of a cell height

    bool SetWidth(double value);
    bool SetHeight(double value);
    bool SetCornerRadius(double value);
    bool SetRows(int64_t value);
    bool SetColumns(int64_t value);
    bool SetVariation(double value);
};

class CQV_MivoPuzzleGenerator {
public:
    using CurveLine = std::vector<CQV_BezierCurve*>;

    // Per interior column (row) boundary: the base line, two curves per piece side,
    // and its knob line, four curves per piece side. Internal units of 1/96 inch.
    std::vector<CurveLine*> m_VerticalBaseLines;
    std::vector<CurveLine*> m_HorizontalBaseLines;
    std::vector<CurveLine*> m_VerticalKnobLines;
    std::vector<CurveLine*> m_HorizontalKnobLines;
    double m_CellWidth = 0.0;
    double m_CellHeight = 0.0;
    QV_PUZZLE_SETTINGS m_Settings;

    CQV_MivoPuzzleGenerator() = default;
    ~CQV_MivoPuzzleGenerator();
    CQV_MivoPuzzleGenerator(const CQV_MivoPuzzleGenerator&) = delete;
    CQV_MivoPuzzleGenerator& operator=(const CQV_MivoPuzzleGenerator&) = delete;

    // A new shape owned by the caller; null for settings no setter would accept.
    CQV_MivoObjectShape* Generate(const QV_PUZZLE_SETTINGS& settings);

private:
    void Clear();
    // Scaled random integer in [-bound x scale, +bound x scale].
    int Scatter(double bound) const;
    CurveLine* MakeKnobLine(const CurveLine& base, bool vertical, double cell) const;
    CQV_MivoObjectShape* BuildShape() const;
};
