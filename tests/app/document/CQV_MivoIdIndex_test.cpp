/*
 * Checks that looking up an object by id through the page's index gives the same answer as walking
 * the whole tree, with the walk as the reference. A table of single changes and a long run of
 * random edits both go through one comparison helper, which needs every id ever used, including
 * those of objects that have gone. Lookups come before a change as well as after it, because only
 * an index already in use can hold outdated entries. The last test covers an object that lives
 * longer than its page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "MivoTestShapes_p.h"

namespace {

// Every id ever used on the page, looked up through the index and by a plain walk.
void ExpectSameAsWalk(const CQV_MivoPage& page, const std::vector<uint64_t>& ids, const std::string& when)
{
    // Ids of removed objects stay in the list on purpose: for them both ways must answer null. A
    // mismatch ends this helper but not the test that called it.
    for (uint64_t id : ids)
        ASSERT_EQ(page.FindObjectById(id), Mivo_FindById(page.m_pRoot, id)) << when << ", id " << id;
}

// A document with one page and one layer. The document is declared first because the page takes
// its address, and members are destroyed in reverse order, so the detached objects are freed while
// the document still exists.
struct IndexFixture {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page = new CQV_MivoPage(&doc);
    CQV_MivoObject* layer = new CQV_MivoObjectGroup();
    std::vector<uint64_t> ids;
    std::vector<std::unique_ptr<CQV_MivoObject>> detached;
    IndexFixture()
    {
        doc.AddPage(page);
        page->m_pRoot->AddChild(layer);
        ids.push_back(layer->m_UniqueId);
    }
    // The parent holds the new square; the returned pointer is borrowed.
    CQV_MivoObject* Add(CQV_MivoObject* parent)
    {
        CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
        ids.push_back(s->m_UniqueId);
        parent->AddChild(s);
        return s;
    }
};

struct IndexCase {
    const char* name;
    std::function<void(IndexFixture&)> change;
};

// Each change starts from a layer with five squares whose ids have already been looked up, so
// front() is valid.
const IndexCase kIndexCases[] = {
    {"added after the first lookup", [](IndexFixture& f) { f.Add(f.layer); }},
    {"deleted", [](IndexFixture& f) { delete f.layer->m_Children.front(); }},
    {"taken off and kept",
     [](IndexFixture& f) {
         CQV_MivoObject* o = f.layer->m_Children.front();
         o->RemoveFromParent();
         f.detached.emplace_back(o);
     }},
    {"renumbered",
     [](IndexFixture& f) {
         CQV_MivoObject* o = f.layer->m_Children.front();
         // The id is set on the object itself, without a call to the page. The old id must then
         // find nothing and the new one must find the object.
         o->m_UniqueId = 987654321;
         f.ids.push_back(o->m_UniqueId);
     }},
    {"two objects share an id",
     [](IndexFixture& f) {
         // Both ways must pick the same one of the two objects. The twin's first id stays in the
         // list and must find nothing.
         CQV_MivoObject* twin = f.Add(f.layer);
         twin->m_UniqueId = f.layer->m_Children.front()->m_UniqueId;
     }},
    {"put in place behind the tree's back",
     [](IndexFixture& f) {
         CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
         f.ids.push_back(s->m_UniqueId);
         // Parent and child list are set by hand, so AddChild never runs for this object.
         s->m_pParent = f.layer;
         f.layer->m_Children.push_back(s);
     }},
    {"moved to another page",
     [](IndexFixture& f) {
         auto* other = new CQV_MivoPage(&f.doc);
         f.doc.AddPage(other);
         // The answer is not used; the call makes the other page do a lookup before the object
         // arrives. Only the page the object left is compared afterwards.
         other->FindObjectById(1);
         other->m_pRoot->AddChild(f.layer->m_Children.front());
     }},
    {"root replaced", [](IndexFixture& f) { f.page->ResetRoot(); }},
};

class IdIndex : public ::testing::TestWithParam<IndexCase> {};

// The index answered from entries that no longer held: moved, renumbered, deleted.
TEST_P(IdIndex, AnswersAsAWalkAfterTheChange)
{
    IndexFixture f;
    for (int i = 0; i < 5; ++i)
        f.Add(f.layer);
    ExpectSameAsWalk(*f.page, f.ids, "before");
    GetParam().change(f);
    ExpectSameAsWalk(*f.page, f.ids, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Changes, IdIndex, ::testing::ValuesIn(kIndexCases), [](const auto& info) {
    // Test names may not hold spaces or punctuation, so "taken off and kept" becomes
    // "taken_off_and_kept".
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Random edits of a nested page, each followed by every lookup through the index and by
// a walk: the two never differ.
TEST(IdIndex, RandomEditsLookUpAsAWalk)
{
    IndexFixture f;
    // Objects now in the tree. The layer is never taken out, so the list is never empty and the
    // modulo below is valid.
    std::vector<CQV_MivoObject*> live{f.layer};
    std::vector<CQV_MivoObject*> detached;
    // A fixed seed repeats the same edits on every run, so a failing step can be reproduced.
    std::mt19937 random(11);
    for (int step = 0; step < 400; ++step) {
        CQV_MivoObject* o = live[random() % live.size()];
        switch (random() % 6) {
        case 0:
        case 1: {
            // A group goes under the picked object if that is a group too, otherwise under the
            // layer, which is how the tree becomes nested.
            auto* g = new CQV_MivoObjectGroup();
            f.ids.push_back(g->m_UniqueId);
            (o->m_Type == kMivoTypeGroup ? o : f.layer)->AddChild(g);
            live.push_back(g);
            live.push_back(f.Add(g));
            break;
        }
        case 2:
            // Only objects without children are deleted, since freeing a parent would leave
            // pointers to its children in the live list.
            if (o != f.layer && o->m_Children.empty()) {
                std::erase(live, o);
                delete o;
            }
            break;
        case 3:
            if (o != f.layer && o->m_Children.empty()) {
                o->RemoveFromParent();
                std::erase(live, o);
                detached.push_back(o);
            }
            break;
        case 4:
            if (o != f.layer) {
                // The step number makes each new id different from those given in earlier steps.
                o->m_UniqueId = 1000000 + static_cast<uint64_t>(step);
                f.ids.push_back(o->m_UniqueId);
            }
            break;
        default:
            if (!detached.empty()) {
                CQV_MivoObject* back = detached.back();
                detached.pop_back();
                // The object returns with the id it left with, so an id that found nothing must
                // find it again.
                f.layer->AddChild(back);
                live.push_back(back);
            }
            break;
        }
        ExpectSameAsWalk(*f.page, f.ids, "step " + std::to_string(step));
    }
    // Objects still detached at the end belong to no tree and have to be freed here.
    for (CQV_MivoObject* o : detached)
        delete o;
}

// An object kept by an undo step outlives the page whose index listed it.
TEST(IdIndex, ObjectOutlivesItsPage)
{
    CQV_MivoObject* kept = nullptr;
    {
        IndexFixture f;
        kept = f.Add(f.layer);
        // This lookup puts the object in use by the index before it is taken off the page.
        EXPECT_EQ(f.page->FindObjectById(kept->m_UniqueId), kept);
        kept->RemoveFromParent();
    }
    // The page has gone by now. A link left here would lead the delete below to a destroyed index.
    EXPECT_EQ(kept->m_pIdIndex, nullptr);
    delete kept;
}

} // namespace
