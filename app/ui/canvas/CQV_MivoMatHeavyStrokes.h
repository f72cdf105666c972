#pragma once
// Strokes and fills too costly to draw between two events: a path of very many segments
// lying over one another (a star of 100,000 overlapping spikes takes cairo minutes in
// one stroke, and a million-point one half a minute to fill). Such a painting is done on
// a worker into a picture of the view, in pieces (a few hundred segments of a stroke, a
// band of rows of a fill); until it is there the shape shows without it, and then the
// view draws that area again with the picture. Each picture is kept for the path,
// transform and paint it was drawn from.

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "toolkit/core/CQV_Point.h"

class CQV_MivoMatHeavyStrokes {
public:
    // onDrawn runs on the main thread with the view rectangle a finished picture covers.
    explicit CQV_MivoMatHeavyStrokes(std::function<void(const CQV_Rect<long>&)> onDrawn);
    ~CQV_MivoMatHeavyStrokes();
    CQV_MivoMatHeavyStrokes(const CQV_MivoMatHeavyStrokes&) = delete;
    CQV_MivoMatHeavyStrokes& operator=(const CQV_MivoMatHeavyStrokes&) = delete;

    // Whether a shape of this many path points may have such a painting.
    static bool MayBeHeavy(size_t points) { return points >= kMinSegments; }
    // The paint taker for one painting (slot: the object and which of its paintings)
    // into a layer of that size: true when it is one of these (its picture painted, or
    // being drawn), false to paint it at once.
    bool Take(cairo_t* cr, uint64_t slot, long layerWidth, long layerHeight, bool fill);
    // A new drawing of the whole view begins: pictures not used in this drawing or the
    // last one may be dropped.
    void BeginDrawing() { ++m_nDrawing; }
    // Pictures still being drawn.
    size_t GetPendingCount() const;
    // Forgets every picture and stops every worker.
    void Clear();

    // Fewer segments than this are always painted at once.
    static constexpr size_t kMinSegments = 2000;
    // Segments a worker strokes at a time: a piece of the densest spikes takes cairo
    // about 20 ms, so that a stop is heard within that.
    static constexpr size_t kPieceSegments = 256;
    // A stroke whose segments are this many times longer, together, than its box's width
    // and height lies over itself this often: one cairo stroke of it takes seconds.
    static constexpr double kOverlap = 100.0;
    // A dashed stroke of more dashes than this takes cairo seconds.
    static constexpr double kMaxDashes = 20000.0;
    // A fill whose edges cross this many pixel rows, together, takes cairo a tenth of a
    // second or more (a quarter of a microsecond each, in sixteen sub-rows).
    static constexpr double kFillEdgeRows = 1e6;
    // Rows of a fill a worker paints at a time cross about this many edges together:
    // about half a second of cairo's work, bands of fewer rows costing more in all.
    static constexpr double kFillBandEdgeRows = 2e6;
    // Drawings of one painting (in as many places or sizes) at most at a time.
    static constexpr size_t kMaxDrawingsPerPainting = 4;
    // Pictures kept before those of paintings no longer drawn are dropped.
    static constexpr size_t kMaxPictures = 16;

private:
    struct Job;
    struct Entry {
        uint64_t slot = 0;
        std::shared_ptr<Job> job;          // drawing, or null
        cairo_surface_t* picture = nullptr; // drawn for key
        CQV_Rect<long> rect;
        uint64_t drawing = 0;  // the drawing of the view that last used it
    };
    void Finish(uint64_t serial);
    void Stop(Entry& entry);
    static void Run(Job& job);
    static void RunFill(Job& job, cairo_t* cr);
    static void RunStroke(Job& job, cairo_t* cr);

    std::function<void(const CQV_Rect<long>&)> m_OnDrawn;
    // By the painting's slot and what it paints: a slot may have pictures of a few.
    std::unordered_map<uint64_t, Entry> m_Entries;
    // Stopped jobs: their workers end within a piece and are joined then, not waited for.
    std::vector<std::shared_ptr<Job>> m_Retired;
    uint64_t m_nSerial = 0;
    uint64_t m_nDrawing = 1;
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
};
