// The Wendo over a local network, to a Python listener on loopback: the frames go out
// as their text, no reply is waited for and no pause is made between them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Hesket.h"
#include "app/cutting/drivers/CQV_MivoDeviceWendo.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/devices/CQV_LocalNetworkServerBonjour.h"
#include "toolkit/devices/QV_LocalNetworkBrowsers.h"

namespace wendo_network_test {

// Changes two things that belong to the whole process, the browser slot for local network cutters
// and XDG_CACHE_HOME. TearDown has to put both back, or later tests would see this test's cutter
// and cache.
class WendoNetworkTest : public BrandJobTest<CQV_MivoCutter_Hesket> {
public:
    void SetUp() override
    {
        BrandJobTest<CQV_MivoCutter_Hesket>::SetUp();
        const char* old = std::getenv("XDG_CACHE_HOME");
        // Kept apart from the value, because a variable that was not set has to be removed again
        // and not set to an empty text.
        m_bHadCache = old != nullptr;
        if (old)
            m_OldCache = old;
        setenv("XDG_CACHE_HOME", (m_Dir.path + "/cache").c_str(), 1);
        LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
        // The slot must be empty here, since TearDown deletes whatever it holds.
        ASSERT_EQ(browsers->pBrowser2, nullptr);
        browsers->pBrowser2 = m_pCutters = new CQV_LocalNetworkServerBonjour;
    }
    void TearDown() override
    {
        LOCAL_NETWORK_BROWSERS* browsers = Mivo_GetLocalNetworkBrowsers();
        delete browsers->pBrowser2;
        browsers->pBrowser2 = nullptr;
        if (m_bHadCache)
            setenv("XDG_CACHE_HOME", m_OldCache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        BrandJobTest<CQV_MivoCutter_Hesket>::TearDown();
    }

    mivora_test::TempDir m_Dir;
    bool m_bHadCache = false;
    std::string m_OldCache;
    // Points to the same object as the global slot, which is what TearDown deletes; this pointer
    // does not own it.
    CQV_LocalNetworkServerBonjour* m_pCutters = nullptr;
};

TEST_F(WendoNetworkTest, FramesLeaveAsTextWithoutRepliesOrPauses)
{
    const std::string out = m_Dir.path + "/received";
    const std::string listen = "python3 '" + std::string(MivoraTestPath("tests/app/cutting/loopback_listener.py")) +
                               "' --out '" + out + "'";
    FILE* peer = popen(listen.c_str(), "r");
    ASSERT_NE(peer, nullptr);
    char line[32] = {};
    // The listener prints its port number once it can be reached. Reading that line blocks until
    // then, so the driver cannot connect too early.
    ASSERT_NE(std::fgets(line, sizeof line, peer), nullptr);
    m_pCutters->AddService("Wendo on the desk", "127.0.0.1", std::atoi(line));
    CQV_MivoCutterSettings& s = Settings();
    s.m_ConnectionMask |= QV_CONN_LOCALNET;
    s.m_nConnectionKind = QV_PORT_LOCALNET;
    // On this kind of port the path is the name of the service, so it has to equal the name given
    // to AddService above.
    s.GetPortOfKind(QV_PORT_LOCALNET)->strPath = "Wendo on the desk";
    // Nine more squares: 69 frames, which a serial line's pauses of 150 ms a frame
    // would stretch to over 10 s.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> more;
    for (int i = 1; i <= 9; ++i) {
        more.push_back(std::make_unique<CQV_MivoObjectShape>());
        // The squares stand 120 apart and are 96 wide, so 24 is left between them. Counting from 1
        // leaves the cell at 96,96 free: i = 4 gives 96,216 and i = 9 gives 216,336.
        const double x = 96 + 120 * (i % 4), y = 96 + 120 * (i / 4);
        more.back()->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 96, y + 96));
        more.back()->m_Bounds = CQV_Rect<double>(x, y, x + 96, y + 96);
        Job()->m_Objects.push_back(more.back().get());
    }
    // Turns the driver's sleeps into real ones; without that the time limit below would prove
    // nothing. The value is static, so it goes back to 0 right after the cut.
    CQV_MivoDevice::s_nSleepScale = 1;
    CQV_MivoDeviceWendo d(&m_Model);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Cut(d);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CQV_MivoDevice::s_nSleepScale = 0;
    EXPECT_TRUE(ok) << d.GetError();
    // Waits for the listener to end, so that its output file is complete before it is read.
    pclose(peer);
    // Only the start's 500 ms wait is left.
    EXPECT_LT(seconds, 4.0);

    std::ifstream in(out, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "cmd:cutjob;" has 11 characters, so the search starts behind it and finds the second
    // semicolon. The XML of the session follows that one.
    const size_t end = got.find(';', 11);
    ASSERT_EQ(got.rfind("cmd:cutjob;", 0), 0u);
    ASSERT_NE(end, std::string::npos);
    const std::string session = m_Dir.path + "/session.xml";
    // The unnamed stream is closed at the end of this statement, so the file is on disk before
    // xmllint opens it.
    std::ofstream(session, std::ios::binary) << got.substr(end + 1);
    int status = -1;
    // Each write is one frame's text: no status query, the move home first, the park last.
    const std::string count = mivora_test::RunCommand("xmllint --xpath 'count(//data)' '" + session + "'", &status);
    ASSERT_EQ(status, 0) << count;
    const int frames = std::atoi(count.c_str());
    EXPECT_EQ(frames, 1 + 1 + 6 + 10 * 6 + 1) << "home, tray check, start, the squares (move, prefix line, sides), park";
    // XPath counts from 1, so the number of frames is also the index of the last one.
    auto frameText = [&](int i) {
        return mivora_test::RunCommand("xmllint --xpath 'string(//mivo_cut_session/data[" + std::to_string(i) +
                                           "]/@c)' '" + session + "' | base64 -d",
                                       &status);
    };
    EXPECT_EQ(frameText(1), "FE FE FE 68 00 00 00 00 00 00 00 00 00 00 16");
    EXPECT_EQ(frameText(2), "FE FE FE 68 0E 0E 16");
    // The byte before the closing 16 is the sum of those after 68: 0F + 5E = 6D. 00 stands for a
    // move, and the two numbers take four bytes each, low byte first: 0F is 15 and 5E is 94.
    EXPECT_EQ(frameText(frames), "FE FE FE 68 00 0F 00 00 00 5E 00 00 00 6D 16");
}

}  // namespace wendo_network_test
