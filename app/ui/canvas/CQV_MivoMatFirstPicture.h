#pragma once
// The first picture of a page of many objects, drawn on several threads while the window
// answers. The view is cut into bands of whole rows; a worker draws a band into a layer
// of the whole view's size (every object lies where one drawing of the view puts it),
// clipped a few rows past the band, and keeps the band's own rows: rows that far inside
// a clip come out as one drawing of the whole view makes them. The workers only read
// the page's objects; the mat stops them before anything may change the page.

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CQV_MivoObject;
class CQV_MivoGfxContext;

class CQV_MivoMatFirstPicture {
public:
    // A unit of the page in paint order and the view rows it may paint, [top, bottom).
    struct Unit {
        CQV_MivoObject* object = nullptr;
        long top = 0, bottom = 0;
    };
    // What the objects layer's drawing state is when the page is drawn into it.
    struct Look {
        double zoom = 1.0, dx = 0.0, dy = 0.0;  // scale, then the translation after it
        cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
        cairo_fill_rule_t fillRule = CAIRO_FILL_RULE_EVEN_ODD;
        cairo_operator_t op = CAIRO_OPERATOR_OVER;
        double tolerance = 0.1, lineWidth = 2.0, miterLimit = 10.0, dashOffset = 0.0;
        cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
        cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
        std::vector<double> dashes;
    };
    // Draws one unit (its tree) into a layer under the view's transform; any thread.
    using DrawUnit = std::function<void(CQV_MivoObject*, CQV_MivoGfxContext&)>;

    // Rows a band is drawn past each of its edges.
    static constexpr long kMarginRows = 2;
    // Workers at most, and bands for each: a band that takes longer than the others
    // leaves the rest less to wait for.
    static constexpr unsigned kMaxWorkers = 8;
    static constexpr unsigned kBandsPerWorker = 4;
    static constexpr long kMinBandRows = 16;
    // A band is at least this many times as tall as the usual unit.
    static constexpr long kUnitsPerBandSide = 4;

    // The threads a first picture may take here: none below two.
    static unsigned WorkerCount();

    // mat: the mat's picture, copied; the view is its size. onProgress runs on some
    // worker after each band (the caller hands it to the main thread).
    CQV_MivoMatFirstPicture(cairo_surface_t* mat, Look look, std::vector<Unit> units, DrawUnit draw,
                            std::function<void()> onProgress);
    ~CQV_MivoMatFirstPicture();
    CQV_MivoMatFirstPicture(const CQV_MivoMatFirstPicture&) = delete;
    CQV_MivoMatFirstPicture& operator=(const CQV_MivoMatFirstPicture&) = delete;

    // Starts the workers; false when not one could be had (nothing is drawn then).
    bool Start(unsigned workers);
    // The workers end within the unit each is drawing and are joined.
    void Stop();
    // Main thread: the row ranges of the bands finished since last asked, each once.
    std::vector<std::pair<long, long>> TakeFinishedRows();
    // All bands are drawn (and taken or still to take).
    bool IsFinished() const { return m_nFinished.load() == m_Bands.size(); }
    // A worker could not make its layer: the picture will not be whole.
    bool Failed() const { return m_bFailed.load(); }
    // The picture's rows, as the objects layer lays them out: width, height, stride.
    const uint8_t* Row(long y) const { return m_Pixels.data() + size_t(y) * size_t(m_nStride); }
    long Width() const { return m_nWidth; }
    long Height() const { return m_nHeight; }
    size_t BandCount() const { return m_Bands.size(); }
    // The mat's picture the bands begin with.
    cairo_surface_t* MatPicture() const { return m_pMat; }

private:
    struct Band {
        long top = 0, bottom = 0;
    };
    void CutBands(unsigned workers);
    void Work();
    void DrawBand(CQV_MivoGfxContext& g, cairo_surface_t* mat, const Band& band);

    cairo_surface_t* m_pMat = nullptr;
    Look m_Look;
    std::vector<Unit> m_Units;
    DrawUnit m_Draw;
    std::function<void()> m_OnProgress;
    long m_nWidth = 0, m_nHeight = 0, m_nStride = 0;
    std::vector<uint8_t> m_Pixels;
    std::vector<Band> m_Bands;
    std::unique_ptr<std::atomic<bool>[]> m_pBandDone;
    std::vector<bool> m_Taken;  // main thread
    std::atomic<size_t> m_nNext{0};
    std::atomic<size_t> m_nFinished{0};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bFailed{false};
    std::vector<std::thread> m_Threads;
};
