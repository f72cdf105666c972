/*
 * Measures how many pixel rows the edges of a path cross and uses that to paint the path in bands
 * of similar work. ForEachEdge walks the cairo path and hands over the device rows of each edge;
 * QV_PathEdgeRows adds them up, and QV_PaintInBands counts them per row to choose where each band
 * ends.
 */
#include "toolkit/graphics/QV_BandedPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Calls edge(y0, y1) with the device rows of each edge of the path, closing ones too.
template <typename Edge>
void ForEachEdge(cairo_t* cr, const cairo_path_t* p, Edge&& edge)
{
    double lastY = 0, startY = 0;
    bool any = false;
    // The length covers the header and its points, so this lands on the next header.
    for (int i = 0; i < p->num_data; i += p->data[i].header.length) {
        const cairo_path_data_t* d = &p->data[i];
        // A curve counts as the three edges between its control points, whose rows enclose those
        // of the curve.
        const int points = d->header.type == CAIRO_PATH_CURVE_TO ? 3 : d->header.type == CAIRO_PATH_CLOSE_PATH ? 0 : 1;
        if (d->header.type == CAIRO_PATH_CLOSE_PATH && any) {
            edge(lastY, startY);
            lastY = startY;
        }
        for (int k = 1; k <= points; ++k) {
            double x = d[k].point.x, y = d[k].point.y;
            cairo_user_to_device(cr, &x, &y);
            // Leaving out such points keeps NaN and infinity from the callers' row arithmetic.
            if (!std::isfinite(y))
                continue;
            if (d->header.type == CAIRO_PATH_MOVE_TO)
                startY = y;
            else if (any)
                edge(lastY, y);
            lastY = y;
            any = true;
        }
    }
}

} // namespace

double QV_PathEdgeRows(cairo_t* cr, const cairo_path_t* path, int height, double pad)
{
    double rows = 0;
    const double h = double(height);
    ForEachEdge(cr, path, [&](double y0, double y1) {
        // An edge from -10 to 30 with pad 2 and height 100 counts rows 0 to 32, so 32. One wholly
        // outside is clamped to a single value and adds 0.
        const double lo = std::clamp(std::min(y0, y1) - pad, 0.0, h), hi = std::clamp(std::max(y0, y1) + pad, 0.0, h);
        rows += hi - lo;
    });
    return rows;
}

bool QV_PaintInBands(cairo_t* cr, const cairo_path_t* path, int width, int height, bool fill, double pad,
                     double bandEdgeRows, const std::function<bool()>& stop)
{
    if (width <= 0 || height <= 0)
        return true;
    // The edges each row crosses: the rows are taken in bands of about the same work.
    std::vector<double> crossing(size_t(height) + 1, 0.0);
    ForEachEdge(cr, path, [&](double y0, double y1) {
        const double lo = std::clamp(std::floor(std::min(y0, y1) - pad), 0.0, double(height));
        const double hi = std::clamp(std::ceil(std::max(y0, y1) + pad), 0.0, double(height));
        // An edge is marked where it begins and where it ends, and a running sum gives the edges
        // in each row. From 2.3 to 4.6 with pad 0, +1 at 2 and -1 at 5 cover rows 2, 3 and 4. An
        // edge may end at height, hence the extra entry.
        crossing[size_t(lo)] += 1;
        crossing[size_t(hi)] -= 1;
    });
    // cairo_save does not keep the current path, so it is copied here and put back at the end.
    cairo_path_t* given = cairo_copy_path(cr);
    cairo_new_path(cr);
    bool whole = true;
    double active = 0, work = 0;
    int top = 0;
    for (int y = 0; y < height; ++y) {
        active += crossing[size_t(y)];
        work += active;
        // With 40 edges in each row and a limit of 100, a band closes after three rows at 120. The
        // last row closes whatever is left.
        if (work < bandEdgeRows && y + 1 < height)
            continue;
        if (stop && stop()) {
            whole = false;
            break;
        }
        // Rows [top, y].
        cairo_save(cr);
        // The rectangle is in device pixels, so the matrix is identity just for it; the inner
        // restore brings the user matrix back while the path stays.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, top, width, y + 1 - top);
        cairo_restore(cr);
        cairo_clip(cr);
        cairo_append_path(cr, path);
        if (fill)
            cairo_fill(cr);
        else
            cairo_stroke(cr);
        // Drops the clip too; otherwise the next band would be cut by this one and come out empty.
        cairo_restore(cr);
        top = y + 1;
        work = 0;
    }
    cairo_new_path(cr);
    if (given) {
        if (given->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(cr, given);
        cairo_path_destroy(given);
    }
    return whole;
}
