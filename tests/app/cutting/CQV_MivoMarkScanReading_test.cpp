// Automatic mark reading through the driver interface over a real serial line: a fake
// sensor cutter on a pseudo-terminal (tests/support/fake_mark_sensor.py) reports the
// designed marks moved by a known map plus noise; the reading lands in the slots of
// the document's orientation and the correction agrees with the map and with a numpy
// least-squares fit of the same points. Failed readings leave the correction alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "MarkScanTestDriver_p.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_FoisonKoala.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/drivers/CQV_MivoDeviceKoala.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// The shipped KOALA driver, its sheet extents in reach. Its clock can run faster, so
// that the bound of a silent cutter (the sheet's travel at the slowest speed, plus the
// margin) passes in under a second.
class MarkScanKoala : public CQV_MivoDeviceKoala {
public:
    using CQV_MivoDeviceHpglGeneric::MarkSheetExtents;
    int64_t ClockMs() override { return CQV_MivoDeviceKoala::ClockMs() * m_nClockScale; }
    // Runs the clock so fast that the scan's bound passes after `realMs`.
    void BoundTheScanTo(int64_t realMs)
    {
        double ex = 0, ey = 0;
        MarkSheetExtents(&ex, &ey);
        m_nClockScale = std::max<int64_t>(1, MarkScanLimitMs(0, 0, ex, ey) / realMs);
    }
    int64_t m_nClockScale = 1;
};

constexpr double kScanTurnDegrees = 1.0;
constexpr double kScanScale = 1.003;
constexpr double kScanShiftX = 30.0, kScanShiftY = -20.0;  // device units
constexpr double kScanNoise = 1.0;                         // device units, each axis
// The noise and the cutter's whole-unit replies.
constexpr double kScanPointError = kScanNoise + 0.5;

std::string MarkScanScriptPath() { return std::string(MIVORA_SOURCE_DIR) + "/tests/support/fake_mark_sensor.py"; }

// The fake cutter process: started with its script, it tells the follower path of its
// pseudo-terminal on its first line.
class FakeMarkSensorProcess {
public:
    bool Start(const std::string& script, const std::string& received)
    {
        int out[2];
        if (pipe(out) != 0)
            return false;
        m_Pid = fork();
        if (m_Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string path = MarkScanScriptPath();
            execl("/usr/bin/python3", "python3", path.c_str(), "serve", script.c_str(), received.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char line[256] = {};
        const bool got = in && fgets(line, sizeof line, in);
        if (in)
            fclose(in);
        m_Path = line;
        while (!m_Path.empty() && (m_Path.back() == '\n' || m_Path.back() == '\r'))
            m_Path.pop_back();
        return got && !m_Path.empty();
    }
    ~FakeMarkSensorProcess()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    const std::string& Path() const { return m_Path; }

private:
    pid_t m_Pid = -1;
    std::string m_Path;
};

struct MarkScanPoint {
    double x, y;
};

double MarkScanJsonValue(const std::string& json, const char* key)
{
    const std::string k = std::string("\"") + key + "\": ";
    const size_t at = json.find(k);
    return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + k.size(), nullptr);
}

void PrepareMarkReadingModel(CQV_MivoCutter_FoisonKoala&) {}
// The camera reads the marks of mark type 11.
void PrepareMarkReadingModel(CQV_MivoCutter_KnkForce& model) { model.m_Settings.m_nRegMarkType = 11; }

// One reading's world: the cutter as the current one, its automatic set built around
// a rectangle, the fake cutter and the driver on its line.
template <class Model, class Driver>
class MarkReadingBench {
public:
    MarkReadingBench()
    {
        PrepareMarkReadingModel(m_Model);
        CQV_MivoDevice::s_nSleepScale = 0;
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        m_pSet = dynamic_cast<CQV_MivoRegMarks*>(m_Model.GetRegMarks());
        Mivo_ResetRegMarksTransform();
    }
    ~MarkReadingBench()
    {
        m_pDriver.reset();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_ResetRegMarksTransform();
    }

    // A page holding a rectangle 4 inches wide, the marks built around it.
    void MakeDocument(int orientation, double height = 2.0)
    {
        ASSERT_NE(m_pSet, nullptr);
        m_pDocument = std::make_unique<CQV_MivoData>(nullptr);
        m_pDocument->m_Orientation = orientation;
        m_pDocument->m_MatWidth = m_pDocument->m_MatHeight = 12000;
        auto* page = new CQV_MivoPage(m_pDocument.get());
        m_pDocument->AddPage(page);
        m_pDocument->SetCurrentPageObject(page);
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 3 * 96, 6 * 96, (3 + height) * 96));
        shape->UpdateBounds();
        page->AddObject(shape, 0, nullptr);
        ASSERT_TRUE(m_pSet->BuildMarks(m_pDocument.get(), page));
        m_Designed[0] = {m_pSet->m_fTopLeftX, m_pSet->m_fTopLeftY};
        m_Designed[1] = {m_pSet->m_fTopRightX, m_pSet->m_fTopRightY};
        m_Designed[2] = {m_pSet->m_fBottomRightX, m_pSet->m_fBottomRightY};
        m_Designed[3] = {m_pSet->m_fBottomLeftX, m_pSet->m_fBottomLeftY};
        m_Centre = {(m_Designed[0].x + m_Designed[2].x) / 2, (m_Designed[0].y + m_Designed[2].y) / 2};
    }

    // The corner where the map puts a designed mark.
    MarkScanPoint Moved(const MarkScanPoint& p) const
    {
        const double r = kScanTurnDegrees * M_PI / 180.0;
        const double dx = (p.x - m_Centre.x) * kScanScale, dy = (p.y - m_Centre.y) * kScanScale;
        return {dx * std::cos(r) + dy * std::sin(r) + m_Centre.x + kScanShiftX,
                -dx * std::sin(r) + dy * std::cos(r) + m_Centre.y + kScanShiftY};
    }

    // Starts the fake cutter answering in `mode` and opens the driver on its line.
    void StartCutter(const char* mode)
    {
        double ex = 0, ey = 0, ox = 0, oy = 0;
        MarkScanKoala sensor;
        sensor.BindCutter(&m_Model);
        sensor.BindJob(m_pDocument.get(), nullptr, nullptr);
        sensor.MarkSheetExtents(&ex, &ey);
        CameraMarkTestDriver camera;
        camera.BindCutter(&m_Model);
        camera.BindJob(m_pDocument.get(), nullptr, nullptr);
        camera.GetFarCorner(&ox, &oy);
        char script[2048];
        std::snprintf(script, sizeof script,
                      "{\"mode\": \"%s\", \"vertical\": %s, \"ex\": %.6f, \"ey\": %.6f, \"ox\": %.6f, \"oy\": %.6f,"
                      " \"noise\": %.3f, \"seed\": 7,"
                      " \"designed\": [[%.6f, %.6f], [%.6f, %.6f], [%.6f, %.6f], [%.6f, %.6f]],"
                      " \"map\": {\"centre\": [%.6f, %.6f], \"scale\": %.6f, \"turn\": %.6f, \"shift\": [%.3f, %.3f]}}",
                      mode, m_pDocument->m_Orientation == 1 ? "true" : "false", ex, ey, ox, oy, kScanNoise, m_Designed[0].x,
                      m_Designed[0].y, m_Designed[1].x, m_Designed[1].y, m_Designed[2].x, m_Designed[2].y,
                      m_Designed[3].x, m_Designed[3].y, m_Centre.x, m_Centre.y, kScanScale, kScanTurnDegrees,
                      kScanShiftX, kScanShiftY);
        ASSERT_TRUE(m_Cutter.Start(m_Dir.Write("script.json", script), m_Dir.File("received")));
        CQV_MivoCutterSettings& s = *m_Model.GetSettings();
        s.m_ConnectionMask |= QV_CONN_SERIAL;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Cutter.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        m_pDriver = std::make_unique<Driver>();
        ASSERT_TRUE(m_pDriver->OpenForControl(m_pDocument.get(), &m_Progress));
    }

    std::string Received() const
    {
        std::string text;
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            FILE* f = std::fopen(m_Dir.File("received").c_str(), "rb");
            text.clear();
            if (f) {
                char buffer[512];
                size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                    text.append(buffer, n);
                std::fclose(f);
            }
            if (text.find(":OZ;") != std::string::npos)
                break;
        }
        return text;
    }

    mivora_test::TempDir m_Dir;
    FakeMarkSensorProcess m_Cutter;
    Model m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoRegMarks* m_pSet = nullptr;
    std::unique_ptr<CQV_MivoData> m_pDocument;
    CQV_MivoProgress m_Progress;
    std::unique_ptr<Driver> m_pDriver;
    MarkScanPoint m_Designed[4] = {};
    MarkScanPoint m_Centre = {};
};

using MarkScanBench = MarkReadingBench<CQV_MivoCutter_FoisonKoala, MarkScanKoala>;
using CameraMarkBench = MarkReadingBench<CQV_MivoCutter_KnkForce, CameraMarkTestDriver>;

// The reading holds the moved marks in their slots (read position 4 within `fourthError`),
// and the correction - computed here unless the driver did - agrees with the map and
// with numpy's least-squares fit of the same points within what the noise allows; the
// cutter's point mapping then puts the designed corners onto the moved marks.
template <class Bench>
void ExpectReadingFollowsTheMap(Bench& b, double pointError, bool computed, double fourthError = 0)
{
    // Read position k holds the moved designed corner k (top-left, top-right,
    // bottom-right, bottom-left), whichever corner the cutter started from.
    MarkScanPoint read[4];
    b.m_pSet->GetReadPosition1(&read[0].x, &read[0].y);
    b.m_pSet->GetReadPosition2(&read[1].x, &read[1].y);
    b.m_pSet->GetReadPosition3(&read[2].x, &read[2].y);
    b.m_pSet->GetReadPosition4(&read[3].x, &read[3].y);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const MarkScanPoint m = b.Moved(b.m_Designed[k]);
        const double error = k == 3 && fourthError > 0 ? fourthError : pointError;
        EXPECT_NEAR(read[k].x, m.x, error);
        EXPECT_NEAR(read[k].y, m.y, error);
    }

    double u = 0, v = 0;
    u = static_cast<double>(b.m_Model.GetSettings()->m_nUnitsPerInchX);
    v = static_cast<double>(b.m_Model.GetSettings()->m_nUnitsPerInchY);
    if (!computed) {
        ASSERT_TRUE(b.m_pSet->ComputeTransform(b.m_pDocument.get()));
    }
    const QV_REGMARKS_TRANSFORM t = g_MivoRegMarksTransform;

    // What the noise allows: two points of a distance each off by up to the point
    // error in both axes.
    const double width = std::hypot(b.m_Designed[1].x - b.m_Designed[0].x, b.m_Designed[1].y - b.m_Designed[0].y);
    const double height = std::hypot(b.m_Designed[2].x - b.m_Designed[1].x, b.m_Designed[2].y - b.m_Designed[1].y);
    const double spread = 2 * std::sqrt(2.0) * pointError;
    const double scaleXTol = spread / width, scaleYTol = spread / height;
    const double turnTol = spread / width * 180.0 / M_PI;
    const double shiftTol = pointError * std::sqrt(2.0);
    EXPECT_NEAR(t.scaleX, kScanScale, scaleXTol);
    EXPECT_NEAR(t.scaleY, kScanScale, scaleYTol);
    EXPECT_NEAR(t.rotation, kScanTurnDegrees, turnTol);
    EXPECT_NEAR(t.offsetX * u, kScanShiftX, shiftTol);
    EXPECT_NEAR(t.offsetY * v, kScanShiftY, shiftTol);
    EXPECT_NEAR(t.originX * u, b.m_Centre.x, 1e-6);
    EXPECT_NEAR(t.originY * v, b.m_Centre.y, 1e-6);
    // The map is well outside the tolerances, so a correction that missed it fails.
    EXPECT_GT(kScanScale - 1.0, 2 * scaleYTol);
    EXPECT_GT(kScanTurnDegrees, 10 * turnTol);

    // numpy's least-squares affine fit of the same points.
    char points[1024];
    std::snprintf(points, sizeof points,
                  "{\"designed\": [[%f, %f], [%f, %f], [%f, %f], [%f, %f]],"
                  " \"read\": [[%f, %f], [%f, %f], [%f, %f], [%f, %f]], \"centre\": [%f, %f]}",
                  b.m_Designed[0].x, b.m_Designed[0].y, b.m_Designed[1].x, b.m_Designed[1].y, b.m_Designed[2].x,
                  b.m_Designed[2].y, b.m_Designed[3].x, b.m_Designed[3].y, read[0].x, read[0].y, read[1].x, read[1].y,
                  read[2].x, read[2].y, read[3].x, read[3].y, b.m_Centre.x, b.m_Centre.y);
    int status = -1;
    const std::string fit = mivora_test::RunCommand(
        "/usr/bin/python3 '" + MarkScanScriptPath() + "' fit '" + b.m_Dir.Write("points.json", points) + "'", &status);
    ASSERT_EQ(status, 0) << fit;
    EXPECT_NEAR(MarkScanJsonValue(fit, "scale_x"), t.scaleX, 2 * scaleXTol) << fit;
    EXPECT_NEAR(MarkScanJsonValue(fit, "scale_y"), t.scaleY, 2 * scaleYTol) << fit;
    EXPECT_NEAR(MarkScanJsonValue(fit, "turn"), t.rotation, 2 * turnTol) << fit;
    EXPECT_NEAR(MarkScanJsonValue(fit, "shift_x"), t.offsetX * u, 2 * shiftTol) << fit;
    EXPECT_NEAR(MarkScanJsonValue(fit, "shift_y"), t.offsetY * v, 2 * shiftTol) << fit;
    EXPECT_NEAR(MarkScanJsonValue(fit, "turn"), kScanTurnDegrees, turnTol) << fit;

    // The cutter's point mapping puts every designed corner onto its moved mark.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        // The designed corner as a document point, taken to the cutter as every cut point is.
        double x = 0, y = 0;
        b.m_Model.ToDeviceCoordinates(&x, &y, b.m_Designed[k].x / u * 96.0, b.m_Designed[k].y / v * 96.0);
        const MarkScanPoint m = b.Moved(b.m_Designed[k]);
        const double reach = std::hypot(b.m_Designed[k].x - b.m_Centre.x, b.m_Designed[k].y - b.m_Centre.y);
        EXPECT_NEAR(x, m.x, shiftTol + reach * (scaleYTol + turnTol * M_PI / 180.0));
        EXPECT_NEAR(y, m.y, shiftTol + reach * (scaleYTol + turnTol * M_PI / 180.0));
    }
}

}  // namespace

TEST(MarkScanReading, ReadingAgreesWithTheMapAndALeastSquaresFit)
{
    struct Case {
        const char* name;
        int orientation;
    };
    const Case cases[] = {{"horizontal document", 0}, {"vertical document", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkScanBench b;
        b.MakeDocument(c.orientation);
        b.StartCutter("answer");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        MarkScanKoala& d = *b.m_pDriver;
        ASSERT_TRUE(d.StartRegMarkScan(b.m_pSet));
        ASSERT_TRUE(d.ReadRegMarks(b.m_pSet)) << d.GetError();
        EXPECT_NE(b.Received().find(":TB;SN1,1;!1:0,0;!2:"), std::string::npos);

        ExpectReadingFollowsTheMap(b, kScanPointError, false);
    }
}

TEST(MarkScanReading, FailedReadingsLeaveTheCorrectionAlone)
{
    struct Case {
        const char* name;
        const char* mode;
        // The error the reading leaves: none for a reply it refused, 13 for silence.
        int64_t error;
    };
    const Case cases[] = {
        {"a reply that does not parse", "garbled", MIVO_DEVICE_ERR_NONE},
        {"no closing reply", "no_ok", MIVO_DEVICE_ERR_NO_REPLY},
        {"a closing reply other than OK", "not_ok", MIVO_DEVICE_ERR_NONE},
        {"the sensor found no mark", "not_found", MIVO_DEVICE_ERR_NONE},
        {"a silent cutter", "silent", MIVO_DEVICE_ERR_NO_REPLY},
    };
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    CQV_String words;
    words.LoadString(MarkReadingTestLine::kMarksNotReadText);
    ASSERT_GT(words.GetLength(), 20u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkScanBench b;
        b.MakeDocument(0);
        b.StartCutter(c.mode);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        MarkScanKoala& d = *b.m_pDriver;
        d.BoundTheScanTo(800);
        // An earlier correction that the failed reading must keep.
        Mivo_SetRegMarksTransform(0.1, -0.2, 1.01, 0.99, 0.5, 3.0, 4.0);
        const QV_REGMARKS_TRANSFORM before = g_MivoRegMarksTransform;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(d.ReadRegMarks(b.m_pSet));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 0.8 + 0.5);
        EXPECT_EQ(d.GetError(), c.error);
        EXPECT_STREQ(b.m_Progress.GetStatus().GetString(), words.GetString());
        // Nothing of the failed reading can be taken for a reading.
        EXPECT_FALSE(b.m_pSet->ComputeTransform(b.m_pDocument.get()));
        const QV_REGMARKS_TRANSFORM after = g_MivoRegMarksTransform;
        EXPECT_EQ(after.offsetX, before.offsetX);
        EXPECT_EQ(after.offsetY, before.offsetY);
        EXPECT_EQ(after.scaleX, before.scaleX);
        EXPECT_EQ(after.scaleY, before.scaleY);
        EXPECT_EQ(after.rotation, before.rotation);
        EXPECT_EQ(after.originX, before.originX);
        EXPECT_EQ(after.originY, before.originY);
    }
}

TEST(MarkScanReading, CancelEndsTheWaitWithinHalfASecond)
{
    MarkScanBench b;
    b.MakeDocument(1);
    b.StartCutter("silent");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    MarkScanKoala& d = *b.m_pDriver;
    std::thread user([&b] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        b.m_Progress.m_bCancelled = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(d.ReadRegMarks(b.m_pSet));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    user.join();
    EXPECT_LT(seconds, 0.3 + 0.5);
    EXPECT_EQ(d.GetError(), kMivoDeviceErrCancelled);
}

// The KNK Force's camera: from the mark the user put it on, it finds the others where
// the same shift puts them; the correction agrees with the map and the numpy fit. A
// camera that loses the second mark ends with error 28, the first mark kept, the
// others not read and no correction; a silent cutter ends within the time limit.
TEST(MarkScanReading, CameraFindsTheMarksFromTheOneTheUserFound)
{
    constexpr double kCameraPointError = kScanNoise + 1.0;  // noise and the whole units taken
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        CameraMarkBench b;
        // Taller: the camera's readings are coarser, and the map must still stand out.
        b.MakeDocument(orientation, 4.0);
        b.StartCutter("answer");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The camera sits where the pointer does: the readings need no further shift.
        CQV_MivoCutterSettings& s = *b.m_Model.GetSettings();
        b.m_pDriver->m_nCameraOffsetX = s.m_nLaserOffsetX;
        b.m_pDriver->m_nCameraOffsetY = s.m_nLaserOffsetY;
        const MarkScanPoint found = b.Moved(b.m_Designed[2]);
        b.m_pSet->SetReadPosition3(found.x + 20, found.y - 15);
        ASSERT_TRUE(b.m_pDriver->StartRegMarkScan(b.m_pSet)) << b.m_pDriver->GetError();
        EXPECT_EQ(b.m_pDriver->m_nFound, 3);
        EXPECT_NE(b.Received().find("DETECT "), std::string::npos);
        ExpectReadingFollowsTheMap(b, kCameraPointError, true, 3 * kCameraPointError);
    }
    struct Case {
        const char* name;
        const char* mode;
        int found;
    };
    for (const Case& c : {Case{"the second mark is lost", "camera_second_lost", 1}, Case{"a silent cutter", "silent", 0}}) {
        SCOPED_TRACE(c.name);
        CameraMarkBench b;
        b.MakeDocument(0);
        b.StartCutter(c.mode);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        b.m_pDriver->m_nReplyLimitMs = 500;
        const MarkScanPoint found = b.Moved(b.m_Designed[2]);
        b.m_pSet->SetReadPosition3(found.x, found.y);
        b.m_pSet->SetReadPosition1(-1, -1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(b.m_pDriver->StartRegMarkScan(b.m_pSet));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
        EXPECT_EQ(b.m_pDriver->GetError(), CameraMarkTestDriver::kCameraMarksNotFound);
        EXPECT_EQ(b.m_pDriver->m_nFound, c.found);
        double x = 0, y = 0;
        b.m_pSet->GetReadPosition1(&x, &y);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
        const QV_REGMARKS_TRANSFORM t = g_MivoRegMarksTransform;
        EXPECT_EQ(t.scaleX, 1.0);
        EXPECT_EQ(t.rotation, 0.0);
        EXPECT_EQ(t.offsetX, 0.0);
    }
}
