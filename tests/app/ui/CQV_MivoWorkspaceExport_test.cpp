// File > Export: a page of shapes, a gradient, a text and a picture written in each
// format and read back by other programs; the panel, its cancel, a cancelled worker
// and a folder that cannot be written.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/files/export/CQV_MivoObjectExporter.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoFileOpenRequest.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/WorkspacePageTest_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ExportOptionsAutoOk.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

using mivora_test::FolderNames;
using mivora_test::ScriptedFileDialogs;
using mivora_test::ScriptedMessageBoxes;

namespace {

class ExportingWorkspace : public CQV_MivoWorkspaceDialog {
public:
    ~ExportingWorkspace() override { Mivo_DeleteDataList(nullptr); }
    int64_t RunExportImageOptions(const CQV_MivoFileOpenRequest& request) override
    {
        m_OptionModes.push_back(m_ExportImageOptions.nMode);
        return CQV_MivoWorkspaceDialog::RunExportImageOptions(request);
    }
    int64_t RunExportPltOptions(CQV_MivoObjectExporterOptions* pOptions) override
    {
        (void)pOptions;
        return int64_t(QV_RESULT_OK);
    }
    bool WriteExportOnWorker(int64_t format, CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                             std::string* pWhy, CQV_MivoProgress& progress) override
    {
        // Stands for a long export: it writes part of the file and waits for Cancel.
        if (m_bWaitForCancel) {
            std::ofstream(path.GetPathString()) << "<svg";
            while (!progress.m_bCancelled)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        }
        return CQV_MivoWorkspaceDialog::WriteExportOnWorker(format, pDocument, pPage, path, pWhy, progress);
    }
    std::vector<int64_t> m_OptionModes;
    bool m_bWaitForCancel = false;
};

int ExportRunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// What the command printed.
std::string ExportOutput(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

std::string ExportReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CQV_MivoObjectShape* ExportSquare(double x, double y, double side, const CQV_Color& fill)
{
    auto* s = new CQV_MivoObjectShape;
    s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + side, y + side));
    s->m_PathList.UpdateBounds();
    s->UpdateBounds();
    s->SetFillType(1);
    s->SetFillColor(fill);
    s->SetStrokeType(1);
    s->SetStrokeColor(CQV_Color(0.0, 0.0, 0.0));
    return s;
}

// Pixels of two pictures of one size that differ by more than 2 %, by ImageMagick;
// -1 when it cannot compare them.
long ExportDifferentPixels(const std::string& a, const std::string& b, const std::string& diff)
{
    const std::string text =
        ExportOutput("compare -metric AE -fuzz 2% '" + a + "' '" + b + "' '" + diff + "'");
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? -1 : long(n);
}

class WorkspaceExportTest : public mivora_test::WorkspacePageTest<ExportingWorkspace> {
protected:
    void SetUp() override
    {
        WorkspacePageTest::SetUp();
        m_Out = m_Home.path + "/out";
        std::filesystem::create_directories(m_Out);
    }

    // Shapes, a gradient, a text of two glyphs and a picture.
    void BuildFixturePage()
    {
        m_pSquare = ExportSquare(96, 96, 192, CQV_Color(1.0, 0.0, 0.0));
        m_pPage->AddObject(m_pSquare, 1, nullptr);
        auto* circle = new CQV_MivoObjectShape;
        circle->m_PathList.AddEllipse(CQV_Rect<double>(384, 96, 576, 288));
        circle->m_PathList.UpdateBounds();
        circle->UpdateBounds();
        circle->SetFillType(1);
        circle->SetFillColor(CQV_Color(0.0, 0.0, 1.0));
        m_pPage->AddObject(circle, 1, nullptr);
        CQV_MivoObjectShape* ramp = ExportSquare(96, 384, 96, CQV_Color(0.0, 1.0, 0.0));
        CQV_MivoGradient gradient;
        gradient.SetKind(0);
        gradient.SetLinearPoints(96, 384, 192, 480);
        ramp->SetGradient(&gradient, nullptr);
        ramp->SetFillType(3);
        m_pPage->AddObject(ramp, 1, nullptr);
        auto* text = new CQV_MivoObjectGroupText();
        for (int i = 0; i < 2; ++i) {
            auto* glyph = new CQV_MivoObjectGlyph();
            glyph->m_PathList.AddRect(CQV_Rect<double>(384 + i * 60, 384, 384 + i * 60 + 40, 460));
            glyph->m_PathList.UpdateBounds();
            glyph->RecomputeBounds();
            text->AddChild(glyph);
        }
        m_pPage->AddObject(text, 1, nullptr);
        CQV_Image pixels;
        ASSERT_TRUE(pixels.Create(40, 20, 32));
        pixels.FillPacked(0x00C8C8u);
        pixels.SetDpi(96, 96);
        const std::string picturePath = m_Home.path + "/picture.png";
        ASSERT_TRUE(QV_SaveImagePng(pixels, picturePath.c_str()));
        auto* picture = new CQV_MivoObjectImage;
        ASSERT_TRUE(picture->LoadFromFile(CQV_Path(picturePath), nullptr));
        picture->SetPosition(1, 6);
        m_pPage->AddObject(picture, 1, nullptr);
    }
    bool Export(int64_t format, const std::string& path)
    {
        CQV_MivoFileOpenRequest request;
        request.nFormat = format;
        request.result.m_Path.SetPath(path);
        request.result.m_PathCount = 1;
        request.result.m_bValid = true;
        return m_Workspace.ExportDocument(request);
    }
    // Our own drawing of the page: the picture export at 96 dots per inch on white, with
    // the user's dimming option at full strength as the vector files have no such option.
    std::string OwnDrawing()
    {
        const std::string path = m_Home.path + "/own.png";
        const double dimming = g_MivoDimOpacity;
        g_MivoDimOpacity = 1.0;
        struct Restore {
            double value;
            ~Restore() { g_MivoDimOpacity = value; }
        } restore{dimming};
        CQV_MivoImageExport own;
        EXPECT_TRUE(own.Setup(m_Workspace.GetCurrentData(), m_pPage, CQV_MivoImageExportOptions()));
        EXPECT_TRUE(own.SaveToFile(CQV_Path(path))) << own.GetError();
        return path;
    }

    std::string m_Out;
    CQV_MivoObject* m_pSquare = nullptr;  // the page's
};

} // namespace

TEST_F(WorkspaceExportTest, PanelOffersOneFilterPerFormatNamedAfterTheProject)
{
    BuildFixturePage();
    ScriptedFileDialogs panels;
    ScriptedMessageBoxes boxes;
    const int64_t steps = m_Workspace.GetCurrentUndoManager()->GetActionCount();
    const size_t layers = m_pPage->m_pRoot->m_Children.size();
    panels.Queue({"", m_Out + "/page.pdf", ""});
    // Cancelled: nothing written, nothing changed, no options window.
    EXPECT_NE(m_Workspace.OnCommand(QV_FourCC("mExp"), nullptr), 0);
    EXPECT_TRUE(FolderNames(m_Out).empty());
    EXPECT_TRUE(m_Workspace.m_OptionModes.empty());
    // A PDF is written at once, without an options window.
    EXPECT_NE(m_Workspace.OnCommand(QV_FourCC("mExp"), nullptr), 0);
    EXPECT_EQ(FolderNames(m_Out), std::vector<std::string>{"page.pdf"});
    EXPECT_TRUE(m_Workspace.m_OptionModes.empty());
    // The next panel opens where the last export went, named after the saved project.
    m_Workspace.GetCurrentData()->m_FilePath.SetPath(m_Home.path + "/Birthday card.vesk5");
    EXPECT_NE(m_Workspace.OnCommand(QV_FourCC("mExp"), nullptr), 0);
    ASSERT_EQ(panels.GetAsked().size(), 3u);
    const auto& first = panels.GetAsked()[0];
    EXPECT_EQ(first.mode, CQV_FileDialog::kModeSave);
    EXPECT_EQ(first.title, "Export");
    EXPECT_EQ(first.fileName, "Untitled.svg");
    EXPECT_EQ(first.extensions, (std::vector<std::string>{"svg", "bmp", "jpg", "jpeg", "png", "tif", "tiff", "pdf",
                                                          "plt", "hpgl", "hpg", "fcm", "eps"}));
    EXPECT_EQ(first.filterNames.size(), 9u);
    EXPECT_EQ(panels.GetAsked()[2].folder, m_Out);
    EXPECT_EQ(panels.GetAsked()[2].fileName, "Birthday card.svg");
    EXPECT_EQ(m_Workspace.GetCurrentUndoManager()->GetActionCount(), steps);
    EXPECT_EQ(m_pPage->m_pRoot->m_Children.size(), layers);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(WorkspaceExportTest, VectorExportsDrawAsOurOwnDrawingOfThePage)
{
    BuildFixturePage();
    const std::string own = OwnDrawing();
    ASSERT_EQ(ExportOutput("identify -format '%w %h' '" + own + "'"), "1152 1152");

    // SVG at its true size: rsvg-convert at 96 dots per inch gives our pixels.
    const std::string svg = m_Out + "/page.svg";
    ASSERT_TRUE(Export(kMivoExportSvg, svg));
    ASSERT_TRUE(std::filesystem::exists(svg));
    const std::string svgPng = m_Home.path + "/svg.png";
    ASSERT_EQ(ExportRunTool("rsvg-convert -b white -d 96 -p 96 -o '" + svgPng + "' '" + svg + "'"), 0);
    ASSERT_EQ(ExportOutput("identify -format '%w %h' '" + svgPng + "'"), "1152 1152");
    // Only edge pixels of the anti-aliased outlines may differ (a few hundred here).
    const long svgDiff = ExportDifferentPixels(own, svgPng, m_Home.path + "/svg-diff.png");
    EXPECT_GE(svgDiff, 0);
    EXPECT_LT(svgDiff, 1500) << "rsvg-convert's drawing differs in " << svgDiff << " pixels";

    // PDF: sound to qpdf, and poppler draws it as we do but for the gradient square,
    // which the PDF writer paints in one colour: it is blanked in both before comparing.
    // Poppler's outlines fall on other pixels than cairo's: up to two pixels per pixel
    // of outline length (about 2,200 here) may differ.
    const std::string pdf = m_Out + "/page.pdf";
    ASSERT_TRUE(Export(kMivoExportPdf, pdf));
    EXPECT_EQ(ExportRunTool("qpdf --check '" + pdf + "'"), 0);
    ASSERT_EQ(ExportRunTool("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + m_Home.path + "/pdf'"), 0);
    const std::string pdfPng = m_Home.path + "/pdf.png";
    ASSERT_EQ(ExportOutput("identify -format '%w %h' '" + pdfPng + "'"), "1152 1152");
    const std::string blank = " -fill white -draw 'rectangle 90,378 198,486' ";
    ASSERT_EQ(ExportRunTool("convert '" + own + "'" + blank + "'" + m_Home.path + "/own-b.png'"), 0);
    ASSERT_EQ(ExportRunTool("convert '" + pdfPng + "'" + blank + "'" + m_Home.path + "/pdf-b.png'"), 0);
    const long pdfDiff =
        ExportDifferentPixels(m_Home.path + "/own-b.png", m_Home.path + "/pdf-b.png", m_Home.path + "/pdf-diff.png");
    EXPECT_GE(pdfDiff, 0);
    EXPECT_LT(pdfDiff, 4500) << "pdftoppm's drawing differs in " << pdfDiff << " pixels";
    // FCM, from its other callers: at once, and our reader finds the page's pieces again.
    const std::string fcm = m_Out + "/page.fcm";
    ASSERT_TRUE(Export(kMivoExportFcm, fcm));
    const size_t layers = m_pPage->m_pRoot->m_Children.size();
    EXPECT_TRUE(m_Workspace.ImportFcmFile(CQV_Path(fcm)));
    EXPECT_EQ(m_pPage->m_pRoot->m_Children.size(), layers + 1);
    EXPECT_EQ(FolderNames(m_Out), (std::vector<std::string>{"page.fcm", "page.pdf", "page.svg"}));
    // SVG goes through its options window (mode 23), PDF and FCM through none.
    EXPECT_EQ(m_Workspace.m_OptionModes, std::vector<int64_t>{23});
}

TEST_F(WorkspaceExportTest, PicturesPassTheirFormatsCheckers)
{
    BuildFixturePage();
    Mivo_GetAppSettings().m_nExportDpi = 150;
    struct PictureCase {
        int64_t format;
        const char* name;
        const char* check;  // a command that fails for a broken file
        int64_t mode;
    };
    const PictureCase cases[] = {
        {kMivoExportPng, "page.png", "pngcheck", 15},
        {kMivoExportJpeg, "page.jpg", "jpeginfo -c", 7},
        {kMivoExportBmp, "page.bmp", "identify", 7},
        {kMivoExportTiff, "page.tiff", "tiffinfo", 7},
        // The second picture route writes the kind its name's ending says.
        {kMivoExportPicture, "second.bmp", "identify", 7},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_Out + "/" + c.name;
        m_Workspace.m_OptionModes.clear();
        ASSERT_TRUE(Export(c.format, path));
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(ExportRunTool(std::string(c.check) + " '" + path + "'"), 0);
        EXPECT_EQ(m_Workspace.m_OptionModes, std::vector<int64_t>{c.mode});
        // A 12-inch mat at the export resolution, which the file says.
        EXPECT_EQ(ExportOutput("identify -units PixelsPerInch -format '%w %h %[fx:round(resolution.x)]' '" + path + "'"),
                  "1800 1800 150");
    }
    EXPECT_EQ(ExportOutput("identify -format '%m' '" + m_Out + "/second.bmp'").rfind("BMP", 0), 0u);
    EXPECT_EQ(FolderNames(m_Out).size(), 5u);
}

// The page is written from a copy on the worker: "selection only" still sees the selection.
TEST_F(WorkspaceExportTest, SelectionOnlyExportsTheSelectedObjects)
{
    BuildFixturePage();
    m_pSquare->SetSelected(true, true);
    Mivo_GetAppSettings().m_bExportSelection = true;
    Mivo_GetAppSettings().m_nExportDpi = 96;
    const std::string png = m_Out + "/selection.png";
    ASSERT_TRUE(Export(kMivoExportPng, png));
    auto pixel = [&](int x, int y) {
        return ExportOutput("convert '" + png + "' -format '%[pixel:p{" + std::to_string(x) + "," +
                            std::to_string(y) + "}]' info:");
    };
    EXPECT_NE(pixel(190, 190), pixel(470, 190)) << "the selected square is drawn";
    EXPECT_EQ(pixel(470, 190), pixel(800, 800)) << "the unselected circle is not";
}

TEST_F(WorkspaceExportTest, SvgResolutionSettingTwoWritesAsZero)
{
    BuildFixturePage();
    std::vector<std::string> written;
    for (int64_t dpi : {0, 2, 1}) {
        Mivo_GetAppSettings().m_nSvgDpi = dpi;
        const std::string path = m_Out + "/dpi" + std::to_string(dpi) + ".svg";
        ASSERT_TRUE(Export(kMivoExportSvg, path));
        written.push_back(ExportReadAll(path));
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_NE(written[0], written[2]);
    EXPECT_NE(written[0].find("mivo:dpi=\"72\""), std::string::npos);
    EXPECT_NE(written[2].find("mivo:dpi=\"90\""), std::string::npos);
}

TEST_F(WorkspaceExportTest, PlotterExportIsDrawnByHp2xx)
{
    BuildFixturePage();
    const std::string plt = m_Out + "/page.plt";
    ASSERT_TRUE(Export(kMivoExportPlt, plt));
    ASSERT_TRUE(std::filesystem::exists(plt));
    const std::string gpt = m_Home.path + "/page.gpt";
    ASSERT_EQ(ExportRunTool("hp2xx -q -t -m gpt -f '" + gpt + "' '" + plt + "'"), 0);
    // One pen-down run per outline at least: square, circle, gradient square, two glyphs.
    const std::string drawn = ExportReadAll(gpt);
    size_t runs = 0;
    for (size_t at = drawn.find("#PD"); at != std::string::npos; at = drawn.find("#PD", at + 1))
        ++runs;
    EXPECT_GE(runs, 5u);
}

TEST_F(WorkspaceExportTest, CancelledExportLeavesNoFileAndKeepsTheOldOne)
{
    BuildFixturePage();
    const std::string kept = m_Out + "/kept.svg";
    std::ofstream(kept) << "<svg/>";
    m_Workspace.m_bWaitForCancel = true;
    for (const std::string& target : {m_Out + "/new.svg", kept}) {
        SCOPED_TRACE(target);
        ScriptedMessageBoxes boxes;
        auto saw = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, saw] {
                *saw = m_Workspace.m_pWorkerProgress != nullptr;
                if (*saw)
                    m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
            },
            Qt::QueuedConnection);
        EXPECT_FALSE(m_Workspace.WriteExport(kMivoExportSvg, CQV_Path(target)));
        EXPECT_TRUE(*saw);
        EXPECT_TRUE(m_Workspace.m_bWorkerCancelled);
        EXPECT_EQ(FolderNames(m_Out), std::vector<std::string>{"kept.svg"});
        EXPECT_EQ(ExportReadAll(kept), "<svg/>");
    }
}

TEST_F(WorkspaceExportTest, AFolderThatCannotBeWrittenIsToldAndGetsNoFile)
{
    BuildFixturePage();
    // Root writes into folders without write permission; nobody creates files in /proc.
    std::string folder = "/proc";
    if (geteuid() != 0) {
        folder = m_Home.path + "/locked";
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    for (int64_t format : {kMivoExportSvg, kMivoExportPdf, kMivoExportPng}) {
        SCOPED_TRACE(format);
        ScriptedMessageBoxes boxes;
        const std::string target = folder + "/page.out";
        EXPECT_TRUE(Export(format, target));
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_EQ(boxes.GetCount(), 1u);
        const std::string& text = boxes.GetShown()[0].text;
        EXPECT_NE(text.find("could not be exported to \"" + target + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("Check that the folder exists"), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing was written."), std::string::npos) << text;
    }
    if (geteuid() != 0) {
        EXPECT_TRUE(FolderNames(folder).empty());
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
}
