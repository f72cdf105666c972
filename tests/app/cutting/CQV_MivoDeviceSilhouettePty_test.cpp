// The GPGL drivers over a real serial line: a fake cutter on a pseudo-terminal answers
// the status query and the mark searches from a script, and a silent one lets the
// bounded waits and Cancel end them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_Graphtec.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/drivers/CQV_MivoDeviceGraphtec.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "tests/support/FakeGpglCutter.h"

namespace {

// Runs a driver against the fake cutter through the same list, settings and port path that a
// serial model uses. Opened makes the driver, and TearDown takes apart in reverse what SetUp and
// Opened built.
template <class Model, class Driver>
class GpglLineTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_Line.IsReady());
        // The scale is static and so outlives the test. Zero takes the pauses out of these tests,
        // and TearDown puts back 1 for those that follow.
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Line.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        m_Document.m_MatWidth = m_Document.m_MatHeight = 12000;
    }
    void TearDown() override
    {
        // The driver goes first because it was made by the model and uses it. The model is a
        // member of the fixture, so the list has to let go of it before the fixture is destroyed.
        m_pDriver.reset();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
    }
    Driver& Opened()
    {
        m_pDriver.reset(static_cast<Driver*>(m_Model.CreateDevice()));
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns a
        // reference.
        EXPECT_TRUE(m_pDriver->OpenForControl(&m_Document, &m_Progress));
        m_pDriver->m_nSearchMarginMs = 1500;
        // The high scan speed makes the travel part of a search wait very small, which leaves the
        // margin of 1500 ms as nearly the whole wait.
        m_pDriver->m_nScanUnitsPerSecond = 1000000;
        return *m_pDriver;
    }

    FakeGpglCutter m_Line;
    Model m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoData m_Document{nullptr};
    CQV_MivoProgress m_Progress;
    std::unique_ptr<Driver> m_pDriver;
};

using SilhouetteLineTest = GpglLineTest<CQV_MivoCutter_Silhouette, CQV_MivoDeviceSilhouette>;
using GraphtecLineTest = GpglLineTest<CQV_MivoCutter_Graphtec, CQV_MivoDeviceGraphtec>;

double SecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(SilhouetteLineTest, StatusAndSearchReplies)
{
    struct Case {
        const char* name;
        std::initializer_list<std::string> replies;
        bool found;
    };
    // A reply has to begin with a space to count as a search result. In the last row the bare 0 is
    // passed over and the next reply, a space and zeros, ends the search.
    const Case cases[] = {
        {"a space and zeros", {" 0,0\x03"}, true},
        {"a one", {" 1\x03"}, false},
        {"no space yet keeps the search polling", {"0\x03", " 0,0\x03"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoDeviceSilhouette& d = Opened();
        EXPECT_TRUE(d.WaitReady());
        // The script is set after WaitReady, so the status query cannot use up a reply meant for
        // the search.
        m_Line.Script(c.replies);
        EXPECT_EQ(d.SearchRegMarks(2), c.found);
        d.CloseJob();
    }
}

TEST_F(SilhouetteLineTest, SilentCutterEndsTheWaitsWithinTheirBounds)
{
    m_Line.m_bSilent = true;
    CQV_MivoDeviceSilhouette& d = Opened();
    d.m_nStatusWaitMs = 500;
    // The wait is set to 500 ms and the limit is 2 seconds, which leaves room for a slow machine
    // but still catches a wait without an end.
    EXPECT_LT(SecondsOf([&] { EXPECT_FALSE(d.WaitReady()); }), 2.0);
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_NO_REPLY);
    // Travel and the 1.5 s margin.
    EXPECT_LT(SecondsOf([&] { EXPECT_FALSE(d.SearchRegMarks(2)); }), 4.0);
}

TEST_F(SilhouetteLineTest, CancelEndsTheWaitWithinHalfASecond)
{
    m_Line.m_bSilent = true;
    CQV_MivoDeviceSilhouette& d = Opened();
    // With a margin of 60 seconds the search cannot run out by itself in time, so a quick return
    // has to come from Cancel.
    d.m_nSearchMarginMs = 60000;
    std::thread user([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_Progress.m_bCancelled = true;
    });
    const double seconds = SecondsOf([&] { EXPECT_FALSE(d.SearchRegMarks(2)); });
    user.join();
    // The cancel comes after 0.3 seconds and the wait may last 0.5 more, so the whole call has to
    // end within 0.8.
    EXPECT_LT(seconds, 0.3 + 0.5);
}

TEST_F(GraphtecLineTest, AlternatingQueriesOverTheLine)
{
    struct Case {
        const char* name;
        std::initializer_list<std::string> replies;
        bool found;
    };
    // The second query has to be answered by 2. With the replies 8, 0, 0 the search fails although
    // the last reply is the same 0 that ends the good row.
    const Case cases[] = {
        {"8, 2, then 0", {" 8\x03", " 2\x03", " 0\x03"}, true},
        {"without the 2", {" 8\x03", " 0\x03", " 0\x03"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoDeviceGraphtec& d = Opened();
        m_Line.Script(c.replies);
        EXPECT_EQ(d.SearchRegMarks(0), c.found);
        d.CloseJob();
    }
}
