// The matrices Ungroup records of a layer before its refresh hands a group's move down,
// and those the refresh changed: a long list of objects is read in parts on several
// threads, which must record exactly what one walk over the objects records (ids,
// values in order, the changed objects and their new values), gradients and nested
// groups among them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace undo_layer_places {

// A layer holding two groups of n squares in all: the first half moved and not yet
// handed down, the second where it was (the refresh changes none of it); every
// gradientEvery-th square has a gradient, every 101st square sits in a group of its own.
std::unique_ptr<CQV_MivoObjectGroup> MovedLayer(size_t n, size_t gradientEvery)
{
    auto layer = std::make_unique<CQV_MivoObjectGroup>();
    auto* moved = new CQV_MivoObjectGroup();
    auto* kept = new CQV_MivoObjectGroup();
    CQV_MivoGradient gradient;
    for (size_t i = 0; i < n; ++i) {
        CQV_MivoObjectGroup* group = i < n / 2 ? moved : kept;
        const double x = 6.0 * double(i % 160), y = 6.0 * double(i / 160);
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 4.5, y + 3.5));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        if (gradientEvery && i % gradientEvery == 0)
            s->SetGradient(&gradient, nullptr);
        if (i % 101 == 50) {
            auto* inner = new CQV_MivoObjectGroup();
            inner->AddChild(s);
            inner->UpdateBounds();
            group->AddChild(inner);
        } else {
            group->AddChild(s);
        }
    }
    for (CQV_MivoObjectGroup* group : {moved, kept}) {
        group->UpdateBounds();
        layer->AddChild(group);
    }
    layer->UpdateBounds();
    moved->Translate(kMivoXfStore, 3.0, 2.0);
    moved->UpdateBounds();
    return layer;
}

// One object's values as the record keeps them: its matrix, then its gradient's matrix
// and its drawn and applied points.
std::vector<double> ValuesOf(const CQV_MivoObject* o)
{
    std::vector<double> out(o->m_Transform, o->m_Transform + 9);
    if (const CQV_MivoGradient* g = o->m_pGradient) {
        out.insert(out.end(), g->m_Matrix, g->m_Matrix + 9);
        for (const CQV_Point<double>& p : {g->m_ptStart, g->m_ptEnd, g->m_ptStartRadius, g->m_ptEndRadius,
                                            g->m_ptAppliedStart, g->m_ptAppliedEnd, g->m_ptAppliedStartRadius,
                                            g->m_ptAppliedEndRadius})
            out.insert(out.end(), {p.x, p.y});
    }
    return out;
}

// The layer and its descendants, parents first.
void InOrder(const CQV_MivoObject* o, std::vector<const CQV_MivoObject*>& out)
{
    out.push_back(o);
    for (const CQV_MivoObject* c : o->m_Children)
        InOrder(c, out);
}

TEST(UndoLayerPlaces, ALongListRecordsWhatOneWalkRecords)
{
    struct Case {
        const char* name;
        size_t squares;
        size_t gradientEvery;  // 0: none
    };
    const Case cases[] = {
        {"a short list, one walk", 600, 0},
        {"9,000 squares, read in parts", 9000, 0},
        {"9,000 squares, every seventh with a gradient", 9000, 7},
        {"9,000 squares, the first of each part's share with a gradient", 9000, 2250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectGroup> layer = MovedLayer(c.squares, c.gradientEvery);
        std::vector<const CQV_MivoObject*> objects;
        InOrder(layer.get(), objects);
        std::vector<uint64_t> ids;
        std::vector<double> before;
        std::vector<std::vector<double>> each;
        for (const CQV_MivoObject* o : objects) {
            ids.push_back(o->m_UniqueId);
            each.push_back(ValuesOf(o));
            before.insert(before.end(), each.back().begin(), each.back().end());
        }
        CQV_UndoActionItem_Mivo_LayerPlaces places(layer.get());
        EXPECT_EQ(places.m_vIds, ids);
        EXPECT_TRUE(places.m_vPlaces == before) << "the values before the refresh, in order";
        layer->RefreshGeometry(0);
        places.NoteChanged(layer.get());
        std::vector<uint64_t> changed;
        std::vector<size_t> at;
        std::vector<double> after;
        for (size_t k = 0; k < objects.size(); ++k) {
            const std::vector<double> now = ValuesOf(objects[k]);
            if (now == each[k])
                continue;
            changed.push_back(objects[k]->m_UniqueId);
            at.push_back(k);
            after.insert(after.end(), now.begin(), now.end());
        }
        EXPECT_GT(changed.size(), c.squares / 2) << "the move reached the moved squares";
        EXPECT_LT(changed.size(), objects.size() / 2 + 2) << "the squares left where they were are unchanged";
        EXPECT_EQ(places.m_vChanged, changed);
        EXPECT_EQ(places.m_vChangedAt, at);
        EXPECT_TRUE(places.m_vAfter == after) << "the values the refresh gave, in order";
        EXPECT_TRUE(places.m_bAfterKept);
    }
}

}  // namespace undo_layer_places
