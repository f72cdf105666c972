// The library window's font page over a workspace with a mat and a selected text:
// the page reaches the workspace only through the host the workspace gives it, and
// what it asks lands in the document as the user's own steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

#include <string>
#include <vector>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/library/CQV_MivoMyLibraryView_Fonts.h"
#include "tests/app/ui/TextCharacters_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The fixture adds these files to the font list in this order, so row 0 is the sans font and row
// 1, which both tests click, is the serif one.
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Tests build this as a local object instead of using TEST_F, so the constructor and destructor do
// the work of set-up and tear-down.
struct FontPageOnTheMat : mivora_test::MatFixture {
    CQV_MivoTextProperties saved;
    CQV_MivoFontList fonts;
    // Read by the initializer, before the constructor body installs the fixture's own list, so
    // this is the list to put back at the end.
    CQV_MivoFontList* oldFonts = Mivo_GetCurrentFontList();
    std::unique_ptr<CQV_MivoMyLibraryDialog> window;

    FontPageOnTheMat()
    {
        QV_TestQtApp();
        // Being a static local, this loads the string bundle once per process; later fixtures only
        // check the stored result again.
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        EXPECT_TRUE(s_TextsLoaded);
        CQV_MivoTextProperties& current = workspace.GetTextProperties();
        // The copy must be taken before the next lines change the font and size, because the
        // destructor writes it back.
        saved.Assign(current);
        // Text typed by the tests starts in the sans font, so picking the serif row is a real
        // change and has something to record.
        current.Font().SetFontFile(CQV_Path(kSans));
        current.m_FontSize = 0.5;
        doc->m_UndoManager.SetLimit(50);
        for (const char* file : {kSans, kSerif}) {
            auto* font = new CQV_MivoFontRef();
            font->SetFontFile(CQV_Path(file));
            fonts.m_AllFonts.push_back(font);
        }
        // The list is installed before the window is loaded, so the page is built over exactly
        // these two fonts.
        Mivo_SetCurrentFontList(&fonts);
        window = std::make_unique<CQV_MivoMyLibraryDialog>(&workspace);
        window->SetLibraryHost(&workspace.m_LibraryHost);
        EXPECT_TRUE(
            window->LoadDialog(QV_GetAppInstance(), CQV_MivoMyLibraryDialog::kControllerClass, nullptr, 2165));
        window->ShowWindow(true);
        // ClickGrid works with fixed pixel positions, so the window gets a fixed size instead of
        // depending on a default one.
        window->GetDialogImpl()->GetWidget()->resize(1000, 600);
        window->SelectView(1);
        // Showing and switching views leave events queued; running them here lets the tests find a
        // page that has settled.
        QApplication::processEvents();
    }
    ~FontPageOnTheMat()
    {
        // The window goes first, while the font list it shows is still installed. The global list
        // must then be switched back, because the fonts member is destroyed once this body ends.
        window.reset();
        Mivo_SetCurrentFontList(oldFonts);
        workspace.GetTextProperties().Assign(saved);
    }

    QWidget* PageWidget() const { return window->GetFontsPage()->GetDialogImpl()->GetWidget(); }
    CQV_MivoControlMyLibraryThumbnails_Fonts& Grid() const
    {
        return window->GetFontsPage()->GetFontThumbPane().GetGrid();
    }
    int64_t Steps() const { return doc->m_UndoManager.GetActionCount(); }
    // Needs at least one step to undo, since the action is used without a null check; the tests
    // call it only after a step was counted.
    std::string LastStep() const { return doc->m_UndoManager.GetUndoAction()->m_Title.GetString(); }
    // Returns null when the page is empty or its first object is not a text, so callers must
    // check. The failed expectation on the count alone does not stop the test.
    CQV_MivoObjectGroupText* OnlyText() const
    {
        EXPECT_EQ(page->m_pRoot->m_Children.size(), 1u);
        CQV_MivoObject* o = page->m_pRoot->m_Children.empty() ? nullptr : page->m_pRoot->m_Children[0];
        return o && o->IsText() ? static_cast<CQV_MivoObjectGroupText*>(o) : nullptr;
    }
    // Selects through the list's current index, not through a mouse event. The event loop then
    // runs so that queued work is finished before the caller checks the result.
    void ClickRow(int row)
    {
        auto* list = PageWidget()->findChild<QTreeView*>("lvFl");
        list->setCurrentIndex(list->model()->index(row, 0));
        QApplication::processEvents();
    }
    // Takes a position in the view's own coordinates and delivers one left press with no release.
    // sendEvent is synchronous, so the press has been handled when this returns.
    void ClickGrid(QPoint at)
    {
        QWidget* view = PageWidget()->findChild<QWidget*>("uThm");
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(at), QPointF(view->mapToGlobal(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
};

TEST(LibraryFontPageOnTheMat, ARowPutsItsFontOnTheSelectedTextAndAGlyphIsTypedIntoIt)
{
    FontPageOnTheMat f;
    f.doc->SetTextInsertPoint(2.0, 3.0);
    ASSERT_TRUE(f.workspace.InsertGlyph('a', CQV_MivoToolData::Text));
    ASSERT_TRUE(f.workspace.InsertGlyph('b', CQV_MivoToolData::Text));
    // Both letters went into one object: OnlyText expects a single child on the page, and that
    // child is also the selected text.
    CQV_MivoObjectGroupText* text = f.OnlyText();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(f.page->GetSelectedText(), text);
    const CQV_MivoFontRef* serif = f.fonts.m_AllFonts[1];

    // The serif row: one step puts the font on the selected text.
    int64_t steps = f.Steps();
    f.ClickRow(1);
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.LastStep(), CQV_String(4044).GetString());
    ASSERT_EQ(text->GetGlyphCount(), 2);
    // The text's font is compared by content, while the grid's folder below must point to the very
    // entry in the font list.
    EXPECT_FALSE(text->GetGlyph(0)->Font().Differs(*serif));
    ASSERT_NE(f.Grid().GetFontFolder(), nullptr);
    EXPECT_EQ(f.Grid().GetFontFolder()->m_pFont, serif);

    // The second glyph cell (cells of 100 pixels): its character joins the text in one
    // typing step.
    f.Grid().SetScale(1.0);
    // Glyph indexes start at 0, so index 1 is the cell from x = 100 to 200, and the click at (150,
    // 50) lands in its middle.
    auto* glyph = dynamic_cast<CQV_MivoObjectGlyph*>(f.Grid().GetGlyph(1));
    ASSERT_NE(glyph, nullptr);
    // Read again because the row click has already added a step of its own.
    steps = f.Steps();
    f.ClickGrid(QPoint(150, 50));
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.LastStep(), CQV_String(4043).GetString());
    EXPECT_EQ(mivora_test::TextCharacters(text), std::string("ab") + char(glyph->m_Character));
    // Between the cells nothing is typed.
    f.ClickGrid(QPoint(100, 50));
    // The count in steps is still the one from before the typing click, so steps + 1 means this
    // second click added nothing.
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(text->GetGlyphCount(), 3);
    // One undo takes away only the typed glyph; the two letters inserted earlier stay.
    f.workspace.Undo();
    EXPECT_EQ(mivora_test::TextCharacters(text), "ab");
}

} // namespace

namespace {

// The favourite button goes through the workspace: the font joins the font list's
// favourites, which the page's favourites list then shows, and leaves them again.
TEST(LibraryFontPageOnTheMat, TheFavouriteButtonKeepsTheFontInTheWorkspacesFavourites)
{
    FontPageOnTheMat f;
    auto* button = f.PageWidget()->findChild<QPushButton*>("bAfv");
    ASSERT_NE(button, nullptr);
    f.ClickRow(1);
    button->click();
    ASSERT_EQ(f.fonts.m_Favourites.size(), 1u);
    EXPECT_FALSE(f.fonts.m_Favourites[0]->Differs(*f.fonts.m_AllFonts[1]));
    // The favourites list of the page is the workspace's.
    auto* choice = f.PageWidget()->findChild<QComboBox*>("mFvw");
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(1);
    // Qt emits activated only when a user picks an entry, not when the index is set in code, so
    // the test emits it itself.
    emit choice->activated(1);
    QApplication::processEvents();
    auto* list = f.PageWidget()->findChild<QTreeView*>("lvFl");
    ASSERT_EQ(list->model()->rowCount(), 1);
    // The list now holds only the favourite, so the serif font has moved from row 1 to row 0.
    f.ClickRow(0);
    button->click();
    EXPECT_TRUE(f.fonts.m_Favourites.empty());
    // The same button removes a font that is already a favourite, and the visible list empties
    // without the choice being activated again.
    EXPECT_EQ(list->model()->rowCount(), 0);
}

} // namespace
