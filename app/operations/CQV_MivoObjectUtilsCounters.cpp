#include "app/operations/CQV_MivoObjectUtilsCounters.h"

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

double StoneSize(const CQV_MivoObject* companion)
{
    const CQV_MivoSubPath* first = companion ? companion->m_PathList.GetSubPath(0) : nullptr;
    return first ? first->m_CurveBounds.right - first->m_CurveBounds.left : 0.0;
}

// Calls leaf(o) for every object without children at or below object.
template <typename Leaf>
void ForEachLeaf(CQV_MivoObject* object, const Leaf& leaf)
{
    if (!object)
        return;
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
    if (root)
        for (CQV_MivoObject* child : root->m_Children)
            CountColorsIn(child, map);
    return 1;
}

void CQV_MivoObjectUtilsColorCounter::CountColorsIn(CQV_MivoObject* object, QV_COLOR_COUNT_MAP* map)
{
    ForEachLeaf(object, [map](CQV_MivoObject* leaf) {
        int32_t fillType = 0;
        leaf->GetFillType(fillType);
        if (fillType != 1)
            return;
        CQV_Color colour;
        leaf->GetFillColor(colour);
        Mivo_CountColor(map, &colour);
    });
}

bool CQV_MivoObjectUtilsFontCounter::CountFonts(CQV_MivoPage* page, QV_FONT_COUNT_MAP* map)
{
    CQV_MivoObject* root = Mivo_GetPageRoot(page);
    if (!page || !map)
        return false;
    if (root)
        for (CQV_MivoObject* child : root->m_Children)
            CountFontsIn(child, map);
    return true;
}

void CQV_MivoObjectUtilsFontCounter::CountFontsIn(CQV_MivoObject* object, QV_FONT_COUNT_MAP* map)
{
    ForEachLeaf(object, [map](CQV_MivoObject* leaf) {
        if (leaf->m_Type != kMivoTypeGlyph)
            return;
        if (const auto* glyph = dynamic_cast<const CQV_MivoObjectGlyph*>(leaf))
            map->Add(glyph->Font().m_Name.GetString());
    });
}

bool CQV_MivoObjectUtilsRhinestoneCounter::CountStones(CQV_MivoPage* page, QV_RHINESTONE_COUNT_MAP* map)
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
        if (!leaf->m_pRhinestone)
            return;
        CQV_Color colour;
        leaf->GetFillColor(colour);
        (*map)[colour.GetPackedRgb()][StoneSize(leaf->m_pRhinestone)] += StoneCount(leaf->m_pRhinestone);
    });
}

int64_t CQV_MivoObjectUtilsRhinestoneCounter::StoneTotalOf(CQV_MivoObject* object)
{
    int64_t n = 0;
    ForEachLeaf(object, [&n](CQV_MivoObject* leaf) { n += StoneCount(leaf->m_pRhinestone); });
    return n;
}

int64_t CQV_MivoObjectUtilsRhinestoneCounter::GetStoneTotal()
{
    int64_t n = 0;
    for (CQV_MivoObject* o : m_Objects)
        n += StoneTotalOf(o);
    return n;
}
