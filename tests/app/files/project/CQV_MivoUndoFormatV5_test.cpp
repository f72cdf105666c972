// Undo and redo through the undo files, which hold version-5 project elements.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_XmlWriter.h"

namespace {

using Item = CQV_UndoActionItem_Mivo;

// The corners are added from the top left, going right first: Square(4, 4, 2) gives (4,4), (6,4),
// (6,6), (4,6). The shape comes back as a bare pointer, and the tests here never delete it: they
// pass it straight on to AddChild, InsertChild or AddObject.
CQV_MivoObjectShape* Square(double left, double top, double size, const char* name)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.MoveTo(0, left, top);
    s->m_PathList.LineTo(left + size, top);
    s->m_PathList.LineTo(left + size, top + size);
    s->m_PathList.LineTo(left, top + size);
    s->m_PathList.EndPath(1);
    s->RefreshTransform(0);
    s->SetName(name);
    return s;
}

// A document of two pages with a group and loose shapes, its undo format installed.
class UndoDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        // Cleared after the registration, not before it, so that ordinary tests write no
        // auto-saves. FirstAdditionWritesTheAutoSave registers once more to get them back.
        g_MivoUndoAutoSave = nullptr;
        doc = std::make_unique<CQV_MivoData>(nullptr);
        // Far above the number of steps a test records. The random runs undo back to the very
        // first state, which works only while no step has been dropped.
        doc->m_UndoManager.SetLimit(100000);
        // Each page gets the same tree, and the tests address it by index: root child 0 is the
        // group "Layer" holding "a" and "b", root child 1 is "loose". Changing this order breaks
        // most of them.
        for (int p = 0; p < 2; ++p) {
            auto* page = new CQV_MivoPage(doc.get());
            doc->AddPage(page);
            auto* group = new CQV_MivoObjectGroup();
            group->SetName("Layer");
            page->m_pRoot->AddChild(group);
            group->AddChild(Square(0.5, 0.5, 1.0, "a"));
            group->AddChild(Square(2.0, 0.5, 1.0, "b"));
            page->m_pRoot->AddChild(Square(4.0, 4.0, 2.0, "loose"));
            // Done once the tree is complete, so that the group, its two shapes and the loose one
            // all learn their page.
            page->m_pRoot->SetPageRecursive(page);
        }
        doc->SetCurrentPage(0);
    }
    // The hook is global to the process, so it must not stay set for tests that run afterwards
    // without this fixture.
    void TearDown() override { g_MivoNewUndoFormat = nullptr; }

    // The document's state as the bytes of a bare project file, the yardstick for "undone" and
    // "redone" throughout. Each call overwrites the same doc.mivo, so a caller keeps the returned
    // string and not the path.
    std::string Saved()
    {
        const std::string path = dir.File("doc.mivo");
        CQV_MivoVeskV5 format;
        EXPECT_TRUE(format.Save(CQV_Path(path), doc.get(), kMivoVeskSaveBare | kMivoVeskSaveNoPreview));
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Which page is shown is no part of an edit: undo does not take the view back.
        const size_t current = text.find("<pages  current=\"");
        // Cuts from the tag's start up to, but not including, its '>', so a leading <pages
        // current="1"> shrinks to ">". The search text has two spaces, as the writer puts them; if
        // it is not found, the bytes stay as they are and a page switch would show up as a
        // difference.
        if (current != std::string::npos)
            text.erase(current, text.find('>', current) - current);
        return text;
    }
    // Looked up on each call. A page pointer kept across an undo, a page deletion or a switch of
    // pages may no longer be the current page.
    CQV_MivoPage* Page() { return doc->GetCurrentPage(); }
    // Each object's name and expanded flag, page by page in tree order.
    std::string ExpandedFlags()
    {
        // A collapsed group "Layer" holding "a" and "b" gives "Layer-a-)b-))". The ')' closes an
        // object's children, so the same names nested differently give different strings.
        std::string out;
        std::function<void(const CQV_MivoObject*)> walk = [&](const CQV_MivoObject* o) {
            // An object without a name has a null string, which must not reach std::string; it
            // counts as empty.
            out += (o->m_Name.GetString() ? o->m_Name.GetString() : "") + std::string(o->m_Expanded ? "+" : "-");
            for (const CQV_MivoObject* c : o->m_Children)
                walk(c);
            out += ')';
        };
        for (int64_t i = 0; i < doc->GetPageCount(); ++i)
            walk(doc->GetPage(i)->m_pRoot);
        return out;
    }
public:
    // A seeded run of 1,000 recorded edits, then everything undone and redone.
    void RandomRun(unsigned seed, bool textTool);
    CQV_UndoManager_Mivo& Manager() { return doc->m_UndoManager; }

    // One recorded user action in item mode: record, change, commit, add.
    void ItemAction(const std::function<void(CQV_UndoAction_Mivo&)>& change)
    {
        CQV_UndoAction_Mivo* action = Manager().NewAction(doc.get(), CQV_String("edit"), 0);
        // An ASSERT in a helper returns from the helper alone: the test goes on, but the action is
        // then neither changed nor added.
        ASSERT_TRUE(action->Begin(CQV_UndoAction_Mivo::kModeItems));
        // The callback has to add the items itself, or pass the action to a method that does.
        // Commit writes what has been gathered by then, so an item added later would miss the
        // file.
        change(*action);
        ASSERT_TRUE(action->Commit());
        ASSERT_TRUE(action->End(CQV_UndoAction_Mivo::kModeItems));
        // The manager takes the action over here. A test that never adds its action has to delete
        // it itself.
        Manager().Add(action);
    }
    void SnapshotAction(const std::function<void()>& change)
    {
        CQV_UndoAction_Mivo* action = Manager().NewAction(doc.get(), CQV_String("edit"), 0);
        // Snapshot mode needs no items: Begin stores the page before the change and End after it.
        // That is why the change must lie wholly between the two calls.
        ASSERT_TRUE(action->Begin(CQV_UndoAction_Mivo::kModeSnapshot));
        change();
        ASSERT_TRUE(action->End(CQV_UndoAction_Mivo::kModeSnapshot));
        Manager().Add(action);
    }
    // The caller takes "before" ahead of the action. Afterwards the step stands redone, so a test
    // may undo it once more and look at single fields.
    void ExpectUndoRedoRoundTrip(const std::string& before)
    {
        const std::string after = Saved();
        // Without this, a change that never reached the saved file would pass the checks below
        // while proving nothing.
        ASSERT_NE(before, after);
        ASSERT_TRUE(Manager().Undo());
        EXPECT_EQ(Saved(), before);
        ASSERT_TRUE(Manager().Redo());
        EXPECT_EQ(Saved(), after);
    }

    // Declared before doc and therefore destroyed after it, so the folder still exists while the
    // document and its undo manager go.
    mivora_test::TempDir dir;
    std::unique_ptr<CQV_MivoData> doc;
};

// Counts the objects below the root, parents before their children, and wraps around. On an
// untouched page the order is Layer, a, b, loose, so n = 6 gives 6 % 4 = 2, which is "b". A page
// without objects gives null, which callers must check.
CQV_MivoObject* Nth(CQV_MivoPage* page, size_t n)
{
    std::vector<CQV_MivoObject*> all;
    std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
        for (CQV_MivoObject* c : o->m_Children) {
            all.push_back(c);
            walk(c);
        }
    };
    walk(page->m_pRoot);
    return all.empty() ? nullptr : all[n % all.size()];
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The change receives the open action and is responsible for getting its items into
// it.
struct KindCase {
    const char* name;
    std::function<void(CQV_MivoData&, CQV_UndoAction_Mivo&)> change;
};

// Each KindCase runs as a test of its own with a fresh SetUp, so no case sees the edits of
// another.
class UndoItemKinds : public UndoDocument, public ::testing::WithParamInterface<KindCase> {};

}  // namespace

// Compares whole files and not the changed field, so a record that restores its own property but
// disturbs something else fails too.
TEST_P(UndoItemKinds, UndoGivesTheSavedBytesBackAndRedoTheChange)
{
    const std::string before = Saved();
    ItemAction([&](CQV_UndoAction_Mivo& action) { GetParam().change(*doc, action); });
    ExpectUndoRedoRoundTrip(before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UndoItemKinds,
    ::testing::Values(
        KindCase{"add_object_in_group",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* group = d.GetCurrentPage()->m_pRoot->m_Children[0];
                     CQV_MivoObject* s = Square(7, 7, 1, "new");
                     // A shape made outside the page does not know its page yet; it is told before
                     // it joins the group.
                     s->SetPageRecursive(d.GetCurrentPage());
                     // Index 1 puts it between "a" and "b", so redo has to restore the position
                     // among the siblings and not just the parent.
                     group->InsertChild(s, 1);
                     a.AddItem(new CQV_UndoActionItem_Mivo_AddLayer(s));
                 }},
        KindCase{"delete_object",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     // DeleteLayer adds the record itself through the action passed as its last
                     // argument. The object is the group's first child, so undo must put it back
                     // in front of "b".
                     d.GetCurrentPage()->DeleteLayer(d.GetCurrentPage()->m_pRoot->m_Children[0]->m_Children[0],
                                                     nullptr, &a);
                 }},
        KindCase{"delete_group",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     // The group goes with both its shapes, so a single record has to bring a
                     // whole subtree back.
                     d.GetCurrentPage()->DeleteLayer(d.GetCurrentPage()->m_pRoot->m_Children[0], nullptr, &a);
                 }},
        KindCase{"add_page",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     auto* page = new CQV_MivoPage(&d);
                     d.AddPage(page);
                     // The shape is on the page before the record is made, and redo must bring the
                     // page back together with it.
                     page->m_pRoot->AddChild(Square(1, 1, 1, "on new page"));
                     a.AddItem(new CQV_UndoActionItem_Mivo_AddPage(page));
                 }},
        KindCase{"delete_first_page", [](CQV_MivoData& d,
                                         CQV_UndoAction_Mivo& a) { d.DeletePage(d.GetPage(0), &a); }},
        KindCase{"edit_page",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     // Made before the change, because the item has to hold the old name and
                     // colour; by the time Commit runs the page already has the new ones.
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditPage(d.GetCurrentPage()));
                     d.GetCurrentPage()->SetName(CQV_String("Renamed"));
                     d.GetCurrentPage()->SetColor(CQV_Color(0.0, 0.5, 1.0));
                 }},
        KindCase{"edit_layer",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* group = d.GetCurrentPage()->m_pRoot->m_Children[0];
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditLayer(group));
                     group->SetName("Other");
                     group->SetLocked(true);
                 }},
        // Fault pinned: the expanded flag of an object without children (a shape, a group
        // emptied by deletions) never came back through a layer record.
        KindCase{"edit_layer_expanded_of_a_shape",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* s = d.GetCurrentPage()->m_pRoot->m_Children[1];
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditLayer(s));
                     s->SetExpanded(true);
                 }},
        KindCase{"transform_group",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* group = d.GetCurrentPage()->m_pRoot->m_Children[0];
                     // This record is made after the change, unlike those for names and colours.
                     // SaveTransform keeps the starting state, Translate moves away from it, and
                     // the item then finds both. Without SaveTransform there would be no start to
                     // go back to.
                     group->SaveTransform();
                     group->Translate(kMivoXfStore, 1.5, -0.25);
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(group));
                 }},
        KindCase{"appearance_whole",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* s = d.GetCurrentPage()->m_pRoot->m_Children[1];
                     // One record has to cover both the stroke width and the fill colour set after
                     // it.
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearance(s, 0));
                     s->SetStrokeWidth(3.5);
                     s->SetFillColor(CQV_Color(0.25, 0.5, 0.75));
                 }},
        KindCase{"appearance_fill_group",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* s = d.GetCurrentPage()->m_pRoot->m_Children[1];
                     // The last argument picks the group of properties to record: 1 goes with the
                     // fill here, 2 with the stroke width in RandomRun. A change outside the
                     // recorded group would not be undone.
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(s, 1));
                     s->SetFillColor(CQV_Color(1.0, 0.5, 0.0));
                 }},
        KindCase{"layer_attributes",
                 [](CQV_MivoData& d, CQV_UndoAction_Mivo& a) {
                     CQV_MivoObject* s = d.GetCurrentPage()->m_pRoot->m_Children[1];
                     // Name and visibility change together, and the single record must give both
                     // back.
                     a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectLayerAttributes(s, 0xffff));
                     s->SetName("hidden one");
                     s->m_Visible = false;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoDocument, SnapshotUndoAndRedoRestoreThePage)
{
    const std::string before = Saved();
    SnapshotAction([&] {
        // The null action means that no item is recorded; the snapshots alone carry this step.
        // Deleting child 1 leaves the index of child 0 as it was, so the next line still reaches
        // the group.
        Page()->DeleteLayer(Page()->m_pRoot->m_Children[1], nullptr, nullptr);
        Page()->m_pRoot->m_Children[0]->Translate(kMivoXfStore, 1.0, 1.0);
    });
    ExpectUndoRedoRoundTrip(before);
}

TEST_F(UndoDocument, EmptyItemActionWritesAnEmptyRecordAndUndoesNothing)
{
    const std::string before = Saved();
    CQV_UndoAction_Mivo* action = Manager().NewAction(doc.get(), CQV_String("none"), 0);
    // Written out instead of using ItemAction, since this step has nothing to change and its file
    // is looked at between Commit and Add.
    action->Begin(0);
    ASSERT_TRUE(action->Commit());
    std::ifstream in(action->m_CopyFile.GetPathString());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing tag follows on the very next line, so the file exists and is well formed but
    // holds no item. Undoing such a step still counts as a success.
    EXPECT_NE(text.find("<mivo_undo>\n</mivo_undo>"), std::string::npos);
    Manager().Add(action);
    EXPECT_TRUE(Manager().Undo());
    EXPECT_EQ(Saved(), before);
}

// A step of moves keeps its records: undo and redo apply them to the objects they name
// without reading the file (here gone), the selection coming back with them.
TEST_F(UndoDocument, AMoveIsUndoneFromItsKeptRecordsAsFromItsFile)
{
    const std::string before = Saved();
    const auto move = [&](CQV_UndoAction_Mivo& a) {
        // Selected inside the action, after Begin has seen an empty selection. Hence undo must
        // leave 0 objects selected and redo must leave 1.
        Page()->m_Selection.Add(Page()->m_pRoot->m_Children[1], false, false);
        for (CQV_MivoObject* o : {Page()->m_pRoot->m_Children[0], Page()->m_pRoot->m_Children[1]}) {
            o->SaveTransform();
            o->Translate(kMivoXfStore, 1.25, -0.5);
            o->Rotate(kMivoXfStore, 30, 30);
            a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
        }
    };
    ItemAction(move);
    const std::string after = Saved();
    auto* step = static_cast<CQV_UndoAction_Mivo*>(Manager().GetUndoAction());
    // With the file gone, a success below can come only from the records in memory.
    // MissingCopyFileFailsAndKeepsThePage shows that a deletion, by contrast, cannot do without
    // its file.
    std::filesystem::remove(step->m_CopyFile.GetPathString());
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(Saved(), before);
    ASSERT_EQ(Page()->m_Selection.GetCount(), 0);
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(Saved(), after);
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    // Pointers can be compared here because a move is undone on the objects themselves; none is
    // built anew.
    EXPECT_EQ(Page()->m_Selection.m_Objects[0], Page()->m_pRoot->m_Children[1]);
}

TEST_F(UndoDocument, MissingCopyFileFailsAndKeepsThePage)
{
    ItemAction([&](CQV_UndoAction_Mivo& a) {
        Page()->DeleteLayer(Page()->m_pRoot->m_Children[1], nullptr, &a);
    });
    const std::string after = Saved();
    auto* action = static_cast<CQV_UndoAction_Mivo*>(Manager().GetUndoAction());
    std::filesystem::remove(action->m_CopyFile.GetPathString());
    EXPECT_FALSE(Manager().Undo());
    EXPECT_EQ(Saved(), after);
    // The cursor still counts the step as done, so a failed undo does not use the step up.
    EXPECT_EQ(Manager().m_nCursor, 1);
}

// Fault pinned: an unreadable record stopped the undo with the records before it
// already applied, leaving the document half undone.
TEST_F(UndoDocument, UnreadableRecordLeavesTheDocumentWhole)
{
    ItemAction([&](CQV_UndoAction_Mivo& a) {
        // The later child is deleted first, so index 0 still names the group on the next line. The
        // step ends up with two deletion records.
        Page()->DeleteLayer(Page()->m_pRoot->m_Children[1], nullptr, &a);
        Page()->DeleteLayer(Page()->m_pRoot->m_Children[0], nullptr, &a);
    });
    const std::string after = Saved();
    auto* action = static_cast<CQV_UndoAction_Mivo*>(Manager().GetUndoAction());
    std::ifstream in(action->m_CopyFile.GetPathString());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reader lets go of the file before it is rewritten below.
    in.close();
    // Searching from the end spoils only the last record and leaves the first readable. That makes
    // the difference between refusing the step as a whole and applying half of it.
    const size_t last = text.rfind("<item t=\"6\"");
    ASSERT_NE(last, std::string::npos);
    // The 11 characters replaced are exactly those of the search text, so the other attributes of
    // the item stay. No record has type 99.
    text.replace(last, 11, "<item t=\"99\"");
    // The unnamed stream closes at the end of the statement, so the new bytes are in the file
    // before Undo reads it.
    std::ofstream(action->m_CopyFile.GetPathString(), std::ios::trunc) << text;
    EXPECT_FALSE(Manager().Undo());
    EXPECT_EQ(Saved(), after);
}

TEST_F(UndoDocument, SelectionComesBackWithTheUndo)
{
    CQV_MivoObject* loose = Page()->m_pRoot->m_Children[1];
    // The id is copied out first, because the pointer must not be followed once the object has
    // been deleted. After the undo the object is recognised by this id.
    const uint64_t id = loose->m_UniqueId;
    Page()->m_Selection.Add(loose, false, false);
    ItemAction([&](CQV_UndoAction_Mivo& a) { Page()->DeleteLayer(loose, nullptr, &a); });
    // The deletion itself takes the object out of the selection, so whatever is selected below
    // comes from the undo.
    EXPECT_EQ(Page()->m_Selection.GetCount(), 0);
    ASSERT_TRUE(Manager().Undo());
    ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
    EXPECT_EQ(Page()->m_Selection.m_Objects[0]->m_UniqueId, id);
}

// Undoing a move used to leave the effect companion where the object had been moved to.
TEST_F(UndoDocument, UndoingAMoveRebuildsTheEffects)
{
    CQV_MivoObject* loose = Page()->m_pRoot->m_Children[1];
    QV_PIERCE_SETTINGS pierce;
    ASSERT_TRUE(loose->SetPierce(&pierce, true));
    // Starts from the object on each call and keeps no pointer to the companion, which a rebuild
    // may replace. With no companion, path or point it gives -1e9, far outside any page, so the
    // ASSERT_GT below also proves that the effect exists.
    auto firstPoint = [&] {
        const CQV_MivoSubPath* sp = loose->m_pPierce ? loose->m_pPierce->m_PathList.GetSubPath(0) : nullptr;
        return sp && !sp->m_Points.empty() ? sp->m_Points[0]->x : -1e9;
    };
    const double before = firstPoint();
    ASSERT_GT(before, -1e9);
    ItemAction([&](CQV_UndoAction_Mivo& a) {
        loose->SaveTransform();
        loose->Translate(kMivoXfStore, 1.0, 0.0);
        // The companion is rebuilt from the moved object, so the transform is refreshed first and
        // the effects after it. Otherwise "moved" could be measured on the old companion.
        loose->RefreshTransform(0);
        loose->UpdateEffects();
        a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(loose));
    });
    const double moved = firstPoint();
    // The shift is 1.0. Asking for more than half of it shows that the companion moved, without
    // depending on rounding.
    ASSERT_GT(moved, before + 0.5);
    ASSERT_TRUE(Manager().Undo());
    // A tolerance, because the companion is calculated again and not read back byte for byte.
    EXPECT_NEAR(firstPoint(), before, 1e-6);
    ASSERT_TRUE(Manager().Redo());
    EXPECT_NEAR(firstPoint(), moved, 1e-6);
}

TEST_F(UndoDocument, CheckpointServesACancelledPreview)
{
    const std::string before = Saved();
    CQV_MivoObject* s = Page()->m_pRoot->m_Children[1];
    CQV_UndoAction_Mivo* action = Manager().NewAction(doc.get(), CQV_String("FX"), 0);
    // The action never enters the manager. The item and WriteCopy come before the preview's
    // changes, so the file holds the look to return to, and Undo is called on the action directly.
    action->AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearance(s, 0));
    action->Begin(0);
    ASSERT_TRUE(action->WriteCopy());
    s->SetStrokeWidth(9.0);
    s->SetFillColor(CQV_Color(0.1, 0.2, 0.3));
    EXPECT_TRUE(action->Undo());
    EXPECT_EQ(Saved(), before);
    // Since it was never added to the manager, the action still belongs to the test.
    delete action;
}

// A long random run of recorded edits: undoing all gives the starting document back
// byte for byte, redoing all the final one.
TEST_F(UndoDocument, ThousandRandomEditsUndoAndRedoExactly) { RandomRun(23, false); }

// Fault pinned: a text the text tool emptied and then removed came back from its undo
// record refused (no glyphs), so that step and every one before it stayed undone for good.
TEST_F(UndoDocument, ThousandRandomEditsWithTheTextToolUndoAndRedoExactly)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        // Names the seed in any failure message, which is what is needed to repeat that run.
        SCOPED_TRACE(seed);
        RandomRun(seed, true);
        // A fatal failure inside RandomRun returns only from RandomRun, so the loop has to look
        // for it and stop.
        if (HasFatalFailure())
            return;
        // Replaces the document, and with it the undo manager, so that the next seed starts from
        // the same two pages with no steps.
        SetUp();
    }
}

// Each round draws one kind of edit and one number for its details, then sometimes adds a hide or
// lock step. At the end everything is undone and compared with the start, then redone and compared
// with the end. Some rounds record nothing, and backspacing a text records one step per glyph, so
// the number of steps is not exactly 1,000.
void UndoDocument::RandomRun(unsigned seed, bool textTool)
{
    const std::string start = Saved();
    const std::string startFlags = ExpandedFlags();
    // The standard fixes the sequence of this generator, and the remainders below use its numbers
    // directly, so a seed gives the same edits on every platform.
    std::mt19937 random(seed);
    for (int step = 0; step < 1000; ++step) {
        // Without the text tool the kinds run from 0 to 10; with it 11, 12 and 13 join in, the
        // last reaching the default branch.
        const int kind = static_cast<int>(random() % (textTool ? 14 : 11));
        // Drawn in every round, used or not, so each round takes exactly two numbers from the
        // generator.
        const size_t pick = random();
        // Fetched anew in every round, because earlier rounds may have deleted the page or
        // switched to another.
        CQV_MivoPage* page = Page();
        switch (kind) {
        case 0:
            ItemAction([&](CQV_UndoAction_Mivo& a) {
                page->AddObject(Square(static_cast<double>(pick % 10), 1.0, 0.5, "added"), 0, &a);
            });
            break;
        case 1:
            if (CQV_MivoObject* o = Nth(page, pick))
                ItemAction([&](CQV_UndoAction_Mivo& a) { page->DeleteLayer(o, nullptr, &a); });
            break;
        case 2:
            if (CQV_MivoObject* o = Nth(page, pick))
                ItemAction([&](CQV_UndoAction_Mivo& a) {
                    o->SaveTransform();
                    // Both offsets are exact binary fractions, so the shift itself brings no
                    // rounding into a comparison of bytes.
                    o->Translate(kMivoXfStore, 0.125, -0.25);
                    a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectTransform(o));
                });
            break;
        case 3:
            if (CQV_MivoObject* o = Nth(page, pick))
                ItemAction([&](CQV_UndoAction_Mivo& a) {
                    // As the panels record: the object and each of its descendants.
                    CQV_MivoSelection one(page);
                    // Pushed straight into a temporary selection, so the page's own selection
                    // stays as it is. The record must be made before the width changes below.
                    one.m_Objects.push_back(o);
                    one.RecordSimpleAppearances(&a, 2);
                    o->SetStrokeWidth(static_cast<double>(pick % 7) + 0.5);
                });
            break;
        case 4:
            if (CQV_MivoObject* o = Nth(page, pick))
                ItemAction([&](CQV_UndoAction_Mivo& a) {
                    a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectLayerAttributes(o, 0xffff));
                    o->SetName(pick % 2 ? "odd" : "even");
                });
            break;
        case 5:
            // Snapshot steps are mixed in among item steps, so undo and redo have to cross from
            // one kind to the other.
            SnapshotAction([&] { page->m_pRoot->AddChild(Square(3.0, 3.0, 0.25, "snap")); });
            break;
        case 6:
            // An odd pick adds a page while there are fewer than 4; otherwise a page is deleted,
            // provided another remains. With 4 pages every pick deletes, and with 1 page an even
            // pick does nothing, so there is always a current page.
            if (doc->GetPageCount() < 4 && pick % 2)
                ItemAction([&](CQV_UndoAction_Mivo& a) {
                    auto* fresh = new CQV_MivoPage(doc.get());
                    doc->AddPage(fresh);
                    a.AddItem(new CQV_UndoActionItem_Mivo_AddPage(fresh));
                });
            else if (doc->GetPageCount() > 1)
                ItemAction([&](CQV_UndoAction_Mivo& a) {
                    doc->DeletePage(doc->GetPage(static_cast<int64_t>(pick % doc->GetPageCount())), &a);
                });
            break;
        case 7:
            // Not recorded, as it is no edit. It makes later steps land on different pages, so
            // undo must find each step's page from its record and not from what is shown.
            doc->SetCurrentPage(static_cast<int64_t>(pick % doc->GetPageCount()));
            break;
        case 8:
            ItemAction([&](CQV_UndoAction_Mivo& a) {
                page->AddObject(NewGlyph(static_cast<uint16_t>('a' + pick % 26)), 0, &a);
            });
            break;
        case 9:
            if (CQV_MivoObject* o = Nth(page, pick))
                ItemAction([&](CQV_UndoAction_Mivo& a) {
                    a.AddItem(new CQV_UndoActionItem_Mivo_EditLayer(o));
                    // Not the lock: a locked object can never be selected again.
                    o->SetName("layer");
                    // Objects without children get the flag as well, which is why the flags are
                    // compared through ExpandedFlags besides the saved bytes.
                    o->SetExpanded(pick % 3 == 0);
                });
            break;
        case 10:
            ItemAction([&](CQV_UndoAction_Mivo& a) {
                a.AddItem(new CQV_UndoActionItem_Mivo_EditPage(page));
                page->SetName(pick % 2 ? CQV_String("odd page") : CQV_String("even page"));
            });
            break;
        case 11:
            // A click with the text tool that leaves an empty text behind.
            ItemAction([&](CQV_UndoAction_Mivo& a) {
                // Cleared first, so that the new text ends up as the only selected object.
                page->ClearSelection();
                auto* text = new CQV_MivoObjectGroupText();
                page->AddObject(text, 0, &a);
                page->m_Selection.Add(text, false, false);
            });
            break;
        case 12:
            // Backspace through a whole text, one recorded key at a time.
            if (CQV_MivoObject* o = Nth(page, pick); o && o->IsText())
                while (!o->m_Children.empty())
                    ItemAction([&](CQV_UndoAction_Mivo& a) {
                        auto* text = static_cast<CQV_MivoObjectGroupText*>(o);
                        // Cursor and selection end both stand behind the last glyph, so nothing is
                        // selected and the deletion takes that last glyph. A text "abc" thus gives
                        // three steps and ends up empty.
                        text->m_Cursor = text->m_SelectionEnd = text->GetGlyphCount();
                        text->DeleteAtCursor(1, &a);
                        // Renamed within the action: the name follows the remaining letters, and
                        // undoing the step has to restore it too.
                        text->UpdateName();
                    });
            break;
        default: {
            // Leaving the text tool removes the empty texts of the selection.
            page->ClearSelection();
            std::vector<CQV_MivoObject*> texts;
            std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
                for (CQV_MivoObject* c : o->m_Children) {
                    // Hidden or locked objects cannot be selected, nor what they hold.
                    if (!c->m_Visible || c->m_Locked)
                        continue;
                    // A text counts as empty when it has no children. Anything else is searched
                    // further, so empty texts inside groups are found as well.
                    if (c->IsText() && c->m_Children.empty())
                        texts.push_back(c);
                    else
                        walk(c);
                }
            };
            walk(page->m_pRoot);
            if (texts.empty())
                break;
            page->m_Selection.Add(texts[pick % texts.size()], false, false);
            // Exactly one empty text is selected at this point, so the call has something to
            // delete and must say so.
            ItemAction([&](CQV_UndoAction_Mivo& a) { EXPECT_TRUE(page->m_Selection.DeleteEmptyTexts(page, &a)); });
            break;
        }
        }
        // Hide, lock, show all and unlock all, recorded as their commands record them:
        // after undo-all and redo-all a hidden or locked object is so again.
        if (pick % 4 == 0) {
            // Asks again instead of using "page", which the switch above may have deleted or left
            // for another page.
            CQV_MivoPage* now = Page();
            CQV_MivoObject* o = Nth(now, pick / 16);
            // One number serves three choices by using different parts of it. With pick = 36: 36 %
            // 4 = 0 enters this block, 36 / 4 % 4 = 1 means lock, and 36 / 16 = 2 picks the object
            // "b" on an untouched page.
            const size_t which = (pick / 4) % 4;
            switch (which) {
            // As the commands do, hiding and locking leave nothing selected.
            case 0:
            case 1:
                if (o)
                    SnapshotAction([&] {
                        if (which == 0)
                            o->SetVisible(false);
                        else
                            o->SetLocked(true);
                        // Done inside the action, so that the state stored at its end has an empty
                        // selection.
                        now->ClearSelection();
                    });
                break;
            case 2: SnapshotAction([&] { now->SetAllVisible(true, 0); }); break;
            default: SnapshotAction([&] { now->SetAllLocked(false, 0); }); break;
            }
        }
    }
    const std::string end = Saved();
    const std::string endFlags = ExpandedFlags();
    // The step inside must be an ASSERT: one that fails to undo remains undoable, and with an
    // EXPECT this loop would never end. The same goes for the redo loop.
    while (Manager().CanUndo())
        ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(Saved(), start);
    EXPECT_EQ(ExpandedFlags(), startFlags);
    while (Manager().CanRedo())
        ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(Saved(), end);
    EXPECT_EQ(ExpandedFlags(), endFlags);
}

namespace {

// The undo files in the folder and their bytes.
std::pair<int, uintmax_t> UndoFiles(const CQV_Path& folder)
{
    int count = 0;
    uintmax_t bytes = 0;
    // With an error code, opening a folder that does not exist yields no entries instead of an
    // exception, so the result is 0 files and 0 bytes.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.GetPathString(), ec)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests whether the name starts with the prefix. Files with other
        // names in the folder are not counted.
        if (name.rfind("_undo", 0) == 0 || name.rfind("_redo", 0) == 0 || name.rfind("cp_", 0) == 0) {
            ++count;
            bytes += entry.file_size(ec);
        }
    }
    return {count, bytes};
}

}  // namespace

// Fault pinned: the page snapshots of the steps dropped beyond the kept count stayed in
// the undo folder until the document closed (2 GB in one session).
TEST_F(UndoDocument, DroppedStepsTakeTheirFilesAndTheFolderKeepsToItsCap)
{
    Manager().SetLimit(3);
    const CQV_Path folder = Manager().GetFolder();
    ASSERT_FALSE(folder.GetPathString().empty());
    // The counts below are differences from this number, so undo files already in the folder do
    // not disturb them.
    const int before = UndoFiles(folder).first;
    // Twelve steps against a limit of 3, so nine have to be dropped and their files with them.
    for (int i = 0; i < 12; ++i)
        SnapshotAction([&] { Page()->m_pRoot->AddChild(Square(3.0, 3.0, 0.25, "snap")); });
    EXPECT_EQ(Manager().GetActionCount(), 3);
    // Three steps: each its copy file and its two snapshots.
    EXPECT_EQ(UndoFiles(folder).first - before, 9);
    // Undone steps that a new step replaces go too.
    ASSERT_TRUE(Manager().Undo());
    ASSERT_TRUE(Manager().Undo());
    SnapshotAction([&] { Page()->m_pRoot->AddChild(Square(1.0, 1.0, 0.25, "new")); });
    // Of the three steps one is still done; the new step replaces the two undone ones. That makes
    // 1 + 1 = 2 steps, and with three files each, 6 files.
    EXPECT_EQ(Manager().GetActionCount(), 2);
    EXPECT_EQ(UndoFiles(folder).first - before, 6);

    // With a cap of about two steps' files, older steps go as new ones come.
    const uintmax_t oneStep = UndoFiles(folder).second / 2;
    // Raised well above the ten steps to come, so that only the size cap can drop any.
    Manager().SetLimit(50);
    // Two and a half steps: if one takes 1,000 bytes, the cap is 2,500.
    Manager().m_nFolderCap = 2 * oneStep + oneStep / 2;
    for (int i = 0; i < 10; ++i)
        SnapshotAction([&] { Page()->m_pRoot->AddChild(Square(2.0, 2.0, 0.25, "capped")); });
    // The total may exceed the cap by up to one step's files, since steps are not all of one size:
    // each snapshot holds one more shape than the one before.
    EXPECT_LE(UndoFiles(folder).second, Manager().m_nFolderCap + oneStep);
    // However small the cap, the test asks that at least one step stays, so the user can still
    // undo.
    EXPECT_GE(Manager().GetActionCount(), 1);
    EXPECT_LE(Manager().GetActionCount(), 3);
    // What is kept still undoes.
    while (Manager().CanUndo())
        ASSERT_TRUE(Manager().Undo());
}

// ---------------------------------------------------------------- text items

namespace {

CQV_MivoObjectGroupText* TypeIntoPage(CQV_MivoPage* page, const std::string& s, CQV_UndoAction_Mivo* action)
{
    // Types one glyph at a time. With no text selected the first glyph starts one, which stays
    // selected, so the following letters join it. A null action types without recording, which the
    // tests use to prepare a text that is not itself a step.
    for (char c : s)
        page->AddObject(NewGlyph(static_cast<uint8_t>(c)), 0, action);
    return static_cast<CQV_MivoObjectGroupText*>(page->GetSelectedText());
}

}  // namespace

TEST_F(UndoDocument, TypedGlyphsAreUndoneOneByOne)
{
    // With nothing selected, "H" starts a new text, so undoing that step must remove the whole
    // text and not just its glyph.
    Page()->m_Selection.Clear();
    const std::string empty = Saved();
    ItemAction([&](CQV_UndoAction_Mivo& a) { TypeIntoPage(Page(), "H", &a); });
    const std::string one = Saved();
    ItemAction([&](CQV_UndoAction_Mivo& a) { TypeIntoPage(Page(), "i", &a); });
    auto* last = static_cast<CQV_UndoAction_Mivo*>(Manager().GetUndoAction());
    // Checked on the second step, which adds a glyph to a text that already exists.
    EXPECT_TRUE(last->m_bNoAutoSave);
    const std::string two = Saved();
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(Saved(), one);
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(Saved(), empty);
    ASSERT_TRUE(Manager().Redo());
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(Saved(), two);
}

// Fault pinned: typing renames a text after its letters, and undoing the typed glyph
// left that name instead of the one the text had.
TEST_F(UndoDocument, UndoingATypedGlyphGivesTheTextItsName)
{
    Page()->m_Selection.Clear();
    CQV_MivoObjectGroupText* text = TypeIntoPage(Page(), "ab", nullptr);
    ASSERT_TRUE(text);
    // Deliberately not the letters of the text, so that the name given by hand can be told from
    // one made by typing.
    text->SetName("Title");
    const std::string before = Saved();
    ItemAction([&](CQV_UndoAction_Mivo& a) { TypeIntoPage(Page(), "c", &a); });
    EXPECT_STREQ(text->m_Name.GetString(), "abc");
    ExpectUndoRedoRoundTrip(before);
    // The round trip ended with a redo, so one more undo is needed to see the old name. The
    // pointer still holds, because undoing a glyph changes the same text object.
    ASSERT_TRUE(Manager().Undo());
    EXPECT_STREQ(text->m_Name.GetString(), "Title");
}

TEST_F(UndoDocument, TypingOverASelectionBringsTheGlyphsBack)
{
    Page()->m_Selection.Clear();
    CQV_MivoObjectGroupText* text = TypeIntoPage(Page(), "abcde", nullptr);
    ASSERT_TRUE(text);
    const std::string before = Saved();
    ItemAction([&](CQV_UndoAction_Mivo& a) {
        // Cursor 1 and end 4 select "b", "c" and "d", so typing "X" leaves "aXe".
        text->m_Cursor = 1;
        text->m_SelectionEnd = 4;
        TypeIntoPage(Page(), "X", &a);
        ASSERT_EQ(a.GetItemCount(), 4);  // three deletions, last glyph first, then the typed one
        EXPECT_EQ(a.GetItem(0)->m_nType, Item::kDeleteGlyph);
        // Index 3 is "d". Deleting from the back keeps the remaining indexes right: 3, then 2,
        // then 1.
        EXPECT_EQ(static_cast<CQV_UndoActionItem_Mivo_DeleteGlyph*>(a.GetItem(0))->m_nIndex, 3);
        EXPECT_EQ(a.GetItem(3)->m_nType, Item::kAddGlyph);
    });
    // Moves the cursor away from the typed glyph, so undo must place the glyphs by the indexes in
    // its records and not by where the cursor stands.
    text->m_Cursor = text->m_SelectionEnd = 0;
    ExpectUndoRedoRoundTrip(before);
}

// Fault pinned: undoing a key typed over selected glyphs left the cursor where the undo
// put the glyphs back, not the selection the user had.
TEST_F(UndoDocument, UndoInsideATextGivesBackTheSelectedGlyphs)
{
    Page()->m_Selection.Clear();
    CQV_MivoObjectGroupText* text = TypeIntoPage(Page(), "abcde", nullptr);
    ASSERT_TRUE(text);
    // Set before the action begins, so that Begin can note it as the user's selection; setting it
    // inside the change would be too late for the check below.
    text->m_Cursor = 1;
    text->m_SelectionEnd = 4;
    ItemAction([&](CQV_UndoAction_Mivo& a) { TypeIntoPage(Page(), "X", &a); });
    // Five glyphs, less the three selected, plus the typed one.
    EXPECT_EQ(text->GetGlyphCount(), 3);
    const int64_t cursorAfter = text->m_Cursor;
    ASSERT_TRUE(Manager().Undo());
    ASSERT_EQ(text->GetGlyphCount(), 5);
    EXPECT_EQ(text->m_Cursor, 1);
    EXPECT_EQ(text->m_SelectionEnd, 4);
    ASSERT_TRUE(Manager().Redo());
    EXPECT_EQ(text->m_Cursor, cursorAfter);
}

TEST_F(UndoDocument, TextPropertiesComeBackFromTheRecord)
{
    Page()->m_Selection.Clear();
    CQV_MivoObjectGroupText* text = TypeIntoPage(Page(), "abc", nullptr);
    ASSERT_TRUE(text);
    const std::string before = Saved();
    // The text is still selected from typing. SetFontSize receives the action and records the old
    // properties itself.
    ItemAction([&](CQV_UndoAction_Mivo& a) { Page()->m_Selection.SetFontSize(true, &a, 2.5); });
    ExpectUndoRedoRoundTrip(before);
}

TEST(UndoTextRecords, ArchRadiusIsWrittenWithSixDigitsOfTheRecord)
{
    CQV_UndoActionItem_Mivo_EditTextArchProperties item(nullptr);
    // The value before reading, so the radius found further down must have come from the record.
    EXPECT_EQ(item.m_fRadiusBefore, 1.0);
    CQV_XmlReader reader;
    // The first child element holds the values before the edit, the second those after it; r is
    // the radius, a the angle and p the type. The attributes pg and i on the item name the page
    // and the text.
    const std::string xml = "<item t=\"15\" pg=\"3\" i=\"9\"><attr0 r=\"2.12346\" a=\"30\" p=\"2\" />"
                            "<attr1 r=\"4\" a=\"-10\" p=\"1\" /></item>";
    ASSERT_TRUE(reader.OpenMemory(xml.data(), static_cast<int>(xml.size())));
    CQV_XmlElement root;
    ASSERT_TRUE(reader.GetRootElement(root));
    // Made without a document: reading the values needs none, as the text is looked up by its page
    // and id only when the record is applied.
    std::unique_ptr<CQV_MivoUndoFormat> format(Mivo_NewUndoFormatV5(nullptr));
    ASSERT_TRUE(item.ReadXml(root, *format));
    EXPECT_EQ(item.m_nPage, 3);
    EXPECT_EQ(item.m_nTextId, 9);
    EXPECT_DOUBLE_EQ(item.m_fRadiusBefore, 2.12346);
    EXPECT_EQ(item.m_nAngleBefore, 30);
    EXPECT_EQ(item.m_nTypeAfter, 1);
}

// ---------------------------------------------------------------- drawn paths

namespace {

struct PointTextCase {
    const char* name;
    const char* text;
    int nodes;              // -1: no sub-path
    int nodesAfterRemoval;  // after the last segment was taken off
};

// No document fixture here, since parsing needs nothing but the text.
class UndoPointText : public ::testing::TestWithParam<PointTextCase> {};

}  // namespace

TEST_P(UndoPointText, ParsesIntoNodes)
{
    const PointTextCase& c = GetParam();
    std::unique_ptr<CQV_MivoSubPath> path(CQV_UndoActionItem_Mivo_DrawBezierPath::ParsePoints(c.text));
    // A refused text must give null and not a partly filled path. The return keeps the lines below
    // from using it.
    if (c.nodes < 0) {
        EXPECT_EQ(path, nullptr);
        return;
    }
    ASSERT_TRUE(path);
    EXPECT_EQ(path->GetPointCount(), c.nodes);
    // A line takes one node with it, so 3 become 2. A cubic takes its two control points and its
    // end, so 4 become 1.
    path->RemoveLastSegment();
    EXPECT_EQ(path->GetPointCount(), c.nodesAfterRemoval);
}

// A part is a letter, a node letter, a colon and its numbers. The cases cover refusal of a whole
// text for one bad part, numbers with signs and exponents, and a closing Z, which adds no node of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Files, UndoPointText,
    ::testing::Values(PointTextCase{"three_anchors_with_lines", "Mp:0,0 Lp:1,0 Lp:1,1 ;", 3, 2},
                      PointTextCase{"move_and_cubic", "Mp:0,0 Cs:1,0,2,1,3,3 ;", 4, 1},
                      PointTextCase{"missing_colon", "Mp0,0 Lp:1,0 ;", -1, 0},
                      PointTextCase{"unknown_letter", "Mq:0,0 ;", -1, 0},
                      PointTextCase{"exponents", "Mc:1e-3,-2.5E+2 Ly:3,4 Z;", 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UndoPointTextWriting, OpenPathOfLinesWritesMoveAndLineParts)
{
    CQV_MivoSubPath path;
    for (int i = 0; i < 3; ++i) {
        auto* node = new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, i, i * 0.5);
        // The saved position is set to the same values as the position itself, so the expected
        // text does not depend on which of the two is written.
        node->savedX = i;
        node->savedY = i * 0.5;
        // The path takes the node over; nothing here deletes it.
        path.AppendPoint(node);
    }
    const std::string text = CQV_UndoActionItem_Mivo_DrawBezierPath::WritePoints(&path);
    // The first node becomes the move part and the others line parts. Whole numbers are written
    // without a decimal point: the third node (2, 1.0) gives "2,1".
    EXPECT_EQ(text, "Mp:0,0 Lp:1,0.5 Lp:2,1 ;");
    std::unique_ptr<CQV_MivoSubPath> back(CQV_UndoActionItem_Mivo_DrawBezierPath::ParsePoints(text.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPointCount(), 3);
}

TEST_F(UndoDocument, UndoingADrawnPathHandsItBackToTheTool)
{
    CQV_MivoObject* shape = Page()->m_pRoot->m_Children[1];
    // The positions are saved before the record is made, and again after the new line, so that
    // both states of the path have saved positions to write.
    shape->m_PathList.GetSubPath(0)->SavePositions();
    ItemAction([&](CQV_UndoAction_Mivo& a) {
        a.AddItem(new CQV_UndoActionItem_Mivo_DrawBezierPath(shape));
        shape->m_PathList.LineTo(9.0, 9.0);
        shape->m_PathList.GetSubPath(0)->SavePositions();
    });
    // Set to false first, so that finding it true below proves the undo set it.
    doc->m_ToolData.m_bDrawObjectRemoved = false;
    ASSERT_TRUE(Manager().Undo());
    EXPECT_EQ(doc->m_ToolData.m_pDrawObject, shape);
    EXPECT_TRUE(doc->m_ToolData.m_bDrawObjectRemoved);
}

TEST_F(UndoDocument, FirstAdditionWritesTheAutoSave)
{
    // SetUp cleared the auto-save hook; registering again brings it back for this test.
    Mivo_RegisterUndoFormat();
    ItemAction([&](CQV_UndoAction_Mivo& a) { Page()->DeleteLayer(Page()->m_pRoot->m_Children[1], nullptr, &a); });
    EXPECT_EQ(Manager().m_nAutoSaves, 1);
    // The index names both pages; the trigger writes the current page's file.
    const CQV_MivoAutoSave& autoSave = Manager().m_AutoSave;
    ASSERT_EQ(autoSave.m_PageFiles.GetCount(), 2);
    EXPECT_TRUE(autoSave.m_PageFiles.GetAt(0)->FileExists());
    CQV_MivoData reloaded(nullptr);
    CQV_MivoAutoSave reader;
    ASSERT_TRUE(Mivo_AutoSaveReadIndex(reader, &reloaded, autoSave.m_IndexPath));
    // The index names two pages but only the current one has been written, so reading it back
    // gives that page alone.
    ASSERT_EQ(reloaded.GetPageCount(), 1);
    EXPECT_EQ(reloaded.GetPage(0)->m_PageId, Page()->m_PageId);
    // Only the group is left, so the auto-save holds the page as it was after the deletion.
    EXPECT_EQ(reloaded.GetPage(0)->m_pRoot->m_Children.size(), 1u);
}

TEST_F(UndoDocument, FailedUndoFileWriteIsReportedAndTheEditStands)
{
    const std::string missing = dir.File("gone/deeper");
    // Built directly, not through the manager, because the test chooses the folder. Neither "gone"
    // nor "deeper" exists, so no file can be created there.
    CQV_UndoAction_Mivo action(doc.get(), CQV_String("edit"), CQV_Path(missing), 0);
    EXPECT_FALSE(action.Begin(CQV_UndoAction_Mivo::kModeSnapshot));
    // The edit goes ahead although Begin failed: a document must stay editable when its undo files
    // cannot be written. Such a step just cannot be undone.
    Page()->DeleteLayer(Page()->m_pRoot->m_Children[1], nullptr, &action);
    const std::string edited = Saved();
    EXPECT_FALSE(action.Commit());
    EXPECT_FALSE(action.End(CQV_UndoAction_Mivo::kModeSnapshot));
    EXPECT_EQ(Saved(), edited);
    EXPECT_FALSE(action.Undo());
    EXPECT_EQ(Saved(), edited);
}

// A dash's phase (an imported drawing's dash offset) comes back with an undo, while
// the project file is written as before, without it, and reads back at phase 0.
TEST_F(UndoDocument, DashPhaseComesBackWithTheUndoAndStaysOutOfProjects)
{
    // Looks for an existing list before making one, so the test works whether or not the list is
    // already there.
    CQV_MivoStrokeList* list = Mivo_FindStrokeList(nullptr) ? Mivo_FindStrokeList(nullptr) : Mivo_CreateStrokeList(nullptr);
    ASSERT_NE(list, nullptr);
    // The remaining eight lengths are zero.
    const double lengths[10] = {20, 10};
    auto* style = new CQV_MivoStroke(lengths);
    // Any value but 0 would do, as 0 is what a style reads back with when no phase was stored.
    style->m_Phase = 7;
    ASSERT_TRUE(list->Add(style));
    CQV_MivoObject* loose = Page()->m_pRoot->m_Children[1];
    loose->SetLineStyle(style, false);
    const std::string saved = Saved();
    EXPECT_EQ(saved.find("stroke_phase"), std::string::npos);
    // Shows that the dash itself was written, so the missing phase above is not merely a missing
    // dash.
    EXPECT_NE(saved.find("stroke_d1"), std::string::npos);
    ItemAction([&](CQV_UndoAction_Mivo& a) {
        // Only the width is changed, but the record covers the whole look, so undo rebuilds the
        // line style from it, and with it the phase.
        a.AddItem(new CQV_UndoActionItem_Mivo_EditObjectAppearance(loose, 0));
        loose->SetStrokeWidth(3.5);
    });
    ASSERT_TRUE(Manager().Undo());
    // Fetched from the tree again, since the undo may have replaced the object that "loose" points
    // to.
    CQV_MivoObject* back = Page()->m_pRoot->m_Children[1];
    ASSERT_NE(back->GetLineStyle(), nullptr);
    EXPECT_EQ(back->GetLineStyle()->m_Phase, 7);
    EXPECT_EQ(back->GetLineStyle()->m_Lengths[0], 20);

    const std::string path = dir.File("phase.mivo");
    CQV_MivoVeskV5 format;
    ASSERT_TRUE(format.Save(CQV_Path(path), doc.get(), kMivoVeskSaveBare | kMivoVeskSaveNoPreview));
    CQV_MivoData reopened(nullptr);
    ASSERT_TRUE(format.Load(CQV_Path(path), &reopened, 0));
    ASSERT_GT(reopened.GetPageCount(), 0);
    const CQV_MivoObject* read = nullptr;
    std::function<void(const CQV_MivoObject*)> find = [&](const CQV_MivoObject* o) {
        // The null test comes first, because a std::string must not be made from a null name.
        if (o->m_Name.GetString() && std::string(o->m_Name.GetString()) == "loose")
            read = o;
        for (const CQV_MivoObject* c : o->m_Children)
            find(c);
    };
    find(reopened.GetPage(0)->m_pRoot);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetLineStyle(), nullptr);
    EXPECT_EQ(read->GetLineStyle()->m_Phase, 0);
    EXPECT_EQ(read->GetLineStyle()->m_Lengths[0], 20);
}
