#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cutting/CUT_JOB.h"
#include "app/cutting/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/ui/CQV_MivoCutPathSorterDialog.h"
#include "tests/support/TestQtApp.h"
#include "toolkit/ui/CQV_MivoCutOrderWindow.h"

namespace {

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
        CQV_MivoCutPathSorterDialog::OnPlayStep();
        m_Steps.push_back({m_sliderScrub.GetPos(), m_lvPaths.GetSelectedRow(), QV_IsCutOrderPlayTimerRunning(this)});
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
            shape->m_PathList.AddRect(CQV_Rect<double>(20 + 200 * i, 20, 120 + 200 * i, 120));
            shape->m_Name = ("square " + std::to_string(i + 1)).c_str();
            m_Objects.push_back(std::move(shape));
        }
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
    QTimer::singleShot(0, [script] { script(); });
    return dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutPathSorterDialog::kController, nullptr,
                          CQV_MivoCutPathSorterDialog::kDialogNumber, nullptr);
}

TEST_F(CutOrderWindow, PlaybackStepsThroughEveryPathOnTimerTicksAndStopsAtTheEnd)
{
    RecordingSorterDialog dialog(&m_Data, &m_Jobs);
    dialog.m_AfterStep = [](RecordingSorterDialog& d) {
        // Past the last path the timer stops; the window answers for itself.
        if (!QV_IsCutOrderPlayTimerRunning(&d))
            QTimer::singleShot(50, [&d] { d.OnCommand(QV_FourCC("ok  "), nullptr); });
    };
    const int64_t code = RunSorter(dialog, [&dialog] {
        dialog.m_comboSpeed.SetCurSel(2);
        dialog.OnCommand(QV_FourCC("mSpd"), nullptr);
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
        EXPECT_TRUE(QV_IsCutOrderPlayTimerRunning(&dialog));
    });
    EXPECT_EQ(code, kOk);
    // Moves hidden: two steps per path, then one tick past the end.
    ASSERT_EQ(dialog.m_Steps.size(), 6u);
    const std::vector<long> sliders = {1, 2, 3, 4, 5, 5};
    const std::vector<int64_t> rows = {0, 1, 1, 2, 2, 2};
    for (size_t i = 0; i < dialog.m_Steps.size(); ++i) {
        EXPECT_EQ(dialog.m_Steps[i].slider, sliders[i]) << "step " << i;
        EXPECT_EQ(dialog.m_Steps[i].row, rows[i]) << "step " << i;
        EXPECT_EQ(dialog.m_Steps[i].timerRunning, i + 1 < dialog.m_Steps.size()) << "step " << i;
    }
    EXPECT_EQ(dialog.m_nPlayState, CQV_MivoCutPathSorterDialog::kStopped);
}

TEST_F(CutOrderWindow, StopEndsPlaybackAndNoTickFollows)
{
    RecordingSorterDialog dialog(&m_Data, &m_Jobs);
    m_Data.m_CutOrderSettings.m_Mode = 0;
    dialog.m_AfterStep = [](RecordingSorterDialog& d) {
        if (d.m_Steps.size() == 2) {
            d.OnCommand(QV_FourCC("bStp"), nullptr);
            // Long enough for several ticks of the fast rate had the timer survived.
            QTimer::singleShot(1000, [&d] { d.OnCommand(QV_FourCC("not!"), nullptr); });
        }
    };
    const int64_t code = RunSorter(dialog, [&dialog] {
        dialog.m_comboSort.SetCurSel(1);
        dialog.OnCommand(QV_FourCC("mSrt"), nullptr);
        dialog.m_nSpeed = 2;
        dialog.OnCommand(QV_FourCC("bPly"), nullptr);
    });
    EXPECT_EQ(code, kCancel);
    EXPECT_EQ(dialog.m_Steps.size(), 2u);
    EXPECT_EQ(dialog.m_nPlayState, CQV_MivoCutPathSorterDialog::kStopped);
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
        EXPECT_EQ(high, 6) << "moves hidden";
        dialog.m_lvPaths.SelectRow(2, true);
        EXPECT_EQ(dialog.m_sliderScrub.GetPos(), 4) << "the third row's first step";
        dialog.m_checkShowMoves.SetCheck(true);
        dialog.OnCommand(QV_FourCC("cShm"), nullptr);
        dialog.m_sliderScrub.GetRange(&low, &high);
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
    const Case cases[] = {
        {"inches", 0, "2.5", 2.5},
        {"millimetres", 1, "50.8", 2.0},
        {"below the least", 0, "0.001", 0.01},
        {"not a number keeps the old", 0, "abc", 3.0},
    };
    for (const Case& c : cases) {
        CQV_MivoData data(nullptr);
        data.m_Units = c.units;
        CQV_MivoCutPathSorterDialog dialog(&data, &m_Jobs);
        const int64_t code = RunSorter(dialog, [&dialog, &c] {
            dialog.m_checkKeepCompoundPaths.SetCheck(true);
            dialog.OnCommand(QV_FourCC("cCmp"), nullptr);
            dialog.m_comboSort.SetCurSel(3);
            dialog.OnCommand(QV_FourCC("mSrt"), nullptr);
            dialog.m_editMinimizeRoller.SetText(c.typed, false);
            dialog.OnEditEnd(nullptr, nullptr, &dialog.m_editMinimizeRoller);
            dialog.OnCommand(QV_FourCC("ok  "), nullptr);
        });
        EXPECT_EQ(code, kOk) << c.name;
        EXPECT_NEAR(data.m_CutOrderSettings.m_Distance, c.stored, 1e-9) << c.name;
        EXPECT_EQ(data.m_CutOrderSettings.m_Mode, 3) << c.name;
        EXPECT_TRUE(data.m_CutOrderSettings.m_Switch1) << c.name;
    }
}

TEST_F(CutOrderWindow, ACompoundPathIsListedAsItsMembersEachNumbered)
{
    auto compound = std::make_unique<CQV_MivoObjectShape>();
    compound->m_PathList.AddRect(CQV_Rect<double>(20, 300, 300, 580));
    compound->m_PathList.AddRect(CQV_Rect<double>(100, 380, 220, 500));
    compound->m_Name = "frame";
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
            EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ") << rows[i];
            frames += rows[i].find("frame") != std::string::npos;
        }
        EXPECT_EQ(frames, 2);
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
}

} // namespace
