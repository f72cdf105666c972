// Files dropped on the real main window reach the workspace's import dispatch,
// and files chosen through File > Import land on the mat the same way.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoWorkspaceDialog5.h"
#include "platform/QV_Application.h"
#include "tests/app/ui/AppStartupTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestPaths.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/bridges/CQV_MivoWorkspaceViewController.h"

using mivora_test::FolderNames;

namespace {

// Starts the real application for a case, gives it files as synthetic drag events on the central
// widget or as scripted answers to File > Import, and then checks the page's objects, the undo
// cursor and the message boxes. The helper sends its events straight to the widget, so results can
// be read as soon as it returns. A case waits until the application runs, sends the command for a
// new project and takes the page pointer after that. Pictures of the mat are written on the way
// for a person to look at and are not compared.
class MainWindowFileDrop : public mivora_test::AppStartupTest {
protected:
    // Drag enter, then drop, of the files on the widget; answers whether the drop was taken.
    static bool DropFiles(QWidget* pTarget, const QList<QUrl>& urls)
    {
        // Both events hold a plain pointer to this object, so it has to live until the drop has
        // been handled.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(pTarget->width() / 2, pTarget->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &enter);
        // Sending events directly skips Qt's own rule that a widget which ignored the enter gets
        // no drop, so the rule is kept here by hand.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &drop);
        return drop.isAccepted();
    }
    static std::string ScreenshotFolder()
    {
        // Nothing here creates the folder. If it is missing, the save at the end of the picture
        // step answers false and that check fails with the path. Without the variable the pictures
        // go beside the running executable, found through a link that Linux provides.
        if (const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR"))
            return folder;
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    }
};

TEST_F(MainWindowFileDrop, DroppedFilesAreImportedOrRefused)
{
    // Declared before the application, which is given its address, and therefore destroyed after
    // it.
    CQV_MivoAppDelegate delegate;
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    QV_SendMainMenuCommand(QV_FourCC("new "));
    // Taken after the command that makes the project, because this pointer is used for the rest of
    // the test.
    CQV_MivoPage* page = workspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);

    const QUrl svg = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/svg/shapes.svg"));
    const QUrl eps = QUrl::fromLocalFile(MivoraTestPath("tests/app/files/data/eps/cairo_shapes.eps"));
    // Two files in one drop give two top-level objects and no message. An object made of many
    // shapes still counts once, as only the root's direct children are counted.
    ASSERT_TRUE(DropFiles(window->centralWidget(), {svg, eps}));
    EXPECT_EQ(page->m_pRoot->m_Children.size(), 2u);
    EXPECT_EQ(boxes.GetCount(), 0u);

    // A file of no kind the program reads: a message, and the page as it was.
    const QUrl other = QUrl::fromLocalFile(MivoraTestPath("tests/app/ui/data/TestMainMenu.xml"));
    // The drop counts as taken although nothing is imported: acceptance concerns the list of
    // files, and the refusal shows as a message box.
    EXPECT_TRUE(DropFiles(window->centralWidget(), {other}));
    EXPECT_EQ(page->m_pRoot->m_Children.size(), 2u);
    EXPECT_EQ(boxes.GetCount(), 1u);

    // Text without files is not taken.
    QMimeData text;
    // DropFiles sets a list of files, so the enter event for plain text is built by hand.
    text.setText("hello");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->centralWidget(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(MainWindowFileDrop, CutterDesignFilesImportAndDropAsOneStepEachAndLeaveNoTemporaryFile)
{
    // Temporary files of the readers or of anything they call go to a folder of
    // the test's own, so that a leftover shows.
    mivora_test::TempDir tmp;
    // Holds TMPDIR changed for as long as it lives. It is declared after the folder it points to,
    // so the variable is put back before that folder object is destroyed.
    struct TmpDirFor {
        explicit TmpDirFor(const std::string& folder) : had(std::getenv("TMPDIR") != nullptr)
        {
            // Copied into a string because the pointer from getenv may no longer be valid once
            // setenv has changed the variable.
            if (had)
                old = std::getenv("TMPDIR");
            setenv("TMPDIR", folder.c_str(), 1);
        }
        ~TmpDirFor()
        {
            // A variable that was not set is removed again and not left as an empty one, which
            // programs can tell apart.
            if (had)
                setenv("TMPDIR", old.c_str(), 1);
            else
                unsetenv("TMPDIR");
        }
        bool had;
        std::string old;
    } tmpDir(tmp.path);
    {
        // The application lives in an inner block, so its shutdown too happens while TMPDIR still
        // names the test's folder.
        CQV_MivoAppDelegate delegate;
        QV_Application app(&delegate);
        app.DidFinishLaunching();
        ASSERT_TRUE(WaitUntilRunning(app));
        auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
        ASSERT_NE(workspace, nullptr);
        auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
        mivora_test::ScriptedMessageBoxes boxes;
        boxes.SetFallback(QV_RESULT_NO);
        mivora_test::ScriptedFileDialogs panels;
        CQV_Path privateTemp;
        ASSERT_TRUE(QV_GetTempFolderPath(&privateTemp));
        // Both listings are taken before the project is made, so whatever the project or the
        // readers create later counts as new.
        const std::vector<std::string> privateBefore = FolderNames(privateTemp.GetPathString());
        const std::vector<std::string> tmpBefore = FolderNames(tmp.path);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        CQV_MivoPage* page = workspace->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        double matWidth = 0, matHeight = 0;
        workspace->GetCurrentData()->GetMatSizeInches(&matWidth, &matHeight);

        const std::string gsd = MivoraTestPath("tests/fuzz/corpus/gsd/seed-mixed.gsd");
        const std::string wpc = MivoraTestPath("tests/fuzz/corpus/wpc/seed-classes108.wpc");
        auto layers = [&] { return page->m_pRoot->m_Children.size(); };
        // Steps the user can undo.
        auto steps = [&] { return workspace->GetCurrentUndoManager()->m_nCursor; };
        // The newest object is the design: drawn, selected, and on the mat.
        auto expectPlaced = [&] {
            const CQV_MivoObject* design = page->m_pRoot->m_Children.back();
            EXPECT_TRUE(design->m_Selected);
            EXPECT_FALSE(design->m_Children.empty());
            // Bounds are in units of 96 to the inch while the mat size is in inches: a mat 12
            // inches wide would allow a right edge up to 1152. The small margin absorbs rounding
            // at the edges.
            const CQV_Rect<double>& b = design->m_Bounds;
            EXPECT_LT(b.left, b.right);
            EXPECT_LT(b.top, b.bottom);
            EXPECT_GE(b.left, -1e-6);
            EXPECT_GE(b.top, -1e-6);
            EXPECT_LE(b.right, matWidth * 96 + 1e-6);
            EXPECT_LE(b.bottom, matHeight * 96 + 1e-6);
        };

        for (const std::string& path : {gsd, wpc}) {
            SCOPED_TRACE(path + " through File > Import");
            // Counts are taken anew in each round, since the second design lands on a page that
            // already holds the first.
            const size_t before = layers();
            const int64_t stepsBefore = steps();
            // The answer has to be queued before the command, which has asked for the file and
            // finished the import by the time it returns.
            panels.Queue({path});
            QV_SendMainMenuCommand(QV_FourCC("mImp"));
            ASSERT_EQ(layers(), before + 1);
            EXPECT_EQ(steps(), stepsBefore + 1);
            expectPlaced();
        }
        ASSERT_EQ(panels.GetAsked().size(), 2u);
        EXPECT_EQ(boxes.GetCount(), 0u);

        // What the user sees: both designs on the mat.
        window->resize(1100, 760);
        // Lets the pending resize and layout events run, so that the picture is taken at the new
        // size.
        QCoreApplication::processEvents();
        auto* matView = static_cast<QWidget*>(workspace->GetMat()->GetViewBridge()->GetNativeView());
        const std::string shot = ScreenshotFolder() + "/mat_gsd_and_wpc_imported.png";
        EXPECT_TRUE(matView->grab().save(QString::fromStdString(shot))) << shot;

        // Each import is one step: one undo takes each design away whole.
        workspace->Undo();
        EXPECT_EQ(layers(), 1u);
        workspace->Undo();
        EXPECT_EQ(layers(), 0u);
        EXPECT_EQ(steps(), 0);

        for (const std::string& path : {gsd, wpc}) {
            SCOPED_TRACE(path + " dropped");
            const size_t before = layers();
            const int64_t stepsBefore = steps();
            // The same two files again, now as drops on the page the undos emptied; the expected
            // counts are the same as for the menu.
            ASSERT_TRUE(DropFiles(window->centralWidget(), {QUrl::fromLocalFile(QString::fromStdString(path))}));
            ASSERT_EQ(layers(), before + 1);
            EXPECT_EQ(steps(), stepsBefore + 1);
            expectPlaced();
        }
        workspace->Undo();
        EXPECT_EQ(layers(), 1u);
        workspace->Undo();
        EXPECT_EQ(layers(), 0u);
        EXPECT_EQ(boxes.GetCount(), 0u);
        // Checked while the project is still open, and again after it is closed, so a file left by
        // either stage shows.
        EXPECT_EQ(FolderNames(tmp.path), tmpBefore);

        // Closed unsaved, the project's undo records go. What stays in the private
        // folder is the picture store (one file per picture read, kept by design)
        // and the running session's own marker.
        QV_SendMainMenuCommand(QV_FourCC("clos"));
        // The project is gone from here on, so the page pointer and the lambdas that read it are
        // not used below.
        EXPECT_EQ(workspace->GetCurrentData(), nullptr);
        const std::string folder = privateTemp.GetPathString();
        CQV_Path appTemp;
        ASSERT_TRUE(QV_GetAppTempFolderPath(&appTemp));
        // The listing is compared by names relative to the private folder. With "/t" as that
        // folder and "/t/app" as the application's, this gives "app", the store "app/Assets" and,
        // for process 123, the session "app/ru/123".
        const std::string own = std::filesystem::path(appTemp.GetPathString()).lexically_relative(folder).string();
        const std::string store = own + "/Assets";
        const std::string session = own + "/ru/" + std::to_string(getpid());
        const std::set<std::string> sessionNames = {own + "/ru", session, session + "/owner.pid"};
        for (const std::string& name : FolderNames(folder)) {
            // The binary search needs the earlier listing in sorted order. Names that were there
            // before the test are not its concern.
            if (std::binary_search(privateBefore.begin(), privateBefore.end(), name))
                continue;
            // The store is matched as a prefix, since its picture files have names not known here;
            // the session's entries have to match exactly.
            EXPECT_TRUE(name.rfind(store, 0) == 0 || sessionNames.count(name)) << name;
        }
        EXPECT_EQ(FolderNames(tmp.path), tmpBefore);
    }
}

} // namespace

namespace {

// Checks that a cut file keeps its pieces and its place on the mat, not merely that something was
// added.
TEST_F(MainWindowFileDrop, CutFileThroughFileImportLandsOnTheMatAsOneStep)
{
    CQV_MivoAppDelegate delegate;
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    mivora_test::ScriptedFileDialogs panels;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    CQV_MivoPage* page = workspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);

    // Three pieces written by the test writer of the layout: a star, a drop, three stones.
    panels.Queue({MivoraTestPath("tests/fuzz/corpus/fcm/seed-mat.fcm")});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    ASSERT_EQ(page->m_pRoot->m_Children.size(), 1u);
    // The project is new, so the cursor can be compared with 1 itself and needs no earlier value.
    EXPECT_EQ(workspace->GetCurrentUndoManager()->m_nCursor, 1);
    const CQV_MivoObject* design = page->m_pRoot->m_Children.back();
    EXPECT_EQ(design->m_Children.size(), 3u);
    // Where the file puts it: from 30 mm to 160 mm across, 30 mm to 123 mm down.
    const CQV_Rect<double>& b = design->m_Bounds;
    // Millimetres become inches and then units: 30 / 25.4 * 96 is about 113.4, and 123 mm is about
    // 464.9. The margin of half a unit is roughly 0.13 mm.
    EXPECT_NEAR(b.left, 30.0 / 25.4 * 96, 0.5);
    EXPECT_NEAR(b.top, 30.0 / 25.4 * 96, 0.5);
    EXPECT_NEAR(b.bottom, 123.0 / 25.4 * 96, 0.5);
    EXPECT_EQ(boxes.GetCount(), 0u);

    window->resize(1100, 760);
    QCoreApplication::processEvents();
    auto* matView = static_cast<QWidget*>(workspace->GetMat()->GetViewBridge()->GetNativeView());
    const std::string shot = ScreenshotFolder() + "/mat_fcm_imported.png";
    EXPECT_TRUE(matView->grab().save(QString::fromStdString(shot))) << shot;

    // Last, because the undo takes the design off the page, and the pointer and the reference to
    // its bounds are not to be read after it.
    workspace->Undo();
    EXPECT_EQ(page->m_pRoot->m_Children.size(), 0u);
}

TEST_F(MainWindowFileDrop, DesignPackageThroughFileImportLandsOnTheMatAsOneStep)
{
    CQV_MivoAppDelegate delegate;
    QV_Application app(&delegate);
    app.DidFinishLaunching();
    ASSERT_TRUE(WaitUntilRunning(app));
    auto* workspace = dynamic_cast<CQV_MivoWorkspaceDialog5*>(delegate.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    auto* window = static_cast<QMainWindow*>(app.GetMainWindow());
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    mivora_test::ScriptedFileDialogs panels;
    QV_SendMainMenuCommand(QV_FourCC("new "));
    CQV_MivoPage* page = workspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);

    // The package our writer made: a group of two squares named "pair".
    panels.Queue({MivoraTestPath("tests/fuzz/corpus/package/seed-objects.mivo")});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    ASSERT_EQ(page->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoObject* design = page->m_pRoot->m_Children.back();
    // The group's name and its two parts show that the package came in as it was built and was not
    // flattened.
    EXPECT_STREQ(design->m_Name.GetString(), "pair");
    EXPECT_EQ(design->m_Children.size(), 2u);
    EXPECT_TRUE(design->m_Selected);
    EXPECT_LT(design->m_Bounds.left, design->m_Bounds.right);
    EXPECT_EQ(workspace->GetCurrentUndoManager()->m_nCursor, 1);
    EXPECT_EQ(boxes.GetCount(), 0u);

    window->resize(1100, 760);
    QCoreApplication::processEvents();
    auto* matView = static_cast<QWidget*>(workspace->GetMat()->GetViewBridge()->GetNativeView());
    const std::string shot = ScreenshotFolder() + "/mat_design_package_imported.png";
    EXPECT_TRUE(matView->grab().save(QString::fromStdString(shot))) << shot;

    // One undo takes the whole design away.
    workspace->Undo();
    EXPECT_TRUE(page->m_pRoot->m_Children.empty());

    // A package of the wrong kind under the design extension is refused in words.
    mivora_test::TempDir dir;
    const std::string wrong = dir.File("pattern.mivo");
    // The pattern package is copied under the design extension, so the name leads it to the design
    // reader and its content is what gets it refused.
    std::filesystem::copy_file(MivoraTestPath("tests/fuzz/corpus/package/seed-pattern.mivopat"), wrong);
    panels.Queue({wrong});
    QV_SendMainMenuCommand(QV_FourCC("mImp"));
    EXPECT_TRUE(page->m_pRoot->m_Children.empty());
    // Stops the test when no box was shown, as the next line reads the first one.
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("pattern.mivo"), std::string::npos) << boxes.GetShown()[0].text;
}

}  // namespace
