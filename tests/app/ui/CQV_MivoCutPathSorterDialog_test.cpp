/*
 * Runs the cut order window modally and works it from within, then checks what playback showed,
 * which colours the preview drew and which options the document kept. The fixtures own three
 * squares and list them in a job; RunSorter queues a test's script for the first turn of the modal
 * loop and returns the code the window closed with. The script, or a callback it sets going, has
 * to send "ok  " or "not!" in the end, because DoModal waits for it. Slider positions tie the
 * parts together: a path takes two steps with moves hidden and four with moves shown, so position
 * divided by that number gives the list row. LookAt turns a page point into preview pixels and
 * sorts their colours.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "app/bridges/CQV_MivoCutOrderWindow.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// The codes are four characters long, so "ok" is padded with two blanks. DoModal returns them as
// signed numbers, hence the cast.
constexpr int64_t kOk = int64_t(QV_FourCC("ok  "));
constexpr int64_t kCancel = int64_t(QV_FourCC("not!"));

// One step of the playback as the window showed it.
struct PlayedStep {
    long slider;
    int64_t row;
    bool timerRunning;
};

// The window with its play steps recorded and a script that runs inside its
// modal run after each step.
class RecordingSorterDialog : public CQV_MivoCutPathSorterDialog {
public:
    using CQV_MivoCutPathSorterDialog::CQV_MivoCutPathSorterDialog;
    void OnPlayStep() override
    {
        // The base step runs first, so the record holds the state after the step.
        CQV_MivoCutPathSorterDialog::OnPlayStep();
        m_Steps.push_back({m_sliderScrub.GetPos(), m_lvPaths.GetSelectedRow(), QV_IsCutOrderPlayTimerRunning(this)});
        // The hook is optional, and calling an empty std::function would throw. It runs last, so
        // it can count the step just recorded.
        if (m_AfterStep)
            m_AfterStep(*this);
    }
    std::vector<PlayedStep> m_Steps;
    std::function<void(RecordingSorterDialog&)> m_AfterStep;
};

class CutOrderWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        // Three separate squares, left to right, and a compound path of two squares.
        for (int i = 0; i < 3; ++i) {
            auto shape = std::make_unique<CQV_MivoObjectShape>();
            // Squares of 100 units, 200 apart: they start at x = 20, 220 and 420 and share one
            // height.
            shape->m_PathList.AddRect(CQV_Rect<double>(20 + 200 * i, 20, 120 + 200 * i, 120));
            shape->m_Name = ("square " + std::to_string(i + 1)).c_str();
            m_Objects.push_back(std::move(shape));
        }
        // The job holds plain pointers, while m_Objects owns the shapes and has to keep them for
        // as long as the window uses the job.
        CUT_JOB* job = CUT_JOB::Init(0);
        job->m_Name = "Black";
        for (int i = 0; i < 3; ++i)
            job->m_Objects.push_back(m_Objects[size_t(i)].get());
        m_Jobs.Add(job);
    }

    CQV_MivoData m_Data{nullptr};
    CUT_JOB_LIST m_Jobs;
    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
};

// Runs the window modally; the script starts once the modal run is under way.
int64_t RunSorter(CQV_MivoCutPathSorterDialog& dialog, std::function<void()> script)
{
    // Has to be queued before DoModal, which blocks. The script may refer to locals of the test,
    // since this function returns only after the window has closed.
    QTimer::singleShot(0, [script] { script(); });
    return dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutPathSorterDialog::kController, nullptr,
                          CQV_MivoCutPathSorterDialog::kDialogNumber, nullptr);
}

TEST_F(CutOrderWindow, PlaybackStepsThroughEveryPathOnTimerTicksAndStopsAtTheEnd)
{
    RecordingSorterDialog dialog(&m_Data, &m_Jobs);
    // The close is put off by 50 ms so that it comes after OnPlayStep has returned and not from
    // inside it.
    dialog.m_AfterStep = [](RecordingSorterDialog& d) {
        // Past the last path the timer stops; the window answers for itself.
        if (!QV_IsCutOrderPlayTimerRunning(&d))
            QTimer::singleShot(50, [&d] { d.OnCommand(QV_FourCC("ok  "), nullptr); });
    };
    const int64_t code = RunSorter(dialog, [&dialog] {
        // The control is set first and its command sent afterwards, so that the handler finds the
        // new selection.
        dialog.m_comboSpeed.SetCurSel(2);
        dialog.OnCommand(QV_FourCC("mSpd"), nullptr);
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
        EXPECT_TRUE(QV_IsCutOrderPlayTimerRunning(&dialog));
    });
    EXPECT_EQ(code, kOk);
    // Moves hidden: two steps per path, then one tick past the end.
    ASSERT_EQ(dialog.m_Steps.size(), 6u);
    // Three paths of two steps give the positions 0 to 5. Playback starts at 0, so the first tick
    // shows 1; the sixth finds no further step, stays at 5 and stops the timer. The rows are these
    // positions halved: 1 gives row 0, 2 and 3 give row 1, 4 and 5 give row 2.
    const std::vector<long> sliders = {1, 2, 3, 4, 5, 5};
    const std::vector<int64_t> rows = {0, 1, 1, 2, 2, 2};
    for (size_t i = 0; i < dialog.m_Steps.size(); ++i) {
        EXPECT_EQ(dialog.m_Steps[i].slider, sliders[i]) << "step " << i;
        EXPECT_EQ(dialog.m_Steps[i].row, rows[i]) << "step " << i;
        // The timer runs after every step but the last: with six steps, index 4 still expects it
        // and index 5 does not.
        EXPECT_EQ(dialog.m_Steps[i].timerRunning, i + 1 < dialog.m_Steps.size()) << "step " << i;
    }
    EXPECT_EQ(dialog.m_nPlayState, CQV_MivoCutPathSorterDialog::kStopped);
}

TEST_F(CutOrderWindow, StopEndsPlaybackAndNoTickFollows)
{
    RecordingSorterDialog dialog(&m_Data, &m_Jobs);
    m_Data.m_CutOrderSettings.m_Mode = 0;
    dialog.m_AfterStep = [](RecordingSorterDialog& d) {
        // Stops from within the second step, the hardest place for it, as the tick that called the
        // hook is still being handled.
        if (d.m_Steps.size() == 2) {
            d.OnCommand(QV_FourCC("bStp"), nullptr);
            // Long enough for several ticks of the fast rate had the timer survived.
            QTimer::singleShot(1000, [&d] { d.OnCommand(QV_FourCC("not!"), nullptr); });
        }
    };
    const int64_t code = RunSorter(dialog, [&dialog] {
        // Moves the sort away from the document's 0, so that a Cancel which stored it after all
        // would be noticed.
        dialog.m_comboSort.SetCurSel(1);
        dialog.OnCommand(QV_FourCC("mSrt"), nullptr);
        // Set before the start, which is when the rate is taken. At this speed a tick comes every
        // 300 ms, so the wait of 1000 ms in the hook has room for three.
        dialog.m_nSpeed = 2;
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
    });
    EXPECT_EQ(code, kCancel);
    EXPECT_EQ(dialog.m_Steps.size(), 2u);
    EXPECT_EQ(dialog.m_nPlayState, CQV_MivoCutPathSorterDialog::kStopped);
    // Stopping goes back to the beginning: slider at 0 and no row selected, which the list reports
    // as a negative number.
    EXPECT_EQ(dialog.m_sliderScrub.GetPos(), 0);
    EXPECT_LT(dialog.m_lvPaths.GetSelectedRow(), 0);
    EXPECT_FALSE(QV_IsCutOrderPlayTimerRunning(&dialog));
    EXPECT_EQ(m_Data.m_CutOrderSettings.m_Mode, 0) << "Cancel keeps the document's options";
}

TEST_F(CutOrderWindow, SliderRangeAndRowsFollowShowMoves)
{
    CQV_MivoCutPathSorterDialog dialog(&m_Data, &m_Jobs);
    RunSorter(dialog, [&dialog] {
        long low = -1, high = -1;
        ASSERT_EQ(dialog.m_lvPaths.GetRowCount(), 3);
        dialog.m_sliderScrub.GetRange(&low, &high);
        // Three paths of two steps. The upper end is the number of steps, one more than the
        // position of the last step.
        EXPECT_EQ(high, 6) << "moves hidden";
        // Selecting a row moves the slider to where its path begins: row 2 times two steps is 4.
        dialog.m_lvPaths.SelectRow(2, true);
        EXPECT_EQ(dialog.m_sliderScrub.GetPos(), 4) << "the third row's first step";
        dialog.m_checkShowMoves.SetCheck(true);
        dialog.OnCommand(QV_FourCC("cShm"), nullptr);
        dialog.m_sliderScrub.GetRange(&low, &high);
        // Now four steps for each of the three paths. A position from the old range would mean
        // another step in the new one, so the slider goes back to 0.
        EXPECT_EQ(high, 12) << "moves shown";
        EXPECT_EQ(dialog.m_sliderScrub.GetPos(), 0);
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
}

TEST_F(CutOrderWindow, OkStoresTheOptionsAndTheRollerDistanceIsClamped)
{
    struct Case {
        const char* name;
        int32_t units;
        const char* typed;
        double stored;  // inches
    };
    // The text is typed in the document's units and stored in inches: 50.8 mm / 25.4 = 2.0.
    // Anything below 0.01 is raised to it, zero included, and text that is no number leaves the
    // default of 3.0.
    const Case cases[] = {
        {"inches", 0, "2.5", 2.5},
        {"millimetres", 1, "50.8", 2.0},
        {"below the least", 0, "0.001", 0.01},
        {"zero", 0, "0", 0.01},
        {"not a number keeps the old", 0, "abc", 3.0},
    };
    for (const Case& c : cases) {
        std::string shown;
        // A new document for each case, as OK writes into it and the last case relies on the
        // default distance.
        CQV_MivoData data(nullptr);
        // Set before the window is built, so that it opens with these units.
        data.m_Units = c.units;
        CQV_MivoCutPathSorterDialog dialog(&data, &m_Jobs);
        const int64_t code = RunSorter(dialog, [&dialog, &c, &shown] {
            dialog.m_checkKeepCompoundPaths.SetCheck(true);
            dialog.OnCommand(QV_FourCC("cCmp"), nullptr);
            dialog.m_comboSort.SetCurSel(3);
            dialog.OnCommand(QV_FourCC("mSrt"), nullptr);
            dialog.m_editMinimizeRoller.SetText(c.typed, false);
            // Ends the edit by hand; this is where the typed text is read and limited. The shown
            // text is taken after it, to see the corrected value.
            dialog.OnEditEnd(nullptr, nullptr, &dialog.m_editMinimizeRoller);
            shown = dialog.m_editMinimizeRoller.GetTextStdString();
            dialog.OnCommand(QV_FourCC("ok  "), nullptr);
        });
        // An exact comparison is enough here: both sides are the same literal. It picks the two
        // rows that were raised to the least distance, whose box must show that value too.
        if (c.stored == 0.01)
            EXPECT_EQ(shown.substr(0, 5), "0.010") << c.name;
        EXPECT_EQ(code, kOk) << c.name;
        EXPECT_NEAR(data.m_CutOrderSettings.m_Distance, c.stored, 1e-9) << c.name;
        EXPECT_EQ(data.m_CutOrderSettings.m_Mode, 3) << c.name;
        EXPECT_TRUE(data.m_CutOrderSettings.m_Switch1) << c.name;
    }
}

TEST_F(CutOrderWindow, ANewDocumentsCutOrderReadsTheDefaults)
{
    const QV_CUT_ORDER_SETTINGS fresh;
    CQV_MivoData data(nullptr);
    // Goes through both sources, a settings object as constructed and the options read from a new
    // document, so the two cannot drift apart.
    for (const QV_CUT_ORDER_SETTINGS& s : {fresh, Mivo_GetCutOrderOptions(&data)}) {
        EXPECT_EQ(s.nKind, 0);
        EXPECT_EQ(s.fDistance, 3.0);
        EXPECT_FALSE(s.bGroupSubPaths) << "compound off";
        EXPECT_TRUE(s.bSwitch1);
        EXPECT_TRUE(s.bSwitch2);
    }
}

TEST_F(CutOrderWindow, ACompoundPathIsListedAsItsMembersEachNumbered)
{
    auto compound = std::make_unique<CQV_MivoObjectShape>();
    // Two rectangles, one inside the other, in a single shape. They add two rows to the three
    // squares, hence the five expected below.
    compound->m_PathList.AddRect(CQV_Rect<double>(20, 300, 300, 580));
    compound->m_PathList.AddRect(CQV_Rect<double>(100, 380, 220, 500));
    compound->m_Name = "frame";
    // Added before the window is built. Moving the owning pointer afterwards leaves the shape
    // where it is, so the job's plain pointer still holds.
    m_Jobs.GetAt(0)->m_Objects.push_back(compound.get());
    m_Objects.push_back(std::move(compound));
    m_Data.m_CutOrderSettings.m_Switch1 = true;  // keep compound paths
    CQV_MivoCutPathSorterDialog dialog(&m_Data, &m_Jobs);
    RunSorter(dialog, [&dialog] {
        std::vector<std::string> rows;
        for (int64_t r = 0; r < dialog.m_lvPaths.GetRowCount(); ++r) {
            CQV_String text;
            dialog.m_lvPaths.GetItemText(r, 0, &text);
            rows.push_back(text.GetString());
        }
        ASSERT_EQ(rows.size(), 5u);
        int frames = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Each row starts with its number and a blank. Two characters suffice while there are
            // fewer than ten rows.
            EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ") << rows[i];
            frames += rows[i].find("frame") != std::string::npos;
        }
        // Both members go by the name of the shape they belong to.
        EXPECT_EQ(frames, 2);
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
}

// The row texts of the path list.
std::vector<std::string> ListedRows(CQV_MivoCutPathSorterDialog& dialog)
{
    std::vector<std::string> rows;
    for (int64_t r = 0; r < dialog.m_lvPaths.GetRowCount(); ++r) {
        CQV_String text;
        dialog.m_lvPaths.GetItemText(r, 0, &text);
        rows.push_back(text.GetString());
    }
    return rows;
}

TEST_F(CutOrderWindow, ScoreAndFlexCutRowsSayWhatTheyAre)
{
    // The kinds are set before the window is built. The list marks 2 as a score and 6 as a
    // flexcut, and adds nothing to the plain square.
    m_Objects[1]->SetCutDrawType(2);
    m_Objects[2]->SetCutDrawType(6);
    CQV_MivoCutPathSorterDialog dialog(&m_Data, &m_Jobs);
    RunSorter(dialog, [&dialog] {
        std::vector<std::string> rows = ListedRows(dialog);
        ASSERT_EQ(rows.size(), 3u);
        // Numbered in cut order; compare without the numbers.
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ");
            rows[i] = rows[i].substr(2);
        }
        // The cut order need not be the order in which the squares were made, so the names are
        // sorted before they are compared.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (std::vector<std::string>{"square 1", "square 2 (score)", "square 3 (flexcut)"}));
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
}

TEST_F(CutOrderWindow, ASpeedChosenWhilePlayingWaitsForTheNextStart)
{
    CQV_MivoCutPathSorterDialog dialog(&m_Data, &m_Jobs);
    RunSorter(dialog, [&dialog] {
        dialog.m_comboSpeed.SetCurSel(0);
        dialog.OnCommand(QV_FourCC("mSpd"), nullptr);
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
        // Asks the timer itself and not the chosen speed, which is what tells the two apart
        // further down. Speed 0 ticks every 1000 ms and speed 2 every 300 ms.
        EXPECT_EQ(QV_CutOrderPlayTimerInterval(&dialog), 1000);
        dialog.m_comboSpeed.SetCurSel(2);
        dialog.OnCommand(QV_FourCC("mSpd"), nullptr);
        EXPECT_EQ(QV_CutOrderPlayTimerInterval(&dialog), 1000) << "playing on at the old rate";
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);  // pause
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);  // and on again
        EXPECT_EQ(dialog.m_nPlayState, CQV_MivoCutPathSorterDialog::kPlaying);
        EXPECT_EQ(QV_CutOrderPlayTimerInterval(&dialog), 1000) << "resuming is no new start";
        dialog.OnCommand(QV_FourCC("bStp"), nullptr);
        // An interval of 0 means that no timer is running.
        EXPECT_EQ(QV_CutOrderPlayTimerInterval(&dialog), 0);
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
        EXPECT_EQ(QV_CutOrderPlayTimerInterval(&dialog), 300) << "a start from stopped takes the new speed";
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
}

TEST_F(CutOrderWindow, OkStoresEveryChoiceAndCancelNone)
{
    for (const int64_t end : {kOk, kCancel}) {
        CQV_MivoData data(nullptr);
        CQV_MivoCutPathSorterDialog dialog(&data, &m_Jobs);
        const int64_t code = RunSorter(dialog, [&dialog, end] {
            // Each option is moved away from its default: mode 0 to 2, the compound switch on, the
            // other two off and the distance from 3.0 to 1.25. Stored and discarded values thus
            // differ in every field.
            dialog.m_comboSort.SetCurSel(2);
            dialog.OnCommand(QV_FourCC("mSrt"), nullptr);
            dialog.m_checkKeepCompoundPaths.SetCheck(true);
            dialog.OnCommand(QV_FourCC("cCmp"), nullptr);
            dialog.m_checkInnerPathsFirst.SetCheck(false);
            dialog.OnCommand(QV_FourCC("cInp"), nullptr);
            dialog.m_checkMinimizeRoller.SetCheck(false);
            dialog.OnCommand(QV_FourCC("cRmv"), nullptr);
            // Switching the roller option off disables its distance box. The distance given below
            // is stored on OK all the same.
            EXPECT_FALSE(dialog.m_editMinimizeRoller.IsEnabled());
            dialog.m_editMinimizeRoller.SetText("1.25", false);
            dialog.OnEditEnd(nullptr, nullptr, &dialog.m_editMinimizeRoller);
            // The same code closes the window and is then expected as its answer.
            dialog.OnCommand(uint64_t(end), nullptr);
        });
        EXPECT_EQ(code, end);
        const CQV_MivoCutPathSorterSettings& stored = data.m_CutOrderSettings;
        const bool ok = end == kOk;
        EXPECT_EQ(stored.m_Mode, ok ? 2 : 0);
        // Off by default, so it is on only after OK. The two switches below start as on and read
        // the other way round.
        EXPECT_EQ(bool(stored.m_Switch1), ok);   // keep compound paths
        EXPECT_EQ(bool(stored.m_Switch2), !ok);  // inner paths first
        EXPECT_EQ(bool(stored.m_Switch3), !ok);  // minimize roller
        EXPECT_NEAR(stored.m_Distance, ok ? 1.25 : 3.0, 1e-9);
    }
}

// What the preview shows around a page point (units), within a few pixels.
struct SeenAt {
    bool green = false;       // pure green, as a full move or a green path
    bool lightGreen = false;  // the half move's light green
    bool red = false;
    bool anyGreen = false;
    bool grey = false;
    bool anything = false;
    bool notRed = false;  // drawn in anything but pure red
};

// The flags are gathered over a block of seven by seven pixels, so several can be set at once. The
// block allows for rounding and for the width of a line.
SeenAt LookAt(CQV_MivoControlCutPathSorterPreview& preview, CQV_MivoGfxContext& image, double x, double y)
{
    SeenAt seen;
    // Pending drawing has to reach the pixels before they are read.
    image.Flush();
    const uint8_t* pixels = image.GetPixels(nullptr);
    const long stride = image.GetStride();
    const double scale = preview.m_ObjectPreview.m_Scale;
    // From page to pixel: the offset is added in page units and the sum is then scaled.
    const long cx = long((x + preview.m_ObjectPreview.m_OffsetX) * scale);
    const long cy = long((y + preview.m_ObjectPreview.m_OffsetY) * scale);
    for (long py = cy - 3; py <= cy + 3; ++py) {
        for (long px = cx - 3; px <= cx + 3; ++px) {
            // Points outside the image add nothing; a block wholly outside leaves all flags false.
            if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight())
                continue;
            // Four bytes per pixel, read as one number with red in bits 16 to 23, green in 8 to 15
            // and blue in 0 to 7.
            const uint32_t v = *reinterpret_cast<const uint32_t*>(pixels + py * stride + px * 4);
            const int r = int((v >> 16) & 0xff), g = int((v >> 8) & 0xff), b = int(v & 0xff);
            seen.green |= g > 200 && r < 90 && b < 90;
            // Centred on red and blue of 136. Such a pixel is not pure green, whose red and blue
            // must stay below 90, but anyGreen takes both: 255 - 136 = 119, well over 40.
            seen.lightGreen |= g > 230 && std::abs(r - 136) < 12 && std::abs(b - 136) < 12;
            seen.red |= r > 200 && g < 90 && b < 90;
            seen.anyGreen |= g - r > 40 && g - b > 40;
            // Nearly equal channels that are not too bright, so black counts as grey too.
            seen.grey |= r < 200 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
            seen.anything |= r < 245 || g < 245 || b < 245;
            // Nearly white pixels are left out as background. A blend such as 255, 128, 128 counts
            // as not red, so the flag stays false only where the red has hard edges.
            seen.notRed |= (r < 245 || g < 245 || b < 245) && !(r > 240 && g < 15 && b < 15);
        }
    }
    return seen;
}

// A job of three squares on a diagonal, so that the head moves between them cross
// no other outline.
class CutOrderPlayback : public CutOrderWindow {
protected:
    // Replaces the base fixture's SetUp without calling it, so the list holds this one job. The
    // squares start at (20, 20), (220, 170) and (420, 320).
    void SetUp() override
    {
        QV_TestQtApp();
        CUT_JOB* job = CUT_JOB::Init(0);
        job->m_Name = "Steps";
        for (int i = 0; i < 3; ++i) {
            auto shape = std::make_unique<CQV_MivoObjectShape>();
            shape->m_PathList.AddRect(CQV_Rect<double>(20 + 200 * i, 20 + 150 * i, 120 + 200 * i, 120 + 150 * i));
            // The name is the square's index, from which the tests work out where on the page it
            // lies.
            shape->m_Name = std::to_string(i).c_str();
            // The pointer is taken before the move, which leaves shape empty.
            job->m_Objects.push_back(shape.get());
            m_Objects.push_back(std::move(shape));
        }
        m_Jobs.Add(job);
    }
};

TEST_F(CutOrderPlayback, ScrubbingShowsEachPathThroughItsSteps)
{
    struct Case {
        bool showMoves;
        std::vector<char> kinds;  // per step of one path: h half move, f full move, g green, r red
    };
    const Case cases[] = {{true, {'h', 'f', 'g', 'r'}}, {false, {'g', 'r'}}};
    for (const Case& c : cases) {
        CQV_MivoCutPathSorterDialog dialog(&m_Data, &m_Jobs);
        RunSorter(dialog, [&dialog, &c] {
            dialog.m_checkShowMoves.SetCheck(c.showMoves);
            dialog.OnCommand(QV_FourCC("cShm"), nullptr);
            CQV_MivoControlCutPathSorterPreview& preview = dialog.m_controlPreview;
            const size_t steps = c.kinds.size();
            long low = -1, high = -1;
            dialog.m_sliderScrub.GetRange(&low, &high);
            ASSERT_EQ(high, long(3 * steps));
            for (size_t position = 0; position < 3 * steps; ++position) {
                // Moves the slider and then sends its command, as a drag by hand would.
                dialog.m_sliderScrub.SetPos(long(position), true);
                dialog.OnCommand(QV_FourCC("slPl"), nullptr);
                // With moves shown, position 6 gives row 6 / 4 = 1 and step 6 % 4 = 2, the green
                // path.
                const size_t row = position / steps;
                ASSERT_EQ(dialog.m_lvPaths.GetSelectedRow(), int64_t(row));
                CQV_String name;
                // The playing order may differ from the order of making, so the square is found
                // through the name of the entry played.
                dialog.m_PlayedEntries[row].pEntry->GetObjectName(name);
                const int square = std::atoi(name.GetString());
                // The middle of the square's bottom edge, and two points of the move to it.
                const SeenAt path = LookAt(preview, preview.m_Display, 70 + 200 * square, 120 + 150 * square);
                const char kind = c.kinds[position % steps];
                const std::string where = std::string("moves ") + (c.showMoves ? "on" : "off") + ", position " +
                                          std::to_string(position);
                // The path takes the colour of its step: light green at h, green at f and g, red
                // at r.
                EXPECT_EQ(path.red, kind == 'r') << where;
                EXPECT_EQ(path.green, kind == 'f' || kind == 'g') << where;
                EXPECT_EQ(path.lightGreen && !path.green, kind == 'h') << where;
                // The first path has no move leading to it, so only its own colour can be checked.
                const CQV_MivoCutObjectSorterEntry* previous = dialog.m_PlayedEntries[row].pPrevious;
                if (!previous)
                    continue;
                // The move is measured from first point to first point, as a closed square ends
                // where it began.
                const CQV_MivoPoint* from = previous->m_pSubPath->GetFirstPoint();
                const CQV_MivoPoint* to = dialog.m_PlayedEntries[row].pEntry->m_pSubPath->GetFirstPoint();
                const auto along = [&](double t) {
                    return LookAt(preview, preview.m_Display, from->x + (to->x - from->x) * t,
                                  from->y + (to->y - from->y) * t);
                };
                // A half move covers the first half of the way, so a quarter along is light green
                // and three quarters along is still bare. A full move is pure green at both
                // points, and in the last two steps the move is gone.
                const SeenAt quarter = along(0.25), threeQuarters = along(0.75);
                EXPECT_EQ(quarter.anyGreen, kind == 'h' || kind == 'f') << where;
                EXPECT_EQ(quarter.green, kind == 'f') << where;
                EXPECT_EQ(threeQuarters.anyGreen, kind == 'f') << where;
            }
            dialog.OnCommand(QV_FourCC("not!"), nullptr);
        });
    }
}

TEST_F(CutOrderWindow, ATileJobIsDrawnThroughItsTile)
{
    // One wide bar; the tile takes its left end only.
    auto bar = std::make_unique<CQV_MivoObjectShape>();
    bar->m_PathList.AddRect(CQV_Rect<double>(20, 100, 620, 200));
    bar->m_Name = "bar";
    CUT_JOB_LIST jobs;
    // The untiled job is added first, so the tiled one has index 1. Both show the same bar, which
    // makes the tile the only difference in the drawing.
    for (const bool tiled : {false, true}) {
        CUT_JOB* job = CUT_JOB::Init(0);
        job->m_Name = tiled ? "Bar Tile 1" : "Bar";
        job->m_Objects.push_back(bar.get());
        if (tiled) {
            // Left, top, right and bottom: the tile ends at x = 200, well short of the bar's right
            // end at 620.
            const int64_t tile[4] = {0, 0, 200, 300};
            job->SetTileRect(tile);
        }
        jobs.Add(job);
    }
    CQV_MivoCutPathSorterDialog dialog(&m_Data, &jobs);
    RunSorter(dialog, [&dialog] {
        CQV_MivoControlCutPathSorterPreview& preview = dialog.m_controlPreview;
        // Untiled, the whole bar shows: both ends are drawn.
        EXPECT_TRUE(LookAt(preview, preview.m_Base, 20, 150).grey);
        EXPECT_TRUE(LookAt(preview, preview.m_Base, 620, 150).grey);
        dialog.m_comboJobs.SetCurSel(1);
        dialog.OnCommand(QV_FourCC("mJob"), nullptr);
        ASSERT_EQ(dialog.GetShownJob(), 1);
        // The tile fills the drawing area: its height spans the inset height.
        const double inset = long(preview.m_nWidth * 0.05);
        // The inset is a twentieth of the width, cut to whole pixels, and is kept at the top and
        // the bottom alike. The tile's 300 units therefore fill the height less two insets, give
        // or take a pixel.
        EXPECT_NEAR(300 * preview.m_ObjectPreview.m_Scale, preview.m_nHeight - 2 * inset, 1.0);
        EXPECT_TRUE(LookAt(preview, preview.m_Base, 20, 150).grey) << "the bar's left end";
        EXPECT_TRUE(LookAt(preview, preview.m_Base, 150, 100).grey) << "its top edge inside the tile";
        // A point 30 units beyond the tile's edge, to keep the pixels that LookAt takes in on
        // either side clear of the drawing inside.
        EXPECT_FALSE(LookAt(preview, preview.m_Base, 230, 100).anything) << "its top edge beyond the tile";
        EXPECT_FALSE(LookAt(preview, preview.m_Base, 230, 200).anything) << "its bottom edge beyond the tile";
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
}

TEST_F(CutOrderPlayback, ScreenshotOfTheWindowMidPlayback)
{
    // Names a folder in which to keep the picture; without it the picture goes into the temporary
    // one.
    const char* folder = std::getenv("MIVORA_SCREENSHOT_DIR");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    CQV_MivoCutPathSorterDialog dialog(&m_Data, &m_Jobs);
    bool saved = false;
    RunSorter(dialog, [&] {
        QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        ASSERT_NE(w, nullptr);
        w->resize(900, 640);
        // Lets the new size take effect before the first paint.
        QApplication::processEvents();
        w->grab();  // the preview takes its size at its first paint
        dialog.m_checkShowMoves.SetCheck(true);
        dialog.OnCommand(QV_FourCC("cShm"), nullptr);
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
        // The command is still needed to enter the playing state; only the ticks are taken away,
        // so that none slips in between the six calls.
        QV_StopCutOrderPlayTimer(&dialog);  // the steps are driven from here
        for (int step = 0; step < 6; ++step)
            dialog.OnPlayStep();
        // Four steps per path with moves shown: the sixth step is position 6, and 6 / 4 gives row
        // 1. The first path is then through all its steps and red.
        EXPECT_EQ(dialog.m_lvPaths.GetSelectedRow(), 1);
        // The first path went green, then red over it: no mixed colours at its edges.
        CQV_String name;
        dialog.m_PlayedEntries[0].pEntry->GetObjectName(name);
        const int square = std::atoi(name.GetString());
        CQV_MivoControlCutPathSorterPreview& preview = dialog.m_controlPreview;
        const SeenAt first = LookAt(preview, preview.m_Display, 70 + 200 * square, 120 + 150 * square);
        EXPECT_TRUE(first.red);
        // Stricter than the check above: red has to cover the earlier green fully, leaving no
        // mixed pixel at the edge.
        EXPECT_FALSE(first.notRed);
        // Stays false if the script ends before this point, so the check after the run also
        // catches that.
        saved = w->grab().save(QString::fromStdString(dir + "/cut_order_playback.png"));
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
    EXPECT_TRUE(saved);
}

} // namespace
