// Help > USB Drivers in the real main window with a fake pkexec on PATH that keeps
// its arguments: the shipped rule is installed and the rules reloaded, each argument
// passed on its own; no model chosen, a declined question and Cancel run nothing, and
// a refused pkexec says how to do it by hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/ui/cutter/CQV_MivoInstallUsbDriverDialog.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

using mivora_test::ClickShown;
using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_usb_driver {

constexpr const char* kWindow = "CQVNS_MivoInstallUsbDriverWindowController";

class MainWindowUsbDriver : public mivora_test::RunningAppTest {
protected:
    void SetUp() override
    {
        RunningAppTest::SetUp();
        m_Log = m_Bin.path + "/calls.log";
        const char* path = std::getenv("PATH");
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned. An unset PATH is kept as "", so TearDown restores it as empty.
        m_OldPath = path ? path : "";
        setenv("PATH", (m_Bin.path + ":" + m_OldPath).c_str(), 1);
        // Comes after m_Log is set, since the log's path is written into the script text.
        WriteFakePkexec(0);
    }
    void TearDown() override
    {
        setenv("PATH", m_OldPath.c_str(), 1);
        RunningAppTest::TearDown();
    }
    // Each call's arguments one a line, then a line "--" that ends the call.
    void WriteFakePkexec(int exitCode)
    {
        const std::string script = m_Bin.path + "/pkexec";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete before it is made executable or run. Rewriting replaces the script, but its
        // calls append to the same log. The quoted "$@" keeps an argument with spaces on one line.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_Log
                              << "'; done\necho -- >> '" << m_Log << "'\nexit " << exitCode << "\n";
        chmod(script.c_str(), 0755);
    }
    // Starts with one open call, and each "--" closes it and opens another, so the last entry is
    // always an unfinished one and is dropped: two logged calls give three entries, then two. If
    // pkexec never ran there is no log, the loop reads nothing, and the result is empty.
    std::vector<std::vector<std::string>> Calls()
    {
        std::vector<std::vector<std::string>> calls(1);
        std::ifstream in(m_Log);
        std::string line;
        while (std::getline(in, line)) {
            if (line == "--")
                calls.emplace_back();
            else
                calls.back().push_back(line);
        }
        calls.pop_back();
        return calls;
    }
    static void ChooseModel(QWidget* w, const char* name)
    {
        auto* combo = w->findChild<QComboBox*>("mMod");
        ASSERT_NE(combo, nullptr);
        const int item = combo->findText(name);
        // Above 0 rules out both -1, name not found, and 0, the "<Choose Model>" entry.
        ASSERT_GT(item, 0) << name;
        combo->setCurrentIndex(item);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand.
        emit combo->activated(item);
    }

    mivora_test::TempDir m_Bin;
    std::string m_Log, m_OldPath;
    mivora_test::ScriptedMessageBoxes m_Boxes;
};

TEST_F(MainWindowUsbDriver, InstallRunsTheRuleAndTheReloadEachArgumentOnItsOwn)
{
    StartRunningApp();
    std::vector<std::string> models;
    std::string status, title;
    WindowSteps steps;
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* combo = w->findChild<QComboBox*>("mMod");
        for (int i = 0; combo && i < combo->count(); ++i)
            models.push_back(combo->itemText(i).toStdString());
        ChooseModel(w, "KNK");
        auto* label = w->findChild<QLabel*>("sSta");
        status = label ? label->text().toStdString() : "";
        w->grab().save("usb_driver_window.png");
        // Queued before the click, so the answer is waiting when the question opens.
        m_Boxes.Queue({QV_RESULT_OK});
        ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mUsb"), steps));
    EXPECT_EQ(title, "USB Drivers");
    // Sixteen models plus the placeholder at index 0.
    ASSERT_EQ(models.size(), 17u);
    EXPECT_EQ(models[0], "<Choose Model>");
    EXPECT_EQ(models[3], "Hesket Wendo");
    EXPECT_FALSE(status.empty());
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    const std::string rule = CQV_MivoInstallUsbDriverDialog::ShippedRulePath();
    // Comparing whole vectors catches arguments that were joined or split as well as wrong ones.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"install", "-m", "0644", rule, "/etc/udev/rules.d/70-mivora-cutters.rules"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"udevadm", "control", "--reload"}));
    std::ifstream shipped(rule);
    EXPECT_TRUE(shipped.good()) << rule;
    ASSERT_EQ(m_Boxes.GetCount(), 2u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("administrator's password"), std::string::npos);
    EXPECT_NE(m_Boxes.GetShown()[1].text.find("Unplug the cutter"), std::string::npos);
}

TEST_F(MainWindowUsbDriver, NoModelADeclinedQuestionAndCancelRunNothing)
{
    StartRunningApp();
    WindowSteps steps;
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        ClickShown(w, "bOk");  // no model chosen
        ChooseModel(w, "Roland");
        m_Boxes.Queue({QV_RESULT_NOT});
        ClickShown(w, "bOk");  // the question declined
        ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mUsb"), steps));
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(m_Boxes.GetCount(), 2u);
    EXPECT_EQ(m_Boxes.GetShown()[0].text, "Choose your cutter's model in the list first, then press Install.");
    EXPECT_NE(m_Boxes.GetShown()[1].text.find("Install it now?"), std::string::npos);
}

TEST_F(MainWindowUsbDriver, ARefusedPkexecSaysHowToDoItByHand)
{
    StartRunningApp();
    // Replaces the succeeding script from SetUp. The script logs before it exits, so the refused
    // call still counts as one below.
    WriteFakePkexec(126);
    WindowSteps steps;
    steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        ChooseModel(w, "HobbyCut");
        m_Boxes.Queue({QV_RESULT_OK});
        ClickShown(w, "bOk");
    });
    // The finder returns null until two boxes have been shown, the question and the refusal, so
    // Cancel is not clicked before the failure has been reported.
    steps.Add("refusal told", [&]() -> QWidget* { return m_Boxes.GetCount() >= 2 ? VisibleWindowNamed(kWindow) : nullptr; },
              [&](QWidget* w) { ClickShown(w, "bCancel"); });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mUsb"), steps));
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u) << "nothing after the refused step";
    ASSERT_EQ(m_Boxes.GetCount(), 2u);
    const std::string text = m_Boxes.GetShown()[1].text;
    EXPECT_NE(text.find("could not be installed"), std::string::npos) << text;
    EXPECT_NE(text.find("sudo udevadm control --reload"), std::string::npos) << text;
    EXPECT_NE(text.find("dialout"), std::string::npos) << text;
    EXPECT_NE(text.find(CQV_MivoInstallUsbDriverDialog::ShippedRulePath()), std::string::npos) << text;
}

} // namespace main_window_usb_driver

TEST(UsbDriverModels, EditionFourListsItsTwoModelsAndTheChipsAreKnown)
{
    EXPECT_STREQ(CQV_MivoInstallUsbDriverDialog::InstallerOf(3), "InstallUARTBridgeDriver.app");
    EXPECT_STREQ(CQV_MivoInstallUsbDriverDialog::InstallerOf(8), "RolandDriver_Install.app");
    EXPECT_STREQ(CQV_MivoInstallUsbDriverDialog::InstallerOf(4), "InstallCH341Driver.app");
    EXPECT_STREQ(CQV_MivoInstallUsbDriverDialog::InstallerOf(7), "InstallCH341Driver.app");
    EXPECT_EQ(CQV_MivoInstallUsbDriverDialog::ChipVendorOf(5), 0x0403u);
    // Model 8 has no chip vendor; DeviceAccess answers kAccessUnknown for that 0, as the next test
    // shows.
    EXPECT_EQ(CQV_MivoInstallUsbDriverDialog::ChipVendorOf(8), 0u);
}

TEST(UsbDriverModels, DeviceAccessIsReadFromTheDeviceTree)
{
    mivora_test::TempDir root;
    const std::string dev = root.path + "/dev";
    const std::string usb = root.path + "/sys/bus/usb/devices/1-2";
    // The directories must exist first, because ofstream creates files but not their parents.
    ASSERT_EQ(std::system(("mkdir -p '" + usb + "/1-2:1.0/ttyUSB0' '" + dev + "'").c_str()), 0);
    std::ofstream(usb + "/idVendor") << "0403\n";
    std::ofstream(usb + "/busnum") << "1\n";
    std::ofstream(usb + "/devnum") << "5\n";
    using D = CQV_MivoInstallUsbDriverDialog;
    EXPECT_EQ(D::DeviceAccess(0x1a86, root.path + "/sys", dev), D::kAccessNotConnected);
    // The vendor matches and the tree names ttyUSB0, but dev has no such file, which counts as
    // denied; creating it below turns the answer to granted.
    EXPECT_EQ(D::DeviceAccess(0x0403, root.path + "/sys", dev), D::kAccessDenied) << "no node yet";
    std::ofstream(dev + "/ttyUSB0") << "";
    EXPECT_EQ(D::DeviceAccess(0x0403, root.path + "/sys", dev), D::kAccessGranted);
    EXPECT_EQ(D::DeviceAccess(0, root.path + "/sys", dev), D::kAccessUnknown);
}
