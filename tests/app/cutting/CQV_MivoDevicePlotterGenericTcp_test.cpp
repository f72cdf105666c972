// The generic plotter on its network line: a long job to a slow reader on loopback
// arrives whole, byte for byte what the same job sends over a serial line.
#include "app/cutting/drivers/CQV_MivoDevicePlotterGeneric.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_PlotterGeneric.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "toolkit/devices/QV_DevicePort.h"

namespace {

using PlotterLineTest = BrandJobTest<CQV_MivoCutter_PlotterGeneric>;

// 3,000 circles 0.14 inch across, in rows of 60.
void AddCircles(CQV_MivoObjectShape& shape)
{
    for (int i = 0; i < 3000; ++i) {
        const double x = 96 + (i % 60) * 14.4, y = 96 + (i / 60) * 14.4;
        shape.m_PathList.AddCircle(CQV_Rect<double>(x, y, x + 13.44, y + 13.44));
    }
    shape.m_Bounds = CQV_Rect<double>(96, 96, 96 + 60 * 14.4, 96 + 50 * 14.4);
}

std::string PlotterReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// TCP writes once gave up after two seconds of back-pressure over the whole job: a long
// job to a slow network cutter stopped half-way.
TEST_F(PlotterLineTest, ThreeThousandCirclesReachASlowNetworkCutterWhole)
{
    CQV_MivoObjectShape circles;
    AddCircles(circles);
    Job()->m_Objects = {&circles};
    CQV_MivoCutterSettings& s = Settings();
    s.m_Tool0.m_dOvercut = 0.0;
    s.m_nAfterCut = 0;
    s.m_Serial.nFlowControl = 0;
    s.m_Serial.nWriteTimeout = 0;  // the transport's ten seconds without a byte moving

    // Over a pseudo-terminal first.
    FakeKartoCutter line;
    ASSERT_TRUE(line.IsReady());
    s.m_ConnectionMask |= QV_CONN_SERIAL;
    s.m_nConnectionKind = QV_PORT_SERIAL;
    s.GetPortOfKind(QV_PORT_SERIAL)->strPath = line.Path().c_str();
    {
        CQV_MivoDevicePlotterGeneric d(&m_Model);
        ASSERT_TRUE(Cut(d)) << d.GetError();
    }
    const std::string serial = line.ReceivedWhenQuiet();
    // A pen-up to each circle.
    size_t moves = 0;
    for (size_t at = serial.find("PU"); at != std::string::npos; at = serial.find("PU", at + 2))
        ++moves;
    ASSERT_GT(moves, 3000u) << serial.size();

    // Then to the slow reader.
    mivora_test::TempDir dir;
    const std::string received = dir.path + "/received.bin";
    const std::string command = std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/cutting/slow_tcp_reader.py") +
                                "' '" + received + "' --piece 4096 --pause-ms 10";
    FILE* reader = popen(command.c_str(), "r");
    ASSERT_NE(reader, nullptr);
    int port = 0;
    ASSERT_EQ(fscanf(reader, "%d", &port), 1);
    s.m_ConnectionMask |= QV_CONN_TCP;
    s.m_nConnectionKind = QV_PORT_TCP;
    s.GetPortOfKind(QV_PORT_TCP)->strPath = "127.0.0.1";
    s.m_Serial.nTcpPort = port;
    bool cut = false;
    int64_t error = -1;
    {
        CQV_MivoDevicePlotterGeneric d(&m_Model);
        cut = Cut(d);
        error = d.GetError();
    }
    EXPECT_EQ(pclose(reader), 0);
    EXPECT_TRUE(cut) << error;
    const std::string network = PlotterReadFile(received);
    EXPECT_EQ(network.size(), serial.size());
    EXPECT_TRUE(network == serial);
}

}  // namespace
