// The CP210x and CDC lines found the way the program finds them (libudev, the
// kernel's module folder) in a umockdev testbed: a USB device with the chip's ids and
// a tty below it, whose node is a pseudo-terminal. Runs under umockdev-wrapper.
// The lines are not opened here: umockdev's preloaded library answers TIOCEXCL on the
// tty nodes it emulates with ENOTTY (tcgetattr passes), so the serial line's exclusive
// open fails. Their settings are read back on a plain pseudo-terminal in
// CQV_SerialChipDevices_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <cerrno>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <umockdev.h>

#include "toolkit/devices/CQV_FtdiDevices.h"
#include "toolkit/devices/CQV_SerialChipDevices.h"

namespace {

class UmockdevLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::string(getenv("LD_PRELOAD") ? getenv("LD_PRELOAD") : "").find("umockdev-preload"), std::string::npos)
            << "run under umockdev-wrapper";
        m_pBed = umockdev_testbed_new();
        ASSERT_NE(m_pBed, nullptr);
    }
    void TearDown() override
    {
        for (int fd : m_Leaders)
            close(fd);
        if (m_pBed)
            g_object_unref(m_pBed);
    }
    // A USB device with the ids and, below it, its tty "name" bound to the driver.
    void AddChip(const char* vendor, const char* product, const char* productName, const char* name,
                 const char* driver)
    {
        // In the form umockdev-record writes; a tty node without contents becomes a
        // pseudo-terminal whose other end the test holds.
        const std::string node = std::string("/dev/") + name;
        const std::string port = "/devices/pci0000:00/usb1/1-" + std::to_string(m_Leaders.size() + 1);
        const std::string description = "P: " + port + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n" +
                                        "A: idVendor=" + vendor + "\nA: idProduct=" + product +
                                        "\nA: product=" + productName + "\n\n"
                                        "P: " + port + "/" + name + "/tty/" + name + "\n"
                                        "N: " + name + "\nE: SUBSYSTEM=tty\nE: DEVNAME=" + node + "\n";
        GError* error = nullptr;
        ASSERT_TRUE(umockdev_testbed_add_from_string(m_pBed, description.c_str(), &error))
            << (error ? error->message : "");
        const int leader = umockdev_testbed_get_dev_fd(m_pBed, node.c_str());
        ASSERT_GE(leader, 0);
        m_Leaders.push_back(leader);
        // The kernel driver the chip needs, as the module folder shows it.
        const std::string module = std::string(umockdev_testbed_get_root_dir(m_pBed)) + "/sys/module/" + driver;
        ASSERT_EQ(g_mkdir_with_parents(module.c_str(), 0755), 0);
    }

    UMockdevTestbed* m_pBed = nullptr;
    std::vector<int> m_Leaders;  // the device ends of the tty nodes
};

}  // namespace

TEST_F(UmockdevLine, ChipsAreFoundByTheirIdsThroughUdev)
{
    AddChip("10c4", "ea60", "CP2102 USB to UART Bridge Controller", "ttyUSB0", "cp210x");
    AddChip("04d8", "000a", "CDC RS-232 Emulation Demo", "ttyACM0", "cdc_acm");
    struct Case {
        const char* name;
        bool cdc;
        int64_t vendor, product;
        const char* found;  // the node, or null
    };
    const Case cases[] = {
        {"CP210x by its ids", false, 0x10c4, 0xea60, "/dev/ttyUSB0"},
        {"CDC 04D8:000A by its ids", true, 0x04D8, 0x000A, "/dev/ttyACM0"},
        {"a CP210x product not present", false, 0x10c4, 0xea61, nullptr},
        {"a CDC vendor not present", true, 0x04D9, 0x000A, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_SerialChipLine> line;
        if (c.cdc)
            line = std::make_unique<CQV_UsbDeviceCdc>();
        else
            line = std::make_unique<CQV_SiliconLabsCP210>();
        EXPECT_EQ(line->Open(c.vendor, c.product, ""), c.found != nullptr);
        if (c.found) {
            EXPECT_EQ(std::string(line->GetPortRecord().strPath.GetString()), c.found);
        }
    }
}

TEST_F(UmockdevLine, Cp210xIsNotFoundWithoutItsKernelDriver)
{
    AddChip("04d8", "000a", "CDC RS-232 Emulation Demo", "ttyACM0", "cdc_acm");
    AddChip("10c4", "ea60", "CP2102 USB to UART Bridge Controller", "ttyUSB0", "cp210x_elsewhere");
    CQV_SiliconLabsCP210 chip;
    EXPECT_FALSE(chip.IsDriverLoaded());
    EXPECT_FALSE(chip.Open(0x10c4, 0xea60, ""));
}
