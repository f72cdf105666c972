/*
 * Checks how cut objects are sorted into groups by the name of their material preset, and how
 * those groups are moved, merged, flattened and cleared. A test fills an Objects helper, passes
 * its pointer list to Build and then looks at the groups by position. The groups refer to the
 * objects of the helper, so the helper is declared first and outlives them. Positions follow the
 * sorted names, which is why tests can take group 0 without searching for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoCutByMaterialPreset.h"
#include "app/document/CQV_MivoObject.h"

namespace {

using ITEM = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_ITEM;
using GROUPS = CQV_MivoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS;

// Objects of one test, with an optional preset name, image type or key cut type.
struct Objects {
    // Makes an object, sets what was asked for and returns a pointer that stays valid while this
    // helper lives, since the vectors may grow but the heap objects do not move. A null preset
    // leaves the object without one, and a cutDraw of 0 leaves the cut type as constructed.
    CQV_MivoObject* Add(const char* preset, int32_t type = kMivoTypePath, int32_t cutDraw = 0)
    {
        auto o = std::make_unique<CQV_MivoObject>();
        o->m_Type = type;
        if (cutDraw)
            o->SetCutDrawType(cutDraw);
        if (preset) {
            CQV_MivoCutMaterialPreset p(preset, 1, 1, 0);
            o->SetMaterialPreset(&p);
        }
        // The raw pointer is taken before the move below, after which o is empty.
        list.push_back(o.get());
        owned.push_back(std::move(o));
        return list.back();
    }
    std::vector<CQV_MivoObject*> list;
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;
};

std::vector<std::string> Names(const GROUPS& g)
{
    std::vector<std::string> names;
    for (int64_t i = 0; i < g.GetCount(); ++i)
        names.push_back(g.GetGroup(i)->m_Name.GetString());
    return names;
}

} // namespace

TEST(CUT_MATERIAL_PRESET_GROUPS, GroupsAreOrderedByNameWithoutCase)
{
    struct Case {
        const char* name;
        // A null entry stands for an object without a preset; its group has an empty name.
        std::vector<const char*> presets;
        std::vector<std::string> expected;
    } cases[] = {
        {"case-insensitive order", {"Vinyl", "cardstock", "Paper"}, {"cardstock", "Paper", "Vinyl"}},
        {"names differing in case make two groups", {"Vinyl", "vinyl"}, {"Vinyl", "vinyl"}},
        {"no preset goes first", {"Vinyl", nullptr}, {"", "Vinyl"}},
    };
    for (const Case& c : cases) {
        Objects objects;
        for (const char* p : c.presets)
            objects.Add(p);
        // The first row tells the two kinds of order apart: comparing plain character codes would
        // give Paper, Vinyl, cardstock, because capitals come before small letters.
        GROUPS groups;
        ASSERT_TRUE(groups.Build(objects.list));
        EXPECT_EQ(Names(groups), c.expected) << c.name;
    }
}

TEST(CUT_MATERIAL_PRESET_GROUPS, ImagesDefaultsAndKeyObjects)
{
    Objects objects;
    CQV_MivoObject* image = objects.Add("Vinyl", kMivoTypeImage);
    objects.Add("Vinyl");
    objects.Add(nullptr);
    objects.Add("Paper");
    CQV_MivoObject* key = objects.Add(nullptr, kMivoTypePath, 5);
    GROUPS groups;
    groups.Build(objects.list);
    // The key object makes no group of its own, so five objects give four groups.
    ASSERT_EQ(groups.GetCount(), 4);  // image, default, Paper, Vinyl
    EXPECT_EQ(groups.GetImageGroup(), groups.GetGroup(0));
    EXPECT_EQ(groups.GetGroup(0)->m_Members[0]->m_pObject, image);
    for (int64_t i = 0; i < groups.GetCount(); ++i)
        EXPECT_EQ(groups.GetGroup(i)->m_Members.back()->m_pObject, key);
    // Four ordinary objects count once each and the key object once per group: 4 + 4 = 8.
    EXPECT_EQ(groups.GetObjectCount(), 8);

    Objects alone;
    alone.Add(nullptr, kMivoTypePath, 5);
    GROUPS empty;
    empty.Build(alone.list);
    // With nothing but a key object there is no group for it to join, so the result stays empty.
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_FALSE(empty.AddObject(nullptr));
}

TEST(CUT_MATERIAL_PRESET_GROUPS, MoveGroup)
{
    struct Case {
        const char* name;
        // The target position is counted before the group is taken out, and the group lands in
        // front of the one standing there: moving A from 0 to 2 puts it before C and gives B, A,
        // C. Valid positions for from are 0 to 2 here, so 3 is refused and the order is left
        // alone.
        int64_t from, to;
        bool result;
        std::vector<std::string> expected;
    } cases[] = {
        {"down", 0, 2, true, {"B", "A", "C"}},
        {"up", 2, 0, true, {"C", "A", "B"}},
        {"in place", 1, 1, true, {"A", "B", "C"}},
        {"outside", 3, 0, false, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        Objects objects;
        for (const char* p : {"A", "B", "C"})
            objects.Add(p);
        GROUPS groups;
        groups.Build(objects.list);
        EXPECT_EQ(groups.MoveGroup(c.from, c.to), c.result) << c.name;
        EXPECT_EQ(Names(groups), c.expected) << c.name;
    }
}

TEST(CUT_MATERIAL_PRESET_GROUPS, RegroupMovesAndMerges)
{
    Objects objects;
    objects.Add("A");
    objects.Add("B");
    objects.Add("B");
    GROUPS groups;
    groups.Build(objects.list);
    // The only member of A re-assigned to B: A disappears.
    ITEM* member = groups.GetGroup(0)->m_Members[0];
    CQV_MivoCutMaterialPreset b("B", 1, 1, 0);
    // Applying a preset changes the member but leaves it where it is; Regroup then moves it to the
    // group of its new name.
    member->ApplyPreset(&b);
    ITEM* target = groups.Regroup(member);
    ASSERT_EQ(groups.GetCount(), 1);
    EXPECT_EQ(target, groups.GetGroup(0));
    // The two objects that were in B from the start plus the one that came from A.
    EXPECT_EQ(target->m_Members.size(), 3u);

    // A whole group re-assigned to an existing name merges into it.
    Objects more;
    more.Add("C");
    more.Add("D");
    GROUPS g2;
    g2.Build(more.list);
    ITEM* c = g2.GetGroup(0);
    CQV_MivoCutMaterialPreset d("D", 1, 1, 0);
    c->ApplyPreset(&d);
    // Two groups go in and one is left, so the code goes on with the returned pointer and does not
    // use c again.
    ITEM* merged = g2.Regroup(c);
    ASSERT_EQ(g2.GetCount(), 1);
    EXPECT_EQ(merged, g2.GetGroup(0));
    EXPECT_EQ(merged->m_Members.size(), 2u);

    // No preset: names emptied, the objects lose theirs, and the group finds the default one.
    merged->ApplyPreset(nullptr);
    CQV_MivoCutMaterialPreset out;
    EXPECT_TRUE(more.list[0]->GetMaterialPreset(out));  // true: no preset any more
    // This is the sole group, so there is nothing to merge with and the same group comes back
    // under its empty name.
    EXPECT_EQ(g2.Regroup(merged), merged);
    EXPECT_STREQ(merged->m_Name.GetString(), "");
}

TEST(CUT_MATERIAL_PRESET_GROUPS, IncludedFlagsAndCollection)
{
    Objects objects;
    objects.Add("A");
    objects.Add("A");
    GROUPS groups;
    groups.Build(objects.list);
    ITEM* g = groups.GetGroup(0);
    // Setting the flag on a group passes it on to its members.
    g->SetIncluded(false);
    EXPECT_FALSE(g->m_Members[0]->m_bIncluded);
    std::vector<CQV_MivoObject*> collected;
    g->CollectObjects(collected);
    // Collecting ignores the included flag: both objects come back although the group was just
    // excluded, and in the order they were added.
    EXPECT_EQ(collected, objects.list);
    std::vector<ITEM*> rows;
    groups.Flatten(rows, false);
    // One row for the group and two for its members.
    EXPECT_EQ(rows.size(), 3u);
    groups.Flatten(rows, true);
    // With true the member rows are left out. The vector still held three rows before this call,
    // so a size of 1 also shows that Flatten replaces the old contents.
    EXPECT_EQ(rows.size(), 1u);
    groups.Clear();
    EXPECT_EQ(groups.GetCount(), 0);
}
