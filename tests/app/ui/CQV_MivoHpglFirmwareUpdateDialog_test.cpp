// The firmware window with a driver whose check and transfer the test controls: the
// file is checked before anything is sent, the transfer runs on the worker behind a
// progress window whose Cancel stops it, and each end is told in words.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/ui/cutter/CQV_MivoHpglFirmwareUpdateDialog.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

namespace firmware_update_test {

using mivora_test::VisibleWindowNamed;

// Takes files that start with "MIVOFW"; sends them in chunks of 64 bytes, one chunk
// each 20 ms, stopping on the progress's cancel or at the chunk the test names.
class FirmwareTestDevice : public CQV_MivoDevice {
public:
    // Each call adds to m_nChecks, refused files included, so a test can tell whether the window
    // asked the driver at all. m_File is replaced on acceptance alone; a refusal leaves the
    // earlier bytes in place.
    bool CheckFirmwareFile(const CQV_Path& path) override
    {
        ++m_nChecks;
        std::ifstream in(path.GetPathString(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With position 0, rfind looks at the start of the string and nowhere else, so this is a
        // prefix test. A file that can't be opened reads as an empty string, gives npos and is
        // refused too.
        if (bytes.rfind("MIVOFW", 0) != 0)
            return false;
        m_File = bytes;
        return true;
    }
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        m_bOpened = true;
        return true;
    }
    // Walks m_File in steps of 64. The good file has 6 + 64 * 40 = 2566 bytes, so the loop makes
    // 41 rounds and takes at least 820 ms, long enough for a test to press Cancel midway.
    // OpenForControl must have run before it, or even a complete transfer ends in false.
    bool SendFirmware() override
    {
        m_WorkerThread = std::this_thread::get_id();
        for (size_t at = 0; at < m_File.size(); at += 64) {
            // The flag is read before each chunk, so a Cancel takes effect after at most the one
            // sleep already under way.
            if (m_pProgress && m_pProgress->m_bCancelled)
                return false;
            // The default of -1 switches this off. With 5 the loop stops at offset 320, when five
            // chunks have gone out.
            if (m_nFailAtChunk >= 0 && int64_t(at / 64) == m_nFailAtChunk)
                return false;
            // The last chunk is short: at offset 2560 just 6 bytes remain, which gives 2566.
            // Without the min the count would end at 2624 and no longer equal the file's size.
            m_nSent = at + std::min<size_t>(64, m_File.size() - at);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_bOpened;
    }
    bool Disconnect() override
    {
        m_bDisconnected = true;
        return true;
    }
    std::string m_File;
    // Atomic because the worker writes it while the test's thread polls it during the transfer.
    // The plain members beside it are read by the tests after the modal run has returned.
    std::atomic<size_t> m_nSent{0};
    int64_t m_nFailAtChunk = -1;
    int m_nChecks = 0;
    bool m_bOpened = false;
    bool m_bDisconnected = false;
    std::thread::id m_WorkerThread;
};

class FirmwareUpdateTest : public ::testing::Test {
protected:
    // The application object has to exist before a widget is made, and the string bundle has to be
    // loaded because the tests compare window titles and message texts. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        m_Good = m_Temp.path + "/cutter.bin";
        m_Bad = m_Temp.path + "/picture.bin";
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before a window opens the file.
        std::ofstream(m_Good, std::ios::binary) << "MIVOFW" << std::string(64 * 40, '\x13');
        std::ofstream(m_Bad, std::ios::binary) << "\x89PNG not firmware";
    }
    static std::string Shown(QWidget* w, const char* name)
    {
        auto* label = w->findChild<QLabel*>(name);
        return label ? label->text().toStdString() : "<none>";
    }
    static bool Enabled(QWidget* w, const char* name)
    {
        auto* button = w->findChild<QAbstractButton*>(name);
        return button && button->isEnabled();
    }
    // DoModal blocks until the window ends, so the steps must have been added beforehand; they act
    // on the windows while it runs. AllDone then catches a step whose window did not appear, and
    // Waiting goes into the failure text.
    int64_t Run(CQV_MivoHpglFirmwareUpdateDialog& dialog, mivora_test::WindowSteps& steps)
    {
        const int64_t code =
            dialog.DoModal(QV_GetAppInstance(), CQV_MivoHpglFirmwareUpdateDialog::kController, nullptr, 2236, nullptr);
        steps.Stop();
        EXPECT_TRUE(steps.AllDone()) << steps.Waiting();
        return code;
    }
    static QWidget* FirmwareWindow() { return VisibleWindowNamed(CQV_MivoHpglFirmwareUpdateDialog::kController); }
    static QWidget* ProgressWindow() { return VisibleWindowNamed("CQVNS_MivoProgressWindowController"); }

    mivora_test::TempDir m_Temp;
    std::string m_Good, m_Bad;
    CQV_MivoCutter_Foison m_Cutter;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

TEST_F(FirmwareUpdateTest, ARefusedFileLeavesUpdateDisabledAndSaysWhy)
{
    FirmwareTestDevice device;
    CQV_MivoHpglFirmwareUpdateDialog dialog(nullptr, &m_Cutter, &device, nullptr);
    // Each flag starts as the opposite of what is expected, so a step that didn't run fails the
    // checks below.
    bool updateAtStart = true, updateAfterGood = false, updateAfterBad = true;
    std::string pathAfterGood, pathAfterBad, title;
    mivora_test::WindowSteps steps;
    steps.Add("window", FirmwareWindow, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        updateAtStart = Enabled(w, "bUpd");
        // One answer for each press of bBin. The good file goes first so that the bad one has to
        // take back an Update button that was already enabled and a path already shown.
        m_Panels.Queue({m_Good, m_Bad, ""});
        mivora_test::ClickShown(w, "bBin");
        updateAfterGood = Enabled(w, "bUpd");
        pathAfterGood = Shown(w, "sBin");
        mivora_test::ClickShown(w, "bBin");
        updateAfterBad = Enabled(w, "bUpd");
        pathAfterBad = Shown(w, "sBin");
        // A cancelled panel changes nothing.
        mivora_test::ClickShown(w, "bBin");
        w->grab().save("firmware_update.png");
        mivora_test::ClickShown(w, "bCancel");
    });
    EXPECT_EQ(Run(dialog, steps), int64_t(QV_FourCC("not!")));
    EXPECT_EQ(title, "Update Firmware");
    EXPECT_FALSE(updateAtStart);
    EXPECT_TRUE(updateAfterGood);
    EXPECT_EQ(pathAfterGood, m_Good);
    EXPECT_FALSE(updateAfterBad);
    EXPECT_EQ(pathAfterBad, "");
    // Three presses but two checks: the cancelled panel has no file to hand to the driver.
    EXPECT_EQ(device.m_nChecks, 2);
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Error");
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("not firmware that the connected cutter takes"), std::string::npos);
    EXPECT_FALSE(device.m_bOpened) << "nothing is sent before Update";
    ASSERT_GE(m_Panels.GetAsked().size(), 1u);
    EXPECT_EQ(m_Panels.GetAsked()[0].extensions.front(), "bin");
}

TEST_F(FirmwareUpdateTest, TheTransferRunsOnTheWorkerAndEndsInWords)
{
    const struct {
        const char* name;
        int64_t failAt;
        bool cancel;
        int64_t code;
        const char* words;
    } cases[] = {
        {"sent", -1, false, int64_t(QV_FourCC("ok  ")), "The firmware was sent"},
        {"failed", 5, false, int64_t(QV_FourCC("not!")), "The firmware could not be sent"},
        {"cancelled", -1, true, int64_t(QV_FourCC("not!")), "The firmware update was cancelled"},
    };
    for (const auto& c : cases) {
        // Device and window are made anew for each case, so the sent count, the flags and the
        // thread id don't carry over. The cutter is shared by the cases, which is why its line
        // settings are written again below.
        FirmwareTestDevice device;
        device.m_nFailAtChunk = c.failAt;
        m_Cutter.GetSettings()->m_Serial.nFlowControl = QV_FLOW_XONXOFF;
        m_Cutter.GetSettings()->m_Serial.nReadTimeout = 500;
        m_Boxes.ClearShown();
        CQV_MivoHpglFirmwareUpdateDialog dialog(nullptr, &m_Cutter, &device, nullptr);
        QElapsedTimer cancelClock;
        qint64 cancelTook = -1;
        mivora_test::WindowSteps steps;
        steps.Add("window", FirmwareWindow, [&](QWidget* w) {
            m_Panels.Queue({m_Good});
            mivora_test::ClickShown(w, "bBin");
            mivora_test::ClickShown(w, "bUpd");
            EXPECT_FALSE(Enabled(w, "bUpd")) << c.name;
        });
        steps.Add("progress", ProgressWindow, [&](QWidget* w) {
            if (!c.cancel)
                return;
            // Well into the transfer, Cancel as the user presses it.
            mivora_test::PumpUntil([&] { return device.m_nSent > 64 * 4; }, 5000);
            cancelClock.start();
            mivora_test::ClickShown(w, "bCancel");
            mivora_test::PumpUntil([&] { return !dialog.IsUpdating(); }, 5000);
            // Stays at -1 if the step didn't get this far, which the lower bound of 0 below turns
            // into a failure.
            cancelTook = cancelClock.elapsed();
        });
        // A sent file ends the window; after any other end it stays for another try.
        if (c.code != int64_t(QV_FourCC("ok  ")))
            steps.Add("end", [&] { return dialog.IsUpdating() || m_Boxes.GetCount() == 0 ? nullptr : FirmwareWindow(); },
                      [&](QWidget* w) {
                          // The finder above returns null while the transfer runs and until a
                          // message has been shown, so this step can't mistake the window's state
                          // before the transfer for the one after it.
                          EXPECT_TRUE(Enabled(w, "bUpd")) << c.name << ": the user may try again";
                          mivora_test::ClickShown(w, "bCancel");
                      });
        EXPECT_EQ(Run(dialog, steps), c.code) << c.name;
        ASSERT_EQ(m_Boxes.GetCount(), 1u) << c.name;
        EXPECT_NE(m_Boxes.GetShown()[0].text.find(c.words), std::string::npos) << c.name << ": " << m_Boxes.GetShown()[0].text;
        EXPECT_NE(device.m_WorkerThread, std::this_thread::get_id()) << c.name;
        // Disconnect is due after a failed or cancelled transfer as well, not just after a
        // complete one.
        EXPECT_TRUE(device.m_bOpened && device.m_bDisconnected) << c.name;
        if (c.cancel) {
            EXPECT_GE(cancelTook, 0);
            EXPECT_LT(cancelTook, 1000) << "Cancel stopped the transfer within a second";
            EXPECT_LT(device.m_nSent, device.m_File.size());
        }
        if (c.failAt < 0 && !c.cancel)
            EXPECT_EQ(device.m_nSent, device.m_File.size());
        // The line is put back as it was.
        EXPECT_EQ(m_Cutter.GetSettings()->m_Serial.nFlowControl, QV_FLOW_XONXOFF) << c.name;
        EXPECT_EQ(m_Cutter.GetSettings()->m_Serial.nReadTimeout, 500) << c.name;
    }
}

TEST_F(FirmwareUpdateTest, AShippedDriverRefusesEveryFileInWords)
{
    // The test owns the device and the window gets a bare pointer. Declared before the dialog, the
    // device is destroyed after it.
    std::unique_ptr<CQV_MivoDevice> device(m_Cutter.CreateDevice());
    ASSERT_NE(device, nullptr);
    CQV_MivoHpglFirmwareUpdateDialog dialog(nullptr, &m_Cutter, device.get(), nullptr);
    bool update = true;
    mivora_test::WindowSteps steps;
    steps.Add("window", FirmwareWindow, [&](QWidget* w) {
        // This is the file FirmwareTestDevice accepts, so the refusal here comes from the cutter's
        // own driver and not from the window.
        m_Panels.Queue({m_Good});
        mivora_test::ClickShown(w, "bBin");
        update = Enabled(w, "bUpd");
        mivora_test::ClickShown(w, "bCancel");
    });
    Run(dialog, steps);
    EXPECT_FALSE(update);
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("Nothing was sent"), std::string::npos);
}

} // namespace firmware_update_test
