/*
 * Drives the filter settings pane without a window, by sending it command ids, and checks that
 * boxes, sliders, filter values and change events agree. TestPane supplies edit boxes that hold
 * their text in memory, so a test "types" by writing the text field and then commits it through
 * OnCommand. In these tests 1002 is the first row's edit box and 1004 the second row's slider.
 */
#include "app/ui/effects/CQV_MivoImageFilterPane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/toolkit/imagefilters/TwoParamFilter_p.h"
#include "toolkit/imagefilters/CQV_ImageFilter.h"
#include "toolkit/imagefilters/CQV_ImageFilterBrightness.h"
#include "toolkit/imagefilters/CQV_ImageFilterClosestColor.h"
#include "toolkit/imagefilters/CQV_ImageFilterMedian.h"

namespace {

// An edit box that keeps its text without a window, as a shown settings view would.
class TestEditBox : public CQV_ControlEditBox {
public:
    // Null is stored as an empty string, and the flag is ignored.
    bool SetText(const char* pText, bool) override
    {
        text = pText ? pText : "";
        ++writes;
        return true;
    }
    // Parsing stops at the first character that is no digit, so "abc" reads as 0.
    int64_t GetInt() override { return std::strtoll(text.c_str(), nullptr, 10); }
    std::string text;
    int writes = 0;
};

// A pane whose edit boxes are TestEditBox.
class TestPane : public CQV_MivoImageFilterPane {
public:
    using CQV_MivoImageFilterPane::CQV_MivoImageFilterPane;
    // The cast holds only for boxes that came from MakeEditBox below.
    TestEditBox& Edit(size_t index) { return static_cast<TestEditBox&>(GetEdit(index)); }

protected:
    // A virtual call made while the base class is being constructed would not reach this override,
    // so the boxes must be created after that.
    std::unique_ptr<CQV_ControlEditBox> MakeEditBox() override { return std::make_unique<TestEditBox>(); }
};

TEST(ImageFilterPane, EditBoxCommitClampsAndMovesSlider)
{
    // The value is committed as min(max(typed, -100), 100), and the event depends on the stored
    // value, not on the text. "150" over 0 stores 100, rewrites the box and raises one event; over
    // 100 the box is still rewritten but no event follows. "abc" stores 0, which is in range, so
    // the box keeps what was typed.
    struct Case {
        const char* name;
        const char* text;
        long before;
        long stored;
        const char* boxAfter;
        int events;
    } cases[] = {
        {"above range", "150", 0, 100, "100", 1},
        {"above range, already at max", "150", 100, 100, "100", 0},
        {"below range", "-300", 0, -100, "-100", 1},
        {"in range", "42", 0, 42, "42", 1},
        {"not a number", "abc", 7, 0, "abc", 1},
        {"same value", "7", 7, 7, "7", 0},
    };
    for (const Case& c : cases) {
        TwoParamFilter filter;
        filter.first = c.before;
        TestPane pane(filter);
        Listener listener;
        // Attached after the start value is set and the pane is built, so the count covers the
        // commit alone.
        filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
        pane.Edit(0).text = c.text;
        EXPECT_TRUE(pane.OnCommand(1002)) << c.name;
        EXPECT_EQ(filter.first, c.stored) << c.name;
        EXPECT_EQ(pane.Edit(0).text, c.boxAfter) << c.name;
        EXPECT_EQ(pane.GetSlider(0).GetPos(), c.stored) << c.name;
        EXPECT_EQ(listener.count, c.events) << c.name;
    }
}

TEST(ImageFilterPane, SliderMoveIsTakenAsItComes)
{
    TwoParamFilter filter;
    TestPane pane(filter);
    Listener listener;
    filter.m_ChangeEvent.AddHandler(QV_NewDelegate(&listener, &Listener::OnChange));
    // The listener is already attached, so the single event expected below covers SetPos and the
    // command together.
    pane.GetSlider(1).SetPos(250, false);
    EXPECT_TRUE(pane.OnCommand(1004));
    EXPECT_EQ(filter.second, 250);
    EXPECT_EQ(pane.Edit(1).text, "250");
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(pane.OnCommand(1004)); // unchanged: no event, box rewritten
    EXPECT_EQ(listener.count, 1);
}

TEST(ImageFilterPane, UnknownCommandIsNotHandled)
{
    TwoParamFilter filter;
    TestPane pane(filter);
    // 1003 lies between the ids of the two rows and belongs to neither.
    for (unsigned long id : {0ul, 1000ul, 1003ul, 1006ul})
        EXPECT_FALSE(pane.OnCommand(id)) << id;
    // The plain base filter yields no rows, so even 1001 is refused.
    CQV_ImageFilter base;
    CQV_MivoImageFilterPane basePane(base);
    EXPECT_FALSE(basePane.OnCommand(1001));
    EXPECT_EQ(basePane.GetCount(), 0u);
    // Destroying succeeds although no view was created, with rows or without.
    EXPECT_TRUE(basePane.DestroySettingsView());
    EXPECT_TRUE(pane.DestroySettingsView());
}

TEST(ImageFilterPane, OneRowPerParameterWithItsIds)
{
    CQV_ImageFilterBrightness brightness;
    CQV_MivoImageFilterPane pane(brightness);
    EXPECT_EQ(pane.GetCount(), 2u);
    EXPECT_FALSE(pane.OnCommand(1003));
    EXPECT_FALSE(pane.OnCommand(0));
    EXPECT_TRUE(pane.DestroySettingsView());

    CQV_ImageFilterClosestColor closest;
    CQV_MivoImageFilterPane closestPane(closest);
    EXPECT_EQ(closestPane.GetCount(), 1u);
    // 1004 would be the slider of a second row, which this filter does not have.
    EXPECT_FALSE(closestPane.OnCommand(1004));

    CQV_ImageFilterMedian2 median;
    TestPane medianPane(median);
    // The typed 250 is clamped to 100 before it reaches the radius.
    medianPane.Edit(0).text = "250";
    EXPECT_TRUE(medianPane.OnCommand(1002));
    EXPECT_EQ(median.GetRadius(), 100);
}

} // namespace
