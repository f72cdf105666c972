/*
 * Checks the way from the print option boxes to the print flags. The view copies a
 * QV_PRINT_OPTIONS record into its boxes, and each click writes back to that record.
 * Mivo_GetPrintFlags then turns the record and an optional mark set into a bit mask. Both tests
 * call Load before InitSettings and touch the boxes only after that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/cutting/settings/CQV_MivoRegMarksPrint.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "platform/CQVNS_MivoPrintDialog_Impl.h"
#include "platform/CQVNS_MivoPrintOptionsViewController.h"
// Qt last: its keywords would otherwise reach the document headers.
#include <QCheckBox>

#include "tests/support/ui/TestQtApp.h"

namespace {

// A mark set built with a null argument, for cases that need a set to exist and nothing more of
// it.
class OptionMarks : public CQV_MivoRegMarks {
public:
    OptionMarks() : CQV_MivoRegMarks(nullptr) {}
};

} // namespace

TEST(MivoPrintOptionsView, LoadsItsLayoutAndStartsFromTheRecord)
{
    QV_PRINT_OPTIONS record;
    record.regMarks = true;
    QV_PRINT_SETTINGS settings;
    CQVNS_MivoPrintOptionsViewController view;
    ASSERT_TRUE(view.Load());
    ASSERT_NE(view.m_pView, nullptr);
    EXPECT_EQ(view.m_pView->objectName().toStdString(), "CQVNS_MivoPrintOptionsViewController");
    view.InitSettings(&record, &settings);
    EXPECT_FALSE(view.m_checkPrintOutlines->isChecked());
    EXPECT_TRUE(view.m_checkPrintRegMarks->isChecked());
    EXPECT_FALSE(view.m_checkPrintSelection->isChecked());
    EXPECT_EQ(view.m_checkPrintRegMarks->text().toStdString(), "Print registration marks");

    // A picture of the options tab for people to look at.
    view.m_pView->resize(320, 140);
    // On Linux /proc/self/exe links to the running program, so the picture lands beside the test
    // binary whatever the working directory is.
    const std::filesystem::path shot =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "print_options_offscreen.png";
    EXPECT_TRUE(view.m_pView->grab().save(QString::fromStdString(shot.string())));
}

// Each box the user clicks reaches the print flags of the page, with and without the
// active cutter's mark set.
TEST(MivoPrintOptionsView, BoxesReachThePrintFlags)
{
    struct Case {
        const char* name;
        bool outlines, marks, selection, haveSet;
        int flags;
    };
    // The rows pin the mask: 1 with outlines on and 2 with them off, 8 only when the marks box is
    // on and a set exists, 16 for the selection, 1024 in every row. With everything on and a set
    // the sum is 1049; without the set the 8 drops out and 1041 is left.
    const Case cases[] = {
        {"nothing on", false, false, false, true, 2 | 1024},
        {"outlines", true, false, false, true, 1 | 1024},
        {"marks with a set", false, true, false, true, 2 | 8 | 1024},
        {"marks without a set", false, true, false, false, 2 | 1024},
        {"selection", false, false, true, true, 2 | 16 | 1024},
        {"all with a set", true, true, true, true, 1 | 8 | 16 | 1024},
        {"all without a set", true, true, true, false, 1 | 16 | 1024},
    };
    OptionMarks marks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The click counts below need a new record with all three options off: one click leaves a
        // box on, two leave it off.
        QV_PRINT_OPTIONS record;
        QV_PRINT_SETTINGS settings;
        CQVNS_MivoPrintOptionsViewController view;
        ASSERT_TRUE(view.Load());
        view.InitSettings(&record, &settings);
        view.m_checkPrintOutlines->click();
        view.m_checkPrintRegMarks->click();
        view.m_checkPrintSelection->click();
        // Clicked twice where the case wants the option off: back to off.
        if (!c.outlines)
            view.m_checkPrintOutlines->click();
        if (!c.marks)
            view.m_checkPrintRegMarks->click();
        if (!c.selection)
            view.m_checkPrintSelection->click();
        EXPECT_EQ(record.outlines, c.outlines);
        EXPECT_EQ(record.regMarks, c.marks);
        EXPECT_EQ(record.selection, c.selection);
        const int flags = Mivo_GetPrintFlags(record.outlines, record.regMarks, record.selection,
                                             c.haveSet ? &marks : nullptr) |
                          QV_PRINT_IMAGE_EXPORT;
        EXPECT_EQ(flags, c.flags);
    }
}
