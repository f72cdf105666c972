// Cut path lists: a colour group's objects in cut order.

#include "app/cutting/drivers/CUT_PATH_LIST.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>


#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"

namespace {

// The reverse walk: last entry first; nested entries go out before the path that
// encloses them, so inner shapes still come first.
void PathListEmitReverse(CUT_SORTER_LIST& list, const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder)
{
    for (auto it = list.m_Entries.rbegin(); it != list.m_Entries.rend(); ++it) {
        CQV_MivoCutObjectSorterEntry* entry = *it;
        PathListEmitReverse(entry->m_Children, cutter, builder);
        entry->Emit(cutter, builder, 0x01);
    }
}

// A plain entry of the given type and tool for a sub-path; null when it has none.
CQV_MivoCutObjectSorterEntry* PathListNewEntry(CQV_MivoSubPath* subPath, int type, int64_t tool)
{
    auto* entry = new CQV_MivoCutObjectSorterEntry;
    entry->m_nType = type;
    entry->m_nTool = tool;
    if (!entry->InitFromSubPath(subPath)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

} // namespace

void Mivo_EmitJobPaths(CQV_MivoData* document, CQV_MivoCutter* cutter, CUT_JOB& job,
                       const std::vector<CQV_MivoObject*>& extras, CQV_MivoCommandBuilderBase* builder, bool laser)
{
    std::vector<CQV_MivoObject*> objects;
    job.CollectObjects(objects, 0);
    objects.insert(objects.end(), extras.begin(), extras.end());
    CUT_PATH_LIST paths;
    paths.Init(document, cutter);
    paths.SetObjects(objects, true);
    paths.BuildFromOptions(Mivo_GetCutOrderOptions(document));
    paths.Emit(cutter, builder, laser);
}

CUT_ORDER_OPTIONS Mivo_GetCutOrderOptions(const CQV_MivoData* document)
{
    CUT_ORDER_OPTIONS options;
    if (!document)
        return options;
    const CQV_MivoCutPathSorterSettings& s = document->m_CutOrderSettings;
    options.nKind = s.m_Mode;
    options.fDistance = s.m_Distance;
    options.bGroupSubPaths = s.m_Switch1;
    options.bSwitch1 = s.m_Switch2;
    options.bSwitch2 = s.m_Switch3;
    return options;
}

void CUT_PATH_LIST::Init(const CQV_MivoData* document, CQV_MivoCutter* cutter)
{
    Destroy();
    m_nMode = 0;
    m_nFlags = 0;
    for (CUT_SORTER_LIST* list : ListsInCutOrder())
        Mivo_SorterListInit(list, nullptr);
    m_fColumnLimit = 296.0;
    m_fRowLimit = 296.0;
    m_pDocument = document;
    m_pCutter = cutter;
}

void CUT_PATH_LIST::SetObjects(const std::vector<CQV_MivoObject*>& objects, bool replace)
{
    if (replace)
        m_Objects.clear();
    m_Objects.insert(m_Objects.end(), objects.begin(), objects.end());
}

void CUT_PATH_LIST::Classify(const CUT_ORDER_OPTIONS& options, int& mode, uint64_t& flags) const
{
    flags = 0;
    const bool vertical = m_pDocument ? m_pDocument->m_Orientation == 1 : true;
    const int corner = m_pCutter ? m_pCutter->GetOriginCorner() : 0;
    const bool nearCorner = corner == 0 || corner == 1;
    switch (options.nKind) {
    case 0:
        mode = vertical ? (nearCorner ? 0 : 1) : (nearCorner ? 2 : 3);
        break;
    case 1:
        mode = vertical ? (nearCorner ? 1 : 0) : (nearCorner ? 3 : 2);
        break;
    case 3:
        mode = 5;
        break;
    default:
        // Layer order, and any unknown choice: the order the objects were handed over.
        mode = 4;
        break;
    }
    if (options.bGroupSubPaths)
        flags |= 0x02;
}

void CUT_PATH_LIST::BuildFromOptions(const CUT_ORDER_OPTIONS& options)
{
    int mode = 4;
    uint64_t flags = 0;
    Classify(options, mode, flags);
    Build(mode, flags);
}

void CUT_PATH_LIST::Build(int mode, uint64_t flags)
{
    for (CUT_SORTER_LIST* list : ListsInCutOrder())
        Mivo_SorterListClear(list);
    m_nMode = mode;
    m_nFlags = flags;
    // The orders by place take the objects in by inch cells of the mat, row by row, and by
    // place within a cell: each insertion reads the entries near its box, and in the
    // document's order those lay anywhere in memory, so that a long page cost more per
    // path (growth 1.25 from 5,000 to 50,000 paths, where n log n is 1.1). It also makes
    // the order sent the same whatever order the objects came in. The layer order keeps
    // the order it was given; paths kept together by their object go in as before (their
    // groups took longer by cells).
    const std::vector<CQV_MivoObject*>& objects = m_Objects;
    // The insertion grids span the whole page from the start.
    double* extent = m_Paths.m_Extent;
    for (const CQV_MivoObject* o : objects) {
        if (!o || !std::isfinite(o->m_Bounds.left) || !std::isfinite(o->m_Bounds.top) ||
            !std::isfinite(o->m_Bounds.right) || !std::isfinite(o->m_Bounds.bottom) ||
            o->m_Bounds.left > o->m_Bounds.right || o->m_Bounds.top > o->m_Bounds.bottom)
            continue;
        extent[0] = std::min(extent[0], o->m_Bounds.left);
        extent[1] = std::min(extent[1], o->m_Bounds.top);
        extent[2] = std::max(extent[2], o->m_Bounds.right);
        extent[3] = std::max(extent[3], o->m_Bounds.bottom);
    }
    if (mode >= 0 && mode <= 3 && !(flags & 0x02)) {
        // The objects' paths are read in the document's order, which is the order they
        // lie in memory: read by place, a page larger than the cache missed on each one.
        // Each object's cell carries its entries, so that the insertions by place read
        // the sorted cells in turn.
        struct Cell {
            int64_t row, column;
            double top, left;
            size_t at;
            size_t first, count;
            CQV_MivoCutObjectSorterEntry* only;
            bool operator<(const Cell& o) const
            {
                return std::tie(row, column, top, left, at) < std::tie(o.row, o.column, o.top, o.left, o.at);
            }
        };
        std::vector<Cell> cells;
        cells.reserve(objects.size());
        auto cell = [](double v) {
            return std::isfinite(v) ? static_cast<int64_t>(std::clamp(std::floor(v / 96.0), -1e12, 1e12)) : 0;
        };
        std::vector<CQV_MivoCutObjectSorterEntry*> made;
        for (size_t i = 0; i < objects.size(); ++i) {
            const CQV_Rect<double>& b = objects[i] ? objects[i]->m_Bounds : CQV_Rect<double>();
            const size_t first = made.size();
            AddObject(objects[i], &made);
            const size_t count = made.size() - first;
            cells.push_back({cell(b.top), cell(b.left), std::isfinite(b.top) ? b.top : 0.0,
                             std::isfinite(b.left) ? b.left : 0.0, i, first, count,
                             count == 1 ? made[first] : nullptr});
        }
        std::sort(cells.begin(), cells.end());
        for (const Cell& c : cells) {
            if (c.only)
                Mivo_SorterListInsert(&m_Paths, c.only, nullptr);
            else
                for (size_t k = c.first; k < c.first + c.count; ++k)
                    Mivo_SorterListInsert(&m_Paths, made[k], nullptr);
        }
    } else {
        for (CQV_MivoObject* object : objects)
            AddObject(object);
    }
    for (CUT_SORTER_LIST* list : ListsInCutOrder())
        Mivo_SorterListOrder(list, this, 0);
}

void CUT_PATH_LIST::AddObject(CQV_MivoObject* object, std::vector<CQV_MivoCutObjectSorterEntry*>* made)
{
    if (!object)
        return;
    if (!object->m_Children.empty()) {
        for (CQV_MivoObject* child : object->m_Children)
            AddObject(child, made);
        return;
    }
    int32_t cutDraw = 0;
    object->GetCutDrawType(cutDraw);
    // Flex cut (6) keeps its own type for the cut order window; it goes out as a cut.
    const int type = cutDraw == 1 ? 1 : cutDraw == 2 ? 2 : cutDraw == 6 ? 4 : 0;
    int64_t tool = 0;
    object->GetTool(&tool);
    // What the object cuts: its own outline, or what stands in for it (a line fill's
    // hatch, rhinestones, a lattice, a shadow).
    CQV_MivoPathListReference paths;
    object->CollectOutputPaths(&paths);
    AddSubPaths(paths, type, tool, made);
}

void CUT_PATH_LIST::AddSubPaths(const CQV_MivoPathList& paths, int type, int64_t tool,
                                std::vector<CQV_MivoCutObjectSorterEntry*>* made)
{
    if (paths.GetSubPathCount() == 0)
        return;
    if (!(m_nFlags & 0x02)) {
        for (CQV_MivoSubPath* subPath : paths.SubPaths())
            if (CQV_MivoCutObjectSorterEntry* entry = PathListNewEntry(subPath, type, tool)) {
                if (made)
                    made->push_back(entry);
                else
                    Mivo_SorterListInsert(&m_Paths, entry, nullptr);
            }
        return;
    }
    CQV_MivoCutObjectSorterEntry scratch;
    scratch.m_nType = type;
    scratch.m_nTool = tool;
    for (CQV_MivoSubPath* subPath : paths.SubPaths())
        if (CQV_MivoCutObjectSorterEntry* entry = PathListNewEntry(subPath, type, tool))
            Mivo_SorterListInsert(&scratch.m_Children, entry, &scratch);
    auto* compound = new CQV_MivoCutObjectSorterEntryCompound;
    scratch.MoveContentsTo(compound);
    Mivo_SorterListInsertCompound(&m_Paths, compound, nullptr);
}

bool CUT_PATH_LIST::Emit(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder, bool reverse)
{
    // Reversed, each list goes out last entry first, but the passes still come
    // before the main list.
    for (CUT_SORTER_LIST* list : ListsInCutOrder()) {
        if (reverse)
            PathListEmitReverse(*list, cutter, builder);
        else
            Mivo_SorterListEmit(list, cutter, builder, 0);
    }
    return true;
}

void CUT_PATH_LIST::Destroy()
{
    for (CUT_SORTER_LIST* list : ListsInCutOrder())
        Mivo_SorterListClear(list);
    m_Objects.clear();
    m_Objects.shrink_to_fit();
}
