#include "app/ui/canvas/CQV_MivoMatFirstPicture.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

unsigned CQV_MivoMatFirstPicture::WorkerCount()
{
    // The window's thread only takes the bands between events: a machine of two
    // processors draws on both.
    const unsigned n = std::min(kMaxWorkers, std::thread::hardware_concurrency());
    return n >= 2 ? n : 0;
}

CQV_MivoMatFirstPicture::CQV_MivoMatFirstPicture(cairo_surface_t* mat, Look look, std::vector<Unit> units,
                                                 DrawUnit draw, std::function<void()> onProgress)
    : m_pMat(mat ? cairo_surface_reference(mat) : nullptr),
      m_Look(std::move(look)),
      m_Units(std::move(units)),
      m_Draw(std::move(draw)),
      m_OnProgress(std::move(onProgress))
{
    if (m_pMat && cairo_surface_get_type(m_pMat) == CAIRO_SURFACE_TYPE_IMAGE) {
        m_nWidth = cairo_image_surface_get_width(m_pMat);
        m_nHeight = cairo_image_surface_get_height(m_pMat);
        m_nStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(m_nWidth));
    }
}

CQV_MivoMatFirstPicture::~CQV_MivoMatFirstPicture()
{
    Stop();
    if (m_pMat)
        cairo_surface_destroy(m_pMat);
}

void CQV_MivoMatFirstPicture::CutBands(unsigned workers)
{
    // The units meeting each row, added up: bands of about equal shares of them.
    const long h = m_nHeight;
    std::vector<double> rows(size_t(h) + 1, 0.0);
    for (const Unit& u : m_Units) {
        const long top = std::clamp(u.top, 0L, h), bottom = std::clamp(u.bottom, 0L, h);
        if (bottom <= top)
            continue;
        // Each unit counts once, spread over its rows.
        const double each = 1.0 / double(bottom - top);
        rows[size_t(top)] += each;
        rows[size_t(bottom)] -= each;
    }
    double total = 0, running = 0;
    std::vector<double> cost(size_t(h), 0.0);
    for (long y = 0; y < h; ++y) {
        running += rows[size_t(y)];
        cost[size_t(y)] = running;
        total += running;
    }
    // A unit crossing a band's edge is drawn for both bands: bands many times taller than
    // the usual unit draw few twice.
    std::vector<long> tall;
    tall.reserve(m_Units.size());
    for (const Unit& u : m_Units)
        tall.push_back(std::min(u.bottom, h) - std::max(u.top, 0L));
    long usual = 0;
    if (!tall.empty()) {
        auto middle = tall.begin() + long(tall.size() / 2);
        std::nth_element(tall.begin(), middle, tall.end());
        usual = *middle;
    }
    const long least = std::max(kMinBandRows, kUnitsPerBandSide * usual);
    const size_t wanted = std::max<size_t>(1, size_t(workers) * kBandsPerWorker);
    const double share = total / double(wanted);
    long top = 0;
    double sum = 0;
    for (long y = 0; y < h; ++y) {
        sum += cost[size_t(y)];
        if (sum >= share && y + 1 - top >= least && h - (y + 1) >= least) {
            m_Bands.push_back({top, y + 1});
            top = y + 1;
            sum = 0;
        }
    }
    if (top < h)
        m_Bands.push_back({top, h});
}

bool CQV_MivoMatFirstPicture::Start(unsigned workers)
{
    if (!m_pMat || m_nWidth <= 0 || m_nHeight <= 0 || workers == 0)
        return false;
    cairo_surface_flush(m_pMat);
    m_Pixels.assign(size_t(m_nStride) * size_t(m_nHeight), 0);
    CutBands(workers);
    m_pBandDone = std::make_unique<std::atomic<bool>[]>(m_Bands.size());
    for (size_t i = 0; i < m_Bands.size(); ++i)
        m_pBandDone[i].store(false);
    m_Taken.assign(m_Bands.size(), false);
    workers = unsigned(std::min<size_t>(workers, m_Bands.size()));
    try {
        for (unsigned i = 0; i < workers; ++i)
            m_Threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // The threads there are draw every band; none at all draws nothing.
    }
    return !m_Threads.empty();
}

void CQV_MivoMatFirstPicture::Stop()
{
    m_bStop.store(true);
    for (std::thread& t : m_Threads)
        if (t.joinable())
            t.join();
    m_Threads.clear();
}

std::vector<std::pair<long, long>> CQV_MivoMatFirstPicture::TakeFinishedRows()
{
    std::vector<std::pair<long, long>> rows;
    for (size_t i = 0; i < m_Bands.size(); ++i)
        if (!m_Taken[i] && m_pBandDone[i].load(std::memory_order_acquire)) {
            m_Taken[i] = true;
            rows.emplace_back(m_Bands[i].top, m_Bands[i].bottom);
        }
    return rows;
}

void CQV_MivoMatFirstPicture::Work()
{
    CQV_MivoGfxContext g;
    // A worker without its layers says so: the main thread then draws the page itself.
    auto fail = [this] {
        m_bFailed.store(true);
        if (m_OnProgress)
            m_OnProgress();
    };
    if (!g.Create(m_nWidth, m_nHeight, QV_GFX_KIND_ARGB32) || cairo_image_surface_get_stride(g.GetSurface()) != m_nStride) {
        fail();
        return;
    }
    // A picture of the mat of this thread's own over the same pixels: pixman counts the
    // users of one picture without a lock.
    cairo_surface_t* mat = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(m_pMat), cairo_image_surface_get_format(m_pMat), int(m_nWidth), int(m_nHeight),
        cairo_image_surface_get_stride(m_pMat));
    if (cairo_surface_status(mat) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mat);
        fail();
        return;
    }
    cairo_t* cr = g.GetCairo();
    // The objects layer's standing state, which every unit's drawing starts from.
    cairo_set_antialias(cr, m_Look.antialias);
    cairo_set_fill_rule(cr, m_Look.fillRule);
    cairo_set_operator(cr, m_Look.op);
    cairo_set_tolerance(cr, m_Look.tolerance);
    cairo_set_line_width(cr, m_Look.lineWidth);
    cairo_set_miter_limit(cr, m_Look.miterLimit);
    cairo_set_line_cap(cr, m_Look.cap);
    cairo_set_line_join(cr, m_Look.join);
    cairo_set_dash(cr, m_Look.dashes.data(), int(m_Look.dashes.size()), m_Look.dashOffset);
    while (!m_bStop.load(std::memory_order_relaxed)) {
        const size_t i = m_nNext.fetch_add(1);
        if (i >= m_Bands.size())
            break;
        DrawBand(g, mat, m_Bands[i]);
        if (m_bStop.load())
            break;
        m_pBandDone[i].store(true, std::memory_order_release);
        m_nFinished.fetch_add(1);
        if (m_OnProgress)
            m_OnProgress();
    }
    cairo_surface_destroy(mat);
}

void CQV_MivoMatFirstPicture::DrawBand(CQV_MivoGfxContext& g, cairo_surface_t* mat, const Band& band)
{
    const long y0 = std::max(0L, band.top - kMarginRows), y1 = std::min(m_nHeight, band.bottom + kMarginRows);
    const double w = double(m_nWidth);
    cairo_t* cr = g.GetCairo();
    // The rows begin as the objects layer does before a first drawing: the mat's picture.
    cairo_save(cr);
    cairo_rectangle(cr, 0, double(y0), w, double(y1 - y0));
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, mat, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Then as the whole view's drawing: the mat's picture over them, the units in paint
    // order under the view's transform.
    g.SaveState();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, double(y0), w, double(y1 - y0));
    cairo_clip(cr);
    g.SaveState();
    cairo_set_source_surface(cr, mat, 0, 0);
    cairo_paint(cr);
    g.RestoreState();
    g.SaveState();
    g.m_fScale = m_Look.zoom;
    g.Scale(m_Look.zoom, m_Look.zoom);
    g.Translate(m_Look.dx, m_Look.dy);
    // Units off the band's own rows paint nothing that is kept.
    for (const Unit& u : m_Units) {
        if (u.bottom <= band.top || u.top >= band.bottom)
            continue;
        if (m_bStop.load(std::memory_order_relaxed))
            break;
        m_Draw(u.object, g);
    }
    g.RestoreState();
    g.RestoreState();
    cairo_surface_t* s = g.GetSurface();
    cairo_surface_flush(s);
    const uint8_t* from = cairo_image_surface_get_data(s);
    const size_t stride = size_t(m_nStride);
    std::memcpy(m_Pixels.data() + size_t(band.top) * stride, from + size_t(band.top) * stride,
                size_t(band.bottom - band.top) * stride);
}
