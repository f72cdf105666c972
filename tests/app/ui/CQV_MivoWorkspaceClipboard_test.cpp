/*
 * Drives copy, cut, paste, paste in place and paste to fill on a workspace with one single-page
 * document, and checks what each leaves behind. Tests place rectangles given in inches, select
 * them, then call the workspace directly or send four-character commands. Results are read from
 * the number of layers, the undo steps, the selection and the Paste menu item. The copied objects
 * stay in the workspace's object clipboard while the system clipboard holds a marker for them, so
 * several tests set the two apart. The last test uses the object clipboard without a workspace.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/CQV_MivoObjectClipboard.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

constexpr unsigned long kObjectFormatId = 0x4D766F34;  // 'Mvo4'

// A workspace with one open document of one page, a small Edit menu and our
// private clipboard type registered as start-up does.
class WorkspaceClipboardTest : public ::testing::Test {
protected:
    // The Qt application has to exist before its clipboard is touched. The clipboard and the undo
    // globals outlive a single test, so they are put in a known state here and reset in TearDown.
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        QV_TestQtApp();
        QGuiApplication::clipboard()->clear();
        Mivo_RegisterUndoFormat();
        m_SavedAutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        m_Workspace.m_Clipboard.RegisterFormat("com.orvane.mivo.obj", kObjectFormatId);
        m_Native = std::make_unique<QMenu>();
        CQV_Menu* edit = m_Workspace.GetEditMenu();
        edit->AttachNativeMenu(m_Native.get());
        // Each code must be exactly four characters, hence the trailing space in "cut ".
        for (const char* code : {"undV", "redV", "cut ", "copy", "past", "mPst", "mPsf", "sall", "mDsl"})
            edit->AppendMenuText(Code(code), code, 0, 0, 0, false);

        CQV_MivoDataList* list = m_Workspace.GetDataList();
        auto* document = new CQV_MivoData(list);
        // A page is added only if the new document has no current one.
        if (!document->GetCurrentPage())
            document->AddPage(new CQV_MivoPage(document));
        ASSERT_TRUE(list->AddDocument(document, true));
        list->SetCurrentDocument(list->GetDocumentCount() - 1);
        // No test here records more than four steps, so the limit stays out of play.
        m_Workspace.GetCurrentUndoManager()->SetLimit(50);
        page = m_Workspace.GetCurrentPage();
        ASSERT_NE(page, nullptr);
    }

    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_SavedAutoSave;
        QGuiApplication::clipboard()->clear();
    }

    // Takes inches and stores 96 units to the inch: Square(1, 2, 0.5, 0.5) becomes the rectangle
    // 96, 192 to 144, 240. The path's bounds are updated before the object's are recomputed. The
    // object is neither selected nor recorded as an undo step, so tests select what they need and
    // start from zero steps.
    CQV_MivoObject* Square(double x, double y, double w, double h, const char* name)
    {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        s->SetName(CQV_String(name));
        page->AddObject(s, 1, nullptr);
        return s;
    }

    // Packs the first character into the highest byte, so "past" gives 0x70617374, the code that
    // PasteEnabled looks up through QV_FourCC. The casts to uint8_t keep a negative char from
    // spreading its sign over the higher bytes.
    static uint64_t Code(const char* code)
    {
        return (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
               (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
    }

    // Counts only the direct children of the root: a folder is one layer however many objects it
    // holds.
    int64_t Layers() const { return int64_t(page->m_pRoot->m_Children.size()); }
    int64_t Steps() { return m_Workspace.GetCurrentUndoManager()->GetActionCount(); }
    bool PasteEnabled() { return m_Workspace.GetEditMenu()->IsMenuItemEnabled(QV_FourCC("past"), false); }

    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* page = nullptr;
    std::unique_ptr<QMenu> m_Native;
    Mivo_UndoAutoSaveFn m_SavedAutoSave = nullptr;
};

TEST_F(WorkspaceClipboardTest, PastesStepFurtherEachTimeAndCountInTheName)
{
    CQV_MivoObject* original = Square(1, 2, 0.5, 0.5, "Box");
    page->m_Selection.Add(original, false, false);
    m_Workspace.CopySelection();
    EXPECT_TRUE(PasteEnabled());
    EXPECT_EQ(Steps(), 0);

    struct Case {
        double offset;
        const char* name;
    };
    // Offsets are measured from the copied object, not from the last paste: the third paste lands
    // at 1.75, 2.75. Each paste replaces the selection, yet the next one still comes from the
    // original copy.
    const Case cases[] = {{0.25, "Box (1)"}, {0.5, "Box (2)"}, {0.75, "Box (3)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = Steps();
        m_Workspace.Paste();
        EXPECT_EQ(Steps(), before + 1);
        ASSERT_EQ(page->m_Selection.GetCount(), 1);
        CQV_MivoObject* pasted = page->m_Selection.GetAt(0);
        EXPECT_NE(pasted, original);
        EXPECT_NEAR(pasted->GetX(), 1 + c.offset, 1e-9);
        EXPECT_NEAR(pasted->GetY(), 2 + c.offset, 1e-9);
        EXPECT_STREQ(pasted->m_Name.GetString(), c.name);
    }
    EXPECT_EQ(Layers(), 4);
}

TEST_F(WorkspaceClipboardTest, PasteInPlaceKeepsThePositionAndTheNextPasteGoesOn)
{
    CQV_MivoObject* a = Square(1, 1, 1, 1, "A");
    CQV_MivoObject* b = Square(3, 2, 1, 1, "B");
    page->m_Selection.Add(a, false, false);
    page->m_Selection.Add(b, false, false);
    m_Workspace.CopySelection();
    m_Workspace.Paste();
    m_Workspace.Paste();
    // This is the third paste, so the names count to (3), but the objects land on the originals'
    // positions.
    m_Workspace.PasteInPlace();
    ASSERT_EQ(page->m_Selection.GetCount(), 2);
    for (int64_t i = 0; i < 2; ++i) {
        CQV_MivoObject* o = page->m_Selection.GetAt(i);
        // The object is recognised by its name, so the test does not depend on the order of the
        // selection.
        const bool isA = std::string(o->m_Name.GetString()) == "A (3)";
        EXPECT_TRUE(isA || std::string(o->m_Name.GetString()) == "B (3)") << o->m_Name.GetString();
        EXPECT_NEAR(o->GetX(), isA ? 1 : 3, 1e-9);
        EXPECT_NEAR(o->GetY(), isA ? 1 : 2, 1e-9);
    }
    // The paste in place did not advance the offset: the next one is at 0.75.
    m_Workspace.Paste();
    ASSERT_EQ(page->m_Selection.GetCount(), 2);
    for (int64_t i = 0; i < 2; ++i) {
        CQV_MivoObject* o = page->m_Selection.GetAt(i);
        const bool isA = std::string(o->m_Name.GetString()) == "A (4)";
        EXPECT_NEAR(o->GetX(), (isA ? 1 : 3) + 0.75, 1e-9) << o->m_Name.GetString();
    }
    EXPECT_EQ(Steps(), 4);
}

TEST_F(WorkspaceClipboardTest, CutRemovesAsOneStepThatUndoAndRedoMove)
{
    Square(0, 0, 1, 1, "Stay");
    CQV_MivoObject* gone = Square(2, 2, 1, 1, "Gone");
    page->m_Selection.Add(gone, false, false);
    m_Workspace.CutToClipboard();
    EXPECT_EQ(Layers(), 1);
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(PasteEnabled());
    unsigned long id = 0;
    // Cut leaves the private format on the system clipboard, under the id it was registered with
    // in SetUp.
    EXPECT_EQ(m_Workspace.m_Clipboard.GetAvailableFormat(4, &id, nullptr), QV_CLIP_REGISTERED);
    EXPECT_EQ(id, kObjectFormatId);

    // Undo and redo move only the layers; the clipboard keeps the cut object, as the paste below
    // shows.
    m_Workspace.OnCommand(QV_FourCC("undV"), nullptr);
    EXPECT_EQ(Layers(), 2);
    m_Workspace.OnCommand(QV_FourCC("redV"), nullptr);
    EXPECT_EQ(Layers(), 1);
    m_Workspace.OnCommand(QV_FourCC("undV"), nullptr);
    EXPECT_EQ(Layers(), 2);

    // The cut objects paste back, 0.25 inch along.
    m_Workspace.OnCommand(QV_FourCC("past"), nullptr);
    EXPECT_EQ(Layers(), 3);
    EXPECT_NEAR(page->m_Selection.GetAt(0)->GetX(), 2.25, 1e-9);
}

TEST_F(WorkspaceClipboardTest, EachPasteIsUndoneAndRedoneAsItWas)
{
    CQV_MivoObject* a = Square(1, 1, 1, 1, "A");
    CQV_MivoObject* b = Square(3, 2, 0.5, 2, "B");
    page->m_Selection.Add(a, false, false);
    page->m_Selection.Add(b, false, false);
    m_Workspace.CopySelection();
    const bool inPlace[] = {false, true, false};
    // Every round leaves its two objects in place, so the layers grow from 2 to 4, 6 and 8, and
    // each round starts from a different count.
    for (const bool same : inPlace) {
        SCOPED_TRACE(same ? "paste in place" : "paste");
        const int64_t layers = Layers();
        if (same)
            m_Workspace.PasteInPlace();
        else
            m_Workspace.OnCommand(QV_FourCC("past"), nullptr);
        ASSERT_EQ(Layers(), layers + 2);
        // The bounds are copied by value: the pasted objects leave the page on undo, so pointers
        // to them could not be relied on after redo.
        std::vector<CQV_Rect<double>> pasted;
        // Pasted objects go to the end of the root's children, so the new ones start at the old
        // layer count.
        for (int64_t i = layers; i < Layers(); ++i)
            pasted.push_back(page->m_pRoot->m_Children[size_t(i)]->m_Bounds);

        m_Workspace.OnCommand(QV_FourCC("undV"), nullptr);
        EXPECT_EQ(Layers(), layers);
        m_Workspace.OnCommand(QV_FourCC("redV"), nullptr);
        ASSERT_EQ(Layers(), layers + 2);
        for (int64_t i = layers; i < Layers(); ++i) {
            const CQV_Rect<double>& back = page->m_pRoot->m_Children[size_t(i)]->m_Bounds;
            const CQV_Rect<double>& was = pasted[size_t(i - layers)];
            EXPECT_NEAR(back.left, was.left, 1e-6);
            EXPECT_NEAR(back.top, was.top, 1e-6);
            EXPECT_NEAR(back.right, was.right, 1e-6);
            EXPECT_NEAR(back.bottom, was.bottom, 1e-6);
        }
    }
    // One undo for each paste brings 8 layers back to the 2 originals.
    for (int step = 0; step < 3; ++step)
        m_Workspace.OnCommand(QV_FourCC("undV"), nullptr);
    EXPECT_EQ(Layers(), 2);
}

TEST_F(WorkspaceClipboardTest, CopyOrCutOfNothingLeavesNoStepAndNoMarker)
{
    Square(0, 0, 1, 1, "Alone");
    // An object exists but is not selected, so there is nothing to cut and it must stay on the
    // page.
    m_Workspace.CutToClipboard();
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Layers(), 1);
    EXPECT_EQ(m_Workspace.m_Clipboard.GetAvailableFormat(7, nullptr, nullptr), QV_CLIP_NONE);

    m_Workspace.CopySelection();
    EXPECT_TRUE(m_Workspace.m_ObjectClipboard.IsEmpty());
    EXPECT_FALSE(PasteEnabled());
    EXPECT_EQ(m_Workspace.m_Clipboard.GetAvailableFormat(7, nullptr, nullptr), QV_CLIP_NONE);
}

// A marker from an earlier copy with an empty object clipboard: nothing added, no step.
TEST_F(WorkspaceClipboardTest, PasteOfAnEmptyClipboardRecordsNothing)
{
    const int64_t marker = 1234;
    // No copy has run in this test, so the object clipboard is empty although the marker is
    // present.
    ASSERT_TRUE(m_Workspace.m_Clipboard.SetData("com.orvane.mivo.obj", &marker, sizeof marker, nullptr));
    m_Workspace.Paste();
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Layers(), 0);
}

TEST_F(WorkspaceClipboardTest, SelectAllAndDeselectThroughTheCommands)
{
    Square(0, 0, 1, 1, "A");
    Square(2, 0, 1, 1, "B");
    CQV_MivoObject* locked = Square(4, 0, 1, 1, "Locked");
    // Select All passes over locked objects, so 2 of the 3 are selected. Changing the selection
    // records no undo step.
    locked->SetLocked(true);
    m_Workspace.OnCommand(QV_FourCC("sall"), nullptr);
    EXPECT_EQ(page->m_Selection.GetCount(), 2);
    m_Workspace.OnCommand(QV_FourCC("mDsl"), nullptr);
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    EXPECT_EQ(Steps(), 0);
}

// Paste is offered for what it takes: text and pictures of other programs, and our
// marker while the objects it stands for are kept; our marker left from objects that
// are gone (another run of the program) offers nothing.
TEST_F(WorkspaceClipboardTest, IdleHookEnablesPasteForWhatPasteTakes)
{
    CQV_MivoObject* box = Square(0, 0, 1, 1, "Box");
    struct Case {
        const char* name;
        int what;  // 0 nothing, 1 text, 2 picture, 3 our marker with kept objects, 4 our marker alone
        bool enabled;
    };
    // The last two cases put the same private format on the clipboard and differ only in whether
    // the objects are still kept.
    const Case cases[] = {{"empty", 0, false}, {"picture", 2, true}, {"text", 1, true},
                          {"ours", 3, true},   {"ours, objects gone", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both clipboards and the menu item are reset, so no case inherits its result from the one
        // before.
        QGuiApplication::clipboard()->clear();
        m_Workspace.m_ObjectClipboard.Clear();
        m_Workspace.EnablePaste(false);
        if (c.what == 1)
            QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
        if (c.what == 2) {
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(image);
        }
        // CopySelection enables Paste by itself, so this case checks that CheckPasteState leaves
        // it enabled; the text and picture cases need the check to switch it on.
        if (c.what == 3) {
            page->m_Selection.Clear();
            page->m_Selection.Add(box, false, false);
            m_Workspace.CopySelection();
        }
        if (c.what == 4) {
            const int64_t marker = 1234;
            m_Workspace.m_Clipboard.SetData("com.orvane.mivo.obj", &marker, sizeof marker, nullptr);
        }
        EXPECT_EQ(m_Workspace.CheckPasteState(), 0);
        EXPECT_EQ(PasteEnabled(), c.enabled);
    }
}

// With a gap of 0.1 inch around each clone, columns repeat every 3.0 inches and rows every 2.0.
// Four columns would need 4 x 3.0 + 0.1 = 12.1 inches and six rows as much, so a 12 inch area
// takes 3 x 5 = 15.
TEST_F(WorkspaceClipboardTest, PasteToFillIsOneSnapshotStep)
{
    CQV_MivoObject* box = Square(0, 0, 2.9, 1.9, "Box");
    page->m_Selection.Add(box, false, false);
    m_Workspace.CopySelection();
    CQV_MivoData* document = m_Workspace.GetCurrentData();
    document->m_Orientation = 0;
    document->m_CutAreaLeft = 0;
    document->m_CutAreaRight = 12;
    document->m_CutAreaTop = 0;
    document->m_CutAreaBottom = 12;
    m_Workspace.PasteToFill();
    EXPECT_EQ(Steps(), 1);
    // The original box and one folder that holds all the clones; a single undo removes the folder
    // with its contents.
    ASSERT_EQ(Layers(), 2);
    CQV_MivoObject* folder = page->m_pRoot->m_Children.back();
    EXPECT_STREQ(folder->m_Name.GetString(), "<Fill>");
    EXPECT_EQ(folder->m_Children.size(), 15u);
    m_Workspace.Undo();
    EXPECT_EQ(Layers(), 1);
}

// The object clipboard alone: the fill layout and a copy out of a moved group.
TEST(CQV_MivoObjectClipboard, FillCountsCellsAndPlacesThemOnTheGap)
{
    CQV_MivoData document(nullptr);
    CQV_MivoPage page(&document);
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(96, 96, 96 + 2.9 * 96, 96 + 1.9 * 96));
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    page.AddObject(s, 1, nullptr);
    page.m_Selection.Add(s, false, false);

    struct Case {
        const char* name;
        double area;
        size_t clones;
    };
    // The area value is used for both width and height. An area of 2 is narrower than the 2.9 inch
    // object, yet PasteFill still succeeds and adds an empty folder.
    const Case cases[] = {{"12 x 12: 3 columns, 5 rows", 12, 15}, {"area smaller than the object", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoObjectClipboard clipboard;
        ASSERT_TRUE(clipboard.Copy(&page.m_Selection));
        MIVO_PASTE_FILL_RECORD fill;
        // The caller fills in the size of the copied objects; PasteFill gets it through the record
        // along with the area.
        clipboard.GetSize(&fill.fWidth, &fill.fHeight);
        EXPECT_NEAR(fill.fWidth, 2.9, 1e-9);
        fill.fLeft = 1;
        fill.fRight = 1 + c.area;
        fill.fTop = 2;
        fill.fBottom = 2 + c.area;
        ASSERT_TRUE(clipboard.PasteFill(&page, fill));
        // The page is shared by the cases and keeps the earlier folder, so the newest one is taken
        // from the end.
        CQV_MivoObject* folder = page.m_pRoot->m_Children.back();
        ASSERT_EQ(folder->m_Children.size(), c.clones);
        if (c.clones) {
            // The first clone sits one gap inside the area's corner: 1 + 0.1 across and 2 + 0.1
            // down. The second is at 1.1 + 2.9 + 0.1 = 4.1, so clones follow one another along a
            // row first.
            EXPECT_NEAR(folder->m_Children[0]->GetX(), 1.1, 1e-9);
            EXPECT_NEAR(folder->m_Children[0]->GetY(), 2.1, 1e-9);
            EXPECT_NEAR(folder->m_Children[1]->GetX(), 4.1, 1e-9);
        }
    }
    // Without a page, and with nothing copied, the fill reports failure.
    EXPECT_FALSE(CQV_MivoObjectClipboard().PasteFill(nullptr, MIVO_PASTE_FILL_RECORD()));
}

} // namespace
