// The quick bar of the real main window: its buttons in place of the placeholder,
// their enabling, hover and faded look, their tips, the commands they send, and
// the bevelled background it paints.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "app/bridges/CQV_MivoQuickbarViews.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/ui/shell/CQV_MivoQuickbarUI.h"
#include "app/document/CQV_MivoData.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "tests/app/ui/ShownAppTest_p.h"

namespace {

class QuickbarWindowTest : public mivora_test::ShownAppTest {
protected:
    void StartWithBar()
    {
        StartShownApp();
        m_pBar = m_pWorkspace->GetQuickbar();
        ASSERT_NE(m_pBar, nullptr);
    }
    QPushButton* View(const char* pName) { return m_pWindow->findChild<QPushButton*>(pName); }
    static void Enter(QWidget* w)
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &enter);
    }
    static void Leave(QWidget* w)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
    }
    static bool Hover(QWidget* w)
    {
        bool hover = false;
        EXPECT_TRUE(QV_GetQuickbarButtonLook(w, &hover, nullptr));
        return hover;
    }
    static double Opacity(QWidget* w)
    {
        double opacity = -1;
        EXPECT_TRUE(QV_GetQuickbarButtonLook(w, nullptr, &opacity));
        return opacity;
    }

    CQV_MivoQuickbarUI* m_pBar = nullptr;
};

// Closes the first window of that name as soon as it shows; counts the closings.
void CloseWhenShown(const char* pName, int* pSeen)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pName, pSeen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(pName)) {
                ++*pSeen;
                w->close();
                timer->deleteLater();
                return;
            }
    });
    timer->start(20);
}

} // namespace

TEST_F(QuickbarWindowTest, TheBarTakesThePlaceholdersPlaceWithAllItsButtons)
{
    StartWithBar();
    QWidget* bar = m_pWindow->findChild<QWidget*>("m_ViewQuickbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 36);
    EXPECT_GT(bar->width(), 1000);
    for (const char* name : {"m_buttonNew", "m_buttonOpen", "m_buttonSave", "m_buttonCut", "m_buttonCopy",
                             "m_buttonPaste", "m_buttonUndo", "m_buttonRedo", "m_buttonImport", "m_buttonTrace",
                             "m_buttonLibrary", "m_buttonStore", "m_buttonPreview", "m_buttonCutter",
                             "m_buttonLoadMat"}) {
        QPushButton* view = View(name);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->parentWidget(), bar) << name;
        // Every button has its picture.
        EXPECT_GT(Opacity(view), 0.0) << name;
    }
    // The spare button has no view.
    EXPECT_TRUE(m_pBar->GetButtonSpare()->IsNotAttached());
    EXPECT_FALSE(m_pBar->OnClose());
}

TEST_F(QuickbarWindowTest, EnableButtonsLeavesNewOpenAndLoadMatAndTheUnbuiltWindows)
{
    StartWithBar();
    m_pBar->EnableButtons(false);
    Pump(20);
    for (const char* name : {"m_buttonNew", "m_buttonOpen", "m_buttonLoadMat"})
        EXPECT_TRUE(View(name)->isEnabled()) << name;
    for (const char* name : {"m_buttonSave", "m_buttonCut", "m_buttonCopy", "m_buttonPaste", "m_buttonUndo",
                             "m_buttonRedo", "m_buttonImport", "m_buttonTrace", "m_buttonLibrary", "m_buttonStore",
                             "m_buttonPreview", "m_buttonCutter"})
        EXPECT_FALSE(View(name)->isEnabled()) << name;
    // Whatever the buttons' own states were before, true enables them all again...
    m_pBar->GetButtonUndo()->Enable(false);
    m_pBar->EnableButtons(true);
    Pump(20);
    for (const char* name : {"m_buttonSave", "m_buttonCut", "m_buttonCopy", "m_buttonPaste", "m_buttonUndo",
                             "m_buttonRedo", "m_buttonImport", "m_buttonTrace", "m_buttonLibrary", "m_buttonPreview",
                             "m_buttonCutter"})
        EXPECT_TRUE(View(name)->isEnabled()) << name;
    // ...but the store, whose window is not built, stays off.
    EXPECT_FALSE(View("m_buttonStore")->isEnabled());
}

TEST_F(QuickbarWindowTest, HoverFollowsThePointerUntilARelease)
{
    StartWithBar();
    QPushButton* open = View("m_buttonOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(Hover(open));
    Enter(open);
    EXPECT_TRUE(Hover(open));
    EXPECT_DOUBLE_EQ(Opacity(open), 1.0);
    // A release ends the hover; it comes back only after leaving and entering.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 40), open->mapToGlobal(QPointF(40, 40)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(open, &release);
    EXPECT_FALSE(Hover(open));
    Leave(open);
    Enter(open);
    EXPECT_TRUE(Hover(open));
    Leave(open);
    EXPECT_FALSE(Hover(open));

    // A disabled button is faded and never shows the hover, not even when it was
    // hovered as it went off.
    QPushButton* save = View("m_buttonSave");
    Enter(save);
    EXPECT_TRUE(Hover(save));
    m_pBar->GetButtonSave()->Enable(false);
    EXPECT_FALSE(Hover(save));
    EXPECT_DOUBLE_EQ(Opacity(save), 0.3);
    Enter(save);
    EXPECT_FALSE(Hover(save));
}

TEST_F(QuickbarWindowTest, TipsAreTheirTextsInWords)
{
    StartWithBar();
    struct Case {
        const char* name;
        unsigned long id;
    };
    const Case cases[] = {
        {"m_buttonNew", 2000},     {"m_buttonLoadMat", 2223}, {"m_buttonPreview", 2232},
        {"m_buttonCutter", 2224},  {"m_buttonTrace", 2220},   {"m_buttonUndo", 2217},
    };
    for (const Case& c : cases) {
        const std::string tip = View(c.name)->toolTip().toStdString();
        EXPECT_EQ(tip, CQV_String(c.id).GetString()) << c.name;
        EXPECT_FALSE(tip.empty()) << c.name;
        EXPECT_EQ(tip.find_first_of("0123456789"), std::string::npos) << c.name << ": " << tip;
    }
    EXPECT_EQ(View("m_buttonLoadMat")->toolTip().toStdString(), "Load the mat into the cutter");
    EXPECT_EQ(View("m_buttonPreview")->toolTip().toStdString(), "Preview the cut");
}

TEST_F(QuickbarWindowTest, ButtonsSendTheirCommandsAndDisabledOnesNothing)
{
    StartWithBar();
    ASSERT_EQ(m_pWorkspace->GetCurrentData(), nullptr);
    // New runs the new project window (pressed OK here) and a project opens.
    View("m_buttonNew")->click();
    Pump(200);
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);

    // Trace opens the trace window.
    int traceWindows = 0;
    CloseWhenShown("CQVNS_MivoAutotraceWindowController", &traceWindows);
    QTimer::singleShot(0, [this] { View("m_buttonTrace")->click(); });
    Pump(600);
    EXPECT_EQ(traceWindows, 1);

    // A click on a disabled button sends nothing: Save would save the project.
    m_pBar->GetButtonNew()->Enable(false);
    const int64_t before = m_pWorkspace->GetDataList()->GetDocumentCount();
    View("m_buttonNew")->click();
    Pump(100);
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), before);
}

TEST_F(QuickbarWindowTest, TheBackgroundIsBevelled)
{
    StartWithBar();
    QWidget* bar = m_pWindow->findChild<QWidget*>("m_ViewQuickbar");
    ASSERT_NE(bar, nullptr);
    const QImage picture = bar->grab().toImage();
    const int w = picture.width();
    const int h = picture.height();
    ASSERT_EQ(h, 36);
    // Away from the buttons: the fill, the lighter lower and left edge, the darker
    // upper and right edge.
    const int x = w - 20;
    EXPECT_EQ(qGray(picture.pixel(x, h / 2)), 153);
    EXPECT_EQ(qGray(picture.pixel(x, h - 2)), 128);
    EXPECT_EQ(qGray(picture.pixel(1, h / 2)), 128);
    EXPECT_EQ(qGray(picture.pixel(x, 1)), 51);
    EXPECT_EQ(qGray(picture.pixel(w - 2, h / 2)), 51);
    // A picture for people to look at.
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quickbar_offscreen.png";
    EXPECT_TRUE(bar->grab().save(QString::fromStdString(shot.string())));
}

namespace {

// The library button and the Window menu's library item show the library window and
// hide it again; the button is on once a project is open.
TEST_F(QuickbarWindowTest, TheLibraryButtonAndMenuItemShowAndHideTheLibraryWindow)
{
    StartWithBar();
    View("m_buttonNew")->click();
    Pump(200);
    ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
    CQV_MivoMyLibraryDialog* library = m_pWorkspace->GetLibraryWindow();
    ASSERT_NE(library, nullptr);
    ASSERT_FALSE(library->IsWindowVisible());
    QPushButton* button = View("m_buttonLibrary");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    Pump(50);
    EXPECT_TRUE(library->IsWindowVisible());
    EXPECT_TRUE(library->GetDialogImpl()->GetWidget()->isVisible());
    button->click();
    Pump(50);
    EXPECT_FALSE(library->IsWindowVisible());
    QV_SendMainMenuCommand(QV_FourCC("mWlb"));
    Pump(50);
    EXPECT_TRUE(library->IsWindowVisible());
    QV_SendMainMenuCommand(QV_FourCC("mWlb"));
    Pump(50);
    EXPECT_FALSE(library->IsWindowVisible());
}

} // namespace
