/*
 * Checks how controls move and stretch when their host changes size. The positioner records a
 * control's rectangle when it is added; OnSize then takes the change in size, while ResizeTo takes
 * a whole new size and compares it with the one from SetInitialSize. FakeControl keeps its
 * rectangle in a member, so each placement can be read back directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/host/CQV_ControlPositioner.h"
#include "toolkit/ui/CQV_Control.h"

namespace {

// A control that keeps its rectangle itself instead of in a native view.
class FakeControl : public CQV_Control {
public:
    explicit FakeControl(QV_RECT rect) : m_Rect(rect) {}
    void GetWindowRect(QV_RECT* pRect) override { *pRect = m_Rect; }
    void GetClientRect(QV_RECT* pRect) override { *pRect = QV_RECT(0, 0, m_Rect.Width(), m_Rect.Height()); }
    void MoveWindow(const QV_RECT& rect) override { m_Rect = rect; }
    QV_RECT m_Rect;
};

class PositionerTest : public ::testing::Test {
protected:
    FakeControl m_A{QV_RECT(10, 20, 110, 70)};
    FakeControl m_B{QV_RECT(200, 5, 230, 25)};
};

// The four switches are move x, move y, stretch width, stretch height. For m_A a change of 30
// shifts left from 10 to 40 and widens 100 to 130, so right becomes 170. Repeating the call
// changes nothing, because the offset is added to the recorded rectangle and not to the current
// one.
TEST_F(PositionerTest, OnSizePlacesFromTheRecordedRectangle)
{
    CQV_ControlPositioner positioner;
    positioner.AddControl(&m_A, true, false, true, false);
    positioner.AddControl(&m_B, false, true, false, true);
    positioner.OnSize(30, 40);
    EXPECT_EQ(m_A.m_Rect, QV_RECT(40, 20, 170, 70));
    EXPECT_EQ(m_B.m_Rect, QV_RECT(200, 45, 230, 105));
    positioner.OnSize(30, 40);
    EXPECT_EQ(m_A.m_Rect, QV_RECT(40, 20, 170, 70));
    positioner.OnSize(0, 0);
    EXPECT_EQ(m_A.m_Rect, QV_RECT(10, 20, 110, 70));
    EXPECT_EQ(m_B.m_Rect, QV_RECT(200, 5, 230, 25));
}

TEST_F(PositionerTest, ScaledItemTakesItsShareTruncated)
{
    CQV_ControlPositioner positioner;
    positioner.AddControlScaled(&m_A, true, false, false, false, 0.5, 0.5);
    // Half of 101 is 50.5, cut to 50, so left goes from 10 to 60.
    positioner.OnSize(101, 0);
    EXPECT_EQ(m_A.m_Rect.left, 60);
    EXPECT_EQ(m_A.m_Rect.Width(), 100);
}

TEST_F(PositionerTest, ResizeToIsIncremental)
{
    CQV_ControlPositioner one, two;
    FakeControl c1(QV_RECT(10, 20, 110, 70)), c2(QV_RECT(10, 20, 110, 70));
    for (auto [p, c] : {std::pair{&one, &c1}, std::pair{&two, &c2}}) {
        p->SetInitialSize(500, 400);
        p->AddControl(c, true, false, false, true);
    }
    one.ResizeTo(500, 400);
    EXPECT_EQ(c1.m_Rect, QV_RECT(10, 20, 110, 70));
    one.ResizeTo(600, 450);
    one.ResizeTo(700, 420);
    // One step must end where the two steps above ended. From 500 by 400 the change is 200 and 20:
    // left goes from 10 to 210 and the height from 50 to 70.
    two.ResizeTo(700, 420);
    EXPECT_EQ(c1.m_Rect, c2.m_Rect);
    EXPECT_EQ(c2.m_Rect, QV_RECT(210, 20, 310, 90));
}

TEST_F(PositionerTest, ControlWithoutAViewIsRecordedAsOneByOne)
{
    CQV_ControlPositioner positioner;
    CQV_Control bare;
    const auto* item = positioner.AddControl(&bare, false, false, false, false);
    EXPECT_EQ(item->nLeft, 0);
    EXPECT_EQ(item->nWidth, 1);
    EXPECT_EQ(item->nHeight, 1);
    EXPECT_FALSE(item->bOwnsControl);
}

} // namespace

namespace {

TEST(PositionerOwnership, WrappersOfEmbeddedViewsGoWithThePositioner)
{
    // The sanitizer's leak check fails the run when a wrapper outlives its positioner.
    auto positioner = std::make_unique<CQV_ControlPositioner>();
    // Even a null view gets a wrapper, and the positioner owns it, unlike a control passed to
    // AddControl.
    const auto* item = positioner->AddView(static_cast<CQVNS_Control_Impl*>(nullptr), true, true, false, false);
    EXPECT_TRUE(item->bOwnsControl);
    EXPECT_NE(item->control, nullptr);
    positioner.reset();
}

} // namespace
