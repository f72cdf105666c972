/*
 * Exercises the Qt side of the dialog layer: loading layouts by controller name, translated texts,
 * timers, file drops, calls moved to the main thread, and window ownership. Tests load a
 * RecordingDialog, cause an event, run the event loop by hand, and then read what the dialog
 * recorded. The loops that wait have a limit on rounds or time, so a missing event ends as a
 * failed check and not as a hang. Registrations of widget classes and wirings come before the load
 * that needs them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDial>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/CQVNS_MainThread.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQVNS_Translations.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_Menu.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// Declares no Q_OBJECT, so its meta-object is QWidget's. The test must recognise it with
// dynamic_cast, because qobject_cast goes by the meta-object.
class TestSwatch : public QWidget {
public:
    explicit TestSwatch(QWidget* pParent) : QWidget(pParent) {}
};

QWidget* MakeSwatch(QWidget* pParent)
{
    return new TestSwatch(pParent);
}

// A dial reports when it is let go, not on every step.
void WireDial(QWidget* pWidget, CQVNS_Controller* pController)
{
    auto* dial = static_cast<QDial*>(pWidget);
    QObject::connect(dial, &QDial::sliderReleased, dial, [pController, dial] { pController->OnCommand(dial); });
}

// Stores the arguments of the three callbacks in order of arrival, so a test can check both how
// often and with what they were called. OnCommand answers 0 for every command.
class RecordingDialog : public CQV_Dialog {
public:
    int OnCommand(uint64_t command, int64_t*) override
    {
        m_Commands.push_back(command);
        return 0;
    }
    void OnTimer(uint64_t timerId, void*) override { m_Timers.push_back(timerId); }
    void OnDropFile(const CQV_Path& path) override { m_Drops.push_back(path.GetPathString()); }
    QWidget* Widget() const { return GetDialogImpl()->GetWidget(); }

    std::vector<uint64_t> m_Commands;
    std::vector<uint64_t> m_Timers;
    std::vector<std::string> m_Drops;
};

// Widgets need a running application object, so it is set up before any test body creates one.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { QV_TestApp(); }
};

// Pictures named in a layout used to be looked for in the working folder.
TEST_F(BridgeTest, PicturesResolveAgainstTheLayoutsFolder)
{
    QV_RegisterWidgetClass("CQVNS_TestSwatch", &MakeSwatch);
    const QString before = QDir::currentPath();
    // Moves the working folder away from the layouts, so a picture path taken relative to it would
    // find nothing. The folder is put back before the first assertion, because a failed ASSERT
    // leaves the test at once.
    QDir::setCurrent(QDir::tempPath());
    RecordingDialog dialog;
    const bool loaded = dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_PictureController", nullptr, 0);
    QDir::setCurrent(before);
    ASSERT_TRUE(loaded);
    auto* picture = dialog.Widget()->findChild<QLabel*>("iPic");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    // The width of 8 shows that the picture itself was loaded, not merely that some pixmap was
    // set.
    EXPECT_EQ(picture->pixmap().width(), 8);
}

TEST_F(BridgeTest, RegisteredWidgetClassesAndWiringsAreUsed)
{
    QV_RegisterWidgetClass("CQVNS_TestSwatch", &MakeSwatch);
    // Keyed by meta-object. QDial derives from QAbstractSlider, so this entry has to win over one
    // for the base class.
    QV_RegisterActionWiring(&QDial::staticMetaObject, &WireDial);
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_PictureController", nullptr, 0));
    EXPECT_NE(dynamic_cast<TestSwatch*>(QV_FindTaggedWidget(dialog.Widget(), QV_FourCC("sWat"))), nullptr);
    auto* dial = dialog.Widget()->findChild<QDial*>("dDia");
    ASSERT_NE(dial, nullptr);
    // Changes the value without emitting sliderReleased, the only signal WireDial connects, so no
    // command may arrive yet.
    dial->setValue(30);
    EXPECT_TRUE(dialog.m_Commands.empty()) << "the most derived wiring replaces the slider's";
    emit dial->sliderReleased();
    ASSERT_EQ(dialog.m_Commands.size(), 1u);
    EXPECT_EQ(dialog.m_Commands[0], QV_FourCC("dDia"));
    // A button marked default in the layout keeps that; the others lose it.
    EXPECT_TRUE(dialog.Widget()->findChild<QPushButton*>("bSec")->isDefault());
    EXPECT_FALSE(dialog.Widget()->findChild<QPushButton*>("bFir")->autoDefault());
}

TEST_F(BridgeTest, TranslationsReplaceTheLayoutsTexts)
{
    // The language is global and outlives this dialog. The test ends by loading "en", so later
    // tests see the layout's own texts again.
    ASSERT_TRUE(QV_LoadTranslations(MIVORA_TEST_QM_DIR, "de"));
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    EXPECT_EQ(dialog.Widget()->windowTitle(), "Galerie");
    auto* cancel = qobject_cast<QPushButton*>(QV_FindTaggedWidget(dialog.Widget(), QV_FourCC("not!")));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Abbrechen");
    QMenu* menu = QV_FindContextMenu(dialog.Widget(), "IDR_CMENU_GALLERY");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), "Ausschneiden");
    // The main menu's titles are texts too; a context menu keeps its name.
    mivora_test::TempDir dir;
    // Written to a temporary folder so that the menu title goes through the file loader as well as
    // the translation.
    const std::string mainMenu = dir.Write("MainMenu.xml", "<menus><menu title=\"File\" id=\"1000\">"
                                                             "<item text=\"Open...\" tag=\"open\"/></menu></menus>");
    QWidget bar;
    const std::vector<QMenu*> menus = QV_LoadMenuFileMenus(mainMenu, &bar, "MainMenu");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->title(), "Datei");
    // The title is translated but the object name stays as in the file, so lookups by name work in
    // every language.
    EXPECT_EQ(menus[0]->objectName(), "File");
    EXPECT_EQ(menus[0]->actions()[0]->text(), "Öffnen...");
    EXPECT_EQ(menu->title(), "IDR_CMENU_GALLERY");
    // An unknown language keeps what is installed; English restores the layout's texts.
    EXPECT_FALSE(QV_LoadTranslations(MIVORA_TEST_QM_DIR, "xx"));
    // A language name with a path in it is refused, although "de" itself loads from the same
    // folder.
    EXPECT_FALSE(QV_LoadTranslations(MIVORA_TEST_QM_DIR, "../de"));
    EXPECT_TRUE(QV_LoadTranslations(MIVORA_TEST_QM_DIR, "en"));
    RecordingDialog english;
    ASSERT_TRUE(english.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    EXPECT_EQ(english.Widget()->windowTitle(), "Gallery");
}

TEST_F(BridgeTest, TimersCallOnTimerWithTheirId)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    CQVNS_Controller* controller = dialog.GetDialogImpl()->GetController();
    ASSERT_TRUE(controller->SetTimer(QV_FourCC("tRef"), 0));
    // An interval of 0 fires only once events are processed. The limit of 100 rounds keeps a timer
    // that never fires from blocking the run.
    for (int i = 0; i < 100 && dialog.m_Timers.empty(); ++i)
        CQVNS_ProcessPendingEvents(5);
    ASSERT_FALSE(dialog.m_Timers.empty());
    EXPECT_EQ(dialog.m_Timers[0], QV_FourCC("tRef"));
    EXPECT_TRUE(controller->RemoveTimer(QV_FourCC("tRef")));
    // The second removal finds nothing and answers false.
    EXPECT_FALSE(controller->RemoveTimer(QV_FourCC("tRef")));
    // Ticks may have piled up before the removal, so the count is compared with this snapshot and
    // not with 1.
    const size_t seen = dialog.m_Timers.size();
    CQVNS_ProcessPendingEvents(5);
    EXPECT_EQ(dialog.m_Timers.size(), seen);
}

TEST_F(BridgeTest, DroppedFilesReachOnDropFile)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    auto* window = dynamic_cast<CQVNS_DialogWindow*>(dialog.Widget()->window());
    ASSERT_NE(window, nullptr);
    window->SetAcceptsFileDrops(true);
    EXPECT_TRUE(window->acceptDrops());
    QMimeData data;
    // Two local files around one web address: the drop must skip the middle entry and keep the
    // order of the others.
    data.setUrls({QUrl::fromLocalFile("/tmp/a.svg"), QUrl("https://example.com/b.svg"),
                  QUrl::fromLocalFile("/tmp/c d.svg")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: the application routes drops only to the target of a running drag.
    static_cast<QObject*>(window)->event(&drop);
    // Only local files are files to open.
    EXPECT_EQ(dialog.m_Drops, (std::vector<std::string>{"/tmp/a.svg", "/tmp/c d.svg"}));
}

TEST_F(BridgeTest, MainThreadCallsBlockForWorkersAndRunAtOnceOnTheMainThread)
{
    bool ranHere = false;
    // The main thread can't serve its own queue while it waits, so a blocking call made here has
    // to run the work directly.
    QV_RunOnMainThread([&] { ranHere = true; }, true);
    EXPECT_TRUE(ranHere) << "a blocking call from the main thread itself must not wait";

    std::atomic<bool> done{false};
    std::atomic<bool> onMain{false};
    std::thread worker([&] {
        EXPECT_FALSE(QV_IsMainThread());
        QV_RunOnMainThread([&] { onMain = QV_IsMainThread(); }, true);
        // Blocking: the work has run before the call returns.
        EXPECT_TRUE(onMain);
        done = true;
    });
    // The worker waits inside its blocking call until this thread processes events. Joining
    // without this loop would leave both threads waiting for each other.
    for (int i = 0; i < 2000 && !done; ++i)
        CQVNS_ProcessPendingEvents(5);
    worker.join();
    EXPECT_TRUE(done);
}

// What a posted call holds ends on the main thread, even when the main thread has run
// the call before the worker's post returns (a window dropped on a worker leaves its
// widgets' animations registered with the main thread's timer, which then crashes).
TEST_F(BridgeTest, WhatAPostedCallHoldsEndsOnTheMainThread)
{
    // Counts destructions that happen off the main thread. A shared_ptr holds it, so the
    // destructor runs once per post, when the last copy of the callable goes.
    struct Held {
        explicit Held(std::atomic<int>* count) : offMain(count) {}
        std::atomic<int>* offMain;
        ~Held()
        {
            if (!QV_IsMainThread())
                ++*offMain;
        }
    };
    // Both threads touch these, so they are atomic. They are declared before the worker, which
    // captures them by reference and is joined before they go out of scope.
    std::atomic<int> offMain{0}, ran{0};
    std::atomic<bool> done{false};
    constexpr int kPosts = 3000;
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            // Only the call holds it.
            QV_PostToMainThread([held = std::make_shared<Held>(&offMain), &ran] { ++ran; });
        }
        done = true;
    });
    // The main thread takes each call as soon as it is posted, to overtake the post.
    for (auto start = std::chrono::steady_clock::now();
         !(done && ran == kPosts) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20);)
        QCoreApplication::processEvents();
    worker.join();
    // Runs once more after the join, so that anything still queued ends before the counters are
    // read.
    CQVNS_ProcessPendingEvents(10);
    EXPECT_EQ(ran.load(), kPosts);
    EXPECT_EQ(offMain.load(), 0);
}

// Work handed on in slices when the loop is idle lets a timer tick between every two
// slices (posted, the slices ran back to back and the timer waited for the last); handed
// from a worker, it runs on the main thread.
TEST_F(BridgeTest, WorkRunWhenTheLoopIsIdleLetsTimersTickBetweenSlices)
{
    constexpr int kSlices = 6;
    // Plain ints are enough, since the timer and the slices run on the main thread. The -1 stays
    // in place if the last slice is never reached.
    int ticks = 0, slices = 0, ticksBeforeLast = -1;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // A named std::function, because the slice hands itself on again. It is captured by reference
    // and must therefore outlive the loop that waits for the sixth run.
    std::function<void()> slice = [&] {
        // Longer than the timer's interval: it is due again when the slice ends.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
        while (std::chrono::steady_clock::now() < until) {
        }
        // Only the last slice notes the ticks. No events run during its busy wait, so the number
        // is what had ticked before it began.
        if (++slices < kSlices)
            QV_RunWhenMainLoopIdle(slice);
        else
            ticksBeforeLast = ticks;
    };
    const int ticksAtStart = ticks;
    QV_RunWhenMainLoopIdle(slice);
    for (auto start = std::chrono::steady_clock::now();
         slices < kSlices && std::chrono::steady_clock::now() - start < std::chrono::seconds(10);)
        QCoreApplication::processEvents();
    timer.stop();
    ASSERT_EQ(slices, kSlices);
    // Six slices have five gaps, so at least 6 - 1 = 5 ticks are required.
    EXPECT_GE(ticksBeforeLast - ticksAtStart, kSlices - 1) << "a tick between every two slices";

    std::atomic<bool> onMain{false}, ran{false};
    std::thread worker([&] {
        QV_RunWhenMainLoopIdle([&] {
            onMain = QV_IsMainThread();
            ran = true;
        });
    });
    // Joining first works here because the idle call returns without waiting for the work; the
    // loop below then runs it.
    worker.join();
    for (auto start = std::chrono::steady_clock::now();
         !ran && std::chrono::steady_clock::now() - start < std::chrono::seconds(10);)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(onMain.load());
}

TEST_F(BridgeTest, ModalWindowsBelongToTheirParentDialog)
{
    RecordingDialog parent;
    ASSERT_TRUE(parent.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    parent.ShowWindow(true);
    RecordingDialog child;
    QWidget* seenParent = nullptr;
    // The hook gets null when no modal window came up, so the pointer is tested before use.
    // EndDialog is called in both cases, since DoModal returns only when the dialog ends.
    QV_WhenModal([&](QWidget* modal) {
        seenParent = modal ? modal->parentWidget() : nullptr;
        child.EndDialog(7);
    });
    EXPECT_EQ(child.DoModal(QV_GetAppInstance(), "CQVNS_TestDialogController", &parent, 0, nullptr), 7);
    EXPECT_EQ(seenParent, parent.Widget()->window());
    // The address of a local variable was never a dialog, so the query must answer false for it.
    EXPECT_FALSE(QV_IsLiveDialog(reinterpret_cast<void*>(&seenParent)));
}

TEST_F(BridgeTest, WindowsAndMessageBoxesBelongToTheirOwner)
{
    RecordingDialog parent;
    ASSERT_TRUE(parent.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    RecordingDialog tool;
    ASSERT_TRUE(tool.LoadDialog(QV_GetAppInstance(), "CQVNS_TestDialogController", &parent, 0));
    EXPECT_EQ(tool.Widget()->window()->parentWidget(), parent.Widget()->window());
    // A widget with a parent is normally embedded in it. This one must have the parent as owner
    // and still be a window of its own.
    EXPECT_TRUE(tool.Widget()->window()->isWindow());

    parent.ShowWindow(true);
    // The options below are given null pointers, and the box must still find its owner; the active
    // window is the one expected.
    QApplication::setActiveWindow(parent.Widget()->window());
    QWidget* boxOwner = nullptr;
    QV_WhenModal([&](QWidget* modal) {
        boxOwner = modal ? modal->parentWidget() : nullptr;
        // Closes the box, without which Show would go on waiting for an answer.
        if (modal)
            static_cast<QDialog*>(modal)->done(0);
    });
    CQV_MessageBoxOptions options(nullptr, 0, nullptr, nullptr);
    options.Show("Title", "Text");
    EXPECT_EQ(boxOwner, parent.Widget()->window());
}

} // namespace
