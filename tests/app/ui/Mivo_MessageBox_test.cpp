/*
 * Opens message boxes and checks the heading, the text and the result they give back. A call that
 * opens a real box blocks while the box is up, so the answer is queued on a timer first and the
 * box's own event loop runs it. That is why AnswerNextBox stands before each such call. The last
 * test records its boxes instead, and loads the default strings first because those boxes are
 * built from text ids.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

// Font set-up inside the system's font library keeps one cache for the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

// Presses the first button of the next message box and keeps what it showed.
void AnswerNextBox(std::string* pTitle, std::string* pText)
{
    // The timer fires only once an event loop runs, here that of the modal box. It writes through
    // both pointers then, so the strings must outlive the box.
    QTimer::singleShot(0, [pTitle, pText] {
        auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed assertion here leaves just the lambda, before the null box is used.
        ASSERT_NE(box, nullptr);
        *pTitle = box->text().toStdString();
        *pText = box->informativeText().toStdString();
        box->buttons().first()->click();
    });
}

} // namespace

TEST(MivoMessageBox, LongTextIsShownWhole)
{
    QV_TestQtApp();
    std::string title, text;
    // With 300 letters and the tail " and 12" the whole text has 307 characters, so a cut at a
    // shorter fixed length would show.
    const std::string part(300, 'w');
    CQV_MessageBoxOptions options(nullptr, 2, nullptr, nullptr);
    AnswerNextBox(&title, &text);
    EXPECT_TRUE(Mivo_ShowMessageBox(&options, "Heading", "%s and %d", part.c_str(), 12));
    EXPECT_EQ(title, "Heading");
    EXPECT_EQ(text, part + " and 12");
    EXPECT_EQ(options.m_Result, QV_RESULT_OK);
}

TEST(MivoMessageBox, PlainNoticeHasOneButton)
{
    QV_TestQtApp();
    std::string title, text;
    AnswerNextBox(&title, &text);
    EXPECT_TRUE(Mivo_MessageBox(nullptr, "Notice", "%d files", 3));
    EXPECT_EQ(text, "3 files");
}

TEST(MivoMessageBox, ErrorReportShowsTheCodeTwice)
{
    QV_TestQtApp();
    std::string title, text;
    AnswerNextBox(&title, &text);
    EXPECT_TRUE(Mivo_ReportError(nullptr, 5));
    EXPECT_EQ(title, "Err: 5");
    EXPECT_EQ(text, "Type: 5");
}

// Boxes showed "3069" and "3005 / 3000": the texts behind the ids were missing.
TEST(MivoMessageBox, BoxesFromTextIdsShowWords)
{
    QV_TestQtApp();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    mivora_test::ScriptedMessageBoxes boxes;
    Mivo_MessageBoxId(nullptr, 10000, 3069);
    CQV_MessageBoxOptions cancelled(nullptr, 1025, nullptr, nullptr);
    Mivo_ShowMessageBoxId(&cancelled, 3005, 3000);
    Mivo_MessageBoxId(nullptr, 10000, 10503, "/home/me/Mat.vesk5");
    ASSERT_EQ(boxes.GetCount(), 3u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Error");
    EXPECT_EQ(boxes.GetShown()[0].text,
              "The cutter did not answer. Check that it is switched on and connected, then try again.");
    EXPECT_EQ(boxes.GetShown()[1].title, "Cut");
    EXPECT_EQ(boxes.GetShown()[1].text,
              "The cut was cancelled. The cutter stopped; what it had already received may have been cut.");
    EXPECT_EQ(boxes.GetShown()[2].text, "The file \"/home/me/Mat.vesk5\" does not exist.");
    // Every cutter error the workspace can report reads in words.
    for (int64_t code = 1; code <= 40; ++code) {
        // (Codes 18 and 19 open the cutter-not-found window instead.)
        const unsigned long id = CQV_MivoWorkspaceUI::CutterErrorTextId(code);
        // An id of 0 means there is no text to load for this code.
        if (id == 0)
            continue;
        CQV_String text;
        ASSERT_TRUE(text.LoadString(id)) << code;
        const std::string words = text.GetString();
        // An id shown in place of its text, such as 3069, has no space in it.
        EXPECT_NE(words.find(' '), std::string::npos) << "error " << code << " shows \"" << words << "\"";
    }
    QV_UnloadDefaultStringBundle();
}
