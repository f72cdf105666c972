/*
 * Checks the edit box control over a live text field: character filters, number formats, reading,
 * stepping and the arrows beside it. Typed and pasted text passes the filter, while text set by
 * the program goes in unfiltered. StepBy reads the text as a number, adds the step, holds it to
 * the range and writes it back in the style of the current filter. The fixture ties field and
 * control together in both directions, and most tests judge the result by the text the box then
 * shows.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QWidget>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

namespace {

// An edit box over a real field inside a parent widget, as a dialog attaches it.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        m_pParent = new QWidget;
        m_pParent->resize(300, 100);
        m_pField = new CQVNS_NSTextField(m_pParent);
        m_pField->setGeometry(10, 10, 100, 22);
        // The field needs to know its control so that keys, pastes and the end of editing reach
        // it; Attach below makes the link the other way.
        m_pField->SetCPPControl(&m_Box);
        m_Box.Attach(m_pField);
        m_Box.SetOwnsImpl();
    }
    // Deletes the field along with its parent. This runs before m_Box is destroyed, so the control
    // outlives its field in these tests.
    void TearDown() override { delete m_pParent; }

    // Sends one key press for each character, with key code 0 so that just the text counts. This
    // takes the path of a user's typing, filter included, which SetText does not.
    void Type(const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(m_pField, &key);
        }
    }

    CQV_ControlEditBox m_Box;
    QWidget* m_pParent = nullptr;
    CQVNS_NSTextField* m_pField = nullptr;
};

void CountChange(CQV_ControlEditBox*);
// The handler is a plain function with no context, so the count is global. A test that uses it
// must set it to 0 first.
int g_Changes = 0;
void CountChange(CQV_ControlEditBox*)
{
    ++g_Changes;
}

} // namespace

TEST_F(EditBoxTest, CharacterFilters)
{
    struct Case {
        int32_t kind;
        const char16_t* accepted;
        const char16_t* refused;
    };
    // Kinds 0 and 1 and the unknown 42 let everything in the table through. Kind 2 takes letters,
    // accented ones too; 3 takes digits and minus; 4 digits; 5 digits, minus and point; 6 digits
    // and point; 7 letters, digits and underscore.
    const Case cases[] = {
        {0, u"a1-._/,é", u""},
        {1, u"a1-._/,é", u""},
        {2, u"aZé", u"1-_. "},
        {3, u"0129-", u"a./,+"},
        {4, u"0123456789", u"-.a "},
        {5, u"09-.", u"/,a_"},
        {6, u"09.", u"-,a"},
        {7, u"aZ09_é", u"-. /"},
        {42, u"a1-", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_Box.SetCharFilter(c.kind);
        // The filter judges a character by itself and not by its place: kind 3 accepts a minus
        // although it stands last in "0129-".
        for (const char16_t* p = c.accepted; *p; ++p)
            EXPECT_TRUE(m_Box.IsCharAllowed(*p)) << int(*p);
        for (const char16_t* p = c.refused; *p; ++p)
            EXPECT_FALSE(m_Box.IsCharAllowed(*p)) << int(*p);
    }
}

TEST_F(EditBoxTest, TypingAndPastingAreFiltered)
{
    m_Box.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_pField->setFocus();
    // Typing is filtered key by key: "a" and "-" are dropped and the digits stay, giving "123".
    Type("1a2-3");
    EXPECT_EQ(m_Box.GetTextStdString(), "123");
    // A paste with one refused character is refused whole.
    QGuiApplication::clipboard()->setText("45x");
    m_pField->paste();
    EXPECT_EQ(m_Box.GetTextStdString(), "123");
    QGuiApplication::clipboard()->setText("45");
    // The cursor is still behind the typed digits, so "45" is added at the end.
    m_pField->paste();
    EXPECT_EQ(m_Box.GetTextStdString(), "12345");
    // Text set by the program is not filtered.
    m_Box.SetText("abc", false);
    EXPECT_EQ(m_Box.GetTextStdString(), "abc");
}

// Regression: once the program had set text the filter refuses (a padded
// SetDouble, "abc" in a decimal box), typing was no longer filtered at all.
TEST_F(EditBoxTest, FilterHoldsAfterTheProgramSetsRefusedText)
{
    m_Box.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_pField->setFocus();
    struct Case {
        const char* name;
        // A lambda that captures nothing converts to a plain function pointer, so the table can
        // hold the way each text is set.
        void (*set)(CQV_ControlEditBox&);
        const char* shown;
    } cases[] = {
        {"padded number", [](CQV_ControlEditBox& b) { b.SetDouble(8, 2, false, 1.5); }, "    1.50"},
        {"letters", [](CQV_ControlEditBox& b) { b.SetText("abc", false); }, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(m_Box);
        EXPECT_EQ(m_Box.GetTextStdString(), c.shown);
        // Moves the cursor to the end without selecting, so that the next key adds to the text and
        // does not replace it.
        m_pField->end(false);
        // "x" and "-" are refused and "5" is accepted, so "abc" becomes "abc5" even though the
        // text already there would not pass the filter.
        Type("x-5");
        EXPECT_EQ(m_Box.GetTextStdString(), std::string(c.shown) + "5");
    }
}

// Regression: the end-of-editing handler was stored and never called.
TEST_F(EditBoxTest, EndOfEditingCallsTheHandler)
{
    // The handler captures nothing and can reach only static storage. The count is reset below
    // because statics keep their value when the test is repeated in one process.
    static int s_Calls = 0;
    static void* s_Context = nullptr;
    s_Calls = 0;
    int context = 0;
    m_Box.SetEndEditHandler(
        [](CQV_ControlEditBox*, void* c) {
            ++s_Calls;
            s_Context = c;
        },
        &context);
    m_pField->setFocus();
    Type("7");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return ends the editing. A count of 1 also shows that typing "7" did not call the handler.
    QApplication::sendEvent(m_pField, &enter);
    EXPECT_EQ(s_Calls, 1);
    EXPECT_EQ(s_Context, &context);
}

TEST_F(EditBoxTest, NumberFormats)
{
    struct Case {
        const char* name;
        int64_t width;
        int64_t decimals;
        double value;
        const char* shown;
    };
    // A width or decimal count of 0 leaves that part out of the format. With a width alone the
    // number is rounded to a whole one and padded to 8 characters; with neither, six decimals are
    // shown, so 3.14159 becomes "3.141590".
    const Case cases[] = {
        {"width and decimals", 8, 2, 3.14159, "    3.14"},
        {"width only", 8, 0, 3.14159, "       3"},
        {"decimals only", 0, 2, 3.14159, "3.14"},
        {"neither", 0, 0, 3.14159, "3.141590"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Box.SetDouble(c.width, c.decimals, false, c.value);
        EXPECT_EQ(m_Box.GetTextStdString(), c.shown);
    }
    m_Box.SetInt(-42, false);
    EXPECT_EQ(m_Box.GetInt(), -42);
    EXPECT_EQ(m_Box.GetTextStdString(), "-42");
}

TEST_F(EditBoxTest, ReadingValues)
{
    int64_t i = 9;
    double d = 9.0;
    m_Box.SetText("", false);
    EXPECT_EQ(m_Box.GetInt(), 0);
    EXPECT_EQ(m_Box.GetDouble(), 0.0);
    // The checked getters tell an empty box from a zero: they answer false and leave the caller's
    // variable at 9, where the plain getters give 0.
    EXPECT_FALSE(m_Box.GetIntChecked(&i));
    EXPECT_FALSE(m_Box.GetDoubleChecked(&d));
    EXPECT_EQ(i, 9);
    m_Box.SetText("abc", false);
    // True means that there was text, not that it was a number: "abc" is read as 0.0 and stored
    // over the 9.
    EXPECT_TRUE(m_Box.GetDoubleChecked(&d));
    EXPECT_EQ(d, 0.0);
    m_Box.SetText("2.5", false);
    EXPECT_EQ(m_Box.GetDouble(), 2.5);
    m_Box.AppendText("0", false);
    EXPECT_EQ(m_Box.GetTextStdString(), "2.50");
}

TEST_F(EditBoxTest, TextCopiesAreCutAndTerminated)
{
    m_Box.SetText("abcdefgh", false);
    char small[4] = {'x', 'x', 'x', 'x'};
    // The result is the full length, 8, while the buffer of 4 gets three characters and the
    // terminator. A result not below the buffer size means that the text was cut.
    EXPECT_EQ(m_Box.GetText(small, sizeof small), 8u);
    EXPECT_STREQ(small, "abc");
    std::string longText(600, 'y');
    m_Box.SetText(longText.c_str(), false);
    CQV_String s;
    // This way of reading cuts the text at 511 characters but still answers 600. Reading into a
    // std::string and SetTextFormat have no such limit.
    EXPECT_EQ(m_Box.GetTextString(&s), 600u);
    EXPECT_EQ(s.GetLength(), 511u);
    m_Box.SetTextFormat(false, "%s-%d", longText.c_str(), 7);
    EXPECT_EQ(m_Box.GetTextStdString(), longText + "-7");
}

TEST_F(EditBoxTest, SteppingDecimalValues)
{
    g_Changes = 0;
    m_Box.m_OnChange.AddHandler(QV_NewDelegate(&CountChange));
    m_Box.SetCharFilter(QV_EDIT_FILTER_SIGNED_DECIMAL);
    m_Box.SetRange(0.0, 100.0, 1.0);
    m_Box.SetText("99.5", false);
    // 99.5 + 1 is 100.5, which is held to the maximum and written with two decimals.
    m_Box.StepBy(+1);
    EXPECT_EQ(m_Box.GetTextStdString(), "100.00");
    m_Box.StepBy(+1);
    EXPECT_EQ(m_Box.GetTextStdString(), "100.00");
    // Only the bound in the direction of travel applies.
    m_Box.SetText("150", false);
    // 150 - 1 is 149, still above the maximum of 100, but a downward step is compared with the
    // minimum alone. It does not pull the value back into the range.
    m_Box.StepBy(-1);
    EXPECT_EQ(m_Box.GetTextStdString(), "149.00");
    m_Box.SetText("0.5", false);
    m_Box.StepBy(-1);
    EXPECT_EQ(m_Box.GetTextStdString(), "0.00");
    // An empty box stays empty but still tells its listeners.
    m_Box.SetText("", false);
    m_Box.StepBy(+1);
    EXPECT_EQ(m_Box.GetTextStdString(), "");
    // Five calls of StepBy give five notifications, including the one stopped at the bound and the
    // one on the empty box. The SetText calls with false add none.
    EXPECT_EQ(g_Changes, 5);
}

TEST_F(EditBoxTest, SteppingIntegerValuesAndOtherKinds)
{
    m_Box.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_Box.SetRange(0.0, 10.0, 3.0);
    m_Box.SetText("9", false);
    // 9 + 3 is 12, held to 10; the step down then starts from 10 and gives 7. With the digits
    // filter no decimals are written.
    m_Box.StepBy(+1);
    EXPECT_EQ(m_Box.GetTextStdString(), "10");
    m_Box.StepBy(-1);
    EXPECT_EQ(m_Box.GetTextStdString(), "7");
    m_Box.SetCharFilter(QV_EDIT_FILTER_ANY);
    // With a filter that is not numeric the text is left alone, although it could be read as a
    // number.
    m_Box.StepBy(+1);
    EXPECT_EQ(m_Box.GetTextStdString(), "7");
}

TEST_F(EditBoxTest, RangeAndStepRules)
{
    m_Box.SetRange(1.5, 9.5, 0.5);
    double dMin, dMax, dStep;
    int64_t iMin, iMax, iStep;
    m_Box.GetDecimalRange(&dMin, &dMax, &dStep);
    // The whole-number range is the decimal one with the fractions cut off: 1.5 becomes 1, 9.5
    // becomes 9, and a step of 0.5 becomes 0.
    m_Box.GetIntegerRange(&iMin, &iMax, &iStep);
    EXPECT_EQ(dMin, 1.5);
    EXPECT_EQ(dStep, 0.5);
    EXPECT_EQ(iMin, 1);
    EXPECT_EQ(iMax, 9);
    EXPECT_EQ(iStep, 0);
    // A step of 0 keeps the steps in SetRange but is stored by AttachArrows.
    m_Box.SetRange(0.0, 50.0, 2.0);
    m_Box.SetRange(0.0, 60.0, 0.0);
    m_Box.GetDecimalRange(&dMin, &dMax, &dStep);
    EXPECT_EQ(dMax, 60.0);
    EXPECT_EQ(dStep, 2.0);
    ASSERT_TRUE(m_Box.AttachArrows(0, 0, 0.0, 60.0, 0.0));
    m_Box.GetDecimalRange(&dMin, &dMax, &dStep);
    EXPECT_EQ(dStep, 0.0);
    m_Box.SetCharFilter(QV_EDIT_FILTER_DECIMAL);
    m_Box.SetText("5", false);
    // A step of 0 leaves the value at 5 but still rewrites it with two decimals.
    m_Box.StepBy(+1);
    EXPECT_EQ(m_Box.GetTextStdString(), "5.00");
}

TEST_F(EditBoxTest, ArrowsSitBesideTheBoxAndStepIt)
{
    m_Box.SetCharFilter(QV_EDIT_FILTER_SIGNED_INTEGER);
    ASSERT_TRUE(m_Box.AttachArrows(0, 0, -5.0, 5.0, 2.0));
    ASSERT_NE(m_Box.GetArrows(), nullptr);
    auto* stepper = static_cast<QWidget*>(m_Box.GetArrows()->GetNativeView());
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->parentWidget(), m_pParent);
    // The field spans x from 10 to 110, so the arrows start after a gap of 6, at 116. They take
    // the field's top and height and are 15 wide.
    EXPECT_EQ(stepper->geometry(), QRect(116, 10, 15, 22));
    m_Box.SetText("4", false);
    // The buttons are found by their object names, so "up" and "down" must stay as they are. 4 + 2
    // is held to 5, and two steps down then give 1.
    stepper->findChild<QToolButton*>("up")->click();
    EXPECT_EQ(m_Box.GetTextStdString(), "5");
    stepper->findChild<QToolButton*>("down")->click();
    stepper->findChild<QToolButton*>("down")->click();
    EXPECT_EQ(m_Box.GetTextStdString(), "1");
    // Hiding and disabling the box takes the arrows along.
    m_Box.Enable(false);
    EXPECT_FALSE(stepper->isEnabled());
    m_Box.Show(false);
    EXPECT_TRUE(stepper->isHidden());
}

TEST_F(EditBoxTest, WithoutABridgeNothingHappens)
{
    CQV_ControlEditBox box;
    EXPECT_EQ(box.GetKindCode(), 20);
    box.SetText("x", false);
    EXPECT_EQ(box.GetTextStdString(), "");
    // A null result pointer does no harm here, since the call fails before there is a value to
    // store.
    EXPECT_FALSE(box.GetIntChecked(nullptr));
    // No field to sit beside: no arrows are made.
    EXPECT_TRUE(box.AttachArrows(0, 0, 0, 1, 1));
    // The arrows object exists even so; what it lacks is a native view.
    EXPECT_EQ(box.GetArrows()->GetNativeView(), nullptr);
}

TEST_F(EditBoxTest, NotifyDialogAndStoredText)
{
    m_Box.SetNotifyDialog(nullptr, 0xFFFF);
    EXPECT_EQ(m_Box.m_NotifyCode, 0xFFFF);
    QV_StringRef ref = QV_CreateCFString("stored");
    EXPECT_TRUE(m_Box.StoreText(ref));
    // The test gives up its own reference before reading the text back, so the control must hold
    // the text by itself.
    QV_ReleaseStringRef(ref);
    EXPECT_STREQ(m_Box.GetStoredText().GetString(), "stored");
}
