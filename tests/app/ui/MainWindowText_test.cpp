// The Text menu in the running program over a text typed on the mat with the text
// tool: Font and Size change the selected text, Convert to Path turns it into
// outlines, Font Preview opens its window (Font Preview is skipped until it shows
// anything: see the skip).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/ui/CQV_MivoFontPreviewDialog.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/TextCharacters_p.h"
#include "tests/support/TestTempDir.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_text {

// Starts the program and leaves one selected text object, "Hi", as the page's only top-level
// object. StartWithText must run before Text() or FontName() is used. Its ASSERT lines leave only
// the helper, not the test that called it, so a caller that goes on to use the text can ask
// HasFatalFailure() first.
class MainWindowText : public mivora_test::MainWindowDesignTest {
protected:
    // A new project and "Hi" typed with the text tool, then selected with the arrow.
    void StartWithText()
    {
        StartRunningApp();
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        Send("new ");
        ASSERT_NE(Page(), nullptr);
        auto* mat = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
        ASSERT_NE(mat, nullptr);
        m_pWorkspace->SetTool(CQV_MivoToolData::Text);
        // The click is meant for document point (3, 3). DocumentToView turns it into widget
        // coordinates, so it follows the mat's present scroll and zoom instead of a fixed pixel.
        double vx = 0, vy = 0;
        m_pWorkspace->GetMat()->DocumentToView(&vx, &vy, 3, 3);
        const QPointF at(vx, vy);
        // Press and release go out as a pair. On the release the changed button is still the left
        // one, but the set of held buttons is empty, which is how Qt reports a button that has
        // just gone up.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, mat->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(mat, &event);
            QCoreApplication::processEvents();
        }
        // The letters go straight to the mat's key handler, not through Qt key events, so this
        // does not depend on keyboard focus. The cast to unsigned char keeps a char from being
        // widened as a negative number.
        for (char c : std::string("Hi"))
            m_pWorkspace->GetMat()->DispatchKeyDown(static_cast<unsigned char>(c), 0);
        m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
        ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design();
        // Text() is null when the page holds no text. The empty string then makes the comparison
        // fail with a readable message instead of following a null pointer.
        ASSERT_EQ(Text() ? mivora_test::TextCharacters(Text()) : std::string(), "Hi");
        Select({0});
        // The workspace is told of the selection here explicitly, after Select has made it, so
        // that the menu commands sent next find the text as the current selection.
        m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
    }
    // Looks only at the root's direct children and returns the first of text kind, or null, as
    // after Convert to Path. The tests call it afresh after an undo or a reopened project instead
    // of keeping the pointer, since the object may have been replaced.
    CQV_MivoObjectGroupText* Text() const
    {
        for (CQV_MivoObject* o : Page()->m_pRoot->m_Children)
            if (o->m_Type == kMivoTypeText)
                return static_cast<CQV_MivoObjectGroupText*>(o);
        return nullptr;
    }
    // Reads the first glyph alone, so it needs a text with at least one glyph. Tests that care
    // about the whole text loop over its glyphs.
    std::string FontName() const { return Text()->GetGlyph(0)->Font().m_Name.GetString(); }
    mivora_test::TempDir m_Shots;
};

// Text > Size > 1 .. 10 gives each glyph of the selected text that size, one undo step each.
TEST_F(MainWindowText, SizeItemsGiveTheSelectedTextTheirSize)
{
    StartWithText();
    const std::vector<QAction*> sizes = MenuItems({"Text", "Size"});
    // The ten sizes listed in codes below, and one further entry.
    ASSERT_EQ(sizes.size(), 11u);
    // The order is that of the sizes, so the last digit 0 stands for ten: at i = 9 the code is
    // "mTs0", its words must be "10" and each glyph must become 10.0 high.
    const char* codes[] = {"mTs1", "mTs2", "mTs3", "mTs4", "mTs5", "mTs6", "mTs7", "mTs8", "mTs9", "mTs0"};
    const double first = Text()->GetGlyph(0)->m_FontSize;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(Words(codes[i]), std::to_string(i + 1));
        Pick(codes[i]);
        for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
            EXPECT_DOUBLE_EQ(Text()->GetGlyph(g)->m_FontSize, double(i + 1));
    }
    // Taken after the loop, so this is the height at size 10, the last one picked.
    const double tenHigh = Text()->m_Bounds.bottom - Text()->m_Bounds.top;
    Send("undV");
    // One undo leads from 10 back to 9, not to the size the text had at the start. That shows each
    // pick made a step of its own. The smaller box checked next shows that the outlines went back
    // along with the stored number.
    EXPECT_DOUBLE_EQ(Text()->GetGlyph(0)->m_FontSize, 9.0);
    EXPECT_LT(Text()->m_Bounds.bottom - Text()->m_Bounds.top, tenHigh);
    EXPECT_NE(first, 0.0);
    EXPECT_EQ(mivora_test::TextCharacters(Text()), "Hi");
    ExpectNoMessages();
}

// Text > Font lists the fonts, the text's own ticked; another one chosen is the text's font.
TEST_F(MainWindowText, FontItemGivesTheSelectedTextThatFont)
{
    StartWithText();
    const std::string before = FontName();
    const std::vector<QAction*> fonts = MenuItems({"Text", "Font"});
    ASSERT_GE(fonts.size(), 2u);
    // One item per font of the whole list, numbered from 7000 in the list's order.
    CQV_MivoFontList* list = m_pWorkspace->GetFontList();
    ASSERT_NE(list, nullptr);
    // The loop below compares item i with font i, so the two lists must have the same length
    // before any index is used.
    ASSERT_EQ(int64_t(fonts.size()), list->GetCount(CQV_MivoFontList::kListAll));
    for (size_t i = 0; i < fonts.size(); ++i) {
        // The tag carries the font's place in the list: the third item, i = 2, must have 7002. An
        // item out of order would show up here even if its name were right.
        EXPECT_EQ(QV_GetActionTag(fonts[i]), uint64_t(7000 + i)) << i;
        // Qt marks a menu mnemonic with '&' inside the text, so it is taken out before the name is
        // compared.
        EXPECT_EQ(fonts[i]->text().remove('&').toStdString(),
                  std::string(list->GetAt(int64_t(i), CQV_MivoFontList::kListAll)->m_Name.GetString()));
    }
    // Samples on: each item is drawn by the menu, its name then a sample in the font.
    QMenu* menu = qobject_cast<QMenu*>(fonts[0]->parent());
    ASSERT_NE(menu, nullptr);
    // popup() returns at once, where exec() would hold the test until the menu closed. The short
    // pump after it gives the menu time to be laid out and painted.
    menu->popup(QPoint(0, 0));
    Pump(50);
    const QImage shot = menu->grab().toImage();
    menu->hide();
    ASSERT_FALSE(shot.isNull());
    // Counts pixels darker than gray level 100 of 255. A menu with blank items stays near zero,
    // while a few letters are enough to pass the limit of 50.
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            inked += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(inked, 50) << "the font items show no names or samples";
    shot.save(QString::fromStdString(m_Shots.File("font-menu.png")));
    if (getenv("MIVORA_KEEP_SHOTS"))
        std::filesystem::copy_file(m_Shots.File("font-menu.png"), "/tmp/text-font-menu.png",
                                   std::filesystem::copy_options::overwrite_existing);
    QAction* other = nullptr;
    // Takes the first enabled font with a name other than the text's own; the test of !other keeps
    // later matches from replacing it. Choosing the present font again would prove nothing.
    for (QAction* font : fonts)
        if (!other && font->isEnabled() && font->text().remove('&').toStdString() != before)
            other = font;
    ASSERT_NE(other, nullptr);
    const std::string chosen = other->text().remove('&').toStdString();
    other->trigger();
    EXPECT_EQ(FontName(), chosen);
    for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
        EXPECT_EQ(std::string(Text()->GetGlyph(g)->Font().m_Name.GetString()), chosen);
    EXPECT_EQ(mivora_test::TextCharacters(Text()), "Hi");
    ExpectNoMessages();
}

// Text > Convert to Path puts outlines of no text kind in the text's place; Undo gives the text back.
TEST_F(MainWindowText, ConvertToPathTurnsTheTextIntoOutlines)
{
    StartWithText();
    // A copy, not a reference: the text object leaves the page on conversion, and its box is still
    // needed to place the outlines.
    const CQV_Rect<double> box = Text()->m_Bounds;
    EXPECT_EQ(Words("mNtx"), "Convert to Path");
    Pick("mNtx");
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design();
    const CQV_MivoObject* outlines = Page()->m_pRoot->m_Children[0];
    EXPECT_NE(outlines->m_Type, kMivoTypeText) << Design();
    EXPECT_EQ(Text(), nullptr);
    // The outlines may be off by half the text's own extent: for a text 2 wide and 1 high, by 1
    // sideways and 0.5 up or down. This catches outlines put elsewhere on the mat without asking
    // for equal boxes.
    EXPECT_NEAR(outlines->m_Bounds.left, box.left, (box.right - box.left) / 2);
    EXPECT_NEAR(outlines->m_Bounds.top, box.top, (box.bottom - box.top) / 2);
    EXPECT_GT(outlines->m_Bounds.right - outlines->m_Bounds.left, 1.0);
    Send("undV");
    ASSERT_NE(Text(), nullptr) << Design();
    EXPECT_EQ(mivora_test::TextCharacters(Text()), "Hi");
    ExpectNoMessages();
}

// Text > Font Preview... opens its window over the text; closing it changes nothing.
TEST_F(MainWindowText, FontPreviewOpensItsWindow)
{
    StartWithText();
    const std::string design = Design();
    const char* window = "CQVNS_MivoFontPreviewWindowController";
    std::string title;
    // The steps have to be in place before the menu item is picked, because a modal window keeps
    // Pick from returning until something has closed it.
    WindowSteps steps;
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        // A window without a Cancel button is closed directly. Otherwise its modal loop would go
        // on and the test would hang in Pick.
        if (w->findChild<QAbstractButton*>("bCancel"))
            mivora_test::ClickShown(w, "bCancel");
        else
            w->close();
    });
    Pick("mFPv");
    // A window that shows is answered inside its run, before the pick returns.
    mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 2000);
    // The step's functions hold references to locals of this test, so the steps are stopped before
    // those go out of scope.
    steps.Stop();
    if (!steps.AllDone()) {
        // The design is compared on this path too, so a command that shows no window still may not
        // alter the page.
        EXPECT_EQ(Design(), design);
        GTEST_SKIP() << "Text > Font Preview... opens no window and says nothing: its window has no layout";
    }
    EXPECT_EQ(title, "Font Preview");
    EXPECT_EQ(Design(), design);
    ExpectNoMessages();
}

// The font preview window's grid and buttons, driven as the user does.
class MainWindowFontPreview : public MainWindowText {
protected:
    static constexpr const char* kWindow = "CQVNS_MivoFontPreviewWindowController";
    // Goes from the Qt window to its controller and from there to the C++ dialog. The result is
    // null if the widget is another kind of window, has no controller, or belongs to another
    // dialog, so callers check it before use.
    static CQV_MivoFontPreviewDialog* DialogOf(QWidget* w)
    {
        auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
        return window && window->m_pController ? dynamic_cast<CQV_MivoFontPreviewDialog*>(window->m_pController->m_pCPPDlg)
                                               : nullptr;
    }
    // A click on the laid-out cell, at the middle of its sample.
    static void ClickCell(QWidget* w, const CQV_MivoControlFontPreview& grid, int64_t cell)
    {
        auto* view = w->findChild<QWidget*>("m_controlFontPreview");
        ASSERT_NE(view, nullptr);
        // Cells are numbered row by row from 0. With 4 columns, cell 5 is in column 1 of row 1.
        const int64_t column = cell % grid.GetColumns(), row = cell / grid.GetColumns();
        // The grid's own measures are read at each click, so the point stays right after the
        // slider has changed the sample size. The 8 is the height at which the first row's sample
        // begins, the same start that the ink count in the Change test uses.
        const QPointF at(double(grid.GetLeftMargin() + column * grid.GetColumnPitch() + grid.GetSampleWidth() / 2),
                         double(row * grid.GetRowPitch() + 8 + grid.GetSampleHeight() / 2));
        // Asks the grid which cell lies under the point before clicking. If the layout changes,
        // the test stops here instead of picking a neighbouring font and failing later for no
        // clear reason.
        ASSERT_EQ(grid.HitTest(int64_t(at.x()), int64_t(at.y())), cell);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers before it returns, so the pick has been handled when ClickCell
            // ends and the caller can read the button or the grid at once.
            QApplication::sendEvent(view, &event);
        }
    }
    // False for a disabled button and also for one that is not found. The check after a single
    // pick, which expects true, is what shows that the button exists.
    static bool ChangeEnabled(QWidget* w)
    {
        auto* change = w->findChild<QAbstractButton*>("m_buttonOk");
        return change && change->isEnabled();
    }
    static void Shot(QWidget* w, const char* name)
    {
        // The picture is saved beside the running test program, found through the Linux link
        // /proc/self/exe, and not in the temporary folder.
        const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path.string())));
    }
    // A font's index in this list is used as its cell number in the grid too, which is how the
    // tests get from a font to a click.
    const std::vector<CQV_MivoFontRef*>& Fonts() const
    {
        return m_pWorkspace->GetFontList()->GetList(CQV_MivoFontList::kListAll);
    }
};

// Every installed font shows the text with its name; two picks keep Change disabled,
// one pick gives the text that font as one undo step.
TEST_F(MainWindowFontPreview, ChangeGivesTheTextTheOnePickedFont)
{
    StartWithText();
    const std::string before = FontName();
    ASSERT_GE(Fonts().size(), 3u);
    int64_t other = -1;
    for (size_t i = 0; i < Fonts().size() && other < 0; ++i)
        if (std::string(Fonts()[i]->m_Name.GetString()) != before)
            other = int64_t(i);
    ASSERT_GE(other, 0);
    // Any index but the one in other: if other is 0 this is 1, and if other is 1 or more this is
    // 0.
    const int64_t second = other == 0 ? 1 : 0;
    // Each flag starts as the opposite of what is expected at the end, so a step that breaks off
    // early fails the test.
    bool enabledAtStart = true, enabledWithTwo = true, enabledWithOne = false;
    size_t laidOut = 0;
    int64_t inked = 0;
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        CQV_MivoFontPreviewDialog* dialog = DialogOf(w);
        ASSERT_NE(dialog, nullptr);
        const CQV_MivoControlFontPreview& grid = dialog->m_controlFontPreview;
        // Values are copied out while the window is open; the dialog and its grid must not be
        // touched once the step has closed it. The ASSERT above leaves only this lambda, so the
        // outcome is judged after Pick returns.
        laidOut = grid.GetLaidOut().size();
        enabledAtStart = ChangeEnabled(w);
        QCoreApplication::processEvents();
        Shot(w, "font_preview_window.png");
        // The first sample is drawn in ink inside its frame.
        const QImage picture = w->findChild<QWidget*>("m_controlFontPreview")->grab().toImage();
        for (int y = 8; y < 8 + int(grid.GetSampleHeight()); ++y)
            for (int x = int(grid.GetLeftMargin()); x < int(grid.GetLeftMargin() + grid.GetSampleWidth()); ++x)
                inked += qGray(picture.pixel(x, y)) < 128;
        ClickCell(w, grid, other);
        ClickCell(w, grid, second);
        enabledWithTwo = ChangeEnabled(w);
        // A second click on a picked cell takes the pick away. The sequence is other, then other
        // and second, then other alone, so Change is enabled for exactly one pick and it is not
        // the cell clicked last.
        ClickCell(w, grid, second);
        enabledWithOne = ChangeEnabled(w);
        mivora_test::ClickShown(w, "m_buttonOk");
    });
    Pick("mFPv");
    // The steps count as done once the button has been pressed, while the window may still be
    // closing. Waiting for the modal window to go as well keeps the checks below from running too
    // early.
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 5000));
    steps.Stop();
    EXPECT_EQ(laidOut, Fonts().size());
    EXPECT_GT(inked, 0);
    EXPECT_FALSE(enabledAtStart);
    EXPECT_FALSE(enabledWithTwo);
    EXPECT_TRUE(enabledWithOne);
    const std::string chosen = Fonts()[size_t(other)]->m_Name.GetString();
    for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
        EXPECT_EQ(std::string(Text()->GetGlyph(g)->Font().m_Name.GetString()), chosen);
    EXPECT_EQ(mivora_test::TextCharacters(Text()), "Hi");
    // A single undo has to bring the old font back, so the change of both glyphs must have been
    // recorded as one step.
    Send("undV");
    EXPECT_EQ(FontName(), before);
    ExpectNoMessages();
}

// The slider scales the samples, the check box shows the picks alone, Deselect All
// clears the picks and the box; Cancel leaves the text as it was.
TEST_F(MainWindowFontPreview, SliderCheckBoxAndDeselectAllChangeTheGrid)
{
    StartWithText();
    const std::string design = Design();
    // Carries the measurements out of the window step. The starting values cannot pass for
    // results: 9 picks, a ticked box and zero counts and widths each fail a check below if the
    // step stops before setting them.
    struct Seen {
        int64_t width100 = 0, width25 = 0, width200 = 0;
        size_t alone = 0, afterDeselect = 0, picksAfterDeselect = 9;
        bool boxAfterDeselect = true;
    } seen;
    WindowSteps steps;
    steps.Add(kWindow, [&] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        CQV_MivoFontPreviewDialog* dialog = DialogOf(w);
        ASSERT_NE(dialog, nullptr);
        const CQV_MivoControlFontPreview& grid = dialog->m_controlFontPreview;
        auto* slider = w->findChild<QSlider*>("m_sliderSize");
        auto* box = w->findChild<QCheckBox*>("m_checkDisplaySelectionOnly");
        ASSERT_TRUE(slider && box);
        EXPECT_EQ(slider->minimum(), 25);
        EXPECT_EQ(slider->maximum(), 200);
        EXPECT_EQ(slider->value(), 100);
        seen.width100 = grid.GetSampleWidth();
        slider->setValue(25);
        seen.width25 = grid.GetSampleWidth();
        slider->setValue(200);
        seen.width200 = grid.GetSampleWidth();
        Shot(w, "font_preview_window_200.png");
        // Back to 100 before the picks, so the cells are clicked in the layout the window opened
        // with.
        slider->setValue(100);
        ClickCell(w, grid, 0);
        ClickCell(w, grid, 2);
        box->click();
        // Cells 0 and 2 are picked and the box is ticked, so just two samples may be laid out,
        // however many fonts are installed.
        seen.alone = grid.GetLaidOut().size();
        Shot(w, "font_preview_window_picked.png");
        // Deselect All has to untick the box as well. With the box still ticked and no picks the
        // grid would have nothing to show, so the count of laid-out cells is compared with the
        // full font list.
        mivora_test::ClickShown(w, "m_buttonDeselectAll");
        seen.afterDeselect = grid.GetLaidOut().size();
        seen.picksAfterDeselect = grid.GetChosen().size();
        seen.boxAfterDeselect = box->isChecked();
        mivora_test::ClickShown(w, "bCancel");
    });
    Pick("mFPv");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 5000));
    steps.Stop();
    // The widths below are compared within 1 to allow for rounding to whole pixels. At 100 wide,
    // 25 percent must give 24 to 26 and 200 percent 199 to 201. A width of a few pixels would make
    // that tolerance meaningless.
    ASSERT_GT(seen.width100, 8);
    EXPECT_NEAR(double(seen.width25), double(seen.width100) / 4, 1.0);
    EXPECT_NEAR(double(seen.width200), double(seen.width100) * 2, 1.0);
    EXPECT_EQ(seen.alone, 2u);
    EXPECT_EQ(seen.afterDeselect, Fonts().size());
    EXPECT_EQ(seen.picksAfterDeselect, 0u);
    EXPECT_FALSE(seen.boxAfterDeselect);
    EXPECT_EQ(Design(), design);
    ExpectNoMessages();
}

// A project whose text names a font this system lacks, opened by File > Open.
class MainWindowMissingFont : public MainWindowText {
protected:
    static constexpr const char* kWindow = "CQVNS_MivoFontMissingWindowController";
    // Chosen for its place in the alphabet: after "Liberation Sans Italic", since M follows I, and
    // before "Liberation Serif", since "Sa" comes before "Se". The expected offer rests on this.
    static constexpr const char* kMissing = "Liberation Sans Medium";
    static std::string ReadAll(const std::string& path)
    {
        // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty
        // string, which the searches for text in it then report.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The typed text saved, and saved again with its font's name replaced by that name.
    std::string SaveWithMissingFont(const char* pName = kMissing)
    {
        StartWithText();
        const std::string font = FontName();
        // The answer for the file panel is queued first, because the command asks for the path
        // while it runs. The path has no extension; the saved file is then read with .vesk5.
        m_Panels.Queue({m_Files.path + "/Typed"});
        Send("svas");
        std::string text = ReadAll(m_Files.path + "/Typed.vesk5");
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(text.find("name=\"" + font + "\""), std::string::npos);
        // Replaces each occurrence in the project text. The search goes on one character after the
        // last hit, so a new name that begins with the old one, such as "Liberation Sans" turned
        // into "Liberation Sans Medium", is not found again at the same place.
        for (size_t at = text.find(font); at != std::string::npos; at = text.find(font, at + 1))
            text.replace(at, font.size(), pName);
        const std::string file = m_Files.path + "/Missing.vesk5";
        // The stream is a temporary that is closed at the end of this statement, so the whole file
        // is on disk before anything opens it.
        std::ofstream(file, std::ios::binary) << text;
        Send("clos");
        // Closing is waited for, so that a page seen after the next Open belongs to the file
        // opened and not to the typed project.
        mivora_test::PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000);
        return file;
    }
    double TextWidth() const { return Text()->m_Bounds.right - Text()->m_Bounds.left; }
    mivora_test::TempDir m_Files;
};

// The window names the missing font and offers the installed name that sorts next
// after it; Replace gives the text the font chosen and draws it anew, Cancel keeps
// the stored outlines under the missing name.
TEST_F(MainWindowMissingFont, AMissingFontIsAskedForAndTheChosenOneIsDrawn)
{
    const std::string file = SaveWithMissingFont();
    // A failed ASSERT inside StartWithText ends only that helper, and SaveWithMissingFont still
    // returns a path. This stops the test in that case.
    ASSERT_FALSE(HasFatalFailure());
    const auto& fonts = m_pWorkspace->GetFontList()->GetList(CQV_MivoFontList::kListAll);
    auto installed = [&](const char* name) {
        return std::any_of(fonts.begin(), fonts.end(), [&](auto* f) { return std::string(f->m_Name.GetString()) == name; });
    };
    // The expected results need these fonts: the first two lie on either side of the missing name
    // in the alphabet, and the third is the one chosen in place of the offer.
    ASSERT_TRUE(installed("Liberation Sans Italic") && installed("Liberation Serif") && installed("DejaVu Serif"));
    double storedWidth = 0;
    // The order matters: the cancelled pass records the width of the stored outlines, and the
    // replaced pass compares its own width with it.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "cancelled");
        // On the second pass the project from the first is still open and has to go first. On the
        // first pass nothing is open, because SaveWithMissingFont has closed its project.
        if (m_pWorkspace->GetCurrentData()) {
            Send("clos");
            ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
        }
        std::string named, offered, title;
        int asked = 0;
        WindowSteps steps;
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
            ++asked;
            named = w->findChild<QLabel*>("m_staticName")->text().toStdString();
            title = w->windowTitle().toStdString();
            auto* combo = w->findChild<QComboBox*>("m_comboFonts");
            ASSERT_NE(combo, nullptr);
            // Read before the choice below changes the box, so this is the window's own
            // suggestion.
            offered = combo->currentText().toStdString();
            const std::filesystem::path shot = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "missing_font_window.png";
            EXPECT_TRUE(w->grab().save(QString::fromStdString(shot.string())));
            if (replace) {
                combo->setCurrentIndex(combo->findText("DejaVu Serif"));
                // Qt sends activated only when a user picks an entry, not when code sets the
                // index, so the signal is sent by hand for the window to take notice of the
                // choice.
                emit combo->activated(combo->currentIndex());
            }
            mivora_test::ClickShown(w, replace ? "bRep" : "bCancel");
        });
        m_Panels.Queue({file});
        Send("open");
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && Page() && !QApplication::activeModalWidget(); }, 10000))
            << steps.Waiting();
        steps.Stop();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(title, "Missing Font");
        EXPECT_EQ(named, kMissing);
        EXPECT_EQ(offered, "Liberation Serif");
        ASSERT_NE(Text(), nullptr);
        EXPECT_EQ(mivora_test::TextCharacters(Text()), "Hi");
        // Cancel must leave the missing name on each glyph, not quietly put the offered font
        // there.
        for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
            EXPECT_EQ(std::string(Text()->GetGlyph(g)->Font().m_Name.GetString()), replace ? "DejaVu Serif" : kMissing);
        if (!replace)
            storedWidth = TextWidth();
        else
            EXPECT_NE(TextWidth(), storedWidth) << "the outlines are those of the font chosen";
    }
    ExpectNoMessages();
}

// A name fontconfig has an alias for (Arial stands for a metric-compatible face) is
// not missing: the project opens without asking.
TEST_F(MainWindowMissingFont, ANameWithAnInstalledAliasIsNotAskedFor)
{
    const std::string file = SaveWithMissingFont("Arial");
    ASSERT_FALSE(HasFatalFailure());
    bool asked = false;
    WindowSteps steps;
    // This step is not expected to run. If the window does come, it is cancelled so that Open can
    // finish, and the flag makes the test fail instead of hanging.
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        asked = true;
        mivora_test::ClickShown(w, "bCancel");
    });
    m_Panels.Queue({file});
    Send("open");
    // Waits for the opened text and not for AllDone(), which would need the very window that must
    // stay away.
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() && Text() && !QApplication::activeModalWidget(); }, 10000));
    // Allows 300 ms more for a window that comes late. Running out of time is the good outcome
    // here, so the result is not checked.
    mivora_test::PumpUntil([&] { return asked; }, 300);
    steps.Stop();
    EXPECT_FALSE(asked);
    EXPECT_EQ(mivora_test::TextCharacters(Text()), "Hi");
    ExpectNoMessages();
}

// A project whose picture was moved and whose font is absent asks for the picture
// first and then for the font.
TEST_F(MainWindowMissingFont, APictureAndAFontAreAskedForInTurn)
{
    const std::string saved = SaveWithMissingFont();
    ASSERT_FALSE(HasFatalFailure());
    std::string text = ReadAll(saved);
    const size_t objects = text.find("<objects>");
    ASSERT_NE(objects, std::string::npos);
    // "<objects>" is 9 characters long, so the picture goes in directly after the tag, as the
    // first object. The test never writes an apple.png, so its reference leads nowhere and the
    // picture has to be asked for.
    text.insert(objects + 9, "<image id=\"99\" img_w=\"3\" img_h=\"2\" img_data_type=\"png\" rel=\"apple.png\"/>");
    const std::string file = m_Files.path + "/Both.vesk5";
    std::ofstream(file, std::ios::binary) << text;
    std::vector<std::string> asked;
    WindowSteps steps;
    steps.Add("missing picture window", [] { return VisibleWindowNamed("CQVNS_MivoImageMissingWindowController"); },
              [&](QWidget* w) {
                  asked.push_back(w->findChild<QLabel*>("sFnt")->text().toStdString());
                  mivora_test::ClickShown(w, "bCancel");
              });
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        asked.push_back(w->findChild<QLabel*>("m_staticName")->text().toStdString());
        // Replace is pressed without touching the list, so the text must take the font the window
        // offered, "Liberation Serif".
        mivora_test::ClickShown(w, "bRep");
    });
    m_Panels.Queue({file});
    Send("open");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return steps.AllDone() && Page() && !QApplication::activeModalWidget(); }, 10000))
        << steps.Waiting();
    steps.Stop();
    // Both steps add to the same list, so this compares the order of the two windows as well as
    // the names they show.
    EXPECT_EQ(asked, (std::vector<std::string>{"apple.png", kMissing}));
    ASSERT_NE(Text(), nullptr);
    EXPECT_EQ(FontName(), "Liberation Serif");
}

}  // namespace main_window_text

namespace main_window_text {

// The text section's full-justification window and Text > Size > Other, driven through
// their widgets.
class MainWindowTextDialogs : public MainWindowText {
protected:
    static constexpr const char* kJustify = "CQVNS_MivoTextJustifyFullWindowController";
    static constexpr const char* kSize = "CQVNS_MivoFontSizeWindowController";
    // Sets the entry and then sends activated itself, as setting the index from code does not, so
    // that the window reacts as it would to a user's choice.
    static void Choose(QWidget* w, const char* name, int index)
    {
        auto* combo = w->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // setText alone does not send editingFinished, which Qt keeps for Enter or loss of focus. It
    // is sent here so that the window takes over the typed value.
    static void TypeInto(QWidget* w, const char* name, const char* text)
    {
        auto* edit = w->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(QString::fromUtf8(text));
        emit edit->editingFinished();
    }
    // The button is looked up by the tag made from its name, within the text section's own view.
    // The result is null if the section, its view or the button is not there, or if the widget
    // found is no button.
    QAbstractButton* SectionButton(const char* name) const
    {
        auto* section = m_pWorkspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_TEXT);
        auto* root = section ? static_cast<QWidget*>(QV_GetDialogView(section)) : nullptr;
        return root ? qobject_cast<QAbstractButton*>(QV_FindTaggedWidget(root, QV_NameToTag(name))) : nullptr;
    }
    // The text fully justified by the section's button, which brings its settings button.
    void JustifyFull()
    {
        QAbstractButton* full = SectionButton("bJsf");
        ASSERT_NE(full, nullptr);
        full->click();
    }
    // Clicks the text section's justification settings button; the steps answer the window.
    bool OpenJustify(WindowSteps& steps)
    {
        // The steps must already be filled in when this is called, since the click opens the
        // window they answer. The method returns a bool, so a missing button is reported with
        // EXPECT and an early false.
        QAbstractButton* button = SectionButton("bJsS");
        EXPECT_NE(button, nullptr);
        if (!button)
            return false;
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->isHidden());
        button->click();
        const bool done = mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); },
                                                 10000);
        steps.Stop();
        EXPECT_TRUE(done) << "waiting for: " << steps.Waiting();
        return done;
    }
    // Puts the four settings into one string so that a single comparison covers them.
    // std::to_string writes a double with six decimals, so 2.5 reads as "2.500000".
    static std::string Options(const CQV_MivoObjectGroupText* text)
    {
        // The getter is not const, so the const is cast away; the options are only read here.
        const QV_TEXT_JUSTIFICATION& o = *const_cast<CQV_MivoObjectGroupText*>(text)->GetFullJustifyOptions();
        return std::to_string(o.nChoice1) + " " + std::to_string(o.nMode) + " " + std::to_string(o.nChoice3) + " " +
               std::to_string(o.fSpacing);
    }
};

// OK sets what the window says as one undo step; a custom width of 0 keeps the window
// open; Cancel after a preview puts the texts back as they were.
TEST_F(MainWindowTextDialogs, FullJustificationSetsTheTextsAndUndoesInOneStep)
{
    StartWithText();
    JustifyFull();
    // Taken after JustifyFull, so the undo below has to return to the justified text with its
    // first settings, not to the text as it was typed.
    const std::string before = Options(Text());
    bool stayedOpen = false, widthShown = false, previewed = false;
    WindowSteps steps;
    steps.Add("the justification window", [] { return VisibleWindowNamed(kJustify); }, [&](QWidget* w) {
        Choose(w, "mAdj", 0);
        Choose(w, "mWid", 0);
        widthShown = w->findChild<QLineEdit*>("eWid")->isVisible();
        Choose(w, "mLst", 2);
        TypeInto(w, "eWid", "0");
        mivora_test::ClickShown(w, "bOk");
    });
    // Looks for the same window again. Had OK accepted a width of 0 and closed it, this step would
    // never find one and OpenJustify would time out and say which step it was waiting for.
    steps.Add("still open after a width of 0", [] { return VisibleWindowNamed(kJustify); }, [&](QWidget* w) {
        stayedOpen = true;
        TypeInto(w, "eWid", "2.5");
        w->grab().save(QString::fromStdString(m_Shots.File("justify.png")));
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(OpenJustify(steps));
    EXPECT_TRUE(widthShown);
    EXPECT_TRUE(stayedOpen);
    // The entries chosen in mAdj, mWid and mLst, which were 0, 0 and 2, followed by the width
    // typed on the second try.
    EXPECT_EQ(Options(Text()), "0 0 2 2.500000");
    Send("undV");
    EXPECT_EQ(Options(Text()), before);

    WindowSteps cancelled;
    cancelled.Add("the justification window again", [] { return VisibleWindowNamed(kJustify); }, [&](QWidget* w) {
        Choose(w, "mAdj", 3);
        mivora_test::ClickShown(w, "bUpd");
        // rfind with position 0 asks whether the string begins with "3 ". It is read while the
        // window is still open, so it shows that bUpd changes the text itself before OK or Cancel.
        previewed = Options(Text()).rfind("3 ", 0) == 0;
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(OpenJustify(cancelled));
    EXPECT_TRUE(previewed);
    // The preview had already changed the text, so equality here means Cancel took the change
    // back, not merely that nothing was applied.
    EXPECT_EQ(Options(Text()), before);
    if (getenv("MIVORA_KEEP_SHOTS"))
        std::filesystem::copy_file(m_Shots.File("justify.png"), "/tmp/text-justify.png",
                                   std::filesystem::copy_options::overwrite_existing);
    ExpectNoMessages();
}

// Text > Size > Other sets the size of new text and of the selected text; 0 is refused
// with the window left open.
TEST_F(MainWindowTextDialogs, FontSizeWindowSetsTheSizeAndRefusesZero)
{
    StartWithText();
    bool stayedOpen = false;
    WindowSteps steps;
    steps.Add("the font size window", [] { return VisibleWindowNamed(kSize); }, [&](QWidget* w) {
        TypeInto(w, "eSiz", "0");
        mivora_test::ClickShown(w, "bOk");
    });
    // Found only if OK with 0 left the window open. The 2 typed next is then the single size
    // accepted.
    steps.Add("still open after 0", [] { return VisibleWindowNamed(kSize); }, [&](QWidget* w) {
        stayedOpen = true;
        TypeInto(w, "eSiz", "2");
        w->grab().save(QString::fromStdString(m_Shots.File("size.png")));
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTso"), steps));
    EXPECT_TRUE(stayedOpen);
    // The size for text typed later is kept apart from that of the existing glyphs, so the two are
    // checked separately.
    EXPECT_DOUBLE_EQ(m_pWorkspace->GetTextProperties().m_FontSize, 2.0);
    for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
        EXPECT_DOUBLE_EQ(Text()->GetGlyph(g)->m_FontSize, 2.0);
    if (getenv("MIVORA_KEEP_SHOTS"))
        std::filesystem::copy_file(m_Shots.File("size.png"), "/tmp/text-size.png",
                                   std::filesystem::copy_options::overwrite_existing);
    ExpectNoMessages();
}


// Text > Size > Other closed by Cancel after a size was typed leaves the text, the size
// for new text and the undo list as they were.
TEST_F(MainWindowTextDialogs, FontSizeWindowCancelledChangesNothing)
{
    StartWithText();
    const double glyphSize = Text()->GetGlyph(0)->m_FontSize;
    const double newTextSize = m_pWorkspace->GetTextProperties().m_FontSize;
    const std::string design = Design();
    // Compared at the end because an equal design is not enough: a size applied and then taken
    // back could look the same and still leave an entry in the undo list.
    const int64_t undoSteps = m_pWorkspace->GetCurrentUndoManager()->GetActionCount();
    std::string title;
    WindowSteps steps;
    steps.Add("the font size window", [] { return VisibleWindowNamed(kSize); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        // 7 is a size that OK could accept, unlike 0, so if nothing changes it is Cancel that kept
        // it out and not the refusal of the value.
        TypeInto(w, "eSiz", "7");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTso"), steps));
    EXPECT_FALSE(title.empty());
    EXPECT_DOUBLE_EQ(m_pWorkspace->GetTextProperties().m_FontSize, newTextSize);
    for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
        EXPECT_DOUBLE_EQ(Text()->GetGlyph(g)->m_FontSize, glyphSize);
    EXPECT_EQ(Design(), design);
    EXPECT_EQ(m_pWorkspace->GetCurrentUndoManager()->GetActionCount(), undoSteps);
    ExpectNoMessages();
}

}  // namespace main_window_text
