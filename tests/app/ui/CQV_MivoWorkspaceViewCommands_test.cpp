#include <gtest/gtest.h>

#include <QMenu>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"

using mivora_test::AddSquare;
using mivora_test::MatFixture;

namespace {

uint64_t Code(const char* code)
{
    return (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
           (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
}

// Small native menus holding the items under test.
struct BoundMenus {
    std::vector<std::unique_ptr<QMenu>> natives;
    void Bind(CQV_Menu* menu, std::initializer_list<const char*> codes)
    {
        natives.push_back(std::make_unique<QMenu>());
        menu->AttachNativeMenu(natives.back().get());
        for (const char* code : codes)
            menu->AppendMenuText(Code(code), code, 0, 0, 0, false);
    }
};

bool Checked(CQV_Menu& menu, const char* code) { return menu.IsMenuItemChecked(Code(code), false); }
bool Enabled(CQV_Menu& menu, const char* code) { return menu.IsMenuItemEnabled(Code(code), false); }

// The window layer with its own mat, the menus it ticks bound to native menus and one
// document of one page, horizontal and 12 x 12 inches.
class ViewWorkspace : public CQV_MivoWorkspaceDialog {
public:
    ViewWorkspace()
    {
        Mivo_RegisterUndoFormat();
        menus.Bind(&m_Menus[10], {"mSz1", "mSz2", "mSz3", "mSz4", "mSz5"});
        menus.Bind(&m_Menus[11], {"mMoH", "mMoV"});
        menus.Bind(&m_Menus[12], {"mPz1", "mPz2", "mPz3", "mPz4", "mPz5", "mPz6", "mPz7"});
        menus.Bind(GetPageMenu(), {"mPgn", "mPgp", "mPgd"});
        m_nPageMenuBaseCount = 3;
        page = mivora_test::AddCurrentDocument(*this);
        document = GetCurrentData();
        document->m_Orientation = 0;
        document->SetMatSizeRaw(12000, 12000);
        m_MatControl.SetMatSize(1 | 4, 12.0, 12.0);
        UpdateOrientation(0);
    }
    ~ViewWorkspace() override { Mivo_DeleteDataList(nullptr); }

    BoundMenus menus;
    CQV_MivoPage* page = nullptr;
    CQV_MivoData* document = nullptr;
};

int64_t UndoCount(CQV_MivoData* document) { return document->m_UndoManager.GetActionCount(); }

} // namespace

// ---- zoom and scrolling

TEST(WorkspaceViewCommands, ZoomStepsStayWithinWhatTheDocumentTakes)
{
    const struct {
        const char* name;
        const char* command;
        double from, expect;
    } cases[] = {
        {"zoom out at 0.15 stops at 0.1", "mZmo", 0.15, 0.1},
        {"zoom out at 0.1 stays", "mZmo", 0.1, 0.1},
        {"zoom in at 99.95 is refused", "mZmi", 99.95, 99.95},
        {"zoom in at 1", "mZmi", 1.0, 1.1},
        {"actual size", "mZma", 2.5, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatFixture f;
        ASSERT_TRUE(f.doc->SetZoom(c.from));
        f.mat->SetZoom(c.from);
        int64_t param = 0;
        ASSERT_TRUE(f.workspace.OnCommand(Code(c.command), &param));
        EXPECT_NEAR(f.doc->m_Zoom, c.expect, 1e-9);
        EXPECT_NEAR(f.mat->GetZoom(), c.expect, 1e-9);
    }
}

TEST(WorkspaceViewCommands, ZoomInFromTheMenuAndTheContextMenuKeepsTheViewCentre)
{
    for (bool fromContextMenu : {false, true}) {
        SCOPED_TRACE(fromContextMenu ? "context menu" : "menu command");
        MatFixture f;
        f.doc->SetZoom(2.0);
        f.mat->SetZoom(2.0);
        f.workspace.SetMatScrollRange(5000, 5000);
        f.workspace.ScrollMatTo(600, 500);
        double x0 = 0, y0 = 0;
        f.mat->GetViewCenter(&x0, &y0);
        if (fromContextMenu) {
            f.mat->OnContextCommand(Code("mZmi"));
        } else {
            int64_t param = 0;
            f.workspace.OnCommand(Code("mZmi"), &param);
        }
        EXPECT_NEAR(f.doc->m_Zoom, 2.1, 1e-9);
        double x1 = 0, y1 = 0;
        f.mat->GetViewCenter(&x1, &y1);
        // Within a view pixel.
        EXPECT_NEAR(x1, x0, 1.0 / 96.0 / 2.0);
        EXPECT_NEAR(y1, y0, 1.0 / 96.0 / 2.0);
    }
}

TEST(WorkspaceViewCommands, ZoomToSelectionFitsTheSelectionOrTheMat)
{
    const struct {
        const char* name;
        double w, h;  // inches; a flat selection has no zoom of its own
        bool fits;
    } cases[] = {{"a flat line fits the mat", 4, 0, true}, {"nothing selected fits the mat", 0, 0, true},
                 {"a square fills the view", 2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MatFixture f;
        if (c.w > 0) {
            auto* s = new CQV_MivoObjectShape();
            s->m_PathList.AddRect(CQV_Rect<double>(96, 96, 96 + c.w * 96, 96 + c.h * 96));
            s->m_PathList.UpdateBounds();
            s->RecomputeBounds();
            f.page->AddObject(s, 1, nullptr);
            f.page->m_Selection.Add(s, false, false);
        }
        const double fit = f.mat->GetFitZoom();
        f.mat->SetZoom(3.0);
        f.doc->SetZoom(3.0);
        f.workspace.ZoomToSelection();
        // The view (800 x 600) over the square grown by half an inch on each side.
        const double expect = c.fits ? fit : std::min(800.0, 600.0) / ((c.h + 1.0) * 96.0);
        EXPECT_NEAR(f.doc->m_Zoom, expect, 1e-9);
        EXPECT_NEAR(f.mat->GetZoom(), expect, 1e-9);
    }
}

TEST(WorkspaceViewCommands, TheMatScrollIsNeverNegative)
{
    MatFixture f;
    f.workspace.SetMatScroll(-5, 20);
    long x = -1, y = -1;
    f.mat->GetScrollPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 20);
}

// ---- snapping and guides

TEST(WorkspaceViewCommands, SnapTogglesTickAndOfferCentresAndLines)
{
    QV_TestQtApp();
    MatFixture f;
    BoundMenus menus;
    menus.Bind(f.workspace.GetViewMenu(), {"mVSg", "mVSb", "mVSc", "mVSl", "mVSd"});
    CQV_Menu& view = *f.workspace.GetViewMenu();
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    s.m_bSnapObj = true;
    s.m_bSnapObjc = true;
    s.m_bSnapObjl = false;
    int64_t param = 0;

    f.workspace.OnCommand(Code("mVSb"), &param);
    EXPECT_FALSE(s.m_bSnapObj);
    EXPECT_FALSE(Checked(view, "mVSb"));
    EXPECT_FALSE(Enabled(view, "mVSc"));
    EXPECT_FALSE(Enabled(view, "mVSl"));
    // Their own settings and ticks stay as they were.
    EXPECT_TRUE(s.m_bSnapObjc);
    EXPECT_TRUE(Checked(view, "mVSc"));

    f.workspace.OnCommand(Code("mVSb"), &param);
    EXPECT_TRUE(s.m_bSnapObj);
    EXPECT_TRUE(Checked(view, "mVSb"));
    EXPECT_TRUE(Enabled(view, "mVSc"));
    EXPECT_TRUE(Enabled(view, "mVSl"));

    const struct {
        const char* command;
        bool* setting;
    } toggles[] = {{"mVSg", &s.m_bSnapGrid}, {"mVSc", &s.m_bSnapObjc}, {"mVSl", &s.m_bSnapObjl},
                   {"mVSd", &s.m_bSnapGuide}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.command);
        const bool before = *t.setting;
        f.workspace.OnCommand(Code(t.command), &param);
        EXPECT_EQ(*t.setting, !before);
        EXPECT_EQ(Checked(view, t.command), !before);
    }
    s.m_bSnapObjl = false;
}

TEST(WorkspaceViewCommands, GuideCommandsActOnTheCurrentPage)
{
    MatFixture f;
    CQV_MivoGuidelineList* guides = f.page->GetGuides();
    ASSERT_NE(guides, nullptr);
    int64_t param = 0;
    // Locking no guides changes nothing and still redraws.
    const int redraws = f.view.m_nRedraws;
    f.workspace.OnCommand(Code("mVGl"), &param);
    EXPECT_GT(f.view.m_nRedraws, redraws);

    auto* v = new CQV_MivoGuideline();
    v->m_fX = 2.0;
    auto* h = new CQV_MivoGuideline();
    h->m_fY = 3.0;
    guides->Add(v);
    guides->Add(h);
    f.workspace.OnCommand(Code("mVGl"), &param);
    EXPECT_TRUE(v->m_bLocked);
    EXPECT_TRUE(h->m_bLocked);
    f.workspace.OnCommand(Code("mVGu"), &param);
    EXPECT_FALSE(v->m_bLocked);

    f.workspace.OnCommand(Code("mVGh"), &param);
    EXPECT_FALSE(f.page->m_ShowGuides);
    EXPECT_FALSE(Mivo_GetAppSettings().m_bShowGuidelines);
    f.workspace.OnCommand(Code("mVGs"), &param);
    EXPECT_TRUE(f.page->m_ShowGuides);

    f.workspace.OnCommand(Code("mVGx"), &param);
    EXPECT_TRUE(guides->m_vHorizontal.empty());
    EXPECT_TRUE(guides->m_vVertical.empty());
}

// ---- mat sizes, orientation and their ticks

TEST(WorkspaceViewCommands, MatSizeItemsGiveWidthAndHeightAndRedrawTheMat)
{
    QV_TestQtApp();
    const struct {
        const char* command;
        int64_t width, height;
        long gridWidth, gridHeight;
    } cases[] = {{"mSz1", 12000, 6000, 12, 6}, {"mSz3", 24000, 12000, 24, 12}, {"mSz4", 11000, 8500, 11, 9},
                 {"mSz2", 12000, 12000, 12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ViewWorkspace w;
        int64_t param = 0;
        ASSERT_TRUE(w.OnCommand(Code(c.command), &param));
        int64_t width = 0, height = 0;
        w.document->GetMatSizeRaw(&width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Drawn as wide and as high as it is, in whole inches.
        EXPECT_EQ(w.GetMat()->GetGridWidth(), c.gridWidth);
        EXPECT_EQ(w.GetMat()->GetGridHeight(), c.gridHeight);
        EXPECT_TRUE(Checked(w.m_Menus[10], c.command));
    }
}

TEST(WorkspaceViewCommands, TwelveByTwentyFourIsDrawnTwiceAsWideAsHigh)
{
    QV_TestQtApp();
    ViewWorkspace w;
    int64_t param = 0;
    w.OnCommand(Code("mSz3"), &param);
    const CQV_Rect<long>* extent = w.GetMat()->GetExtentRect();
    // The mat itself, without the rulers and margins around it.
    EXPECT_EQ(w.GetMat()->GetGridWidth(), 2 * w.GetMat()->GetGridHeight());
    EXPECT_GT(extent->Width(), extent->Height());
}

TEST(WorkspaceViewCommands, TheMaterialKeepsItsSizeWhileItFits)
{
    QV_TestQtApp();
    const struct {
        const char* name;
        int64_t width, height, materialWidth, materialHeight;
    } cases[] = {{"enlarged to 24 x 12", 24000, 12000, 12000, 12000},
                 {"shrunk to 12 x 6", 12000, 6000, 12000, 6000},
                 {"refused size", 500, 500, 12000, 12000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWorkspace w;
        w.SetMatSize(c.width, c.height);
        int64_t mw = 0, mh = 0;
        w.document->GetMaterialSizeRaw(&mw, &mh);
        EXPECT_EQ(mw, c.materialWidth);
        EXPECT_EQ(mh, c.materialHeight);
    }
}

TEST(WorkspaceViewCommands, MatSizeTicksAreTheSameInTheMenuBarAndTheContextMenu)
{
    QV_TestQtApp();
    const struct {
        const char* name;
        int64_t width, height;
        const char* ticked;
    } cases[] = {{"12 x 6", 12000, 6000, "mSz1"}, {"12 x 12", 12000, 12000, "mSz2"},
                 {"24 x 12", 24000, 12000, "mSz3"}, {"13 x 7 is in no list", 13000, 7000, "mSz5"}};
    const char* items[] = {"mSz1", "mSz2", "mSz3", "mSz4", "mSz5"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWorkspace w;
        CQV_Menu popup;
        BoundMenus copies;
        copies.Bind(&popup, {"mSz1", "mSz2", "mSz3", "mSz4", "mSz5"});
        w.SetMatSize(c.width, c.height);
        w.UpdateMatSizeMenu(&popup);
        for (const char* item : items) {
            SCOPED_TRACE(item);
            EXPECT_EQ(Checked(w.m_Menus[10], item), std::string(item) == c.ticked);
            EXPECT_EQ(Checked(popup, item), std::string(item) == c.ticked);
        }
    }
}

TEST(WorkspaceViewCommands, OrientationAsksOnlyWhenThePageHoldsADesign)
{
    QV_TestQtApp();
    const struct {
        const char* name;
        bool withObject;
        uint64_t answer;
        int32_t expect;
        size_t questions;
    } cases[] = {{"empty page", false, QV_FourCC("not!"), 1, 0},
                 {"design, cancelled", true, QV_FourCC("not!"), 0, 1},
                 {"design, follows", true, QV_FourCC("ok  "), 1, 1},
                 {"design, mat alone", true, QV_FourCC("No!!"), 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWorkspace w;
        if (c.withObject)
            AddSquare(w.page, 1, 1, 2, 2);
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.SetFallback(c.answer);
        int64_t param = 0;
        ASSERT_TRUE(w.OnCommand(Code("mMoV"), &param));
        EXPECT_EQ(boxes.GetCount(), c.questions);
        EXPECT_EQ(w.document->m_Orientation, c.expect);
        EXPECT_EQ(Checked(w.m_Menus[11], "mMoV"), c.expect == 1);
        EXPECT_EQ(Checked(w.m_Menus[11], "mMoH"), c.expect == 0);
    }
}

// ---- pages

TEST(WorkspaceViewCommands, DeletingPages)
{
    QV_TestQtApp();
    const struct {
        const char* name;
        int pages;
        int current;
        uint64_t answer;
        int64_t expectPages, expectCurrent;
        int64_t expectUndoSteps;
    } cases[] = {{"the only page", 1, 0, QV_FourCC("ok  "), 1, 0, 1},
                 {"the second of three", 3, 1, QV_FourCC("ok  "), 2, 0, 1},
                 {"cancelled", 3, 1, QV_FourCC("not!"), 3, 1, 0},
                 {"answered no", 3, 1, QV_FourCC("No!!"), 3, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWorkspace w;
        AddSquare(w.page, 1, 1, 2, 2);
        for (int i = 1; i < c.pages; ++i)
            w.document->AddPage(new CQV_MivoPage(w.document));
        w.document->SetCurrentPage(c.current);
        w.RebuildPageMenu();
        CQV_MivoPage* before = w.document->GetCurrentPage();
        const int64_t steps = UndoCount(w.document);
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.SetFallback(c.answer);
        int64_t param = 0;
        ASSERT_TRUE(w.OnCommand(Code("mPgd"), &param));
        EXPECT_EQ(boxes.GetCount(), 1u);
        EXPECT_EQ(w.document->GetPageCount(), c.expectPages);
        EXPECT_EQ(w.document->GetCurrentPageIndex(), c.expectCurrent);
        EXPECT_EQ(UndoCount(w.document) - steps, c.expectUndoSteps);
        if (c.expectUndoSteps == 0) {
            EXPECT_EQ(w.document->GetCurrentPage(), before);
        }
        if (c.pages == 1) {
            EXPECT_TRUE(w.document->GetCurrentPage()->IsEmpty());
        }
        // A deletion writes the crash copy of every page left, not only the current one.
        if (c.expectUndoSteps == 1) {
            const CQV_MivoAutoSave& copy = w.document->m_UndoManager.m_AutoSave;
            EXPECT_EQ(copy.m_nPageCount, c.expectPages);
            ASSERT_EQ(copy.m_PageFiles.GetCount(), c.expectPages);
            for (long i = 0; i < copy.m_PageFiles.GetCount(); ++i)
                EXPECT_TRUE(std::filesystem::exists(copy.m_PageFiles.GetAt(i)->GetPathString())) << i;
        }
        // One page item per page, the current one ticked.
        EXPECT_EQ(w.GetPageMenu()->GetMenuItemCount(), 3 + w.document->GetPageCount());
        EXPECT_TRUE(w.GetPageMenu()->IsMenuItemChecked(6500 + uint64_t(w.document->GetCurrentPageIndex()), false));
    }
}

TEST(WorkspaceViewCommands, PageItemsSelectTheirPage)
{
    QV_TestQtApp();
    ViewWorkspace w;
    w.document->AddPage(new CQV_MivoPage(w.document));
    w.document->SetCurrentPage(0);
    w.RebuildPageMenu();
    int64_t param = 0;
    ASSERT_TRUE(w.OnCommand(6501, &param));
    EXPECT_EQ(w.document->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(w.GetPageMenu()->IsMenuItemChecked(6501, false));
    EXPECT_FALSE(w.GetPageMenu()->IsMenuItemChecked(6500, false));
}

// ---- text sizes

TEST(WorkspaceViewCommands, TextSizeItemsAndTheStoredSize)
{
    QV_TestQtApp();
    ViewWorkspace w;
    CQV_MivoTextProperties& current = w.GetTextProperties();
    const double saved = current.m_FontSize;
    const struct {
        const char* name;
        const char* command;  // or a size handed to SetTextSize
        double size, expect;
    } cases[] = {{"mTs3 gives 3", "mTs3", 0, 3}, {"mTs0 gives 10, not 0", "mTs0", 0, 10},
                 {"size 0 keeps the size", nullptr, 0, 10}, {"a negative size keeps it", nullptr, -2, 10},
                 {"size 1.5", nullptr, 1.5, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.command) {
            int64_t param = 0;
            ASSERT_TRUE(w.OnCommand(Code(c.command), &param));
        } else {
            w.SetTextSize(c.size);
        }
        EXPECT_DOUBLE_EQ(current.m_FontSize, c.expect);
    }
    current.m_FontSize = saved;
}

TEST(WorkspaceViewCommands, ASizeItemSetsEverySelectedTextInOneStep)
{
    QV_TestQtApp();
    ViewWorkspace w;
    CQV_MivoTextProperties& current = w.GetTextProperties();
    CQV_MivoTextProperties saved;
    saved.Assign(current);
    current.Font().SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    current.m_FontSize = 1.0;
    std::vector<CQV_MivoObject*> texts;
    for (double y : {2.0, 5.0}) {
        w.document->SetTextInsertPoint(2.0, y);
        ASSERT_TRUE(w.InsertGlyph('a', CQV_MivoToolData::Text));
        ASSERT_TRUE(w.InsertGlyph('b', CQV_MivoToolData::Text));
        w.page->m_Selection.EndTextEditing();
        w.page->m_Selection.Clear();
    }
    for (CQV_MivoObject* o : w.page->m_pRoot->m_Children)
        if (o->IsText())
            texts.push_back(o);
    ASSERT_EQ(texts.size(), 2u);
    for (CQV_MivoObject* t : texts)
        ASSERT_EQ(static_cast<CQV_MivoObjectGroupText*>(t)->GetGlyphCount(), 2);
    const auto sizeOf = [](CQV_MivoObject* text) {
        auto* t = static_cast<CQV_MivoObjectGroupText*>(text);
        CQV_MivoTextProperties read;
        read.Reset();
        read.ClearGlyphs();
        for (int64_t i = 0; i < t->GetGlyphCount(); ++i)
            read.AddGlyph(t->GetGlyph(i));
        read.Collect();
        return read.m_FontSize;
    };
    ASSERT_DOUBLE_EQ(sizeOf(texts[0]), 1.0);
    for (CQV_MivoObject* t : texts)
        w.page->m_Selection.Add(t, false, false);
    const int64_t steps = UndoCount(w.document);
    int64_t param = 0;
    ASSERT_TRUE(w.OnCommand(Code("mTs3"), &param));
    EXPECT_EQ(UndoCount(w.document) - steps, 1);
    EXPECT_DOUBLE_EQ(sizeOf(texts[0]), 3.0);
    EXPECT_DOUBLE_EQ(sizeOf(texts[1]), 3.0);
    // The one step holds both texts.
    w.Undo();
    EXPECT_DOUBLE_EQ(sizeOf(texts[0]), 1.0);
    EXPECT_DOUBLE_EQ(sizeOf(texts[1]), 1.0);
    current.Assign(saved);
}

TEST(WorkspaceViewCommands, TheMatSizeMenuListsTheUsersSizesAndEndsWithTheCustomItem)
{
    QV_TestQtApp();
    for (bool withSizes : {false, true}) {
        SCOPED_TRACE(withSizes ? "with the user's sizes" : "without");
        ViewWorkspace w;
        CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Create(nullptr);
        ASSERT_NE(sizes, nullptr);
        if (withSizes) {
            auto* mm = new CQV_MivoMatSize();
            mm->strName = CQV_String("Square");
            mm->nUnit = 2;
            auto* inches = new CQV_MivoMatSize();
            inches->strName = CQV_String("Wide");
            inches->nWidth = 13000;
            inches->nHeight = 7000;
            sizes->Add(mm);
            sizes->Add(inches);
            Mivo_GetAppSettings().m_strLastMatCustom = CQV_String("Wide");
        }
        w.RebuildMatSizeMenu();
        w.RebuildMatSizeMenu();
        CQV_Menu& menu = w.m_Menus[10];
        const int64_t count = menu.GetMenuItemCount();
        EXPECT_EQ(count, 4 + 1 + (withSizes ? 2 : 0));
        EXPECT_EQ(menu.GetMenuItemIndex(QV_FourCC("mSz5")), count - 1);
        if (withSizes) {
            CQV_String text;
            ASSERT_TRUE(menu.GetItemText(&text, 6900, false));
            EXPECT_STREQ(text.GetString(), "Square (304.80 x 304.80 mm)");
            ASSERT_TRUE(menu.GetItemText(&text, 6901, false));
            EXPECT_STREQ(text.GetString(), "Wide (13.00\" x 7.00\")");
            // A size of the list ticks its own item, not the custom one.
            w.SetMatSize(13000, 7000);
            EXPECT_TRUE(Checked(menu, "mSz5") == false);
            EXPECT_TRUE(menu.IsMenuItemChecked(6901, false));
        }
        CQV_MivoMatSizeList::Destroy(nullptr);
        Mivo_GetAppSettings().m_strLastMatCustom = CQV_String("");
    }
}
