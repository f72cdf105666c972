/*
 * Runs the mark-reading windows of the print-and-cut job by clicking their buttons and checks the
 * points read, the correction stored and what the cutter is sent. KartoReadRun starts a window's
 * modal loop and feeds it a list of steps from a timer, so a test body is mostly a list of clicks
 * followed by expectations. The first fixture talks through the real driver to a fake cutter on a
 * serial path and checks bytes; the second replaces the driver's port calls by a recorder and
 * checks the list of calls. Offsets, cut rotation and the marks' correction are process-wide
 * state, so the fixtures set them before a test and the windows change the correction during it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoPrint2Cut.h"
#include "app/bridges/CQV_MivoWindowOutlets.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoReading.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "tests/support/FakeKartoCutter.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/MainThreadPace.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/QV_CutOffsets.h"
#include "tests/support/ui/WaitForEvents.h"

namespace {

// Slot numbers of the corners. In the arrays of marks slot n has its x at 2n and its y at 2n+1, so
// the bottom-right mark is at indexes 6 and 7.
enum { kTL = 0, kTR = 1, kBL = 2, kBR = 3 };

// The designed marks, page frame, device units: top-left, top-right, bottom-left, bottom-right.
const double kDesigned[8] = {1000, 1000, 5000, 1000, 1000, 4000, 5000, 4000};

// Where the printed sheet really lies: turned by 1 degree, 0.5 % larger, shifted.
struct KartoReadMap {
    double scale = 1.005, degrees = 1.0, dx = 120, dy = -80;
    // Turns first, then scales, then shifts, and the shift itself is not scaled. The designed
    // point (1000, 1000) becomes x = 1.005 * (999.85 - 17.45) + 120 = 1107.31 and y = 1.005 *
    // (17.45 + 999.85) - 80 = 942.39.
    void Apply(double x, double y, double* ox, double* oy) const
    {
        // The trigonometric functions take radians, so the 1 degree is converted to 0.01745 first.
        const double t = degrees * M_PI / 180.0;
        *ox = scale * (x * std::cos(t) - y * std::sin(t)) + dx;
        *oy = scale * (x * std::sin(t) + y * std::cos(t)) + dy;
    }
};

// Finds a button by its object name among the window's descendants and clicks it. The assertions
// leave this helper but not the caller: a missing button marks the test as failed, and the steps
// that follow still run.
void KartoReadClick(QWidget* w, const char* name)
{
    // KartoReadRun passes a null widget when the dialog has no implementation at that moment.
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    // A disabled button ignores click(), so a step that clicks one leaves the window as it was and
    // shows up later as a wrong step number or result.
    button->click();
}

// Runs the steps on the window's modal run, each once no driver call is waiting.
template <class Dialog>
int64_t KartoReadRun(Dialog& dialog, const char* controller, std::vector<std::function<void(QWidget*)>> steps)
{
    // Progress through the steps. It is held by shared pointers because a timer can still be
    // pending, with its own copy of the closure, after this function has returned.
    struct State {
        std::vector<std::function<void(QWidget*)>> steps;
        size_t next = 0;
    };
    // The closure holds both the state and the pointer to itself, since it has to hand itself to
    // the next timer. That makes a cycle, which is undone after DoModal returns.
    auto s = std::make_shared<State>();
    s->steps = std::move(steps);
    auto next = std::make_shared<std::function<void()>>();
    *next = [s, next, &dialog] {
        // Checked before the dialog is touched: a timer that fires late must not reach a dialog
        // that may already be destroyed.
        if (s->next >= s->steps.size())
            return;
        // While a driver call is out the same step is tried again 10 ms later. Without this a
        // click would reach the window in the middle of the previous one's work, and the step
        // numbers read by the tests would be those from before the answer.
        if (dialog.IsWaiting() || dialog.GetWorker().IsBusy()) {
            QTimer::singleShot(10, *next);
            return;
        }
        // Each step is taken from the list once; the next timer is set after the step returns, so
        // two steps do not overlap even when a click runs an event loop of its own.
        const size_t i = s->next++;
        // The widget is asked for anew at each step instead of being kept, as the window does not
        // exist yet when the steps are handed over.
        s->steps[i](dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr);
        QTimer::singleShot(10, *next);
    };
    // Set before DoModal because that call blocks until the window ends; the timer fires once an
    // event loop is running.
    QTimer::singleShot(0, *next);
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), controller, nullptr, 2152, nullptr);
    // Marks the steps as used up, so a timer still pending returns at its first check, and then
    // empties the stored function to break the cycle. Emptying it alone would not stop the pending
    // timer, which runs its own copy.
    s->next = s->steps.size();
    *next = nullptr;
    // The code the window ended with: the tests expect "ok  " for an accepted reading and "not!"
    // for Cancel.
    return code;
}

// The least-squares similarity (scale, turn, shift) from designed to measured points,
// as numpy fits it from the slots given: all four designed points mapped by the fit,
// x y pairs.
std::vector<double> KartoReadNumpyFit(const double* designed, const double* measured, const std::vector<int>& which)
{
    // The streams write six significant digits, so 1107.3073 reaches the script as 1107.31. That
    // is far finer than the 8 units the comparison allows.
    std::ostringstream d, m, picked;
    for (int i = 0; i < 8; ++i) {
        d << (i ? "," : "") << designed[i];
        m << (i ? "," : "") << measured[i];
    }
    for (size_t i = 0; i < which.size(); ++i)
        picked << (i ? "," : "") << which[i];
    // The unknowns are a, b, c, d in u = a*x - b*y + c and v = b*x + a*y + d, where a and b are
    // the scale times the cosine and the sine of the turn. Each chosen point gives two equations:
    // two points fix the four unknowns exactly, while four points give eight equations and a true
    // least-squares fit. The last line maps the four designed points whichever were chosen.
    const std::string script =
        "import numpy as np\n"
        "d=np.array([" + d.str() + "]).reshape(4,2)\n"
        "m=np.array([" + m.str() + "]).reshape(4,2)\n"
        "A=[];b=[]\n"
        "for i in [" + picked.str() + "]:\n"
        "  (x,y),(u,v)=d[i],m[i]\n"
        "  A.append([x,-y,1,0]);b.append(u)\n"
        "  A.append([y,x,0,1]);b.append(v)\n"
        "p=np.linalg.lstsq(np.array(A),np.array(b),rcond=None)[0]\n"
        "for x,y in d: print(p[0]*x-p[1]*y+p[2], p[1]*x+p[0]*y+p[3])\n";
    mivora_test::TempDir temp;
    const std::string path = temp.path + "/fit.py";
    // If the script cannot be written, python fails on the missing path and the result below is
    // empty. The file is closed before the run so that the buffered text is on disk.
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    int status = -1;
    std::istringstream out(mivora_test::RunCommand("/usr/bin/python3 " + path, &status));
    std::vector<double> fitted;
    double v = 0;
    // Reads numbers until the end of the output or the first word that is not a number.
    while (out >> v)
        fitted.push_back(v);
    // A python that fails, for instance because numpy is not installed, gives an empty vector and
    // not a partial fit. The caller asserts on eight values before it indexes them.
    return status == 0 ? fitted : std::vector<double>{};
}

// First-generation fixture: a cutter model set to the serial path of a fake cutter, with the real
// driver on top. A test gives the marks with Design, places the reported head with HeadOverMark or
// directly, and clicks through the window.
class KartoRead1Test : public ::testing::Test {
protected:
    // The order matters in two places: the fake must be ready before its path is put into the
    // settings, and the model must be in the user list before it can be made current. A failed
    // assertion here skips the test body, but gtest still runs TearDown.
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        ASSERT_TRUE(m_Cutter.IsReady());
        // A static of the driver class, so it reaches other devices of the process too; TearDown
        // sets it to 1 again.
        CQV_MivoDevice::s_nSleepScale = 0;
        Mivo_SetCutOffsetX(0);
        Mivo_SetCutOffsetY(0);
        // The two offsets differ in size and sign, so one that is dropped, exchanged or taken the
        // wrong way changes the numbers: with the spot on (1000, 1000) the head has to report
        // (1030, 980).
        Mivo_SetPointerOffsetX(30);
        Mivo_SetPointerOffsetY(-20);
        Mivo_SetCutRotation(0, 6.0, 6.0);
        // The correction is a global that an accepted reading overwrites. Left in place it would
        // move the points of the next test.
        Mivo_ResetRegMarksTransform();
        // The list is looked up before it is created, since an earlier test may have left one
        // behind.
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        // The list is given the address of a fixture member, which is why TearDown has to take it
        // out again.
        m_pList->Add(&m_Model);
        m_pList->SetCurrent(&m_Model);
        CQV_MivoCutterSettings& s = m_Model.m_Settings;
        s.m_nConnectionKind = QV_PORT_SERIAL;
        s.GetPortOfKind(QV_PORT_SERIAL)->strPath = m_Cutter.Path().c_str();
        s.m_Serial.nFlowControl = 0;
        s.m_nCutMode = CQV_MivoCutterSettings::CUTMODE_WYSIWYG;
        // How long the driver waits for a reply. The tests with a silent cutter change it, up to
        // make room for a Cancel or down to reach the end of the wait quickly.
        m_Device.m_nQueryReplyMs = 3000;
        // One included colour group: there is something to cut.
        m_Jobs.m_CutByColor.m_ColorGroups.m_Groups.push_back(new CQV_MivoCutByColor::CUT_COLOR);
        // Checks the cast once here, so that Design can use the marks without a test for null.
        ASSERT_NE(Marks(), nullptr);
    }
    // Undoes what reaches beyond the fixture: the open port, the entry in the cutter list, the
    // static of the driver class, the pointer offsets and the correction.
    void TearDown() override
    {
        m_Device.CloseJob();
        m_pList->Remove(&m_Model, false);
        CQV_MivoDevice::s_nSleepScale = 1;
        Mivo_SetPointerOffsetX(0);
        Mivo_SetPointerOffsetY(0);
        Mivo_ResetRegMarksTransform();
    }
    // Gives null when the model's marks are of another class.
    CQV_MivoRegMarksDovrelKarto* Marks() { return dynamic_cast<CQV_MivoRegMarksDovrelKarto*>(m_Model.GetRegMarks()); }
    // Takes the corners as x y pairs in slot order. The type decides which marks are read: with 0
    // the first and the last, with 1 or 2 a third one between them. The other corners are stored
    // all the same.
    void Design(int32_t type, const double* d)
    {
        CQV_MivoRegMarksDovrelKarto* marks = Marks();
        marks->SetType(type);
        marks->m_fTopLeftX = d[0];
        marks->m_fTopLeftY = d[1];
        marks->m_fTopRightX = d[2];
        marks->m_fTopRightY = d[3];
        marks->m_fBottomLeftX = d[4];
        marks->m_fBottomLeftY = d[5];
        marks->m_fBottomRightX = d[6];
        marks->m_fBottomRightY = d[7];
    }
    // The fake reports the head where the laser spot meets the printed mark of a slot.
    void HeadOverMark(int orientation, int slot, const KartoReadMap& map, int64_t noiseX, int64_t noiseY)
    {
        // The page point is where the map put the mark, and the head frame is the cutter's own
        // view of it. For a vertical document the two agree: slot 0 lies at (1107.31, 942.39), so
        // with noise (2, -1) the fake reports 1107 + 30 + 2 = 1139 and 942 - 20 - 1 = 921. Taking
        // the offset off again, the window should read (1109, 941).
        double px = 0, py = 0, hx = 0, hy = 0;
        map.Apply(kDesigned[2 * slot], kDesigned[2 * slot + 1], &px, &py);
        Mivo_KartoHeadFromPage(1, orientation, Mivo_KartoHeadFrameWidth(&m_Model), px, py, &hx, &hy);
        m_Cutter.m_nHeadX = int64_t(std::lround(hx)) + Mivo_GetPointerOffsetX() + noiseX;
        m_Cutter.m_nHeadY = int64_t(std::lround(hy)) + Mivo_GetPointerOffsetY() + noiseY;
    }

    // The laser spot (offset 30, -20) over the designed top-left mark, then Next.
    std::function<void(QWidget*)> HeadAtFirstMark()
    {
        // Holds for a vertical document, where head and page frame agree. The closure keeps the
        // fixture's address and runs while the test is still in KartoReadRun.
        return [this](QWidget* w) {
            m_Cutter.m_nHeadX = 1030;
            m_Cutter.m_nHeadY = 980;
            KartoReadClick(w, "bNxt");
        };
    }

    // The driver is built from the address of the model, so the model has to be declared before
    // it.
    FakeKartoCutter m_Cutter;
    CQV_MivoCutter_Dovrel m_Model;
    CQV_MivoCutterList* m_pList = nullptr;
    CQV_MivoDeviceDovrelKarto m_Device{&m_Model};
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoData m_Data{nullptr};
    CUT_JOB_LIST m_Jobs;
    PRINT2CUT_PASS_STATE m_Reading;
};

} // namespace

// The marks of a sheet laid in turned, scaled and shifted, read with up to 2 units of
// noise: the read and completed points, the correction and the cut that follows
// agree with the map and with numpy's least-squares fit of the same points.
TEST_F(KartoRead1Test, ReadingTheMarksGivesTheCorrectionOfTheMovedSheet)
{
    const KartoReadMap map;
    // One row for each mark read, in the order of reading and not by slot; with two marks the
    // third row is left out.
    const int64_t noise[3][2] = {{2, -1}, {-2, 2}, {1, -2}};
    for (int32_t type : {0, 1, 2}) {
        for (int orientation : {1, 0}) {
            const std::string name = "type " + std::to_string(type) + (orientation ? " vertical" : " horizontal");
            Design(type, kDesigned);
            m_Data.m_Orientation = orientation;
            Mivo_ResetRegMarksTransform();
            // A reading with bRead set opens the window at its last step, so every pass starts
            // from a blank one.
            m_Reading = PRINT2CUT_PASS_STATE();
            m_Cutter.ClearReceived();
            // The step numbers the window should go through. Step 1 is the first mark and step 4
            // the last; type 1 adds step 2 and type 2 adds step 3, which gives 1 4, 1 2 4 and 1 3
            // 4.
            std::vector<int64_t> readSteps = {1};
            if (type != 0)
                readSteps.push_back(type + 1);
            readSteps.push_back(4);
            mivora_test::ScriptedMessageBoxes boxes;
            CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
            std::vector<int64_t> seen;
            // The first Next leaves the introduction, and the steps added below read one mark
            // each.
            std::vector<std::function<void(QWidget*)>> steps = {[&](QWidget* w) { KartoReadClick(w, "bNxt"); }};
            // The index is captured by value because the loop variable is gone by the time the
            // step runs. The other names live until the end of the pass, after the modal run, and
            // can be captured by reference.
            for (size_t i = 0; i < readSteps.size(); ++i)
                steps.push_back([&, i](QWidget* w) {
                    seen.push_back(dialog.GetStep());
                    // Which corner a step reads depends on the orientation, so the step number is
                    // turned into a slot before the head is placed.
                    HeadOverMark(orientation, Mivo_KartoMeasuredSlot(int(readSteps[i]), orientation), map,
                                 noise[i][0], noise[i][1]);
                    KartoReadClick(w, "bNxt");
                });
            // A way out if the last mark is refused: without it the modal loop would go on with no
            // step left to end it. The check on the code below shows that the window ended by
            // itself.
            steps.push_back([&](QWidget* w) { KartoReadClick(w, "bCancel"); });
            const int64_t code = KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController, steps);
            ASSERT_EQ(code, int64_t(QV_FourCC("ok  "))) << name;
            EXPECT_EQ(seen, readSteps) << name;
            EXPECT_EQ(boxes.GetCount(), 0u) << name;

            // Each read point lies where the map put its mark; the completed corner too.
            const double* measured = dialog.GetMeasured();
            // With three marks read the fourth corner is worked out, so the four slots hold
            // values. With two marks just the two slots read do, and the other two must stay out
            // of the checks and of the fit.
            std::vector<int> used = {0, 1, 2, 3};
            if (type == 0)
                used = {Mivo_KartoMeasuredSlot(1, orientation), Mivo_KartoMeasuredSlot(4, orientation)};
            for (int slot : used) {
                double x = 0, y = 0;
                map.Apply(kDesigned[2 * slot], kDesigned[2 * slot + 1], &x, &y);
                // The limit is wider than the 2 units of noise because the worked-out corner
                // gathers the errors of the points it comes from, and the head is rounded to whole
                // units.
                EXPECT_NEAR(measured[2 * slot], x, 6.0) << name << " slot " << slot;
                EXPECT_NEAR(measured[2 * slot + 1], y, 6.0) << name << " slot " << slot;
                // Compared exactly: what is stored for the cut must be the very values the window
                // holds, with no rounding on the way.
                EXPECT_EQ(m_Reading.measured[2 * slot], measured[2 * slot]) << name;
                EXPECT_EQ(m_Reading.designed[2 * slot], kDesigned[2 * slot]) << name;
            }

            // The correction applied to the designed marks lands on numpy's fit and on the map.
            const std::vector<double> fitted = KartoReadNumpyFit(kDesigned, measured, used);
            ASSERT_EQ(fitted.size(), 8u) << name;
            for (int slot = 0; slot < 4; ++slot) {
                double x = kDesigned[2 * slot], y = kDesigned[2 * slot + 1];
                // Changes x and y in place, which is why they start as copies of the designed
                // mark. Both axes count 1016 units per inch.
                Mivo_ApplyRegMarksTransform(x, y, 1016.0, 1016.0);
                double mx = 0, my = 0;
                map.Apply(kDesigned[2 * slot], kDesigned[2 * slot + 1], &mx, &my);
                EXPECT_NEAR(x, fitted[2 * slot], 8.0) << name << " slot " << slot;
                EXPECT_NEAR(y, fitted[2 * slot + 1], 8.0) << name << " slot " << slot;
                EXPECT_NEAR(x, mx, 8.0) << name << " slot " << slot;
                EXPECT_NEAR(y, my, 8.0) << name << " slot " << slot;
                // The cut that follows: the design's point goes where the sheet's mark is.
                double cx = 0, cy = 0;
                // The cut takes document coordinates at 96 per inch, so the device units are
                // converted back: 1000 / 1016 * 96 = 94.49. The correction now has to come in
                // through the model and not through a direct call.
                m_Model.ToDeviceCoordinates(&cx, &cy, kDesigned[2 * slot] / 1016.0 * 96.0,
                                            kDesigned[2 * slot + 1] / 1016.0 * 96.0);
                EXPECT_NEAR(cx, mx, 8.0) << name << " cut slot " << slot;
                EXPECT_NEAR(cy, my, 8.0) << name << " cut slot " << slot;
            }

            // The bytes: the first aim (pointer over the designed first mark, laser on),
            // then the laser off and the blade over the first mark read.
            const std::string bytes = m_Cutter.ReceivedWhenQuiet();
            // The first mark read is not the same corner in both orientations, so the slot is
            // asked for and not assumed to be 0.
            const int first = Mivo_KartoMeasuredSlot(1, orientation);
            double hx = 0, hy = 0;
            Mivo_KartoHeadFromPage(1, orientation, Mivo_KartoHeadFrameWidth(&m_Model), kDesigned[2 * first],
                                   kDesigned[2 * first + 1], &hx, &hy);
            char aim[96];
            // For a vertical document the first mark is at (1000, 1000), and the text looked for
            // is "!ASP80,55;!SBP1030,980;!LON;". The laser offset is in the target, since here the
            // spot and not the blade has to meet the mark.
            std::snprintf(aim, sizeof aim, "!ASP80,55;!SBP%d,%d;!LON;", int(hx) + 30, int(hy) - 20);
            EXPECT_NE(bytes.find(aim), std::string::npos) << name << ": " << bytes;
            // The blade goes to the measured point without the laser offset, cut down to whole
            // units. Vertical takes x and y as they are, so the reading (1109, 941) gives
            // "!SBP1109,941;". Horizontal sends the frame width minus y as the first value and x
            // as the second.
            const double fx = std::trunc(measured[2 * first]), fy = std::trunc(measured[2 * first + 1]);
            const int bx = orientation == 1 ? int(fx) : int(std::trunc(Mivo_KartoHeadFrameWidth(&m_Model) - fy));
            const int by = orientation == 1 ? int(fy) : int(fx);
            char blade[96];
            std::snprintf(blade, sizeof blade, "!LOF;!ASP150,0;!SBP%d,%d;", bx, by);
            EXPECT_NE(bytes.find(blade), std::string::npos) << name << ": " << bytes;
            // Compares the place of the last match with the end of the bytes, so anything sent
            // after the blade move fails the test.
            EXPECT_EQ(bytes.rfind(blade), bytes.size() - std::strlen(blade)) << name << ": the blade move is last: " << bytes;
            // A Cancel that lands while the ended window closes moves nothing.
            dialog.OnCommand(QV_FourCC("not!"), nullptr);
            // The command may have handed work to the worker. Comparing the bytes before it is
            // idle could miss a move that is still on its way.
            mivora_test::WaitForEventsUntil([&] { return !dialog.GetWorker().IsBusy(); }, INT_MAX);
            EXPECT_EQ(m_Cutter.ReceivedWhenQuiet(), bytes) << name << ": a late Cancel";
            m_Device.CloseJob();
            // Waits for what closing the job sends, so that those bytes are in before the next
            // pass clears the record and do not turn up among its own.
            m_Cutter.ReceivedWhenQuiet();
        }
    }
}

// Starts with a reading already stored: bRead sends the window straight to step 4, where the
// stored points are shown in inches and the pointer is moved to the last mark.
TEST_F(KartoRead1Test, ReopeningWithAReadingStartsAtTheLastStepWithTheTextsFilled)
{
    Design(1, kDesigned);
    m_Data.m_Orientation = 1;
    m_Reading.bRead = 1;
    // Multiples of 1016, so the texts come out even: 2032 / 1016 is 2.00. The aim at the last mark
    // adds the laser offset, 5080 + 30 = 5110 and 4064 - 20 = 4044.
    const double measured[8] = {1016, 2032, 5080, 2032, 1016, 4064, 5080, 4064};
    std::copy(measured, measured + 8, m_Reading.measured);
    // The port is opened before the window and the bytes of opening are dropped, so that what is
    // received afterwards comes from the window.
    ASSERT_TRUE(m_Device.OpenForControl(&m_Data, nullptr));
    m_Cutter.ReceivedWhenQuiet();
    m_Cutter.ClearReceived();
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    int64_t step = -1;
    std::string texts[3];
    KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController, {[&](QWidget* w) {
        step = dialog.GetStep();
        // The texts are numbered in reading order and not by slot: for type 1 they are top-left,
        // top-right and bottom-right.
        for (int i = 0; i < 3; ++i)
            texts[i] = dialog.GetReadingText(i);
        KartoReadClick(w, "bCancel");
    }});
    EXPECT_EQ(step, 4);
    EXPECT_EQ(texts[0], "1.00, 2.00");
    EXPECT_EQ(texts[1], "5.00, 2.00") << "type 1 reads the top-right second";
    EXPECT_EQ(texts[2], "5.00, 4.00");
    EXPECT_NE(m_Cutter.ReceivedWhenQuiet().find("!ASP80,55;!SBP5110,4044;!LON;"), std::string::npos)
        << "the pointer goes over the stored bottom-right";
}

// Two designed marks on one spot give no correction: the window says so and stays
// at the last step; Cancel ends it without the correction.
TEST_F(KartoRead1Test, ARefusedCorrectionStaysAtTheLastStep)
{
    // Type 0 reads the top-left and the bottom-right mark, and both are (1000, 1000) here. With no
    // distance between them neither a scale nor a turn can be derived.
    const double same[8] = {1000, 1000, 5000, 1000, 1000, 4000, 1000, 1000};
    Design(0, same);
    m_Data.m_Orientation = 1;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    int64_t stepAfter = -1;
    const int64_t code = KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                                      {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                       HeadAtFirstMark(),
                                       [&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                       [&](QWidget* w) {
                                           // The step is noted before Cancel, while the window is
                                           // still open; the code "not!" below comes from that
                                           // Cancel and not from the refused Next.
                                           stepAfter = dialog.GetStep();
                                           KartoReadClick(w, "bCancel");
                                       }});
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(stepAfter, 4);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10000UL).GetString());
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3141UL).GetString());
    // Still the value SetUp's reset left, so the refusal came before the global correction was
    // touched.
    EXPECT_EQ(g_MivoRegMarksTransform.scaleX, 1.0);
    EXPECT_EQ(m_Reading.measured[0], 0.0) << "nothing of the refused reading is kept";
}

// The reading's position query waits on the worker: the main thread's 10 ms timer
// keeps its pace while the cutter says nothing, the progress window shows, and
// Cancel ends the wait within half a second with the window at its step.
TEST_F(KartoRead1Test, ASilentCutterKeepsTheWindowFreeAndCancelEndsTheWait)
{
    Design(0, kDesigned);
    m_Data.m_Orientation = 1;
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    mivora_test::MainThreadPace pace;
    int64_t step = -1;
    KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                 {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                  [&](QWidget* w) {
                      // Silenced after the first aim has gone out, so it is the position query of
                      // the next click that gets no answer.
                      m_Cutter.m_bSilent = true;
                      // Far longer than the test allows, so a wait that ends in time was ended by
                      // Cancel and not by the reply limit.
                      m_Device.m_nQueryReplyMs = 20000;
                      // Started before the click so that the timer is already being watched when
                      // the query begins.
                      pace.Start(1500, [&] { dialog.GetWorker().Cancel(); });
                      KartoReadClick(w, "bNxt");
                  },
                  [&](QWidget* w) {
                      // KartoReadRun holds this step back while the worker is busy, so it runs
                      // after the cancelled wait has ended.
                      pace.Stop();
                      step = dialog.GetStep();
                      // The fake answers again before the window is closed, so closing does not
                      // run into the same silence.
                      m_Cutter.m_bSilent = false;
                      m_Device.m_nQueryReplyMs = 3000;
                      KartoReadClick(w, "bCancel");
                  }});
    // A negative time would also pass the upper limit on the next line, so it is ruled out first.
    EXPECT_GE(pace.CancelTookMs(), 0);
    EXPECT_LT(pace.CancelTookMs(), 500) << "Cancel ended the driver's wait";
    EXPECT_LT(pace.WorstGapMs(), mivora_test::kMainThreadStallMs) << "the main thread kept its 10 ms timer";
    EXPECT_EQ(step, 1) << "the window stays at its step";
    EXPECT_GE(dialog.GetWorker().GetProgressShownCount(), 1) << "the progress window came after half a second";
}

// A cutter that does not say where the head is: the reading is not taken, the
// window says so and stays at its step.
TEST_F(KartoRead1Test, AnUnansweredPositionQueryIsToldAndTheStepStays)
{
    Design(0, kDesigned);
    m_Data.m_Orientation = 1;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    int64_t step = -1;
    KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                 {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                  [&](QWidget* w) {
                      m_Cutter.m_bSilent = true;
                      // Short enough that the wait runs out by itself; here nobody cancels.
                      m_Device.m_nQueryReplyMs = 200;
                      KartoReadClick(w, "bNxt");
                  },
                  [&](QWidget* w) {
                      step = dialog.GetStep();
                      m_Cutter.m_bSilent = false;
                      KartoReadClick(w, "bCancel");
                  }});
    EXPECT_EQ(step, 1);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_FALSE(boxes.GetShown()[0].text.empty());
    // The text the windows show for a mark that has no reading.
    EXPECT_EQ(dialog.GetReadingText(0), CQV_String(10021UL).GetString());
}

// Two marks in a vertical document: the first, then the last; Previous goes back to the first.
TEST_F(KartoRead1Test, PreviousFromTheLastMarkGoesBackToTheFirstOfTwo)
{
    Design(0, kDesigned);
    m_Data.m_Orientation = 1;
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    std::vector<int64_t> steps;
    KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                 {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                  [&](QWidget* w) {
                      steps.push_back(dialog.GetStep());
                      // Builds the step and runs it at once, so one entry of the list can both
                      // note the step number and read the mark.
                      HeadAtFirstMark()(w);
                  },
                  [&](QWidget* w) {
                      steps.push_back(dialog.GetStep());
                      KartoReadClick(w, "bPrv");
                  },
                  [&](QWidget* w) {
                      steps.push_back(dialog.GetStep());
                      KartoReadClick(w, "bCancel");
                  }});
    // Steps 2 and 3 are passed over in both directions, because type 0 reads no third mark.
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 4, 1}));
    // Going back leaves the point already read in place.
    EXPECT_EQ(dialog.GetMeasured()[0], 1000.0) << "the laser offset (30, -20) is taken off";
    EXPECT_EQ(dialog.GetMeasured()[1], 1000.0);
}

// Process reads the last mark for a cut traced with the laser: the laser mode stays
// on and the blade is not brought over the first mark.
TEST_F(KartoRead1Test, ProcessKeepsTheLaserModeForTheCut)
{
    Design(0, kDesigned);
    m_Data.m_Orientation = 1;
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    std::string tail;
    const int64_t code = KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                                      {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                       HeadAtFirstMark(),
                                       [&](QWidget* w) {
                                           // Drops what the first mark caused, so that the record
                                           // holds just what follows the last reading.
                                           m_Cutter.ReceivedWhenQuiet();
                                           m_Cutter.ClearReceived();
                                           // The designed bottom-right mark (5000, 4000) with the
                                           // laser offset added, which makes the reading fit the
                                           // design.
                                           m_Cutter.m_nHeadX = 5030;
                                           m_Cutter.m_nHeadY = 3980;
                                           KartoReadClick(w, "bPrc");
                                       },
                                       [&](QWidget* w) { KartoReadClick(w, "bCancel"); }});
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_TRUE(m_Device.IsLaserMode());
    tail = m_Cutter.ReceivedWhenQuiet();
    // No move at all may follow, and no laser-off, as the cut starts from where the laser stands.
    EXPECT_EQ(tail.find("!SBP"), std::string::npos) << tail;
    EXPECT_EQ(tail.find("!LOF;"), std::string::npos) << tail;
    // Switched off again before TearDown closes the job.
    m_Device.SetLaserMode(false);
}

// The window is built and examined but not run. It must share the controller's own reading state,
// so that a reading is still there after the window is deleted. The caller owns the window.
TEST_F(KartoRead1Test, TheControllerBuildsTheReadingWindowOfItsDriver)
{
    CQV_MivoCutUI controller(&m_Workspace);
    controller.InitJobContext(&m_Model);
    controller.m_pCutter = &m_Model;
    CQV_MivoCutterWindow* window = controller.CreateDovrelKarto1Print2CutDialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device);
    auto* reading = dynamic_cast<CQV_MivoDovrelKarto1Print2CutDialog*>(window);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(window->m_pCutUI, &controller);
    EXPECT_EQ(reading->m_pReading, controller.m_pPrint2CutState);
    delete window;
    EXPECT_EQ(controller.CreateDovrelKarto2Print2CutDialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device), nullptr)
        << "a first-generation driver has no second-generation window";
}

// With MIVORA_SCREENSHOT_DIR set the picture is kept in that folder, which has to exist because
// saving does not create it; otherwise it goes to a temporary one. The test checks that a picture
// could be drawn and saved, not what it shows.
TEST_F(KartoRead1Test, ScreenshotOfTheFirstMarkStep)
{
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    Design(2, kDesigned);
    m_Data.m_Orientation = 1;
    CQV_MivoDovrelKarto1Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading);
    bool saved = false;
    KartoReadRun(dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                 {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                  [&](QWidget* w) {
                      saved = w->grab().save(QString::fromStdString(dir + "/karto1_print2cut.png"));
                      KartoReadClick(w, "bCancel");
                  }});
    EXPECT_TRUE(saved);
}

// The reading window's controller holds its outlets; the oldest line's reading is the
// first generation's with its lists in plain words.
TEST_F(KartoRead1Test, TheReadingWindowsHoldTheirOutletsAndTheOldestLinesListsAreWords)
{
    Design(0, kDesigned);
    m_Data.m_Orientation = 1;
    // The expected list words are compared for the oldest line alone, so the first row can leave
    // them null. For the other window it is enough that the lists have a first entry.
    const struct {
        bool oldest;
        const char* repeatFirst;
        const char* drawFirst;
    } cases[] = {{false, nullptr, nullptr}, {true, "Off", "Ignore"}};
    for (const auto& c : cases) {
        std::unique_ptr<CQV_MivoDovrelKarto1Print2CutDialog> dialog(
            c.oldest ? new CQV_MivoDovrelKartoPrint2CutDialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading)
                     : new CQV_MivoDovrelKarto1Print2CutDialog(&m_Workspace, &m_Data, &m_Jobs, &m_Device, &m_Reading));
        std::string outlets, repeat, draw;
        KartoReadRun(*dialog, CQV_MivoDovrelKarto1Print2CutDialog::kController,
                     {[&](QWidget* w) {
                         // One string of outlet and control names, compared as a whole: an outlet
                         // missing, added or bound in another order fails the test. It is taken
                         // inside the run, while the window has its controls.
                         outlets = QV_BoundWindowOutlets(dialog.get());
                         // A list that is not found leaves its string empty, and the checks after
                         // the run catch that.
                         if (auto* combo = w->findChild<QComboBox*>("mMul"))
                             repeat = combo->itemText(0).toStdString();
                         if (auto* combo = w->findChild<QComboBox*>("mDrw"))
                             draw = combo->itemText(0).toStdString();
                         KartoReadClick(w, "bCancel");
                     }});
        EXPECT_EQ(outlets, "m_controlHelp=uHlp m_controlBladeMover=uDir m_staticRegMark1=sRg1 m_staticRegMark2=sRg2 "
                           "m_staticRegMark3=sRg3 m_staticBladePosition=sPos m_buttonCancel=not! m_buttonPrint=bPrn "
                           "m_buttonCalibrateLaser=bCal m_buttonPrevious=bPrv m_buttonNext=bNxt");
        EXPECT_FALSE(repeat.empty());
        EXPECT_FALSE(draw.empty());
        if (c.oldest) {
            EXPECT_EQ(repeat, c.repeatFirst);
            EXPECT_EQ(draw, c.drawFirst);
        }
    }
}

// ---- the second generation, on a driver that records what it was asked

namespace {

// Stands in for the port calls of the second-generation driver: notes each one in order and keeps
// the state the base class would keep, since the base versions are not called. The rest of the
// driver is the real code.
class KartoRead2Driver : public CQV_MivoDeviceDovrelKarto2 {
public:
    using CQV_MivoDeviceDovrelKarto2::CQV_MivoDeviceDovrelKarto2;
    // Noted before the outcome is decided, so a failed attempt to open is in the list too. On
    // failure the error code is set along with the false result.
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        Note("open");
        m_bOpened = m_bCanOpen;
        if (!m_bCanOpen)
            SetError(MIVO_DEVICE_ERR_OPEN);
        return m_bCanOpen;
    }
    bool BeginJob() override
    {
        Note("begin");
        m_bJobBegun = true;
        return true;
    }
    bool EndJob(int64_t flags) override
    {
        Note("end " + std::to_string(flags));
        m_bJobBegun = false;
        return true;
    }
    bool CloseJob() override
    {
        Note("close");
        m_bOpened = m_bJobBegun = false;
        return true;
    }
    // On success the tracked head follows the pointer plus the laser offset, so a test that places
    // no head reads the mark where it was aimed at. A failed move returns earlier and leaves the
    // old position with an error set.
    void MoveHeadToPointer(int64_t x, int64_t y) override
    {
        Note("pointer " + std::to_string(x) + "," + std::to_string(y));
        if (m_bFailMoves) {
            SetError(MIVO_DEVICE_ERR_WRITE);
            return;
        }
        const CQV_MivoCutterSettings* s = GetSettings();
        m_nHeadPosX = x + (s ? s->m_nLaserOffsetX : 0);
        m_nHeadPosY = y + (s ? s->m_nLaserOffsetY : 0);
    }
    bool OnPathStart(bool) override
    {
        Note("laser on");
        return true;
    }
    // The argument is kept in the note, so switching the laser off can be told from switching it
    // off and moving back.
    bool OnPathEnd(bool move) override
    {
        Note(move ? "laser off and back" : "laser off");
        return true;
    }
    // Loading succeeds at once and marks the mat as in, which is what the window looks at next.
    bool LoadMat() override
    {
        Note("load mat");
        SetMatLoaded(true);
        return true;
    }
    // Returns a copy made under the lock, so a test can go through it while the driver may still
    // be adding calls from the worker.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls;
    }
    bool m_bCanOpen = true;
    bool m_bFailMoves = false;

private:
    void Note(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(call);
    }
    // Guards the call list, which the window's worker and the test's thread can both reach.
    std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
};

// Second-generation fixture. There is no cutter to talk to: the recorder driver holds the head
// position, and a test sets it directly or lets an aim set it.
class KartoRead2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        // Done after the reset of the shared state, which could otherwise take the mat out again.
        // With the mat in, the first Next asks no question and goes on to step 1.
        m_Driver.SetMatLoaded(true);
        Mivo_SetCutRotation(0, 6.0, 6.0);
        Mivo_ResetRegMarksTransform();
        CQV_MivoCutterSettings& s = m_Model.m_Settings;
        // With the offsets at zero the head position is the mark itself, and the expected numbers
        // show the exchange of the axes and nothing else.
        s.m_nLaserOffsetX = s.m_nLaserOffsetY = 0;
        s.m_nOriginOffsetX = s.m_nOriginOffsetY = 0;
        m_Jobs.m_CutByColor.m_ColorGroups.m_Groups.push_back(new CQV_MivoCutByColor::CUT_COLOR);
        auto* marks = dynamic_cast<CQV_MivoRegMarksDovrelKarto*>(m_Model.GetRegMarks());
        ASSERT_NE(marks, nullptr);
        // Two marks, so the corners for type 0 are enough: top-left (1000, 1000) and bottom-right
        // (5000, 4000).
        marks->SetType(0);
        marks->m_fTopLeftX = marks->m_fTopLeftY = 1000;
        marks->m_fBottomRightX = 5000;
        marks->m_fBottomRightY = 4000;
    }
    // The shared state is static and would carry over into the next test.
    void TearDown() override { CQV_MivoDeviceDovrelKarto2::ResetShared(); }

    CQV_MivoCutter_DovrelKarto2 m_Model;
    KartoRead2Driver m_Driver{&m_Model};
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoData m_Data{nullptr};
    CUT_JOB_LIST m_Jobs;
    PRINT2CUT_PASS_STATE m_Reading;
};

} // namespace

// The driver's head in its own axes becomes the page point with the axes exchanged
// for a vertical document; the text divides each axis by its own units per inch.
TEST_F(KartoRead2Test, TheFirstMarkIsStoredInThePageFrame)
{
    // The stored point is in page order, the text in head order. Head (100, 200) is stored as
    // (200, 100) and shown as 100 / 1016 = 0.10 and 200 / 1016 = 0.20. In the second row both head
    // values are 2032, and the different units alone make 2.00 and 1.00.
    const struct {
        const char* name;
        int64_t unitsY, headX, headY;
        double pageX, pageY;
        const char* text;
    } cases[] = {
        {"head (100, 200)", 1016, 100, 200, 200, 100, "0.10, 0.20"},
        {"units 1016 and 2032, head (2032, 2032)", 2032, 2032, 2032, 2032, 2032, "2.00, 1.00"},
    };
    for (const auto& c : cases) {
        m_Model.m_Settings.m_nUnitsPerInchX = 1016;
        m_Model.m_Settings.m_nUnitsPerInchY = c.unitsY;
        m_Data.m_Orientation = 1;
        CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver, &m_Reading);
        int64_t stepAfter = -1;
        KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController,
                     {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                      [&](QWidget* w) {
                          // Set after the aim has moved the tracked head to (1000, 1000), so these
                          // values are the ones the reading finds.
                          m_Driver.m_nHeadPosX = c.headX;
                          m_Driver.m_nHeadPosY = c.headY;
                          KartoReadClick(w, "bNxt");
                      },
                      [&](QWidget* w) {
                          stepAfter = dialog.GetStep();
                          KartoReadClick(w, "bCancel");
                      }});
        EXPECT_EQ(dialog.GetMeasured()[0], c.pageX) << c.name;
        EXPECT_EQ(dialog.GetMeasured()[1], c.pageY) << c.name;
        EXPECT_EQ(dialog.GetReadingText(0), c.text) << c.name;
        EXPECT_EQ(stepAfter, 4) << c.name << ": two marks go on to the last";
        const std::vector<std::string> calls = m_Driver.Calls();
        ASSERT_GE(calls.size(), 4u) << c.name;
        EXPECT_EQ(calls[0], "open") << c.name;
        EXPECT_EQ(calls[1], "begin") << c.name;
        EXPECT_EQ(calls[2], "laser on") << c.name << ": the laser first at the first mark";
        EXPECT_EQ(calls[3], "pointer 1000,1000") << c.name;
        EXPECT_EQ(calls.back(), "close") << c.name << ": Cancel ends the job and closes the port";
    }
}

TEST_F(KartoRead2Test, TheMatQuestionAndItsAnswers)
{
    // Two answers lead on to the first mark, but just one of them runs the loading. Closing the
    // question keeps the window at its introduction, step 0.
    const struct {
        const char* name;
        uint64_t answer;
        int64_t step;
        bool loads;
    } cases[] = {
        {"load the mat", QV_FourCC("No!!"), 1, true},
        {"the mat is in", QV_FourCC("ok  "), 1, false},
        {"closed", QV_FourCC("not!"), 0, false},
    };
    for (const auto& c : cases) {
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        m_Data.m_Orientation = 1;
        mivora_test::ScriptedMessageBoxes boxes;
        // Queued before the run, since the question comes up in the middle of the first click.
        boxes.Queue({c.answer});
        // A driver for each row, so the call list searched below holds the calls of that row
        // alone.
        KartoRead2Driver driver(&m_Model);
        driver.SetMatLoaded(false);
        CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &driver, &m_Reading);
        int64_t step = -1;
        KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController,
                     {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                      [&](QWidget* w) {
                          step = dialog.GetStep();
                          KartoReadClick(w, "bCancel");
                      }});
        ASSERT_GE(boxes.GetCount(), 1u) << c.name;
        EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(3159UL).GetString()) << c.name;
        EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3160UL).GetString()) << c.name;
        EXPECT_EQ(step, c.step) << c.name;
        const std::vector<std::string> calls = driver.Calls();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "load mat") != calls.end(), c.loads) << c.name;
        // Saying that the mat is in sets the same state as loading it, without a call to the
        // cutter.
        EXPECT_EQ(driver.IsMatLoaded(), c.answer != QV_FourCC("not!")) << c.name;
    }
}

// A move that did not go out leaves the tracked head unknown: the window says so,
// and the reading refuses to take a position from it.
TEST_F(KartoRead2Test, AFailedMoveStopsTheReadingInWords)
{
    m_Data.m_Orientation = 1;
    // Set before the window runs, so opening succeeds and the aim at the first mark is the first
    // thing to fail.
    m_Driver.m_bFailMoves = true;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver, &m_Reading);
    int64_t step = -1;
    size_t boxesAfterMove = 0;
    std::string text;
    KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController,
                 {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                  [&](QWidget* w) {
                      boxesAfterMove = boxes.GetCount();
                      // A believable position, which must be refused nevertheless: after the
                      // failed move nothing shows that the head is there. The measured point
                      // staying at 0 proves that it was not taken.
                      m_Driver.m_nHeadPosX = 300;
                      m_Driver.m_nHeadPosY = 400;
                      KartoReadClick(w, "bNxt");
                  },
                  [&](QWidget* w) {
                      step = dialog.GetStep();
                      text = dialog.GetReadingText(0);
                      KartoReadClick(w, "bCancel");
                  }});
    EXPECT_EQ(boxesAfterMove, 1u) << "the failed move was told";
    ASSERT_EQ(boxes.GetCount(), 2u) << "and the reading was refused";
    EXPECT_EQ(boxes.GetShown()[1].title, CQV_String(3086UL).GetString());
    EXPECT_EQ(step, 1);
    EXPECT_EQ(text, CQV_String(10021UL).GetString());
    EXPECT_EQ(dialog.GetMeasured()[0], 0.0);
}

// The repeat count and the draw-lines choice go into tool 0 and decide the jobs.
TEST_F(KartoRead2Test, TheListsAreStoredWhenTheLastMarkIsRead)
{
    // The repeat list counts from "off", so its index plus one is the number of passes: index 2
    // gives 3. The draw list chooses between leaving the lines out (0), asking for the holder with
    // a prompt (1) and cutting them as well (2).
    const struct {
        const char* name;
        int repeat, draw;
        int64_t passes;
        int32_t holder;
        bool prompt, force;
    } cases[] = {
        {"3 times, ignore", 2, 0, 3, QV_HOLDER_BLADE, false, false},
        {"off, draw", 0, 1, 1, QV_HOLDER_ASK, true, false},
        {"5 times, cut", 4, 2, 5, QV_HOLDER_BLADE, false, true},
    };
    for (const auto& c : cases) {
        m_Data.m_Orientation = 1;
        CQV_MivoDeviceDovrelKarto2::ResetShared();
        m_Driver.SetMatLoaded(true);
        mivora_test::ScriptedMessageBoxes boxes;
        CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver, &m_Reading);
        const int64_t code = KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController,
                                          {[&](QWidget* w) {
                                               auto* repeat = w->findChild<QComboBox*>("mMul");
                                               auto* draw = w->findChild<QComboBox*>("mDrw");
                                               // Leaves this step alone if a list is missing,
                                               // without the click on Next; the remaining steps
                                               // still run and end the window.
                                               ASSERT_TRUE(repeat && draw);
                                               repeat->setCurrentIndex(c.repeat);
                                               draw->setCurrentIndex(c.draw);
                                               KartoReadClick(w, "bNxt");
                                           },
                                           [&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                           [&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                           [&](QWidget* w) { KartoReadClick(w, "bCancel"); }});
        EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
        EXPECT_EQ(boxes.GetCount(), 0u) << c.name;
        const CQV_MivoCutterSettingsToolData& tool = m_Model.m_Settings.m_Tool0;
        EXPECT_EQ(tool.m_nPasses, c.passes) << c.name;
        EXPECT_EQ(tool.m_nHolder, c.holder) << c.name;
        EXPECT_EQ(tool.m_bBladePrompt, c.prompt) << c.name;
        EXPECT_EQ(tool.m_bForceCutDraw, c.force) << c.name;
        // Read where the marks were designed: no correction to speak of.
        EXPECT_NEAR(g_MivoRegMarksTransform.scaleX, 1.0, 1e-9) << c.name;
        EXPECT_NEAR(g_MivoRegMarksTransform.rotation, 0.0, 1e-9) << c.name;
        // The x of slot 3, the bottom-right mark, as designed.
        EXPECT_EQ(m_Reading.measured[6], 5000.0) << c.name;
    }
}

TEST_F(KartoRead2Test, NothingIncludedKeepsTheLastStep)
{
    m_Data.m_Orientation = 1;
    // The marks are read as usual, but with this group left out nothing remains to cut, and the
    // last Next is refused with a message.
    m_Jobs.m_CutByColor.m_ColorGroups.m_Groups.front()->bInclude = false;
    mivora_test::ScriptedMessageBoxes boxes;
    CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver, &m_Reading);
    int64_t step = -1;
    const int64_t code = KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController,
                                      {[&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                       [&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                       [&](QWidget* w) { KartoReadClick(w, "bNxt"); },
                                       [&](QWidget* w) {
                                           // Noted before Cancel, which is what gives the run its
                                           // "not!" code.
                                           step = dialog.GetStep();
                                           KartoReadClick(w, "bCancel");
                                       }});
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(step, 4);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3093UL).GetString());
}

// Here the window itself has to open the port and begin the job, as no Next on the introduction
// comes before it.
TEST_F(KartoRead2Test, ReopeningWithAReadingOpensTheCutterAndAimsAtTheLastMark)
{
    m_Data.m_Orientation = 1;
    m_Reading.bRead = 1;
    // Page points of the first and the last mark; the two slots between stay zero because type 0
    // does not read them.
    const double measured[8] = {1016, 2032, 0, 0, 0, 0, 5080, 4064};
    std::copy(measured, measured + 8, m_Reading.measured);
    CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver, &m_Reading);
    int64_t step = -1;
    std::string first, last;
    KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController, {[&](QWidget* w) {
        step = dialog.GetStep();
        first = dialog.GetReadingText(0);
        last = dialog.GetReadingText(1);
        KartoReadClick(w, "bCancel");
    }});
    EXPECT_EQ(step, 4);
    // Head frame of the second generation: the axes exchanged for a vertical document.
    EXPECT_EQ(first, "2.00, 1.00");
    // The second text belongs to the last mark when two are read. The page point (5080, 4064) is
    // exchanged to (4064, 5080), and divided by 1016 that is 4.00 and 5.00; the pointer call below
    // carries the same exchanged pair.
    EXPECT_EQ(last, "4.00, 5.00");
    const std::vector<std::string> calls = m_Driver.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "open");
    EXPECT_EQ(calls[1], "begin");
    EXPECT_EQ(calls[2], "pointer 4064,5080");
}

// As for the first generation, the window is built without being run, holds the controller's
// reading state and is deleted by the caller.
TEST_F(KartoRead2Test, TheControllerBuildsTheSecondGenerationsWindow)
{
    CQV_MivoCutUI controller(&m_Workspace);
    controller.InitJobContext(&m_Model);
    controller.m_pCutter = &m_Model;
    CQV_MivoCutterWindow* window = controller.CreateDovrelKarto2Print2CutDialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver);
    auto* reading = dynamic_cast<CQV_MivoDovrelKarto2Print2CutDialog*>(window);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(window->m_pCutUI, &controller);
    EXPECT_EQ(reading->m_pReading, controller.m_pPrint2CutState);
    EXPECT_FALSE(m_Driver.m_bJobBegun) << "the window starts the driver's job count afresh";
    delete window;
}

TEST_F(KartoRead2Test, ARefusedCrossIsToldInWords)
{
    mivora_test::ScriptedMessageBoxes boxes;
    // The driver class itself and not the recorder, so that its own TestCross decides. No port is
    // opened for it.
    CQV_MivoDeviceDovrelKarto2 driver(&m_Model);
    CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &driver, &m_Reading);
    // With the head here TestCross refuses and leaves its reason in the driver, which the window
    // then has to put into words.
    driver.m_nHeadPosY = 149;
    EXPECT_FALSE(driver.TestCross());
    // Set by hand because no worker call has run that would report the failure; ShowDeviceProblem
    // chooses its message from this status.
    dialog.m_nStatus = CQV_MivoDovrelKarto2ControllerDialogBase::kStatusDriverError;
    dialog.ShowDeviceProblem();
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10000UL).GetString());
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3171UL).GetString());
}

// Taken in the first step, before a click on Next, so the picture shows the introduction. The
// folder is chosen as for the other screenshot.
TEST_F(KartoRead2Test, ScreenshotOfTheIntroduction)
{
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    CQV_MivoDovrelKarto2Print2CutDialog dialog(&m_Workspace, &m_Data, &m_Jobs, &m_Driver, &m_Reading);
    bool saved = false;
    KartoReadRun(dialog, CQV_MivoDovrelKarto2Print2CutDialog::kController, {[&](QWidget* w) {
        saved = w->grab().save(QString::fromStdString(dir + "/karto2_print2cut.png"));
        KartoReadClick(w, "bCancel");
    }});
    EXPECT_TRUE(saved);
}
