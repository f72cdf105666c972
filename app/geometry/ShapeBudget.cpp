// The work budget of the sweeps: an arrangement whose crossings would keep a sweep busy for
// more than a few seconds is refused before it starts, and one that gets there all the same
// is stopped, with the reason kept in words for the caller to show.
#include "app/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

thread_local const char* t_Refusal = nullptr;

constexpr const char* kTooManyCrossings =
    "These shapes have too many crossing edges to work on in reasonable time. Simplify them or split them "
    "into smaller parts, then try again.";
constexpr const char* kTooManyEdges =
    "These shapes have too many points to work on in reasonable time. Simplify them or split them into "
    "smaller parts, then try again.";

// Horizontal lines the estimate samples the arrangement at.
constexpr int kSampleLines = 17;
constexpr size_t kHeightSample = 4096;

struct Span {
    double y0, x0, y1, x1;  // y0 < y1
};

struct Level {
    double y, x0, x1;  // x0 < x1
};

// Calls level with each level edge and span with each other edge, as a span from its top
// to its bottom and the height of its tail.
template <typename L, typename S> void ForEachEdge(const Shape* s, const L& level, const S& span)
{
    if (!s) {
        return;
    }
    for (int i = 0; i < s->EdgeCount(); i++) {
        const SHAPE_EDGE& e = s->Edge(i);
        if (e.tail < 0 || e.head < 0) {
            continue;
        }
        const SHAPE_POINT& t = s->Point(e.tail);
        const SHAPE_POINT& h = s->Point(e.head);
        if (t.y == h.y) {
            if (t.x != h.x) {
                level(Level{t.y, std::min(t.x, h.x), std::max(t.x, h.x)});
            }
            continue;
        }
        span(t.y < h.y ? Span{t.y, t.x, h.y, h.x} : Span{h.y, h.x, t.y, t.x}, t.y);
    }
}

double XAt(const Span& s, double y)
{
    return s.x0 + (s.x1 - s.x0) * ((y - s.y0) / (s.y1 - s.y0));
}

// Pairs out of order in v (i < j, v[i] > v[j]), counted by merge sort; v is sorted after.
uint64_t Inversions(std::vector<double>& v, std::vector<double>& scratch)
{
    uint64_t count = 0;
    const size_t n = v.size();
    scratch.resize(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if (v[j] < v[i]) {
                    count += mid - i;
                    scratch[k++] = v[j++];
                } else {
                    scratch[k++] = v[i++];
                }
            }
            while (i < mid) {
                scratch[k++] = v[i++];
            }
            while (j < hi) {
                scratch[k++] = v[j++];
            }
        }
        v.swap(scratch);
    }
    return count;
}

}  // namespace

uint64_t Shape::CrossingsAtLeast(const Shape* a, const Shape* b, uint64_t enough)
{
    // Two straight edges that cross both of two horizontal lines and change order between
    // them cross once in between: the pairs out of order between consecutive sample lines
    // are crossings the sweep will meet. The lines sit at quantiles of the edges' heights,
    // so that they follow where the edges are. A level edge between two lines crosses every
    // edge over both lines whose stretch between them lies within its own.
    std::vector<Level> levels;
    std::vector<double> heights;
    const size_t edges = static_cast<size_t>((a ? a->EdgeCount() : 0) + (b ? b->EdgeCount() : 0));
    heights.reserve(edges);
    // First the heights of the edges that are not level (their tails') and the tallest of them.
    size_t spans = 0;
    double tallest = 0.0;
    auto skipLevel = [](const Level&) {};
    auto addHeight = [&](const Span& sp, double tailY) {
        spans++;
        heights.push_back(tailY);
        // Not std::max: an edge of no real height (not a number) keeps the second walk.
        const double height = sp.y1 - sp.y0;
        if (!(height <= tallest)) {
            tallest = height;
        }
    };
    ForEachEdge(a, skipLevel, addHeight);
    ForEachEdge(b, skipLevel, addHeight);
    if (spans < 2) {
        return 0;
    }
    // Quantiles of a sample of the heights are as good as of them all.
    if (heights.size() > kHeightSample) {
        const size_t stride = heights.size() / kHeightSample;
        for (size_t k = 0; k < kHeightSample; k++) {
            heights[k] = heights[k * stride];
        }
        heights.resize(kHeightSample);
    }
    // Only the quantiles are read: each is selected in the part above the one before it.
    std::vector<double> lines;
    size_t selected = 0;
    for (int k = 1; k < kSampleLines; k++) {
        const size_t at = heights.size() * static_cast<size_t>(k) / kSampleLines;
        if (at >= selected) {
            std::nth_element(heights.begin() + static_cast<long>(selected), heights.begin() + static_cast<long>(at),
                             heights.end());
            selected = at + 1;
        }
        const double y = heights[at];
        if (lines.empty() || y > lines.back()) {
            lines.push_back(y);
        }
    }
    if (lines.size() < 2) {
        return 0;
    }
    // An edge lower than the narrowest gap reaches over none: no search for it.
    double narrowest = HUGE_VAL;
    for (size_t k = 0; k + 1 < lines.size(); k++) {
        narrowest = std::min(narrowest, lines[k + 1] - lines[k]);
    }
    // No edge reaches over a whole gap: no pair changes order between two lines, and no level
    // edge has a stretch within it. Most arrangements of short edges end here, without the
    // second walk over the edges.
    if (tallest < narrowest) {
        return 0;
    }
    struct Cut {
        double above, below;
    };
    // Each edge goes to the gaps between the lines it crosses, found by search: most edges are
    // short and cross none.
    std::vector<std::vector<Cut>> gaps(lines.size() - 1);
    auto addCuts = [&](const Span& sp, double) {
        if (sp.y1 - sp.y0 < narrowest) {
            return;
        }
        const size_t first = static_cast<size_t>(std::upper_bound(lines.begin(), lines.end(), sp.y0) - lines.begin());
        // Over no whole gap unless it reaches past the line after the first one it crosses.
        if (first + 1 >= lines.size() || !(lines[first + 1] < sp.y1)) {
            return;
        }
        const size_t end = static_cast<size_t>(std::lower_bound(lines.begin() + static_cast<long>(first) + 2,
                                                                lines.end(), sp.y1) -
                                               lines.begin());
        for (size_t k = first; k + 1 < end; k++) {
            gaps[k].push_back({XAt(sp, lines[k]), XAt(sp, lines[k + 1])});
        }
    };
    // The level edges, in the same walk.
    levels.reserve(edges / 2);
    auto addLevel = [&](const Level& l) { levels.push_back(l); };
    ForEachEdge(a, addLevel, addCuts);
    ForEachEdge(b, addLevel, addCuts);
    // The level edges strictly between two consecutive lines, grouped by gap: their order
    // within a gap does not change the count.
    std::vector<size_t> levelStart(gaps.size() + 1, 0);
    std::vector<size_t> gapOf(levels.size());
    for (size_t i = 0; i < levels.size(); i++) {
        const size_t at = static_cast<size_t>(std::lower_bound(lines.begin(), lines.end(), levels[i].y) - lines.begin());
        gapOf[i] = at >= 1 && at < lines.size() && lines[at] > levels[i].y ? at - 1 : gaps.size();
        if (gapOf[i] < gaps.size()) {
            levelStart[gapOf[i] + 1]++;
        }
    }
    for (size_t k = 0; k < gaps.size(); k++) {
        levelStart[k + 1] += levelStart[k];
    }
    std::vector<Level> byGap(levelStart[gaps.size()]);
    {
        std::vector<size_t> fill(levelStart.begin(), levelStart.end() - 1);
        for (size_t i = 0; i < levels.size(); i++) {
            if (gapOf[i] < gaps.size()) {
                byGap[fill[gapOf[i]]++] = levels[i];
            }
        }
    }
    std::vector<double> order, scratch, lows, highs;
    uint64_t found = 0;
    for (size_t k = 0; k < gaps.size() && found < enough; k++) {
        std::vector<Cut>& cuts = gaps[k];
        std::sort(cuts.begin(), cuts.end(), [](const Cut& p, const Cut& q) {
            return p.above != q.above ? p.above < q.above : p.below < q.below;
        });
        order.clear();
        lows.clear();
        highs.clear();
        for (const Cut& c : cuts) {
            order.push_back(c.below);
            lows.push_back(std::min(c.above, c.below));
            highs.push_back(std::max(c.above, c.below));
        }
        found += Inversions(order, scratch);
        std::sort(lows.begin(), lows.end());
        std::sort(highs.begin(), highs.end());
        // Stretches starting right of x0, less those reaching x1: at least the ones within.
        for (size_t l = levelStart[k]; l < levelStart[k + 1]; l++) {
            const Level* level = &byGap[l];
            const auto right = lows.end() - std::upper_bound(lows.begin(), lows.end(), level->x0);
            const auto beyond = highs.end() - std::lower_bound(highs.begin(), highs.end(), level->x1);
            if (right > beyond) {
                found += static_cast<uint64_t>(right - beyond);
            }
        }
    }
    return found;
}

bool Shape::WithinSweepBudget(const Shape* a, const Shape* b)
{
    const long long edges = (a ? a->EdgeCount() : 0) + (b ? b->EdgeCount() : 0);
    if (edges > kMaxSweepEdges) {
        t_Refusal = kTooManyEdges;
        return false;
    }
    const uint64_t crossings = kSweepWorkBudget / kCrossingWork;
    if (CrossingsAtLeast(a, b, crossings + 1) > crossings) {
        t_Refusal = kTooManyCrossings;
        return false;
    }
    return true;
}

void Shape::NoteRefusedForSize(bool crossings)
{
    t_Refusal = crossings ? kTooManyCrossings : kTooManyEdges;
}

const char* Shape::RefusalForSize()
{
    return t_Refusal;
}

void Shape::ResetRefusal()
{
    t_Refusal = nullptr;
}
