// The import's progress window: the worker it starts writes the packages and its end
// closes the window; Stop ends a long import after the current package.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/online/CQV_MivoPublishData.h"
#include "app/online/CQV_MivoPublishProgressDialog.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"

namespace {

// The source picture lies beside the output folder, not in it, so the entries of the folder are
// just what the import wrote. The dialog's job and the tests share the data, the folder and the
// written flag through the fixture.
class PublishProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        folder = dir.File("My Patterns");
        std::filesystem::create_directories(folder);
        int status = -1;
        // The status starts at -1, so a command that never sets it counts as failed too. The fatal
        // check after it keeps the test body from running without a picture.
        mivora_test::RunCommand("convert -size 200x150 pattern:checkerboard '" + dir.File("p.png") + "'", &status);
        ASSERT_EQ(status, 0);
    }
    void AddItems(int count)
    {
        for (int i = 0; i < count; ++i) {
            CQV_MivoPublishItem* item = data.AddFileItem(CQV_Path(dir.File("p.png").c_str()));
            ASSERT_NE(item, nullptr);
            item->SetCutType(CQV_MivoPublishItem::kCutPattern);
            // All items come from the same p.png and differ only in title, "Checks 0", "Checks 1"
            // and so on, yet each is expected to give a file of its own.
            item->m_Title.Format("Checks %d", i);
        }
        data.SetCategory(CQV_String("Geometric"));
    }
    // Shows the window modally and returns its end code. The callback runs at most once, from the
    // dialog's event loop, about 150 ms after the timer starts.
    int64_t Run(std::function<void(QWidget*, CQV_MivoImportPatternsProgressDialog*)> whileRunning)
    {
        CQV_MivoImportPatternsProgressDialog dialog([this](CQV_MivoPublishProgress* p) {
            p->SetStatusId(1083);
            written = data.WritePackage(CQV_Path(folder.c_str()), 48, nullptr, p);
        });
        // Owned here, so a run that ends first leaves no timer behind for the next test.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The QPointer becomes null if the widget is destroyed, so a window that is already
            // gone skips the callback.
            QPointer<QWidget> w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
            if (w)
                whileRunning(w, &dialog);
        });
        // Has to be started before DoModal, which returns only when the window has ended.
        timer.start(150);
        return dialog.DoModal(QV_GetAppInstance(), CQV_MivoPublishProgressDialogBase::kControllerClass, nullptr,
                              CQV_MivoPublishProgressDialogBase::kDialogId, nullptr);
    }
    // A default-constructed directory iterator is the end, so this counts the entries of the
    // folder without descending into subfolders.
    long FilesWritten() const { return long(std::distance(std::filesystem::directory_iterator(folder), {})); }

    mivora_test::TempDir dir;
    std::string folder;
    CQV_MivoPublishData data;
    bool written = false;
};

TEST_F(PublishProgressTest, TheWorkersEndClosesTheWindow)
{
    AddItems(3);
    // The callback does nothing, so only the end of the job can close the window.
    const int64_t result = Run([](QWidget*, CQV_MivoImportPatternsProgressDialog*) {});
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_TRUE(written);
    EXPECT_EQ(FilesWritten(), 3);
}

// The design library's import window runs the same window with its own job.
TEST_F(PublishProgressTest, TheDesignImportsWindowEndsWithItsJob)
{
    AddItems(2);
    unsigned long status = 0;
    CQV_MivoImportShapesProgressDialog dialog([&](CQV_MivoPublishProgress* p) {
        p->SetStatusId(1083);
        // Set by the job itself, so finding 1083 afterwards shows that the job ran.
        status = 1083;
        written = data.WritePackage(CQV_Path(folder.c_str()), 48, nullptr, p);
    });
    const int64_t result = dialog.DoModal(QV_GetAppInstance(), CQV_MivoPublishProgressDialogBase::kControllerClass,
                                          nullptr, CQV_MivoPublishProgressDialogBase::kDialogId, nullptr);
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(status, 1083u);
    EXPECT_TRUE(written);
    EXPECT_EQ(FilesWritten(), 2);
}

TEST_F(PublishProgressTest, StopEndsALongImportCleanly)
{
    // The job must still be running when the timer fires; a run that ended before the click would
    // return "ok  " instead of "not!".
    AddItems(400);
    const int64_t result = Run([&](QWidget* w, CQV_MivoImportPatternsProgressDialog*) {
        const char* shots = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path d =
            shots ? std::filesystem::path(shots) : std::filesystem::temp_directory_path() / "mivora_import_shots";
        std::filesystem::create_directories(d);
        // The picture is taken before the click, while the window is still sure to be there.
        w->grab().save(QString::fromStdString((d / "publish_progress.png").string()));
        w->findChild<QPushButton*>("bStp")->click();
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
    const long files = FilesWritten();
    // How many packages get written before the Stop depends on the machine's speed, so only the
    // upper limit is fixed.
    EXPECT_LT(files, 400);
    // Every package written before the Stop is whole.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        CQV_MivoDigiPattern package;
        EXPECT_TRUE(package.Load(CQV_Path(entry.path().string().c_str()), 0)) << entry.path();
    }
}

}  // namespace
