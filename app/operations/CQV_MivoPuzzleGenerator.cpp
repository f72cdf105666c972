/*
 * Builds a jigsaw outline as one shape: a frame, plus an open curved path with knobs for every
 * inner grid line. Generate checks and stores the settings, scatters the grid positions and draws
 * each cell side as a pair of bent curves. MakeKnobLine turns every such pair into four curves
 * with a knob in the middle, and BuildShape joins them to the frame. The order matters, since
 * Scatter and BuildShape read the stored settings and BuildShape reads the finished knob lines.
 * Randomness comes from std::rand, so the same seed and settings repeat the same puzzle.
 */
#include "app/operations/CQV_MivoPuzzleGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "toolkit/core/CQV_Color.h"

namespace {

constexpr double kPuzzleUnits = 96.0;

using PuzzlePt = CQV_Point<double>;

double PuzzleLength(const PuzzlePt& p, const PuzzlePt& q)
{
    return std::hypot(q.x - p.x, q.y - p.y);
}

// from + distance along the direction from -> to; from itself when they coincide.
PuzzlePt PuzzleAlong(const PuzzlePt& from, const PuzzlePt& to, double distance)
{
    // The distance may exceed the gap between the points: from (0, 0) towards (3, 4), a distance
    // of 10 gives (6, 8).
    const double len = PuzzleLength(from, to);
    if (len == 0.0)
        return from;
    return {from.x + (to.x - from.x) / len * distance, from.y + (to.y - from.y) / len * distance};
}

// The largest whole number strictly below half of a cell, so neighbouring grid lines
// scattered towards each other never meet.
int PuzzleHalfCellLimit(double cell)
{
    // A cell of 10 gives 4 and a cell of 11 gives 5; cells of 2 or less give 0 and so cannot be
    // scattered.
    return std::max(0, static_cast<int>(std::ceil(cell / 2.0)) - 1);
}

}  // namespace

// Both ends are included and may come in either order: 5 and -5 give one of 11 values. The count
// hi - lo + 1 has to fit an int.
int Mivo_RandomRange(int hi, int lo)
{
    if (hi < lo)
        std::swap(hi, lo);
    return lo + std::rand() % (hi - lo + 1);
}

bool QV_PUZZLE_SETTINGS::SetWidth(double value)
{
    // The negated comparison also refuses a value that is not a number. As in the other setters, a
    // refusal leaves the field unchanged.
    if (!(value > 0))
        return false;
    width = value;
    return true;
}

bool QV_PUZZLE_SETTINGS::SetHeight(double value)
{
    if (!(value > 0))
        return false;
    height = value;
    return true;
}

bool QV_PUZZLE_SETTINGS::SetCornerRadius(double value)
{
    // Zero is allowed and makes BuildShape use a plain rectangle.
    if (!(value >= 0))
        return false;
    cornerRadius = value;
    return true;
}

bool QV_PUZZLE_SETTINGS::SetRows(int64_t value)
{
    if (value <= 0)
        return false;
    rows = value;
    return true;
}

bool QV_PUZZLE_SETTINGS::SetColumns(int64_t value)
{
    if (value <= 0)
        return false;
    columns = value;
    return true;
}

bool QV_PUZZLE_SETTINGS::SetVariation(double value)
{
    // Zero is allowed and makes every Scatter result 0, which gives an even grid with identical
    // knobs in equal cells.
    if (!(value >= 0))
        return false;
    variation = value;
    return true;
}

CQV_MivoPuzzleGenerator::~CQV_MivoPuzzleGenerator()
{
    Clear();
}

void CQV_MivoPuzzleGenerator::Clear()
{
    // The lists own their lines and the lines own their curves, so the curves go first.
    for (std::vector<CurveLine*>* lines :
         {&m_VerticalBaseLines, &m_HorizontalBaseLines, &m_VerticalKnobLines, &m_HorizontalKnobLines}) {
        for (CurveLine* line : *lines) {
            for (CQV_BezierCurve* c : *line)
                delete c;
            delete line;
        }
        lines->clear();
    }
}

int CQV_MivoPuzzleGenerator::Scatter(double bound) const
{
    // A variation of 10 gives the full bound. A bound of 15 at variation 5 is 7.5, cut to 7, so
    // results run from -7 to 7.
    const int b = static_cast<int>(bound * m_Settings.variation / 10.0);
    return Mivo_RandomRange(b, -b);
}

CQV_MivoObjectShape* CQV_MivoPuzzleGenerator::Generate(const QV_PUZZLE_SETTINGS& settings)
{
    Clear();
    const QV_PUZZLE_SETTINGS& s = settings;
    // Clear has already run, so a refusal leaves no curves from an earlier puzzle. The product is
    // not finite if width, height or variation is infinite, which catches all three in one test.
    if (!(s.width > 0) || !(s.height > 0) || !(s.cornerRadius >= 0) || s.rows <= 0 || s.columns <= 0 ||
        !(s.variation >= 0) || !std::isfinite(s.width * s.height * s.variation))
        return nullptr;
    // Scatter reads the variation from m_Settings, so this has to come before the first call to
    // it.
    m_Settings = settings;
    const double cw = s.width * kPuzzleUnits / static_cast<double>(s.columns);
    const double ch = s.height * kPuzzleUnits / static_cast<double>(s.rows);
    m_CellWidth = cw;
    m_CellHeight = ch;

    // Returns count + 1 positions in whole units, with both outer edges unscattered. With a cell
    // of 96 and a jitter of 2, f is 19, so at variation 10 the first inner line falls between 77
    // and 115.
    auto positions = [&](int64_t count, double cell, double jitter, double total) {
        std::vector<double> p(static_cast<size_t>(count) + 1);
        p[0] = 0;
        const int f = static_cast<int>(jitter * 0.1 * cell);
        const int limit = PuzzleHalfCellLimit(cell);
        for (int64_t i = 1; i < count; ++i) {
            int r = Scatter(f);
            // For a cell of 96 the limit is 47, so the lines at 96 and 192 come no closer than 143
            // and 145.
            r = std::clamp(r, -limit, limit);
            p[static_cast<size_t>(i)] = std::trunc(static_cast<double>(i) * cell + r);
        }
        p[static_cast<size_t>(count)] = std::trunc(total * kPuzzleUnits);
        return p;
    };
    const std::vector<double> X = positions(s.columns, cw, s.columnJitter, s.width);
    const std::vector<double> Y = positions(s.rows, ch, s.rowJitter, s.height);

    // The bend is at most 15 percent of the cell when the variation is 10.
    const int lw = static_cast<int>(0.15 * cw);
    // Starts at 1 because the outer edges belong to the frame; a single column gives no vertical
    // lines.
    for (int64_t m = 1; m < s.columns; ++m) {
        const double x = X[static_cast<size_t>(m)];
        auto* line = new CurveLine();
        for (int64_t i = 0; i < s.rows; ++i) {
            const double y0 = Y[static_cast<size_t>(i)], y1 = Y[static_cast<size_t>(i) + 1];
            // Two curves per cell side meet at the bend D with handles parallel to the line, so
            // the joint is smooth. Their outer ends stay on the grid point, where the horizontal
            // lines pass as well, so the piece corners meet.
            const double D = Scatter(lw);
            const double a = 0.2 * (y1 - y0), mid = y0 + 0.5 * (y1 - y0);
            line->push_back(new CQV_BezierCurve({x, y0}, {x, y0 + a}, {x + D, mid - a}, {x + D, mid}));
            line->push_back(new CQV_BezierCurve({x + D, mid}, {x + D, mid + a}, {x, y1 - a}, {x, y1}));
        }
        m_VerticalBaseLines.push_back(line);
    }
    const int lh = static_cast<int>(0.15 * ch);
    for (int64_t m = 1; m < s.rows; ++m) {
        const double y = Y[static_cast<size_t>(m)];
        auto* line = new CurveLine();
        for (int64_t i = 0; i < s.columns; ++i) {
            const double x0 = X[static_cast<size_t>(i)], x1 = X[static_cast<size_t>(i) + 1];
            const double K = Scatter(lh);
            const double a = 0.2 * (x1 - x0), mid = x0 + 0.5 * (x1 - x0);
            line->push_back(new CQV_BezierCurve({x0, y}, {x0 + a, y}, {mid - a, y + K}, {mid, y + K}));
            line->push_back(new CQV_BezierCurve({mid, y + K}, {mid + a, y + K}, {x1 - a, y}, {x1, y}));
        }
        m_HorizontalBaseLines.push_back(line);
    }
    for (const CurveLine* base : m_VerticalBaseLines)
        m_VerticalKnobLines.push_back(MakeKnobLine(*base, true, cw));
    for (const CurveLine* base : m_HorizontalBaseLines)
        m_HorizontalKnobLines.push_back(MakeKnobLine(*base, false, ch));

    CQV_MivoObjectShape* shape = BuildShape();
    shape->RefreshTransform(0);
    return shape;
}

// Reads the base curves in pairs, one pair per cell side, and leaves them unchanged. The returned
// line belongs to the caller, here the knob lists that Clear empties.
CQV_MivoPuzzleGenerator::CurveLine* CQV_MivoPuzzleGenerator::MakeKnobLine(const CurveLine& base, bool vertical,
                                                                         double cell) const
{
    auto* out = new CurveLine();
    for (size_t k = 0; k + 1 < base.size(); k += 2) {
        const CQV_BezierCurve& c1 = *base[k];
        const CQV_BezierCurve& c2 = *base[k + 1];
        const PuzzlePt M = c1.m_P3;
        CQV_BezierCurve L1, unused, R2;
        // Only the outer half of each curve is kept; the knob replaces the stretch between Q1 and
        // Q2.
        c1.Split(L1, unused, 0.5);
        c2.Split(unused, R2, 0.5);
        const PuzzlePt Q1 = L1.m_P3, Q2 = R2.m_P0;
        // The tip sits across the line on the side away from the bend.
        PuzzlePt T;
        // With the line at 96, its bend at 100 and a cell of 96, the tip lands at 100 - 28.8 =
        // 71.2. A line without a bend takes the minus side.
        if (vertical)
            T = {M.x < c1.m_P0.x ? M.x + 0.3 * cell : M.x - 0.3 * cell, M.y};
        else
            T = {M.x, M.y < c1.m_P0.y ? M.y + 0.3 * cell : M.y - 0.3 * cell};
        const double w = PuzzleLength(Q1, Q2);
        const double d = PuzzleLength(Q2, T);
        CQV_BezierCurve K1, K2;
        K1.m_P0 = Q1;
        K1.m_P3 = T;
        K2.m_P0 = T;
        K2.m_P3 = Q2;
        const int r1 = Scatter(10);
        // This handle starts from the opposite neck point Q2, so the curve leaves Q1 leaning
        // inwards and narrows the neck. It goes 40 percent of the way to the tip, between 30 and
        // 50 percent at variation 10.
        K1.m_P1 = PuzzleAlong(Q2, T, d * (0.4 + r1 / 100.0));
        const int r2 = Scatter(5), r3 = Scatter(15), r4 = Scatter(15);
        // The tip's two handles point opposite ways along the line, each about w long, which
        // swells the head beyond the neck. The shared r2 tilts them together.
        if (vertical) {
            K1.m_P2 = {T.x + r2, M.y - (1 + r3 / 100.0) * w};
            K2.m_P1 = {T.x - r2, M.y + (1 + r4 / 100.0) * w};
        } else {
            K1.m_P2 = {M.x - (1 + r3 / 100.0) * w, T.y + r2};
            K2.m_P1 = {M.x + (1 + r4 / 100.0) * w, T.y - r2};
        }
        const int r5 = Scatter(10);
        K2.m_P2 = PuzzleAlong(Q1, T, PuzzleLength(T, Q1) * (0.4 + r5 / 100.0));
        // Smooth joints: the neighbouring handles line up with the knob's.
        const PuzzlePt awayFromK1 = {2 * Q1.x - K1.m_P1.x, 2 * Q1.y - K1.m_P1.y};
        // Mirroring the knob's handle through Q1 gives the direction, while the old handle length
        // is kept. With Q1 at (0, 0), a knob handle at (3, 4) and a length of 10, the new handle
        // sits at (-6, -8).
        L1.m_P2 = PuzzleAlong(Q1, awayFromK1, PuzzleLength(Q1, L1.m_P2));
        const PuzzlePt awayFromK2 = {2 * Q2.x - K2.m_P2.x, 2 * Q2.y - K2.m_P2.y};
        R2.m_P1 = PuzzleAlong(Q2, awayFromK2, PuzzleLength(Q2, R2.m_P1));
        // BuildShape takes the start point of the first curve alone, so the four must follow each
        // other end to end.
        for (const CQV_BezierCurve* c : {&L1, &K1, &K2, &R2})
            out->push_back(new CQV_BezierCurve(c->m_P0, c->m_P1, c->m_P2, c->m_P3));
    }
    return out;
}

CQV_MivoObjectShape* CQV_MivoPuzzleGenerator::BuildShape() const
{
    auto* shape = new CQV_MivoObjectShape();
    CQV_MivoPathList& list = shape->m_PathList;
    const CQV_Rect<double> frame(0, 0, m_Settings.width * kPuzzleUnits, m_Settings.height * kPuzzleUnits);
    if (m_Settings.cornerRadius != 0)
        list.AddRoundedRect(frame, m_Settings.cornerRadius * kPuzzleUnits);
    else
        list.AddRect(frame);
    for (const std::vector<CurveLine*>* lines : {&m_VerticalKnobLines, &m_HorizontalKnobLines})
        for (const CurveLine* line : *lines) {
            if (line->empty())
                continue;
            // Each grid line becomes an open sub-path of its own, running from one side of the
            // puzzle to the other through all its knobs.
            list.MoveTo(2, line->front()->m_P0.x, line->front()->m_P0.y);
            for (const CQV_BezierCurve* c : *line)
                list.CurveTo(c->m_P1.x, c->m_P1.y, c->m_P2.x, c->m_P2.y, c->m_P3.x, c->m_P3.y);
            list.EndPath(0);
        }
    shape->SetStrokeColor(CQV_Color(COLOR_PRESET_BLACK));
    shape->SetFillColor(CQV_Color(COLOR_PRESET_WHITE));
    shape->SetFillType(0);
    // The bounds are computed after the last curve is in, because knobs and bends add to the path
    // up to that point.
    list.RecomputeBounds();
    shape->OnPathsChanged();
    return shape;
}
