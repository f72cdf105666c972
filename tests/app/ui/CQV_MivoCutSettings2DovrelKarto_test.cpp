#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cutting/CQV_MivoCutter.h"
#include "app/cutting/CQV_MivoDevice.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/CQV_MivoCutSettings2DovrelKarto.h"
#include "tests/support/TestQtApp.h"
#include "tests/support/TestWorkspace.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// A driver that records what the Karto windows ask of it.
class RecordingKartoDriver : public CQV_MivoDevice {
public:
    bool OpenForControl(CQV_MivoData*, CQV_MivoProgress*) override
    {
        m_Calls.push_back("open");
        return m_bCanOpen;
    }
    bool BeginJob() override
    {
        m_Calls.push_back("begin");
        return true;
    }
    bool EndJob(int64_t flags) override
    {
        m_Calls.push_back("end" + std::to_string(flags));
        return true;
    }
    bool SetSettingsMode(int mode) override
    {
        m_Calls.push_back("mode" + std::to_string(mode));
        return true;
    }
    bool IsMatLoaded() override { return m_bMatLoaded; }
    void SetMatLoaded(bool on) override
    {
        m_Calls.push_back("matflag");
        m_bMatLoaded = on;
    }
    bool LoadMat() override
    {
        m_Calls.push_back("load");
        m_bMatLoaded = true;
        return true;
    }
    bool UnloadMat() override
    {
        m_Calls.push_back("unload");
        m_bMatLoaded = false;
        return true;
    }
    std::vector<std::string> m_Calls;
    bool m_bCanOpen = true;
    bool m_bMatLoaded = false;
};

class ScriptedKartoPane : public CQV_MivoCutSettings2Pane_General4_DovrelKarto2 {
public:
    using CQV_MivoCutSettings2Pane_General4_DovrelKarto2::CQV_MivoCutSettings2Pane_General4_DovrelKarto2;
    uint64_t m_Answer = 0;
    int m_nAsked = 0;
    int m_nReported = 0;

protected:
    uint64_t AskMatQuestion() override
    {
        ++m_nAsked;
        return m_Answer;
    }
    void ReportOpenFailure() override { ++m_nReported; }
};

TEST(KartoPane, CentreModeAsksForTheMatAndEachAnswerEndsAsItShould)
{
    QV_TestQtApp();
    struct Case {
        const char* name;
        uint64_t answer;
        bool applied;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"first button: the mat is there", QV_RESULT_OK, true,
         {"open", "matflag", "open", "begin", "mode2"}},
        {"third button: load it first", QV_RESULT_NO, true, {"open", "open", "load", "open", "begin", "mode2"}},
        {"second button: back to WYSIWYG", QV_RESULT_NOT, false, {"open", "mode0", "end1"}},
    };
    for (const Case& c : cases) {
        CQV_MivoData data(nullptr);
        RecordingKartoDriver driver;
        ScriptedKartoPane pane(nullptr, &data, &driver);
        pane.m_Answer = c.answer;
        EXPECT_FALSE(pane.OnCutModeChanged(2)) << c.name << ": the first try waits for the answer";
        EXPECT_EQ(pane.m_nAsked, 1) << c.name;
        EXPECT_EQ(driver.m_Calls, c.calls) << c.name;
        EXPECT_EQ(pane.m_jogPad.m_bEnabled, c.applied) << c.name;
    }
}

TEST(KartoPane, WysiwygSucceedsWithoutADriverAndAnUnreachableCutterRevertsTheMode)
{
    QV_TestQtApp();
    CQV_MivoData data(nullptr);
    ScriptedKartoPane alone(nullptr, &data, nullptr);
    EXPECT_TRUE(alone.OnCutModeChanged(0));
    EXPECT_FALSE(alone.m_jogPad.m_bVisible);

    RecordingKartoDriver driver;
    driver.m_bCanOpen = false;
    ScriptedKartoPane pane(nullptr, &data, &driver);
    EXPECT_FALSE(pane.OnCutModeChanged(1));
    EXPECT_EQ(pane.m_nReported, 1);
    EXPECT_EQ(pane.m_nAsked, 0);
    EXPECT_EQ(pane.m_nCutMode, 0) << "the reset applied WYSIWYG again";
}

TEST(KartoWindow, LoadMatTwiceLoadsTwiceAndTheWorkerIsDoneOnReturn)
{
    QV_TestQtApp();
    CQV_MivoData data(nullptr);
    RecordingKartoDriver driver;
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &data, nullptr, &driver);
    dialog.OnLoadMat();
    dialog.OnLoadMat();
    dialog.OnUnloadMat();
    EXPECT_EQ(driver.m_Calls, (std::vector<std::string>{"open", "load", "open", "load", "open", "unload"}));
}

// Only the kind matters to the window factory.
class KindOnlyCutter : public CQV_MivoCutter {
public:
    explicit KindOnlyCutter(int32_t kind) { m_Kind = kind; }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return nullptr; }
};

TEST(KartoWindow, TheControllerBuildsTheWindowOfTheCuttersKind)
{
    QV_TestQtApp();
    mivora_test::TestWorkspace workspace;
    CQV_MivoData data(nullptr);
    enum Window { kBase, kKarto1, kKarto2 };
    const std::pair<int32_t, Window> cases[] = {{58, kKarto1}, {59, kKarto2}, {60, kKarto2}, {48, kBase}, {0, kBase}};
    for (const auto& [kind, expected] : cases) {
        KindOnlyCutter cutter(kind);
        CQV_MivoCutUI controller(&workspace);
        controller.m_pCutter = &cutter;
        CQV_MivoCutterWindow* window = controller.CreateCutSettingsDialog(&workspace, &data, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << kind;
        const bool karto1 = dynamic_cast<CQV_MivoCutSettings2DovrelKarto1Dialog*>(window) != nullptr;
        const bool karto2 = dynamic_cast<CQV_MivoCutSettings2DovrelKarto2Dialog*>(window) != nullptr;
        EXPECT_EQ(karto1, expected == kKarto1) << kind;
        EXPECT_EQ(karto2, expected == kKarto2) << kind;
        auto* dialog = dynamic_cast<CQV_MivoCutSettings2Dialog*>(window);
        ASSERT_NE(dialog, nullptr) << kind;
        EXPECT_EQ(dialog->m_pCutUI, &controller) << kind;
        delete dialog;
    }
}

TEST(KartoWindow, TheTargetButtonFollowsTheCutMode)
{
    QV_TestQtApp();
    CQV_MivoData data(nullptr);
    CQV_MivoCutSettings2DovrelKarto2Dialog dialog(nullptr, &data, nullptr, nullptr);
    dialog.m_preview.SetTargetMode(true);
    dialog.OnCutModeChanged(CQV_MivoCutterSettings::CUTMODE_WYSIWYG);
    EXPECT_FALSE(dialog.m_preview.IsTargetMode()) << "WYSIWYG leaves the target mode";
}

} // namespace
