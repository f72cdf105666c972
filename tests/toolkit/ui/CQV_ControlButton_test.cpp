/*
 * Checks the button controls and the native Qt buttons behind them. A control either attaches to a
 * button of a loaded dialog layout, found by its four-character tag, or makes its own with Create.
 * A click goes from the native button to the dialog's OnCommand, which receives the tag. The
 * fixture loads a fresh dialog for each test, and some checks use controls that have no native
 * button at all.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// Keeps the commands in the order they arrive, so a test can check both their number and their
// tags.
class ButtonDialog : public CQV_Dialog {
public:
    int OnCommand(uint64_t command, int64_t*) override
    {
        m_Commands.push_back(command);
        return 0;
    }
    std::vector<uint64_t> m_Commands;
};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // dialog that did not load.
        ASSERT_TRUE(m_Dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_GalleryController", nullptr, 0));
    }
    ButtonDialog m_Dialog;
};

TEST_F(ButtonTest, PushButtonTitlesAndText)
{
    CQV_ControlButton button;
    EXPECT_FALSE(button.SetText("x")) << "no bridge";
    // Tags are four characters long, so "ok" is padded with two spaces.
    ASSERT_TRUE(m_Dialog.AttachControl(QV_FourCC("ok  "), &button));
    EXPECT_EQ(button.GetKindCode(), 17);
    EXPECT_TRUE(button.SetText("Apply"));
    auto* native = static_cast<QPushButton*>(button.GetNativeView());
    EXPECT_EQ(native->text(), "Apply");
    // The title setters leave the stored text alone.
    CQV_String text("before");
    // The call overwrites "before" with the empty stored text, although the native button shows
    // "Apply".
    button.GetText(&text);
    EXPECT_STREQ(text.GetString(), "");
    EXPECT_TRUE(button.SetImage("swatch", 0)) << "a missing picture is no failure";
}

TEST_F(ButtonTest, ButtonsMadeInCodeReachOnCommand)
{
    CQV_ControlButton button;
    // The rectangle is left, top, right, bottom: 10, 10, 90, 34 gives a button 80 wide and 24
    // high.
    ASSERT_TRUE(button.Create(&m_Dialog, QV_FourCC("bNew"), QV_RECT(10, 10, 90, 34), "New"));
    button.SetOwnsImpl();
    EXPECT_FALSE(button.Create(&m_Dialog, QV_FourCC("bNew"), QV_RECT(), "again")) << "already made";
    auto* native = static_cast<QPushButton*>(button.GetNativeView());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->geometry(), QRect(10, 10, 80, 24));
    EXPECT_EQ(native->parentWidget(), m_Dialog.GetDialogImpl()->GetWidget());
    // click() runs its handlers before it returns, so the command is already recorded on the next
    // line.
    native->click();
    ASSERT_EQ(m_Dialog.m_Commands.size(), 1u);
    EXPECT_EQ(m_Dialog.m_Commands[0], QV_FourCC("bNew"));

    CQV_ControlCheckBox box;
    ASSERT_TRUE(box.Create(&m_Dialog, QV_FourCC("cNew"), QV_RECT(10, 40, 120, 60), "Box"));
    box.SetOwnsImpl();
    box.Toggle();
    EXPECT_TRUE(box.GetCheck());
    EXPECT_NE(dynamic_cast<QCheckBox*>(static_cast<QWidget*>(box.GetNativeView())), nullptr);
}

TEST_F(ButtonTest, CheckBoxStatesAndTitles)
{
    CQV_ControlCheckBox box;
    ASSERT_TRUE(m_Dialog.AttachControl(QV_FourCC("cKee"), &box));
    auto* native = static_cast<QCheckBox*>(box.GetNativeView());
    struct Case {
        const char* name;
        int set;
        int check3;
        bool check;
    };
    const Case cases[] = {
        {"on", 1, 1, true},
        {"mixed", 2, 2, false},
        {"out of range keeps mixed", 3, 2, false},
        {"off", 0, 0, false},
    };
    // GetCheck is true for state 1 alone, so a mixed box reads as not checked. The row that sets 3
    // expects the mixed state of the row before it, so their order matters.
    for (const Case& c : cases) {
        box.SetCheck3(c.set);
        EXPECT_EQ(box.GetCheck3(), c.check3) << c.name;
        EXPECT_EQ(box.GetCheck(), c.check) << c.name;
    }
    // The text of an id is loaded and dropped: the title stays the layout's.
    EXPECT_TRUE(box.SetTextId(1));
    EXPECT_EQ(native->text(), "Keep proportions");
}

TEST_F(ButtonTest, StickyBevelAndRadioButtons)
{
    CQV_ControlButtonSticky sticky;
    ASSERT_TRUE(m_Dialog.AttachControl(QV_NameToTag("bMen"), &sticky));
    sticky.SetCheck(true);
    EXPECT_TRUE(sticky.GetCheck());
    sticky.Toggle();
    EXPECT_FALSE(sticky.GetCheck());
    EXPECT_TRUE(sticky.QueryState());
    // True does not mean that the title changed: the native button still shows "Menu".
    EXPECT_TRUE(sticky.SetText("ignored"));
    EXPECT_EQ(static_cast<QPushButton*>(sticky.GetNativeView())->text(), "Menu");

    CQV_ControlBevelButton bevel;
    // Creating the bevel button succeeds even with no dialog. Unlike the push button above, it
    // reports a missing picture as a failure.
    EXPECT_TRUE(bevel.Create(nullptr, 1, QV_RECT(), nullptr));
    EXPECT_TRUE(bevel.SetImage("swatch.png", 0));
    EXPECT_FALSE(bevel.SetImage("missing.png", 0));

    CQV_ControlRadioButton radio;
    // The call answers true, but with no native button behind the control the state is not kept.
    EXPECT_TRUE(radio.SetCheck(true));
    EXPECT_EQ(radio.GetCheck(), 0);
}

} // namespace
