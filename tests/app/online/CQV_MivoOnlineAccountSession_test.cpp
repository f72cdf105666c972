/*
 * Checks the download queue on its own, then runs an account session against a local stub store
 * and compares what was sent with what came back. A sync check hands a queue to the session, the
 * reply is parsed into that queue, and the outcome reaches the registered delegates as a status
 * number. A listener with a condition variable lets the test wait for that call. Logins run
 * synchronously instead, so their status is read from the request itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "toolkit/core/QV_Secrets.h"
#include "app/online/CQV_MivoDownloadManager.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "tests/app/online/StoreStub_p.h"
#include "tests/support/TestConfigHome.h"

namespace {

using namespace std::chrono_literals;

// Records the replies one listener of a session event got.
struct MivoSessionListener {
    void OnReply(REQUEST_DATA* pRequest)
    {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(pRequest->nStatus);
        changed.notify_all();
    }
    // The predicate is tested before the first wait, so a reply that came earlier is not missed.
    // The count is the total since the listener was made, not the number of new replies.
    bool WaitForReplies(size_t count, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [&] { return statuses.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<long> statuses;
};

CQV_MivoDownloadManagerItem* MivoTestItem(int id, int state)
{
    auto* p = new CQV_MivoDownloadManagerItem;
    p->nId = id;
    p->nState = state;
    return p;
}

TEST(DownloadManager, MoveItemsFromKeepsOneWaitingItemPerId)
{
    CQV_MivoDownloadManager queue(nullptr, nullptr);
    queue.AddItem(MivoTestItem(1, CQV_MivoDownloadManagerItem::kWaiting));
    queue.AddItem(MivoTestItem(2, CQV_MivoDownloadManagerItem::kFinished));
    CQV_MivoDownloadManager other(nullptr, nullptr);
    other.AddItem(MivoTestItem(1, CQV_MivoDownloadManagerItem::kWaiting));
    other.AddItem(MivoTestItem(2, CQV_MivoDownloadManagerItem::kWaiting));
    other.AddItem(MivoTestItem(3, CQV_MivoDownloadManagerItem::kWaiting));
    // Item 1 is waiting on both sides, so the incoming one is dropped. Item 2 is finished in the
    // queue, which does not block a waiting one, so it is added again; item 3 is new. The ids are
    // then 1, 2, 2, 3.
    queue.MoveItemsFrom(other);
    EXPECT_EQ(other.GetItemCount(), 0u);
    ASSERT_EQ(queue.GetItemCount(), 4u);
    EXPECT_EQ(queue.GetItem(2)->nId, 2);
    EXPECT_EQ(queue.GetItem(3)->nId, 3);
    EXPECT_EQ(queue.GetItem(4), nullptr);
    EXPECT_TRUE(queue.RemoveItem(queue.GetItem(0)));
    EXPECT_FALSE(queue.RemoveItem(nullptr));
    EXPECT_EQ(queue.GetItem(0)->nId, 2);
    // Waiting items are still queued here, so idle does not mean empty.
    EXPECT_TRUE(queue.IsIdle());
}

TEST(DownloadManager, OrderCountsAreCheckedAgainstTheBytes)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        size_t items;
    };
    // A refused text must leave the queue empty, even where its first lines are well formed, as in
    // the order that announces 1 item and lists 2. The text has to end with a line break, so a
    // reply cut off in its last line is noticed.
    const Case cases[] = {
        {"two items", "ORDER 2\n7;1000;mivo;Rose\n9;0;mivopat;Dots; and stripes\n", true, 2},
        {"no items", "ORDER 0\n", true, 0},
        {"count above the lines", "ORDER 3\n7;1000;mivo;Rose\n", false, 0},
        {"count below the lines", "ORDER 1\n7;1000;mivo;Rose\n8;1;mivo;Leaf\n", false, 0},
        {"last line cut off", "ORDER 1\n7;1000;mivo;Rose", false, 0},
        {"negative size", "ORDER 1\n7;-5;mivo;Rose\n", false, 0},
        {"id not a number", "ORDER 1\nx;5;mivo;Rose\n", false, 0},
        {"huge count", "ORDER 99999999999\n", false, 0},
        {"field missing", "ORDER 1\n7;5;mivo\n", false, 0},
        {"no header", "7;5;mivo;Rose\n", false, 0},
        {"control byte", std::string("ORDER 1\n7;5;mivo;Ro\0se\n", 24), false, 0},
    };
    for (const Case& c : cases) {
        CQV_MivoDownloadManager queue(nullptr, nullptr);
        EXPECT_EQ(queue.ParseOrder(c.text.data(), c.text.size()), c.ok) << c.name;
        EXPECT_EQ(queue.GetItemCount(), c.items) << c.name;
    }
    CQV_MivoDownloadManager queue(nullptr, nullptr);
    // Only the first three semicolons separate fields; the title takes the rest of the line, so
    // its own semicolon stays. The carriage return before the line feed is not part of the title.
    const std::string text = "ORDER 1\n9;1048576;mivopat;Dots; and stripes\r\n";
    ASSERT_TRUE(queue.ParseOrder(text.data(), text.size()));
    EXPECT_EQ(queue.GetItem(0)->nId, 9);
    EXPECT_EQ(queue.GetItem(0)->nByteSize, 1048576);
    EXPECT_STREQ(queue.GetItem(0)->strKind.GetString(), "mivopat");
    EXPECT_STREQ(queue.GetItem(0)->strTitle.GetString(), "Dots; and stripes");
}

class OnlineSessionTest : public mivora_test::ConfigHomeTest {
protected:
    void SetUp() override
    {
        ConfigHomeTest::SetUp();
        m_Account.SetLogin("anna", "k1", "");
        m_Session.SetPasswordSecret("mivora.test", "wi_val");
        m_Session.SetAllowPlainLoopback(true);
        m_Session.SetTimeoutSeconds(20);
    }
    void TearDown() override
    {
        Mivo_SetOnlineBaseAddress("");
        ConfigHomeTest::TearDown();
    }
    bool StartStub(const std::vector<std::string>& mode)
    {
        if (!m_Stub.Start(m_Folder + "/requests.log", mode))
            return false;
        Mivo_SetOnlineBaseAddress(m_Stub.BaseAddress().c_str());
        return true;
    }
    std::string WriteFile(const char* pName, const std::string& text)
    {
        const std::string path = m_Folder + "/" + pName;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The session is given the account's address, so the account is declared first: it is built
    // before the session and destroyed after it.
    CQV_MivoOnlineAccount m_Account;
    CQV_MivoOnlineAccountSession m_Session{&m_Account};
    mivora_test::MivoStoreStub m_Stub;
};

TEST_F(OnlineSessionTest, SyncCheckPostsTheIdsAndReadsTheOrder)
{
    const std::string order = WriteFile("order.txt", "ORDER 2\n7;1000;mivo;Rose\n9;0;mivofont;Serif\n");
    ASSERT_TRUE(StartStub({"order", order}));
    MivoSessionListener listener;
    m_Session.AddSyncReplyHandler(QV_NewDelegate(&listener, &MivoSessionListener::OnReply));
    auto target = std::make_shared<CQV_MivoDownloadManager>(&m_Account, nullptr);
    ASSERT_TRUE(m_Session.SendSyncCheck({12, 5, 40}, target, new REQUEST_DATA));
    ASSERT_TRUE(listener.WaitForReplies(1, 20s));
    EXPECT_EQ(listener.statuses[0], 0);
    ASSERT_EQ(target->GetItemCount(), 2u);
    EXPECT_STREQ(target->GetItem(1)->strTitle.GetString(), "Serif");
    const auto requests = m_Stub.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The body carries the number of ids first and then the ids in the order given, unsorted,
    // joined by semicolons that are sent as %3B.
    EXPECT_EQ(requests[0], "/account/share/share_sync_check.php\tv1=3&v2=12%3B5%3B40");
}

TEST_F(OnlineSessionTest, NumericAnswersAndFailuresBecomeTheStatus)
{
    struct Case {
        const char* name;
        std::vector<std::string> mode;
        long status;
    };
    // A reply that is just a number becomes the status as it stands, 18 here. An order that
    // announces 4 items and holds 1 gives 100 instead. Both leave the target queue empty.
    const Case cases[] = {
        {"not signed in", {"text", "18"}, 18},
        {"broken order", {"text", "ORDER 4\n1;2;mivo;A\n"}, 100},
    };
    for (const Case& c : cases) {
        mivora_test::MivoStoreStub stub;
        ASSERT_TRUE(stub.Start(m_Folder + "/requests.log", c.mode)) << c.name;
        Mivo_SetOnlineBaseAddress(stub.BaseAddress().c_str());
        MivoSessionListener listener;
        auto* d = QV_NewDelegate(&listener, &MivoSessionListener::OnReply);
        m_Session.AddSyncReplyHandler(d);
        auto target = std::make_shared<CQV_MivoDownloadManager>(&m_Account, nullptr);
        ASSERT_TRUE(m_Session.SendSyncCheck({1}, target, new REQUEST_DATA)) << c.name;
        ASSERT_TRUE(listener.WaitForReplies(1, 20s)) << c.name;
        EXPECT_EQ(listener.statuses[0], c.status) << c.name;
        EXPECT_EQ(target->GetItemCount(), 0u) << c.name;
        // The session outlives this iteration's listener, so the delegate has to go before the
        // listener does; otherwise the next case's reply would call a destroyed object.
        EXPECT_TRUE(m_Session.RemoveSyncReplyHandler(d));
    }
}

TEST_F(OnlineSessionTest, SilentStoreEndsThroughTimeOutOrCancel)
{
    ASSERT_TRUE(StartStub({"silent"}));
    MivoSessionListener listener;
    m_Session.AddSyncReplyHandler(QV_NewDelegate(&listener, &MivoSessionListener::OnReply));
    auto target = std::make_shared<CQV_MivoDownloadManager>(&m_Account, nullptr);
    m_Session.SetTimeoutSeconds(2);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_Session.SendSyncCheck({1}, target, new REQUEST_DATA));
    ASSERT_TRUE(listener.WaitForReplies(1, 15s));
    EXPECT_EQ(listener.statuses[0], 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    // With a limit of 60 seconds, a reply within 5 points to the cancel and not to the timeout.
    // The listener is the same one as before, so it waits for a total of 2 replies.
    m_Session.SetTimeoutSeconds(60);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_Session.SendSyncCheck({1}, target, new REQUEST_DATA));
    std::this_thread::sleep_for(300ms);
    m_Session.CancelRequests();
    ASSERT_TRUE(listener.WaitForReplies(2, 15s));
    EXPECT_EQ(listener.statuses[1], 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// A removed delegate must not be called by a later reply, and the other listener of
// the same event still gets it.
TEST_F(OnlineSessionTest, RemovedListenerIsNotCalledAndOthersAre)
{
    const std::string order = WriteFile("order.txt", "ORDER 0\n");
    ASSERT_TRUE(StartStub({"slow", "1", order}));
    auto gone = std::make_unique<MivoSessionListener>();
    MivoSessionListener other;
    auto* goneDelegate = QV_NewDelegate(gone.get(), &MivoSessionListener::OnReply);
    m_Session.AddSyncReplyHandler(goneDelegate);
    m_Session.AddSyncReplyHandler(QV_NewDelegate(&other, &MivoSessionListener::OnReply));
    auto target = std::make_shared<CQV_MivoDownloadManager>(&m_Account, nullptr);
    ASSERT_TRUE(m_Session.SendSyncCheck({1}, target, new REQUEST_DATA));
    // Drops the test's only reference while the slow reply is pending; the order must still be
    // handled and end with status 0.
    target.reset();
    // The delegate points at the listener without owning it, so it is removed before the listener
    // is freed.
    EXPECT_TRUE(m_Session.RemoveSyncReplyHandler(goneDelegate));
    gone.reset();
    ASSERT_TRUE(other.WaitForReplies(1, 20s));
    EXPECT_EQ(other.statuses[0], 0);
}

TEST_F(OnlineSessionTest, LoginSendsThePasswordOnlyInTheBody)
{
    ASSERT_TRUE(QV_SecretSave("mivora.test", "wi_val", "s3cr&t pass"));
    struct Case {
        const char* reply;
        long status;
    };
    // Login translates the store's numbers, unlike the sync check: 9 becomes 5 and 222 becomes 1,
    // while 40 comes out as 140. The call itself still returns true, so a refusal shows only in
    // the status.
    const Case cases[] = {{"tok-12345", 0}, {"9", 5}, {"14", 7}, {"222", 1}, {"333", 2}, {"40", 140}};
    for (const Case& c : cases) {
        mivora_test::MivoStoreStub stub;
        ASSERT_TRUE(stub.Start(m_Folder + "/login.log", {"text", c.reply}));
        Mivo_SetOnlineBaseAddress(stub.BaseAddress().c_str());
        REQUEST_DATA request;
        request.bAsync = 0;
        request.nOptions = 1;
        ASSERT_TRUE(m_Session.Login(&request)) << c.reply;
        EXPECT_EQ(request.nStatus, c.status) << c.reply;
    }
    // The token came from the first case, so the five refused logins after it must have left it in
    // place.
    EXPECT_STREQ(m_Account.GetLoginRecord()->loginToken.GetString(), "tok-12345");
    mivora_test::MivoStoreStub reader;
    // This stub is never started; it only reads the log that the six stubs above wrote in turn to
    // the same file.
    reader.m_LogPath = m_Folder + "/login.log";
    const auto requests = reader.Requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0], "/account/login.php\tuser=anna&key=k1&password=s3cr%26t%20pass");
    // Nothing the test folder holds but the secret file itself keeps the password.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder)) {
        if (!entry.is_regular_file() || entry.path() == QV_SecretFilePath("mivora.test") ||
            entry.path().filename() == "login.log")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The search uses the part before the ampersand, which reads the same in the plain and the
        // encoded form.
        EXPECT_EQ(text.find("s3cr"), std::string::npos) << entry.path();
    }
}

TEST_F(OnlineSessionTest, PlainHttpIsRefusedUnlessTheTestAllowsIt)
{
    ASSERT_TRUE(QV_SecretSave("mivora.test", "wi_val", "pw"));
    ASSERT_TRUE(StartStub({"text", "tok-12345"}));
    m_Session.SetAllowPlainLoopback(false);
    REQUEST_DATA request;
    request.bAsync = 0;
    // A refused connection and a missing password are reported differently: here the call returns
    // true with status 100, while below it returns false. Plain HTTP is allowed again first, so
    // that only the missing password can be the cause.
    ASSERT_TRUE(m_Session.Login(&request));
    EXPECT_EQ(request.nStatus, 100);
    EXPECT_TRUE(m_Stub.Requests().empty());
    // No password kept: nothing is sent at all.
    ASSERT_TRUE(QV_SecretRemove("mivora.test", "wi_val"));
    m_Session.SetAllowPlainLoopback(true);
    EXPECT_FALSE(m_Session.Login(&request));
    EXPECT_TRUE(m_Stub.Requests().empty());
}

}  // namespace
