// The bars around the mat in the real main window on an X server (Xvfb in the
// tests), driven by xdotool as a user drives them: New on the quick bar opens the
// new project window, whose A4 size and OK give the tab "Untitled-1" and an A4 mat;
// the pointer crossing the mat shows its position in the status bar; 150 typed in
// the zoom box zooms to 150 %; the page menu button lists the pages; a click in the
// last 17 pixels of a tab closes its project, asking first when it is modified.
// Pictures of the dialog and the bars are left in the build folder (MIVORA_TEST_SHOTS).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/shell/CQV_MivoControlProjectBar.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/app/ui/XdotoolDriver_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

std::string ShotPath(const char* pName)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    const std::filesystem::path base = folder ? std::filesystem::path(folder)
                                              : std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (base / pName).string();
}

class BarsWindowX : public mivora_test::RunningAppTest {
protected:
    void Start()
    {
        mivora_test::NewProjectAutoOk() = false;
        StartRunningApp();
        m_pWindow->resize(1200, 900);
        m_pWindow->move(0, 0);
        m_pWindow->show();
        m_pWindow->raise();
        m_pWindow->activateWindow();
        Pump(500);
    }
    void TearDown() override
    {
        mivora_test::NewProjectAutoOk() = true;
        RunningAppTest::TearDown();
    }
    // Runs xdotool beside the event loop, which keeps serving the X events (modal
    // windows included); true when it ran to its end.
    bool X(const std::string& arguments)
    {
        const bool ran = mivora_test::RunXdotool(arguments);
        Pump(250);
        return ran;
    }
    // The same, started from inside a modal window's own loop: the caller keeps
    // that loop running.
    static void XLater(const std::string& arguments)
    {
        std::thread([arguments] { (void)std::system(("xdotool " + arguments).c_str()); }).detach();
    }
    // "mousemove" to the widget's point, in screen pixels, then a click when asked.
    static std::string At(QWidget* pWidget, int x, int y, bool click)
    {
        const QPoint p = pWidget->mapToGlobal(QPoint(x, y));
        return "mousemove --sync " + std::to_string(p.x()) + " " + std::to_string(p.y()) + (click ? " click 1" : "");
    }

    QWidget* Find(const char* pName) { return m_pWindow->findChild<QWidget*>(pName); }
    // A click on the button opens the new project window; there the size is chosen
    // (none: the offered one), a picture taken when named, and OK clicked.
    bool RunNewProjectWindow(QWidget* pButton, const char* pSize, const char* pShot);
};

// Acts once on the first visible top-level window of that name, from inside any loop.
void OnceShown(const char* pName, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pName, action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(pName)) {
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
    });
    timer->start(50);
}

bool BarsWindowX::RunNewProjectWindow(QWidget* pButton, const char* pSize, const char* pShot)
{
    bool seen = false;
    OnceShown("CQVNS_MivoNewProjectWindowController", [&seen, pSize, pShot](QWidget* dialog) {
        seen = true;
        if (pSize) {
            auto* sizes = dialog->findChild<QComboBox*>("mSiz");
            const int index = sizes ? sizes->findText(QString::fromUtf8(pSize)) : -1;
            EXPECT_GE(index, 0) << pSize;
            if (index >= 0) {
                sizes->setCurrentIndex(index);
                emit sizes->activated(index);
            }
        }
        QTimer::singleShot(300, dialog, [dialog, pShot] {
            if (pShot)
                dialog->grab().save(QString::fromStdString(ShotPath(pShot)));
            if (auto* ok = dialog->findChild<QPushButton*>("bOk"))
                XLater(At(ok, ok->width() / 2, ok->height() / 2, true));
        });
    });
    const bool clicked = X(At(pButton, pButton->width() / 2, pButton->height() / 2, true));
    Pump(500);
    return clicked && seen;
}

} // namespace

TEST_F(BarsWindowX, NewOnTheQuickBarThenTheBarsAtWork)
{
    Start();
    // With no project the welcome window covers the bars: its own New button first,
    // taking what the new project window offers.
    QWidget* welcomeNew = Find("bNew");
    ASSERT_NE(welcomeNew, nullptr);
    ASSERT_TRUE(RunNewProjectWindow(welcomeNew, nullptr, nullptr));
    ASSERT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 1);
    EXPECT_EQ(std::string(m_pWorkspace->GetCurrentData()->GetTitle().GetString()), "Untitled-1");

    // New on the quick bar opens the new project window, here taking what it offers.
    QWidget* newButton = Find("m_buttonNew");
    ASSERT_NE(newButton, nullptr);
    ASSERT_TRUE(newButton->isVisible());
    ASSERT_TRUE(RunNewProjectWindow(newButton, nullptr, nullptr));
    ASSERT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 2);
    EXPECT_EQ(std::string(m_pWorkspace->GetCurrentData()->GetTitle().GetString()), "Untitled-2");
    CQV_MivoControlProjectBar* bar = m_pWorkspace->GetProjectBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetTabEdges().size(), 2u);
    // The first project, unmodified, closes without asking by the last pixels of its tab.
    QWidget* projects = Find("uPjb");
    ASSERT_NE(projects, nullptr);
    ASSERT_TRUE(X(At(projects, int(bar->GetTabEdges()[0]) - 10, projects->height() / 2, true)));
    ASSERT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 1);
    EXPECT_EQ(std::string(m_pWorkspace->GetCurrentData()->GetTitle().GetString()), "Untitled-2");

    // New on the quick bar again: A4, then OK give the tab "Untitled-1" and an A4 mat.
    ASSERT_TRUE(RunNewProjectWindow(newButton, "A4 (21 x 29.7 cm)", "bars_new_project_dialog.png"));
    ASSERT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 2);
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "Untitled-1");
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocument(1), document);
    int64_t width = 0, height = 0;
    document->GetMatSizeRaw(&width, &height);
    EXPECT_EQ(width, 8270);
    EXPECT_EQ(height, 11690);
    ASSERT_EQ(bar->GetTabEdges().size(), 2u);

    // The pointer crossing the mat: the status bar shows where it is.
    ASSERT_NE(m_pWorkspace->GetMat()->GetViewBridge(), nullptr);
    auto* mat = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
    auto* position = m_pWindow->findChild<QLabel*>("m_staticStatus1");
    ASSERT_NE(mat, nullptr);
    ASSERT_NE(position, nullptr);
    ASSERT_TRUE(X(At(mat, 200, 200, false)));
    const std::string first = position->text().toStdString();
    ASSERT_TRUE(X(At(mat, 320, 260, false)));
    const std::string second = position->text().toStdString();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(second.rfind(' ', 0), 0u) << second;

    // 150 typed in the zoom box zooms to 150 %.
    auto* zoom = m_pWindow->findChild<QComboBox*>("m_comboZoom");
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(X(At(zoom->lineEdit(), 10, zoom->lineEdit()->height() / 2, true) + " key ctrl+a type 150"));
    ASSERT_TRUE(X("key Return"));
    EXPECT_DOUBLE_EQ(document->m_Zoom, 1.5);
    EXPECT_EQ(zoom->currentText().toStdString(), "150%");
    m_pWindow->grab().save(QString::fromStdString(ShotPath("bars_main_window.png")));
    if (QWidget* status = Find("m_ViewStatusBar"))
        status->grab().save(QString::fromStdString(ShotPath("bars_status_bar.png")));
    if (QWidget* quick = Find("m_ViewQuickbar"))
        quick->grab().save(QString::fromStdString(ShotPath("bars_quick_bar.png")));
    if (QWidget* projects = Find("uPjb"))
        projects->grab().save(QString::fromStdString(ShotPath("bars_project_bar.png")));

    // The page menu button lists the pages.
    auto* pages = m_pWindow->findChild<QAbstractButton*>("bPgm");
    ASSERT_NE(pages, nullptr);
    std::string listed;
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, &listed] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    listed += a->text().toStdString() + "|";
            menu->close();
            watch->stop();
        }
    });
    watch->start(50);
    ASSERT_TRUE(X(At(pages, pages->width() / 2, pages->height() / 2, true)));
    Pump(300);
    delete watch;
    const std::string page = document->GetPage(0)->m_Name.GetString();
    EXPECT_NE(listed.find(page + "|"), std::string::npos) << listed;

    // A modified project: a click in the last 17 pixels of its tab asks, and "Don't
    // Save" closes it.
    CQV_MivoPage* current = m_pWorkspace->GetCurrentPage();
    ASSERT_NE(current, nullptr);
    auto* shape = new CQV_MivoObjectShape();
    ASSERT_NE(current->AddObject(shape, 0, nullptr), 0);
    current->m_Selection.Add(shape, false, false);
    ASSERT_TRUE(m_pWorkspace->DeleteSelection());
    ASSERT_TRUE(document->m_UndoManager.IsChanged());
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.Queue({QV_RESULT_NO});
    const int edge = int(bar->GetTabEdges()[1]);
    ASSERT_TRUE(X(At(projects, edge - 10, projects->height() / 2, true)));
    Pump(300);
    EXPECT_EQ(boxes.GetShown().size(), 1u);
    ASSERT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 1);
    EXPECT_EQ(std::string(m_pWorkspace->GetCurrentData()->GetTitle().GetString()), "Untitled-2");
    EXPECT_EQ(bar->GetTabEdges().size(), 1u);
    // The unmodified one closes without asking.
    ASSERT_TRUE(X(At(projects, int(bar->GetTabEdges()[0]) - 3, projects->height() / 2, true)));
    EXPECT_EQ(boxes.GetShown().size(), 1u);
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
