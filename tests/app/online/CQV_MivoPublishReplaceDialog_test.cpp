// The replace window lists only the items whose files exist and gives each its row's
// check as its write flag.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/online/CQV_MivoPublishData.h"
#include "app/online/CQV_MivoPublishReplaceDialog.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"

namespace {

// Model rows count the listed items, not the items in the data: with {0, 2} listed, row 0 is Roses
// and row 1 is Lilies. Unchecking row 1 must therefore clear the flag of item 2 and leave item 1
// alone.
TEST(PublishReplaceDialog, ListsTheGivenItemsAndKeepsUncheckedOnes)
{
    QV_TestQtApp();
    QV_LoadDefaultStringBundle();
    mivora_test::TempDir dir;
    int status = -1;
    mivora_test::RunCommand("convert -size 40x30 pattern:checkerboard '" + dir.File("p.png") + "'", &status);
    ASSERT_EQ(status, 0);
    CQV_MivoPublishData data;
    for (const char* title : {"Roses", "Tulips", "Lilies"}) {
        CQV_MivoPublishItem* item = data.AddFileItem(CQV_Path(dir.File("p.png").c_str()));
        ASSERT_NE(item, nullptr);
        item->m_Title = CQV_String(title);
    }
    // Every flag starts out true, so a false one at the end can only come from the dialog.
    data.SetWriteFlag(true);
    CQV_MivoPublishReplaceDialog dialog(&data, {0, 2}, nullptr);
    // Filled in the timer callback while the window is open and compared after DoModal has
    // returned.
    std::vector<std::string> titles;
    QTimer timer;  // owned here: it cannot outlive the dialog it drives
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QPointer<QWidget> w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        ASSERT_TRUE(w);
        auto* list = w->findChild<QTreeView*>("lvIt");
        ASSERT_NE(list, nullptr);
        QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(); ++r)
            titles.push_back(m->data(m->index(r, 0)).toString().toStdString());
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path shots =
            folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_import_shots";
        std::filesystem::create_directories(shots);
        w->grab().save(QString::fromStdString((shots / "publish_replace.png").string()));
        // Changes the check through the model, as a click on the row's box would, and has to come
        // before the command that ends the dialog.
        m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        // Sends the replace command directly, without a button click; it ends DoModal with "ok  ".
        dialog.OnCommand(QV_FourCC("bRep"), nullptr);
    });
    // DoModal blocks, so the timer is started first and fires within the dialog's own event loop.
    timer.start(100);
    const int64_t result = dialog.DoModal(QV_GetAppInstance(), CQV_MivoPublishReplaceDialog::kControllerClass,
                                          nullptr, CQV_MivoPublishReplaceDialog::kDialogId, nullptr);
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(titles, (std::vector<std::string>{"Roses", "Lilies"}));
    EXPECT_TRUE(data.GetItem(0)->m_bWrite);
    EXPECT_TRUE(data.GetItem(1)->m_bWrite);  // not listed: untouched
    EXPECT_FALSE(data.GetItem(2)->m_bWrite);
}

}  // namespace
