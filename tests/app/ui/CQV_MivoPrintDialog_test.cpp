#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/settings/CQV_MivoRegMarksPrint.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/printcut/CQV_MivoPrintDialog.h"
#include "app/ui/printcut/CQV_MivoRegMarksOutBoundsDialog.h"
#include "tests/app/files/export/RegMarksTestCutter_p.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestGreyPicture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
// Qt last: its keywords would otherwise reach the document headers.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "tests/support/ui/TestQtApp.h"

namespace {

bool PrintFileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// A printed PDF page rendered by pdftoppm.
struct PrintedPage : mivora_test::GreyPicture {
    bool Render(const std::string& pdf, const std::string& stem, int dpi)
    {
        const std::string command =
            "pdftoppm -r " + std::to_string(dpi) + " -gray \"" + pdf + "\" \"" + stem + "\"";
        return std::system(command.c_str()) == 0 && Load(stem + "-1.pgm");
    }
    // The darkest pixel of a box given in inches.
    int Darkest(double x0, double y0, double x1, double y1, int dpi) const
    {
        int level = 255;
        for (int y = static_cast<int>(y0 * dpi); y <= static_cast<int>(y1 * dpi); ++y)
            for (int x = static_cast<int>(x0 * dpi); x <= static_cast<int>(x1 * dpi); ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    level = std::min(level, At(x, y));
        return level;
    }
};

// The standard mark set, made before its cutter.
class PrintTestMarks : public CQV_MivoRegMarks {
public:
    PrintTestMarks() : CQV_MivoRegMarks(nullptr) {}
};

// A workspace with a letter page format (quarter-inch margins), a vertical document
// holding one red filled rectangle, and a standard mark set on the current cutter.
struct PrintFixture {
    explicit PrintFixture(double x = 2, double y = 3, double w = 4, double h = 2.5) : doc(nullptr)
    {
        QV_TestQtApp();
        CQV_Printer* printer = workspace.GetPrinter();
        if (!printer->m_hPageFormat)
            printer->m_hPageFormat = new QV_PAGE_FORMAT;
        QV_MakePageFormat(printer->m_hPageFormat, 612, 792, 18, 18, 18, 18, 1, 300);
        doc.m_Orientation = 1;
        page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
        doc.SetCurrentPageObject(page);
        shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
        shape->UpdateBounds();
        shape->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
        shape->SetFillType(1);
        page->AddObject(shape, 0, nullptr);
        cutter.m_Settings.m_Marks.m_pCutter = &cutter;
        cutter.m_Settings.m_Marks.SetType(3);
        cutter.m_Settings.m_Marks.SetShow(true);
        made = cutter.MakeCurrent();
    }
    ~PrintFixture() { QV_SetPrintPanelAnswer(nullptr); }

    // The user confirms the panel with the page going into the PDF file.
    void AnswerPanel(const std::string& pdf, int regMarks = -1, int selection = 0)
    {
        QV_PRINT_PANEL_ANSWER answer;
        answer.settings.pdfPath = pdf;
        answer.regMarks = regMarks;
        answer.selection = selection;
        QV_SetPrintPanelAnswer(&answer);
    }

    mivora_test::TempDir dir;
    mivora_test::TestWorkspace workspace;
    CQV_MivoData doc;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObjectShape* shape = nullptr;
    TestMarkCutter<PrintTestMarks> cutter;
    bool made = false;
};

// A blue PNG file of the given size at 100 dots per inch.
std::string PrintTestPng(const std::string& folder, int w, int h)
{
    CQV_Image image;
    EXPECT_TRUE(image.Create(w, h, 32));
    image.FillPacked(0xFF0000u);  // blue: red in the low byte
    image.SetDpi(100, 100);
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(image, &size));
    const std::string path = folder + "/picture.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.get()),
                                                 static_cast<std::streamsize>(size));
    return path;
}

// A blue 1 x 0.5 inch picture at (1, 7) on the fixture's page.
CQV_MivoObjectImage* AddPicture(PrintFixture& f)
{
    auto picture = std::make_unique<CQV_MivoObjectImage>();
    if (!picture->LoadFromFile(CQV_Path(PrintTestPng(f.dir.path, 100, 50)), nullptr))
        return nullptr;
    picture->SetPosition(1.0, 7.0);
    f.page->AddObject(picture.get(), 0, nullptr);
    return picture.release();
}

// Presses the named button of the next modal window once it shows, keeping its texts.
// With a picture name, the window is saved beside the test program for people to look at.
void PressInNextWindow(const char* button, std::string* pShown = nullptr, const char* picture = nullptr)
{
    QTimer::singleShot(0, [button, pShown, picture] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        if (picture) {
            const std::string path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / picture;
            EXPECT_TRUE(w->grab().save(QString::fromStdString(path)));
        }
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (pShown)
                *pShown = box->text().toStdString() + "|" + box->informativeText().toStdString();
            box->buttons().first()->click();
            return;
        }
        if (pShown)
            *pShown = w->objectName().toStdString();
        ASSERT_NE(button, nullptr);
        if (std::string(button) == "close") {
            w->close();
            return;
        }
        auto* b = w->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    });
}

// A box of the page in inches: x0, y0, x1, y1.
struct PrintBox {
    double x0, y0, x1, y1;
};

// A square of the given size in inches, unstroked, on the fixture's page.
CQV_MivoObjectShape* AddSquare(PrintFixture& f, double x, double y, double w, double h)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
    shape->UpdateBounds();
    shape->m_StrokeType = 0;
    f.page->AddObject(shape, 0, nullptr);
    return shape;
}

} // namespace

TEST(MivoPrint, PagePrintsWithItsMarksAndFilledArtwork)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    const std::string pdf = f.dir.path + "/page.pdf";
    // The marks option is left as the panel starts it: on, since the set shows its marks.
    f.AnswerPanel(pdf);
    ASSERT_TRUE(f.workspace.PrintPage(&f.doc));
    EXPECT_EQ(f.workspace.m_pPrintData, &f.doc);
    PrintedPage image;
    const int dpi = 100;
    ASSERT_TRUE(image.Render(pdf, f.dir.path + "/page", dpi));
    EXPECT_EQ(image.width, 850);
    EXPECT_EQ(image.height, 1100);
    // The rectangle is filled (red prints mid grey), its surroundings stay white.
    const int fill = image.Darkest(3.9, 4.2, 4.1, 4.3, dpi);
    EXPECT_LT(fill, 180);
    EXPECT_GT(fill, 20);
    EXPECT_EQ(image.Darkest(6.3, 4.0, 6.6, 4.3, dpi), 255);
    // Marks 0.25 inch out: the arms of each corner, past the 1/16 inch gap.
    const double l = 1.75, t = 2.75, r = 6.25, b = 5.75, a = 0.2;
    EXPECT_LT(image.Darkest(l + a, t - 0.02, l + a + 0.02, t + 0.02, dpi), 128) << "top left";
    EXPECT_LT(image.Darkest(r - a - 0.02, t - 0.02, r - a, t + 0.02, dpi), 128) << "top right";
    EXPECT_LT(image.Darkest(r - 0.02, b - a - 0.02, r + 0.02, b - a, dpi), 128) << "bottom right";
    EXPECT_LT(image.Darkest(l - 0.02, b - a - 0.02, l + 0.02, b - a, dpi), 128) << "bottom left";
}

TEST(MivoPrint, NumberedMarksPrintTheirGreyLabels)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    f.cutter.m_Settings.m_Marks.SetType(1);  // three marks numbered 1 to 3
    const std::string pdf = f.dir.path + "/page.pdf";
    f.AnswerPanel(pdf);
    ASSERT_TRUE(f.workspace.PrintPage(&f.doc));
    PrintedPage image;
    const int dpi = 150;
    ASSERT_TRUE(image.Render(pdf, f.dir.path + "/page", dpi));
    // "1" left of the top-left mark, a little below its top; grey, never black.
    const int label = image.Darkest(1.55, 2.72, 1.71, 2.86, dpi);
    EXPECT_LT(label, 235);
    EXPECT_GT(label, 100);
    // The removed bottom-left corner has neither mark nor label.
    EXPECT_EQ(image.Darkest(1.5, 5.5, 1.9, 5.8, dpi), 255);
}

// Pattern and gradient fills printed as their plain fill colour.
TEST(MivoPrint, PatternAndGradientFillsPrintAsTheMatShowsThem)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    CQV_MivoObjectShape* patterned = AddSquare(f, 1.0, 7.0, 1.0, 1.0);
    CQV_MivoPatternFill record;
    ASSERT_TRUE(record.SetImageFile(CQV_Path(PrintTestPng(f.dir.path, 20, 20))));
    record.m_TileWidth = record.m_TileHeight = 0.25;
    patterned->SetFillColor(CQV_Color(1.0, 1.0, 1.0));  // white: only the tiles print dark
    patterned->m_FillType = 2;
    ASSERT_TRUE(patterned->SetPatternFill(&record, true));
    CQV_MivoObjectShape* graded = AddSquare(f, 3.0, 7.0, 2.0, 1.0);
    CQV_MivoGradient gradient;  // black to white
    ASSERT_TRUE(graded->SetGradient(&gradient, nullptr));
    graded->m_pGradient->SetLinearPoints(3.0 * 96, 7.5 * 96, 5.0 * 96, 7.5 * 96);
    graded->m_FillType = 3;
    const std::string pdf = f.dir.path + "/page.pdf";
    f.AnswerPanel(pdf, 0);
    ASSERT_TRUE(f.workspace.PrintPage(&f.doc));
    PrintedPage image;
    constexpr int dpi = 50;
    ASSERT_TRUE(image.Render(pdf, f.dir.path + "/page", dpi));
    // The blue tiles inside the square, nothing around it.
    for (const PrintBox& box : {PrintBox{1.1, 7.1, 1.4, 7.4}, PrintBox{1.6, 7.6, 1.9, 7.9}}) {
        const int level = image.Darkest(box.x0, box.y0, box.x1, box.y1, dpi);
        EXPECT_GT(level, 10);
        EXPECT_LT(level, 60);
    }
    EXPECT_EQ(image.Darkest(0.5, 7.1, 0.9, 7.9, dpi), 255);
    EXPECT_EQ(image.Darkest(1.1, 8.1, 1.9, 8.4, dpi), 255);
    // The gradient runs from black at its left end to white at its right end.
    const int left = image.Darkest(3.05, 7.2, 3.15, 7.8, dpi);
    const int middle = image.Darkest(3.95, 7.2, 4.05, 7.8, dpi);
    const int right = image.Darkest(4.85, 7.2, 4.95, 7.8, dpi);
    EXPECT_LT(left, 40);
    EXPECT_GT(middle, left + 60);
    EXPECT_GT(right, middle + 60);
}

TEST(MivoPrint, PicturesPrintInTheirPlace)
{
    struct Case {
        const char* name;
        int64_t cutRotation;
        std::vector<PrintBox> inked, blank;
    };
    const Case cases[] = {
        {"upright", 0, {{1.3, 7.1, 1.7, 7.4}}, {{2.2, 7.1, 2.5, 7.4}}},
        // A picture under a cut rotation was measured before it turned and printed clipped
        // away. Turned on the sheet it is 0.5 x 1 inch with its corner at (11 - 7 - 0.5, 1).
        {"turned by the cut rotation",
         90,
         {{3.55, 1.05, 3.65, 1.15}, {3.85, 1.85, 3.95, 1.95}, {3.6, 1.3, 3.9, 1.7}},
         {{3.55, 2.1, 3.95, 2.4}, {4.1, 1.1, 4.4, 1.9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f;
        ASSERT_TRUE(f.made);
        CQV_MivoObjectImage* picture = AddPicture(f);
        ASSERT_NE(picture, nullptr);
        const std::string pdf = f.dir.path + "/page.pdf";
        f.AnswerPanel(pdf, 0);
        Mivo_SetCutRotation(c.cutRotation, 8.5, 11.0);
        const bool printed = f.workspace.PrintPage(&f.doc);
        Mivo_SetCutRotation(0, 6.0, 6.0);
        ASSERT_TRUE(printed);
        PrintedPage image;
        constexpr int dpi = 50;
        ASSERT_TRUE(image.Render(pdf, f.dir.path + "/page", dpi));
        // Blue prints a dark grey, not the black of a filled frame.
        for (const PrintBox& box : c.inked) {
            const int level = image.Darkest(box.x0, box.y0, box.x1, box.y1, dpi);
            EXPECT_GT(level, 10);
            EXPECT_LT(level, 60);
        }
        for (const PrintBox& box : c.blank)
            EXPECT_EQ(image.Darkest(box.x0, box.y0, box.x1, box.y1, dpi), 255);
        double x = 0, y = 0;
        picture->GetPosition(&x, &y);
        EXPECT_NEAR(x, 1.0, 1e-9);
        EXPECT_NEAR(y, 7.0, 1e-9);
    }
}

TEST(MivoPrint, MarksOffAndSelectionOnlyPrintsTheSelection)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    const std::string pdf = f.dir.path + "/page.pdf";
    f.AnswerPanel(pdf, 0, 1);
    ASSERT_TRUE(f.workspace.PrintPage(&f.doc));
    PrintedPage image;
    ASSERT_TRUE(image.Render(pdf, f.dir.path + "/page", 50));
    // Nothing is selected: the page stays blank, without marks.
    EXPECT_EQ(image.Darkest(0, 0, 8.4, 10.9, 50), 255);
    // The cut that follows takes the selection only as well.
    EXPECT_TRUE(f.cutter.m_Settings.m_bCutSelection);
}

TEST(MivoPrint, MarksOutsideThePrintableAreaWarnFirst)
{
    struct Case {
        const char* name;
        const char* button;
        bool printed;
    };
    const Case cases[] = {
        {"the user cancels: nothing printed", "bCancel", false},
        {"the user prints anyway", "bOk", true},
        {"closing the window cancels", "close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The design fills the page: its marks stand outside the quarter-inch margins.
        PrintFixture f(0.2, 0.2, 8.1, 10.6);
        ASSERT_TRUE(f.made);
        const std::string pdf = f.dir.path + "/page.pdf";
        f.AnswerPanel(pdf, 1);
        std::string shown;
        PressInNextWindow(c.button, &shown, c.printed ? "print_marks_out_of_bounds_offscreen.png" : nullptr);
        EXPECT_EQ(f.workspace.PrintPage(&f.doc), c.printed);
        EXPECT_EQ(shown, "CQVNS_MivoWarnRegMarksOutBoundsWindowController");
        EXPECT_EQ(PrintFileExists(pdf), c.printed);
    }
}

TEST(MivoPrint, WarningIgnoresOtherCommands)
{
    CQV_MivoRegMarksOutBoundsDialog warning;
    EXPECT_TRUE(warning.OnInitDialog());
    EXPECT_EQ(warning.OnCommand(QV_FourCC("help"), nullptr), 0);
}

TEST(MivoPrint, FailingPrinterIsReportedAndAnswersFalse)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    // Regression: a printer error used to end the print silently, as if it had printed.
    const std::string pdf = f.dir.path + "/missing/folder/page.pdf";
    f.AnswerPanel(pdf);
    std::string shown;
    PressInNextWindow(nullptr, &shown);
    EXPECT_FALSE(f.workspace.PrintPage(&f.doc));
    EXPECT_EQ(shown.rfind("The page could not be printed.|", 0), 0u) << shown;
    EXPECT_GT(shown.size(), std::string("The page could not be printed.|").size());
    EXPECT_FALSE(PrintFileExists(pdf));
}

TEST(MivoPrint, CancelledPanelAndPageRangesPrintNothing)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    const std::string pdf = f.dir.path + "/page.pdf";
    QV_PRINT_PANEL_ANSWER cancel;
    cancel.confirm = false;
    cancel.settings.pdfPath = pdf;
    QV_SetPrintPanelAnswer(&cancel);
    EXPECT_FALSE(f.workspace.PrintPage(&f.doc));
    EXPECT_FALSE(PrintFileExists(pdf));

    struct Case {
        const char* name;
        int first, last;
        bool printed;
    };
    const Case cases[] = {
        {"pages 2 to 5", 2, 5, false},
        {"pages 1 to 5 print the page once", 1, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = f.dir.path + "/" + std::to_string(c.first) + ".pdf";
        QV_PRINT_SETTINGS settings;
        settings.pdfPath = out;
        settings.firstPage = c.first;
        settings.lastPage = c.last;
        std::string error;
        EXPECT_EQ(Mivo_PrintPage(&f.workspace, &f.doc, settings, *f.workspace.GetPrinter()->m_hPageFormat,
                                 QV_PRINT_FILLED | QV_PRINT_IMAGE_EXPORT, &error),
                  0)
            << error;
        EXPECT_EQ(PrintFileExists(out), c.printed);
        if (c.printed) {
            // The current page once, not once per page number of the range.
            std::string info;
            ASSERT_EQ(mivora_test::RunAndRead("pdfinfo '" + out + "'", info), 0);
            EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        }
    }
}

TEST(MivoPrint, PrintableRectangleFollowsTheDocumentOrientation)
{
    // Letter paper, margins 0.25 inch left and right, 0.5 top and bottom, at 300 dpi.
    struct Case {
        const char* name;
        int pageOrientation, documentOrientation;
        double left, top, right, bottom, shift;
    };
    const double H = 12.0;  // mat height, inch
    const Case cases[] = {
        {"upright page, vertical document", 1, 1, 0.25, 0.5, 8.25, 10.5, 0},
        {"landscape page, vertical document: x and y exchanged", 2, 1, 0.5, 0.25, 8.0, 10.75, 0},
        {"landscape page, horizontal document", 2, 0, 0.25, 0.5, 10.75, 8.0, 0},
        {"upright page, horizontal document: turned onto the mat's end", 1, 0, 0.5, 0.25 + (H - 8.5), 10.5,
         8.25 + (H - 8.5), H - 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_PAGE_FORMAT format;
        const bool landscape = c.pageOrientation == 2;
        if (landscape)
            QV_MakePageFormat(&format, 792, 612, 18, 36, 18, 36, 2, 300);
        else
            QV_MakePageFormat(&format, 612, 792, 18, 36, 18, 36, 1, 300);
        double r[4], shift = -1;
        Mivo_GetPrintableRect(format, c.documentOrientation, H, r, &shift);
        EXPECT_NEAR(r[0], c.left, 1e-9);
        EXPECT_NEAR(r[1], c.top, 1e-9);
        EXPECT_NEAR(r[2], c.right, 1e-9);
        EXPECT_NEAR(r[3], c.bottom, 1e-9);
        EXPECT_NEAR(shift, c.shift, 1e-9);
    }
}

TEST(MivoPrint, PanelStartsWithTheInitialOptionsAndTakesTheUsers)
{
    struct Case {
        const char* name;
        bool accept;
    };
    for (const Case& c : {Case{"confirmed", true}, Case{"cancelled", false}}) {
        SCOPED_TRACE(c.name);
        PrintFixture f;
        QV_SetPrintPanelAnswer(nullptr);
        INIT_SETTINGS init;
        init.bPrintRegMarks = true;
        init.pPageFormat = f.workspace.GetPrinter()->m_hPageFormat;
        CQV_MivoPrintDialog dialog(&f.workspace, init);
        int shown[3] = {-1, -1, -1};
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            // The options tab is the view of its own layout file.
            EXPECT_NE(w->findChild<QWidget*>("CQVNS_MivoPrintOptionsViewController"), nullptr);
            const char* names[3] = {"m_checkPrintOutlines", "m_checkPrintRegMarks", "m_checkPrintSelection"};
            for (int i = 0; i < 3; ++i) {
                auto* box = w->findChild<QCheckBox*>(names[i]);
                ASSERT_NE(box, nullptr) << names[i];
                shown[i] = box->isChecked() ? 1 : 0;
            }
            w->findChild<QCheckBox*>("m_checkPrintSelection")->setChecked(true);
            w->findChild<QCheckBox*>("m_checkPrintRegMarks")->setChecked(false);
            if (c.accept)
                w->accept();
            else
                w->reject();
        });
        EXPECT_EQ(dialog.Run(), c.accept);
        EXPECT_EQ(shown[0], 0);
        EXPECT_EQ(shown[1], 1);
        EXPECT_EQ(shown[2], 0);
        std::unique_ptr<CQV_MivoPrintDialogSettings> settings(dialog.TakeSettings(true));
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(dialog.TakeSettings(false), nullptr);
        // A cancelled panel hands back nothing of what the user changed.
        EXPECT_EQ(settings->bPrintSelection, c.accept);
        EXPECT_FALSE(settings->bPrintRegMarks);
        // Only a confirmed panel makes print settings.
        EXPECT_EQ(settings->hPrintSettings != nullptr, c.accept);
        if (c.accept) {
            ASSERT_NE(settings->hPrintSettings, nullptr);
            EXPECT_EQ(settings->hPrintSettings->lastPage, 1);
        }
    }
}

namespace {

// Every point of the black paths stroked in inch coordinates, as mutool traces them.
std::vector<std::pair<double, double>> TracedBlackPoints(const std::string& pdf, const std::string& folder)
{
    std::vector<std::pair<double, double>> out;
    const std::string trace = folder + "/points.xml";
    if (std::system(("mutool draw -F trace -o '" + trace + "' '" + pdf + "' 2>/dev/null").c_str()) != 0)
        return out;
    std::ifstream in(trace);
    std::string line;
    bool inBlack = false;
    while (std::getline(in, line)) {
        if (line.find("<stroke_path") != std::string::npos)
            inBlack = line.find("color=\"0 0 0\"") != std::string::npos &&
                      line.find("transform=\"72 0 0 72 0 0\"") != std::string::npos;
        else if (line.find("</stroke_path>") != std::string::npos)
            inBlack = false;
        else if (inBlack && (line.find("<moveto") != std::string::npos || line.find("<lineto") != std::string::npos)) {
            double x = 0, y = 0;
            if (std::sscanf(line.c_str() + line.find("x=\""), "x=\"%lf\" y=\"%lf\"", &x, &y) == 2)
                out.emplace_back(x, y);
        }
    }
    return out;
}

// The black stroked paths of a PDF page as mutool traces them, in inches from the top
// left: their bounding box, or false when mutool is missing or nothing black is stroked.
bool TracedBlackStrokes(const std::string& pdf, const std::string& folder, CQV_Rect<double>& box)
{
    const auto points = TracedBlackPoints(pdf, folder);
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        box = i == 0 ? CQV_Rect<double>{x, y, x, y}
                     : CQV_Rect<double>{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                                        std::max(box.bottom, y)};
    }
    return !points.empty();
}

// Prints the fixture's page; a warning is answered with Print Anyway and noted.
bool PrintNotingWarning(PrintFixture& f, bool* pWarned)
{
    auto warned = std::make_shared<bool>(false);
    QTimer::singleShot(0, [warned] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *warned = true;
            if (auto* b = w->findChild<QPushButton*>("bOk"))
                b->click();
        }
    });
    const bool printed = f.workspace.PrintPage(&f.doc);
    QCoreApplication::processEvents();
    *pWarned = *warned;
    return printed;
}

// A horizontal document's page is turned onto the mat's end: the marks must print
// around the design where the set placed them, without the out-of-bounds warning.
TEST(MivoPrint, HorizontalDocumentPrintsItsMarksInPlace)
{
    PrintFixture f(2, 6, 4, 2.5);
    ASSERT_TRUE(f.made);
    f.doc.m_Orientation = 0;
    const std::string pdf = f.dir.path + "/page.pdf";
    f.AnswerPanel(pdf, 1);
    bool warned = false;
    ASSERT_TRUE(PrintNotingWarning(f, &warned));
    EXPECT_FALSE(warned);
    CQV_Rect<double> box;
    ASSERT_TRUE(TracedBlackStrokes(pdf, f.dir.path, box));
    // The mark rectangle is the design grown by the quarter-inch offset; the corner dots
    // reach half an internal unit beyond it. The upright letter page shows the mat from
    // 12 - 8.5 inches down.
    double l = 0, t = 0, r = 0, b = 0;
    f.cutter.m_Settings.m_Marks.GetMarkArea(&l, &t, &r, &b);
    const double dot = 0.5 / 96, shift = 12.0 - 8.5;
    EXPECT_NEAR(box.left, l - dot, 1e-3);
    EXPECT_NEAR(box.top, t - shift - dot, 1e-3);
    EXPECT_NEAR(box.right, r + dot, 1e-3);
    EXPECT_NEAR(box.bottom, b - shift + dot, 1e-3);
}

// The marks land where the set placed them on Letter and A4, for both document and
// page orientations: the traced strokes are the mark area taken through the printable
// rectangle (and the mat's shift of a horizontal document on an upright page), and
// pdfinfo shows the paper the page went out on: the same sheet, laid the way the
// document lies (a turned page goes out in the document's orientation).
TEST(MivoPrint, MarksLandInPlaceOnEveryPaperAndOrientation)
{
    struct Case {
        const char* name;
        double shortPt, longPt;
        int documentOrientation, pageOrientation;
        const char* pdfSize;
    };
    const Case cases[] = {
        {"letter, vertical document, upright page", 612, 792, 1, 1, "612 x 792 pts"},
        {"letter, vertical document, landscape page", 612, 792, 1, 2, "612 x 792 pts"},
        {"letter, horizontal document, upright page", 612, 792, 0, 1, "792 x 612 pts"},
        {"letter, horizontal document, landscape page", 612, 792, 0, 2, "792 x 612 pts"},
        {"a4, vertical document, upright page", 595, 842, 1, 1, "595 x 842 pts"},
        {"a4, vertical document, landscape page", 595, 842, 1, 2, "595 x 842 pts"},
        {"a4, horizontal document, upright page", 595, 842, 0, 1, "842 x 595 pts"},
        {"a4, horizontal document, landscape page", 595, 842, 0, 2, "842 x 595 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.documentOrientation == 0;
        PrintFixture f(2, horizontal ? 4.5 : 3, 4, 2);
        ASSERT_TRUE(f.made);
        f.doc.m_Orientation = c.documentOrientation;
        const bool landscape = c.pageOrientation == 2;
        QV_MakePageFormat(f.workspace.GetPrinter()->m_hPageFormat, landscape ? c.longPt : c.shortPt,
                          landscape ? c.shortPt : c.longPt, 18, 18, 18, 18, c.pageOrientation, 300);
        const std::string pdf = f.dir.path + "/page.pdf";
        f.AnswerPanel(pdf, 1);
        bool warned = false;
        ASSERT_TRUE(PrintNotingWarning(f, &warned));
        EXPECT_FALSE(warned);
        CQV_Rect<double> box;
        ASSERT_TRUE(TracedBlackStrokes(pdf, f.dir.path, box));
        double matW = 0, matH = 0;
        f.doc.GetMatSize(&matW, &matH);
        const double shift = (horizontal && !landscape) ? matH - c.shortPt / 72.0 : 0.0;
        double l = 0, t = 0, r = 0, b = 0;
        f.cutter.m_Settings.m_Marks.GetMarkArea(&l, &t, &r, &b);
        const double dot = 0.5 / 96, tolerance = 0.5 / 72;
        EXPECT_NEAR(box.left, l - dot, tolerance);
        EXPECT_NEAR(box.top, t - shift - dot, tolerance);
        EXPECT_NEAR(box.right, r + dot, tolerance);
        EXPECT_NEAR(box.bottom, b - shift + dot, tolerance);
        std::string info;
        ASSERT_EQ(mivora_test::RunAndRead("pdfinfo '" + pdf + "'", info), 0);
        EXPECT_NE(info.find(c.pdfSize), std::string::npos) << info;
        // Vectors only: a page without pictures holds no image at all.
        std::string images;
        ASSERT_EQ(mivora_test::RunAndRead("pdfimages -list '" + pdf + "' | tail -n +3 | wc -l", images), 0);
        EXPECT_EQ(std::stoi(images), 0) << images;
    }
}

}  // namespace

namespace {

// The stroked paths of a PDF page as mutool traces them: each one's line width in
// points (the trace's width times the scale of its transform) and colour.
struct TracedPrintStroke {
    double widthPt;
    std::string colour;
};

std::vector<TracedPrintStroke> TracedPrintStrokes(const std::string& pdf, const std::string& folder)
{
    std::vector<TracedPrintStroke> out;
    const std::string trace = folder + "/widths.xml";
    if (std::system(("mutool draw -F trace -o '" + trace + "' '" + pdf + "' 2>/dev/null").c_str()) != 0)
        return out;
    std::ifstream in(trace);
    std::string line;
    auto attribute = [](const std::string& text, const char* name) {
        const std::string key = std::string(" ") + name + "=\"";
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return std::string();
        const size_t start = at + key.size();
        return text.substr(start, text.find('"', start) - start);
    };
    while (std::getline(in, line)) {
        if (line.find("<stroke_path") == std::string::npos)
            continue;
        double a = 1, b = 0;
        std::sscanf(attribute(line, "transform").c_str(), "%lf %lf", &a, &b);
        const double width = std::atof(attribute(line, "linewidth").c_str());
        out.push_back({width * std::hypot(a, b), attribute(line, "color")});
    }
    return out;
}

// A cutter whose settings own no mark set.
class NoMarkSetPrintCutter : public CQV_MivoCutter {
public:
    NoMarkSetPrintCutter() : m_Settings(this, "NoMarks") {}
    ~NoMarkSetPrintCutter() override
    {
        if (CQV_MivoCutterList* list = Mivo_FindCutterList(0))
            list->Remove(this, false);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Settings; }
    bool MakeCurrent()
    {
        CQV_MivoCutterList* list = Mivo_FindCutterList(0);
        return list && list->Add(this) && list->SetCurrent(this);
    }
    CQV_MivoCutterSettings m_Settings;
};

// Prints the fixture's page answering a warning with `button`; tells whether a warning
// came and whether the PDF was already there when it did.
bool PrintAnsweringWarning(PrintFixture& f, const std::string& pdf, const char* button, bool* pWarned,
                           bool* pPrintedBeforeWarning)
{
    auto warned = std::make_shared<bool>(false);
    auto early = std::make_shared<bool>(false);
    QTimer::singleShot(0, [warned, early, pdf, button] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *warned = true;
            *early = PrintFileExists(pdf);
            if (auto* b = w->findChild<QPushButton*>(button))
                b->click();
        }
    });
    const bool printed = f.workspace.PrintPage(&f.doc);
    QCoreApplication::processEvents();
    *pWarned = *warned;
    *pPrintedBeforeWarning = *early;
    return printed;
}

} // namespace

// Lines print as wide as they are meant on paper, whatever the printer's resolution:
// the marks at their thickness, the cut outlines at half a point, a design's stroke at
// its own width.
TEST(MivoPrint, LineWidthsPrintAtTheirSizeAtEveryResolution)
{
    for (int dpi : {300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        PrintFixture f;
        ASSERT_TRUE(f.made);
        QV_MakePageFormat(f.workspace.GetPrinter()->m_hPageFormat, 612, 792, 18, 18, 18, 18, 1, dpi);
        f.shape->m_StrokeWidth = 4.8;  // 1/20 inch
        f.shape->SetStrokeColor(CQV_Color(0.0, 0.0, 1.0));
        const std::string pdf = f.dir.path + "/page.pdf";
        QV_PRINT_PANEL_ANSWER answer;
        answer.settings.pdfPath = pdf;
        answer.regMarks = 1;
        answer.outlines = 1;
        QV_SetPrintPanelAnswer(&answer);
        bool warned = false;
        ASSERT_TRUE(PrintNotingWarning(f, &warned));
        EXPECT_FALSE(warned);
        const std::vector<TracedPrintStroke> strokes = TracedPrintStrokes(pdf, f.dir.path);
        ASSERT_FALSE(strokes.empty());
        const double markPt = f.cutter.m_Settings.m_Marks.GetThickness() / 25.4 * 72.0;
        int marks = 0, outlines = 0, art = 0;
        for (const TracedPrintStroke& s : strokes) {
            if (std::fabs(s.widthPt - markPt) < 0.01)
                ++marks;
            else if (std::fabs(s.widthPt - 0.5) < 0.01)
                ++outlines;
            else if (std::fabs(s.widthPt - 4.8 / 96.0 * 72.0) < 0.01 && s.colour == "0 0 1")
                ++art;
            else
                ADD_FAILURE() << "a stroke " << s.widthPt << " pt wide in " << s.colour;
        }
        EXPECT_GE(marks, 4);
        EXPECT_GE(outlines, 1);
        EXPECT_EQ(art, 1);
    }
}

// A cutter without a mark set prints no marks and tests no fit, even when the user
// asks for marks and the design fills the page.
TEST(MivoPrint, CutterWithoutMarkSetPrintsNoMarksAndTestsNoFit)
{
    for (int regMarks : {-1, 1}) {
        SCOPED_TRACE(regMarks);
        PrintFixture f(0.2, 0.2, 8.1, 10.6);
        f.shape->m_StrokeType = 0;
        NoMarkSetPrintCutter plain;
        ASSERT_TRUE(plain.MakeCurrent());
        ASSERT_EQ(Mivo_GetActiveCutterRegMarks(&f.doc), nullptr);
        const std::string pdf = f.dir.path + "/page.pdf";
        f.AnswerPanel(pdf, regMarks);
        bool warned = false, early = false;
        ASSERT_TRUE(PrintAnsweringWarning(f, pdf, "bOk", &warned, &early));
        EXPECT_FALSE(warned);
        EXPECT_TRUE(PrintFileExists(pdf));
        EXPECT_TRUE(TracedPrintStrokes(pdf, f.dir.path).empty());
    }
}

// A set that does not show its marks starts with the option off and prints none; the
// user may switch it on, and then the fit test runs: a design filling the page warns
// before anything prints, and cancelling ('not!') prints nothing.
TEST(MivoPrint, MarksSwitchedOnByTheUserAreTestedForTheirFit)
{
    struct Case {
        const char* name;
        int regMarks;
        const char* button;
        bool warned, printed, marks;
    };
    const Case cases[] = {
        {"left off: no marks, no fit test", -1, "bOk", false, true, false},
        {"switched on, printed anyway", 1, "bOk", true, true, true},
        {"switched on, cancelled", 1, "bCancel", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f(0.2, 0.2, 8.1, 10.6);
        ASSERT_TRUE(f.made);
        f.shape->m_StrokeType = 0;
        f.cutter.m_Settings.m_Marks.SetShow(false);
        const std::string pdf = f.dir.path + "/page.pdf";
        f.AnswerPanel(pdf, c.regMarks);
        bool warned = false, early = false;
        EXPECT_EQ(PrintAnsweringWarning(f, pdf, c.button, &warned, &early), c.printed);
        EXPECT_EQ(warned, c.warned);
        EXPECT_FALSE(early);
        EXPECT_EQ(PrintFileExists(pdf), c.printed);
        if (c.printed) {
            EXPECT_EQ(!TracedPrintStrokes(pdf, f.dir.path).empty(), c.marks);
        }
    }
}

// Regression: without its layout file the options tab was left out with only a log
// line, so the user could not know the options had not been offered.
TEST(MivoPrint, MissingOptionsLayoutIsToldInWordsAndThePanelStillOpens)
{
    PrintFixture f;
    ASSERT_TRUE(f.made);
    QV_SetPrintPanelAnswer(nullptr);
    // A resource folder with the texts but without the options layout.
    const std::string resources = f.dir.path + "/resources";
    std::filesystem::create_directories(resources + "/strings");
    std::filesystem::create_directories(resources + "/ui/en");
    std::filesystem::copy_file(std::string(MIVORA_SOURCE_DIR) + "/resources/strings/en.strings",
                               resources + "/strings/en.strings");
    const char* before = getenv("MIVORA_RESOURCES");
    const std::string saved = before ? before : "";
    setenv("MIVORA_RESOURCES", resources.c_str(), 1);
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    INIT_SETTINGS init;
    init.pPageFormat = f.workspace.GetPrinter()->m_hPageFormat;
    CQV_MivoPrintDialog dialog(&f.workspace, init);
    std::string told;
    bool panelShown = false, tabShown = true;
    // The panel is looked at and cancelled; a message before it is kept and answered.
    std::function<void()> look = [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            told = box->text().toStdString() + "|" + box->informativeText().toStdString();
            const std::string path = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                     "print_options_missing_offscreen.png";
            EXPECT_TRUE(box->grab().save(QString::fromStdString(path)));
            QTimer::singleShot(0, look);
            box->buttons().first()->click();
            return;
        }
        panelShown = true;
        tabShown = w->findChild<QWidget*>("CQVNS_MivoPrintOptionsViewController") != nullptr;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    };
    QTimer::singleShot(0, look);
    EXPECT_FALSE(dialog.Run());
    if (before)
        setenv("MIVORA_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("MIVORA_RESOURCES");
    EXPECT_TRUE(panelShown);
    EXPECT_FALSE(tabShown);
    EXPECT_NE(told.find("print options could not be loaded"), std::string::npos) << told;
    EXPECT_NE(told.find("Reinstall"), std::string::npos) << told;
}

namespace {

// The partner line's set, made before its cutter.
class PrintKartoMarks : public CQV_MivoRegMarksDovrelKarto {
public:
    PrintKartoMarks() : CQV_MivoRegMarksDovrelKarto(nullptr) {}
};

} // namespace

// The partner line's set printed no marks at all, so its cutters' print and cut had
// nothing to read: each kept target cross prints on its corner of the mark rectangle,
// the long arms pointing inwards, and the deleted corners stay empty.
TEST(MivoPrint, PartnerCrossesPrintWhereTheSetBuiltThem)
{
    struct Case {
        const char* name;
        int type;
        bool tl, tr, br, bl;
    };
    const Case cases[] = {
        {"two marks", 0, true, false, true, false},
        {"three at the top", 1, true, true, true, false},
        {"three at the bottom", 2, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f(2, 3, 4, 2.5);
        f.shape->m_StrokeType = 0;
        TestMarkCutter<PrintKartoMarks> karto;
        karto.m_Settings.m_Marks.m_pCutter = &karto;
        karto.m_Settings.m_Marks.ResetDefaults();
        karto.m_Settings.m_Marks.SetType(c.type);
        ASSERT_TRUE(karto.MakeCurrent());
        const std::string pdf = f.dir.path + "/page.pdf";
        f.AnswerPanel(pdf, 1);
        bool warned = false;
        ASSERT_TRUE(PrintNotingWarning(f, &warned));
        EXPECT_FALSE(warned);
        const auto points = TracedBlackPoints(pdf, f.dir.path);
        ASSERT_FALSE(points.empty());
        double l = 0, t = 0, r = 0, b = 0;
        karto.m_Settings.m_Marks.GetMarkArea(&l, &t, &r, &b);
        EXPECT_NEAR(l, 1.75, 1e-9);
        EXPECT_NEAR(b, 5.75, 1e-9);
        // Arms start 6 units out; 3 mm marks give long arms of 5.67 units, short 0.6 of that.
        const double gap = 6.0 / 96, h = 3.0 / 25.4 * 0.5;
        struct Corner {
            const char* name;
            double x, y;
            bool kept;
            int sx, sy;  // the direction into the rectangle
        } corners[4] = {{"top left", l, t, c.tl, 1, 1},
                        {"top right", r, t, c.tr, -1, 1},
                        {"bottom right", r, b, c.br, -1, -1},
                        {"bottom left", l, b, c.bl, 1, -1}};
        for (const Corner& k : corners) {
            SCOPED_TRACE(k.name);
            CQV_Rect<double> box{1e9, 1e9, -1e9, -1e9};
            int near = 0;
            for (const auto& [x, y] : points)
                if (std::fabs(x - k.x) < 0.2 && std::fabs(y - k.y) < 0.2) {
                    ++near;
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
                }
            if (!k.kept) {
                EXPECT_EQ(near, 0);
                continue;
            }
            ASSERT_GT(near, 0);
            const double in = gap + h, out = gap + 0.6 * h;
            EXPECT_NEAR(box.left, k.x - (k.sx > 0 ? out : in), 1e-3);
            EXPECT_NEAR(box.right, k.x + (k.sx > 0 ? in : out), 1e-3);
            EXPECT_NEAR(box.top, k.y - (k.sy > 0 ? out : in), 1e-3);
            EXPECT_NEAR(box.bottom, k.y + (k.sy > 0 ? in : out), 1e-3);
        }
    }
}
