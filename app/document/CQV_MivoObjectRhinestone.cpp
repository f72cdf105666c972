/*
 * Lays out equal round stones along the flattened contours of a source, or in horizontal rows
 * inside them, and turns every accepted stone into a circular subpath with a picture drawn over
 * it. BuildFrom flattens the outline and PlaceStones picks the layout; both layouts offer
 * candidate centres to TryAddStone, which spends one attempt and refuses points that Crowds finds
 * too near. The stone lists, their grid cells and the remembered neighbourhoods must change
 * together, so lists are emptied through ClearStones. m_Pitch has to be set before the first
 * candidate, because the grid is measured in it.
 */
#include "app/document/CQV_MivoObjectRhinestone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/document/CQV_MivoCompanion_p.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/geometry/QV_Clipper.h"

namespace {

using namespace mivo_draw_flags;

// Converts stone sizes in mm to 1/96 inch: a 3 mm stone is about 11.34 units wide.
constexpr double kUnitsPerMm = 96.0 / 25.4;
// Settings read from files may ask for stones far too small for their design; beyond
// this many (a contour of some 150 m at 3 mm) the placement would not end in any
// useful time.
constexpr double kMaxStones = 5.0e4;
// Attempts per estimated stone for the layout (a failed attempt steps on by a tenth of
// a unit) and for all the spacing trials before it, with a floor for small layouts whose
// corners crowd. Each trial costs a few attempts of its own.
constexpr double kPlacementAttemptsPerStone = 8.0;
constexpr double kAdjustAttemptsPerStone = 64.0;
// This floor decides the placement budget up to 25000 estimated stones (8 x 25000) and the trial
// budget up to 3125 (64 x 3125).
constexpr double kMinAttempts = 200000.0;
// Charged up front for each spacing trial, so that trials on a contour with fewer than two points,
// which make no attempts, still use up the budget.
constexpr int64_t kTrialCost = 16;

// Adds up the straight distances between neighbouring points. The gap from the last point back to
// the first is not added, so a closed contour is measured in full when it repeats its first point.
double ContourLength(const CQV_MivoSubPath* sp)
{
    double length = 0.0;
    for (size_t i = 1; i < sp->m_Points.size(); ++i)
        length += std::hypot(sp->m_Points[i]->x - sp->m_Points[i - 1]->x,
                             sp->m_Points[i]->y - sp->m_Points[i - 1]->y);
    return length;
}

}  // namespace

CQV_MivoObjectRhinestone::CQV_MivoObjectRhinestone() { m_Type = kMivoTypeRhinestone; }

CQV_MivoObjectRhinestone::~CQV_MivoObjectRhinestone()
{
    delete m_pWork;
    delete m_pTemplate;
}

CQV_MivoObject* CQV_MivoObjectRhinestone::Clone(int flags, int attrFlags)
{
    auto* n = Mivo_CloneCompanionBase(*this, new CQV_MivoObjectRhinestone(), flags, attrFlags);
    if (m_pTemplate)
        n->m_pTemplate = m_pTemplate->Clone(1, 0xFFFF);
    // The grid cells are not copied with the stones: a new layout starts with ClearStones, which
    // empties both.
    n->m_Settings = m_Settings;
    n->m_Stones = m_Stones;
    n->m_Pitch = m_Pitch;
    n->m_TemplateOffsetX = m_TemplateOffsetX;
    n->m_TemplateOffsetY = m_TemplateOffsetY;
    return n;
}

// ---------------------------------------------------------------- building

bool CQV_MivoObjectRhinestone::BuildFrom(CQV_MivoObject* source, const CQV_MivoRhinestoneSettings* settings)
{
    // Recorded before the checks, so a call that returns false has still changed the source that
    // UpdateRhinestone goes by.
    m_pSource = source;
    SetSelectionSource(source);
    if (!source || !settings)
        return false;
    // BuildStoneGeometry appends its circles to m_PathList, so the old geometry has to go first.
    ClearGeometry();
    ClearStones(m_Stones);
    m_Settings = *settings;
    delete m_pWork;
    m_pWork = new CQV_MivoObjectShape();
    int64_t contours = 0;
    if (CQV_MivoPathList* visible = source->GetPathList(4)) {
        for (const CQV_MivoSubPath* sp : visible->SubPaths()) {
            m_pWork->m_PathList.AddSubPath(sp->FlattenNodesCopy(false, 5.0, 1.0));
            ++contours;
        }
    }
    m_pWork->m_PathList.UpdateBounds();
    m_pWork->RecomputeBounds();
    // By now the former stones are gone, so a source without contours leaves the object empty. A
    // result of true means there was an outline, not that stones were placed: PlaceStones may
    // still give up.
    if (contours == 0)
        return false;
    // Must come before PlaceStones, which ends by mixing m_FillColor into the stone picture.
    source->CopyAttributesTo(this, 3);
    PlaceStones();
    return true;
}

namespace {
// Rounds down rather than towards zero: with a pitch of 10, x = -3 belongs to cell -1, while
// truncation would put it in cell 0 together with x = 3. Crowds computes its cell in the same way
// and the two must stay alike.
std::pair<int64_t, int64_t> StoneCell(double x, double y, double pitch)
{
    return {static_cast<int64_t>(std::floor(x / pitch)), static_cast<int64_t>(std::floor(y / pitch))};
}
}  // namespace

// The address of the list tells which grid belongs to it; a list other than m_Stones is taken for
// the trial list. The neighbourhood holds pointers into the map, so it must be marked invalid
// whenever the map is cleared.
void CQV_MivoObjectRhinestone::ClearStones(std::vector<CQV_Rect<double>>& list)
{
    list.clear();
    (&list == &m_Stones ? m_MainCells : m_TrialCells).clear();
    (&list == &m_Stones ? m_MainNear : m_TrialNear).valid = false;
}

bool CQV_MivoObjectRhinestone::Crowds(const std::vector<CQV_Rect<double>>& list, double x, double y) const
{
    // The slack keeps rounding from refusing stones exactly one pitch apart. With a pitch of 12, a
    // centre 11.98 away crowds and one 11.995 away does not.
    const double limit = m_Pitch - 0.01;
    // Every attempt of a layout comes here, hundreds of thousands for a long contour: the
    // stones are read through plain pointers, not one container call per stone.
    const CQV_Rect<double>* stones = list.data();
    const size_t placed = list.size();
    // Along a contour the candidates step away from the stone placed last, which crowds
    // most of them: it is looked at before the grid is.
    if (placed != 0) {
        const CQV_Rect<double>& s = stones[placed - 1];
        if (std::hypot((s.left + s.right) / 2.0 - x, (s.top + s.bottom) / 2.0 - y) < limit)
            return true;
    }
    const bool main = &list == &m_Stones;
    const StoneCells& cells = main ? m_MainCells : m_TrialCells;
    // Each list has its own neighbourhood, since a spacing trial may check the same point against
    // both lists in turn.
    NearCells& near = main ? m_MainNear : m_TrialNear;
    const int64_t cx = static_cast<int64_t>(std::floor(x / m_Pitch));
    const int64_t cy = static_cast<int64_t>(std::floor(y / m_Pitch));
    // Looked up again only when the candidate enters another cell. With a pitch of 12 the point
    // (25, 7) is in cell (2, 0), so columns 1 to 3 and rows -1 to 1 are gathered.
    if (!near.valid || near.centre.first != cx || near.centre.second != cy) {
        near.count = 0;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                // Cells without stones are left out, so count may stay below nine; TryAddStone
                // appends a neighbouring cell that comes into being later.
                auto it = cells.find({cx + dx, cy + dy});
                if (it != cells.end())
                    near.lists[near.count++] = &it->second;
            }
        near.centre = {cx, cy};
        near.valid = true;
    }
    for (int k = 0; k < near.count; ++k) {
        // Read afresh on every call, because adding a stone to a cell may move the storage of its
        // vector.
        const size_t* ids = near.lists[k]->data();
        const size_t n = near.lists[k]->size();
        for (size_t j = 0; j < n; ++j) {
            const CQV_Rect<double>& s = stones[ids[j]];
            if (std::hypot((s.left + s.right) / 2.0 - x, (s.top + s.bottom) / 2.0 - y) < limit)
                return true;
        }
    }
    return false;
}

// Answers true only when the stone was added. With checkMain a trial stone must also keep clear of
// the stones already laid on earlier contours.
bool CQV_MivoObjectRhinestone::TryAddStone(std::vector<CQV_Rect<double>>& list, bool checkMain, double x, double y)
{
    if (m_nAttemptsLeft <= 0)
        return false;
    // Counted before the tests, so refused candidates use up the budget too; this is what ends a
    // walk in which everything crowds.
    --m_nAttemptsLeft;
    // The grid needs finite cells; such a point is no place for a stone anyway.
    if (!std::isfinite(x / m_Pitch) || !std::isfinite(y / m_Pitch) || std::fabs(x / m_Pitch) > 1e15 ||
        std::fabs(y / m_Pitch) > 1e15)
        return false;
    if (Crowds(list, x, y) || (checkMain && &list != &m_Stones && Crowds(m_Stones, x, y)))
        return false;
    const double half = m_Settings.m_Size * kUnitsPerMm / 2.0;
    const bool main = &list == &m_Stones;
    StoneCells& cells = main ? m_MainCells : m_TrialCells;
    const std::pair<int64_t, int64_t> cell = StoneCell(x, y, m_Pitch);
    const auto [it, made] = cells.try_emplace(cell);
    // The size is read before the rectangle is appended below, so it is the index that rectangle
    // will get.
    it->second.push_back(list.size());
    // A cell new to the map joins the remembered neighbourhood when it lies in it.
    NearCells& near = main ? m_MainNear : m_TrialNear;
    // Only a new cell is added: one that existed before is already among the nine lists and would
    // otherwise be searched twice.
    if (made && near.valid && near.count < 9 && std::llabs(cell.first - near.centre.first) <= 1 &&
        std::llabs(cell.second - near.centre.second) <= 1)
        near.lists[near.count++] = &it->second;
    list.push_back(CQV_Rect<double>(x - half, y - half, x + half, y + half));
    return true;
}

// Every way out ends in BuildStoneGeometry, so even a layout that was given up gets a fresh
// template, though no circles.
void CQV_MivoObjectRhinestone::PlaceStones()
{
    ClearStones(m_Stones);
    m_Pitch = m_Settings.GetPitch();
    // Written as a negation so that a NaN pitch is refused as well.
    if (!(m_Pitch > 0.0) || !std::isfinite(m_Pitch)) {
        BuildStoneGeometry();
        return;
    }
    const CQV_Rect<double>& b = m_pWork->m_Bounds;
    double outline = 0.0;
    for (const CQV_MivoSubPath* sp : m_pWork->m_PathList.SubPaths())
        outline += ContourLength(sp);
    const double rows = (b.bottom - b.top) / m_Pitch + 1.0, columns = (b.right - b.left) / m_Pitch + 1.0;
    // For a fill this is the count for the whole bounding box: 100 high and 50 wide at a pitch of
    // 10 gives 11 x 6 = 66 stones, however little of the box the shape covers.
    const double estimate = m_Settings.m_Fill ? rows * columns : outline / m_Pitch + 1.0;
    if (!std::isfinite(estimate) || estimate > kMaxStones) {
        BuildStoneGeometry();
        return;
    }
    // One budget serves all contours of the layout; the trials of AutoAdjust draw on a second one.
    m_nAttemptsLeft = static_cast<int64_t>(std::max(kMinAttempts, kPlacementAttemptsPerStone * estimate));
    m_nAdjustAttemptsLeft = static_cast<int64_t>(std::max(kMinAttempts, kAdjustAttemptsPerStone * estimate));
    if (m_Settings.m_Fill)
        PlaceFill();
    else
        for (const CQV_MivoSubPath* sp : m_pWork->m_PathList.SubPaths())
            PlaceAlongContour(sp);
    // Out of attempts: no layout rather than one that stops half-way round.
    if (m_nAttemptsLeft <= 0)
        ClearStones(m_Stones);
    BuildStoneGeometry();
}

void CQV_MivoObjectRhinestone::PlaceAlongContour(const CQV_MivoSubPath* contour)
{
    // The spacing is settled on the trial list first, then the same walk is repeated into
    // m_Stones. That second walk needs no checkMain, as its list already holds the earlier
    // contours' stones.
    const double adjust = m_Settings.m_AutoAdjust ? AutoAdjust(contour) : 0.0;
    WalkContour(contour, m_Stones, false, adjust);
}

// Places stones along the contour into the list; answers the arc length from the
// contour's start to the last stone placed.
double CQV_MivoObjectRhinestone::WalkContour(const CQV_MivoSubPath* contour, std::vector<CQV_Rect<double>>& list,
                                            bool checkMain, double adjust)
{
    const std::vector<CQV_MivoPoint*>& pts = contour->m_Points;
    if (pts.size() < 2)
        return 0.0;
    // The result is ignored: if the start is crowded, distances are still measured from it.
    TryAddStone(list, checkMain, pts[0]->x, pts[0]->y);
    double used = 0.0;
    double fromStone = 0.0;  // arc length from the last stone to the current segment's start
    double t = m_Pitch;
    const double step = 0.1;
    for (size_t i = 1; i < pts.size() && m_nAttemptsLeft > 0; ++i) {
        const double ax = pts[i - 1]->x, ay = pts[i - 1]->y;
        const double len = std::hypot(pts[i]->x - ax, pts[i]->y - ay);
        // Repeated points give a segment of no length, which would divide by zero below.
        if (len > 0.0) {
            // With pitch 10, no adjustment and a first segment of 25, stones land at f = 0.4 and
            // 0.8. fromStone goes from 0 to -10 and -20, then becomes 5 at the segment's end, so
            // the next stone is due 5 into the following segment.
            for (double want = adjust + t; want <= fromStone + len && m_nAttemptsLeft > 0; want = adjust + t) {
                const double f = (want - fromStone) / len;
                if (TryAddStone(list, checkMain, ax + (pts[i]->x - ax) * f, ay + (pts[i]->y - ay) * f)) {
                    used += want;
                    fromStone -= want;
                    t = m_Pitch;
                } else {
                    // Round a bend the straight distance is shorter than the arc, so the candidate
                    // slides on until it is clear. t is kept across segments, and the search
                    // carries on past a corner.
                    t += step;
                }
            }
        }
        fromStone += len;
    }
    return used;
}

// Walks the contour once per candidate offset on the trial list and answers the offset whose
// closing gap comes nearest to one full step. An unknown mode or a pitch below 0.5 gives 0, the
// plain pitch.
double CQV_MivoObjectRhinestone::AutoAdjust(const CQV_MivoSubPath* contour)
{
    const int mode = m_Settings.m_AdjustMode;
    if (mode < 0 || mode > 2)
        return 0.0;
    // Huge stones from a file would ask for billions of candidates; the attempt budget
    // ends the trials long before this bound.
    const double twice = std::min(2.0 * m_Pitch, 1.0e12);
    const int64_t n = static_cast<int64_t>(twice);
    if (n <= 0)
        return 0.0;
    // With a range of 20 and a pitch of 10, n is 20 and s is 0.1: mode 0 tries 40 offsets from
    // -1.9 to 2.0, mode 1 goes down to -1.9 and mode 2 up to 1.9.
    const double s = static_cast<double>(m_Settings.m_AdjustRange) / 100.0 * m_Pitch / static_cast<double>(n);
    // Mode 0 tries 0, -s … -(n-1)s, then s … ns; mode 1 the shorter, mode 2 the longer side.
    const int64_t count = mode == 0 ? 2 * n : n;
    auto candidateAt = [&](int64_t i) {
        if (mode == 2)
            return s * static_cast<double>(i);
        return i < n ? -s * static_cast<double>(i) : s * static_cast<double>(i - n + 1);
    };
    const double length = ContourLength(contour);
    double best = 0.0, bestMisfit = std::numeric_limits<double>::infinity();
    // WalkContour counts down m_nAttemptsLeft, so the layout's own budget is set aside here and
    // put back after the trials.
    const int64_t mainAttemptsLeft = m_nAttemptsLeft;
    for (int64_t i = 0; i < count && m_nAdjustAttemptsLeft > 0; ++i) {
        const double candidate = candidateAt(i);
        ClearStones(m_TrialStones);
        m_nAttemptsLeft = m_nAdjustAttemptsLeft - kTrialCost;
        const double used = WalkContour(contour, m_TrialStones, true, candidate);
        m_nAdjustAttemptsLeft = m_nAttemptsLeft;
        if (m_nAdjustAttemptsLeft <= 0)
            break;  // an unfinished trial says nothing about its fit
        // On a closed contour of length 100 with pitch 10 and the last stone at 90, the gap of 10
        // equals one step and the misfit is 0. At length 96 the gap is 6 and the misfit 4.
        const double misfit = std::fabs(length - used - (candidate + m_Pitch));
        // A strict comparison, so among equal fits the offset tried first wins, which is the one
        // nearer to 0 on its side.
        if (misfit < bestMisfit) {
            bestMisfit = misfit;
            best = candidate;
        }
        if (misfit < 1.0)
            break;
    }
    ClearStones(m_TrialStones);
    m_nAttemptsLeft = mainAttemptsLeft;
    return best;
}

// Cuts one horizontal line per row with the outline and spreads stones evenly over each piece that
// lies inside. A coordinate that cannot be converted ends the fill.
void CQV_MivoObjectRhinestone::PlaceFill()
{
    ClipperLib::Paths polygons;
    for (const CQV_MivoSubPath* sp : m_pWork->m_PathList.SubPaths()) {
        ClipperLib::Path path;
        for (const CQV_MivoPoint* p : sp->m_Points) {
            ClipperLib::IntPoint ip;
            if (!QV_ClipperToInt(p->x, kQvClipperScale, ip.X) || !QV_ClipperToInt(p->y, kQvClipperScale, ip.Y))
                return;
            path.push_back(ip);
        }
        if (path.size() >= 3)
            polygons.push_back(path);
    }
    if (!QV_ClipperClean(polygons) || polygons.empty())
        return;
    const CQV_Rect<double>& b = m_pWork->m_Bounds;
    const double height = b.bottom - b.top;
    const int64_t rows = static_cast<int64_t>(height / m_Pitch);
    if (rows < 0)
        return;
    // rows counts the gaps, so there is one line more. A height of 109 at pitch 10 gives 10 gaps
    // of 10.5, and the lines run from 2 below the top to 2 above the bottom. With no gap, a single
    // line is placed 2 below the top.
    const double rowStep = rows > 0 ? (height - 4.0 - m_Pitch * static_cast<double>(rows)) / static_cast<double>(rows) + m_Pitch : 0.0;
    for (int64_t k = 0; k <= rows; ++k) {
        const double y = b.top + 2.0 + static_cast<double>(k) * rowStep;
        ClipperLib::Path line(2);
        // The line reaches 48 units past the box on both sides, so its ends lie outside the shape.
        if (!QV_ClipperToInt(b.right + 48.0, kQvClipperScale, line[0].X) ||
            !QV_ClipperToInt(y, kQvClipperScale, line[0].Y) ||
            !QV_ClipperToInt(b.left - 48.0, kQvClipperScale, line[1].X))
            return;
        line[1].Y = line[0].Y;
        ClipperLib::Clipper clipper;
        if (!QV_ClipperAddPaths(clipper, ClipperLib::Paths{line}, ClipperLib::ptSubject, false) ||
            !QV_ClipperAddPaths(clipper, polygons, ClipperLib::ptClip, true))
            continue;
        // Clipper returns open paths through a PolyTree, not through a plain list of paths.
        ClipperLib::PolyTree tree;
        if (!QV_ClipperExecute(clipper, ClipperLib::ctIntersection, tree))
            continue;
        ClipperLib::Paths open;
        ClipperLib::OpenPathsFromPolyTree(tree, open);
        for (const ClipperLib::Path& seg : open) {
            if (seg.size() < 2)
                continue;
            // Stones sit on the clipped segment, whose row height is on the clipper's grid.
            const double rowY = QV_ClipperToDouble(seg.front().Y);
            double x0 = QV_ClipperToDouble(seg.front().X), x1 = QV_ClipperToDouble(seg.back().X);
            if (x0 > x1)
                std::swap(x0, x1);
            const double d = x1 - x0;
            const int64_t m = static_cast<int64_t>(d / m_Pitch);
            // Stretches the step so that stones sit on both ends: a piece of 35 at pitch 10 has m
            // = 3 and a step of 11.67. A piece shorter than the pitch gets one stone at its left
            // end.
            const double step = m > 0 ? (d - m_Pitch * static_cast<double>(m)) / static_cast<double>(m) + m_Pitch : 0.0;
            for (int64_t j = 0; j <= m; ++j)
                TryAddStone(m_Stones, false, x0 + static_cast<double>(j) * step, rowY);
        }
    }
}

// ---------------------------------------------------------------- stone geometry

void CQV_MivoObjectRhinestone::BuildStoneGeometry()
{
    delete m_pTemplate;
    m_pTemplate = nullptr;
    CQV_MivoRhinestoneStone* stone = m_Settings.m_pStone;
    // Without a stone picture no circles are made either, and Draw has nothing to show.
    if (!stone || !stone->m_pObject)
        return;
    m_pTemplate = stone->m_pObject->Clone(1, 0xFFFF);
    for (CQV_MivoObject* child : m_pTemplate->m_Children) {
        CQV_Color c;
        child->GetFillColor(c);
        // Pure white parts of the picture keep their colour; the others move halfway to the fill,
        // so a channel of 0.2 under a fill of 1.0 becomes 0.6.
        if (c.fRed == 1.0 && c.fGreen == 1.0 && c.fBlue == 1.0)
            continue;
        child->SetFillColor(CQV_Color((c.fRed + m_FillColor.fRed) / 2.0, (c.fGreen + m_FillColor.fGreen) / 2.0,
                                      (c.fBlue + m_FillColor.fBlue) / 2.0));
    }
    if (!m_Stones.empty()) {
        // All stones have the same size, so the first one sets the scale for the shared template.
        const CQV_Rect<double>& first = m_Stones.front();
        const double w = (first.right - first.left) / 96.0, h = (first.bottom - first.top) / 96.0;
        double tw = 0.0, th = 0.0;
        m_pTemplate->GetSize(&tw, &th);
        double fw = w, fh = h;
        if (tw > 0.0 && th > 0.0) {
            if (m_pTemplate->m_Name.IsEqual("Stone Sq.svg")) {
                // This picture is sized by its diagonal, to keep its corners within the circle: a
                // square one in a stone 0.1 inch wide gets sides of about 0.071.
                const double diagonal = std::hypot(tw, th);
                fw = tw * w / diagonal;
                fh = th * w / diagonal;
            } else {
                // Keeps the proportions: a 2 x 1 picture in a 0.1 inch stone becomes 0.1 x 0.05.
                const double k = std::min(w / tw, h / th);
                fw = tw * k;
                fh = th * k;
            }
            m_pTemplate->SetSize(fw, fh);
        }
        m_pTemplate->SetPosition((w - fw) / 2.0, (h - fh) / 2.0);
        m_TemplateOffsetX = (w - fw) / 2.0;
        // Draw adds these offsets to the first point of each circle, which is its leftmost point
        // at mid-height. That is why y goes up by half the picture's height while x takes just the
        // spare margin.
        m_TemplateOffsetY = -fh / 2.0;
    }
    // About 0.5523, the usual control point distance, as a share of the radius, for drawing a
    // quarter circle with one cubic curve.
    const double kappa = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);
    for (const CQV_Rect<double>& s : m_Stones) {
        const double cx = (s.left + s.right) / 2.0, cy = (s.top + s.bottom) / 2.0;
        const double r = (s.right - s.left) / 2.0, k = kappa * r;
        // The circle must start at its left end, since Draw places the picture from this point.
        m_PathList.MoveTo(2, cx - r, cy);
        m_PathList.CurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
        m_PathList.CurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
        m_PathList.CurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
        m_PathList.CurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
        m_PathList.EndPath(1);
    }
    m_PathList.SavePositions();
    m_PathList.UpdateBounds();
    RecomputeBounds();
}

// ---------------------------------------------------------------- stand-alone stone

bool CQV_MivoObjectRhinestone::SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool)
{
    // Null settings keep the present ones and rebuild the stone from them.
    if (settings)
        m_Settings = *settings;
    ClearStones(m_Stones);
    ClearGeometry();
    double x = 0.0, y = 0.0;
    GetPosition(&x, &y);
    m_Pitch = m_Settings.GetPitch();
    const double half = m_Settings.m_Size * kUnitsPerMm / 2.0;
    m_nAttemptsLeft = 1;  // the one stone
    // The position is in inches and marks the top left corner, so half a stone is added to reach
    // the centre: at x = 1 a 3 mm stone is centred at about 101.67 and its left edge is at 96.
    TryAddStone(m_Stones, false, x * 96.0 + half, y * 96.0 + half);
    BuildStoneGeometry();
    SetPosition(x, y);
    return true;
}

void CQV_MivoObjectRhinestone::UpdateRhinestone()
{
    if (m_pSource) {
        BuildFrom(m_pSource, &m_Settings);
        return;
    }
    RecomputeBounds();
    const double width = GetWidth();
    // A stand-alone stone takes its size from its present width, so scaling the object changes the
    // setting: 0.5 inch becomes 12.7 mm. A width of zero leaves the size as it was.
    if (width > 0.0)
        m_Settings.m_Size = width * 25.4;
    CQV_MivoRhinestoneSettings settings = m_Settings;
    SetRhinestone(&settings, true);
}

// ---------------------------------------------------------------- drawing

int CQV_MivoObjectRhinestone::Draw(CQV_MivoGfxContext& ctx, uint64_t flags, const CQV_Color* A, const CQV_Color*)
{
    if (!m_pTemplate || !(flags & (kStroke | kFill | kCutColours)))
        return 0;
    ctx.SaveState();
    const double alpha = (flags & kDimmed) ? g_MivoDimOpacity : 1.0;
    ctx.SetColorRGBAlpha(A ? *A : CQV_Color(0u), alpha);
    if (flags & kCutColours)
        Mivo_SetCompanionCutColour(ctx, *this, flags);
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        if (sp->m_State == 2 && (m_Style == 2 || m_Style == 3))
            continue;
        sp->Stroke(ctx);
    }
    ctx.RestoreState();
    // With either flag the circles drawn above are all there is; the stone pictures are left out.
    if (flags & (kKeepRhinestones | 0x800))
        return 0;
    for (const CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        const CQV_MivoPoint* start = sp->GetFirstPoint();
        if (!start)
            continue;
        // One template is moved from stone to stone, so it ends up at the last one drawn. Path
        // points are in 1/96 inch and positions in inches, hence the division.
        m_pTemplate->SetPosition(start->x / 96.0 + m_TemplateOffsetX, start->y / 96.0 + m_TemplateOffsetY);
        m_pTemplate->Draw(ctx, 6, nullptr, nullptr);
    }
    return 0;
}
