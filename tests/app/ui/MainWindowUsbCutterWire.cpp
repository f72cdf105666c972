// The speed and force set in the cut window of the running program reach a cutter on
// USB: a fake of the libusb calls takes the library's place in this program only and
// plays the cutter's USB bridge, keeping what its bulk endpoint received. The KNK's
// words are read by its dialect: "US<s>;VS<s>;" and "!FS<f>;".
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_Knk.h"
#include "tests/app/ui/SliderCutTest_p.h"
#include "tests/support/ReceivedWhenQuiet.h"
#include "tests/toolkit/devices/FakeLibUsb_p.h"
#include "toolkit/devices/QV_DevicePort.h"

namespace main_window_usb_cutter_wire {

// The KNK's USB bridge (vendor 4348, product 5537) as the only device on the bus; the
// job's bytes are read once the cut is over.
class FakeUsbLine {
public:
    FakeUsbLine()
    {
        FakeUsbReset();
        FakeUsbDevice bridge;
        bridge.vendor = 0x4348;
        bridge.product = 0x5537;
        bridge.productName = "USB2.0-Print";
        // The bridge answers each 64-byte packet with XON before it takes the next.
        bridge.replies.assign(20000, std::string("\x11"));
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        g_Usb.devices = {bridge};
    }
    bool IsReady() const { return true; }
    // No path: the connection finds the cutter on the bus.
    const std::string& Path() const { return m_Path; }
    std::string Received() const
    {
        std::lock_guard<std::mutex> hold(g_Usb.lock);
        return g_Usb.devices.empty() ? std::string() : g_Usb.devices[0].received;
    }
    std::string ReceivedWhenQuiet() const
    {
        return mivora_test::ReceivedWhenQuiet([this] { return Received(); });
    }

private:
    std::string m_Path;
};

struct UsbCase {
    const char* name;
    int model;  // of the KNK list
    int speed, force;
};

class MainWindowUsbCutterWire : public mivora_test::SliderCutTestOn<FakeUsbLine>,
                                public ::testing::WithParamInterface<UsbCase> {};

TEST_P(MainWindowUsbCutterWire, SpeedAndForceOfTheWindowAreOnTheBulkEndpoint)
{
    const UsbCase& c = GetParam();
    auto* knk = new CQV_MivoCutter_Knk();
    knk->SetModelIndex(c.model);
    StartWithDesignAndCutter(knk);
    CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
    s.m_nConnectionKind = QV_PORT_USB;
    mivora_test::Moved moved;
    m_ShotName = c.name;
    ASSERT_TRUE(CutWithSliders(c.speed, c.force, moved));
    EXPECT_TRUE(moved.speedOffered);
    EXPECT_TRUE(moved.forceOffered);
    EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string());
    const std::string bytes = m_Line.ReceivedWhenQuiet();
    // The Groove-E and the Maxx count 50 mm/s a step.
    const std::vector<int> us = mivora_test::Values(bytes, "US"), vs = mivora_test::Values(bytes, "VS"),
                           fs = mivora_test::Values(bytes, "!FS");
    ASSERT_FALSE(vs.empty()) << bytes;
    ASSERT_FALSE(fs.empty()) << bytes;
    EXPECT_EQ(vs.front(), 50 * c.speed) << bytes;
    EXPECT_EQ(fs.front(), c.force) << bytes;
    ASSERT_FALSE(us.empty()) << bytes;
    EXPECT_EQ(us.front(), 50 * c.speed) << bytes;
    EXPECT_NE(bytes.find(";:H A L0 ECN U PA;"), std::string::npos) << bytes;
    EXPECT_GE(FakeUsbCount("open"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Models, MainWindowUsbCutterWire,
                         ::testing::Values(UsbCase{"KnkGrooveEOnUsb", 0, 4, 120}, UsbCase{"KnkMaxxOnUsb", 1, 7, 60}),
                         [](const ::testing::TestParamInfo<UsbCase>& i) { return std::string(i.param.name); });

} // namespace main_window_usb_cutter_wire
