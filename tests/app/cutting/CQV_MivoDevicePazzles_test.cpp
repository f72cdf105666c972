// The Pazzles Inspiration and Vue drivers on a recording transport: the packets of the
// edge cases, the batching of pen-down points, the Vue's clamping, and the mends: every
// wait for the cutter is bounded, a wrong reply byte fails the job, Cancel sends 0x16
// then 0x18 0x18 and the job ends with error 6.
#include "app/cutting/drivers/CQV_MivoDevicePazzles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"

namespace pazzles_test {

using PazzlesJobTest = BrandJobTest<CQV_MivoCutter_Pazzles>;
using VueJobTest = BrandJobTest<CQV_MivoCutter_PazzlesVue>;
using PazzlesOnMemory = OnMemory<CQV_MivoDevicePazzles>;
using VueOnMemory = OnMemory<CQV_MivoDevicePazzlesVue>;

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

template <class Device, class Test>
void OpenPazzles(Device& d, Test& t)
{
    d.BindJob(&t.m_Document, nullptr, nullptr);
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.GetPort()->OpenPort(&t.Settings().m_Serial));
}

TEST_F(PazzlesJobTest, PacketsOfTheEdgeCases)
{
    struct Case {
        const char* name;
        void (*send)(CQV_MivoDevicePazzles&);
        std::string bytes;
    };
    const Case cases[] = {
        {"a move to (300, -2)", [](CQV_MivoDevicePazzles& d) { d.SendMove(300, -2); },
         Bytes({0x02, 0x10, 0x2C, 0x01, 0xFE, 0xFF})},
        {"speed 4", [](CQV_MivoDevicePazzles& d) { d.SendSpeed(4); }, Bytes({0x01, 0x20, 0x04, 0x00})},
        {"force 1", [](CQV_MivoDevicePazzles& d) { d.SendForce(1); }, Bytes({0x01, 0x28, 0x01, 0x00})},
        {"the end", [](CQV_MivoDevicePazzles& d) { d.SendEnd(); }, Bytes({0x00, 0x38})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PazzlesOnMemory d(&m_Model);
        OpenPazzles(d, *this);
        c.send(d);
        EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, c.bytes);
    }
    EXPECT_EQ(Mivo_PazzlesHeader(3, 2048), "");
}

TEST_F(PazzlesJobTest, HundredWordsLeaveAsChunksOf64And36)
{
    PazzlesOnMemory d(&m_Model);
    OpenPazzles(d, *this);
    for (int i = 0; i < 50; ++i)
        d.AddPoint(i, 1000 + i);
    d.FlushPoints(true);
    const MemoryTransport& t = *d.m_Memory.m_pTransport;
    EXPECT_EQ(t.m_WriteSizes, (std::vector<size_t>{2, 128, 2, 72}));
    EXPECT_EQ(t.m_Sent.substr(0, 2), Bytes({0x40, 0x18}));
    EXPECT_EQ(t.m_Sent.substr(130, 2), Bytes({0x24, 0x18}));
    // The 33rd point: x 32, y 1032.
    EXPECT_EQ(t.m_Sent.substr(132, 4), Bytes({0x20, 0x00, 0x08, 0x04}));
    EXPECT_EQ(d.PendingWords(), 0);
}

TEST_F(PazzlesJobTest, LinePointsWaitUntilMoreThan32Words)
{
    PazzlesOnMemory d(&m_Model);
    OpenPazzles(d, *this);
    for (int i = 0; i < 16; ++i)
        d.AddPoint(i, i);
    d.FlushPoints(false);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent, "");
    d.AddPoint(16, 16);
    d.FlushPoints(false);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent.substr(0, 2), Bytes({34, 0x18}));
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent.size(), 2u + 68u);
}

TEST_F(VueJobTest, LinePointsAreClampedMovesAreNot)
{
    VueOnMemory d(&m_Model);
    OpenPazzles(d, *this);
    d.AddPoint(-5, 7);
    d.FlushPoints(true);
    d.SendMove(-5, 7);
    EXPECT_EQ(d.m_Memory.m_pTransport->m_Sent,
              Bytes({0x02, 0x18, 0x00, 0x00, 0x07, 0x00, 0x02, 0x10, 0xFB, 0xFF, 0x07, 0x00}));
}

TEST_F(PazzlesJobTest, RepliesDecideTheJob)
{
    struct Case {
        const char* name;
        std::initializer_list<std::string> answers;
        bool ok;
        int64_t error;
    };
    const Case cases[] = {
        {"noise, acknowledge and end, split", {"\x60\x06", "\x60", "\x04"}, true, MIVO_DEVICE_ERR_NONE},
        {"another byte than the acknowledge", {"\x60\x09"}, false, kMivoPazzlesErrWrongReply},
        {"the acknowledge, then another byte than the end", {"\x06\x06"}, false, kMivoPazzlesErrWrongReply},
        {"silence", {}, false, MIVO_DEVICE_ERR_NO_REPLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PazzlesOnMemory d(&m_Model);
        d.m_nReplyWaitMs = 200;
        d.m_nEndMarginMs = 200;
        d.m_fSlowestUnitsPerSecond = 1e6;
        d.m_Memory.m_OnWrite = [&d, &c] {
            if (d.m_Memory.m_pTransport->m_Answers.empty() && d.m_Memory.m_pTransport->m_Sent.empty())
                d.m_Memory.m_pTransport->m_Answers.assign(c.answers.begin(), c.answers.end());
        };
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Cut(d), c.ok);
        EXPECT_EQ(d.GetError(), c.error);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
        const std::string& sent = d.m_Memory.m_LastSent;
        EXPECT_EQ(sent.substr(0, 16), "IN;PZINSPV1.0;BJ");
        // Force 10, then speed 4, of the tool.
        EXPECT_EQ(sent.substr(16, 8), Bytes({0x01, 0x28, 10, 0, 0x01, 0x20, 4, 0}));
        EXPECT_EQ(sent.substr(sent.size() - 8), Bytes({0x02, 0x10, 0, 0, 0, 0, 0x00, 0x38}));
    }
}

TEST_F(VueJobTest, ShownMarksSendTheMatCornerAndTheFirstMark)
{
    VueOnMemory d(&m_Model);
    d.m_nReplyWaitMs = 100;
    d.m_nEndMarginMs = 100;
    d.m_fSlowestUnitsPerSecond = 1e6;
    Settings().GetRegMarks()->SetShow(true);
    Cut(d);
    const std::string& sent = d.m_Memory.m_LastSent;
    // After the greeting, force and speed: a type-15 packet of two words, then a type-17
    // packet of three, whose first byte is the x value masked with 2.
    ASSERT_GE(sent.size(), 24u + 6u + 8u);
    EXPECT_EQ(sent.substr(24, 2), Bytes({0x02, 0x78}));
    EXPECT_EQ(sent.substr(30, 2), Bytes({0x03, 0x88}));
    EXPECT_EQ(static_cast<uint8_t>(sent[32]) & ~2u, 0u);
    EXPECT_EQ(sent[33], 0);
}

TEST_F(PazzlesJobTest, PauseDuringTheEndWaitTogglesTwiceAndKeepsWaiting)
{
    PazzlesOnMemory d(&m_Model);
    d.m_nReplyWaitMs = 2000;
    d.m_fSlowestUnitsPerSecond = 1e6;
    std::thread resume;
    const std::string endMove = Bytes({0x02, 0x10, 0, 0, 0, 0});
    d.m_Memory.m_OnWrite = [&] {
        MemoryTransport& t = *d.m_Memory.m_pTransport;
        // The end packet is next: the user pauses, and resumes 200 ms later.
        if (t.m_Sent.size() >= endMove.size() && t.m_Sent.compare(t.m_Sent.size() - endMove.size(), endMove.size(),
                                                                  endMove) == 0 && !resume.joinable()) {
            m_Progress.m_bPaused = true;
            t.m_Answers = {"\x06\x04"};
            resume = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                m_Progress.m_bPaused = false;
            });
        }
    };
    EXPECT_TRUE(Cut(d)) << d.GetError();
    resume.join();
    const std::string& sent = d.m_Memory.m_LastSent;
    EXPECT_EQ(sent.substr(sent.size() - 4), Bytes({0x00, 0x38, 0x16, 0x16}));
}

TEST_F(PazzlesJobTest, TestMovePackets)
{
    PazzlesOnMemory d(&m_Model);
    d.m_nReplyWaitMs = 500;
    d.m_Memory.m_OnWrite = [&d] {
        if (d.m_Memory.m_pTransport->m_Sent.empty())
            d.m_Memory.m_pTransport->m_Answers = {"\x06", "\x04"};
    };
    ASSERT_TRUE(d.TestMove(&m_Document)) << d.GetError();
    // Greeting, force 1, speed 4, out 500 units and back, the end.
    EXPECT_EQ(d.m_Memory.m_LastSent, std::string("IN;PZINSPV1.0;BJ") +
                                         Bytes({0x01, 0x28, 1, 0, 0x01, 0x20, 4, 0, 0x02, 0x10, 0xF4, 0x01, 0, 0,
                                                0x02, 0x10, 0, 0, 0, 0, 0x00, 0x38}));
}

// A cancel once reached the Pazzles only in its waits, and the job still answered true.
TEST_F(PazzlesJobTest, CancelSendsThePauseThenTwoCancelBytes)
{
    PazzlesOnMemory d(&m_Model);
    int writes = 0;
    d.m_Memory.m_OnWrite = [&] {
        if (++writes == 5)
            m_Progress.m_bCancelled = true;
    };
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), 6);
    const std::string& sent = d.m_Memory.m_LastSent;
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.substr(sent.size() - 3), "\x16\x18\x18");
    // No return to the origin and no end packet after the cancel.
    EXPECT_EQ(sent.find(Bytes({0x02, 0x10, 0, 0, 0, 0, 0x00, 0x38})), std::string::npos);
}

// A cutter that stops reading once left the data-piece loop retrying forever.
TEST_F(PazzlesJobTest, PieceThatWritesNothingEndsWithTheWriteError)
{
    PazzlesOnMemory d(&m_Model);
    d.m_Memory.m_nWritesBeforePull = 6;
    EXPECT_FALSE(Cut(d));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_WRITE);
}

}  // namespace pazzles_test
