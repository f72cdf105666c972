// The workspace's lattice command opens the lattice window on the selection and the
// window's OK leaves the lattice and one undo step.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// Runs the workspace's lattice command on one selected rectangle and answers the window it opens
// from inside the run. The command does not return until the window is closed, so a polling timer
// has to be ticking before it starts; the timer finds the window by object name, types a gap and
// clicks OK. The result is then read from the square and from the document's undo count.
class LatticeWorkspaceWindow : public CQV_MivoWorkspaceDialog {
public:
    ~LatticeWorkspaceWindow() override { Mivo_DeleteDataList(nullptr); }
};

class LatticeWorkspaceTest : public mivora_test::AppHomeTest {
protected:
    void TearDown() override
    {
        // Both builders are globals that outlive the test, so they go back to null for whatever
        // runs next in the same process.
        g_MivoLatticeBuilder = nullptr;
        g_MivoLineFillBuilder = nullptr;
        AppHomeTest::TearDown();
    }
};

}  // namespace

TEST_F(LatticeWorkspaceTest, LatticeCommandRunsTheWindowOnTheSelection)
{
    QV_TestQtApp();
    QV_LoadDefaultStringBundle();
    Mivo_InstallGeometryHooks();
    Mivo_RegisterUndoFormat();
    LatticeWorkspaceWindow workspace;
    CQV_MivoDataList* list = workspace.GetDataList();
    auto* document = new CQV_MivoData(list);
    ASSERT_TRUE(list->AddDocument(document, true));
    // A page is added only when the new document came without one; the current page is then set by
    // hand to the one just appended.
    if (!document->GetCurrentPage()) {
        document->AddPage(new CQV_MivoPage(document));
        document->m_pCurrentPage = document->m_Pages.back();
    }
    CQV_MivoPage* page = workspace.GetCurrentPage();
    ASSERT_NE(page, nullptr);
    auto* square = new CQV_MivoObjectShape();
    square->m_PathList.AddRect(CQV_Rect<double>(96, 96, 288, 192));
    square->m_PathList.UpdateBounds();
    square->RecomputeBounds();
    page->AddObject(square, 1, nullptr);
    page->m_Selection.Add(square, false, false);
    // Counted after the setup, so the last check sees only what the command itself adds.
    const int64_t steps = document->m_UndoManager.GetActionCount();

    int seen = 0;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("CQVNS_MivoLatticeWindowController")) {
                ++seen;
                // Stopped before OK is clicked, so no later tick can count the window twice. The
                // timer is freed through deleteLater because this code runs inside its own timeout
                // signal.
                timer->stop();
                timer->deleteLater();
                auto* gap = w->findChild<QLineEdit*>("eGap");
                ASSERT_NE(gap, nullptr);
                gap->setText("0.5");
                // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand
                // as if the user had left the field.
                Q_EMIT gap->editingFinished();
                w->findChild<QPushButton*>("bOk")->click();
                return;
            }
    });
    timer->start(20);
    EXPECT_TRUE(workspace.RunCommand(QV_FourCC("mOLt"), nullptr));
    EXPECT_EQ(seen, 1);
    ASSERT_NE(square->GetLattice(), nullptr);
    // 0.5 has an exact binary form, so the typed value is compared without a tolerance.
    EXPECT_EQ(square->GetLattice()->fGap, 0.5);
    EXPECT_NE(square->m_pLattice, nullptr);
    EXPECT_EQ(document->m_UndoManager.GetActionCount(), steps + 1);
}
