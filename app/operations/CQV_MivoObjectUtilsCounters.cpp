/*
 * Tallies fill colours, fonts and rhinestones by walking object trees down to the objects without
 * children. The page counters start at the children of the page root and pass each to a walker,
 * which adds what its leaves use to the caller's map. No map is emptied first, so the stones of
 * several pages can gather in one table. The stone totals use the same walk but need no page and
 * return a plain sum.
 */
#include "app/operations/CQV_MivoObjectUtilsCounters.h"

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/core/CQV_Color.h"

namespace {

// The stones of a rhinestone companion: one sub-path per stone; its size is the
// width of the first stone.
int64_t StoneCount(const CQV_MivoObject* companion)
{
    return companion ? companion->m_PathList.GetSubPathCount() : 0;
}

// The stone size in millimetres, as the object's rhinestone settings give it; without
// settings, the width of the first stone (document units are 1/96 inch).
double StoneSize(const CQV_MivoObject* object)
{
    // The settings win over the geometry when both exist. Otherwise the width is converted from
    // document units: a first stone 9.6 units wide gives 9.6 * 25.4 / 96 = 2.54 mm. No companion,
    // or one without sub-paths, gives 0.
    if (const CQV_MivoRhinestoneSettings* settings = object->GetRhinestone())
        return settings->m_Size;
    const CQV_MivoObject* companion = object->m_pRhinestone;
    const CQV_MivoSubPath* first = companion ? companion->m_PathList.GetSubPath(0) : nullptr;
    return first ? (first->m_CurveBounds.right - first->m_CurveBounds.left) * 25.4 / 96.0 : 0.0;
}

// Calls leaf(o) for every object without children at or below object.
template <typename Leaf>
void ForEachLeaf(CQV_MivoObject* object, const Leaf& leaf)
{
    if (!object)
        return;
    // An empty container also counts as a leaf, so the callbacks test for what they need. They
    // must not add or remove children, because the loop below is iterating over the parent's list.
    if (object->m_Children.empty()) {
        leaf(object);
        return;
    }
    for (CQV_MivoObject* child : object->m_Children)
        ForEachLeaf(child, leaf);
}

}  // namespace

int CQV_MivoObjectUtilsColorCounter::CountColors(CQV_MivoPage* page, QV_COLOR_COUNT_MAP* map)
{
    CQV_MivoObject* root = Mivo_GetPageRoot(page);
    if (!page || !map)
        return 0;
    // A page without a root still returns 1 and leaves the map as it was.
    if (root)
        for (CQV_MivoObject* child : root->m_Children)
            CountColorsIn(child, map);
    return 1;
}

void CQV_MivoObjectUtilsColorCounter::CountColorsIn(CQV_MivoObject* object, QV_COLOR_COUNT_MAP* map)
{
    ForEachLeaf(object, [map](CQV_MivoObject* leaf) {
        // Starts at 0 so that a leaf whose fill type is not filled in is skipped like one of
        // another type.
        int32_t fillType = 0;
        leaf->GetFillType(fillType);
        if (fillType != 1)
            return;
        CQV_Color colour;
        leaf->GetFillColor(colour);
        Mivo_CountColor(map, &colour);
    });
}

bool CQV_MivoObjectUtilsFontCounter::CountFonts(CQV_MivoPage* page, CQV_MivoFontUsageCount* map)
{
    CQV_MivoObject* root = Mivo_GetPageRoot(page);
    if (!page || !map)
        return false;
    if (root)
        for (CQV_MivoObject* child : root->m_Children)
            CountFontsIn(child, map);
    return true;
}

void CQV_MivoObjectUtilsFontCounter::CountFontsIn(CQV_MivoObject* object, CQV_MivoFontUsageCount* map)
{
    ForEachLeaf(object, [map](CQV_MivoObject* leaf) {
        // The type test and the cast must both succeed before the font is read.
        if (leaf->m_Type != kMivoTypeGlyph)
            return;
        if (const auto* glyph = dynamic_cast<const CQV_MivoObjectGlyph*>(leaf))
            map->AddFont(&glyph->Font());
    });
}

bool CQV_MivoObjectUtilsRhinestoneCounter::CountByColor(CQV_MivoPage* page, QV_RHINESTONE_COUNT_MAP* map)
{
    CQV_MivoObject* root = Mivo_GetPageRoot(page);
    if (!page || !map)
        return false;
    if (root)
        for (CQV_MivoObject* child : root->m_Children)
            CountStonesIn(child, map);
    return true;
}

void CQV_MivoObjectUtilsRhinestoneCounter::CountStonesIn(CQV_MivoObject* object, QV_RHINESTONE_COUNT_MAP* map)
{
    ForEachLeaf(object, [map](CQV_MivoObject* leaf) {
        // A leaf with a companion of no stones still gets an entry, with a count of 0.
        if (!leaf->m_pRhinestone)
            return;
        CQV_Color colour;
        leaf->GetFillColor(colour);
        // All stones of one leaf are booked under a single size. Sizes are map keys, so two leaves
        // share a count only when their sizes are exactly equal.
        Mivo_AddStones(map, colour.GetPackedRgb(), StoneCount(leaf->m_pRhinestone), StoneSize(leaf));
    });
}

int64_t CQV_MivoObjectUtilsRhinestoneCounter::StoneTotalOf(CQV_MivoObject* object)
{
    int64_t n = 0;
    ForEachLeaf(object, [&n](CQV_MivoObject* leaf) { n += StoneCount(leaf->m_pRhinestone); });
    return n;
}

// An object listed together with one of its ancestors is counted twice, since each entry is walked
// on its own.
int64_t CQV_MivoObjectUtilsRhinestoneCounter::CountStones(const std::vector<CQV_MivoObject*>& objects)
{
    int64_t n = 0;
    for (CQV_MivoObject* o : objects)
        n += StoneTotalOf(o);
    return n;
}

int64_t CQV_MivoObjectUtilsRhinestoneCounter::GetStoneTotal()
{
    return CountStones(m_Objects);
}

void Mivo_AddStones(QV_RHINESTONE_COUNT_MAP* pTable, uint64_t colour, int64_t count, double size)
{
    if (pTable)
        (*pTable)[colour][size] += count;
}

void Mivo_MergeStoneTables(QV_RHINESTONE_COUNT_MAP* pInto, const QV_RHINESTONE_COUNT_MAP* pFrom)
{
    // Merging a table into itself would double its counts, so it is ignored. Otherwise counts
    // under equal keys add up: 5 stones of size 2.0 merged with 3 of the same colour and size
    // become 8.
    if (!pInto || !pFrom || pInto == pFrom)
        return;
    for (const auto& [colour, sizes] : *pFrom)
        for (const auto& [size, count] : sizes)
            Mivo_AddStones(pInto, colour, count, size);
}

void Mivo_DeleteStoneTable(QV_RHINESTONE_COUNT_MAP* pTable)
{
    delete pTable;
}
