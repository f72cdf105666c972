#include "app/cutting/CQV_MivoRegMarksPrint.h"

#include "app/cutting/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"

namespace {
constexpr double kPrintInch = 96.0;  // internal units per inch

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
        path.points.reserve(sub->m_Points.size() * 2);
        for (const CQV_MivoPoint* p : sub->m_Points) {
            path.points.push_back(p->x / kPrintInch);
            path.points.push_back(p->y / kPrintInch);
        }
        out.push_back(std::move(path));
    }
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
        const size_t first = out.size();
        AddObjectPaths(marks.m_pExtra, width, true, out);
        for (size_t i = first; i < out.size(); ++i)
            out[i].grey = 0xaa / 255.0;
    }
}

void Mivo_AddObjectPrintPaths(const std::vector<CQV_MivoObject*>& objects, std::vector<QV_PRINT_PATH>& out)
{
    for (const CQV_MivoObject* object : objects)
        AddObjectPaths(object, 0.5 / 72.0, false, out);
}
