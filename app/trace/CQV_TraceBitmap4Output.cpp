// The two outputs of a trace: a shape with one closed sub-path per outline, and
// an SVG file with all outlines in one path element.
#include <cstdio>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "toolkit/core/QV_SafeWrite.h"

// Allocates the shape with new and returns it; nothing here deletes it. A null tree still returns
// a shape, with no outlines added.
CQV_MivoObjectShape* CQV_TraceBitmap4::BuildShape(const PATH_TYPE* tree)
{
    auto* shape = new CQV_MivoObjectShape();
    AddPathTree(shape, tree, 0);
    return shape;
}

// Nesting alternates: a list entry is an outer outline, its childlist holds the holes, and the
// childlist of a hole holds outer outlines again. The recursion therefore skips a level, and only
// nesting deepens the stack, because siblings are looped over.
void CQV_TraceBitmap4::AddPathTree(CQV_MivoObjectShape* shape, const PATH_TYPE* list, int depth)
{
    for (const PATH_TYPE* p = list; p; p = p->sibling) {
        AddCurve(shape, p->curve, true);
        for (const PATH_TYPE* q = p->childlist; q; q = q->sibling) AddCurve(shape, q->curve, false);
        for (const PATH_TYPE* q = p->childlist; q; q = q->sibling) AddPathTree(shape, q->childlist, depth + 1);
    }
}

void CQV_TraceBitmap4::AddCurve(CQV_MivoObjectShape* shape, const CURVE_TYPE& curve, bool /*outer*/)
{
    const int n = curve.n;
    // An empty curve must leave before C(n - 1, 2) is read, which would otherwise use index -1.
    if (n == 0) return;
    // Scales coordinates from 72 per inch to m_fResolution: at 144, s is 2 and (10, 5) becomes
    // (20, 10). WriteSvgCurve uses the same factor, so both outputs agree in size.
    const double s = m_fResolution / 72.0;
    CQV_MivoPathList& list = shape->m_PathList;
    list.BeginPath();
    // The curve is cyclic, so the end point of the last segment is where segment 0 begins. With n
    // = 4 that is C(3, 2).
    const DPOINT_TYPE start = curve.C(n - 1, 2);
    list.MoveToPoint(new CQV_MivoPoint(0, 0, start.x * s, start.y * s), 2);
    for (int i = 0; i < n; ++i) {
        if (curve.tag[i] == 1) {
            list.CurveTo(curve.C(i, 0).x * s, curve.C(i, 0).y * s, curve.C(i, 1).x * s, curve.C(i, 1).y * s,
                         curve.C(i, 2).x * s, curve.C(i, 2).y * s);
        } else {
            // A segment with any tag other than 1 is a corner: two straight lines, through C(i, 1)
            // to C(i, 2). C(i, 0) is not used for it.
            list.AddPoint(new CQV_MivoPoint(0, 0, curve.C(i, 1).x * s, curve.C(i, 1).y * s));
            list.AddPoint(new CQV_MivoPoint(0, 0, curve.C(i, 2).x * s, curve.C(i, 2).y * s));
        }
    }
    list.EndPath(1);
}

namespace {

void SvgAppendf(std::string& out, const char* format, double a, double b)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b);
    out += buf;
}

}  // namespace

// Apart from an absolute start, coordinates are written as offsets from m_LastPoint, which must
// match the pen position. It does so across curves too: the last segment ends on the start point,
// which is where "z" returns the pen, so a following "m" is measured correctly.
void CQV_TraceBitmap4::WriteSvgCurve(std::string& out, const CURVE_TYPE& curve, bool absolute)
{
    const int n = curve.n;
    if (n == 0) return;
    const double s = m_fResolution / 72.0;
    const DPOINT_TYPE start{curve.C(n - 1, 2).x * s, curve.C(n - 1, 2).y * s};
    if (absolute) {
        SvgAppendf(out, "M%.3f %.3f ", start.x, start.y);
        m_LastCommand = 'M';
    } else {
        SvgAppendf(out, "m%.3f %.3f ", start.x - m_LastPoint.x, start.y - m_LastPoint.y);
        m_LastCommand = 'm';
    }
    m_LastPoint = start;
    for (int i = 0; i < n; ++i) {
        if (curve.tag[i] == 1) {
            // SVG lets a repeated command omit its letter, so "c" is written only when the
            // previous command differs.
            if (m_LastCommand != 'c') out += 'c';
            for (int k = 0; k < 3; ++k)
                SvgAppendf(out, "%.3f %.3f ", curve.C(i, k).x * s - m_LastPoint.x, curve.C(i, k).y * s - m_LastPoint.y);
            // The three pairs of a "c" are all relative to the segment's start, so m_LastPoint
            // moves only after the loop. Lines differ and move it after each pair: from (10, 10)
            // via (14, 10) to (14, 13) gives "l4.000 0.000 0.000 3.000 ".
            m_LastPoint = {curve.C(i, 2).x * s, curve.C(i, 2).y * s};
            m_LastCommand = 'c';
        } else {
            for (int k = 1; k < 3; ++k) {
                if (m_LastCommand != 'l') out += 'l';
                const DPOINT_TYPE p{curve.C(i, k).x * s, curve.C(i, k).y * s};
                SvgAppendf(out, "%.3f %.3f ", p.x - m_LastPoint.x, p.y - m_LastPoint.y);
                m_LastPoint = p;
                m_LastCommand = 'l';
            }
        }
    }
    out += "z ";
}

void CQV_TraceBitmap4::WriteSvgPaths(std::string& out, const PATH_TYPE* list, int depth)
{
    // Only depth 0 writes the element's opening and closing text, so nested levels land in the
    // same d attribute. Under SVG's default nonzero fill rule, a hole must share the element with
    // its outer outline to cut into it.
    if (depth == 0) out += "<path d=\"";
    for (const PATH_TYPE* p = list; p; p = p->sibling) {
        WriteSvgCurve(out, p->curve, true);
        for (const PATH_TYPE* q = p->childlist; q; q = q->sibling) WriteSvgCurve(out, q->curve, false);
        for (const PATH_TYPE* q = p->childlist; q; q = q->sibling) WriteSvgPaths(out, q->childlist, depth + 1);
    }
    if (depth == 0) out += "\"/>\n";
}

std::string CQV_TraceBitmap4::SvgPathData(const PATH_TYPE* tree)
{
    std::string out;
    m_LastCommand = 0;
    // Starting at depth 1 leaves out the path element, so the result is the bare path data.
    WriteSvgPaths(out, tree, 1);
    return out;
}

int CQV_TraceBitmap4::WriteSvg(const CQV_Path& path, const PATH_TYPE* tree, double width, double height,
                               bool bUpright)
{
    m_LastCommand = 0;
    // The cast drops fractions, and a size that becomes 0 is raised to 1: 0.6 gives 1, 1.9 also
    // gives 1.
    int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    std::string text = "<?xml version=\"1.0\" standalone=\"no\"?>\n"
                       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
                       " \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
                       "<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\"\n";
    char buf[160];
    std::snprintf(buf, sizeof buf, " width=\"%dpt\" height=\"%dpt\" viewBox=\"0 0 %d %d\"\n", w, h, w, h);
    text += buf;
    text += " >\n";
    if (bUpright) {
        text += "<g transform=\"";
        // SVG applies the rightmost transform first, so y is negated and then shifted by h: with h
        // = 100, y = 30 lands at 70.
        std::snprintf(buf, sizeof buf, "translate(%.0f,%.0f) ", 0.0, static_cast<double>(h));
        text += buf;
        std::snprintf(buf, sizeof buf, "scale(%f,%f)\"\n", 1.0, -1.0);
    } else {
        std::snprintf(buf, sizeof buf, "<g transform=\"scale(%f,%f)\"\n", 1.0, 1.0);
    }
    // Both branches leave an unfinished g tag in buf; the fill text below completes it.
    text += buf;
    std::snprintf(buf, sizeof buf, "fill=\"#%06x\" stroke=\"none\">\n", 0u);
    text += buf;
    WriteSvgPaths(text, tree, 0);
    text += "</g>\n</svg>\n";

    return WriteTextFileReplacing(path, text) ? 0 : -1;
}

bool CQV_TraceBitmap4::WriteTextFileReplacing(const CQV_Path& path, const std::string& text)
{
    const std::string target = path.GetPathString();
    std::error_code ec;
    // An empty path fails before any write is tried. The error code is dropped here, so WriteSvg
    // can report only 0 or -1.
    return !target.empty() && qv_safe::WriteFileAtomically(target, text.data(), text.size(), ec);
}
