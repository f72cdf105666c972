// The missing-designs dialog against a stand-in store on 127.0.0.1: what it posts, the
// rows it lists, what it hands to the download queue, and its ends by Cancel, time-out,
// a late reply and the store's "not signed in" answer.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/core/QV_Secrets.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/online/CQV_MivoMissingDesignsDialog.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "tests/app/online/StoreStub_p.h"
#include "tests/support/TestConfigHome.h"
#include "tests/support/ui/TestQtApp.h"

namespace {

// The workspace as the dialog sees it.
struct MissingDesignsTestHost : CQV_MivoOnlineHost {
    CQV_MivoOnlineAccount* GetOnlineAccount() override { return &account; }
    CQV_MivoOnlineAccountSession* GetOnlineSession() override { return &session; }
    CQV_MivoDownloadManager* GetDownloadManager() override { return &downloads; }
    // Keeps the kinds mask the dialog passes, so a test can compare it with the one given to the
    // dialog's constructor, and answers with the fixed ids whatever the mask is.
    void GetLibraryFileIds(std::vector<int>& out, unsigned long kinds) override
    {
        askedKinds = kinds;
        out = ids;
    }
    void ShowDownloadManager(int flags) override { shownFlags = flags; }
    void OnModalDialogEnd(int64_t code) override { endCode = code; }
    // Stands for a sign-in window closed without a sign-in: the call is counted, and the delegate
    // is deleted without being called, so no result ever reaches the dialog. The delete is needed
    // because the callee owns pResult here.
    void RunLoginDialog(TQV_Delegate1<long>* pResult) override
    {
        ++loginDialogs;
        delete pResult;
    }

    CQV_MivoOnlineAccount account;
    // The session and the download manager both take the address of account, so account has to be
    // declared above them: members are built in declaration order and destroyed in reverse.
    CQV_MivoOnlineAccountSession session{&account};
    CQV_MivoDownloadManager downloads{&account, nullptr};
    // Deliberately not sorted: the request is expected to carry the ids in just this order.
    std::vector<int> ids{101, 7, 3300};
    unsigned long askedKinds = 0;
    int shownFlags = 0;
    int64_t endCode = 0;
    int loginDialogs = 0;
};

// A global because the answerer is installed as a plain function pointer, which can't capture the
// fixture. SetUp clears it, so the texts of one test don't count in the next.
std::vector<std::string> g_MissingDesignsBoxTexts;

// Takes the place of a real message box: it notes the text and answers OK at once, so no nested
// modal loop waits for a click. A null text is stored as an empty entry, which keeps the number of
// entries equal to the number of boxes.
uint64_t MissingDesignsAnswerBox(const CQV_MessageBoxOptions&, const char*, const char* pText)
{
    g_MissingDesignsBoxTexts.push_back(pText ? pText : "");
    return QV_RESULT_OK;
}

class MissingDesignsDialogTest : public mivora_test::ConfigHomeTest {
protected:
    void SetUp() override
    {
        ConfigHomeTest::SetUp();
        QV_TestQtApp();
        // The tests compare box and label texts with numbered strings such as 3178, so the bundle
        // has to be loaded before any of them is looked up.
        QV_LoadDefaultStringBundle();
        g_MissingDesignsBoxTexts.clear();
        QV_SetMessageBoxAnswerer(&MissingDesignsAnswerBox);
        // The password is stored first; the session is then told only the two names it is stored
        // under, not the password itself.
        ASSERT_TRUE(QV_SecretSave("mivora.test", "wi_val", "pa55w0rd"));
        host.account.SetLogin("anna", "k1", "");
        host.session.SetPasswordSecret("mivora.test", "wi_val");
        host.session.SetAllowPlainLoopback(true);
        // Shorter than the 30000 ms default limit of Run, so a stuck request ends through the
        // session's own time-out before Run cancels the dialog.
        host.session.SetTimeoutSeconds(20);
    }
    void TearDown() override
    {
        // The answerer and the base address are set through free functions and don't belong to the
        // fixture, so they would outlast this test if they were not set back.
        QV_SetMessageBoxAnswerer(nullptr);
        Mivo_SetOnlineBaseAddress("");
        ConfigHomeTest::TearDown();
    }
    std::string WriteOrder(const std::string& text)
    {
        const std::string path = m_Folder + "/order.txt";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is handed to the stub. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Returns bool rather than asserting itself, since a fatal gtest assertion may only stand in a
    // function returning void; callers wrap it in ASSERT_TRUE. The base address can be set only
    // after Start, when the stub can give its address.
    bool StartStore(const char* loginDelay, const char* syncDelay, const std::string& orderPath)
    {
        if (!stub.Start(m_Folder + "/requests.log", {"store", loginDelay, "tok-12345", syncDelay, orderPath}))
            return false;
        Mivo_SetOnlineBaseAddress(stub.BaseAddress().c_str());
        return true;
    }
    // Runs the dialog; step is called every 50 ms with its window until it returns true.
    int64_t Run(std::function<bool(QWidget*, CQV_MivoMissingDesignsDialog*)> step, int limitMs = 30000)
    {
        auto* dialog = new CQV_MivoMissingDesignsDialog(&host, 15);
        auto* timer = new QTimer;
        QElapsedTimer clock;
        clock.start();
        // DoModal blocks below, but its event loop keeps firing this timer, and that is how step
        // gets to act on the open window. Capturing locals by reference works because the timer is
        // deleted before Run returns.
        QObject::connect(timer, &QTimer::timeout, [&, dialog, timer] {
            // A QPointer turns null if step closes the dialog and its widget is destroyed, so the
            // check after step doesn't touch a dead window.
            QPointer<QWidget> w = dialog->GetDialogImpl() ? dialog->GetDialogImpl()->GetWidget() : nullptr;
            if (!w)
                return;
            // Reaching the limit is not reported as a failure here; it only cancels the dialog so
            // that DoModal returns. The caller's expectations have to notice that step never got
            // what it waited for.
            if (step(w, dialog) || clock.elapsed() > limitMs) {
                timer->stop();
                // Cancel is sent only if the window is still up. When step has already ended the
                // dialog, as with "bDwn", a second command must not follow the first.
                if (w && w->isVisible())
                    dialog->OnCommand(QV_FourCC("not!"), nullptr);
            }
        });
        timer->start(50);
        const int64_t result = dialog->DoModal(QV_GetAppInstance(), CQV_MivoMissingDesignsDialog::kControllerClass,
                                               nullptr, CQV_MivoMissingDesignsDialog::kDialogId, nullptr);
        // The dialog can also end without step returning true, and then the timer is still
        // running. It has to go before the dialog, which its callback uses.
        timer->stop();
        delete timer;
        QV_DeleteDialog(dialog);
        return result;
    }
    static QTreeView* List(QWidget* w) { return w->findChild<QTreeView*>("lvFl"); }
    // The list stays hidden until the store's designs are in, so a visible list tells a step that
    // the answer was handled. Cell uses the list without a null check, so call this first.
    static bool Listed(QWidget* w) { return List(w) && List(w)->isVisible(); }
    static std::string Cell(QWidget* w, int row, int column)
    {
        QAbstractItemModel* m = List(w)->model();
        return m->data(m->index(row, column)).toString().toStdString();
    }
    std::string Shot(QWidget* w, const char* name)
    {
        namespace fs = std::filesystem;
        // Pictures go to the folder named by MIVORA_TEST_SHOTS, or to a folder under the system's
        // temporary one if it is unset. No test compares them.
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const fs::path d = folder ? fs::path(folder) : fs::temp_directory_path() / "mivora_missing_designs_shots";
        fs::create_directories(d);
        const std::string path = (d / name).string();
        w->grab().save(QString::fromStdString(path));
        return path;
    }

    MissingDesignsTestHost host;
    mivora_test::MivoStoreStub stub;
};

TEST_F(MissingDesignsDialogTest, ListsTheStoresAnswerAndHandsOverTheCheckedRows)
{
    // An answer is "ORDER" with the number of rows, then one row per line as id;bytes;kind;name.
    // The sizes sit on both sides of the change from kb to MB, and row 14 has a zero size and a
    // kind in capitals.
    ASSERT_TRUE(StartStore("0", "0",
                           WriteOrder("ORDER 5\n11;1023999;mivo;Rose\n12;1024000;mivofont;Serif Book\n"
                                      "13;1048576;mivopat;Dots\n14;0;MIVO;Odd kind\n15;2048;mivo;Leaf\n")));
    // One of the answer's items already waits in the download queue, another finished there.
    auto* waiting = new CQV_MivoDownloadManagerItem;
    waiting->nId = 13;
    host.downloads.AddItem(waiting);
    auto* finished = new CQV_MivoDownloadManagerItem;
    finished->nId = 15;
    finished->nState = CQV_MivoDownloadManagerItem::kFinished;
    host.downloads.AddItem(finished);
    std::vector<std::vector<std::string>> rows;
    std::vector<int> checks;
    bool downloadEnabled = false;
    const int64_t result = Run([&](QWidget* w, CQV_MivoMissingDesignsDialog* d) {
        // Waits for all five rows, so that a list caught half filled is not recorded.
        if (!Listed(w) || List(w)->model()->rowCount() < 5)
            return false;
        QAbstractItemModel* m = List(w)->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            rows.push_back({Cell(w, r, 1), Cell(w, r, 2), Cell(w, r, 3)});
            checks.push_back(m->data(m->index(r, 0), Qt::CheckStateRole).toInt());
        }
        downloadEnabled = w->findChild<QPushButton*>("bDwn")->isEnabled();
        Shot(w, "missing_designs_listed.png");
        // Row "Serif Book" is left unchecked; the rest go.
        m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        d->OnCommand(QV_FourCC("bDwn"), nullptr);
        return true;
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    // Sizes are bytes / 1024 as kb, and from 1000 kb on that figure / 1000 as MB: 1023999 gives
    // 999.999, shown as 1000.00 kb; 1024000 gives 1000 kb, so 1.00 MB; 1048576 gives 1024 kb, so
    // 1.02 MB. A size of 0 shows NA, and so does "MIVO", as kinds are matched by case.
    const std::vector<std::vector<std::string>> expected{{"Rose", "Cut", "1000.00 kb"},
                                                         {"Serif Book", "Font", "1.00 MB"},
                                                         {"Dots", "Pattern", "1.02 MB"},
                                                         {"Odd kind", "NA", "NA"},
                                                         {"Leaf", "Cut", "2.00 kb"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(checks, std::vector<int>(5, Qt::Checked));
    EXPECT_TRUE(downloadEnabled);
    const auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Each logged request is the path, a tab, then the body.
    EXPECT_EQ(requests[0].substr(0, requests[0].find('\t')), "/account/login.php");
    // v1 is the number of ids and v2 the ids joined by semicolons, each semicolon escaped as %3B.
    EXPECT_EQ(requests[1], "/account/share/share_sync_check.php\tv1=3&v2=101%3B7%3B3300");
    EXPECT_EQ(host.askedKinds, 15u);
    // Queue: 13 (waiting before), 15 (finished), then 11, 14 and 15 again; 12 unchecked.
    std::vector<int> queued;
    for (size_t i = 0; i < host.downloads.GetItemCount(); ++i)
        queued.push_back(host.downloads.GetItem(i)->nId);
    // An item still waiting in the queue blocks a second one with its id, so 13 appears once. A
    // finished item doesn't, so 15 is queued anew.
    EXPECT_EQ(queued, (std::vector<int>{13, 15, 11, 14, 15}));
    EXPECT_EQ(host.shownFlags, 3);
    EXPECT_EQ(host.endCode, int64_t(QV_FourCC("ok  ")));
    // The password went in the login's body only, never in an address.
    EXPECT_NE(requests[0].find("\tuser=anna&key=k1&password=pa55w0rd"), std::string::npos);
    for (const auto& line : requests)
        EXPECT_EQ(line.substr(0, line.find('\t')).find("pa55"), std::string::npos);
}

TEST_F(MissingDesignsDialogTest, AllUncheckedStillClosesWithOkAndShowsTheDownloads)
{
    ASSERT_TRUE(StartStore("0", "0", WriteOrder("ORDER 2\n11;5000;mivo;Rose\n12;6000;mivo;Leaf\n")));
    const int64_t result = Run([&](QWidget* w, CQV_MivoMissingDesignsDialog* d) {
        if (!Listed(w) || List(w)->model()->rowCount() < 2)
            return false;
        // setChecked changes the box but does not emit clicked, so the command is sent by hand on
        // the next line.
        w->findChild<QCheckBox*>("cCka")->setChecked(false);
        d->OnCommand(QV_FourCC("cCka"), nullptr);
        d->OnCommand(QV_FourCC("bDwn"), nullptr);
        return true;
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(host.downloads.GetItemCount(), 0u);
    EXPECT_EQ(host.shownFlags, 3);
}

TEST_F(MissingDesignsDialogTest, NotSignedInAnswerShowsItsMessage)
{
    // The bare "18" in place of an ORDER list is the store's "not signed in" answer.
    ASSERT_TRUE(StartStore("0", "0", WriteOrder("18")));
    Run([&](QWidget* w, CQV_MivoMissingDesignsDialog*) { return !g_MissingDesignsBoxTexts.empty() && !Listed(w); });
    ASSERT_EQ(g_MissingDesignsBoxTexts.size(), 1u);
    EXPECT_EQ(g_MissingDesignsBoxTexts[0], CQV_String(3178UL).GetString());
}

TEST_F(MissingDesignsDialogTest, SilentStoreEndsThroughTheTimeOut)
{
    // The login is answered at once and only the sync reply is held back, so the time-out under
    // test is that of the second request.
    ASSERT_TRUE(stub.Start(m_Folder + "/requests.log", {"store", "0", "tok-12345", "3600", "/dev/null"}));
    Mivo_SetOnlineBaseAddress(stub.BaseAddress().c_str());
    host.session.SetTimeoutSeconds(2);
    Run([&](QWidget*, CQV_MivoMissingDesignsDialog*) { return !g_MissingDesignsBoxTexts.empty(); });
    ASSERT_EQ(g_MissingDesignsBoxTexts.size(), 1u);
    CQV_String expected;
    // String 3177 is a pattern, so the finished text with 100 filled in is what has to match.
    expected.Format(CQV_String(3177UL).GetString(), 100);
    EXPECT_EQ(g_MissingDesignsBoxTexts[0], expected.GetString());
}

TEST_F(MissingDesignsDialogTest, CancelOfTheLoginLeavesTheDialogEmpty)
{
    // The long login delay keeps the please-wait window open until the test clicks its Cancel.
    ASSERT_TRUE(StartStore("3600", "0", WriteOrder("ORDER 0\n")));
    bool shot = false;
    bool listHidden = false;
    bool downloadDisabled = false;
    QElapsedTimer clock;
    clock.start();
    Run([&](QWidget* w, CQV_MivoMissingDesignsDialog*) {
        QWidget* wait = nullptr;
        // The please-wait window is a top-level window of its own, so it is searched for among
        // those by object name and not below w.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "CQVNS_PleaseWaitWindowController" && top->isVisible())
                wait = top;
        // Before the window has appeared, shot is false and the step goes on waiting. After the
        // click it lets 500 ms pass, time for a wrongly opened sign-in window to be counted.
        if (!wait)
            return shot && clock.elapsed() > 500;
        if (!shot) {
            Shot(w, "missing_designs_loading.png");
            Shot(wait, "missing_designs_please_wait.png");
            shot = true;
            // From here the clock measures the time since Cancel, which both the 500 ms wait and
            // the final 5000 ms check rely on.
            clock.restart();
            wait->findChild<QPushButton*>("bCancel")->click();
        }
        listHidden = !Listed(w);
        downloadDisabled = !w->findChild<QPushButton*>("bDwn")->isEnabled();
        return false;
    });
    EXPECT_TRUE(shot);
    EXPECT_TRUE(listHidden);
    EXPECT_TRUE(downloadDisabled);
    // A cancelled login must not be treated like a refused one, which does open the sign-in
    // window.
    EXPECT_EQ(host.loginDialogs, 0);
    // Shows that closing doesn't wait for the login reply the store is still holding back.
    EXPECT_LT(clock.elapsed(), 5000);
}

// A reply that arrives after the dialog was closed reaches nothing of it, and another
// listener of the same event still gets it.
TEST_F(MissingDesignsDialogTest, LateReplyAfterCloseReachesOnlyOtherListeners)
{
    ASSERT_TRUE(StartStore("0", "2", WriteOrder("ORDER 1\n11;5000;mivo;Rose\n")));
    std::atomic<int> otherCalls{0};
    struct Other {
        std::atomic<int>* pCalls;
        void OnReply(REQUEST_DATA*) { ++*pCalls; }
    } other{&otherCalls};
    // Registered on the session before the dialog opens, so it would be lost if the closing dialog
    // removed more than its own handler.
    host.session.AddSyncReplyHandler(QV_NewDelegate(&other, &Other::OnReply));
    // Ends as soon as the second request is logged. The stub delays that reply, so the dialog is
    // closed while it is still under way.
    Run([&](QWidget*, CQV_MivoMissingDesignsDialog*) { return stub.Requests().size() >= 2; });
    // No modal loop runs any more, so events are pumped by hand, for up to 100 rounds of 50 ms,
    // about 5 seconds.
    for (int i = 0; i < 100 && otherCalls == 0; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more round, so that a second delivery already queued would be counted and break the
    // check for exactly one.
    QCoreApplication::processEvents();
    EXPECT_EQ(otherCalls, 1);
}

}  // namespace

namespace {

TEST_F(MissingDesignsDialogTest, RefusedLoginOpensTheSignInWindow)
{
    // The third argument is what the stub answers to the login; 222 here is a refusal, where the
    // other tests use a token.
    ASSERT_TRUE(stub.Start(m_Folder + "/requests.log", {"store", "0", "222", "0", "/dev/null"}));
    Mivo_SetOnlineBaseAddress(stub.BaseAddress().c_str());
    Run([&](QWidget*, CQV_MivoMissingDesignsDialog*) { return host.loginDialogs > 0; }, 10000);
    EXPECT_EQ(host.loginDialogs, 1);
    // Only the login went out: no ids before a sign-in.
    EXPECT_EQ(stub.Requests().size(), 1u);
}

TEST_F(MissingDesignsDialogTest, CheckAllOffThenOnChecksEveryRowAgain)
{
    ASSERT_TRUE(StartStore("0", "0", WriteOrder("ORDER 2\n11;5000;mivo;Rose\n12;6000;mivo;Leaf\n")));
    std::vector<int> afterOff;
    std::vector<int> afterOn;
    Run([&](QWidget* w, CQV_MivoMissingDesignsDialog* d) {
        if (!Listed(w) || List(w)->model()->rowCount() < 2)
            return false;
        QAbstractItemModel* m = List(w)->model();
        auto* all = w->findChild<QCheckBox*>("cCka");
        // Rows start checked, so they are first switched off; otherwise the second half would pass
        // even if the box did nothing.
        all->setChecked(false);
        d->OnCommand(QV_FourCC("cCka"), nullptr);
        for (int r = 0; r < 2; ++r)
            afterOff.push_back(m->data(m->index(r, 0), Qt::CheckStateRole).toInt());
        all->setChecked(true);
        d->OnCommand(QV_FourCC("cCka"), nullptr);
        for (int r = 0; r < 2; ++r)
            afterOn.push_back(m->data(m->index(r, 0), Qt::CheckStateRole).toInt());
        return true;
    });
    EXPECT_EQ(afterOff, std::vector<int>(2, Qt::Unchecked));
    EXPECT_EQ(afterOn, std::vector<int>(2, Qt::Checked));
    EXPECT_EQ(host.downloads.GetItemCount(), 0u);  // Cancel hands nothing over
}

}  // namespace

namespace {

// Once the store is not being asked any more the window says why, in words, and its
// busy bar is gone: a refused sign-in (and the sign-in window closed without one), a
// cancelled sign-in, the store's "not signed in" answer.
TEST_F(MissingDesignsDialogTest, WhenAskingStopsTheBusyBarGoesAndTheWordsSayWhy)
{
    struct Case {
        const char* name;
        std::vector<std::string> store;  // the stub's mode: login delay, token, sync delay, order
        bool cancel;                     // Cancel in the please-wait window
        std::string words;
    };
    const std::string notSignedIn = CQV_String(3178UL).GetString();
    const std::vector<Case> cases = {
        {"refused sign-in", {"store", "0", "222", "0", "/dev/null"}, false, CQV_String(3065UL).GetString()},
        {"cancelled", {"store", "3600", "tok-12345", "0", WriteOrder("ORDER 0\n")}, true,
         "Cancelled: the store was not asked for your designs."},
        {"not signed in", {"store", "0", "tok-12345", "0", WriteOrder("18")}, false, notSignedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stub for each case, stopped and replaced with the next turn of the loop; the
        // fixture's own stub is not used here.
        mivora_test::MivoStoreStub store;
        // The distance of c from the start of the vector is its index, giving requests-0.log to
        // requests-2.log. This works only while c is a reference into cases, not a copy.
        ASSERT_TRUE(store.Start(m_Folder + "/requests-" + std::to_string(&c - cases.data()) + ".log", c.store));
        Mivo_SetOnlineBaseAddress(store.BaseAddress().c_str());
        std::string words;
        // Starts as true, so a run that never gets to read the bar fails instead of passing
        // unnoticed.
        bool barShown = true;
        Run([&](QWidget* w, CQV_MivoMissingDesignsDialog*) {
            // While the please-wait window is up the login is still pending, so the label and bar
            // are left for a later tick, also on the tick that clicks Cancel.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "CQVNS_PleaseWaitWindowController" && top->isVisible()) {
                    if (c.cancel)
                        top->findChild<QPushButton*>("bCancel")->click();
                    return false;
                }
            auto* label = w->findChild<QLabel*>("sLod");
            QWidget* bar = w->findChild<QWidget*>("pLod");
            if (!label || !bar)
                return false;
            // Read anew on each tick, so if the limit is reached the failure shows the last text
            // the window had.
            words = label->text().toStdString();
            barShown = bar->isVisible();
            // Any other text ends the wait, and the check after Run decides whether it is the
            // right one. The literal must equal the dialog's own text, including the single
            // ellipsis character, or the step would stop too early.
            return words != "Asking the store for your designs…";
        });
        EXPECT_EQ(words, c.words);
        EXPECT_FALSE(barShown);
    }
}

}  // namespace
