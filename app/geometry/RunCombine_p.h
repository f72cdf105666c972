#pragma once
// The combination of two run lists under a mode, shared by the real and the integer lines:
// the x axis is cut at every run bound of either list and each piece is emitted per the mode.

#include <algorithm>
#include <vector>

// Runs are read through run(i, startX, endX, startValue, endValue); emit(startX, endX,
// startValue, endValue) appends. Both lists have runs.
template <typename X, typename RunA, typename RunB, typename Emit>
void CombineRunLists(int countA, const RunA& runA, int countB, const RunB& runB, int mode, const Emit& emit)
{
    // Each list's bounds come in order when its runs do, as every line builds them:
    // merged, they are the sorted bounds without a sort, whose every comparison a debug
    // build calls. A list out of order, or a bound that is not a number, is sorted as
    // before. The buffers stay from one call to the next: a band combines lines for
    // every row it paints.
    thread_local std::vector<X> bounds, mergedBounds;
    const size_t countBoundsA = 2 * static_cast<size_t>(countA);
    const size_t total = countBoundsA + 2 * static_cast<size_t>(countB);
    bounds.resize(total);
    mergedBounds.resize(total);
    X* const raw = bounds.data();
    X s, e;
    double sv, ev;
    for (int i = 0; i < countA; i++) {
        runA(i, s, e, sv, ev);
        raw[2 * i] = s;
        raw[2 * i + 1] = e;
    }
    for (int i = 0; i < countB; i++) {
        runB(i, s, e, sv, ev);
        raw[countBoundsA + 2 * i] = s;
        raw[countBoundsA + 2 * i + 1] = e;
    }
    bool inOrder = true;
    for (size_t i = 0; inOrder && i + 1 < total; i++) {
        inOrder = i + 1 == countBoundsA || raw[i] <= raw[i + 1];
    }
    X* cuts = raw;
    if (inOrder) {
        // Of equal bounds the first list's comes first; the same bounds come out either way.
        cuts = mergedBounds.data();
        size_t i = 0, j = countBoundsA, k = 0;
        while (i < countBoundsA && j < total) {
            cuts[k++] = raw[j] < raw[i] ? raw[j++] : raw[i++];
        }
        while (i < countBoundsA) {
            cuts[k++] = raw[i++];
        }
        while (j < total) {
            cuts[k++] = raw[j++];
        }
    } else {
        std::sort(raw, raw + total);
    }
    size_t cutCount = 0;
    for (size_t i = 0; i < total; i++) {
        if (cutCount == 0 || !(cuts[cutCount - 1] == cuts[i])) {
            cuts[cutCount++] = cuts[i];
        }
    }
    int ia = 0, ib = 0;
    // The value of a list over [a, b]: the run holding a (start included, end excluded).
    auto valueOver = [](int count, const auto& run, int& index, X a, X b, double& va, double& vb) {
        X rs, re;
        double rsv, rev;
        while (index < count) {
            run(index, rs, re, rsv, rev);
            if (re > a) {
                break;
            }
            index++;
        }
        if (index >= count) {
            return false;
        }
        if (!(rs <= a)) {
            return false;
        }
        const double span = static_cast<double>(re) - static_cast<double>(rs);
        auto at = [&](X x) {
            if (x == rs) {
                return rsv;
            }
            if (x == re) {
                return rev;
            }
            const double t = (static_cast<double>(x) - static_cast<double>(rs)) / span;
            return rsv + t * (rev - rsv);
        };
        va = at(a);
        vb = at(b);
        return true;
    };
    for (size_t k = 0; k + 1 < cutCount; k++) {
        const X a = cuts[k], b = cuts[k + 1];
        double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        const bool inA = valueOver(countA, runA, ia, a, b, a0, a1);
        const bool inB = valueOver(countB, runB, ib, a, b, b0, b1);
        switch (mode) {
        case 0:
            if (inA || inB) {
                emit(a, b, a0 + b0, a1 + b1);
            }
            break;
        case 1:
            if (inA && inB) {
                emit(a, b, a0 * b0, a1 * b1);
            }
            break;
        case 2:
            if (inA) {
                emit(a, b, a0 - b0, a1 - b1);
            }
            break;
        case 3:
            if (inA != inB) {
                emit(a, b, inA ? a0 : b0, inA ? a1 : b1);
            }
            break;
        default:
            return;
        }
    }
}

// Line::Combine for a line class with runs (startX, endX, startValue, endValue), CopyRuns of
// its own kind and PushRun(startX, endX, startValue, endValue): the empty-input rules, then
// the cut walk. out is cleared first and differs from both inputs.
template <typename X, typename Line> void CombineLines(Line& out, const Line& first, const Line& second, int mode)
{
    out.Clear();
    if (first.runCount <= 0) {
        if (second.runCount > 0 && (mode == 0 || mode == 3)) {
            out.CopyRuns(second);
        }
        return;
    }
    if (second.runCount <= 0) {
        if (mode == 0 || mode == 2 || mode == 3) {
            out.CopyRuns(first);
        }
        return;
    }
    auto reader = [](const Line& l) {
        return [&l](int i, X& s, X& e, double& sv, double& ev) {
            s = l.runs[i].startX;
            e = l.runs[i].endX;
            sv = l.runs[i].startValue;
            ev = l.runs[i].endValue;
        };
    };
    CombineRunLists<X>(first.runCount, reader(first), second.runCount, reader(second), mode,
                       [&out](X a, X b, double va, double vb) { out.PushRun(a, b, va, vb); });
}
