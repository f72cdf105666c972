// The Cutter menu's mat size, material size and orientation items in the running
// program, each picked from the real main window's menu: the project takes the size,
// the tick moves to the item picked, the custom material window sets what is typed
// into it, and turning the mat under a design asks first.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/ui/MainWindowDesign_p.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_mat_size {

class MainWindowMatSize : public mivora_test::MainWindowDesignTest {
protected:
    std::pair<int64_t, int64_t> Mat() const
    {
        int64_t w = 0, h = 0;
        Document()->GetMatSizeRaw(&w, &h);
        return {w, h};
    }
    std::pair<int64_t, int64_t> Material() const
    {
        int64_t w = 0, h = 0;
        Document()->GetMaterialSizeRaw(&w, &h);
        return {w, h};
    }
    // The items of the list that show a tick.
    std::vector<std::string> TickedOf(const std::vector<const char*>& codes)
    {
        std::vector<std::string> ticked;
        for (const char* code : codes)
            if (Ticked(code))
                ticked.push_back(code);
        return ticked;
    }
    using Strings = std::vector<std::string>;
};

const std::vector<const char*> kMatItems = {"mSz2", "mSz3", "mSz5"};
const std::vector<const char*> kMaterialItems = {"mPz1", "mPz2", "mPz3", "mPz4", "mPz5", "mPz6", "mPz7"};

// Cutter > Mat Size: 12 x 24 and back to 12 x 12; the material stays within the mat.
TEST_F(MainWindowMatSize, MatSizeItemsSetTheMatAndMoveTheTick)
{
    StartWithShapes(false);
    EXPECT_EQ(Mat(), std::make_pair(int64_t(12000), int64_t(12000)));
    EXPECT_EQ(TickedOf(kMatItems), Strings{"mSz2"});
    const std::string design = Design();
    Pick("mSz3");
    EXPECT_EQ(Words("mSz3"), "12 x 24 in");
    EXPECT_EQ(Mat(), std::make_pair(int64_t(24000), int64_t(12000)));
    EXPECT_EQ(TickedOf(kMatItems), Strings{"mSz3"});
    EXPECT_EQ(Material(), std::make_pair(int64_t(12000), int64_t(12000)));
    Pick("mSz2");
    EXPECT_EQ(Mat(), std::make_pair(int64_t(12000), int64_t(12000)));
    EXPECT_EQ(TickedOf(kMatItems), Strings{"mSz2"});
    EXPECT_EQ(Design(), design);
    // The custom size opens its own window (tested on its own): offered.
    ASSERT_NE(Item("mSz5"), nullptr);
    EXPECT_TRUE(Item("mSz5")->isEnabled());
    ExpectNoMessages();
}

struct MaterialCase {
    const char* code;
    const char* words;
    int64_t width, height;
};

// Cutter > Material Size: each fixed size is the project's material, lowered to the
// 12 x 12 mat where it is larger.
TEST_F(MainWindowMatSize, MaterialSizeItemsSetTheMaterial)
{
    StartWithShapes(false);
    const MaterialCase cases[] = {
        {"mPz2", "8.5 x 11 in", 11000, 8500}, {"mPz3", "8 x 8 in", 8000, 8000}, {"mPz4", "6 x 6 in", 6000, 6000},
        {"mPz6", "12 x 24 in", 12000, 12000}, {"mPz1", "12 x 12 in", 12000, 12000},
    };
    // The 12 x 12 material of a new project ticks its item.
    EXPECT_EQ(TickedOf(kMaterialItems), Strings{"mPz1"});
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Words(c.code), c.words);
        Pick(c.code);
        EXPECT_EQ(Material(), std::make_pair(c.width, c.height));
        EXPECT_EQ(Mat(), std::make_pair(int64_t(12000), int64_t(12000)));
        // The tick is the material's: 12 x 24 lowered to the mat ticks 12 x 12.
        const Strings ticked = {std::string(c.width == 12000 && c.height == 12000 ? "mPz1" : c.code)};
        EXPECT_EQ(TickedOf(kMaterialItems), ticked);
    }
    ExpectNoMessages();
}

// Cutter > Material Size > A3 is the A3 sheet (16.54 x 11.69 in, as the letter item lies),
// lowered to the 12 x 12 mat: 12 x 11.69 in, where A4 would give 8.27 in across.
TEST_F(MainWindowMatSize, MaterialSizeA3IsAnA3Sheet)
{
    StartWithShapes(false);
    EXPECT_EQ(Words("mPz5"), "A3");
    Pick("mPz5");
    EXPECT_EQ(Material(), std::make_pair(int64_t(12000), int64_t(11690)));
    EXPECT_EQ(Mat(), std::make_pair(int64_t(12000), int64_t(12000)));
    ExpectNoMessages();
}

// Cutter > Material Size > Custom...: the window shows the material's size; OK takes
// the typed size, Cancel leaves it.
TEST_F(MainWindowMatSize, CustomMaterialSizeWindowSetsTheTypedSize)
{
    StartWithShapes(false);
    const char* window = "CQVNS_MivoCustomMaterialSizeWindowController";
    std::string title, shownWidth, shownHeight;
    WindowSteps ok;
    ok.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* width = w->findChild<QLineEdit*>("eMth");
        auto* height = w->findChild<QLineEdit*>("eMtw");
        ASSERT_NE(width, nullptr);
        ASSERT_NE(height, nullptr);
        shownWidth = width->text().toStdString();
        shownHeight = height->text().toStdString();
        width->setText("10");
        height->setText("5");
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf("mPz7"), ok));
    EXPECT_EQ(title, "Custom Material Size");
    EXPECT_EQ(shownWidth, "12.00");
    EXPECT_EQ(shownHeight, "12.00");
    EXPECT_EQ(Material(), std::make_pair(int64_t(10000), int64_t(5000)));

    WindowSteps cancel;
    cancel.Add(window, [&] { return VisibleWindowNamed(window); }, [&](QWidget* w) {
        w->findChild<QLineEdit*>("eMth")->setText("7");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(mivora_test::CommandOf("mPz7"), cancel));
    EXPECT_EQ(Material(), std::make_pair(int64_t(10000), int64_t(5000)));
    ExpectNoMessages();
}

// Cutter > Orientation on an empty page turns the mat without a question.
TEST_F(MainWindowMatSize, OrientationOfAnEmptyPageTurnsTheMat)
{
    StartRunningApp();
    Send("new ");
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->m_Orientation, 1);
    EXPECT_EQ(TickedOf({"mMoH", "mMoV"}), Strings{"mMoV"});
    Pick("mMoH");
    EXPECT_EQ(Document()->m_Orientation, 0);
    EXPECT_EQ(TickedOf({"mMoH", "mMoV"}), Strings{"mMoH"});
    Pick("mMoV");
    EXPECT_EQ(Document()->m_Orientation, 1);
    EXPECT_EQ(TickedOf({"mMoH", "mMoV"}), Strings{"mMoV"});
    ExpectNoMessages();
}

struct OrientationCase {
    const char* name;
    uint64_t answer;
    int orientation;  // after it
    bool turned;      // the design turned with the mat
};

// Under a design the program asks whether the design turns too: Yes turns both, No
// the mat alone, Cancel neither.
TEST_F(MainWindowMatSize, OrientationUnderADesignAsksWhetherTheDesignTurns)
{
    const OrientationCase cases[] = {
        {"Yes", QV_RESULT_OK, 0, true},
        {"No", QV_RESULT_NO, 0, false},
        {"Cancel", QV_RESULT_NOT, 1, false},
    };
    StartWithShapes(false);
    const std::string upright = Design();
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (Document()->m_Orientation != 1) {
            m_Boxes.Queue({QV_RESULT_NO});
            Pick("mMoV");
        }
        ASSERT_EQ(Design(), upright);
        m_Boxes.ClearShown();
        m_Boxes.Queue({c.answer});
        Pick("mMoH");
        ASSERT_EQ(m_Boxes.GetCount(), 1u);
        EXPECT_EQ(m_Boxes.GetShown()[0].title, "Change Orientation");
        EXPECT_EQ(m_Boxes.GetShown()[0].text,
                  "The page holds a design. Turn the design with the mat? Choose No to turn the mat alone.");
        EXPECT_EQ(Document()->m_Orientation, c.orientation);
        // The ticks are the project's orientation, after Cancel too.
        EXPECT_EQ(Ticked("mMoH"), c.orientation == 0);
        EXPECT_EQ(Ticked("mMoV"), c.orientation == 1);
        // Turned, the layer's box is the upright one a quarter turn round: its width
        // and height swap and it sits at the foot of the mat.
        const CQV_Rect<double>& box = Page()->m_pRoot->m_Children.at(0)->m_Bounds;
        if (c.turned) {
            EXPECT_NEAR(box.right - box.left, 240.0, 0.01);
            EXPECT_NEAR(box.bottom - box.top, 226.66, 0.01);
            EXPECT_NEAR(box.bottom, 864.0, 0.01);
        } else {
            EXPECT_EQ(Design(), upright);
        }
        if (c.turned) {
            // Back upright with it, for the next case.
            m_Boxes.Queue({QV_RESULT_OK});
            Pick("mMoV");
            EXPECT_EQ(Design(), upright);
        }
    }
}

}  // namespace main_window_mat_size
