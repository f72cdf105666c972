/*
 * Builds page formats by hand and checks what a printer object takes from them: resolution, paper
 * size and margins in inches, orientation and printer name. QV_MakePageFormat turns sizes in
 * points and a resolution into the format's rectangles, and UpdateFromPageFormat turns those back
 * into inches. The last tests pin the defaults that stay when nothing usable arrives, be it an
 * empty format, no printer or a cancelled dialog.
 */
#include "platform/CQV_Printer.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/ui/TestQtApp.h"

TEST(CQV_Printer, LetterPageGeometry)
{
    // Letter with a quarter inch all round at 72 device units per inch.
    QV_PAGE_FORMAT format;
    QV_MakePageFormat(&format, 612, 792, 18, 18, 18, 18, 1, 72);
    // The origin is the corner of the printable area, so the paper starts at minus the margin and
    // its bottom is 792 - 18 = 774, while the page ends at 792 - 36 = 756.
    EXPECT_DOUBLE_EQ(format.adjustedPaper.top, -18);
    EXPECT_DOUBLE_EQ(format.adjustedPaper.left, -18);
    EXPECT_DOUBLE_EQ(format.adjustedPaper.bottom, 774);
    EXPECT_DOUBLE_EQ(format.adjustedPaper.right, 594);
    EXPECT_DOUBLE_EQ(format.adjustedPage.bottom, 756);
    EXPECT_DOUBLE_EQ(format.adjustedPage.right, 576);

    CQV_Printer printer;
    EXPECT_TRUE(printer.UpdateFromPageFormat(&format));
    EXPECT_DOUBLE_EQ(printer.m_fDpiX, 72);
    EXPECT_DOUBLE_EQ(printer.m_fDpiY, 72);
    EXPECT_DOUBLE_EQ(printer.m_fPaperWidth, 8.5);
    EXPECT_DOUBLE_EQ(printer.m_fPaperHeight, 11);
    for (double m : {printer.m_fMarginLeft, printer.m_fMarginTop, printer.m_fMarginRight, printer.m_fMarginBottom})
        EXPECT_DOUBLE_EQ(m, 0.25);
    EXPECT_EQ(printer.m_nOrientation, 0);
}

TEST(CQV_Printer, HighResolutionLandscape)
{
    QV_PAGE_FORMAT format;
    // Four different margins, in the order left, top, right, bottom, so that swapped sides show:
    // 36 / 72 = 0.5 inch, 9 / 72 = 0.125.
    QV_MakePageFormat(&format, 792, 612, 36, 9, 18, 27, 2, 600);
    CQV_Printer printer;
    printer.UpdateFromPageFormat(&format);
    // 600 / 72 has no exact binary value, hence the tolerance here and below.
    EXPECT_NEAR(printer.m_fDpiX, 600, 1e-9);
    EXPECT_NEAR(printer.m_fPaperWidth, 11, 1e-9);
    EXPECT_NEAR(printer.m_fPaperHeight, 8.5, 1e-9);
    EXPECT_NEAR(printer.m_fMarginLeft, 0.5, 1e-9);
    EXPECT_NEAR(printer.m_fMarginTop, 0.125, 1e-9);
    EXPECT_NEAR(printer.m_fMarginRight, 0.25, 1e-9);
    EXPECT_NEAR(printer.m_fMarginBottom, 0.375, 1e-9);
    EXPECT_EQ(printer.m_nOrientation, 1);
}

TEST(CQV_Printer, OrientationCodesAndPrinterName)
{
    struct Case {
        int format;
        int expected;
    };
    // Codes 1 to 4 become 0 to 3; 0 and 7 are unknown and keep the 2 that the reverse portrait
    // update left.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 2}, {7, 2}};
    CQV_Printer printer;
    for (const Case& c : cases) {
        QV_PAGE_FORMAT format;
        QV_MakePageFormat(&format, 612, 792, 0, 0, 0, 0, 3, 72);
        printer.UpdateFromPageFormat(&format); // reverse portrait first
        format.orientation = c.format;
        printer.UpdateFromPageFormat(&format);
        EXPECT_EQ(printer.m_nOrientation, c.expected) << c.format;
    }
    QV_PAGE_FORMAT named;
    QV_MakePageFormat(&named, 612, 792, 0, 0, 0, 0, 1, 72);
    named.printerName = "Office Laser";
    printer.UpdateFromPageFormat(&named);
    EXPECT_STREQ(printer.m_sPrinterName.GetString(), "Office Laser");
    // A blank name does not replace the one taken before.
    named.printerName = " ";
    printer.UpdateFromPageFormat(&named);
    EXPECT_STREQ(printer.m_sPrinterName.GetString(), "Office Laser");
}

// Pins the fault where a format without paper divided by zero and left the
// geometry infinite.
TEST(CQV_Printer, EmptyFormatKeepsTheGeometry)
{
    CQV_Printer printer;
    QV_PAGE_FORMAT empty;
    EXPECT_TRUE(printer.UpdateFromPageFormat(&empty));
    EXPECT_DOUBLE_EQ(printer.m_fDpiX, 300);
    EXPECT_DOUBLE_EQ(printer.m_fPaperWidth, 1);
}

TEST(CQV_Printer, WithoutPrintersInitFailsAndDefaultsStay)
{
    QV_TestQtApp();
    CQV_Printer printer;
    if (printer.Init())
        GTEST_SKIP() << "a printer is installed here";
    EXPECT_DOUBLE_EQ(printer.m_fDpiX, 300);
    EXPECT_DOUBLE_EQ(printer.m_fDpiY, 300);
    EXPECT_DOUBLE_EQ(printer.m_fPaperWidth, 1);
    EXPECT_DOUBLE_EQ(printer.m_fPaperHeight, 1);
    EXPECT_DOUBLE_EQ(printer.m_fMarginLeft, 0);
    EXPECT_EQ(printer.m_nOrientation, 0);
}

TEST(CQV_Printer, CancelledPageSetupStillAnswersTrue)
{
    QV_TestQtApp();
    CQV_Printer printer;
    ASSERT_NE(printer.m_hPageFormat, nullptr);
    // Queued before PageSetup, since the modal dialog's own event loop has to run it; closing the
    // dialog counts as cancelling.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    EXPECT_TRUE(printer.PageSetup(nullptr));
    EXPECT_DOUBLE_EQ(printer.m_fDpiX, 300);
    EXPECT_DOUBLE_EQ(printer.m_fPaperWidth, 1);
}
