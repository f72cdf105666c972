/*
 * Shows real message boxes through CQV_MessageBoxOptions and checks which buttons, texts and icon
 * a flag value gives and which code each answer returns. Show blocks until the box closes, so the
 * fixture's Run first queues a callback that reads the box and then answers it by click or key.
 * What the callback saw is kept in the fixture's fields, which the test compares after Run
 * returns. Two free functions record how the outcome is reported to a caller, through globals that
 * tests reset where it matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_Error.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { QV_TestApp(); }

    // Shows the box and presses the button at `index` (in the order added);
    // a negative index sends that key instead. Answers the result code.
    uint64_t Run(CQV_MessageBoxOptions& options, int index, int key = 0)
    {
        // Emptied up front, so a run in which no box appears can't pass on the texts of the run
        // before.
        m_Texts.clear();
        // Has to be queued before Show, which returns only after the box is closed. The index and
        // key are copied into the callback, and the findings go to the fixture through this.
        QV_WhenModal([this, index, key](QWidget* w) {
            auto* box = dynamic_cast<QMessageBox*>(w);
            if (!box) {
                ADD_FAILURE() << "no message box";
                // Any other modal widget is closed as well, or its event loop would keep the test
                // waiting.
                if (w)
                    w->close();
                return;
            }
            m_Icon = box->icon();
            // The caller's title becomes the box's main text and the caller's message its
            // informative text; the window title is not looked at.
            m_Title = box->text().toStdString();
            m_Message = box->informativeText().toStdString();
            // In the order added (the box lays them out by role).
            QList<QAbstractButton*> buttons = box->buttons();
            // Each button carries the number under which it was added, and sorting by it makes an
            // index mean the same button whatever the desktop's layout.
            std::stable_sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->property("mivoraButtonIndex").toInt() < b->property("mivoraButtonIndex").toInt();
            });
            for (QAbstractButton* b : buttons)
                m_Texts.push_back(b->text().toStdString());
            QList<QAbstractButton*> shown = box->buttons();
            // Sorted by horizontal position instead, which gives the order the user sees.
            std::stable_sort(shown.begin(), shown.end(),
                             [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
            m_ShownTexts.clear();
            for (QAbstractButton* b : shown)
                m_ShownTexts.push_back(b->text().toStdString());
            // An index past the last button also takes the key branch, not just a negative one.
            if (index >= 0 && index < buttons.size()) {
                buttons[index]->click();
            } else {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                // Delivered directly to the box and handled before the call returns, so no
                // keyboard focus is needed.
                QApplication::sendEvent(box, &press);
                // Must be read before the fallback below, which closes the box too and would hide
                // a key that had no effect.
                m_bClosedByKey = !box->isVisible();
                // If the key did nothing, the box is ended here so that Show can return and the
                // test fails instead of hanging.
                if (box->isVisible())
                    box->done(0);
            }
        });
        options.Show("Title", "Text");
        return options.m_Result;
    }

    std::vector<std::string> m_Texts;
    // Left to right as the box shows them.
    std::vector<std::string> m_ShownTexts;
    std::string m_Title;
    std::string m_Message;
    QMessageBox::Icon m_Icon = QMessageBox::NoIcon;
    // Written only by runs that send a key; after a click it keeps its former value.
    bool m_bClosedByKey = false;
};

// Globals, because the completion function is a plain function pointer with no fixture to write
// to.
uint64_t g_FunctionResult = 0;
void* g_FunctionUser = nullptr;
void CompletionFunction(uint64_t result, void* user)
{
    g_FunctionResult = result;
    g_FunctionUser = user;
}

void* g_EventArgument = nullptr;
void CompletionEvent(void* argument)
{
    g_EventArgument = argument;
}

} // namespace

TEST_F(MessageBoxTest, ResultCodesAreFourCharacterCodes)
{
    // Pins the numeric values. 1869291552 is 0x6F6B2020, the characters "ok" and two spaces, with
    // the first character in the highest byte.
    EXPECT_EQ(QV_RESULT_OK, 1869291552u);
    EXPECT_EQ(QV_RESULT_NOT, 1852797985u);
    EXPECT_EQ(QV_RESULT_NO, 1315905825u);
}

TEST_F(MessageBoxTest, EachButtonSetAnswersItsCodes)
{
    struct Case {
        const char* name;
        uint64_t flags;
        // Texts and results run in parallel, in the order the buttons are added: pressing button i
        // must return results[i].
        std::vector<std::string> texts;
        std::vector<uint64_t> results;
    };
    // In the sets of three, the second button is the cancelling one and the third answers
    // QV_RESULT_NO. With 520, which is 0x208, No comes first, so button 0 answers QV_RESULT_NO and
    // button 1 QV_RESULT_OK.
    const Case cases[] = {
        {"one button", 257, {"OK"}, {QV_RESULT_OK}},
        {"ok and cancel", 2, {"OK", "Cancel"}, {QV_RESULT_OK, QV_RESULT_NOT}},
        {"bits 2 and 4 take the set of bit 2", 6, {"OK", "Cancel"}, {QV_RESULT_OK, QV_RESULT_NOT}},
        {"retry and cancel", 4, {"Retry", "Cancel"}, {QV_RESULT_OK, QV_RESULT_NOT}},
        {"question, no first", 520, {"No", "Yes"}, {QV_RESULT_NO, QV_RESULT_OK}},
        {"three-button prompt", 0x10210, {"Yes", "Cancel", "No"}, {QV_RESULT_OK, QV_RESULT_NOT, QV_RESULT_NO}},
        {"save prompt", 0x20, {"Save", "Cancel", "Don't Save"}, {QV_RESULT_OK, QV_RESULT_NOT, QV_RESULT_NO}},
        {"retry ignore abort", 0x40, {"Retry", "Ignore", "Abort"}, {QV_RESULT_OK, QV_RESULT_NOT, QV_RESULT_NO}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.results.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + " button " + std::to_string(i));
            // A press ends the box, so every button needs options and a box of its own: 18 boxes
            // for this table.
            CQV_MessageBoxOptions options(nullptr, c.flags, nullptr, nullptr);
            EXPECT_EQ(Run(options, int(i)), c.results[i]);
            EXPECT_EQ(m_Texts, c.texts);
        }
    }
}

// The save prompt showed Yes, Cancel, No in the order added on every desktop.
TEST_F(MessageBoxTest, ButtonsAreOrderedAsTheDesktopOrdersYesNoCancel)
{
    // The desktop's own order of a yes / no / cancel question.
    QDialogButtonBox reference(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // The buttons get their final positions once the box is laid out, so it is shown before x() is
    // compared.
    reference.show();
    QList<QAbstractButton*> order = reference.buttons();
    std::stable_sort(order.begin(), order.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    std::vector<std::string> expected;
    for (QAbstractButton* b : order) {
        const QDialogButtonBox::StandardButton which = reference.standardButton(b);
        // Mapped by role to the plain names, because the reference box's own texts may be
        // translated or contain a shortcut mark.
        expected.push_back(which == QDialogButtonBox::Yes ? "Yes" : which == QDialogButtonBox::No ? "No" : "Cancel");
    }
    CQV_MessageBoxOptions options(nullptr, 0x10210, nullptr, nullptr);
    // Index 1 is Cancel in the order added, wherever the desktop places it.
    EXPECT_EQ(Run(options, 1), QV_RESULT_NOT);
    EXPECT_EQ(m_Texts, (std::vector<std::string>{"Yes", "Cancel", "No"}));
    EXPECT_EQ(m_ShownTexts, expected);
}

TEST_F(MessageBoxTest, StyleAndTexts)
{
    // The three flag values share the low bit for one button and differ above it: 257 is 0x101 and
    // shows the critical icon, 1 alone the warning icon, and 0x401 the information icon.
    CQV_MessageBoxOptions critical(nullptr, 257, nullptr, nullptr);
    Run(critical, 0);
    EXPECT_EQ(m_Icon, QMessageBox::Critical);
    EXPECT_EQ(m_Title, "Title");
    EXPECT_EQ(m_Message, "Text");
    CQV_MessageBoxOptions plain(nullptr, 1, nullptr, nullptr);
    Run(plain, 0);
    EXPECT_EQ(m_Icon, QMessageBox::Warning);
    CQV_MessageBoxOptions info(nullptr, 0x401, nullptr, nullptr);
    Run(info, 0);
    EXPECT_EQ(m_Icon, QMessageBox::Information);
}

TEST_F(MessageBoxTest, EscapeAndReturnWithKeyFlag)
{
    // In this set No is button 0 and Yes button 1. Escape must answer No and Return must answer
    // Yes, so Return doesn't simply take the first button.
    CQV_MessageBoxOptions escape(nullptr, 0x2000 | 520, nullptr, nullptr);
    EXPECT_EQ(Run(escape, -1, Qt::Key_Escape), QV_RESULT_NO);
    CQV_MessageBoxOptions enter(nullptr, 0x2000 | 520, nullptr, nullptr);
    EXPECT_EQ(Run(enter, -1, Qt::Key_Return), QV_RESULT_OK);
}

TEST_F(MessageBoxTest, CustomButtonTexts)
{
    CQV_MessageBoxOptions options(nullptr, 0x10210, nullptr, nullptr);
    // Each text counts for its own button. Custom texts change the caption alone: the third
    // button, now "Discard", still answers QV_RESULT_NO.
    options.m_bFirstCustom = options.m_bSecondCustom = options.m_bThirdCustom = true;
    options.m_FirstText.SetString("Keep");
    options.m_SecondText.SetString("Back");
    options.m_ThirdText.SetString("Discard");
    EXPECT_EQ(Run(options, 2), QV_RESULT_NO);
    EXPECT_EQ(m_Texts, (std::vector<std::string>{"Keep", "Back", "Discard"}));
}

TEST_F(MessageBoxTest, NoButtonBitStillAnswersOk)
{
    // The icon bit 0x200 is set but none that selects buttons. The box still needs a way out, so
    // it gets one button that answers QV_RESULT_OK.
    CQV_MessageBoxOptions options(nullptr, 0x200, nullptr, nullptr);
    EXPECT_EQ(Run(options, 0), QV_RESULT_OK);
    EXPECT_EQ(m_Texts.size(), 1u);
}

TEST_F(MessageBoxTest, OnlyTheCompletionFunctionIsToldWhenSet)
{
    CQV_MessageBoxOptionsCallbackData data(nullptr, 1, 2);
    // All three ways of reporting are supplied together. With m_pCompletion set, the delegate must
    // not run and the callback data must keep its result of 0.
    CQV_MessageBoxOptions options(nullptr, 2, QV_NewDelegate(&CompletionEvent), &data);
    // Its address alone matters: the same pointer must come back as the user value.
    int user = 0;
    options.m_pCompletion = &CompletionFunction;
    options.m_pUserValue = &user;
    // Reset because another test may have left a value in the global.
    g_EventArgument = nullptr;
    EXPECT_EQ(Run(options, 1), QV_RESULT_NOT);
    EXPECT_EQ(g_FunctionResult, QV_RESULT_NOT);
    EXPECT_EQ(g_FunctionUser, &user);
    EXPECT_EQ(data.m_Result, 0u);
    EXPECT_EQ(g_EventArgument, nullptr);
}

TEST_F(MessageBoxTest, CallbackDataThenEvent)
{
    CQV_MessageBoxOptionsCallbackData data(nullptr, 1, 2);
    CQV_MessageBoxOptions withData(nullptr, 2, QV_NewDelegate(&CompletionEvent), &data);
    g_EventArgument = nullptr;
    Run(withData, 0);
    // With callback data, the result is stored in the data and the event receives the data's
    // address.
    EXPECT_EQ(data.m_Result, QV_RESULT_OK);
    EXPECT_EQ(g_EventArgument, &data);

    CQV_MessageBoxOptions plain(nullptr, 520, QV_NewDelegate(&CompletionEvent), nullptr);
    Run(plain, 0);
    // Without callback data, the event's pointer argument is the result code itself, so it must be
    // compared as a number and never dereferenced.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g_EventArgument), QV_RESULT_NO);
}

// A path in the text stands on one line: the box is wide enough for it (it was about
// 200 pixels wide, so paths broke over three lines), and a path too long for the screen
// breaks after its separators only.
TEST_F(MessageBoxTest, APathStandsOnOneLine)
{
    const QString path = QStringLiteral("/home/someone/Documents/Mivora projects/Birthday cards 2026/large/card.vesk5");
    const QString text = QStringLiteral("The file \"") + path + QStringLiteral("\" could not be read as a project.");
    // Filled in by the callback and checked after Show has returned.
    int labelWidth = 0, pathWidth = 0;
    QString shown;
    QV_WhenModal([&](QWidget* w) {
        auto* box = dynamic_cast<QMessageBox*>(w);
        // A failed ASSERT leaves only the callback, not the test.
        ASSERT_NE(box, nullptr);
        // The object name Qt gives the label that holds the informative text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->contentsRect().width();
        // The quotation marks are measured too, since they belong on the same line as the path.
        pathWidth = label->fontMetrics().horizontalAdvance(QLatin1Char('"') + path + QLatin1Char('"'));
        shown = box->informativeText();
        // Leaves a picture in the working directory for a person to look at; no check depends on
        // it.
        box->grab().save(QStringLiteral("MessageBoxWithPath.png"));
        box->done(0);
    });
    CQV_MessageBoxOptions options(nullptr, QV_MB_OK | QV_MB_WARNING, nullptr, nullptr);
    options.Show("The project could not be opened", text.toUtf8().constData());
    EXPECT_GE(labelWidth, pathWidth);
    // A zero-width space after each separator gives the label places to break a long path without
    // showing anything.
    EXPECT_TRUE(shown.contains(QStringLiteral("/\u200BDocuments/\u200B"))) << shown.toStdString();
    QString plain = shown;
    // With those marks removed the text must equal the input, which proves that nothing else was
    // changed.
    plain.remove(QChar(0x200B));
    EXPECT_EQ(plain, text);
}

// The flags the program's questions use, each button pressed and Return and Escape
// typed: the titles shown in order and the answers.
TEST_F(MessageBoxTest, FlagTableWithReturnAndEscape)
{
    struct Case {
        const char* name;
        uint64_t flags;
        const char* firstCustom;  // null: the text of its number
        std::vector<std::string> titles;
        std::vector<uint64_t> answers;
        // The answers to the two keys, which need not belong to the first button.
        uint64_t onReturn, onEscape;
        QMessageBox::Icon icon;
    };
    // Escape depends on the set: with one button it answers QV_RESULT_OK, with Yes, Cancel, No it
    // answers Cancel, and with 0x2008 it answers No, the first button. The custom text "Keep"
    // replaces one caption and leaves the codes alone.
    const Case cases[] = {
        {"257: one button, critical", 257, nullptr, {"OK"}, {QV_RESULT_OK}, QV_RESULT_OK, QV_RESULT_OK,
         QMessageBox::Critical},
        {"0x10210: three buttons, warning", 0x10210, nullptr, {"Yes", "Cancel", "No"},
         {QV_RESULT_OK, QV_RESULT_NOT, QV_RESULT_NO}, QV_RESULT_OK, QV_RESULT_NOT, QMessageBox::Warning},
        {"0x2 with one custom text", 0x2, "Keep", {"Keep", "Cancel"}, {QV_RESULT_OK, QV_RESULT_NOT}, QV_RESULT_OK,
         QV_RESULT_NOT, QMessageBox::Warning},
        {"0x2008: Escape on the first", 0x2008, nullptr, {"No", "Yes"}, {QV_RESULT_NO, QV_RESULT_OK}, QV_RESULT_OK,
         QV_RESULT_NO, QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        // Builds fresh options for every run, since each run leaves its result in them.
        auto options = [&c] {
            auto o = std::make_unique<CQV_MessageBoxOptions>(nullptr, c.flags, nullptr, nullptr);
            if (c.firstCustom) {
                o->m_bFirstCustom = true;
                o->m_FirstText.SetString(c.firstCustom);
            }
            return o;
        };
        for (size_t i = 0; i < c.answers.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + ", button " + std::to_string(i));
            auto o = options();
            EXPECT_EQ(Run(*o, int(i)), c.answers[i]);
            EXPECT_EQ(m_Texts, c.titles);
            EXPECT_EQ(m_Icon, c.icon);
            EXPECT_EQ(m_Title, "Title");
            EXPECT_EQ(m_Message, "Text");
        }
        // A negative index makes Run send the key instead of clicking.
        for (const auto& [key, answer] : {std::pair{int(Qt::Key_Return), c.onReturn}, std::pair{int(Qt::Key_Escape), c.onEscape}}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? ", Return" : ", Escape"));
            auto o = options();
            EXPECT_EQ(Run(*o, -1, key), answer);
            // Rules out the fallback in Run, which would otherwise close the box in the key's
            // place.
            EXPECT_TRUE(m_bClosedByKey) << "the key answered the box";
        }
    }
}
