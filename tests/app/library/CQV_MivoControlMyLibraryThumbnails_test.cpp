#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"

#include <QCursor>
#include <QDrag>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/library/CQV_MivoFileEntrySvg.h"
#include "app/library/CQV_MivoThumbPicturePool.h"
#include "tests/app/library/ThumbGridTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Icon.h"

using namespace mivora_test;

namespace {

constexpr uint64_t kShift = QV_THUMB_MOD_SHIFT;
constexpr uint64_t kCtrl = QV_THUMB_MOD_COMMAND;

uint32_t Pixel(CQV_MivoGfxContext& gc, long x, long y)
{
    cairo_surface_flush(gc.GetSurface());
    const unsigned char* row = cairo_image_surface_get_data(gc.GetSurface()) +
                               y * cairo_image_surface_get_stride(gc.GetSurface());
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// The slot of an entry as the grid is specified to draw it: the entry's own picture at
// 100 pixels (white cell, black stroke of width 2), the holder frame at 2, 2 (96 by 96),
// the picture at 80 % 8 pixels inside the holder, the bundle frame over it; on the
// grid's ground, or on the black of a bundle's panel.
void ExpectedSlot(CQV_MivoFileEntry* entry, CQV_MivoGfxContext& slot, uint32_t ground = 0xDDDDDD)
{
    CQV_MivoGfxContext cell;
    ASSERT_TRUE(cell.Create(100, 100, QV_GFX_KIND_ARGB32));
    cell.Clear(0xFFFFFF);
    cell.SetColor(0);
    cell.SetLineWidth(2);
    entry->DrawPreview(&cell, CQV_Rect<long>(0, 0, 100, 100));
    cairo_surface_flush(cell.GetSurface());
    CQV_Icon frame(6);
    ASSERT_TRUE(frame.Load("shape_holder_128.icns", 0));
    ASSERT_TRUE(slot.Create(100, 100, QV_GFX_KIND_VIEW_RGB));
    slot.Clear(ground);
    cairo_t* cr = slot.GetCairo();
    frame.PlotInto(cr, 2, 2, 96, 96, false);
    cairo_save(cr);
    cairo_translate(cr, 10, 10);
    cairo_scale(cr, 0.8, 0.8);
    cairo_set_source_surface(cr, cell.GetSurface(), 0, 0);
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_fill(cr);
    cairo_restore(cr);
    if (entry->HasContents())
        frame.PlotInto(cr, 2, 2, 96, 96, false);
}

// Pixels of the 96 by 96 pop-up at (x, y) of the screen that differ from the slot's
// inner 96 pixels by more than one step in a colour; the part left of the screen's
// edge is cut off.
long PopUpDifference(CQV_MivoGfxContext& screen, long x, long y, CQV_MivoGfxContext& slot)
{
    long differing = 0;
    for (long dy = std::max(0L, -y); dy < 96; ++dy)
        for (long dx = std::max(0L, -x); dx < 96; ++dx) {
            const uint32_t a = Pixel(screen, x + dx, y + dy), b = Pixel(slot, 2 + dx, 2 + dy);
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) {
                    ++differing;
                    break;
                }
        }
    return differing;
}

} // namespace

TEST_F(ThumbGridTest, AFolderOfFewerEntriesThanOneRowLaysOutInOneShortRow)
{
    ShowGrid(MakeFolder(3));
    // 405 pixels give four columns of 100; three entries take three of them.
    EXPECT_EQ(m_pGrid->GetColumns(), 3);
    EXPECT_EQ(m_pGrid->GetGridWidth(), 400);
    EXPECT_EQ(m_pGrid->GetRows(), 1);
    // Nothing to scroll: the content is no higher than the view.
    EXPECT_EQ(m_pGrid->GetContentHeight(), 100);
    m_pGrid->ScrollTo(50);
    EXPECT_EQ(m_pGrid->GetScrollPos(), 0);
    EXPECT_EQ(m_pGrid->GetContentViewWidth(), kWidth);
    EXPECT_EQ(m_pGrid->GetStripCount(), 3);
    EXPECT_EQ(m_pGrid->GetStrip().GetWidth(), 300);
    // The fourth place stays ground; the third holds a picture frame.
    EXPECT_EQ(Pixel(m_pGrid->GetBack(), 352, 52), 0xDDDDDDu);
    EXPECT_NE(Pixel(m_pGrid->GetBack(), 252, 52), 0xDDDDDDu);
    // The screen is the visible width plus the 80-pixel slack.
    EXPECT_EQ(m_pGrid->GetScreen().GetWidth(), kWidth + 80);
}

TEST_F(ThumbGridTest, EveryCellShowsTheEntrysOwnPictureAsSpecified)
{
    CQV_MivoFileEntry* folder = MakeFolder(7, 4);
    // The parts of a design bundle are drawn from their place inside the bundle file.
    m_pBundle = std::make_unique<CQV_MivoFileEntryFolderMivoBundle>();
    {
        CQV_MivoDigiBundle bundle(2);
        for (int i = 0; i < 2; ++i) {
            auto* package = new CQV_MivoDigiFile();
            auto* header = new CQV_MivoDigiFile_TagHeader();
            header->SetTitle(CQV_String(i ? "Square" : "Circle"));
            package->SetHeader(header);
            auto* contents = new CQV_MivoDigiFile_TagContents();
            contents->SetObject(Shape(20 + 50 * i, 70 - 40 * i));
            package->SetContents(contents);
            bundle.AddPackage(package);
        }
        ASSERT_TRUE(bundle.Save(CQV_Path(m_Dir.File("bundle.mivo").c_str()), 0)) << bundle.GetErrorText();
    }
    ASSERT_TRUE(m_pBundle->LoadPackage(CQV_Path(m_Dir.File("bundle.mivo").c_str()), 1, nullptr));
    ASSERT_EQ(m_pBundle->m_Files.size(), 2u);
    for (CQV_MivoFileEntry* folderShown : {folder, static_cast<CQV_MivoFileEntry*>(m_pBundle.get())}) {
        SCOPED_TRACE(folderShown->m_Files.size());
        ShowGrid(folderShown);
        ASSERT_EQ(m_pGrid->GetStripCount(), long(folderShown->m_Files.size()));
        for (long i = 0; i < m_pGrid->GetStripCount(); ++i) {
            SCOPED_TRACE(i);
            CQV_MivoGfxContext expected;
            ExpectedSlot(folderShown->m_Files[size_t(i)], expected);
            long differing = 0;
            for (long y = 0; y < 100; ++y)
                for (long x = 0; x < 100; ++x)
                    differing += Pixel(expected, x, y) != Pixel(m_pGrid->GetStrip(), i * 100 + x, y);
            EXPECT_EQ(differing, 0);
            int shown = 0;
            if (differing)
                for (long y = 0; y < 100 && differing > 0; ++y)
                    for (long x = 0; x < 100; ++x)
                        if (Pixel(expected, x, y) != Pixel(m_pGrid->GetStrip(), i * 100 + x, y) && shown++ < 8)
                            ADD_FAILURE() << x << "," << y << " " << std::hex << Pixel(expected, x, y) << " "
                                          << Pixel(m_pGrid->GetStrip(), i * 100 + x, y);
            // At scale 1 the cell is the slot, copied 2 pixels in from its place.
            const long col = i % m_pGrid->GetColumns(), row = i / m_pGrid->GetColumns();
            for (long y = 0; y < 100; y += 7)
                for (long x = 0; x < 100; x += 7)
                    ASSERT_EQ(Pixel(m_pGrid->GetBack(), 2 + col * 100 + x, 2 + row * 100 + y),
                              Pixel(expected, x, y));
            // Something was drawn inside the holder.
            long ink = 0;
            for (long y = 10; y < 90; ++y)
                for (long x = 10; x < 90; ++x)
                    ink += Pixel(expected, x, y) != Pixel(expected, 50, 12);
            EXPECT_GT(ink, 50);
        }
    }
}

TEST_F(ThumbGridTest, TheFourPixelBorderHitsNothingAndStartsARubberBandClampedInside)
{
    ShowGrid(MakeFolder(10));
    struct Case {
        const char* name;
        long x, y, index;
    } cases[] = {
        {"inside the first cell", 50, 50, 0},
        {"border between two cells", 100, 50, -1},
        {"last pixel before the border", 95, 50, 0},
        {"first pixel after the border", 104, 50, 1},
        {"border between two rows", 150, 98, -1},
        {"left edge", 2, 50, -1},
        {"second row", 150, 150, 5},
        {"past the grid", 402, 50, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_pGrid->FindEntry(c.x, c.y, nullptr, nullptr, 0), c.index) << c.name;
    // A press on the border: nothing selected, the band starts there.
    m_pGrid->OnLButtonDown(100, 100, 0);
    EXPECT_EQ(m_pGrid->GetMouseState(), 4);
    EXPECT_TRUE(Selected().empty());
    // Out past the top left corner: the band is clamped 6 pixels inside the grid.
    m_pGrid->OnMouseMove(-40, -30, 0);
    EXPECT_EQ(Selected(), (std::vector<long>{0, 1, 4, 5}));
    EXPECT_EQ(m_pGrid->FindEntry(-40, -30, nullptr, nullptr, 3), 0);
    m_pGrid->OnLButtonUp(-40, -30, 0);
    EXPECT_EQ(m_pGrid->GetMouseState(), 0);
    EXPECT_EQ(Selected(), (std::vector<long>{0, 1, 4, 5}));
    EXPECT_TRUE(m_Opened.empty());
}

TEST_F(ThumbGridTest, TwentyPixelsAfterAPressStartNoDragAndTwentyOneDo)
{
    ShowGrid(MakeFolder(6));
    std::map<uint64_t, CQV_MivoFileEntry*> registered;
    static std::map<uint64_t, CQV_MivoFileEntry*>* s_Registered = nullptr;
    s_Registered = &registered;
    Mivo_SetDraggedEntryRegistry({[](CQV_MivoFileEntry* e) {
                                      const uint64_t id = s_Registered->size() + 1;
                                      (*s_Registered)[id] = e;
                                      return id;
                                  },
                                  [](uint64_t id) { s_Registered->erase(id); }});
    std::vector<QByteArray> drags;
    QV_SetLibraryDragRunner([&](void* pDrag, void* pView) {
        auto* drag = static_cast<QDrag*>(pDrag);
        EXPECT_EQ(drag->source(), pView);
        drags.push_back(drag->mimeData()->data(QV_LibraryDragType()));
        EXPECT_EQ(registered.size(), 1u);
    });
    struct Case {
        const char* name;
        long dx, dy;
        bool drag;
    } cases[] = {
        {"20 right", 20, 0, false}, {"21 right", 21, 0, true},  {"20 down", 0, 20, false},
        {"21 up", 0, -21, true},    {"20 both", 20, -20, false}, {"21 left", -21, 0, true},
    };
    for (const Case& c : cases) {
        drags.clear();
        m_pGrid->OnLButtonDown(150, 150, 0);
        ASSERT_EQ(m_pGrid->GetMouseState(), 1) << c.name;
        m_pGrid->OnMouseMove(150 + c.dx, 150 + c.dy, 0);
        EXPECT_EQ(m_pGrid->GetMouseState() == 3 || !drags.empty(), c.drag) << c.name;
        EXPECT_EQ(drags.size(), c.drag ? 1u : 0u) << c.name;
        if (c.drag) {
            EXPECT_EQ(drags[0], QByteArray("1")) << c.name;
        }
        // The drag takes the release; without a drag the view passes it on.
        if (!c.drag)
            m_pGrid->OnLButtonUp(150 + c.dx, 150 + c.dy, 0);
        EXPECT_EQ(m_pGrid->GetMouseState(), 0) << c.name;
        EXPECT_TRUE(Selected().empty()) << c.name;
        EXPECT_TRUE(registered.empty()) << "ids are released when the drag ends";
    }
    QV_SetLibraryDragRunner(nullptr);
    Mivo_SetDraggedEntryRegistry({});
}

TEST_F(ThumbGridTest, ClicksSelectAsTheKeysOfTheEventSay)
{
    ShowGrid(MakeFolder(10));
    struct Press {
        long index;
        uint64_t keys;
    };
    struct Case {
        const char* name;
        std::vector<Press> clicks;
        std::vector<long> selected;
        std::vector<long> opened;
    } cases[] = {
        {"a plain click selects nothing and opens", {{1, 0}}, {}, {1}},
        {"shift after a plain click takes only the entry", {{1, 0}, {3, kShift}}, {3}, {1}},
        {"a second shift takes the range", {{1, 0}, {3, kShift}, {6, kShift}}, {3, 4, 5, 6}, {1}},
        {"shift backwards", {{6, kShift}, {2, kShift}}, {2, 3, 4, 5, 6}, {}},
        {"ctrl toggles", {{2, kCtrl}, {5, kCtrl}, {2, kCtrl}}, {5}, {}},
        {"shift wins over ctrl", {{2, kCtrl}, {4, kShift | kCtrl}}, {2, 3, 4}, {}},
        {"a plain click ends a selection", {{2, kCtrl}, {5, kCtrl}, {7, 0}}, {}, {7}},
    };
    for (const Case& c : cases) {
        m_pGrid->GetSelection()->Clear();
        m_Opened.clear();
        for (const Press& k : c.clicks)
            Click(k.index, k.keys);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        std::vector<long> opened;
        for (CQV_MivoFileEntry* e : m_Opened)
            for (long i = 0; i < 10; ++i)
                if (m_pGrid->GetEntry(i) == e)
                    opened.push_back(i);
        EXPECT_EQ(opened, c.opened) << c.name;
    }
    // A click on a selected entry keeps the selection while the button is down (to
    // drag it); the release then ends it.
    Click(2, kCtrl);
    Click(3, kCtrl);
    const QPoint p = CellCentre(3);
    m_pGrid->OnLButtonDown(p.x(), p.y(), 0);
    EXPECT_EQ(Selected(), (std::vector<long>{2, 3}));
    m_pGrid->OnLButtonUp(p.x(), p.y(), 0);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ThumbGridTest, RightClickOnEmptySpaceShowsNoMenu)
{
    ShowGrid(MakeFolder(3));
    EXPECT_FALSE(m_pGrid->OnRButtonDown(100, 50, 0, nullptr));
    EXPECT_FALSE(m_pGrid->OnRButtonDown(350, 50, 0, nullptr));
    EXPECT_EQ(m_pGrid->GetMenuEntry(), nullptr);
    EXPECT_TRUE(m_pGrid->OnRButtonDown(150, 50, 0, nullptr));
    EXPECT_EQ(m_pGrid->GetMenuEntry(), m_pGrid->GetEntry(1));
}

TEST_F(ThumbGridTest, TheHoverPopUpOfTheLastColumnReachesIntoTheSlack)
{
    ShowGrid(MakeFolder(10), 0.4);
    // 40-pixel cells: ten columns fill 400 of the 405 pixels.
    ASSERT_EQ(m_pGrid->GetColumns(), 10);
    m_pGrid->OnMouseMove(380, 20, 0);
    ASSERT_EQ(m_pGrid->GetHoverEntry(), m_pGrid->GetEntry(9));
    EXPECT_EQ(m_pGrid->GetHoverTicks(), 1);
    EXPECT_EQ(m_pGrid->GetHoverPoint().x, 364);
    // The pop-up is the 96-pixel rendering from 354 to 450: past the visible 405.
    for (long x : {360L, 404L, 420L, 449L})
        EXPECT_EQ(Pixel(m_pGrid->GetScreen(), x, 50), Pixel(m_pGrid->GetStrip(), 9 * 100 + 2 + (x - 354), 58)) << x;
    // Moving away to empty space keeps the pop-up until the timer runs out; another
    // entry replaces it.
    m_pGrid->OnMouseMove(60, 20, 0);
    EXPECT_EQ(m_pGrid->GetHoverEntry(), m_pGrid->GetEntry(1));
    EXPECT_EQ(Pixel(m_pGrid->GetScreen(), 440, 50), Pixel(m_pGrid->GetBack(), 440, 50));
    // The timer lets the pop-up be while the mouse is over the view.
    QCursor::setPos(View()->mapToGlobal(QPoint(60, 20)));
    m_pGrid->OnHoverTimer();
    EXPECT_EQ(m_pGrid->GetHoverTicks(), 1);
    QCursor::setPos(View()->mapToGlobal(QPoint(2000, 2000)));
    m_pGrid->OnHoverTimer();
    EXPECT_EQ(m_pGrid->GetHoverTicks(), 0);
    EXPECT_EQ(m_pGrid->GetHoverEntry(), nullptr);
}

TEST_F(ThumbGridTest, ScrollingMovesTheStripToTheFirstVisibleRowWithinTheContent)
{
    ShowGrid(MakeFolder(30));
    ASSERT_EQ(m_pGrid->GetColumns(), 4);
    EXPECT_EQ(m_pGrid->GetContentHeight(), 800);
    m_pGrid->ScrollTo(250);
    EXPECT_EQ(m_pGrid->GetScrollPos(), 250);
    EXPECT_EQ(m_pGrid->GetStripFirst(), 8);
    // Hits count the scroll: y 10 is 260 in the content, row 2.
    EXPECT_EQ(m_pGrid->FindEntry(50, 10, nullptr, nullptr, 0), 8);
    m_pGrid->ScrollTo(100000);
    EXPECT_EQ(m_pGrid->GetScrollPos(), 800 - kHeight);
    m_pGrid->ScrollTo(-5);
    EXPECT_EQ(m_pGrid->GetScrollPos(), 0);
    EXPECT_EQ(m_pGrid->GetStripFirst(), 0);
    // Scrolled back, the pictures are there at once from the cache.
    for (long i = 0; i < 4; ++i) {
        CQV_MivoGfxContext expected;
        ExpectedSlot(m_pGrid->GetEntry(i), expected);
        EXPECT_EQ(Pixel(m_pGrid->GetStrip(), i * 100 + 50, 50), Pixel(expected, 50, 50)) << i;
    }
    m_pGrid->SetFolder(nullptr);
    EXPECT_EQ(Pixel(m_pGrid->GetScreen(), 50, 50), 0xDDDDDDu);
}

TEST_F(ThumbGridTest, PicturesOfRowsScrolledAwayAreDroppedAndLateOnesNotCopiedIn)
{
    ShowGrid(MakeFolder(40));
    m_pGrid->SetFolder(nullptr);
    m_pGrid->SetFolder(m_pFolder.get());
    // Straight away scrolled to the end: the first rows' jobs not started are gone.
    m_pGrid->ScrollTo(100000);
    const long first = m_pGrid->GetStripFirst();
    WaitForPictures();
    for (long i = 0; i < m_pGrid->GetStripCount(); ++i) {
        CQV_MivoGfxContext expected;
        ExpectedSlot(m_pGrid->GetEntry(first + i), expected);
        EXPECT_EQ(Pixel(m_pGrid->GetStrip(), i * 100 + 50, 50), Pixel(expected, 50, 50)) << i;
    }
}

TEST(ThumbPictureCache, KeepsTheMostRecentlyUsedWithinItsCapacity)
{
    CQV_MivoThumbPictureCache cache(2);
    auto key = [](const char* p, int64_t m) {
        QV_THUMB_PICTURE_KEY k;
        k.path = p;
        k.modified = m;
        return k;
    };
    auto picture = [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1); };
    cache.Add(key("a", 1), picture());
    cache.Add(key("b", 1), picture());
    EXPECT_NE(cache.Find(key("a", 1)), nullptr);
    cache.Add(key("c", 1), picture());
    EXPECT_EQ(cache.Find(key("b", 1)), nullptr);
    EXPECT_NE(cache.Find(key("a", 1)), nullptr);
    // A file changed since is another picture.
    EXPECT_EQ(cache.Find(key("a", 2)), nullptr);
    EXPECT_EQ(cache.GetCount(), 2u);
}

// A grid's picture key asks the entry, not the disk: the time is the one the entry read
// (what the stat tool says of the file then), and a file changed or removed since keeps
// the key until the entry is read again.
TEST(ThumbPictureKey, IsTheModificationTimeTheEntryReadWithoutAskingTheDisk)
{
    mivora_test::TempDir folder;
    const std::string path = folder.Write("rose.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                                      "height=\"10\"><rect width=\"4\" height=\"4\"/></svg>\n");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(30));
    CQV_MivoFileEntrySvg entry;
    entry.SetPath(CQV_Path(path.c_str()), 1);
    const QV_THUMB_PICTURE_KEY read = Mivo_ThumbPictureKey(&entry);
    EXPECT_EQ(read.path, path);
    const std::string seconds = mivora_test::RunCommand("stat -c %Y '" + path + "'");
    EXPECT_EQ(std::to_string(read.modified / 1000000000) + "\n", seconds);

    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(2));
    EXPECT_EQ(Mivo_ThumbPictureKey(&entry), read);
    std::filesystem::remove(path);
    EXPECT_EQ(Mivo_ThumbPictureKey(&entry), read);
    // Read again (as a folder's worker or the library's look-over does), it is another picture.
    folder.Write("rose.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>\n");
    CQV_MivoFileEntrySvg again;
    again.SetPath(CQV_Path(path.c_str()), 1);
    EXPECT_FALSE(Mivo_ThumbPictureKey(&again) == read);
    EXPECT_TRUE(entry.CopyFrom(&again));
    EXPECT_EQ(Mivo_ThumbPictureKey(&entry), Mivo_ThumbPictureKey(&again));
}

TEST_F(ThumbGridTest, ScreenshotOfTheGridWithAHoverPopUpAndASelection)
{
    ShowGrid(MakeFolder(11, 4), 0.8);
    Click(1, kCtrl);
    Click(6, kCtrl);
    const QPoint p = CellCentre(6);
    m_pGrid->OnMouseMove(p.x(), p.y(), 0);
    QApplication::processEvents();
    const QImage shot = View()->grab().toImage();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/library-grid-hover.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
    // The selected cell in its own place is shaded; the pop-up over the hovered one too.
    const QPoint q = CellCentre(1);
    EXPECT_LT(qGray(shot.pixel(q.x() - 30, q.y() - 30)), 0xDD);
}

TEST_F(ThumbGridTest, ABundlesPanelOpensBelowItsRowWithTheGroupHeaders)
{
    ShowGrid(MakeFolder(10, 4), 1.0, 700);
    CQV_MivoFileEntry* bundle = m_pGrid->GetEntry(4);
    ASSERT_TRUE(bundle->HasContents());
    const uint32_t before = Pixel(m_pGrid->GetBack(), 52, 52);
    Click(4);
    EXPECT_TRUE(m_Opened.empty());
    // The panel slides open: 16 pixels, then a tenth faster every step.
    ASSERT_EQ(m_pGrid->GetMode(), 2);
    EXPECT_EQ(m_pGrid->GetBundlePanelHeight(), 16);
    m_pGrid->OnBundleAnimate();
    EXPECT_EQ(m_pGrid->GetBundlePanelHeight(), 33);
    WaitForMode(1);
    WaitForPictures();
    ASSERT_EQ(m_pGrid->GetBundle(), bundle);
    const auto& groups = m_pGrid->GetGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Letters");
    EXPECT_EQ(groups[0].count, 5);
    EXPECT_EQ(groups[1].name, "Digits");
    EXPECT_EQ(groups[1].count, 2);
    // Below the bundle's row (the second): a header of 16 and two rows, a header and one row.
    EXPECT_EQ(m_pGrid->GetPanelTop(), 200);
    EXPECT_EQ(m_pGrid->GetBundlePanelHeight(), 16 + 200 + 16 + 100);
    struct Case {
        const char* name;
        long x, y, index;
        bool part;
    } cases[] = {
        {"the bundle itself", 50, 150, 4, false},
        {"another entry, dimmed", 150, 50, -1, false},
        {"the first header", 50, 208, -1, false},
        {"the first letter", 50, 266, 0, true},
        {"the fifth letter, second row", 50, 366, 4, true},
        {"past the letters", 150, 366, -1, false},
        {"the second header", 50, 424, -1, false},
        {"the second digit", 150, 482, 6, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_pGrid->FindEntry(c.x, c.y, nullptr, nullptr, 0), c.index) << c.name;
        EXPECT_EQ(m_pGrid->FindEntry(c.x, c.y, nullptr, nullptr, 0) >= 0 && c.part, c.part) << c.name;
    }
    // The header is black with its name in white; the rows around are dimmed, the
    // bundle's own cell is not.
    CQV_MivoGfxContext& back = m_pGrid->GetBack();
    EXPECT_EQ(Pixel(back, 300, 205), 0u);
    long white = 0;
    for (long x = 4; x < 60; ++x)
        for (long y = 203; y < 217; ++y)
            white += (Pixel(back, x, y) & 0xFF) > 0xA0;
    EXPECT_GT(white, 10);
    EXPECT_LT(Pixel(back, 52, 52) & 0xFF, before & 0xFF);
    EXPECT_EQ(Pixel(back, 2 + 50, 102 + 50), Pixel(m_pGrid->GetStrip(), 4 * 100 + 50, 50));
    // The rows after the bundle's row moved down by the panel.
    EXPECT_EQ(Pixel(back, 2 + 50, 202 + 332 + 50) & 0xFF, (Pixel(m_pGrid->GetStrip(), 8 * 100 + 50, 50) & 0xFF) / 2);
    // Every design of the panel shows its stored picture, read on the workers.
    for (long k = 0; k < 7; ++k) {
        long ink = 0;
        for (long y = 12; y < 88; ++y)
            for (long x = 12; x < 88; ++x) {
                const uint32_t p = Pixel(m_pGrid->GetBundleStrip(), k * 100 + x, y);
                ink += p != 0xFFFFFFu && p != 0u;
            }
        EXPECT_GT(ink, 300) << k;
    }
    // Hovering a design of the panel pops it up from the panel's strip.
    m_pGrid->OnMouseMove(150, 266, 0);
    EXPECT_EQ(m_pGrid->GetHoverEntry(), nullptr);
    const QImage shot = View()->grab().toImage();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/library-grid-bundle.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
    // A click on a design places it; a click beside the panel closes it.
    std::vector<CQV_MivoObject*> placed;
    m_pGrid->m_OnPlaceObject = [&](CQV_MivoObject* o) { placed.push_back(o); };
    m_pGrid->OnLButtonDown(150, 266, 0);
    m_pGrid->OnLButtonUp(150, 266, 0);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NE(placed[0], nullptr);
    EXPECT_EQ(m_pGrid->GetMode(), 1);
    m_pGrid->OnLButtonDown(150, 50, 0);
    m_pGrid->OnLButtonUp(150, 50, 0);
    EXPECT_EQ(m_pGrid->GetMode(), 3);
    WaitForMode(0);
    EXPECT_EQ(m_pGrid->GetBundle(), nullptr);
    EXPECT_EQ(Pixel(m_pGrid->GetBack(), 52, 52), before);
    EXPECT_TRUE(m_Opened.empty());
}

TEST_F(ThumbGridTest, HoveringADesignOfAnOpenBundlePopsUpItsOwnPicture)
{
    ShowGrid(MakeFolder(10, 4), 1.0, 700);
    Click(4);
    WaitForMode(1);
    WaitForPictures();
    std::vector<CQV_MivoObject*> handed;
    m_pGrid->m_OnShowPartObject = [&](CQV_MivoObject* o) { handed.push_back(o); };
    // Four columns; the panel below the second row: "Letters" (16-pixel header, five
    // designs in two rows) from 200, then "Digits" (header, two designs) from 416. The
    // designs' shapes are those WriteDesign gives them.
    struct Case {
        const char* name;
        long part, cellX, cellY;
        double w, h;
    } cases[] = {
        {"the second letter", 1, 100, 216, 20, 55},
        {"the fifth letter, second row", 4, 0, 316, 50, 40},
        {"the first digit", 5, 0, 432, 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The design saved alone: its own entry draws the picture the pop-up must show,
        // placed in its slot as on the panel.
        CQV_MivoDigiFile package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(c.name));
        package.SetHeader(header);
        auto* contents = new CQV_MivoDigiFile_TagContents();
        contents->SetObject(Shape(c.w, c.h));
        package.SetContents(contents);
        const std::string alone = m_Dir.File("part" + std::to_string(c.part) + ".mivo");
        ASSERT_TRUE(package.Save(CQV_Path(alone.c_str()), 0)) << package.GetErrorText();
        CQV_MivoFileEntryMivo design;
        ASSERT_TRUE(design.LoadPackage(CQV_Path(alone.c_str()), 1, nullptr));
        CQV_MivoGfxContext expected;
        ExpectedSlot(&design, expected, 0x000000);

        handed.clear();
        m_pGrid->OnMouseMove(c.cellX + 50, c.cellY + 50, 0);
        EXPECT_EQ(m_pGrid->GetHoverEntry(), nullptr);
        EXPECT_EQ(m_pGrid->GetHoverTicks(), 1);
        EXPECT_EQ(m_pGrid->GetHoverPoint().x, c.cellX + 4);
        EXPECT_EQ(m_pGrid->GetHoverPoint().y, c.cellY + 4);
        // The page's preview gets the design's object once while it stays hovered.
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_NE(handed[0], nullptr);
        m_pGrid->OnMouseMove(c.cellX + 40, c.cellY + 60, 0);
        EXPECT_EQ(handed.size(), 1u);
        // As an entry's: the 96 pixels unscaled, 6 up and left of the cell, no shade.
        EXPECT_EQ(PopUpDifference(m_pGrid->GetScreen(), c.cellX - 6, c.cellY - 6, expected), 0);
        // Not the panel's cell drawn there before.
        EXPECT_GT(PopUpDifference(m_pGrid->GetBack(), c.cellX - 6, c.cellY - 6, expected), 100);
    }
    // A picture that comes in while the pop-up shows leaves the pop-up up.
    m_pGrid->m_OnShowPartObject = nullptr;
    m_pGrid->OnMouseMove(150, 266, 0);
    m_pGrid->RenderBundleStrip();
    ASSERT_GT(m_pGrid->GetPendingPictures(), 0);
    WaitForPictures();
    EXPECT_EQ(m_pGrid->GetHoverTicks(), 1);
    CQV_MivoGfxContext strip;
    ASSERT_TRUE(strip.Create(100, 100, QV_GFX_KIND_VIEW_RGB));
    cairo_set_source_surface(strip.GetCairo(), m_pGrid->GetBundleStrip().GetSurface(), -100, 0);
    cairo_paint(strip.GetCairo());
    EXPECT_EQ(PopUpDifference(m_pGrid->GetScreen(), 94, 210, strip), 0);
    // Every design of the panel is drawn again: reading the hovered designs' objects
    // left the bundle's list of designs whole.
    EXPECT_EQ(m_pGrid->GetBundleStrip().GetWidth(), 700);
    ASSERT_EQ(m_pGrid->GetGroups().size(), 2u);
    EXPECT_EQ(m_pGrid->GetGroups()[0].count, 5);
    EXPECT_EQ(m_pGrid->GetGroups()[1].count, 2);
    for (long k = 0; k < 7; ++k) {
        const long x = 2 + (k < 5 ? k % 4 : k - 5) * 100 + 50;
        const long y = (k < 5 ? 216 + (k / 4) * 100 : 432) + 50;
        EXPECT_NE(Pixel(m_pGrid->GetBack(), x, y - 30), 0u) << k;
    }
    const QImage shot = View()->grab().toImage();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/library-grid-bundle-hover.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
}
