/*
 * Checks how a control and its bridge to a widget share the work, first with no bridge and then
 * with one. PlainControl makes a PlainImpl over a bare widget; the tests act through the control
 * and read the effect back from the widget. A control does not own its bridge until SetOwnsImpl is
 * called, so a test either calls that or deletes the bridge by hand, and s_Deleted counts the
 * deletions.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_Dialog.h"

// Font set-up inside the system's font library keeps one cache for the process.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its fixed name, so it needs C linkage and a place
    // outside the unnamed namespace.
    return "leak:libfontconfig\n";
}

namespace {

// A bridge over a plain widget, as the simplest control classes make.
class PlainImpl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;
    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        return true;
    }
    static int s_Deleted;
    ~PlainImpl() override { ++s_Deleted; }
};
int PlainImpl::s_Deleted = 0;

class PlainControl : public CQV_Control {
public:
    bool Attach(QV_NATIVE_VIEW view) override
    {
        m_pImpl = new PlainImpl(this);
        return m_pImpl->Attach(static_cast<QWidget*>(view));
    }
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override { QV_TestApp(); }
};

} // namespace

TEST_F(ControlTest, FramesBecomeRectanglesByTruncation)
{
    // The far edges are summed before they are cut: 10.7 + 20.6 = 31.3 gives 31 and 3.2 + 5.9 =
    // 9.1 gives 9. Cutting position and size on their own would give 30 and 8.
    EXPECT_EQ(QV_FrameToRect(QV_FRAME{10.7, 3.2, 20.6, 5.9}), QV_RECT(10, 3, 31, 9));
    QV_FRAME f = QV_RectToFrame(QV_RECT(1, 2, 11, 22));
    EXPECT_EQ(f.x, 1.0);
    EXPECT_EQ(f.width, 10.0);
    EXPECT_EQ(f.height, 20.0);
}

TEST_F(ControlTest, UnattachedControlAnswersNeutralValues)
{
    CQV_Control control;
    EXPECT_TRUE(control.IsNotAttached());
    EXPECT_TRUE(control.Create());
    EXPECT_FALSE(control.SetOwnsImpl());
    EXPECT_EQ(control.GetNativeView(), nullptr);
    EXPECT_FALSE(control.IsMouseInside());
    EXPECT_EQ(control.GetKindCode(), 16);
    QV_RECT r(1, 2, 3, 4);
    control.GetClientRect(&r);
    EXPECT_EQ(r, QV_RECT(1, 2, 3, 4));
    control.GetWindowRect(&r);
    EXPECT_EQ(r, QV_RECT(1, 2, 3, 4));
    EXPECT_TRUE(control.IsEnabled());
    EXPECT_TRUE(control.IsVisible());
    EXPECT_TRUE(control.Init(QV_FourCC("sSpd"), 0, 9));
    EXPECT_EQ(control.GetId(), 1934848100u);
}

TEST_F(ControlTest, UnattachedControlUsesItsDialogWindow)
{
    CQV_Dialog dialog;
    ASSERT_TRUE(dialog.CreateWindow(0, 0, 250, 120, 1, nullptr));
    CQV_Control control;
    // With no bridge of its own the control answers with the client area of this dialog; without
    // this line the rectangle would stay as it was, as in the test before.
    control.SetDialogImpl(dialog.GetDialogImpl());
    QV_RECT r;
    control.GetClientRect(&r);
    EXPECT_EQ(r, QV_RECT(0, 0, 250, 120));
}

TEST_F(ControlTest, GeometryGoesThroughTheBridge)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* view = new QWidget(&parent);
    view->setGeometry(10, 20, 100, 30);
    // Declared after the parent, so the control and the bridge it owns go first, while the view
    // still exists.
    PlainControl control;
    ASSERT_TRUE(control.Attach(view));
    control.SetOwnsImpl();
    int64_t left = 0, top = 0;
    control.GetPosition(&left, &top);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, 20);
    control.SetPosition(50, 60);
    EXPECT_EQ(view->geometry(), QRect(50, 60, 100, 30));
    control.SetX(5);
    control.SetY(7);
    EXPECT_EQ(view->geometry(), QRect(5, 7, 100, 30));
    control.SetSize(80, 25);
    EXPECT_EQ(control.GetWidth(), 80);
    EXPECT_EQ(control.GetHeight(), 25);
    QV_RECT client;
    control.GetClientRect(&client);
    EXPECT_EQ(client, QV_RECT(0, 0, 80, 25));

    // Hiding leaves the stored visible flag as it was.
    control.Show(false);
    EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(control.IsVisible());
    control.Enable(false);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(control.IsEnabled());
}

TEST_F(ControlTest, OnlyAnOwnedBridgeIsDeletedWithTheControl)
{
    QWidget view;
    // The count is shared by the whole process and earlier tests also delete bridges, so it has to
    // start from zero here.
    PlainImpl::s_Deleted = 0;
    CQVNS_Control_Impl* borrowed = nullptr;
    {
        PlainControl control;
        control.Attach(&view);
        // Saved while the control lives, since afterwards this is the one way left to reach the
        // bridge and delete it.
        borrowed = control.GetImpl();
    }
    EXPECT_EQ(PlainImpl::s_Deleted, 0);
    delete borrowed;
    EXPECT_EQ(PlainImpl::s_Deleted, 1);
    {
        PlainControl control;
        control.Attach(&view);
        EXPECT_TRUE(control.SetOwnsImpl());
    }
    EXPECT_EQ(PlainImpl::s_Deleted, 2);
}

TEST_F(ControlTest, CustomDrawnControlDisablesItsCompanion)
{
    struct Companion : CQVNS_Control {
        using CQVNS_Control::CQVNS_Control;
        void SetEnabled(bool enabled) override { m_bEnabledSeen = enabled; }
        bool m_bEnabledSeen = true;
    };
    struct CustomImpl : PlainImpl {
        using PlainImpl::PlainImpl;
        bool CreateCustom(CQV_Control* pControl) override
        {
            m_pCompanion = new Companion(pControl);
            return true;
        }
    };
    CQV_Control control;
    auto* impl = new CustomImpl(&control);
    // Called by hand because Attach is not used here: the bridge has no view, and the effect of
    // Enable is observed through the companion instead.
    ASSERT_TRUE(impl->CreateCustom(&control));
    control.SetImpl(impl);
    control.SetOwnsImpl();
    control.Enable(false);
    EXPECT_FALSE(static_cast<Companion*>(impl->GetCompanion())->m_bEnabledSeen);
}

TEST_F(ControlTest, MouseInsideFollowsTheCursor)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    window.show();
    PlainControl control;
    control.Attach(&window);
    control.SetOwnsImpl();
    QCursor::setPos(150, 150);
    // The point 150, 150 lies in the window, which covers 100 to 299 across and 100 to 199 down;
    // 10, 10 lies outside.
    bool inside = control.IsMouseInside();
    QCursor::setPos(10, 10);
    bool outside = control.IsMouseInside();
    // The offscreen platform may not move the cursor; then both answers agree.
    if (QCursor::pos() == QPoint(10, 10)) {
        EXPECT_TRUE(inside);
        EXPECT_FALSE(outside);
    }
}
