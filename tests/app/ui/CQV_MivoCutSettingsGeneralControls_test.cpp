// The older general cut controls in their host window: the connection test against a
// fake cutter on a pseudo-terminal that answers, one that stays silent and a port that
// is not there, each told in words within the time-out; one test at a time, no Cut
// while it runs, and a window closed mid-test joins its worker.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoCutSettingsDialog.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// The commands of a test move as the cutter reads them: HP-GL statements ended by
// ';', with the '!' statements of the line's own set.
std::vector<std::string> OlderTestMoveStatements(const std::string& bytes)
{
    std::vector<std::string> out;
    std::string statement;
    for (char c : bytes) {
        if (c == ';') {
            if (!statement.empty())
                out.push_back(statement);
            statement.clear();
        } else if (c != '\r' && c != '\n' && c != '\x1b') {
            statement += c;
        }
    }
    return out;
}

bool PumpFor(const std::function<bool()>& done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

class OlderConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Line.IsReady());
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pCutter = new CQV_MivoCutter_Dovrel();
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        UseLine(m_Line.Path());
        m_pDriver = std::make_unique<CQV_MivoDeviceDovrelKarto>(m_pCutter);
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 160));
        m_Objects.emplace_back(shape);
        m_Jobs.m_CutByColor.SetObjects({shape});
        m_nSavedTimeout = CQV_MivoCutSettingsGeneralControls::s_nConnectionTestTimeoutMs;
    }
    void TearDown() override
    {
        CQV_MivoCutSettingsGeneralControls::s_nConnectionTestTimeoutMs = m_nSavedTimeout;
        m_Jobs.Clear();
        m_Jobs.m_CutByColor.Clear();
        m_pDriver.reset();
        m_pList->Remove(m_pCutter, true);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    void UseLine(const std::string& path)
    {
        CQV_MivoCutterSettings& s = *m_pCutter->GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = path.c_str();
        s.m_Serial.nFlowControl = 0;
    }
    // The host window with the connection rows, run with the step inside it.
    void RunWindow(const std::function<void(CQV_MivoCutSettingsDialog&, QWidget*)>& step)
    {
        auto dialog = std::make_unique<CQV_MivoCutSettingsDialog>(&m_Document, &m_Jobs, m_pDriver.get());
        dialog->m_nFeatures |= CQV_MivoCutSettingsDialog::kConnectionList | CQV_MivoCutSettingsDialog::kPorts;
        CQV_MivoCutSettingsDialog* d = dialog.get();
        QTimer::singleShot(0, [d, &step] {
            step(*d, d->GetDialogImpl() ? d->GetDialogImpl()->GetWidget() : nullptr);
            if (!d->IsEnded())
                d->EndDialog(int64_t(QV_FourCC("not!")));
        });
        d->Run(nullptr);
        // Released at once: its controls join a test still running.
        dialog.reset();
    }
    bool TextSaid(const char* words) const
    {
        for (const auto& shown : m_Boxes.GetShown())
            if (shown.text.find(words) != std::string::npos)
                return true;
        return false;
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    FakeKartoCutter m_Line;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoCutter_Dovrel* m_pCutter = nullptr;  // the list's
    std::unique_ptr<CQV_MivoDeviceDovrelKarto> m_pDriver;
    CQV_MivoData m_Document{nullptr};
    CUT_JOB_LIST m_Jobs;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
    int64_t m_nSavedTimeout = 0;
};

}  // namespace

// A cutter that answers: the test move reaches it and the window says it answered.
// Meanwhile a second test and Cut are refused, and the test button is disabled.
TEST_F(OlderConnectionTest, AnsweringCutterGetsTheTestMoveAndASecondTestAndCutWait)
{
    bool second = true, buttonOn = true, cutEnded = true, running = false;
    RunWindow([&](CQV_MivoCutSettingsDialog& d, QWidget* w) {
        ASSERT_TRUE(d.RunConnectionTest());
        running = Mivo_IsConnectionTestRunning();
        second = d.RunConnectionTest();
        if (auto* b = w ? w->findChild<QAbstractButton*>("bTst") : nullptr)
            buttonOn = b->isEnabled();
        d.OnCut();
        cutEnded = d.IsEnded();
        EXPECT_TRUE(PumpFor([&] { return TextSaid("answered"); }, 8000));
    });
    EXPECT_TRUE(running);
    EXPECT_FALSE(second) << "one test at a time";
    EXPECT_FALSE(buttonOn) << "the test button waits for the test";
    EXPECT_FALSE(cutEnded) << "no Cut while the test holds the port";
    EXPECT_TRUE(TextSaid("connection test is running"));
    EXPECT_FALSE(Mivo_IsConnectionTestRunning());
    // What the cutter read: a short move out and back, then the page end.
    const std::vector<std::string> got = OlderTestMoveStatements(m_Line.ReceivedWhenQuiet());
    std::ostringstream all;
    for (const std::string& s : got)
        all << s << ";";
    const std::vector<std::string> head(got.begin(), got.begin() + std::min<size_t>(got.size(), 2));
    EXPECT_EQ(head, (std::vector<std::string>{"IN", "SP1"})) << all.str();
    bool out = false, back = false, end = false;
    for (const std::string& s : got) {
        out = out || (s.rfind("PU", 0) == 0 && s != "PU0,0");
        back = back || (out && s == "PU0,0");
        end = end || s == "PG";
    }
    EXPECT_TRUE(out && back && end) << all.str();
}

// A cutter that stays silent is given up within the time-out and said so.
TEST_F(OlderConnectionTest, SilentCutterIsToldWithinTheTimeout)
{
    m_Line.m_bSilent = true;
    CQV_MivoCutSettingsGeneralControls::s_nConnectionTestTimeoutMs = 500;
    const auto start = std::chrono::steady_clock::now();
    RunWindow([&](CQV_MivoCutSettingsDialog& d, QWidget*) {
        ASSERT_TRUE(d.RunConnectionTest());
        EXPECT_TRUE(PumpFor([&] { return TextSaid("did not answer"); }, 8000));
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_FALSE(Mivo_IsConnectionTestRunning());
}

// A port that is not there: the cutter could not be reached.
TEST_F(OlderConnectionTest, MissingPortIsToldInWords)
{
    UseLine("/dev/mivora-no-such-line");
    RunWindow([&](CQV_MivoCutSettingsDialog& d, QWidget*) {
        ASSERT_TRUE(d.RunConnectionTest());
        EXPECT_TRUE(PumpFor([&] { return TextSaid("could not be reached"); }, 8000));
    });
    EXPECT_EQ(m_Line.Received(), "");
}

// Closing the window while its test waits on a silent cutter joins the worker before
// the controls and the driver go.
TEST_F(OlderConnectionTest, ClosingMidTestJoinsTheWorker)
{
    m_Line.m_bSilent = true;
    CQV_MivoCutSettingsGeneralControls::s_nConnectionTestTimeoutMs = 60000;
    bool running = false;
    const auto start = std::chrono::steady_clock::now();
    RunWindow([&](CQV_MivoCutSettingsDialog& d, QWidget*) {
        ASSERT_TRUE(d.RunConnectionTest());
        // The worker is waiting on the line when the window closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        running = Mivo_IsConnectionTestRunning();
        d.EndDialog(int64_t(QV_FourCC("not!")));
    });
    EXPECT_TRUE(running);
    EXPECT_FALSE(Mivo_IsConnectionTestRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the wait was cancelled";
    // What the posted window and report would have done is dropped with the controls.
    PumpFor([] { return false; }, 200);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
    m_pDriver.reset();
}
