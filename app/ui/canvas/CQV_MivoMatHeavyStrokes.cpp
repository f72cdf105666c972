/*
 * Draws costly strokes and fills on worker threads and paints the finished pictures in later
 * drawings. Take judges whether the context's current path is heavy; if so, it looks for a picture
 * under a key made of path, transform, paint and slot, or starts a Job to make one. The worker
 * touches nothing but its Job, then posts the job's serial to the main thread, where Finish joins
 * it, moves the picture into its entry and reports the rectangle through m_OnDrawn. The next Take
 * with the same key lays that picture down. m_Entries and m_Retired have no lock, so they must
 * stay on the main thread.
 */
#include "app/ui/canvas/CQV_MivoMatHeavyStrokes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "toolkit/graphics/QV_BandedPaint.h"
#include "toolkit/ui/CQVNS_MainThread.h"

// One drawing's inputs, copied out of the cairo context so that the caller can go on changing it,
// together with its thread and result. While the thread runs, the other side may only set stop;
// picture may be read only after the join.
struct CQV_MivoMatHeavyStrokes::Job {
    // The join comes first: the worker may still be reading path or about to set picture. Letting
    // go of a Job whose stop was not set waits here for the whole drawing.
    ~Job()
    {
        if (thread.joinable())
            thread.join();
        if (path)
            cairo_path_destroy(path);
        if (picture)
            cairo_surface_destroy(picture);
    }
    uint64_t slot = 0;
    uint64_t serial = 0;
    uint64_t key = 0;
    bool fill = false;
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
    cairo_path_t* path = nullptr;  // user space of ctm
    cairo_matrix_t ctm{};
    double lineWidth = 1, miter = 10, tolerance = 0.1;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    std::vector<double> dashes;
    double dashOffset = 0;
    double rgb[3] = {0, 0, 0};
    // In view pixels, cut to the layer: both the size of the picture and the place where it is
    // painted.
    CQV_Rect<long> rect;
    std::atomic<bool> stop{false};
    std::thread thread;
    // Stays null until the worker ends unstopped; owned by the job until Finish takes it.
    cairo_surface_t* picture = nullptr;
};

namespace {

// Folds the bytes in one at a time, so their order counts. Passing the result in as the next
// call's hash chains several values into one key.
uint64_t Mix(uint64_t hash, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Hashes the bytes as they lie in memory, so a type that holds a pointer would be told apart by
// address and not by content.
template <typename T>
uint64_t MixValue(uint64_t hash, const T& value)
{
    return Mix(hash, &value, sizeof value);
}

} // namespace

CQV_MivoMatHeavyStrokes::CQV_MivoMatHeavyStrokes(std::function<void(const CQV_Rect<long>&)> onDrawn)
    : m_OnDrawn(std::move(onDrawn))
{
}

CQV_MivoMatHeavyStrokes::~CQV_MivoMatHeavyStrokes() { Clear(); }

// Only sets the flag and parks the job in m_Retired, so the caller does not wait for the thread.
// The entry itself stays; erasing it is left to the caller.
void CQV_MivoMatHeavyStrokes::Stop(Entry& entry)
{
    if (entry.job) {
        entry.job->stop.store(true);
        m_Retired.push_back(std::move(entry.job));
        entry.job.reset();
    }
}

void CQV_MivoMatHeavyStrokes::Clear()
{
    // Every job is told to stop before the first join, so the workers wind down side by side
    // instead of one after the other.
    for (auto& [slot, entry] : m_Entries)
        Stop(entry);
    // Each worker hears its stop within a piece; they are joined here.
    m_Retired.clear();
    for (auto& [slot, entry] : m_Entries)
        if (entry.picture)
            cairo_surface_destroy(entry.picture);
    m_Entries.clear();
}

// Counts the entries still being drawn; stopped jobs waiting in m_Retired are not among them.
size_t CQV_MivoMatHeavyStrokes::GetPendingCount() const
{
    return size_t(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) { return e.second.job != nullptr; }));
}

// True means the painting is dealt with and the caller must not paint it: its picture was laid
// down, is still being drawn, or falls outside the view. False means the caller paints it now. The
// context's own path is left in place either way.
bool CQV_MivoMatHeavyStrokes::Take(cairo_t* cr, uint64_t slot, long layerWidth, long layerHeight, bool fill)
{
    // A plain colour over what is below; anything else is painted at once.
    double rgba[4] = {0, 0, 0, 1};
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &rgba[0], &rgba[1], &rgba[2], &rgba[3]) != CAIRO_STATUS_SUCCESS ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    std::vector<double> dashes;
    double dashOffset = 0;
    if (!fill && cairo_get_dash_count(cr) > 0) {
        dashes.resize(size_t(cairo_get_dash_count(cr)));
        cairo_get_dash(cr, dashes.data(), &dashOffset);
    }
    cairo_path_t* path = cairo_copy_path(cr);
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(path);
        return false;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // The segments' length, the rows their edges cross and the box, in view pixels.
    size_t segments = 0;
    double length = 0, rows = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, lastX = 0, lastY = 0;
    bool any = false;
    const double layerH = double(layerHeight);
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        // A curve is measured along its control points, which is never shorter than the curve
        // itself. A closing edge counts as a segment but adds no length or rows.
        const int points = d->header.type == CAIRO_PATH_CURVE_TO ? 3 : d->header.type == CAIRO_PATH_CLOSE_PATH ? 0 : 1;
        if (d->header.type != CAIRO_PATH_MOVE_TO)
            ++segments;
        for (int k = 1; k <= points; ++k) {
            double x = d[k].point.x, y = d[k].point.y;
            cairo_matrix_transform_point(&ctm, &x, &y);
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            if (any && d->header.type != CAIRO_PATH_MOVE_TO) {
                length += std::hypot(x - lastX, y - lastY);
                // Only the part of an edge within the layer's height counts: with a height of
                // 1000, an edge from y = -50 to y = 200 adds 200 rows.
                rows += std::fabs(std::clamp(y, 0.0, layerH) - std::clamp(lastY, 0.0, layerH));
            }
            x0 = any ? std::min(x0, x) : x;
            y0 = any ? std::min(y0, y) : y;
            x1 = any ? std::max(x1, x) : x;
            y1 = any ? std::max(y1, y) : y;
            lastX = x;
            lastY = y;
            any = true;
        }
    }
    // The root of the determinant is the mean zoom of the transform: a plain scale by 2 gives
    // sqrt(4) = 2. It turns user lengths such as line width and dashes into pixels.
    const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    double period = 0;
    for (double dash : dashes)
        period += std::fabs(dash);
    // A fill is heavy by the rows its edges cross. A stroke is heavy when its length is many times
    // its box's width plus height, so that it runs over itself, or when it holds too many dash
    // periods. Without period > 0, an undashed stroke would pass the last test at any length.
    const bool heavy =
        fill ? rows >= kFillEdgeRows
             : length >= kOverlap * ((x1 - x0) + (y1 - y0) + 1) || (period > 0 && length >= kMaxDashes * period * scale);
    if (!any || segments < kMinSegments || !heavy) {
        cairo_path_destroy(path);
        return false;
    }
    const double widthPx = cairo_get_line_width(cr) * scale;
    // Room for the line's width and its mitred corners: 3 pixels wide with a miter limit of 10
    // gives 3 + 30 + 2 = 35 pixels on each side. A fill needs only a little for its soft edges.
    const double pad = fill ? 2.0 : std::min(widthPx + cairo_get_miter_limit(cr) * widthPx, 1e6) + 2;
    // Clamped before the cast, since a double too large for a long has no defined conversion.
    auto clampX = [&](double v) { return long(std::clamp(v, 0.0, double(layerWidth))); };
    auto clampY = [&](double v) { return long(std::clamp(v, 0.0, double(layerHeight))); };
    const CQV_Rect<long> rect(clampX(std::floor(x0 - pad)), clampY(std::floor(y0 - pad)), clampX(std::ceil(x1 + pad)),
                              clampY(std::ceil(y1 + pad)));
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        cairo_path_destroy(path);
        return true;  // nothing of it in the view
    }
    // The picture is of this path, transform and paint only.
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    uint64_t key = 1469598103934665603ull;
    key = Mix(key, path->data, sizeof(cairo_path_data_t) * size_t(path->num_data));
    key = MixValue(key, ctm);
    key = MixValue(key, fill);
    if (fill) {
        key = MixValue(key, rule);
    } else {
        key = MixValue(key, widthPx);
        key = MixValue(key, cairo_get_line_cap(cr));
        key = MixValue(key, cairo_get_line_join(cr));
        key = MixValue(key, cairo_get_miter_limit(cr));
        key = Mix(key, dashes.data(), sizeof(double) * dashes.size());
        key = MixValue(key, dashOffset);
    }
    key = MixValue(key, cairo_get_antialias(cr));
    key = Mix(key, rgba, sizeof rgba);
    key = Mix(key, &rect, sizeof rect);
    // Pictures of paintings not drawn lately (gone, or changed into light ones) go once
    // there are many: each is as large as the part of the view it covers. Those the
    // view shows stay, however many there are, or they would be drawn again and again.
    const uint64_t entryKey = MixValue(key, slot);
    if (m_Entries.size() >= kMaxPictures && !m_Entries.count(entryKey)) {
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            // With m_nDrawing at 10, entries last used in drawing 9 or 10 stay and those of 8 or
            // earlier go. Entries with a job are passed over: dropping one here would wait for its
            // thread.
            if (!it->second.job && it->second.drawing + 1 < m_nDrawing) {
                if (it->second.picture)
                    cairo_surface_destroy(it->second.picture);
                it = m_Entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto found = m_Entries.find(entryKey);
    if (found != m_Entries.end()) {
        cairo_path_destroy(path);
        Entry& entry = found->second;
        entry.drawing = m_nDrawing;
        // The picture is already in view pixels, so it is laid down one to one under the identity
        // matrix, and its opaque colour gets the paint's alpha here. With no picture yet, nothing
        // is painted; m_OnDrawn tells when it is ready.
        if (entry.picture) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, entry.picture, double(rect.left), double(rect.top));
            cairo_paint_with_alpha(cr, rgba[3]);
            cairo_restore(cr);
        }
        return true;
    }
    // A painting shown in turn in a few places (a preview trying placements) gets a
    // picture for each; one moved on and on stops its oldest drawings.
    std::vector<std::unordered_map<uint64_t, Entry>::iterator> drawing;
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        if (it->second.slot == slot && it->second.job)
            drawing.push_back(it);
    // Makes room before the new job starts, so one slot never has more than
    // kMaxDrawingsPerPainting drawings under way. Stop must come before the erase: it moves the
    // job to m_Retired, where erasing the entry cannot wait on it.
    if (drawing.size() >= kMaxDrawingsPerPainting) {
        auto oldest = *std::min_element(drawing.begin(), drawing.end(), [](const auto& a, const auto& b) {
            return a->second.job->serial < b->second.job->serial;
        });
        Stop(oldest->second);
        m_Entries.erase(oldest);
    }
    Entry& entry = m_Entries[entryKey];
    entry.slot = slot;
    entry.drawing = m_nDrawing;
    auto job = std::make_shared<Job>();
    job->slot = slot;
    // Clear does not reset the count, so a late message from a dropped job cannot match a newer
    // one.
    job->serial = ++m_nSerial;
    job->key = key;
    job->fill = fill;
    job->rule = rule;
    // The job owns the path from here on and frees it after joining its thread.
    job->path = path;
    job->ctm = ctm;
    job->lineWidth = cairo_get_line_width(cr);
    job->miter = cairo_get_miter_limit(cr);
    job->tolerance = cairo_get_tolerance(cr);
    job->cap = cairo_get_line_cap(cr);
    job->join = cairo_get_line_join(cr);
    job->antialias = cairo_get_antialias(cr);
    job->dashes = std::move(dashes);
    job->dashOffset = dashOffset;
    std::copy(rgba, rgba + 3, job->rgb);
    job->rect = rect;
    entry.rect = rect;
    entry.job = job;
    // The posted message can outlive this object; the weak pointer lets it see that and do
    // nothing.
    std::weak_ptr<int> alive = m_pAlive;
    Job* raw = job.get();
    job->thread = std::thread([this, raw, alive] {
        Run(*raw);
        // The job is held (drawing or stopped) until this message joins it; it is
        // found again by its serial, never by its address.
        QV_PostToMainThread([this, alive, serial = raw->serial] {
            if (!alive.expired())
                Finish(serial);
        });
    });
    return true;
}

// Runs on the worker thread, using the job and cairo objects of its own.
void CQV_MivoMatHeavyStrokes::Run(Job& job)
{
    const int w = int(job.rect.right - job.rect.left), h = int(job.rect.bottom - job.rect.top);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // Points go through the job's transform first and are then shifted by the rectangle's corner:
    // with rect.left at 100, view column 130 lands in column 30 of the picture.
    cairo_translate(cr, -double(job.rect.left), -double(job.rect.top));
    cairo_transform(cr, &job.ctm);
    cairo_set_tolerance(cr, job.tolerance);
    cairo_set_antialias(cr, job.antialias);
    // Opaque: where two pieces meet, the colour is not laid on twice; the picture's
    // alpha is applied when it is painted.
    cairo_set_source_rgba(cr, job.rgb[0], job.rgb[1], job.rgb[2], 1.0);
    if (job.fill)
        RunFill(job, cr);
    else
        RunStroke(job, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // A stopped drawing may be incomplete, so it is thrown away and picture stays null.
    if (job.stop.load())
        cairo_surface_destroy(surface);
    else
        job.picture = surface;
}

void CQV_MivoMatHeavyStrokes::RunFill(Job& job, cairo_t* cr)
{
    const int w = int(job.rect.right - job.rect.left), h = int(job.rect.bottom - job.rect.top);
    cairo_set_fill_rule(cr, job.rule);
    // The stop flag is handed along so that a long fill can be given up partway.
    QV_PaintInBands(cr, job.path, w, h, true, 0.0, kFillBandEdgeRows, [&] { return job.stop.load(); });
}

// Strokes the path in pieces of about kPieceSegments segments. A single cairo_stroke cannot be
// interrupted, so the pieces are what let a stop take effect soon.
void CQV_MivoMatHeavyStrokes::RunStroke(Job& job, cairo_t* cr)
{
    cairo_set_line_width(cr, job.lineWidth);
    cairo_set_line_cap(cr, job.cap);
    cairo_set_line_join(cr, job.join);
    cairo_set_miter_limit(cr, job.miter);
    // A dashed stroke goes on in the next piece where the last one left its pattern:
    // its curves are flattened so that the length along each sub-path is known.
    const bool dashed = !job.dashes.empty();
    cairo_path_t* flat = nullptr;
    if (dashed) {
        cairo_append_path(cr, job.path);
        flat = cairo_copy_path_flat(cr);
        cairo_new_path(cr);
        if (!flat || flat->status != CAIRO_STATUS_SUCCESS) {
            cairo_path_destroy(flat);
            return;
        }
        cairo_set_dash(cr, job.dashes.data(), int(job.dashes.size()), job.dashOffset);
    }
    const cairo_path_t* p = dashed ? flat : job.path;
    size_t segments = 0;
    bool split = false;      // the sub-path began in an earlier piece
    bool continued = false;  // the pending piece's dashes start partway through
    double along = 0;        // length along the sub-path, in user space
    double startX = 0, startY = 0, atX = 0, atY = 0;
    for (int i = 0; i < p->num_data && !job.stop.load(); i += p->data[i].header.length) {
        const cairo_path_data_t* d = &p->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            // Cairo applies the dash setting when it strokes, to all that is pending, so the
            // pending part must be stroked with its shifted offset before the offset is set back.
            // Pieces that are not continued need none of this, as cairo itself restarts the
            // pattern at each sub-path.
            if (continued) {
                // The dashes of the next sub-path start afresh.
                if (segments > 0)
                    cairo_stroke(cr);
                cairo_new_path(cr);
                cairo_set_dash(cr, job.dashes.data(), int(job.dashes.size()), job.dashOffset);
                segments = 0;
                continued = false;
            }
            startX = atX = d[1].point.x;
            startY = atY = d[1].point.y;
            split = false;
            along = 0;
            cairo_move_to(cr, atX, atY);
            break;
        case CAIRO_PATH_LINE_TO:
            along += std::hypot(d[1].point.x - atX, d[1].point.y - atY);
            atX = d[1].point.x;
            atY = d[1].point.y;
            cairo_line_to(cr, atX, atY);
            ++segments;
            break;
        case CAIRO_PATH_CURVE_TO:
            atX = d[3].point.x;
            atY = d[3].point.y;
            cairo_curve_to(cr, d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, atX, atY);
            ++segments;
            break;
        case CAIRO_PATH_CLOSE_PATH:
            along += std::hypot(startX - atX, startY - atY);
            // Once split, the context knows only the current piece, and closing it would lead back
            // to the cut. A line to the remembered start closes the real outline.
            if (split)
                cairo_line_to(cr, startX, startY);
            else
                cairo_close_path(cr);
            atX = startX;
            atY = startY;
            ++segments;
            break;
        }
        if (segments >= kPieceSegments) {
            cairo_stroke(cr);
            if (dashed) {
                // With a dash offset of 2 and 35 units covered so far, the next piece starts at 37
                // in the pattern. This has to follow the stroke, or the piece just ended would be
                // shifted too.
                cairo_set_dash(cr, job.dashes.data(), int(job.dashes.size()), job.dashOffset + along);
                continued = true;
            }
            // Stroking cleared the path, so the next piece must be started again at the point
            // where the last one ended.
            cairo_move_to(cr, atX, atY);
            segments = 0;
            split = true;
        }
    }
    // The rest, shorter than a full piece; a lone move at the end draws nothing.
    if (segments > 0)
        cairo_stroke(cr);
    if (flat)
        cairo_path_destroy(flat);
}

// Runs on the main thread once a worker has posted its serial. The job is either retired, still
// held by its entry, or already gone through Clear, in which case there is nothing to do.
void CQV_MivoMatHeavyStrokes::Finish(uint64_t serial)
{
    auto retired = std::find_if(m_Retired.begin(), m_Retired.end(), [&](const auto& j) { return j->serial == serial; });
    if (retired != m_Retired.end()) {
        m_Retired.erase(retired);  // its worker has ended: joined at once
        return;
    }
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                           [&](const auto& e) { return e.second.job && e.second.job->serial == serial; });
    if (it == m_Entries.end())
        return;
    Entry& entry = it->second;
    // Taken out of the entry, so that it no longer counts as pending and the job ends with this
    // call.
    std::shared_ptr<Job> job = std::move(entry.job);
    // The worker may still be returning from its post; the join also makes its write to picture
    // visible here.
    if (job->thread.joinable())
        job->thread.join();
    if (entry.picture)
        cairo_surface_destroy(entry.picture);
    // Ownership moves to the entry; the null left behind keeps the job's destructor from freeing
    // the picture.
    entry.picture = std::exchange(job->picture, nullptr);
    // Copied and reported last, since the callback may lead back into this object and remove the
    // entry.
    const CQV_Rect<long> rect = entry.rect;
    if (m_OnDrawn)
        m_OnDrawn(rect);
}
