// The Pazzles driver over a real serial line to a fake cutter written in Python from the
// packet table: it answers the end of a job with 0x60, 6 and 4, with another byte, or not
// at all, and its decoder reads back every packet the driver sent.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Pazzles.h"
#include "app/cutting/drivers/CQV_MivoDevicePazzles.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PythonPtyFake.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace pazzles_pty_test {

class PazzlesLineTest : public BrandJobTest<CQV_MivoCutter_Pazzles> {
public:
    // The driver of the model, cutting to a fake that answers as `mode` says.
    bool CutTo(const char* mode, CQV_MivoDevicePazzles& d)
    {
        m_pFake = std::make_unique<mivora_test::PythonPtyFake>(std::vector<std::string>{
            MivoraTestPath("tests/app/cutting/fake_pazzles.py"), "serve", m_Dir.path + "/received.bin", mode});
        EXPECT_TRUE(m_pFake->IsReady());
        CQV_MivoCutterSettings& s = Settings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_pFake->Path().c_str();
        s.m_Serial.nFlowControl = 0;
        s.m_Tool0.m_dOvercut = 0.0;
        d.m_nReplyWaitMs = 500;
        d.m_nEndMarginMs = m_nEndMarginMs;
        d.m_fSlowestUnitsPerSecond = 1e6;
        return Cut(d);
    }
    // The packets the fake received, one line each, as its decoder reads them.
    std::string Decoded(const char* flag = "")
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string out;
        const std::string command = "/usr/bin/python3 '" +
                                    std::string(MivoraTestPath("tests/app/cutting/fake_pazzles.py")) + "' decode '" +
                                    m_Dir.path + "/received.bin' " + flag + " 2>&1";
        EXPECT_EQ(mivora_test::RunAndRead(command, out), 0) << out;
        return out;
    }

    int64_t m_nEndMarginMs = 500;
    mivora_test::TempDir m_Dir;
    std::unique_ptr<mivora_test::PythonPtyFake> m_pFake;
};

double PazzlesSecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(PazzlesLineTest, AnsweredJobIsDecodedPacketByPacket)
{
    CQV_MivoDevicePazzles d(&m_Model);
    ASSERT_TRUE(CutTo("ok", d)) << d.GetError();
    const std::string packets = Decoded();
    // Greeting, force 10 and speed 4 of the tool, the square's moves and its line
    // packets, the return to the origin and the end.
    EXPECT_EQ(packets.rfind("greeting \nforce 10 0\nspeed 4 0\nmove ", 0), 0u) << packets;
    EXPECT_NE(packets.find("\nline "), std::string::npos) << packets;
    EXPECT_NE(packets.find("move 0 0\nend \n"), std::string::npos) << packets;
}

TEST_F(PazzlesLineTest, WrongByteAndSilenceFailTheJobWithinTheirBounds)
{
    struct Case {
        const char* name;
        const char* mode;
        int64_t error;
    };
    const Case cases[] = {
        {"another byte than the acknowledge", "wrong", kMivoPazzlesErrWrongReply},
        {"a silent cutter", "silent", MIVO_DEVICE_ERR_NO_REPLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoDevicePazzles d(&m_Model);
        bool ok = true;
        // The square's travel takes no time at this speed: the 500 ms wait, then the
        // end's 500 ms margin.
        EXPECT_LT(PazzlesSecondsOf([&] { ok = CutTo(c.mode, d); }), 3.0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(d.GetError(), c.error);
        m_pFake.reset();
    }
}

TEST_F(PazzlesLineTest, CancelDuringTheWaitSendsPauseThenCancelTwice)
{
    CQV_MivoDevicePazzles d(&m_Model);
    std::thread user([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_Progress.m_bCancelled = true;
    });
    bool ok = true;
    m_nEndMarginMs = 60000;
    const double seconds = PazzlesSecondsOf([&] { ok = CutTo("silent", d); });
    user.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.GetError(), 6);
    EXPECT_LT(seconds, 0.3 + 1.0);
    const std::string packets = Decoded();
    EXPECT_NE(packets.find("end \ncontrol 22\ncontrol 24\ncontrol 24\n"), std::string::npos) << packets;
}

}  // namespace pazzles_pty_test
