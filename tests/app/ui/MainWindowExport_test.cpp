// File > Export and the files given on the command line, in the running program: each
// picture format keeps the drawing's colours as rsvg-convert draws the SVG export
// (read back by PIL), the panel offers every format written under every usual ending,
// and a picture or a drawing named on the command line is imported, not read as a
// project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cairo.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/ui/CQV_MivoFileOpenRequest.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/WithoutWriteOverride.h"
#include "tests/app/files/export/EpsGhostscriptCheck_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/toolkit/graphics/GfxTestUtil.h"
#include "toolkit/graphics/CQV_ImagePng.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_export {

// Three flat colours, #E03030 among them, without outlines.
constexpr const char* kColoursSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="460" height="280">
  <rect x="20" y="20" width="200" height="100" fill="#E03030"/>
  <rect x="240" y="20" width="200" height="100" fill="#30A050"/>
  <rect x="20" y="160" width="420" height="100" fill="#3050E0"/>
</svg>
)";

constexpr const char* kProgressWindow = "CQVNS_MivoProgressWindowController";

std::string ReadHead(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(n, '\0');
    in.read(head.data(), std::streamsize(n));
    head.resize(size_t(in.gcount()));
    return head;
}

class MainWindowExport : public mivora_test::RunningAppTest {
protected:
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = m_Files.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void StartWithColours()
    {
        StartRunningApp();
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, Write("colours.svg", kColoursSvg)));
    }
    // A new project of one star of that many points, filled and outlined.
    void StartWithStar(int points)
    {
        StartRunningApp();
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        ASSERT_NE(Page(), nullptr);
        Page()->AddObject(opstest::FilledSpikyStar(points, true), 1, nullptr);
    }
    // File > Export... to that name; true once the file is there.
    bool ExportTo(const std::string& path)
    {
        m_Panels.Queue({path});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        return PumpUntil([&] { return std::filesystem::exists(path); }, 10000);
    }
    // File > Export to <stem>.svg and <stem>.png: each file holds the bytes the same writer
    // gives of the page itself (written to <plain>.svg and .png); files that hold no date.
    void ExpectExportsAsThePage(const std::string& stem, const std::string& plainStem)
    {
        for (const auto& [ending, format] : {std::pair<const char*, int64_t>{"svg", kMivoExportSvg},
                                             std::pair<const char*, int64_t>{"png", kMivoExportPng}}) {
            SCOPED_TRACE(ending);
            const std::string target = m_Files.File((stem + "." + ending).c_str());
            ASSERT_TRUE(ExportTo(target));
            ASSERT_TRUE(PumpUntil([&] { return !mivora_test::VisibleWindowNamed(kProgressWindow); }, 60000));
            const std::string plain = m_Files.File((plainStem + "." + ending).c_str());
            CQV_MivoProgress progress;
            std::string why;
            ASSERT_TRUE(m_pWorkspace->WriteExportOnWorker(format, m_pWorkspace->GetCurrentData(), Page(),
                                                          CQV_Path(plain.c_str()), &why, progress))
                << why;
            const std::string written = ReadHead(target, size_t(1) << 30), wanted = ReadHead(plain, size_t(1) << 30);
            EXPECT_GT(written.size(), 1000u);
            EXPECT_TRUE(written == wanted) << written.size() << " bytes against " << wanted.size();
        }
    }
    // Leaves of the page's tree.
    static size_t Leaves(const CQV_MivoObject* object)
    {
        if (object->m_Children.empty())
            return 1;
        size_t n = 0;
        for (const CQV_MivoObject* child : object->m_Children)
            n += Leaves(child);
        return n;
    }

    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// PNG, JPEG, BMP and TIFF hold the colours rsvg-convert draws from the SVG export; they
// used to come out washed out, #E03030 as (230, 89, 89).
TEST_F(MainWindowExport, PicturesKeepTheColoursOfTheSvgExport)
{
    StartWithColours();
    const std::vector<std::string> names = {"out.svg", "out.png", "out.jpg", "out.bmp", "out.tiff"};
    for (const std::string& name : names)
        ASSERT_TRUE(ExportTo(m_Files.File(name.c_str()))) << name;
    int status = 0;
    const std::string reference = m_Files.File("reference.png");
    std::string said = mivora_test::RunCommand(
        "rsvg-convert -b white -o '" + reference + "' '" + m_Files.File("out.svg") + "'", &status);
    ASSERT_EQ(status, 0) << said;
    std::string command = "/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                          "/tests/app/ui/check_export_colours.py' '" + reference + "'";
    for (size_t i = 1; i < names.size(); ++i)
        command += " '" + m_Files.File(names[i].c_str()) + "'";
    said = mivora_test::RunCommand(command, &status);
    ASSERT_EQ(status, 0) << said;
    // Per file, its three samples in order.
    std::map<std::string, std::vector<std::vector<int>>> colours;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string path;
        double fx = 0, fy = 0;
        int r = -1, g = -1, b = -1;
        in >> path >> fx >> fy >> r >> g >> b;
        ASSERT_FALSE(in.fail()) << line;
        colours[std::filesystem::path(path).filename().string()].push_back({r, g, b});
    }
    const std::vector<std::vector<int>> expected = {{0xE0, 0x30, 0x30}, {0x30, 0xA0, 0x50}, {0x30, 0x50, 0xE0}};
    ASSERT_EQ(colours["reference.png"].size(), 3u) << said;
    for (size_t s = 0; s < 3; ++s)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(colours["reference.png"][s][size_t(c)], expected[s][size_t(c)], 2) << "rsvg-convert, sample " << s;
    for (size_t i = 1; i < names.size(); ++i) {
        const std::vector<std::vector<int>>& got = colours[names[i]];
        ASSERT_EQ(got.size(), 3u) << names[i] << '\n' << said;
        // JPEG's compression moves a flat colour by a few steps.
        const int slack = names[i] == "out.jpg" ? 8 : 2;
        for (size_t s = 0; s < 3; ++s)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[s][size_t(c)], colours["reference.png"][s][size_t(c)], slack)
                    << names[i] << ", sample " << s << ", channel " << c;
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The panel lists every format the program writes, PLT and FCM among them, under every
// usual ending; a name ending in .jpeg writes a JPEG, .tif a TIFF, .plt plotter
// commands after the plotter options window.
TEST_F(MainWindowExport, PanelOffersEveryFormatUnderEveryUsualEnding)
{
    StartWithColours();
    ASSERT_TRUE(ExportTo(m_Files.File("photo.jpeg")));
    ASSERT_FALSE(m_Panels.GetAsked().empty());
    const std::vector<std::string>& offered = m_Panels.GetAsked().back().extensions;
    for (const char* ending : {"svg", "bmp", "jpg", "jpeg", "png", "tif", "tiff", "pdf", "plt", "hpgl", "fcm", "eps"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), std::string(ending)), offered.end()) << ending;
    EXPECT_EQ(m_Panels.GetAsked().back().filterNames.size(), 9u);
    EXPECT_EQ(ReadHead(m_Files.File("photo.jpeg"), 3), std::string("\xFF\xD8\xFF"));
    ASSERT_TRUE(ExportTo(m_Files.File("photo.tif")));
    const std::string tiff = ReadHead(m_Files.File("photo.tif"), 4);
    EXPECT_TRUE(tiff == std::string("II*\0", 4) || tiff == std::string("MM\0*", 4)) << tiff;

    std::string title;
    WindowSteps steps;
    const char* window = "CQVNS_MivoExportPltOptionsWindowController";
    steps.Add(window, [&] { return mivora_test::VisibleWindowNamed(window); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        mivora_test::ClickShown(w, "bOk");
    });
    const std::string plt = m_Files.File("cut.plt");
    m_Panels.Queue({plt});
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mExp"), steps));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(plt); }, 10000));
    std::ifstream in(plt, std::ios::binary);
    const std::string commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(commands.find("PD"), std::string::npos) << commands.substr(0, 200);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// File > Export with EPS: Ghostscript draws the written file as the program draws the
// page (ink within 3 % of the pixels), and its bounding box is the one Ghostscript's
// bbox device finds, within a point. Into a read-only folder the export says so in
// words and writes nothing.
TEST_F(MainWindowExport, EpsIsDrawnByGhostscriptAsThePage)
{
    StartWithColours();
    const std::string eps = m_Files.File("page.eps");
    ASSERT_TRUE(ExportTo(eps));
    ASSERT_FALSE(m_Panels.GetAsked().empty());
    const std::vector<std::string>& names = m_Panels.GetAsked().back().filterNames;
    EXPECT_NE(std::find(names.begin(), names.end(), std::string("EPS")), names.end());
    // The program's drawing of the page at 96 dpi beside Ghostscript's of the file.
    CQV_MivoImageExport picture;
    ASSERT_TRUE(picture.Setup(m_pWorkspace->GetCurrentData(), Page(), CQV_MivoImageExportOptions()));
    ASSERT_TRUE(picture.Render()) << picture.GetError();
    std::unique_ptr<CQV_Image> ours(picture.GetContext().CreateImage());
    ASSERT_TRUE(ours);
    const mivora_test::EpsReading r = mivora_test::ReadEpsWithGhostscript(eps, *ours, 96, m_Files.File("gs.png"));
    ASSERT_TRUE(r.ok) << r.said;
    EXPECT_TRUE(r.epsHeader);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r.declared[i], r.found[i], 1.0) << "bounding box edge " << i << '\n' << r.said;
    EXPECT_LT(r.differing, 0.03);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(r.ourInk[i], r.theirInk[i], 1) << "ink edge " << i;
    EXPECT_EQ(m_Boxes.GetCount(), 0u);

    const std::string locked = m_Files.File("locked");
    std::filesystem::create_directory(locked);
    chmod(locked.c_str(), 0555);
    {
        mivora_test::WithoutWriteOverride asAnyUser;
        ASSERT_FALSE(std::ofstream(locked + "/probe").is_open()) << "the folder must refuse writing";
        const size_t shown = m_Boxes.GetCount();
        m_Panels.Queue({locked + "/page.eps"});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > shown; }, 10000)) << "no word of the failure";
        EXPECT_FALSE(m_Boxes.GetShown().back().text.empty());
    }
    chmod(locked.c_str(), 0755);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

// A picture and a drawing with a name in capitals, given on the command line, are
// imported into a new project; a picture under a project's name is said to be one.
TEST_F(MainWindowExport, CommandLinePicturesAndDrawingsAreImported)
{
    const std::string picture = m_Files.File("photo.png");
    int status = 0;
    const std::string said = mivora_test::RunCommand(
        "/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (48, 32), (200, 40, 40)).save('" + picture +
            "', dpi=(96, 96))\"",
        &status);
    ASSERT_EQ(status, 0) << said;
    const std::string shapes = Write("SHAPES.SVG", kColoursSvg);
    StartRunningApp();
    m_pApp->OpenFiles({CQV_Path(picture.c_str()), CQV_Path(shapes.c_str())});
    ASSERT_TRUE(PumpUntil([&] { return Page() && Leaves(Page()->m_pRoot) >= 4; }, 10000))
        << (Page() ? Leaves(Page()->m_pRoot) : 0);
    bool hasPicture = false;
    std::function<void(const CQV_MivoObject*)> find = [&](const CQV_MivoObject* o) {
        hasPicture = hasPicture || dynamic_cast<const CQV_MivoObjectImage*>(o) != nullptr;
        for (const CQV_MivoObject* child : o->m_Children)
            find(child);
    };
    find(Page()->m_pRoot);
    EXPECT_TRUE(hasPicture);
    EXPECT_EQ(m_pWorkspace->GetDataList()->GetDocumentCount(), 1);
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;

    // A picture named as a project: the box says what it is.
    const std::string disguised = m_Files.File("holiday.vesk5");
    std::filesystem::copy_file(picture, disguised);
    m_Boxes.ClearShown();
    m_pApp->OpenFiles({CQV_Path(disguised.c_str())});
    PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 5000);
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("is a picture, not a project"), std::string::npos)
        << m_Boxes.GetShown()[0].text;
    EXPECT_EQ(m_Boxes.GetShown()[0].text.find("well-formed"), std::string::npos);
}


// A picture of a star of many thousands of spikes, whose fill takes cairo seconds to a
// minute: the window goes on answering while the options window's preview and the
// export paint it; the export, painted in bands, writes what one fill of the star
// paints, and its Cancel ends it, leaving neither the file nor a temporary one.
TEST_F(MainWindowExport, ACostlyPictureIsPaintedInBandsAndItsCancelEndsIt)
{
    struct Case {
        const char* name;
        int points;
        int dpi;
        bool outlined;
        bool cancel;  // else compared with one painting of the page
    };
    const Case cases[] = {{"fill of 50,000 spikes written whole", 100000, 72, false, false},
                          {"outline of 5,000 spikes written whole", 10000, 72, true, false},
                          {"fill of 500,000 spikes cancelled", 1000000, 300, false, true}};
    StartRunningApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(300);
        ASSERT_NE(Page(), nullptr);
        // Each case on a new project of its own.
        Page()->AddObject(opstest::FilledSpikyStar(c.points, c.outlined), 1, nullptr);
        Mivo_GetAppSettings().m_nExportDpi = c.dpi;
        const std::string folder = m_Files.File(c.cancel ? "cancelled" : "whole");
        std::filesystem::create_directory(folder);
        const std::string png = folder + "/star.png";
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        bool cancelled = false;
        int ticksAtShow = 0, ticksAtCancel = 0;
        // The options window is answered with its Export button as it opens, as a user
        // who takes what it offers does.
        WindowSteps steps;
        if (c.cancel)
            steps.Add(kProgressWindow, [] { return mivora_test::VisibleWindowNamed(kProgressWindow); },
                      [&](QWidget* w) {
                          // A moment of the export painting, the window answering, then Cancel.
                          ticksAtShow = ticks;
                          QTimer::singleShot(300, w, [&, w] {
                              ticksAtCancel = ticks;
                              mivora_test::ClickShown(w, "bCancel");
                              cancelled = true;
                          });
                      });
        m_Panels.Queue({png});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        // Painted whole, the larger star takes cairo minutes at this resolution.
        ASSERT_TRUE(PumpUntil([&] {
            return steps.AllDone() && !QApplication::activeModalWidget() &&
                   !mivora_test::VisibleWindowNamed(kProgressWindow) && (c.cancel || std::filesystem::exists(png));
        }, 60000)) << "waiting for: " << steps.Waiting();
        steps.Stop();
        timer.stop();
        EXPECT_EQ(m_Boxes.GetCount(), 0u);
        if (c.cancel) {
            EXPECT_TRUE(cancelled);
            EXPECT_GT(ticksAtCancel - ticksAtShow, 3) << "the window answered while the export painted";
            EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no file and no temporary one is left";
        } else {
            // The page painted at once with the options the window took.
            CQV_MivoImageExportOptions options;
            options.fDpiX = options.fDpiY = c.dpi;
            options.bPreviewDrawing = true;
            CQV_MivoImageExport picture;
            ASSERT_TRUE(picture.Setup(m_pWorkspace->GetCurrentData(), Page(), options));
            ASSERT_TRUE(picture.Render()) << picture.GetError();
            cairo_surface_t* ours = picture.GetContext().GetSurface();
            cairo_surface_t* written = cairo_image_surface_create_from_png(png.c_str());
            ASSERT_EQ(cairo_surface_status(written), CAIRO_STATUS_SUCCESS);
            const int w = cairo_image_surface_get_width(ours), h = cairo_image_surface_get_height(ours);
            ASSERT_EQ(cairo_image_surface_get_width(written), w);
            ASSERT_EQ(cairo_image_surface_get_height(written), h);
            cairo_surface_flush(ours);
            const unsigned char* a = cairo_image_surface_get_data(ours);
            const unsigned char* b = cairo_image_surface_get_data(written);
            const int sa = cairo_image_surface_get_stride(ours), sb = cairo_image_surface_get_stride(written);
            size_t differ = 0, inked = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    bool off = false;
                    for (int k = 0; k < 3; ++k)
                        off = off || std::abs(int(a[y * sa + x * 4 + k]) - int(b[y * sb + x * 4 + k])) > 8;
                    differ += off ? 1 : 0;
                    inked += b[y * sb + x * 4 + 2] < 0x80 ? 1 : 0;  // the star's red is low
                }
            cairo_surface_destroy(written);
            EXPECT_LE(differ, 0u) << "the bands paint what one painting paints";
            // The disc inside the spikes, 0.4 inch round, at least.
            EXPECT_GT(double(inked), 3.14 * 0.4 * 0.4 * c.dpi * c.dpi);
        }
    }
}


struct VectorFormat {
    const char* name;
    const char* extension;
};
const VectorFormat kVectorFormats[] = {{"EPS", "eps"}, {"PDF", "pdf"}, {"SVG", "svg"}};

// A star of a million points, filled and outlined, which EPS, PDF and SVG take seconds
// to write: Cancel pressed while each is written ends the progress window within a
// second, leaves the earlier file as it was and no temporary one, and the program
// then quits with nothing left running.
TEST_F(MainWindowExport, CancelEndsAVectorExportOfACostlyShapeAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartWithStar(1000000));
    std::vector<std::string> folders;
    for (const VectorFormat& format : kVectorFormats) {
        SCOPED_TRACE(format.name);
        const std::string folder = m_Files.File((std::string("cancelled-") + format.extension).c_str());
        std::filesystem::create_directory(folder);
        folders.push_back(folder);
        const std::string name = std::string("star.") + format.extension;
        const std::string target = folder + "/" + name;
        std::ofstream(target) << "the earlier file";
        bool cancelled = false;
        QElapsedTimer sinceCancel;
        qint64 goneAfter = -1;  // milliseconds from Cancel to the window's going
        WindowSteps steps;
        steps.Add(kProgressWindow, [] { return mivora_test::VisibleWindowNamed(kProgressWindow); },
                  [&](QWidget* w) {
                      QObject::connect(w, &QObject::destroyed, [&] {
                          if (cancelled)
                              goneAfter = sinceCancel.elapsed();
                      });
                      // A moment of the writing, then Cancel.
                      QTimer::singleShot(300, w, [&, w] {
                          sinceCancel.start();
                          cancelled = true;
                          mivora_test::ClickShown(w, "bCancel");
                      });
                  });
        m_Panels.Queue({target});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        ASSERT_TRUE(PumpUntil([&] {
            return steps.AllDone() && cancelled && !mivora_test::VisibleWindowNamed(kProgressWindow) && goneAfter >= 0;
        }, 60000)) << "waiting for: " << steps.Waiting();
        steps.Stop();
        // Written whole, the file takes seconds more; the bound is generous.
        EXPECT_LE(goneAfter, 1000) << "the progress window stayed after Cancel";
        EXPECT_EQ(mivora_test::FolderNames(folder), std::vector<std::string>{name}) << "no new file and no temporary one is left";
        EXPECT_EQ(ReadHead(target, 100), "the earlier file");
        EXPECT_EQ(m_Boxes.GetCount(), 0u);
    }
    // Quit as the program ends: what a cancelled export left running ends first and
    // writes nothing.
    m_pApp.reset();
    m_pDelegate.reset();
    EXPECT_EQ(Mivo_AbandonedExportsRunning(), 0u);
    for (const std::string& folder : folders) {
        ASSERT_EQ(mivora_test::FolderNames(folder).size(), 1u) << folder;
        EXPECT_EQ(ReadHead(folder + "/" + mivora_test::FolderNames(folder).front(), 100), "the earlier file") << folder;
    }
}

// File > Export of a star of many points beside a turned star, the turned one selected:
// the file written from the copy the export makes for its worker holds the bytes the
// same writer gives of the page itself, in SVG and PNG (files that hold no date).
TEST_F(MainWindowExport, AnExportWritesWhatThePageItselfGives)
{
    ASSERT_NO_FATAL_FAILURE(StartWithStar(20000));
    CQV_MivoObjectShape* turned = opstest::FilledSpikyStar(300, true);
    turned->RotateBy(30);
    ASSERT_NE(Page()->AddObject(turned, 1, nullptr), 0);
    Page()->m_Selection.Clear();
    Page()->m_Selection.Add(turned, false, true);
    ExpectExportsAsThePage("stars", "plain");
    EXPECT_TRUE(Page()->m_Selection.Contains(turned));
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The copy an export makes for its worker saves as the page itself does, object for
// object, for a page of every kind: turned and scaled shapes, shadows and outline styles,
// nested groups, a text, a picture and a folder layer. The copy's objects are given the
// page's ids first (the file's keys are made from them).
bool TakeIds(const CQV_MivoObject* from, CQV_MivoObject* to)
{
    if (from->m_Children.size() != to->m_Children.size())
        return false;
    to->m_UniqueId = from->m_UniqueId;
    const auto* glyph = dynamic_cast<const CQV_MivoObjectGlyph*>(from);
    const auto* copied = dynamic_cast<const CQV_MivoObjectGlyph*>(to);
    // A glyph's box is made when first asked for, by the writer too.
    if (glyph && copied && glyph->HiliteBox() && copied->HiliteBox())
        copied->HiliteBox()->m_UniqueId = glyph->HiliteBox()->m_UniqueId;
    for (size_t i = 0; i < from->m_Children.size(); ++i)
        if (!TakeIds(from->m_Children[i], to->m_Children[i]))
            return false;
    return true;
}
std::string SavedObjects(CQV_MivoPage* page, CQV_MivoData* document, const std::string& path)
{
    if (!Mivo_AutoSaveWritePageFile(page, document, CQV_Path(path.c_str())))
        return std::string();
    // The page's own header holds its place in its document, which the copy has not.
    const std::string text = ReadHead(path, size_t(1) << 30);
    return text.substr(std::min(text.find("<objects>"), text.size()));
}

TEST_F(MainWindowExport, TheWorkersCopyOfAPageSavesAsThePageItself)
{
    ASSERT_NO_FATAL_FAILURE(StartWithStar(2000));
    CQV_MivoObjectShape* turned = opstest::FilledSpikyStar(300, true);
    turned->RotateBy(30);
    Page()->AddObject(turned, 1, nullptr);
    for (int style = 1; style <= 2; ++style) {
        CQV_MivoObjectShape* shadowed = opstest::FilledSpikyStar(200, true);
        shadowed->Translate(kMivoXfStore, style * 1.5, 2.0);
        shadowed->SetShadowSize(0.1 * style);
        shadowed->SetShadowType(style - 1, true);
        shadowed->SetStyle(style, true);
        Page()->AddObject(shadowed, 1, nullptr);
    }
    auto* outer = new CQV_MivoObjectGroup();
    auto* inner = new CQV_MivoObjectGroup();
    CQV_MivoObjectShape* a = opstest::FilledSpikyStar(100, true);
    CQV_MivoObjectShape* b = opstest::FilledSpikyStar(120, true);
    b->Scale(kMivoXfStore, 0.5, 1.5);
    inner->AddChild(a);
    inner->AddChild(b);
    inner->UpdateBounds();
    outer->AddChild(inner);
    outer->AddChild(opstest::FilledSpikyStar(80, true));
    outer->UpdateBounds();
    outer->RotateBy(15);
    Page()->AddObject(outer, 1, nullptr);
    auto* text = new CQV_MivoObjectGroupText();
    for (int i = 0; i < 3; ++i) {
        auto* glyph = new CQV_MivoObjectGlyph();
        glyph->m_PathList.AddRect(CQV_Rect<double>(384 + i * 60, 384, 384 + i * 60 + 40, 460));
        glyph->m_PathList.UpdateBounds();
        glyph->RecomputeBounds();
        text->AddChild(glyph);
    }
    Page()->AddObject(text, 1, nullptr);
    CQV_Image pixels;
    ASSERT_TRUE(pixels.Create(40, 20, 32));
    pixels.FillPacked(0x00C8C8u);
    pixels.SetDpi(96, 96);
    const std::string picturePath = m_Files.File("picture.png");
    ASSERT_TRUE(QV_SaveImagePng(pixels, picturePath.c_str()));
    auto* picture = new CQV_MivoObjectImage;
    ASSERT_TRUE(picture->LoadFromFile(CQV_Path(picturePath.c_str()), nullptr));
    picture->SetPosition(1, 6);
    picture->RotateBy(20);
    Page()->AddObject(picture, 1, nullptr);
    auto* folder = new CQV_MivoObjectGroupFolder();
    CQV_MivoObjectShape* inFolder = opstest::FilledSpikyStar(150, true);
    inFolder->Translate(kMivoXfStore, 3.0, 1.0);
    folder->AddChild(inFolder);
    folder->UpdateBounds();
    Page()->AddObject(folder, 1, nullptr);

    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    std::unique_ptr<CQV_MivoData> copy = CQV_MivoWorkspaceUI::CopyPageForWorker(*document, *Page());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->m_Pages.size(), 1u);
    ASSERT_TRUE(TakeIds(Page()->m_pRoot, copy->m_Pages.front()->m_pRoot));
    const std::string wanted = SavedObjects(Page(), document, m_Files.File("page.xml"));
    const std::string got = SavedObjects(copy->m_Pages.front(), document, m_Files.File("copy.xml"));
    EXPECT_GT(wanted.size(), 10000u);
    const size_t at = std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end()).first - got.begin();
    const size_t from = at > 200 ? at - 200 : 0;
    EXPECT_TRUE(got == wanted) << got.size() << " bytes against " << wanted.size() << ", first apart at " << at
                               << ":\n" << got.substr(from, 400) << "\nagainst\n" << wanted.substr(from, 400);
    EXPECT_EQ(Page()->m_pRoot->m_Children.size(), copy->m_Pages.front()->m_pRoot->m_Children.size());
}

// Plain shapes in every placement (moved, turned, mirrored and scaled, in turned and
// nested groups, in a folder layer, of curves, one of many points): the copy an export
// makes maps their nodes once, after they are all copied, and File > Export writes the
// bytes the same writer gives of the page itself; the copy also saves as the page.
TEST_F(MainWindowExport, PlainShapesInEveryPlacementAreWrittenAsThePageGivesThem)
{
    ASSERT_NO_FATAL_FAILURE(StartWithStar(5000));
    const struct Placement {
        const char* name;
        std::function<CQV_MivoObject*()> make;
    } placements[] = {
        {"moved", [] {
             CQV_MivoObjectShape* s = opstest::FilledSpikyStar(90, true);
             s->Translate(kMivoXfStore, 2.25, 1.5);
             return s;
         }},
        {"turned", [] {
             CQV_MivoObjectShape* s = opstest::FilledSpikyStar(110, true);
             s->RotateBy(47);
             return s;
         }},
        {"mirrored and scaled", [] {
             CQV_MivoObjectShape* s = opstest::FilledSpikyStar(70, true);
             s->Scale(kMivoXfStore, -1.5, 0.75);
             s->Translate(kMivoXfStore, 6.0, 1.0);
             return s;
         }},
        {"in a turned group", [] {
             auto* g = new CQV_MivoObjectGroup();
             g->AddChild(opstest::FilledSpikyStar(60, true));
             CQV_MivoObjectShape* b = opstest::FilledSpikyStar(50, true);
             b->Translate(kMivoXfStore, 1.0, 0.5);
             g->AddChild(b);
             g->UpdateBounds();
             g->RotateBy(-33);
             return g;
         }},
        {"in nested scaled groups", [] {
             auto* outer = new CQV_MivoObjectGroup();
             auto* inner = new CQV_MivoObjectGroup();
             inner->AddChild(opstest::FilledSpikyStar(40, true));
             inner->UpdateBounds();
             inner->Scale(kMivoXfStore, 0.6, 1.4);
             outer->AddChild(inner);
             outer->AddChild(opstest::FilledSpikyStar(30, true));
             outer->UpdateBounds();
             outer->Translate(kMivoXfStore, 3.0, 4.0);
             outer->RotateBy(12);
             return outer;
         }},
        {"in a folder", [] {
             auto* folder = new CQV_MivoObjectGroupFolder();
             CQV_MivoObjectShape* s = opstest::FilledSpikyStar(80, true);
             s->RotateBy(75);
             s->Translate(kMivoXfStore, 1.0, 6.0);
             folder->AddChild(s);
             folder->UpdateBounds();
             return folder;
         }},
        {"of curves", [] {
             auto* s = new CQV_MivoObjectShape();
             s->m_PathList.AddCircle(CQV_Rect<double>(200, 300, 420, 380));
             s->m_PathList.UpdateBounds();
             s->RecomputeBounds();
             s->SetFillType(1);
             s->SetFillColor(CQV_Color(0x40A0E0u));
             s->Scale(kMivoXfStore, 1.25, 0.8);
             s->RotateBy(20);
             return s;
         }},
    };
    for (const Placement& placement : placements) {
        CQV_MivoObject* made = placement.make();
        ASSERT_NE(Page()->AddObject(made, 1, nullptr), 0) << placement.name;
    }
    m_pWorkspace->UpdateMatView(0);
    Pump(200);
    ExpectExportsAsThePage("placed", "placed-plain");
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    std::unique_ptr<CQV_MivoData> copy = CQV_MivoWorkspaceUI::CopyPageForWorker(*document, *Page());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(TakeIds(Page()->m_pRoot, copy->m_Pages.front()->m_pRoot));
    const std::string wanted = SavedObjects(Page(), document, m_Files.File("placed-page.xml"));
    const std::string got = SavedObjects(copy->m_Pages.front(), document, m_Files.File("placed-copy.xml"));
    EXPECT_GT(wanted.size(), 10000u);
    EXPECT_TRUE(got == wanted) << got.size() << " bytes against " << wanted.size();
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Without Cancel a star of many points is written whole in each format: Ghostscript
// draws the EPS and PDF files, rsvg-convert the SVG file, as the program draws the page,
// and the folder holds the file alone.
TEST_F(MainWindowExport, ALongOutlineIsWrittenWholeInEveryVectorFormat)
{
    // A few stop checks along its outline.
    ASSERT_NO_FATAL_FAILURE(StartWithStar(10000));
    CQV_MivoImageExport picture;
    ASSERT_TRUE(picture.Setup(m_pWorkspace->GetCurrentData(), Page(), CQV_MivoImageExportOptions()));
    ASSERT_TRUE(picture.Render()) << picture.GetError();
    std::unique_ptr<CQV_Image> ours(picture.GetContext().CreateImage());
    ASSERT_TRUE(ours);
    for (const VectorFormat& format : kVectorFormats) {
        SCOPED_TRACE(format.name);
        const std::string folder = m_Files.File((std::string("whole-") + format.extension).c_str());
        std::filesystem::create_directory(folder);
        const std::string target = folder + "/star." + format.extension;
        ASSERT_TRUE(ExportTo(target));
        ASSERT_TRUE(PumpUntil([&] { return !mivora_test::VisibleWindowNamed(kProgressWindow); }, 60000));
        EXPECT_EQ(mivora_test::FolderNames(folder), std::vector<std::string>{std::string("star.") + format.extension});
        const std::string png = m_Files.File((std::string("read-") + format.extension + ".png").c_str());
        if (std::string(format.extension) == "eps") {
            const mivora_test::EpsReading r = mivora_test::ReadEpsWithGhostscript(target, *ours, 96, png);
            ASSERT_TRUE(r.ok) << r.said;
            EXPECT_LT(r.differing, 0.03);
            continue;
        }
        int status = 0;
        char size[64];
        std::snprintf(size, sizeof size, "%ld %ld", long(ours->GetWidth()), long(ours->GetHeight()));
        const std::string command =
            std::string(format.extension) == "pdf"
                ? "gs -q -dSAFER -dNOPAUSE -dBATCH -r96 -dGraphicsAlphaBits=4 -sDEVICE=png16m -o '" + png + "' '" +
                      target + "' 2>&1"
                : "rsvg-convert -b white -d 96 -p 96 -o '" + png + "' '" + target + "' 2>&1";
        const std::string said = mivora_test::RunCommand(command, &status);
        ASSERT_EQ(status, 0) << said;
        CQV_ImagePng theirs;
        ASSERT_TRUE(theirs.LoadFromFile(png.c_str()));
        ASSERT_EQ(theirs.GetWidth(), ours->GetWidth()) << size;
        ASSERT_EQ(theirs.GetHeight(), ours->GetHeight()) << size;
        EXPECT_LT(QV_TestShareOfDifferentPixels(*ours, theirs, 64), 0.03);
        const std::array<long, 4> ourInk = QV_TestInkBox(*ours), theirInk = QV_TestInkBox(theirs);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(ourInk[i], theirInk[i], 1) << "ink edge " << i;
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

}  // namespace main_window_export
