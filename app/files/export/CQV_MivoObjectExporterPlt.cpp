/*
 * Turns a page into HPGL text and writes it in one go. ExportFile stores the options and page
 * size, lets a cut layout arrange the page's objects, and then appends pen moves to m_Text object
 * by object before the whole string goes to disk. Coordinates are scaled from 96 units per inch to
 * plotter units just before a pair is written. The last written point ties the steps together:
 * curves start from it and closing strokes depend on it, so moves must be written in path order.
 */
#include "app/files/export/CQV_MivoObjectExporterPlt.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/files/export/CQV_MivoObjectExporter_p.h"
#include "app/geometry/CQV_BezierCurve.h"
#include "app/operations/CQV_MivoCutJobObjects.h"

namespace {

// Coordinates are printed as 32-bit integers.
int64_t PltClamp32(double v)
{
    // NaN and infinities become 0, since converting them to an integer is undefined.
    if (!std::isfinite(v))
        return 0;
    return int64_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// Length in plotter units that the chords of a flattened curve aim for: a curve 400 units long
// gets 10 chords by default, 13 at resolution 1 and 40 at resolution 2.
double PltChordLength(int64_t resolution)
{
    switch (resolution) {
    case 1: return 30;
    case 2: return 10;
    default: return 40;
    }
}

} // namespace

void CQV_MivoObjectExporterPlt::WritePair(const char* pCommand, int64_t x, int64_t y)
{
    // Remembered before the origin mapping, because WriteCurve and the closing test work in
    // unmapped coordinates.
    m_nLastX = x;
    m_nLastY = y;
    // Mirrors the axes the chosen origin asks for: on a page 800 units wide, origin 1 turns x 100
    // into 700.
    switch (m_pOptions->nPlotterOrigin) {
    case 1: x = m_nWidth - x; break;
    case 2: y = m_nHeight - y; break;
    case 3: x = m_nWidth - x, y = m_nHeight - y; break;
    default: break;
    }
    char buffer[64];
    // Clamped again, since mirroring can push a value past 32 bits: 800 minus INT32_MIN no longer
    // fits.
    std::snprintf(buffer, sizeof buffer, "%s%" PRId32 ",%" PRId32 ";", pCommand, int32_t(PltClamp32(double(x))),
                  int32_t(PltClamp32(double(y))));
    m_Text += buffer;
}

void CQV_MivoObjectExporterPlt::WriteCurve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    CQV_BezierCurve curve;
    // The start is the last written, already truncated point; the end is truncated too, so the
    // last chord lands on the whole unit where the next segment starts.
    curve.Set(double(m_nLastX), double(m_nLastY), x1, y1, x2, y2, std::trunc(x3), std::trunc(y3));
    const double length = curve.ComputeLength();
    const double steps = std::isfinite(length) ? std::trunc(length / PltChordLength(m_pOptions->nCurveResolution)) : 0;
    // A runaway length (a point far off the page) still gives a bounded file.
    const int64_t count = int64_t(std::clamp(steps, 3.0, 100000.0));
    for (int64_t i = 1; i <= count; ++i) {
        CQV_Point<double> p;
        curve.PointAt(p, false, std::min(1.0, double(i) / double(count)));
        WritePair("PD", PltClamp32(p.x), PltClamp32(p.y));
    }
}

void CQV_MivoObjectExporterPlt::WriteObject(CQV_MivoObject* o)
{
    if (!o || !o->IsVisible() || o->m_Type == kMivoTypeImage)
        return;
    if (!o->m_Children.empty()) {
        for (CQV_MivoObject* c : o->m_Children)
            WriteObject(c);
        return;
    }
    CQV_MivoPathList* paths = o->GetPathList(0xFFFF);
    if (!paths)
        return;
    // With 1016 plotter units per inch, x 48 lands at 508.
    const double s = double(m_pOptions->nPlotterUnits) / 96.0;
    int32_t style = 0;
    o->GetStyle(style);
    for (const CQV_MivoSubPath* sub : paths->SubPaths()) {
        if ((style == 2 || style == 3) && sub->m_State == 2)
            continue;
        int64_t firstX = 0, firstY = 0;
        const bool any = QV_WalkExportSubPath(
            sub,
            [&](const CQV_MivoPoint& p) {
                firstX = PltClamp32(p.x * s), firstY = PltClamp32(p.y * s);
                WritePair("PU", firstX, firstY);
            },
            [&](const CQV_MivoPoint& p) { WritePair("PD", PltClamp32(p.x * s), PltClamp32(p.y * s)); },
            [&](const CQV_MivoPoint& a, const CQV_MivoPoint& b, const CQV_MivoPoint& c) {
                WriteCurve(a.x * s, a.y * s, b.x * s, b.y * s, c.x * s, c.y * s);
            });
        // A closed outline gets a last stroke home only if the pen is elsewhere, which avoids a
        // zero-length move.
        if (any && sub->IsClosed() && (m_nLastX != firstX || m_nLastY != firstY))
            WritePair("PD", firstX, firstY);
    }
}

bool CQV_MivoObjectExporterPlt::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    // Without plotter units every coordinate would collapse or turn over.
    if (!pPage || !pOptions || pOptions->nPlotterUnits <= 0)
        return false;
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    double width = 1, height = 1;
    QV_ExportPageInches(pDocument, pPage, &width, &height);
    pOptions->fWidth = width;
    pOptions->fHeight = height;
    m_nWidth = PltClamp32(width * double(pOptions->nPlotterUnits));
    m_nHeight = PltClamp32(height * double(pOptions->nPlotterUnits));
    m_nLastX = m_nLastY = 0;

    // What is plotted is what a cut would send: welds, crops at the output area, dashes.
    CQV_MivoCutJobObjects layout;
    layout.AddObjects(pPage);
    CQV_MivoCutJobObjects::SETTINGS arrange;
    if (pDocument) {
        const double l = pDocument->GetCutAreaLeft(), r = pDocument->GetCutAreaRight();
        const double t = pDocument->GetCutAreaTop(), b = pDocument->GetCutAreaBottom();
        // Orientation 1 exchanges the axes: the area's top and bottom become the sheet's left and
        // right.
        const bool vertical = pDocument->m_Orientation == 1;
        arrange.fSheetLeft = vertical ? t : l;
        arrange.fSheetRight = vertical ? b : r;
        arrange.fSheetTop = vertical ? l : t;
        arrange.fSheetBottom = vertical ? r : b;
    }
    arrange.fSimplifyThreshold = 0.1;
    arrange.bSimplifyWelds = true;
    layout.Arrange(arrange);
    std::vector<CQV_MivoObject*> objects;
    layout.CollectPaths(objects, 0);

    // The pen width is written with a decimal point whatever the user's locale.
    char width3[64] = "0.000";
    if (std::isfinite(pOptions->fPenWidth)) {
        // to_chars adds no terminating zero, so one byte is held back for it; 0.5 becomes 0.500.
        const auto r = std::to_chars(width3, width3 + sizeof width3 - 1, pOptions->fPenWidth,
                                     std::chars_format::fixed, 3);
        *r.ptr = 0;
    }
    m_Text = "IN;VS" + std::to_string(pOptions->nPenVelocity) + ",1;PW" + width3 + ",1;P0;";
    for (CQV_MivoObject* o : objects)
        if (!o->m_pParent || o->m_pParent->IsVisible()) // a hidden layer is left out whole
            WriteObject(o);
    // Appended directly, not through WritePair, so the pen parks at the plotter's own 0,0 whatever
    // origin is chosen.
    m_Text += "PU0,0;!PG;";
    const bool written = QV_WriteWholeFile(path, m_Text.data(), m_Text.size(), true);
    m_Text.clear();
    return written;
}
