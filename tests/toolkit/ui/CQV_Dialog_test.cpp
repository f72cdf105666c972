/*
 * Runs dialogs from layout files and from code against a recording subclass. TestDialog attaches
 * its two edit boxes when the window is set up and stores what the callbacks receive, so a test
 * loads or creates a dialog, acts on its widgets as a user would and then compares the recorded
 * lists. Widgets are found by object name, and the same four letters packed into a number are the
 * tag the callbacks report. A modal run blocks, so its action is queued with QV_WhenModal
 * beforehand. The language bundle is process-wide state, which the fixture unloads before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

constexpr uint64_t kAdd = QV_FourCC("bAdd");
constexpr uint64_t kName = QV_FourCC("eNam");
constexpr uint64_t kSpeed = QV_FourCC("sSpd");
constexpr uint64_t kStepper = QV_FourCC("sStp");
constexpr const char* kTestDialog = "CQVNS_TestDialogController";

class TestDialog : public CQV_Dialog {
public:
    // Runs for windows built in code too. Those have no widget with these tags, so both boxes then
    // stay without a view and do nothing.
    bool OnInitDialog() override
    {
        ++m_InitCount;
        AttachControl(kName, &m_Name);
        AttachControl(kSpeed, &m_Speed);
        m_Speed.SetCharFilter(QV_EDIT_FILTER_DIGITS);
        return true;
    }
    int OnCommand(uint64_t command, int64_t*) override
    {
        m_Commands.push_back(command);
        // The default end code -1 means record only; a test that sets 0 or more lets the add
        // button end the dialog with that code.
        if (command == kAdd && m_EndCode >= 0)
            EndDialog(m_EndCode);
        return 0;
    }
    int OnStepper(uint64_t id, int step) override
    {
        m_Steps.push_back({id, step});
        return 0;
    }
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override
    {
        m_EditNew.push_back(pNew);
        m_EditOld.push_back(pOld);
        m_Edited.push_back(pControl);
        // The text is read during the callback. Nothing is added when the control is null or no
        // edit box, so m_EditedText lines up with m_Edited only when each reported control is an
        // edit box.
        if (auto* box = dynamic_cast<CQV_ControlEditBox*>(pControl))
            m_EditedText.push_back(box->GetTextStdString());
        return 0;
    }
    int OnSize(int64_t width, int64_t height) override
    {
        m_LastSize = {width, height};
        return 0;
    }

    QWidget* Widget() const { return GetDialogImpl()->GetWidget(); }
    template <class T>
    T* Find(const char* name) const
    {
        // Searches the whole tree below the window; a null answer means no window, no such name or
        // a widget of another class.
        return Widget() ? Widget()->findChild<T*>(name) : nullptr;
    }

    CQV_ControlEditBox m_Name;
    CQV_ControlEditBox m_Speed;
    int m_InitCount = 0;
    int64_t m_EndCode = -1;
    std::vector<uint64_t> m_Commands;
    std::vector<std::pair<uint64_t, int>> m_Steps;
    std::vector<CQVNS_Control_Impl*> m_EditNew;
    std::vector<CQVNS_Control_Impl*> m_EditOld;
    std::vector<CQV_Control*> m_Edited;
    std::vector<std::string> m_EditedText;
    std::pair<int64_t, int64_t> m_LastSize{0, 0};
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        QV_UnloadLanguageBundle();
    }
    void TearDown() override { QV_UnloadLanguageBundle(); }

    static void UseGerman()
    {
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on
        // without the German layouts.
        ASSERT_TRUE(QV_LoadLanguageBundle(CQV_Path(std::string(MIVORA_TEST_DATA) + "/resources/ui/de")));
    }
    static bool Logged(const std::string& line)
    {
        const auto& lines = QV_LogCapture::Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(DialogTest, FourCharacterCodesPutTheFirstCharacterHighest)
{
    // The bytes of m, C, m, d are 0x6D, 0x43, 0x6D, 0x64, which read as the number 0x6D436D64, or
    // 1833135460.
    EXPECT_EQ(QV_FourCC("mCmd"), 1833135460u);
    EXPECT_EQ(QV_FourCC("cCar"), 1665360242u);
    EXPECT_EQ(QV_FourCC("sSpd"), 1934848100u);
    EXPECT_EQ(QV_TagToName(QV_FourCC("sSpd")), QString("sSpd"));
    EXPECT_EQ(QV_NameToTag("ok  "), QV_FourCC("ok  "));
    // Trailing blanks count, as in the line above; a name of seven characters has no tag and gives
    // 0.
    EXPECT_EQ(QV_NameToTag("toolong"), 0u);
}

TEST_F(DialogTest, LoadsTheChosenLanguageLayoutFirst)
{
    UseGerman();
    QV_LogCapture log;
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 42));
    EXPECT_EQ(dialog.Widget()->windowTitle(), QString("Testdialog"));
    EXPECT_TRUE(Logged("LoadDialog CQVNS_TestDialogController"));
    EXPECT_TRUE(Logged("LoadDialog xib"));
    // The log tells which layout was taken: xib for the chosen language, english for the fallback.
    // Checking that the other line is missing shows that a single source was used.
    EXPECT_FALSE(Logged("LoadDialog english"));
    EXPECT_EQ(dialog.m_InitCount, 1);
    EXPECT_EQ(dialog.GetParam(), 42);
}

TEST_F(DialogTest, FallsBackToTheEnglishLayout)
{
    UseGerman();
    QV_LogCapture log;
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_TestPaneController", nullptr, 0));
    EXPECT_TRUE(Logged("LoadDialog CQVNS_TestPaneController"));
    EXPECT_TRUE(Logged("LoadDialog english"));
    EXPECT_FALSE(Logged("LoadDialog xib"));
    ASSERT_NE(dialog.Find<QPushButton>("pBtn"), nullptr);

    // Without a language the English layout is the one loaded.
    QV_UnloadLanguageBundle();
    TestDialog english;
    ASSERT_TRUE(english.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    // The English title has a blank and the German one above does not, so the text identifies the
    // layout.
    EXPECT_EQ(english.Widget()->windowTitle(), QString("Test dialog"));
}

TEST_F(DialogTest, UnknownControllerFailsCleanly)
{
    QV_LogCapture log;
    TestDialog dialog;
    EXPECT_FALSE(dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_NoSuchController", nullptr, 0));
    EXPECT_TRUE(Logged("LoadDialog 4"));
    // Here -1 stands for a run that never started, apart from 0, which closing the window gives.
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), "CQVNS_NoSuchController", nullptr, 0, nullptr), -1);
    EXPECT_FALSE(dialog.CreateChild(QV_GetAppInstance(), "CQVNS_NoSuchController", 0, nullptr, nullptr, 0, true));
    // A name that tries to leave the layout folder is no controller either.
    EXPECT_FALSE(dialog.LoadDialog(QV_GetAppInstance(), "../en/CQVNS_TestDialogController", nullptr, 0));
    // Loading, a modal run and a child view were all tried; OnInitDialog must not run when no
    // layout was found, since it attaches controls to the window's widgets.
    EXPECT_EQ(dialog.m_InitCount, 0);
}

TEST_F(DialogTest, AttachesControlsByTag)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    auto* field = dialog.Find<QLineEdit>("eNam");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(dialog.m_Name.GetNativeView(), static_cast<void*>(field));
    EXPECT_EQ(QV_GetCPPControl(field), &dialog.m_Name);
    EXPECT_EQ(dialog.m_Name.GetId(), kName);
    EXPECT_EQ(dialog.m_Name.GetAppInstance(), dialog.GetAppInstance());

    dialog.m_Name.SetText("Alpha", false);
    EXPECT_EQ(field->text(), QString("Alpha"));

    // A plain widget keeps no back pointer and is handed over as it is.
    CQV_ControlEditBox label;
    dialog.AttachControl(QV_FourCC("lNam"), &label);
    EXPECT_NE(label.GetNativeView(), nullptr);
    EXPECT_EQ(QV_GetCPPControl(static_cast<QWidget*>(label.GetNativeView())), nullptr);

    // A tag no widget carries gives no view; the control then does nothing.
    CQV_ControlEditBox missing;
    dialog.AttachControl(QV_FourCC("zzzz"), &missing);
    EXPECT_EQ(missing.GetNativeView(), nullptr);
    missing.SetText("ignored", false);
    EXPECT_EQ(missing.GetTextStdString(), "");
}

TEST_F(DialogTest, BridgeOwnedByItsControlIsFreedOnce)
{
    // A bridge that its control owned was freed again with the dialog.
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    auto* box = new CQV_ControlEditBox;
    dialog.AttachControl(kName, box);
    EXPECT_TRUE(box->SetOwnsImpl());
    // The dialog still lives here and is destroyed at the end of the test, which is when a second
    // free of the bridge would happen.
    delete box;
}

TEST_F(DialogTest, WidgetForgetsADestroyedControl)
{
    // A field kept pointing at its destroyed control, and typing then read freed memory.
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    auto* box = new CQV_ControlEditBox;
    dialog.AttachControl(kSpeed, box);
    auto* field = dialog.Find<CQVNS_NSTextField>("sSpd");
    // The dialog attached m_Speed to this field at first; the control attached last holds the back
    // pointer.
    ASSERT_EQ(QV_GetCPPControl(field), box);
    delete box;
    EXPECT_EQ(QV_GetCPPControl(field), nullptr);
    // The digits filter was set on m_Speed, and the field has no control to ask any more, so
    // letters pass.
    EXPECT_TRUE(field->AcceptsText("any text"));
}

TEST_F(DialogTest, ButtonClickReachesOnCommandWithItsTag)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    dialog.Find<QPushButton>("bAdd")->click();
    dialog.Find<QPushButton>("bCan")->click();
    ASSERT_EQ(dialog.m_Commands.size(), 2u);
    EXPECT_EQ(dialog.m_Commands[0], kAdd);
    EXPECT_EQ(dialog.m_Commands[1], QV_FourCC("bCan"));
}

// Types the text into the field and ends the editing with Return.
void EndEditingWith(QLineEdit* field, const char* text)
{
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // setText puts the whole text in without key events; the Return below is the one key the field
    // sees.
    field->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack and
    // the callbacks have run when the helper returns.
    QApplication::sendEvent(field, &enter);
}

TEST_F(DialogTest, EndOfEditingReachesOnEditEndWithTheControl)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    dialog.ShowWindow(true);
    EndEditingWith(dialog.Find<QLineEdit>("eNam"), "Zebra");
    ASSERT_EQ(dialog.m_Edited.size(), 1u);
    EXPECT_EQ(dialog.m_Edited[0], &dialog.m_Name);
    // No other control takes over when Return ends the editing, so the new one is null.
    EXPECT_EQ(dialog.m_EditNew[0], nullptr);
    EXPECT_EQ(dialog.m_EditOld[0], dialog.m_Name.GetImpl());
    EXPECT_EQ(dialog.m_EditedText[0], "Zebra");
}

// Regression: SetNotifyDialog stored its handler and it was never called; the
// dialog hears the end of editing once.
TEST_F(DialogTest, NotifyDialogReportsTheEndOfEditingOnce)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    dialog.ShowWindow(true);
    // An attached field reports to its dialog without this call too, as the test before shows;
    // both ways together must still give one report.
    dialog.m_Speed.SetNotifyDialog(&dialog, 1);
    EndEditingWith(dialog.Find<QLineEdit>("sSpd"), "12");
    ASSERT_EQ(dialog.m_Edited.size(), 1u);
    EXPECT_EQ(dialog.m_Edited[0], &dialog.m_Speed);
    EXPECT_EQ(dialog.m_EditedText[0], "12");
}

TEST_F(DialogTest, StepperSendsItsDirectionAndIsReset)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    auto* stepper = dialog.Find<QSpinBox>("sStp");
    // The value goes back to 0 after each step, so it carries no count: down, down, up is reported
    // as -1, -1, +1, not as a running total of -1, -2, -1.
    stepper->stepDown();
    EXPECT_EQ(stepper->value(), 0);
    stepper->stepDown();
    stepper->stepUp();
    EXPECT_EQ(stepper->value(), 0);
    std::vector<std::pair<uint64_t, int>> expected = {{kStepper, -1}, {kStepper, -1}, {kStepper, +1}};
    EXPECT_EQ(dialog.m_Steps, expected);
}

TEST_F(DialogTest, DoModalAnswersTheEndDialogCode)
{
    TestDialog dialog;
    dialog.m_EndCode = 7;
    // Queued before DoModal, which returns only when the dialog has ended. The click goes through
    // OnCommand to EndDialog with m_EndCode, 7.
    QV_WhenModal([](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->findChild<QPushButton*>("bAdd")->click();
    });
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), kTestDialog, nullptr, 3, nullptr), 7);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResultCode(), 7);
    EXPECT_FALSE(dialog.IsInModal());
    EXPECT_EQ(dialog.GetParam(), 3);
    // The controls still read after the run.
    EXPECT_EQ(dialog.m_Name.GetTextStdString(), "");
}

TEST_F(DialogTest, ClosingAModalWindowEndsTheRunWithZero)
{
    TestDialog dialog;
    QV_WhenModal([](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->close();
    });
    // m_EndCode is still -1 and no button was clicked, so the 0 comes from closing the window
    // itself.
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), kTestDialog, nullptr, 0, nullptr), 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(DialogTest, EndDialogBeforeTheRunStartsEndsItAtOnce)
{
    // Ending from OnInitDialog used to leave the modal loop running forever.
    class EarlyEnd : public TestDialog {
        // Replaces the base version without calling it, so no control is attached. No click is
        // queued either; the run has to end by itself.
        bool OnInitDialog() override
        {
            EndDialog(5);
            return true;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(QV_GetAppInstance(), kTestDialog, nullptr, 0, nullptr), 5);
}

TEST_F(DialogTest, DoModalReplacesTheResultDelegates)
{
    static long s_First = 0, s_Second = 0;
    struct Hooks {
        static void First(long v) { s_First = v; }
        static void Second(long v) { s_Second = v; }
    };
    TestDialog dialog;
    dialog.m_EndCode = 1;
    auto click = [](QWidget* w) { w->findChild<QPushButton*>("bAdd")->click(); };
    QV_WhenModal(click);
    dialog.DoModal(QV_GetAppInstance(), kTestDialog, nullptr, 0, QV_NewDelegate(&Hooks::First));
    QV_WhenModal(click);
    dialog.DoModal(QV_GetAppInstance(), kTestDialog, nullptr, 0, QV_NewDelegate(&Hooks::Second));
    EXPECT_TRUE(dialog.m_ResultEvent.Fire(9));
    // Still 0 although the first run ended with 1: DoModal hands the code back as its return value
    // and does not fire the event with it.
    EXPECT_EQ(s_First, 0);
    EXPECT_EQ(s_Second, 9);
    QV_WhenModal(click);
    dialog.DoModal(QV_GetAppInstance(), kTestDialog, nullptr, 0, nullptr);
    // Fire answers false when no delegate is left; passing null dropped the second one.
    EXPECT_FALSE(dialog.m_ResultEvent.Fire(1));
}

TEST_F(DialogTest, WindowsBuiltInCode)
{
    struct Case {
        const char* name;
        uint64_t style;
        bool shown;
        bool closable;
    };
    const Case cases[] = {
        {"titled only, not shown", 1, false, false},
        {"closable and shown", 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        ASSERT_TRUE(dialog.CreateWindow(20, 30, 300, 200, c.style, nullptr));
        EXPECT_EQ(dialog.m_InitCount, 1);
        QWidget* w = dialog.Widget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialog.IsWindowVisible(), c.shown);
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowCloseButtonHint), c.closable);
        EXPECT_EQ(dialog.GetWidth(), 300);
        dialog.ShowWindow(true);
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
}

TEST_F(DialogTest, WindowGeometry)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.CreateWindow(40, 50, 320, 240, 16, nullptr));
    dialog.SetWindowSize(300, 200);
    QV_RECT r;
    dialog.GetWindowRect(&r);
    // The position stays and the edges follow the new size: 40 + 300 = 340 and 50 + 200 = 250.
    EXPECT_EQ(r, QV_RECT(40, 50, 340, 250));
    dialog.SetWindowPosition(10, 20);
    EXPECT_EQ(dialog.GetX(), 10);
    EXPECT_EQ(dialog.GetY(), 20);
    EXPECT_EQ(dialog.GetHeight(), 200);
    QV_RECT client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, QV_RECT(0, 0, 300, 200));
    dialog.SetWindowText("Title");
    EXPECT_EQ(dialog.Widget()->windowTitle(), QString("Title"));
}

TEST_F(DialogTest, EmbeddedViews)
{
    TestDialog parent;
    ASSERT_TRUE(parent.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    TestDialog detached;
    detached.SetDialogImpl(new CQVNS_Dialog_Impl(&detached));
    const QV_RECT rect(5, 6, 105, 56);
    // The last argument decides about the parent: with false the view stays free although a parent
    // dialog is given. The edges 5, 6, 105, 56 become a size of 100 by 50.
    ASSERT_TRUE(detached.CreateChild(QV_GetAppInstance(), "CQVNS_TestPaneController", 0, &rect, &parent, 1, false));
    EXPECT_EQ(detached.Widget()->parentWidget(), nullptr);
    EXPECT_EQ(detached.Widget()->geometry(), QRect(5, 6, 100, 50));

    TestDialog child;
    child.SetDialogImpl(new CQVNS_Dialog_Impl(&child));
    ASSERT_TRUE(child.CreateChild(QV_GetAppInstance(), "CQVNS_TestPaneController", 0, nullptr, &parent, 1, true));
    EXPECT_EQ(child.Widget()->parentWidget(), parent.Widget());
    EXPECT_EQ(child.m_InitCount, 1);
    EXPECT_TRUE(child.Detach());
    EXPECT_EQ(child.Widget()->parentWidget(), nullptr);
}

TEST_F(DialogTest, EditBoxMadeInCode)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.CreateWindow(0, 0, 300, 100, 1, nullptr));
    // Declared after the dialog, so the box and the bridge it will own go before the window that
    // holds the field.
    CQV_ControlEditBox box;
    ASSERT_TRUE(box.CreateField(&dialog, QV_FourCC("eNew"), QV_RECT(10, 10, 110, 32), "made"));
    box.SetOwnsImpl();
    auto* field = dialog.Find<QLineEdit>("eNew");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString("made"));
    EXPECT_EQ(field->geometry(), QRect(10, 10, 100, 22));
    EXPECT_EQ(QV_GetCPPControl(field), &box);
    // Only once: a box that has its bridge makes no second field.
    EXPECT_FALSE(box.CreateField(&dialog, QV_FourCC("eNew"), QV_RECT(), ""));
}

TEST_F(DialogTest, SetFocusedControlReportsTheChange)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    CQVNS_Control_Impl* a = dialog.m_Name.GetImpl();
    CQVNS_Control_Impl* b = dialog.m_Speed.GetImpl();
    dialog.SetFocusedControl(a);
    // Setting the same control again is no change and adds nothing, so the two entries are a and
    // then b with a as the old one.
    dialog.SetFocusedControl(a);
    dialog.SetFocusedControl(b);
    ASSERT_EQ(dialog.m_EditNew.size(), 2u);
    EXPECT_EQ(dialog.m_EditNew[1], b);
    EXPECT_EQ(dialog.m_EditOld[1], a);
    dialog.EndDialog(0);
    // b has the focus, so this would be a change; the ended dialog stays silent nevertheless.
    dialog.SetFocusedControl(a);
    EXPECT_EQ(dialog.m_EditNew.size(), 2u);
}

TEST_F(DialogTest, SmallHelpers)
{
    QV_DeleteDialog(nullptr);
    QV_DeleteDialog(new TestDialog);
    TestDialog dialog;
    EXPECT_FALSE(dialog.TakeOneShotFlag());
    dialog.GetStateRecord()->bOneShot = true;
    EXPECT_TRUE(dialog.TakeOneShotFlag());
    EXPECT_FALSE(dialog.TakeOneShotFlag());
    EXPECT_EQ(QV_GetAppInstance(), QV_GetAppInstance());
    dialog.SetAppInstance(QV_GetAppInstance(), true);
    EXPECT_EQ(dialog.GetAppInstance(), QV_GetAppInstance());
    CQV_DialogWorkerThreadParams params;
    EXPECT_EQ(params.m_pDialog, nullptr);
    EXPECT_EQ(params.m_Flags, 0u);
}

TEST_F(DialogTest, ScreenshotOfTheTestDialog)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.LoadDialog(QV_GetAppInstance(), kTestDialog, nullptr, 0));
    dialog.m_Name.SetText("Sample name", false);
    dialog.m_Speed.SetInt(250, false);
    dialog.ShowWindow(true);
    QImage shot = dialog.Widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is measured in device pixels, which can be more than the widget's own units on a
    // scaled screen, so this is a lower bound.
    EXPECT_GE(shot.width(), 300);
    const QString out = QDir::currentPath() + "/CQVNS_TestDialogController.png";
    EXPECT_TRUE(shot.save(out));
    // Every control got a place of its own: none is squeezed to nothing or overlaps another.
    const char* names[] = {"lNam", "eNam", "lSpd", "sSpd", "sStp", "bAdd", "bCan"};
    std::vector<QRect> rects;
    for (const char* name : names) {
        QWidget* w = dialog.Widget()->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        // A widget's own position is relative to its parent, which may be a nested container;
        // mapping to the dialog gives all rectangles the same origin.
        QRect g(w->mapTo(dialog.Widget(), QPoint(0, 0)), w->size());
        EXPECT_GT(g.width(), 10) << name;
        EXPECT_GT(g.height(), 10) << name;
        EXPECT_TRUE(dialog.Widget()->rect().contains(g)) << name;
        // Compared with the ones before it, so each pair is tested once: 7 widgets make 21 pairs.
        for (const QRect& other : rects)
            EXPECT_FALSE(g.intersects(other)) << name;
        rects.push_back(g);
    }
}
