/*
 * Exercises the document model without a window: the defaults and limits of a single document, its
 * pages and their order, the cut area taken from a cutter hook, and the list that holds several
 * documents. Sizes appear in two units, raw mils in the setters (12000) and inches in the getters
 * (12.0). Pages, shapes and listed documents are made with new and handed over, and the tests do
 * not delete them. The cutter hook and the list registry outlive a test, so the tests that use
 * them undo their changes at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "MivoTestShapes_p.h"

TEST(Document, NewDocumentDefaults)
{
    CQV_MivoData a(nullptr), b(nullptr);
    double w = 0, h = 0;
    a.GetMatSize(&w, &h);
    EXPECT_EQ(w, 12.0);
    EXPECT_EQ(h, 12.0);
    EXPECT_EQ(a.m_Orientation, 1);
    EXPECT_TRUE(a.GetTitle().IsEqual("Untitled"));
    EXPECT_EQ(a.GetPageCount(), 0);
    EXPECT_EQ(a.m_Zoom, 1.0);
    // Serial numbers rise by one with each new document, so b, built right after a, has the next
    // one.
    EXPECT_EQ(b.m_SerialNumber, a.m_SerialNumber + 1);
}

// Both ends of the range 1000 to 72000 are allowed. A refused size must leave the mat as it was,
// which for a new document is 12000 by 12000.
TEST(Document, MatSizeLimits)
{
    struct Case {
        const char* name;
        int64_t w, h;
        bool ok;
    } cases[] = {{"below the minimum", 999, 12000, false},
                 {"above the maximum", 72001, 12000, false},
                 {"24 x 12", 24000, 12000, true},
                 {"the maximum itself", 72000, 72000, true},
                 {"the minimum itself", 1000, 1000, true}};
    for (const Case& c : cases) {
        CQV_MivoData d(nullptr);
        EXPECT_EQ(d.SetMatSizeRaw(c.w, c.h), c.ok) << c.name;
        int64_t mw = 0, mh = 0;
        d.GetMaterialSizeRaw(&mw, &mh);
        EXPECT_EQ(mw, c.ok ? c.w : 12000) << c.name;
        EXPECT_EQ(mh, c.ok ? c.h : 12000) << c.name;
    }
}

TEST(Document, MaterialMustFitTheMat)
{
    // The new mat is 12000 wide, so 13000 does not fit, and 999 is below the minimum of 1000.
    CQV_MivoData d(nullptr);
    EXPECT_FALSE(d.SetMaterialSizeRaw(13000, 5000));
    EXPECT_FALSE(d.SetMaterialSizeRaw(999, 5000));
    EXPECT_TRUE(d.SetMaterialSizeRaw(6000, 5000));
}

// The limits 0.01 and 100 are themselves refused, while 0.02 is accepted and stored as given.
TEST(Document, ZoomBoundsAreExclusive)
{
    CQV_MivoData d(nullptr);
    EXPECT_FALSE(d.SetZoom(0.01));
    EXPECT_FALSE(d.SetZoom(100));
    EXPECT_TRUE(d.SetZoom(0.02));
    EXPECT_EQ(d.m_Zoom, 0.02);
}

TEST(Document, MilsConversions)
{
    EXPECT_DOUBLE_EQ(Mivo_MilsToInches(12500), 12.5);
    EXPECT_DOUBLE_EQ(Mivo_MilsToInches(-1500), -1.5);
    // The fraction is cut off and not rounded: 1.9999 inches are 1999.9 mils and give 1999.
    EXPECT_EQ(Mivo_InchesToMils(1.9999), 1999);
}

// A quarter turn on the 12 by 24 mat: the new x is the old y, 2; the new y is 24 less the old
// right edge, 24 - (1 + 3) = 20; the new width is the old height, 1.
TEST(Document, OrientationTurnsLayers)
{
    CQV_MivoData d(nullptr);
    ASSERT_TRUE(d.SetMatSizeRaw(12000, 24000));
    auto* page = new CQV_MivoPage(&d);
    d.AddPage(page);
    CQV_MivoObject* s = Mivo_TestSquareInches(1, 2, 3, 1);
    page->AddObject(s, 0, nullptr);
    d.SetOrientation(0, true);
    EXPECT_NEAR(s->GetX(), 2.0, 1e-9);
    EXPECT_NEAR(s->GetY(), 20.0, 1e-9);
    EXPECT_NEAR(s->GetWidth(), 1.0, 1e-9);
    // Asking for the orientation already set must not turn the layers again, or x would move away
    // from 2.
    d.SetOrientation(0, true);
    EXPECT_NEAR(s->GetX(), 2.0, 1e-9);
}

// Ids and default names count from 1 in the order the pages are added, and the page added last
// becomes the current one.
TEST(Document, PageIdentityAndNames)
{
    CQV_MivoData d(nullptr);
    auto* p1 = new CQV_MivoPage(&d);
    d.AddPage(p1);
    auto* p2 = new CQV_MivoPage(&d);
    d.AddPage(p2);
    EXPECT_TRUE(p1->m_Name.IsEqual("Page 1"));
    EXPECT_EQ(p1->m_PageId, 1);
    EXPECT_EQ(p1->m_Color, CQV_Color(0xFFFFFFu));
    EXPECT_TRUE(p2->m_Name.IsEqual("Page 2"));
    EXPECT_EQ(p2->m_PageId, 2);
    EXPECT_EQ(d.GetCurrentPage(), p2);
    EXPECT_EQ(d.FindPageById(1), p1);
}

// The result depends on the undo action. With one, an empty page takes the place of the deleted
// page and the action holds two items; without one, the document is left with no page and no
// current page.
TEST(Document, DeletingTheOnlyPage)
{
    CQV_MivoData withAction(nullptr);
    withAction.AddPage(new CQV_MivoPage(&withAction));
    CQV_UndoAction_Mivo action;
    ASSERT_TRUE(withAction.DeletePage(withAction.GetPage(0), &action));
    EXPECT_EQ(withAction.GetPageCount(), 1);
    ASSERT_NE(withAction.GetCurrentPage(), nullptr);
    EXPECT_TRUE(withAction.GetCurrentPage()->IsEmpty());
    EXPECT_EQ(action.GetItemCount(), 2);

    CQV_MivoData without(nullptr);
    without.AddPage(new CQV_MivoPage(&without));
    ASSERT_TRUE(without.DeletePage(without.GetPage(0), nullptr));
    EXPECT_EQ(without.GetPageCount(), 0);
    EXPECT_EQ(without.GetCurrentPage(), nullptr);
}

TEST(Document, DeletingPagesMovesTheCurrentPage)
{
    // The column current is an index into the pages that remain. The current page becomes the one
    // before the deleted page, or the first when there is none before it: deleting index 2 leaves
    // two pages and selects index 1.
    struct Case {
        const char* name;
        int64_t index;
        int64_t current;
    } cases[] = {{"first of three", 0, 0}, {"last of three", 2, 1}, {"middle of three", 1, 0}};
    for (const Case& c : cases) {
        CQV_MivoData d(nullptr);
        CQV_MivoPage* pages[3];
        for (auto*& p : pages)
            d.AddPage(p = new CQV_MivoPage(&d));
        ASSERT_TRUE(d.DeletePageAt(c.index)) << c.name;
        std::vector<CQV_MivoPage*> left;
        for (int i = 0; i < 3; ++i)
            if (i != c.index)
                left.push_back(pages[i]);
        EXPECT_EQ(d.GetCurrentPage(), left[static_cast<size_t>(c.current)]) << c.name;
    }
    CQV_MivoData d(nullptr);
    EXPECT_FALSE(d.DeletePageAt(0));
}

// The target is a position counted before the page is taken out, so 0 to 3 in a document of three
// puts the page last. A target of 9 is held to the same end, and a move to the same index returns
// false.
TEST(Document, MovePage)
{
    struct Case {
        const char* name;
        int64_t from, to;
        bool result;
        int order[3];
    } cases[] = {{"first to end", 0, 3, true, {1, 2, 0}},
                 {"last to front", 2, 0, true, {2, 0, 1}},
                 {"same index", 1, 1, false, {0, 1, 2}},
                 {"beyond the end stays inside", 0, 9, true, {1, 2, 0}}};
    for (const Case& c : cases) {
        CQV_MivoData d(nullptr);
        CQV_MivoPage* pages[3];
        for (auto*& p : pages)
            d.AddPage(p = new CQV_MivoPage(&d));
        EXPECT_EQ(d.MovePage(c.from, c.to), c.result) << c.name;
        ASSERT_EQ(d.GetPageCount(), 3) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.GetPage(i), pages[c.order[i]]) << c.name;
    }
}

// Id 5 is on both pages and comes out once. The ids were added as 5, then 3, so the expected 3, 5
// also shows the sorting.
TEST(Document, CollectIdsSortsAndMergesPages)
{
    CQV_MivoData d(nullptr);
    auto* p1 = new CQV_MivoPage(&d);
    auto* p2 = new CQV_MivoPage(&d);
    d.AddPage(p1);
    d.AddPage(p2);
    CQV_MivoObject* a = Mivo_TestSquare(0, 0, 1, 1);
    CQV_MivoObject* b = Mivo_TestSquare(0, 0, 1, 1);
    a->AddId(5, true);
    a->AddId(3, true);
    b->AddId(5, true);
    p1->AddObject(a, 0, nullptr);
    p2->AddObject(b, 0, nullptr);
    std::vector<uint32_t> ids;
    d.CollectIds(ids, 0);
    EXPECT_EQ(ids, (std::vector<uint32_t>{3, 5}));
}

// The title is the file name without folder and extension, and resetting the file name brings the
// default title back.
TEST(Document, TitleFromPath)
{
    CQV_MivoData d(nullptr);
    d.SetFilePath(CQV_Path("/home/u/Card.mivo"));
    EXPECT_TRUE(d.GetTitle().IsEqual("Card"));
    d.ResetFileName();
    EXPECT_TRUE(d.GetTitle().IsEqual("Untitled"));
}

namespace {
// The hook is a plain function without a data argument, so the frame it answers with has to be
// kept in a global.
QV_MIVO_CUTTER_FRAME g_TestFrame;
bool TestCutterFrame(QV_MIVO_CUTTER_FRAME* pFrame)
{
    *pFrame = g_TestFrame;
    return true;
}
// Returning false tells the document that no cutter is chosen; the frame is left untouched.
bool NoCutter(QV_MIVO_CUTTER_FRAME*) { return false; }
} // namespace

TEST(Document, CutAreaAndOriginFollowTheInstalledCutterFrame)
{
    g_TestFrame = QV_MIVO_CUTTER_FRAME{};
    g_TestFrame.left = 0.5;
    g_TestFrame.bottom = 1.0;
    g_TestFrame.originCorner = 1;
    Mivo_SetCutterFrameHook(&TestCutterFrame);
    CQV_MivoData d(nullptr);
    EXPECT_EQ(d.GetCutAreaLeft(), 0.5);
    EXPECT_EQ(d.GetCutAreaBottom(), 11.0);
    double x = -1, y = -1;
    d.GetCutterOrigin(&x, &y);
    EXPECT_EQ(x, 12.0);  // vertical, corner 1: (H, 0)
    EXPECT_EQ(y, 0.0);

    // Without a chosen cutter the mat has no margins and the origin is its corner.
    Mivo_SetCutterFrameHook(&NoCutter);
    CQV_MivoData plain(nullptr);
    EXPECT_EQ(plain.GetCutAreaLeft(), 0.0);
    plain.GetCutterOrigin(&x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // The hook is global to the program, so it is removed for the tests that follow.
    Mivo_SetCutterFrameHook(nullptr);
}

TEST(DocumentList, UntitledNumbers)
{
    // The lowest free number is chosen, so a gap is filled before the count goes on.
    // "Untitled-abc" counts as 0 and leaves 1 free.
    struct Case {
        const char* name;
        std::vector<const char*> titles;
        const char* expected;
    } cases[] = {{"gap at 2", {"Untitled-1", "Untitled-3"}, "Untitled-2"},
                 {"1 and 2 taken", {"Untitled-1", "Untitled-2"}, "Untitled-3"},
                 {"none", {}, "Untitled-1"},
                 {"letters count as 0", {"Untitled-abc"}, "Untitled-1"}};
    for (const Case& c : cases) {
        CQV_MivoDataList list;
        for (const char* t : c.titles) {
            auto* d = new CQV_MivoData(&list);
            d->SetTitle(t);
            // The second argument is false here and the titles set above are kept. The next test
            // passes true, and its documents are given numbered titles.
            list.AddDocument(d, false);
        }
        CQV_String name;
        list.NextUntitledName(name);
        EXPECT_TRUE(name.IsEqual(c.expected)) << c.name << ": " << name.GetString();
    }
}

TEST(DocumentList, AddAndCloseDocuments)
{
    CQV_MivoDataList list;
    CQV_MivoData* docs[3];
    for (auto*& d : docs) {
        d = new CQV_MivoData(&list);
        ASSERT_TRUE(list.AddDocument(d, true));
        EXPECT_EQ(d->m_UndoManager.GetCapacity(), 500);
    }
    EXPECT_TRUE(docs[1]->GetTitle().IsEqual("Untitled-2"));
    EXPECT_FALSE(list.AddDocument(nullptr, true));
    list.SetCurrentDocument(0);
    // Documents are closed by serial number and not by index. Closing the current one selects the
    // document that moves into its place; closing another leaves the selection alone.
    ASSERT_TRUE(list.CloseDocument(docs[0]->m_SerialNumber));
    EXPECT_EQ(list.m_pCurrentDocument, docs[1]);
    ASSERT_TRUE(list.CloseDocument(docs[2]->m_SerialNumber));
    EXPECT_EQ(list.m_pCurrentDocument, docs[1]);
    EXPECT_FALSE(list.CloseDocument(987654321));
}

TEST(DocumentList, RegistryRefusesASecondListForAKey)
{
    // Just the address of this variable serves as the key. The list is deleted before the variable
    // goes out of scope, so the registry keeps no entry for a dead address.
    int key = 0;
    CQV_MivoDataList* list = Mivo_CreateDataList(&key);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Mivo_CreateDataList(&key), nullptr);
    EXPECT_EQ(Mivo_FindDataList(&key), list);
    EXPECT_TRUE(Mivo_DeleteDataList(&key));
}

TEST(DocumentList, FindByPathMakesCurrentAndMoveDocument)
{
    CQV_MivoDataList list;
    auto* a = new CQV_MivoData(&list);
    auto* b = new CQV_MivoData(&list);
    list.AddDocument(a, true);
    list.AddDocument(b, true);
    a->SetFilePath(CQV_Path("/tmp/Some/Card.mivo"));
    // Paths that differ in letter case name two files.
    EXPECT_EQ(list.FindDocumentByPath(CQV_Path("/tmp/some/card.MIVO")), nullptr);
    // A search without a match leaves the current document as it was; a match, below, also makes
    // the found one current.
    EXPECT_EQ(list.m_pCurrentDocument, b);
    EXPECT_EQ(list.FindDocumentByPath(CQV_Path("/tmp/Some/./Card.mivo")), a);
    EXPECT_EQ(list.m_pCurrentDocument, a);
    // As with pages, the target counts before the removal: moving 0 to 2 in a list of two puts the
    // document at index 1.
    EXPECT_TRUE(list.MoveDocument(0, 2));
    EXPECT_EQ(list.GetDocument(1), a);
    EXPECT_EQ(list.SetCurrentDocument(5), nullptr);
}

// Reset drops the pages and starts the page ids at 1 again but keeps the 24000 mat. InitDefaults
// is the call that brings the mat back to 12000.
TEST(Document, ResetEmptiesPagesButKeepsTheMat)
{
    CQV_MivoData d(nullptr);
    ASSERT_TRUE(d.SetMatSizeRaw(24000, 12000));
    d.AddPage(new CQV_MivoPage(&d));
    d.Reset();
    EXPECT_EQ(d.GetPageCount(), 0);
    EXPECT_EQ(d.m_NextPageId, 1);
    EXPECT_EQ(d.m_MatWidth, 24000);
    d.InitDefaults();
    EXPECT_EQ(d.m_MatWidth, 12000);
}
