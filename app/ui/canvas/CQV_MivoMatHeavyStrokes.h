#pragma once
// Strokes too costly to draw between two events: a path of very many segments lying
// over one another (a star of 100,000 overlapping spikes takes cairo minutes in one
// stroke). Such a stroke is drawn on a worker into a picture of the view, in pieces of
// a few hundred segments; until it is there the shape shows without its outline, and
// then the mat draws that area again with the picture. Each picture is kept for the
// path, transform and stroke it was drawn from.

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoMatHeavyStrokes {
public:
    // onDrawn runs on the main thread with the view rectangle a finished picture covers.
    explicit CQV_MivoMatHeavyStrokes(std::function<void(const CQV_Rect<long>&)> onDrawn);
    ~CQV_MivoMatHeavyStrokes();
    CQV_MivoMatHeavyStrokes(const CQV_MivoMatHeavyStrokes&) = delete;
    CQV_MivoMatHeavyStrokes& operator=(const CQV_MivoMatHeavyStrokes&) = delete;

    // Whether a shape of this many path points may have such a stroke.
    static bool MayBeHeavy(size_t points) { return points >= kMinSegments; }
    // The stroke taker for the object's drawing into a layer of that size: true when the
    // stroke is one of these (its picture painted, or being drawn), false to stroke it.
    bool Take(cairo_t* cr, uint64_t objectId, long layerWidth, long layerHeight);
    // Pictures still being drawn.
    size_t GetPendingCount() const;
    // Forgets every picture and stops every worker.
    void Clear();

    // Fewer segments than this are always stroked at once.
    static constexpr size_t kMinSegments = 2000;
    // Segments a worker strokes at a time: a piece of the densest spikes takes cairo
    // about 20 ms, so that a stop is heard within that.
    static constexpr size_t kPieceSegments = 256;
    // A stroke whose segments are this many times longer, together, than its box's width
    // and height lies over itself this often: one cairo stroke of it takes seconds.
    static constexpr double kOverlap = 100.0;
    // Pictures kept at most before those not being drawn are dropped.
    static constexpr size_t kMaxPictures = 16;

private:
    struct Job;
    struct Entry {
        uint64_t key = 0;
        std::shared_ptr<Job> job;          // drawing, or null
        cairo_surface_t* picture = nullptr; // drawn for key
        CQV_Rect<long> rect;
    };
    void Finish(const std::shared_ptr<Job>& job);
    static void Run(Job& job);
    static void Stop(Entry& entry);

    std::function<void(const CQV_Rect<long>&)> m_OnDrawn;
    std::unordered_map<uint64_t, Entry> m_Entries;
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
};
