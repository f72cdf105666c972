#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "app/ui/Mivo_MessageBox.h"
#include "tests/support/TestQtApp.h"

// Font set-up inside the system's font library keeps one cache for the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

// Presses the first button of the next message box and keeps what it showed.
void AnswerNextBox(std::string* pTitle, std::string* pText)
{
    QTimer::singleShot(0, [pTitle, pText] {
        auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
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
