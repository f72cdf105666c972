// The font page of the library window over a font list made here from the system's
// DejaVu files under names of the test's own. The list choice, the rows and the glyph
// grid are driven through their widgets under the offscreen platform; what the page
// asks of the workspace is recorded by a host of the test's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoShapeList.h"
#include "app/library/CQV_MivoLibraryHost.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryView_Fonts.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// What the page asked of the workspace; favourites go to the font list as the
// workspace's own would.
class RecordingHost : public CQV_MivoLibraryHost {
public:
    explicit RecordingHost(CQV_MivoFontList* pFonts) : m_pFonts(pFonts) {}
    bool OpenFile(const CQV_Path&, int64_t) override { return false; }
    bool AddObject(CQV_MivoObject*, uint64_t) override { return false; }
    bool InsertGlyph(unsigned short character) override
    {
        m_Typed.push_back(character);
        return true;
    }
    void ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags) override
    {
        m_Applied.push_back({pFont, index, flags});
    }
    void AddFavoriteFont(const CQV_MivoFontRef* pFont) override { m_pFonts->AddFavourite(pFont); }
    void RemoveFavoriteFont(const CQV_MivoFontRef* pFont) override { m_pFonts->RemoveFavourite(pFont); }
    CQV_MivoFontList* GetFontList() override { return m_pFonts; }
    CQV_MivoLibraryContext* GetLibraryContext() override { return nullptr; }
    bool ChooseProjectFiles(std::vector<CQV_Path>*) override { return false; }
    void ShowDownloadManager(int64_t) override {}
    void Login(int64_t) override {}
    void Logout() override {}
    void ShowMissingDesigns() override {}
    bool GetSignedInUser(std::string*) override { return false; }

    struct Applied {
        const CQV_MivoFontRef* font;
        int64_t index;
        int64_t flags;
    };
    CQV_MivoFontList* m_pFonts;
    std::vector<unsigned short> m_Typed;
    std::vector<Applied> m_Applied;
};

CQV_MivoFontRef* NewFont(const char* file, const char* name)
{
    auto* font = new CQV_MivoFontRef();
    font->SetFontFile(CQV_Path(file));
    font->SetNames(CQV_String(name));
    return font;
}

// A font whose glyph list holds just its first `count` glyphs.
void KeepFirstGlyphs(CQV_MivoFontRef* font, size_t count)
{
    font->LoadGlyphShapes(nullptr, true);
    CQV_MivoShapeList* list = font->m_GlyphShapes;
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetDisplayItem(long(count - 1)), nullptr);
    std::vector<CQV_MivoObject*> kept(list->m_Display.begin(), list->m_Display.begin() + long(count));
    for (CQV_MivoObject*& slot : list->m_Shapes)
        if (std::find(kept.begin(), kept.end(), slot) == kept.end()) {
            delete slot;
            slot = nullptr;
        }
    list->m_Shapes = kept;
    list->m_Display = kept;
    ASSERT_EQ(list->GetDisplayCount(), long(count));
}

class FontPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        ASSERT_TRUE(s_TextsLoaded);
        // List 0 in this order; "cobalt" starts with a small letter.
        for (auto [file, name] : {std::pair{kSans, "Alpha Sans"}, std::pair{kSerif, "cobalt"},
                                  std::pair{kSerif, "Crimson Serif"}, std::pair{kSans, "Delta"}})
            m_Fonts.m_AllFonts.push_back(NewFont(file, name));
        m_Fonts.m_AllFonts.push_back(NewFont(kSans, "Ten Glyphs"));
        KeepFirstGlyphs(m_Fonts.m_AllFonts.back(), 10);
        m_pOldFonts = Mivo_GetCurrentFontList();
        Mivo_SetCurrentFontList(&m_Fonts);
        m_pWindow = std::make_unique<CQV_MivoMyLibraryDialog>(nullptr);
        m_pWindow->SetLibraryHost(&m_Host);
        ASSERT_TRUE(m_pWindow->LoadDialog(QV_GetAppInstance(), CQV_MivoMyLibraryDialog::kControllerClass, nullptr,
                                          2165));
        m_pWindow->ShowWindow(true);
        Widget()->resize(1000, 600);
        ASSERT_TRUE(m_pWindow->SelectView(1));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_pWindow.reset();
        Mivo_SetCurrentFontList(m_pOldFonts);
    }

    QWidget* Widget() const { return m_pWindow->GetDialogImpl()->GetWidget(); }
    CQV_MivoMyLibraryView_Fonts* Page() const { return m_pWindow->GetFontsPage(); }
    CQV_MivoMyLibraryTreeView_Fonts& Pane() const { return Page()->GetFontTreePane(); }
    CQV_MivoControlMyLibraryThumbnails_Fonts& Grid() const { return Page()->GetFontThumbPane().GetGrid(); }
    // Other pages have controls of the same tags: look in this page only.
    QWidget* PageWidget() const { return Page()->GetDialogImpl()->GetWidget(); }
    QWidget* GridView() const { return PageWidget()->findChild<QWidget*>("uThm"); }
    QTreeView* ListView() const { return PageWidget()->findChild<QTreeView*>("lvFl"); }
    QComboBox* Choice() const { return PageWidget()->findChild<QComboBox*>("mFvw"); }
    // The user picks an item of the list choice.
    void Choose(int index)
    {
        Choice()->setCurrentIndex(index);
        emit Choice()->activated(index);
        QApplication::processEvents();
    }
    // The user clicks a row of the font list.
    void ClickRow(int row)
    {
        ListView()->setCurrentIndex(ListView()->model()->index(row, 0));
        QApplication::processEvents();
    }
    static void Press(QWidget* w, QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(at), QPointF(w->mapToGlobal(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // The glyph view sized so that its cells area is width by height.
    // The cells are 100 pixels (scale 1), as the cases are told in whole cells.
    void SizeGrid(int width, int height)
    {
        Grid().SetScale(1.0);
        QWidget* view = GridView();
        view->resize(width, height);
        QApplication::processEvents();
        view->resize(width + (width - int(Grid().GetVisibleRect().Width())), height);
        QApplication::processEvents();
        ASSERT_EQ(Grid().GetVisibleRect().Width(), width);
        ASSERT_EQ(Grid().GetVisibleRect().Height(), height);
    }
    int64_t RowOf(const char* name) const
    {
        for (size_t i = 0; i < m_Fonts.m_AllFonts.size(); ++i)
            if (std::string(m_Fonts.m_AllFonts[i]->m_Name.GetString()) == name)
                return int64_t(i);
        return -1;
    }

    CQV_MivoFontList m_Fonts;
    CQV_MivoFontList* m_pOldFonts = nullptr;
    RecordingHost m_Host{&m_Fonts};
    std::unique_ptr<CQV_MivoMyLibraryDialog> m_pWindow;
};

TEST_F(FontPageTest, TheChoiceOffersTheThreeListsThenTheLetters)
{
    ASSERT_NE(Choice(), nullptr);
    ASSERT_EQ(Choice()->count(), 29);
    EXPECT_EQ(Choice()->itemText(0).toStdString(), CQV_String(1143).GetString());
    EXPECT_EQ(Choice()->itemText(2).toStdString(), CQV_String(1145).GetString());
    EXPECT_EQ(Choice()->itemText(3).toStdString(), "A");
    EXPECT_EQ(Choice()->itemText(28).toStdString(), "Z");
    EXPECT_EQ(Choice()->currentIndex(), 0);
    EXPECT_EQ(Pane().GetList().GetRowCount(), int64_t(m_Fonts.m_AllFonts.size()));
    CQV_String name;
    ASSERT_TRUE(Pane().GetList().GetItemText(2, 0, &name));
    EXPECT_STREQ(name.GetString(), "Crimson Serif");
}

TEST_F(FontPageTest, ALetterFromTheFavouritesGoesBackToListZeroAndFindsCaseSensitively)
{
    m_Fonts.AddFavourite(m_Fonts.m_AllFonts[3]);
    Choose(1);
    EXPECT_EQ(Pane().GetFontList(), 1);
    EXPECT_EQ(Pane().GetFavoriteImage(), "addfavorite2.icns");
    EXPECT_EQ(Pane().GetList().GetRowCount(), 1);
    m_Host.m_Applied.clear();
    Choose(3 + ('C' - 'A'));
    EXPECT_EQ(Pane().GetFontList(), 0);
    EXPECT_EQ(Pane().GetFavoriteImage(), "addfavorite.icns");
    EXPECT_EQ(Pane().GetList().GetRowCount(), int64_t(m_Fonts.m_AllFonts.size()));
    // "cobalt" comes first but starts with a small letter.
    EXPECT_EQ(Pane().GetList().GetSelectedRow(), RowOf("Crimson Serif"));
    ASSERT_FALSE(m_Host.m_Applied.empty());
    EXPECT_EQ(m_Host.m_Applied.back().font, m_Fonts.m_AllFonts[size_t(RowOf("Crimson Serif"))]);
    // No font starts with a capital "B": the list stays as it was.
    Choose(3 + ('B' - 'A'));
    EXPECT_EQ(Pane().GetList().GetSelectedRow(), RowOf("Crimson Serif"));
}

TEST_F(FontPageTest, ChoosingARowAppliesItsFontAndShowsItsGlyphs)
{
    ClickRow(int(RowOf("Delta")));
    ASSERT_EQ(m_Host.m_Applied.size(), 1u);
    EXPECT_EQ(m_Host.m_Applied[0].font, m_Fonts.m_AllFonts[3]);
    EXPECT_EQ(m_Host.m_Applied[0].index, 3);
    EXPECT_EQ(m_Host.m_Applied[0].flags, 12);
    ASSERT_NE(Grid().GetFontFolder(), nullptr);
    EXPECT_EQ(Grid().GetFontFolder()->m_pFont, m_Fonts.m_AllFonts[3]);
    EXPECT_EQ(PageWidget()->findChild<QLabel*>("sInf")->text().toStdString(), "Delta");
    EXPECT_GT(Grid().GetStripCount(), 0);
    // While the list says so, a row shows its glyphs without touching the selection.
    Pane().GetList().m_bFlag = true;
    ClickRow(0);
    EXPECT_EQ(m_Host.m_Applied.size(), 1u);
    EXPECT_EQ(Grid().GetFontFolder()->m_pFont, m_Fonts.m_AllFonts[0]);
}

TEST_F(FontPageTest, TwoVisibleCellsOfFourColumnsRenderFourRowsAndNoMore)
{
    SizeGrid(400, 200);
    ClickRow(int(RowOf("Alpha Sans")));
    EXPECT_EQ(Grid().GetStripColumns(), 4);
    EXPECT_EQ(Grid().GetStripRows(), 4);
    EXPECT_EQ(Grid().GetStripCount(), 16);
    EXPECT_EQ(Grid().GetStrip().GetWidth(), 1600);
    // Only the first glyphs of the font were built, not the whole font.
    CQV_MivoShapeList* glyphs = Grid().GetFontFolder()->GetGlyphShapes();
    ASSERT_NE(glyphs, nullptr);
    EXPECT_LE(glyphs->m_Display.size(), CQV_MivoShapeList::kFirstDisplay + CQV_MivoShapeList::kExtendDisplay);
    EXPECT_GT(glyphs->GetSlotCount(), 200);
    // Less than a row of scrolling renders nothing; a whole row renders again.
    auto* bar = GridView()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    const int64_t renders = Grid().m_nRenders;
    bar->setValue(60);
    QApplication::processEvents();
    EXPECT_EQ(Grid().GetScrollPos(), 60);
    // The bar reaches the last row of the font.
    long contentHeight = 0;
    Grid().GetContentSize(nullptr, &contentHeight);
    EXPECT_EQ(contentHeight, (glyphs->GetDisplayCount() + 3) / 4 * 100);
    EXPECT_EQ(bar->maximum(), contentHeight - 200);
    EXPECT_EQ(Grid().m_nRenders, renders);
    EXPECT_EQ(Grid().GetStripFirst(), 0);
    bar->setValue(100);
    QApplication::processEvents();
    EXPECT_EQ(Grid().m_nRenders, renders + 1);
    EXPECT_EQ(Grid().GetStripFirst(), 4);
}

TEST_F(FontPageTest, ScrolledToTheEndTheFontEndsAtTheRowOfItsLastGlyph)
{
    SizeGrid(400, 200);
    ClickRow(int(RowOf("Alpha Sans")));
    CQV_MivoShapeList* glyphs = Grid().GetFontFolder()->GetGlyphShapes();
    ASSERT_NE(glyphs, nullptr);
    // Until every glyph has been seen the rows are sized by the font's slots.
    long contentHeight = 0;
    Grid().GetContentSize(nullptr, &contentHeight);
    EXPECT_EQ(contentHeight, (glyphs->GetSlotCount() + 3) / 4 * 100);
    auto* bar = GridView()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // The glyphs ran out before the slots: the content ends at the last glyph's row and
    // the grid shows it at the bottom.
    const long count = glyphs->GetDisplayCount();
    ASSERT_EQ(count, long(glyphs->m_Display.size()));
    ASSERT_LT(count, glyphs->GetSlotCount());
    Grid().GetContentSize(nullptr, &contentHeight);
    EXPECT_EQ(contentHeight, (count + 3) / 4 * 100);
    EXPECT_EQ(bar->maximum(), contentHeight - 200);
    EXPECT_EQ(Grid().GetScrollPos(), contentHeight - 200);
    EXPECT_EQ(bar->value(), Grid().GetScrollPos());
    EXPECT_EQ(Grid().GetStripFirst(), (contentHeight - 200) / 100 * 4);
    EXPECT_NE(Grid().GetGlyph(count - 1), nullptr);
    EXPECT_EQ(Grid().GetGlyph(count), nullptr);
}

TEST_F(FontPageTest, AFontOfTenGlyphsMakesAStripOfTenCells)
{
    SizeGrid(400, 200);
    ClickRow(int(RowOf("Ten Glyphs")));
    EXPECT_EQ(Grid().GetStripCount(), 10);
    EXPECT_EQ(Grid().GetStrip().GetWidth(), 1000);
    EXPECT_EQ(Grid().GetStrip().GetHeight(), 100);
    EXPECT_EQ(Grid().GetStripLast(), 9);
    // The slider at 4: cells of 40 pixels, the strip still 100 per glyph.
    Page()->GetFontThumbPane().GetSizeSlider().SetPos(4, true);
    QApplication::processEvents();
    EXPECT_EQ(Grid().GetCell(), 40.0);
    EXPECT_EQ(Grid().GetStrip().GetWidth(), 1000);
}

// Each glyph is drawn at the font's one scale and centred in its cell: a full stop,
// a hyphen and an apostrophe stay small marks, a capital fills most of its cell.
TEST_F(FontPageTest, GlyphsAreDrawnAtTheirSizeCentredInTheirCells)
{
    SizeGrid(400, 200);
    ClickRow(int(RowOf("Alpha Sans")));
    CQV_MivoShapeList* glyphs = Grid().GetFontFolder()->GetGlyphShapes();
    ASSERT_NE(glyphs, nullptr);
    auto indexOf = [&](uint16_t character) {
        for (long i = 0; i < glyphs->GetDisplayCount(); ++i)
            if (auto* glyph = dynamic_cast<CQV_MivoObjectGlyph*>(glyphs->GetDisplayItem(i)))
                if (glyph->m_Character == character)
                    return i;
        return -1L;
    };
    struct Ink {
        int left = 1000, top = 1000, right = -1, bottom = -1;
        int Width() const { return right < left ? 0 : right - left + 1; }
        int Height() const { return bottom < top ? 0 : bottom - top + 1; }
    };
    // The ink inside the glyph's white cell of the strip (the frame around it left out).
    auto inkOf = [&](long index) {
        Ink ink;
        auto* bar = GridView()->findChild<QScrollBar*>();
        bar->setValue(int(index / 4 * 100));
        QApplication::processEvents();
        const long slot = index - Grid().GetStripFirst();
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, Grid().GetStripCount());
        cairo_surface_t* surface = Grid().GetStrip().GetSurface();
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 12; y < 88; ++y)
            for (int x = int(slot * 100) + 12; x < int(slot * 100) + 88; ++x) {
                const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                if (((pixel >> 8) & 0xff) < 200) {
                    ink.left = std::min(ink.left, x - int(slot * 100));
                    ink.right = std::max(ink.right, x - int(slot * 100));
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
            }
        const QImage strip(data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                           stride, QImage::Format_RGB32);
        const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                                "/library-glyph-strip-" + std::to_string(index) + ".png";
        strip.save(QString::fromStdString(out));
        return ink;
    };
    const struct {
        uint16_t character;
        int mostWidth, mostHeight, leastSide;
    } cases[] = {
        {'.', 12, 12, 3},
        {'-', 30, 10, 2},
        {'\'', 10, 24, 2},
        {'M', 76, 76, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.character)));
        const long index = indexOf(c.character);
        ASSERT_GE(index, 0);
        const Ink ink = inkOf(index);
        EXPECT_LE(ink.Width(), c.mostWidth);
        EXPECT_LE(ink.Height(), c.mostHeight);
        EXPECT_GE(std::max(ink.Width(), ink.Height()), c.leastSide);
        // Centred in the cell (which the strip shows from 12 to 88).
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 50.0, 3.0);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50.0, 3.0);
    }
}

TEST_F(FontPageTest, AClickOnAGlyphTypesItsCharacterAndBetweenCellsNothing)
{
    SizeGrid(400, 200);
    ClickRow(int(RowOf("Alpha Sans")));
    auto* second = dynamic_cast<CQV_MivoObjectGlyph*>(Grid().GetGlyph(1));
    ASSERT_NE(second, nullptr);
    const struct {
        const char* name;
        QPoint at;
        size_t typed;
    } clicks[] = {
        {"inside the second cell", QPoint(150, 50), 1},
        {"on the border between the cells", QPoint(100, 50), 0},
        {"3 pixels inside the first cell's top", QPoint(50, 3), 0},
        {"right of the last column", QPoint(402, 50), 0},
    };
    for (const auto& c : clicks) {
        m_Host.m_Typed.clear();
        Press(GridView(), c.at);
        ASSERT_EQ(m_Host.m_Typed.size(), c.typed) << c.name;
        if (c.typed) {
            EXPECT_EQ(m_Host.m_Typed[0], second->m_Character) << c.name;
        }
    }
}

// The grid's pixel at (x, y) as 0xRRGGBB; surfaces of the grid are 24-bit images.
uint32_t PixelAt(CQV_MivoGfxContext& gc, long x, long y)
{
    cairo_surface_t* surface = gc.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

// Whether the w by h area at (x, y) of `a` holds the same pixels as the one at (ax, ay) of `b`.
bool SameArea(CQV_MivoGfxContext& a, long x, long y, CQV_MivoGfxContext& b, long bx, long by, long w, long h)
{
    for (long j = 0; j < h; ++j)
        for (long i = 0; i < w; ++i)
            if (PixelAt(a, x + i, y + j) != PixelAt(b, bx + i, by + j))
                return false;
    return true;
}

TEST_F(FontPageTest, TheHoveredGlyphPopsUpAtFullSizeUntilTheMouseLeavesIt)
{
    SizeGrid(400, 200);
    ClickRow(int(RowOf("Alpha Sans")));
    // The glyph grid is the pane's library grid.
    EXPECT_EQ(Page()->GetFontThumbPane().GetThumbnails(), &Grid());
    auto move = [this](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(at), QPointF(GridView()->mapToGlobal(at)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(GridView(), &event);
    };
    move(QPoint(150, 50));
    ASSERT_EQ(Grid().GetHoverGlyph(), Grid().GetGlyph(1));
    EXPECT_EQ(Grid().GetHoverPoint().x, 104);
    EXPECT_EQ(Grid().GetHoverPoint().y, 4);
    // The second glyph's 96 pixels, unscaled, 6 pixels up and left of its cell (the
    // rows above the screen's top are cut off).
    EXPECT_TRUE(SameArea(Grid().GetScreen(), 94, 0, Grid().GetStrip(), 102, 8, 96, 90));
    EXPECT_FALSE(SameArea(Grid().GetScreen(), 94, 0, Grid().GetBack(), 94, 0, 96, 90));
    // Between the cells no glyph is hovered: the pop-up is gone.
    move(QPoint(100, 50));
    EXPECT_EQ(Grid().GetHoverGlyph(), nullptr);
    EXPECT_TRUE(SameArea(Grid().GetScreen(), 94, 0, Grid().GetBack(), 94, 0, 96, 90));
}

TEST_F(FontPageTest, TheFavouriteButtonAddsAndRemovesTheChosenFont)
{
    auto* button = PageWidget()->findChild<QPushButton*>("bAfv");
    ASSERT_NE(button, nullptr);
    ClickRow(int(RowOf("Delta")));
    button->click();
    ASSERT_EQ(m_Fonts.m_Favourites.size(), 1u);
    EXPECT_STREQ(m_Fonts.m_Favourites[0]->m_Name.GetString(), "Delta");
    Choose(1);
    ASSERT_EQ(Pane().GetList().GetRowCount(), 1);
    ClickRow(0);
    button->click();
    EXPECT_TRUE(m_Fonts.m_Favourites.empty());
    EXPECT_EQ(Pane().GetList().GetRowCount(), 0);
    EXPECT_EQ(Grid().GetFontFolder(), nullptr);
}

TEST_F(FontPageTest, ScreenshotOfTheFontPageWithItsGlyphGrid)
{
    ClickRow(int(RowOf("Crimson Serif")));
    // The slider starts at 5: cells of 50 pixels.
    EXPECT_EQ(Grid().GetCell(), 50.0);
    QMouseEvent move(QEvent::MouseMove, QPointF(225, 125), QPointF(225, 125),
                     QPointF(GridView()->mapToGlobal(QPoint(225, 125))), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(GridView(), &move);
    QApplication::processEvents();
    EXPECT_NE(Grid().GetHoverGlyph(), nullptr);
    // Samples are drawn for the rows shown.
    EXPECT_GT(Pane().GetList().m_nPreviewsDrawn, 0);
    const QImage shot = Widget()->grab().toImage();
    const std::string out = std::string(getenv("MIVORA_SCREENSHOTS") ? getenv("MIVORA_SCREENSHOTS") : "/tmp") +
                            "/library-fonts.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(out)));
    // A glyph's cell is white inside its frame, the grid between cells light grey (the
    // cells start 2 pixels in: the third at x = 102).
    const QPoint grid = GridView()->mapTo(Widget(), QPoint(0, 0));
    EXPECT_EQ(qGray(shot.pixel(grid + QPoint(102, 20))), 0xdd);
    EXPECT_EQ(qGray(shot.pixel(grid + QPoint(20, 1))), 0xdd);
    EXPECT_EQ(qGray(shot.pixel(grid + QPoint(12, 12))), 0xff);
}

} // namespace
