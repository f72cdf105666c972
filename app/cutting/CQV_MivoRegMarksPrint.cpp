/*
 * Turns registration marks and document objects into print paths and labels measured in inches.
 * AppendSubPath converts one sub-path for both builders: AddObjectPaths makes a path per sub-path,
 * for marks and plain outlines, while BuildArtworkPath joins an object's sub-paths into one path
 * for printing in colour. In a path, points holds two numbers for each entry of kinds, and code
 * that adds to one has to keep the other in step. Results are appended to out, so several calls
 * can fill the same list.
 */
#include "app/cutting/CQV_MivoRegMarksPrint.h"

#include "app/cutting/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {
constexpr double kPrintInch = 96.0;  // internal units per inch

// Appends one sub-path in inches: anchors as lines, a control point starts a cubic
// through the next control point and the following anchor. False when it has no anchor.
bool AppendSubPath(const CQV_MivoSubPath& sub, QV_PRINT_PATH& path, bool startsPath)
{
    const auto& p = sub.m_Points;
    size_t n = p.size();
    // A provisional sub-path leaves out its last three points: of 7 points 4 are used, and of 3 or
    // fewer none.
    if (sub.m_Provisional)
        n = n >= 3 ? n - 3 : 0;
    size_t i = 0;
    // A path has to begin at an anchor, so leading control points are passed over.
    while (i < n && p[i]->IsControlPoint())
        ++i;
    if (i >= n)
        return false;
    auto add = [&path](const CQV_MivoPoint* point, unsigned char kind) {
        path.points.push_back(point->x / kPrintInch);
        path.points.push_back(point->y / kPrintInch);
        path.kinds.push_back(kind);
    };
    add(p[i], startsPath ? QV_PRINT_LINE : QV_PRINT_MOVE);
    // For anchor, control, control, anchor, anchor at the start of a path the kinds are line,
    // control, control, line, line: i goes from 1 to 4 over the curve and then to 5.
    for (++i; i < n;) {
        if (p[i]->IsControlPoint()) {
            // A cubic takes three points from here; a shorter tail is dropped, which also keeps
            // p[i + 2] within the first n points.
            if (n - i < 3)
                break;
            add(p[i], QV_PRINT_CONTROL);
            add(p[i + 1], QV_PRINT_CONTROL);
            add(p[i + 2], QV_PRINT_LINE);
            i += 3;
        } else {
            add(p[i], QV_PRINT_LINE);
            ++i;
        }
    }
    return true;
}

void AddObjectPaths(const CQV_MivoObject* object, double lineWidth, bool fillClosed, std::vector<QV_PRINT_PATH>& out)
{
    if (!object)
        return;
    const CQV_MivoPathList& list = object->m_PathList;
    for (int64_t i = 0; i < list.GetSubPathCount(); ++i) {
        const CQV_MivoSubPath* sub = list.GetSubPath(i);
        if (!sub || sub->m_Points.size() < 2)
            continue;
        QV_PRINT_PATH path;
        path.closed = sub->IsClosed();
        path.fill = fillClosed && path.closed;
        path.lineWidth = lineWidth;
        if (AppendSubPath(*sub, path, true) && path.points.size() >= 4)
            out.push_back(std::move(path));
    }
}

// All sub-paths of the object's drawn outline as one path, so that holes stay open.
bool BuildArtworkPath(CQV_MivoObject* object, QV_PRINT_PATH& path)
{
    CQV_MivoPathList* list = object->GetPathList(4);
    if (!list)
        return false;
    for (const CQV_MivoSubPath* sub : list->m_SubPaths) {
        // The emptiness test makes the first sub-path that yields points the start of the path;
        // later ones begin with a move.
        if (!sub || !AppendSubPath(*sub, path, path.points.empty()))
            continue;
        if (sub->IsClosed()) {
            // The close entry repeats the last point to keep two numbers per kind. Both lines use
            // the same index, yet the list grows by one in between: with 6 numbers the first push
            // copies index 4, the x, and the second index 5, the y.
            path.points.push_back(path.points[path.points.size() - 2]);
            path.points.push_back(path.points[path.points.size() - 2]);
            path.kinds.push_back(QV_PRINT_CLOSE);
        }
    }
    return path.points.size() >= 4;
}
} // namespace

int Mivo_GetPrintFlags(bool outlines, bool regMarks, bool selection, const CQV_MivoRegMarksBase* pMarks)
{
    int flags = outlines ? QV_PRINT_OUTLINES : QV_PRINT_FILLED;
    if (selection)
        flags |= QV_PRINT_SELECTION;
    if (regMarks && pMarks)
        flags |= QV_PRINT_REGMARKS;
    return flags;
}

void Mivo_AddRegMarkPrintPaths(const CQV_MivoRegMarksBase& marks, std::vector<QV_PRINT_PATH>& out)
{
    // Millimetres to inches: a thickness of 0.5 gives about 0.0197.
    const double width = marks.GetThickness() / 25.4;
    for (const CQV_MivoObject* mark : {static_cast<const CQV_MivoObject*>(marks.m_pTopLeft),
                                       static_cast<const CQV_MivoObject*>(marks.m_pTopRight),
                                       static_cast<const CQV_MivoObject*>(marks.m_pBottomRight),
                                       static_cast<const CQV_MivoObject*>(marks.m_pBottomLeft)})
        AddObjectPaths(mark, width, true, out);
    for (const auto& list : marks.m_SegmentMarks)
        for (const CQV_MivoObject* mark : list)
            AddObjectPaths(mark, width, true, out);
    if (marks.m_pExtra) {
        // Remembers where the extra object's paths begin, so that the grey is applied to them and
        // not to the marks added before.
        const size_t first = out.size();
        AddObjectPaths(marks.m_pExtra, width, true, out);
        for (size_t i = first; i < out.size(); ++i)
            out[i].grey = 0xaa / 255.0;
    }
}

void Mivo_AddRegMarkPrintLabels(const CQV_MivoRegMarksBase& marks, std::vector<QV_PRINT_TEXT>& out)
{
    const struct {
        const CQV_MivoObjectShape* mark;
        bool left, top;
    } corners[] = {{marks.m_pTopLeft, true, true},
                   {marks.m_pTopRight, false, true},
                   {marks.m_pBottomRight, false, false},
                   {marks.m_pBottomLeft, true, false}};
    for (const auto& c : corners) {
        const char* name = c.mark ? c.mark->m_Name.GetString() : nullptr;
        // A corner that was not built, or has no name, gets no label.
        if (!name || !*name)
            continue;
        QV_PRINT_TEXT text;
        text.text = name;
        Mivo_GetRegMarkLabelPoint(*c.mark, c.left, c.top, &text.x, &text.y);
        text.grey = 0x99 / 255.0;
        out.push_back(std::move(text));
    }
}

void Mivo_AddObjectPrintPaths(const std::vector<CQV_MivoObject*>& objects, std::vector<QV_PRINT_PATH>& out)
{
    // Half a point wide, about 0.007 inch, and not filled even when closed.
    for (const CQV_MivoObject* object : objects)
        AddObjectPaths(object, 0.5 / 72.0, false, out);
}

void Mivo_AddObjectArtworkPaths(const std::vector<CQV_MivoObject*>& objects, std::vector<QV_PRINT_PATH>& out)
{
    for (CQV_MivoObject* object : objects) {
        if (!object || !object->IsVisible())
            continue;
        QV_PRINT_PATH path;
        if (!BuildArtworkPath(object, path))
            continue;
        path.hasColour = true;
        // Solid fills print in their colour; pattern and gradient fills print in the
        // object's own fill colour, as vectors too.
        path.fill = object->m_FillType != 0;
        path.red = object->m_FillColor.fRed;
        path.green = object->m_FillColor.fGreen;
        path.blue = object->m_FillColor.fBlue;
        path.fillAlpha = object->m_FillAlpha;
        CQV_Color stroke;
        object->GetStrokeColor(stroke);
        // A stroke type alone is not enough: at width 0 no stroke is drawn, and an object with
        // neither fill nor stroke is left out below.
        path.stroke = object->m_StrokeType != 0 && object->m_StrokeWidth > 0;
        path.lineWidth = object->m_StrokeWidth / kPrintInch;
        path.strokeRed = stroke.fRed;
        path.strokeGreen = stroke.fGreen;
        path.strokeBlue = stroke.fBlue;
        path.strokeAlpha = object->m_StrokeAlpha;
        if (path.fill || path.stroke)
            out.push_back(std::move(path));
    }
}
