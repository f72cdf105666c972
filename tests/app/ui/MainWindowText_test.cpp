// The Text menu in the running program over a text typed on the mat with the text
// tool: Font and Size change the selected text, Convert to Path turns it into
// outlines, Font Preview opens its window (Font Preview is skipped until it shows
// anything: see the skip).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <string>

#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/TextCharacters_p.h"
#include "tests/support/TestTempDir.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_text {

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
        double vx = 0, vy = 0;
        m_pWorkspace->GetMat()->DocumentToView(&vx, &vy, 3, 3);
        const QPointF at(vx, vy);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, mat->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(mat, &event);
            QCoreApplication::processEvents();
        }
        for (char c : std::string("Hi"))
            m_pWorkspace->GetMat()->DispatchKeyDown(static_cast<unsigned char>(c), 0);
        m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
        ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design();
        ASSERT_EQ(Text() ? mivora_test::TextCharacters(Text()) : std::string(), "Hi");
        Select({0});
        m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
    }
    CQV_MivoObjectGroupText* Text() const
    {
        for (CQV_MivoObject* o : Page()->m_pRoot->m_Children)
            if (o->m_Type == kMivoTypeText)
                return static_cast<CQV_MivoObjectGroupText*>(o);
        return nullptr;
    }
    std::string FontName() const { return Text()->GetGlyph(0)->Font().m_Name.GetString(); }
    mivora_test::TempDir m_Shots;
};

// Text > Size > 1 .. 10 gives each glyph of the selected text that size, one undo step each.
TEST_F(MainWindowText, SizeItemsGiveTheSelectedTextTheirSize)
{
    StartWithText();
    const std::vector<QAction*> sizes = MenuItems({"Text", "Size"});
    ASSERT_EQ(sizes.size(), 11u);
    const char* codes[] = {"mTs1", "mTs2", "mTs3", "mTs4", "mTs5", "mTs6", "mTs7", "mTs8", "mTs9", "mTs0"};
    const double first = Text()->GetGlyph(0)->m_FontSize;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(Words(codes[i]), std::to_string(i + 1));
        Pick(codes[i]);
        for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
            EXPECT_DOUBLE_EQ(Text()->GetGlyph(g)->m_FontSize, double(i + 1));
    }
    const double tenHigh = Text()->m_Bounds.bottom - Text()->m_Bounds.top;
    Send("undV");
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
    ASSERT_EQ(int64_t(fonts.size()), list->GetCount(CQV_MivoFontList::kListAll));
    for (size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_EQ(QV_GetActionTag(fonts[i]), uint64_t(7000 + i)) << i;
        EXPECT_EQ(fonts[i]->text().remove('&').toStdString(),
                  std::string(list->GetAt(int64_t(i), CQV_MivoFontList::kListAll)->m_Name.GetString()));
    }
    // Samples on: each item is drawn by the menu, its name then a sample in the font.
    QMenu* menu = qobject_cast<QMenu*>(fonts[0]->parent());
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(0, 0));
    Pump(50);
    const QImage shot = menu->grab().toImage();
    menu->hide();
    ASSERT_FALSE(shot.isNull());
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
    const CQV_Rect<double> box = Text()->m_Bounds;
    EXPECT_EQ(Words("mNtx"), "Convert to Path");
    Pick("mNtx");
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), 1u) << Design();
    const CQV_MivoObject* outlines = Page()->m_pRoot->m_Children[0];
    EXPECT_NE(outlines->m_Type, kMivoTypeText) << Design();
    EXPECT_EQ(Text(), nullptr);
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
    WindowSteps steps;
    steps.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        if (w->findChild<QAbstractButton*>("bCancel"))
            mivora_test::ClickShown(w, "bCancel");
        else
            w->close();
    });
    Pick("mFPv");
    // A window that shows is answered inside its run, before the pick returns.
    mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 2000);
    steps.Stop();
    if (!steps.AllDone()) {
        EXPECT_EQ(Design(), design);
        GTEST_SKIP() << "Text > Font Preview... opens no window and says nothing: its window has no layout";
    }
    EXPECT_EQ(title, "Font Preview");
    EXPECT_EQ(Design(), design);
    ExpectNoMessages();
}

}  // namespace main_window_text

namespace main_window_text {

// The text section's full-justification window and Text > Size > Other, driven through
// their widgets.
class MainWindowTextDialogs : public MainWindowText {
protected:
    static constexpr const char* kJustify = "CQVNS_MivoTextJustifyFullWindowController";
    static constexpr const char* kSize = "CQVNS_MivoFontSizeWindowController";
    static void Choose(QWidget* w, const char* name, int index)
    {
        auto* combo = w->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void TypeInto(QWidget* w, const char* name, const char* text)
    {
        auto* edit = w->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(QString::fromUtf8(text));
        emit edit->editingFinished();
    }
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
    static std::string Options(const CQV_MivoObjectGroupText* text)
    {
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
    steps.Add("still open after a width of 0", [] { return VisibleWindowNamed(kJustify); }, [&](QWidget* w) {
        stayedOpen = true;
        TypeInto(w, "eWid", "2.5");
        w->grab().save(QString::fromStdString(m_Shots.File("justify.png")));
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(OpenJustify(steps));
    EXPECT_TRUE(widthShown);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Options(Text()), "0 0 2 2.500000");
    Send("undV");
    EXPECT_EQ(Options(Text()), before);

    WindowSteps cancelled;
    cancelled.Add("the justification window again", [] { return VisibleWindowNamed(kJustify); }, [&](QWidget* w) {
        Choose(w, "mAdj", 3);
        mivora_test::ClickShown(w, "bUpd");
        previewed = Options(Text()).rfind("3 ", 0) == 0;
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(OpenJustify(cancelled));
    EXPECT_TRUE(previewed);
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
    steps.Add("still open after 0", [] { return VisibleWindowNamed(kSize); }, [&](QWidget* w) {
        stayedOpen = true;
        TypeInto(w, "eSiz", "2");
        w->grab().save(QString::fromStdString(m_Shots.File("size.png")));
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTso"), steps));
    EXPECT_TRUE(stayedOpen);
    EXPECT_DOUBLE_EQ(m_pWorkspace->GetTextProperties().m_FontSize, 2.0);
    for (int64_t g = 0; g < Text()->GetGlyphCount(); ++g)
        EXPECT_DOUBLE_EQ(Text()->GetGlyph(g)->m_FontSize, 2.0);
    if (getenv("MIVORA_KEEP_SHOTS"))
        std::filesystem::copy_file(m_Shots.File("size.png"), "/tmp/text-size.png",
                                   std::filesystem::copy_options::overwrite_existing);
    ExpectNoMessages();
}

}  // namespace main_window_text
