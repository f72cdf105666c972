#pragma once
// The cut-order tree of one colour group of a job. Each sub-path to cut, draw or
// score is an entry; an entry whose path lies inside another closed path is nested
// under it, so inner shapes go out before the shape around them. Each list is then
// ordered by rows or columns, walking to the nearest entry within a band.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_MivoSubPath;
class CQV_MivoCutter;
class CQV_MivoCommandBuilderBase;
class CQV_MivoCutObjectSorterEntry;
struct CUT_PATH_LIST;

// An entry's bound box and path as the insertion scan reads them. An entry that left
// the list leaves its slot behind with no entry, so the slots after it keep their places.
struct CUT_SORTER_SLOT {
    double box[4];
    double grown[4];  // the box with each edge 21 units out, as the box test allows
    double outer[4];  // the entry's own box (a group's spans its members)
    CQV_MivoCutObjectSorterEntry* entry;
    bool hasPath;
    bool pointed;  // its path has nodes, so a box apart from it holds none of them
    bool group;  // a group entry, which only a group insertion reads
};

// A grid over the scan slots' boxes, so that an insertion reads only the slots whose
// boxes come near its own. Slots that every insertion must read (no path, a box
// spread over many cells or not finite) are kept apart.
// Insertion lists shorter than this are read whole; the grid pays from about here on.
// Tests raise it to compare the grid's results with a whole read.
extern size_t g_nSorterGridFrom;
// Ordering passes over fewer entries than this read every entry for the nearest one;
// tests raise it to compare the nearest search's grid with a whole read.
extern size_t g_nSorterNearestGridFrom;

struct CUT_SORTER_GRID {
    double cell = 0.0;   // side of a cell; 0 while the grid is not built
    size_t indexed = 0;  // the leading scan slots held by the grid
    size_t builtAt = 0;  // the slot count the cell size was chosen for
    int64_t x0 = 0, y0 = 0, w = 0, h = 0;  // the cells' range, row by row
    // Per cell its slots, as a chain of nodes: first and last node. A node carries its
    // slot's box, so that the box tests of a search read the chain alone.
    struct Node {
        double box[4];
        uint32_t slot, next;
    };
    std::vector<uint32_t> head, tail;
    std::vector<Node> nodes;
    std::vector<uint32_t> always;
};

struct CUT_SORTER_GRIDS {
    CUT_SORTER_GRID paths;
    // The same over the group entries' own boxes, for inserting a group.
    CUT_SORTER_GRID groups;
};

struct CUT_SORTER_LIST {
    std::vector<CQV_MivoCutObjectSorterEntry*> m_Entries;  // owned
    CQV_MivoCutObjectSorterEntry* m_pOwner = nullptr;
    double m_fRowTolerance = 96.0;
    // The slots of a leading run of m_Entries, so that inserting into a long list
    // reads one packed array instead of every entry: its live slots are that run, in
    // list order. An entry taken out leaves an empty slot; reordering the list drops
    // the slots; an insertion extends them.
    std::vector<CUT_SORTER_SLOT> m_Scan;
    size_t m_nScanEmpty = 0;  // the slots left by entries taken out
    // The grids over the slots, made once the list is long enough for them: most lists
    // are an entry's few children, and an entry that carried two empty grids took half a
    // kilobyte, so that a long page's entries no longer fitted the cache.
    std::unique_ptr<CUT_SORTER_GRIDS> m_pGrids;
    // The span the entries still to come lie in, when the filler knows it (empty
    // otherwise): the grids cover it from their first build, so that entries put in
    // row by row do not all fall into the border cells of a grid built over the first
    // rows (each insertion then read a pile that grew with the page).
    double m_Extent[4] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
};

class CQV_MivoCutObjectSorterEntry {
public:
    CQV_MivoCutObjectSorterEntry();
    CQV_MivoCutObjectSorterEntry(const CQV_MivoCutObjectSorterEntry&) = delete;
    CQV_MivoCutObjectSorterEntry& operator=(const CQV_MivoCutObjectSorterEntry&) = delete;
    virtual ~CQV_MivoCutObjectSorterEntry();

    virtual int GetKind() const { return 0; }
    virtual bool Contains(const CQV_MivoCutObjectSorterEntry* other) const;
    virtual bool InsertNested(CQV_MivoCutObjectSorterEntry* other);
    // Flags bit 0x01: the children are emitted by the caller (reverse walk).
    virtual bool Emit(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder, uint64_t flags);

    bool InitFromSubPath(CQV_MivoSubPath* subPath);
    void OrderChildren(const CUT_PATH_LIST* options, int64_t depth);
    void GetObjectName(CQV_String& out) const;
    void MoveContentsTo(CQV_MivoCutObjectSorterEntry* target);

    CQV_MivoSubPath* m_pSubPath = nullptr;
    CUT_SORTER_LIST m_Children;
    CUT_SORTER_LIST* m_pList = nullptr;
    size_t m_nScanSlot = SIZE_MAX;  // its slot in its list's insertion scan
    double m_Box[4];  // left, top, right, bottom
    int m_nType = 0;  // 0 cut, 1 draw, 2 score, 4 flex cut (sent as a cut)
    int64_t m_nTool = 0;
    bool m_bDone = false;
    // The sub-path's cut bounds as bound; m_Box may later shrink to the children's.
    double m_PathBounds[4] = {0.0, 0.0, 0.0, 0.0};
    // Whether the sub-path had nodes when bound: the insertions ask it of every entry,
    // and reading the sub-path for it missed the cache on a long page.
    bool m_bHasNodes = false;

    // Whether the box test alone already rules out that this entry contains the other.
    bool CannotContain(const CQV_MivoCutObjectSorterEntry* other) const
    {
        return BoundsCannotContain(m_PathBounds, other->m_PathBounds);
    }
    static bool BoundsCannotContain(const double* a, const double* b)
    {
        return b[0] < a[0] - 21.0 || b[1] < a[1] - 21.0 || b[2] > a[2] + 21.0 || b[3] > a[3] + 21.0;
    }

protected:
    void EmitChildren(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder, uint64_t flags);
    // Moves every other child this entry's new child contains under it.
    bool AdoptContained(CQV_MivoCutObjectSorterEntry* newChild, bool compoundsOnly);
};

// All sub-paths of one object kept together; its box is the union of theirs.
class CQV_MivoCutObjectSorterEntryCompound : public CQV_MivoCutObjectSorterEntry {
public:
    int GetKind() const override { return 1; }
    bool Contains(const CQV_MivoCutObjectSorterEntry* other) const override;
    bool Emit(const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder, uint64_t flags) override;
    virtual bool InsertCompound(CQV_MivoCutObjectSorterEntry* other);
};

void Mivo_SorterListInit(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* owner);
void Mivo_SorterListClear(CUT_SORTER_LIST* list);
void Mivo_SorterListDestroy(CUT_SORTER_LIST* list);
bool Mivo_SorterListInsert(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* entry,
                           CQV_MivoCutObjectSorterEntry* boxOwner);
bool Mivo_SorterListInsertCompound(CUT_SORTER_LIST* list, CQV_MivoCutObjectSorterEntry* compound,
                                   CQV_MivoCutObjectSorterEntry* boxOwner);
void Mivo_SorterListOrder(CUT_SORTER_LIST* list, const CUT_PATH_LIST* options, int64_t depth);
bool Mivo_SorterListEmit(CUT_SORTER_LIST* list, const CQV_MivoCutter* cutter, CQV_MivoCommandBuilderBase* builder,
                         uint64_t flags);

// Start finders over the unvisited entries; null when there is none.
CQV_MivoCutObjectSorterEntry* Mivo_SorterFindTopLeft(const CUT_SORTER_LIST* list);
CQV_MivoCutObjectSorterEntry* Mivo_SorterFindBottomRight(const CUT_SORTER_LIST* list);
CQV_MivoCutObjectSorterEntry* Mivo_SorterFindLeftmost(const CUT_SORTER_LIST* list);
CQV_MivoCutObjectSorterEntry* Mivo_SorterFindRightmost(const CUT_SORTER_LIST* list);
// The unvisited entry nearest to the current one by box distance, with its offsets.
CQV_MivoCutObjectSorterEntry* Mivo_SorterFindNearest(const CUT_SORTER_LIST* list,
                                                     const CQV_MivoCutObjectSorterEntry* current, int64_t* dx,
                                                     int64_t* dy);
// Distance between the boxes of a (the candidate) and b (the current entry).
double Mivo_SorterBoxDistance(const double* a, const double* b, int64_t* dx, int64_t* dy);
