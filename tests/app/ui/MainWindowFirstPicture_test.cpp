// A project of many separate objects of varied looks (fills, see-through fills, strokes
// of every width, cap and join, dashes, open paths, curves, clipped groups, pictures)
// opened by File > Open in the running program: the mat's first picture, drawn by
// workers band by band, is byte for byte the one the drawing in order on the window's
// thread makes, the window shows and saves the same, and a key, a command or closing
// the project or the window while the workers draw loses nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace main_window_first_picture {

namespace fs = std::filesystem;

constexpr int kObjects = 12000;

// A small picture, as a drawing program embeds one: the one of the SVG test drawing.
std::string PictureHref()
{
    std::ifstream in(MivoraTestPath("tests/app/files/data/svg/image.svg"), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch found;
    return std::regex_search(svg, found, std::regex("href=\"(data:image/png;base64,[^\"]+)\"")) ? found[1].str()
                                                                                                   : std::string();
}

// Objects of many looks over a 10-inch page, each over its neighbours: rectangles,
// ellipses, polygons, open polylines, curves, dashes, see-through fills; a few clipped
// groups among them, and pictures if asked for (the SVG import takes no text).
std::string VariedPageSvg(bool pictures)
{
    std::string text = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10in\" height=\"10in\" "
                       "viewBox=\"0 0 960 960\">\n<defs><clipPath id=\"disc\"><circle cx=\"20\" cy=\"20\" "
                       "r=\"16\"/></clipPath></defs>\n";
    uint32_t seed = 2027;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const std::string picture = PictureHref();
    const char* caps[] = {"butt", "round", "square"};
    const char* joins[] = {"miter", "round", "bevel"};
    char line[1024];
    for (int i = 0; i < kObjects; ++i) {
        const double x = next(9200) / 10.0, y = next(9200) / 10.0, w = 4 + next(300) / 10.0,
                     h = 4 + next(300) / 10.0, sw = (1 + next(40)) / 10.0;
        const unsigned fill = next(0x1000000), stroke = next(0x1000000);
        char style[256];
        std::snprintf(style, sizeof style,
                      "fill=\"#%06x\" fill-opacity=\"%s\" stroke=\"#%06x\" stroke-width=\"%.1f\" "
                      "stroke-linecap=\"%s\" stroke-linejoin=\"%s\"%s",
                      fill, i % 5 == 0 ? "0.5" : "1", stroke, sw, caps[i % 3], joins[(i / 3) % 3],
                      i % 7 == 0 ? " stroke-dasharray=\"3 2\"" : "");
        switch (i % 6) {
        case 0:
            std::snprintf(line, sizeof line, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" %s/>\n", x, y,
                          w, h, style);
            break;
        case 1:
            std::snprintf(line, sizeof line, "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" %s/>\n", x, y,
                          w / 2, h / 2, style);
            break;
        case 2:
            std::snprintf(line, sizeof line,
                          "<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" %s/>\n", x, y,
                          x + w, y + h / 3, x + w / 2, y + h, x + w / 4, y + h / 2, x - w / 3, y + h / 4, style);
            break;
        case 3:
            std::snprintf(line, sizeof line,
                          "<polyline points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" fill=\"none\" "
                          "stroke=\"#%06x\" stroke-width=\"%.1f\" stroke-linecap=\"%s\"/>\n",
                          x, y, x + w, y + h / 2, x, y + h, x + w, y + h, stroke, sw * 2, caps[i % 3]);
            break;
        case 4:
            std::snprintf(line, sizeof line, "<path d=\"M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z\" %s/>\n", x, y,
                          x + w, y - h / 2, x + w, y + h, x, y + h, style);
            break;
        default:
            std::snprintf(line, sizeof line,
                          "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                          "stroke=\"#%06x\" stroke-width=\"%.1f\" stroke-dasharray=\"%d %d\"/>\n",
                          x, y, w, h, stroke, sw * 3, 1 + int(i % 4), 2 + int(i % 3));
            break;
        }
        text += line;
        if (i % 1000 == 500) {
            std::snprintf(line, sizeof line,
                          "<g transform=\"translate(%.1f %.1f)\" clip-path=\"url(#disc)\"><rect width=\"40\" "
                          "height=\"40\" fill=\"#%06x\"/><rect x=\"10\" y=\"10\" width=\"14\" height=\"30\" "
                          "fill=\"#%06x\"/></g>\n",
                          x, y, fill, stroke);
            text += line;
            if (pictures) {
                std::snprintf(line, sizeof line,
                          "<image x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" xlink:href=\"", y, x, w * 2,
                          h * 2);
                text += line + picture + "\"/>\n";
            }
        }
    }
    return text + "</svg>\n";
}

class MainWindowFirstPicture : public mivora_test::MainWindowDesignTest {
protected:
    void StartShown()
    {
        StartWithShapes(false);
        m_pWindow->setGeometry(40, 40, 1280, 860);
        m_pWindow->show();
        Pump(150);
    }
    CQV_MivoControlMatUI* Mat() const { return m_pWorkspace->GetMatControl(); }
    QWidget* MatView() const { return static_cast<QWidget*>(Mat()->GetViewBridge()->GetNativeView()); }
    QImage MatPicture()
    {
        Pump(60);
        return MatView() ? MatView()->grab().toImage() : QImage();
    }
    // The objects layer, byte for byte.
    std::string Layer() const
    {
        cairo_surface_t* s = Mat()->GetObjectsLayer().GetSurface();
        if (!s)
            return std::string();
        cairo_surface_flush(s);
        const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
        return std::string(data, size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s)));
    }
    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::regex_replace(bytes, std::regex("mat_zoom=\"[^\"]*\""), "mat_zoom");
    }
    // The varied page imported by File > Import, saved by File > Save As and closed: the
    // project's path.
    std::string SaveVariedPage(bool pictures = false)
    {
        m_Panels.Queue({m_Files.Write("varied.svg", VariedPageSvg(pictures))});
        Pick("mImp");
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
        m_Panels.Queue({m_Files.path + "/Varied"});
        Send("svas");
        const std::string project = m_Files.path + "/Varied.vesk5";
        EXPECT_TRUE(fs::exists(project));
        m_Saved = Design(true);
        Send("clsa");
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Page(); }, 5000));
        return project;
    }
    // File > Open of the project; true once the workers draw its first picture.
    bool OpenWhileWorkersDraw(const std::string& project)
    {
        m_Panels.Queue({project});
        Pick("open");
        return mivora_test::PumpUntil(
            [&] { return Mat()->IsDrawingFirstPictureOnWorkers() || !Mat()->HasPendingRedraw(); }, 60000) &&
               Mat()->IsDrawingFirstPictureOnWorkers();
    }
    void WaitUntilDrawn()
    {
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Mat()->HasPendingRedraw(); }, 120000));
    }
    // The first picture drawn in order on the window's thread alone, then File > Close.
    std::string PlainFirstPicture(const std::string& project)
    {
        Mat()->SetFirstPictureThreads(1);
        m_Panels.Queue({project});
        Pick("open");
        WaitUntilDrawn();
        EXPECT_EQ(Design(true), m_Saved);
        const std::string layer = Layer();
        Send("clsa");
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Page(); }, 5000));
        return layer;
    }

    mivora_test::TempDir m_Files;
    std::string m_Saved;
};

// File > Open of 12,000 varied objects: the workers' picture is the drawing in order's,
// byte for byte, and a whole redraw's; the window shows it and Save As writes the bytes
// the project was saved with.
TEST_F(MainWindowFirstPicture, WorkersDrawTheFirstPictureAsTheDrawingInOrderDoes)
{
    StartShown();
    const std::string project = SaveVariedPage();
    ASSERT_FALSE(HasFailure());
    const std::string plain = PlainFirstPicture(project);
    ASSERT_FALSE(plain.empty());

    Mat()->SetFirstPictureThreads(4);
    const uint64_t before = Mat()->GetFirstPicturesOnWorkers();
    ASSERT_TRUE(OpenWhileWorkersDraw(project));
    WaitUntilDrawn();
    EXPECT_EQ(Mat()->GetFirstPicturesOnWorkers(), before + 1) << "the workers did not draw the picture";
    EXPECT_EQ(Design(true), m_Saved);
    const std::string drawn = Layer();
    EXPECT_TRUE(drawn == plain) << "the workers' picture differs from the drawing in order";
    const QImage shown = MatPicture();
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    m_pWindow->grab().toImage().save(
        QString::fromStdString(std::string(folder ? folder : m_Files.path.c_str()) + "/first_picture_window.png"));
    Mat()->UpdateView(0);
    EXPECT_TRUE(Layer() == plain) << "a whole redraw differs from the first picture";
    EXPECT_TRUE(MatPicture() == shown);

    m_Panels.Queue({m_Files.path + "/Again"});
    Send("svas");
    EXPECT_EQ(FileBytes(m_Files.path + "/Again.vesk5"), FileBytes(project));
    ExpectNoMessages();
}

// A page with pictures among its objects: the pictures' copies are cairo sources that
// no two threads may share, so the page is drawn in order on the window's thread, as a
// whole redraw draws it.
TEST_F(MainWindowFirstPicture, APageWithPicturesIsDrawnInOrderOnTheWindowsThread)
{
    StartShown();
    const std::string project = SaveVariedPage(true);
    ASSERT_FALSE(HasFailure());
    Mat()->SetFirstPictureThreads(4);
    const uint64_t before = Mat()->GetFirstPicturesOnWorkers();
    m_Panels.Queue({project});
    Pick("open");
    WaitUntilDrawn();
    EXPECT_EQ(Mat()->GetFirstPicturesOnWorkers(), before);
    EXPECT_EQ(Design(true), m_Saved);
    ASSERT_NE(mivora_test::FindPicture(Page()->m_pRoot), nullptr);
    const std::string drawn = Layer();
    Mat()->UpdateView(0);
    EXPECT_TRUE(Layer() == drawn) << "a whole redraw differs from the first picture";
    ExpectNoMessages();
}

// What the user does while the workers draw: they stop first, the page and its file
// stay as they were, and the picture ends as the drawing in order makes it.
TEST_F(MainWindowFirstPicture, AKeyACommandOrACloseWhileTheWorkersDrawLosesNothing)
{
    StartShown();
    const std::string project = SaveVariedPage();
    ASSERT_FALSE(HasFailure());
    const std::string bytes = FileBytes(project);
    const std::string plain = PlainFirstPicture(project);

    enum Act { kEscape, kSelectAll, kClose };
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {{"Escape on the mat", kEscape}, {"Edit > Select All", kSelectAll}, {"File > Close", kClose}};
    Mat()->SetFirstPictureThreads(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenWhileWorkersDraw(project));
        if (c.act == kEscape) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(MatView(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(MatView(), &release);
        } else {
            Send(c.act == kSelectAll ? "sall" : "clsa");
        }
        EXPECT_FALSE(Mat()->IsDrawingFirstPictureOnWorkers());
        if (c.act != kClose) {
            WaitUntilDrawn();
            EXPECT_EQ(Design(true), m_Saved);
            EXPECT_TRUE(Layer() == plain) << "the picture differs from the drawing in order";
            Send("clsa");
        }
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return !Page(); }, 5000));
        EXPECT_EQ(FileBytes(project), bytes);
    }
    // Closing the window while they draw: the program ends with the file as it was.
    ASSERT_TRUE(OpenWhileWorkersDraw(project));
    m_pWindow->close();
    if (CQV_MivoControlMatUI* mat = Mat())
        EXPECT_FALSE(mat->IsDrawingFirstPictureOnWorkers());
    Pump(200);
    EXPECT_EQ(FileBytes(project), bytes);
    ExpectNoMessages();
}

}  // namespace main_window_first_picture
