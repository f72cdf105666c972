// OK in an effect window over a long outline writes the copies of the page that Undo
// and Redo keep on a worker, under the progress window: the window's 10 ms timer goes
// on ticking while the copy is written; Cancel of that copy leaves the page as it was
// and the effect window open, with no copy left in the undo folder; and OK, Undo and
// Redo then give the page after the effect, before it and after it again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/EffectWindowsDesignTest_p.h"

namespace main_window_effect_ok_copy {

struct EffectOk {
    const char* name;
    const char* command;
};

void PrintTo(const EffectOk& c, std::ostream* out) { *out << c.name; }

const EffectOk kEffectOks[] = {
    {"SymmetricalMirror", "mOSy"},
    {"Lattice", "mOLt"},
};

// Points of the outline: its copy takes the worker longer than the moment the
// progress window waits before it shows.
constexpr int kRingPoints = 200000;

// A ring of n points, 2 inches across its middle with a fine ripple: short enough for
// every effect's work budget, and many points to copy.
CQV_MivoObjectShape* Ring(int n)
{
    auto* ring = new CQV_MivoObjectShape();
    CQV_MivoPathList& path = ring->m_PathList;
    auto at = [n](int i, double* x, double* y) {
        const double a = 2 * M_PI * double(i) / double(n);
        const double r = (2 + 0.02 * std::sin(a * 2000)) * 96;
        *x = 4 * 96 + r * std::cos(a);
        *y = 4 * 96 + r * std::sin(a);
    };
    double x = 0, y = 0;
    at(0, &x, &y);
    path.MoveTo(0, x, y);
    for (int i = 1; i < n; ++i) {
        at(i, &x, &y);
        path.LineTo(x, y);
    }
    path.EndPath(1);
    path.UpdateBounds();
    ring->RecomputeBounds();
    return ring;
}

// The progress window of the undo copy, while it shows.
QWidget* CopyProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->objectName().contains("Progress"))
            continue;
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->text().contains("Keeping a copy of the page for Undo"))
                return w;
    }
    return nullptr;
}

bool AnyProgressShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().contains("Progress"))
            return true;
    return false;
}

class MainWindowEffectOkCopy : public mivora_test::EffectWindowsDesignTest, public ::testing::WithParamInterface<EffectOk> {};

TEST_P(MainWindowEffectOkCopy, TheCopyForUndoIsWrittenWhileTheWindowTurnsAndItsCancelChangesNothing)
{
    const EffectOk& c = GetParam();
    StartRunningApp();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->AddObject(Ring(kRingPoints), 1, nullptr), 0);
    m_pWorkspace->UpdateMatView(0);
    Send("sall");
    ASSERT_GT(Page()->m_Selection.GetCount(), 0);
    const std::string before = Bytes();
    const size_t copies = PageCopies();

    int ticksWhileCopying = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticksWhileCopying += CopyProgress() != nullptr; });
    timer.start();

    bool copyCancelled = false;
    std::string afterCancel = "(not back in the window)";
    size_t copiesAfterCancel = 0;
    mivora_test::WindowSteps steps;
    steps.Add(c.name, mivora_test::VisibleDialog, [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    steps.Add(
        "the copy's progress window",
        [] {
            QWidget* w = CopyProgress();
            auto* cancel = w ? w->findChild<QAbstractButton*>("bCancel") : nullptr;
            return cancel && cancel->isVisible() && cancel->isEnabled() ? w : nullptr;
        },
        [&](QWidget* w) {
            const char* folder = std::getenv("MIVORA_TEST_SHOTS");
            w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/undo_copy_progress.png"));
            copyCancelled = true;
            mivora_test::ClickShown(w, "bCancel");
        });
    steps.Add(
        "the effect window again",
        [&]() -> QWidget* {
            QWidget* w = mivora_test::VisibleDialog();
            return copyCancelled && w && w == QApplication::activeModalWidget() && !AnyProgressShown() ? w : nullptr;
        },
        [&](QWidget* w) {
            afterCancel = Bytes();
            copiesAfterCancel = PageCopies();
            mivora_test::ClickShown(w, "bOk");
        });
    QV_SendMainMenuCommand(mivora_test::CommandOf(c.command));
    const bool done =
        mivora_test::PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 120000);
    steps.Stop();
    timer.stop();
    ASSERT_TRUE(done) << "waiting for: " << steps.Waiting();
    EXPECT_TRUE(copyCancelled);
    EXPECT_GT(ticksWhileCopying, 0) << "the window did not turn while the copy was written";
    EXPECT_EQ(afterCancel, before) << "Cancel of the copy changed the page";
    EXPECT_EQ(copiesAfterCancel, copies) << "Cancel of the copy left it in the undo folder";

    ExpectUndoAndRedoOfTheEffect(before);
    ExpectNoMessages();
}

INSTANTIATE_TEST_SUITE_P(EffectWindows, MainWindowEffectOkCopy, ::testing::ValuesIn(kEffectOks),
                         [](const ::testing::TestParamInfo<EffectOk>& info) { return std::string(info.param.name); });

}  // namespace main_window_effect_ok_copy
