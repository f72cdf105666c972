// File > Trace Bitmap... in the real main window with Qt's own file dialogs: "Save SVG..."
// writes a file of the result's width and height that draws like the result (rendered by
// rsvg-convert against the result drawn by the program), its panels start with their own
// filter, a proposed name and the last folder, and the threshold box does not keep a
// number it refused.

#include <gtest/gtest.h>

#include <cairo.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/QtFileDialogsScope.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/bridges/CQV_MivoAutotraceWindow.h"
#include <QCheckBox>

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_trace {

constexpr const char* kTraceWindow = "CQVNS_MivoAutotraceWindowController";

// A picture of w x h pixels (72 to the inch, as cairo writes no resolution) with a disc,
// a bar and a triangle in black on white.
std::string WritePicture(const mivora_test::TempDir& dir, const char* name, int w, int h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double m = std::min(w, h);
    cairo_arc(cr, m * 0.3, m * 0.3, m * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.55, h * 0.1, w * 0.3, h * 0.15);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.1, h * 0.9);
    cairo_line_to(cr, w * 0.9, h * 0.9);
    cairo_line_to(cr, w * 0.5, h * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
    const std::string path = dir.File(name);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

// 1 where a pixel of the ARGB surface is opaque and darker than mid-grey.
std::vector<uint8_t> SurfaceInk(cairo_surface_t* s)
{
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> ink(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const int grey = (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF)) / 3;
            ink[size_t(y) * w + x] = (p >> 24) >= 128 && grey < 128 ? 1 : 0;
        }
    return ink;
}

// The object as the program draws it, at 96 to the inch on white, its top left at (x0, y0) inches.
std::vector<uint8_t> DrawnByTheProgram(CQV_MivoObject* object, int w, int h, double x0, double y0)
{
    CQV_MivoGfxContext context;
    if (!context.Create(w, h, QV_GFX_KIND_ARGB32))
        return {};
    cairo_t* cr = context.GetCairo();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    context.Translate(-x0 * 96.0, -y0 * 96.0);
    object->Draw(context, 0x80803, nullptr, nullptr);
    return SurfaceInk(context.GetSurface());
}

// The number of an attribute of the root element: width="5.0000in" gives 5.
double RootLength(const std::string& svg, const char* attribute)
{
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const size_t root = all.find("<svg");
    std::smatch m;
    const std::string head = root == std::string::npos ? std::string() : all.substr(root, all.find('>', root) - root);
    if (!std::regex_search(head, m, std::regex(std::string("\\s") + attribute + "=\"([0-9.]+)in\"")))
        return -1;
    return std::stod(m[1]);
}

class MainWindowTrace : public mivora_test::RunningAppTest {
protected:
    // A new project with the picture imported and selected; the import's panel is answered.
    void ImportPicture(const std::string& path)
    {
        mivora_test::ScriptedFileDialogs panels;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, panels, path));
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    // The trace window once its preview has traced the picture.
    static QWidget* TracedWindow()
    {
        QWidget* w = VisibleWindowNamed(kTraceWindow);
        auto* count = w ? w->findChild<QLabel*>("sNod") : nullptr;
        return count && count->text().toInt() > 0 && QApplication::activeModalWidget() == w ? w : nullptr;
    }
    static QFileDialog* ShownFileDialog() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

    struct Panel {
        std::string filter, name, folder;
    };
    static Panel Seen(QFileDialog* dialog)
    {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        return {dialog->selectedNameFilter().toStdString(), edit ? edit->text().toStdString() : std::string("?"),
                dialog->directory().absolutePath().toStdString()};
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::TempDir m_Files;
    // The panels as the user sees them, driven through their widgets.
    mivora_test::QtFileDialogsScope m_QtDialogs;
};

// The window's controller keeps the layout's controls as outlets and answers the
// preview, palette and thumbnail tags with them; the first activation of the window
// traces the selected picture; the break-apart check, which nothing reads, is not shown.
TEST_F(MainWindowTrace, FirstActivationTracesTheSelectionAndTheOutletsAnswerTheirTags)
{
    StartRunningApp();
    ImportPicture(WritePicture(m_Files, "shapes.png", 240, 180));
    int64_t activations = 0;
    std::vector<std::string> answered;
    bool breakApartShown = true;
    WindowSteps steps;
    steps.Add(kTraceWindow, [] { return TracedWindow(); }, [&](QWidget* w) {
        auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
        CQV_Dialog* dialog = window && window->m_pController ? window->m_pController->m_pCPPDlg : nullptr;
        activations = QV_AutotraceWindowActivations(dialog);
        for (uint64_t tag : {QV_FourCC("uAui"), QV_FourCC("uPls"), QV_FourCC("uPlv"), QV_FourCC("uPrs"), QV_FourCC("uPrv")}) {
            QWidget* outlet = window->m_pController->GetNativeControl(tag);
            answered.push_back(outlet ? outlet->objectName().toStdString() : std::string("(none)"));
        }
        auto* breakApart = w->findChild<QCheckBox*>("cAub");
        breakApartShown = !breakApart || breakApart->isVisible();
        mivora_test::ClickShown(w, "bCancel");
    });
    QV_SendMainMenuCommand(QV_FourCC("mTbm"));
    ASSERT_TRUE(PumpUntil([&] { return steps.AllDone() && !QApplication::activeModalWidget(); }, 15000))
        << steps.Waiting();
    steps.Stop();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(answered, (std::vector<std::string>{"uAui", "uPls", "uPlv", "uPrs", "uPrv"}));
    EXPECT_FALSE(breakApartShown);
}

struct TraceCase {
    const char* name;
    int width, height;
};

// A wide and a tall picture: the saved file is as wide and as high as the result and
// draws like it; the save panel opens with the SVG filter and the picture's name, first in
// the documents, then where the last trace was saved.
TEST_F(MainWindowTrace, SaveSvgWritesTheResultsSizeAndDrawsLikeIt)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    const TraceCase cases[] = {{"wide", 360, 120}, {"tall", 120, 360}};
    CQV_Path documents;
    ASSERT_TRUE(QV_GetDocumentsFolderPath(&documents));
    std::string expectedFolder = documents.GetPathString();
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImportPicture(WritePicture(m_Files, (std::string(c.name) + ".png").c_str(), c.width, c.height));
        const std::string folder = m_Files.File(std::string(c.name) + "_out");
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        const std::string svg = folder + "/" + c.name + ".svg";
        Panel seen;
        WindowSteps steps;
        steps.Add("the preview traced", TracedWindow, [](QWidget* w) { mivora_test::ClickShown(w, "bAus"); });
        steps.Add("the save panel", [] { return static_cast<QWidget*>(ShownFileDialog()); }, [&](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            seen = Seen(dialog);
            dialog->selectFile(QString::fromStdString(svg));
            static_cast<QDialog*>(dialog)->accept();
        });
        steps.Add("the file written", [&]() -> QWidget* {
            QWidget* w = VisibleWindowNamed(kTraceWindow);
            return w && QApplication::activeModalWidget() == w && std::ifstream(svg).good() ? w : nullptr;
        }, [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
        ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTbm"), steps));
        EXPECT_EQ(seen.filter.rfind("SVG", 0), 0u) << seen.filter;
        EXPECT_EQ(seen.name, std::string(c.name) + ".svg");
        EXPECT_EQ(seen.folder, expectedFolder);
        expectedFolder = folder;

        // The result OK placed, as the program has it.
        CQV_MivoObject* result = Page()->m_pRoot->m_Children.back();
        double x = 0, y = 0, w = 0, h = 0;
        result->GetPosition(&x, &y);
        result->GetSize(&w, &h);
        ASSERT_GT(w, 0.5);
        ASSERT_GT(h, 0.5);
        EXPECT_EQ(w > h, c.width > c.height);
        EXPECT_NEAR(RootLength(svg, "width"), w, 0.02);
        EXPECT_NEAR(RootLength(svg, "height"), h, 0.02);

        const std::string png = folder + "/rsvg.png";
        ASSERT_EQ(std::system(("rsvg-convert -d 96 -p 96 -b white -o '" + png + "' '" + svg + "'").c_str()), 0);
        cairo_surface_t* rendered = cairo_image_surface_create_from_png(png.c_str());
        const int rw = cairo_image_surface_get_width(rendered), rh = cairo_image_surface_get_height(rendered);
        const std::vector<uint8_t> drawn = SurfaceInk(rendered);
        cairo_surface_destroy(rendered);
        EXPECT_NEAR(rw, w * 96.0, 2.0);
        EXPECT_NEAR(rh, h * 96.0, 2.0);
        const std::vector<uint8_t> ours = DrawnByTheProgram(result, rw, rh, x, y);
        ASSERT_EQ(ours.size(), drawn.size());
        size_t inkOurs = 0, inkDrawn = 0, differ = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            inkOurs += ours[i];
            inkDrawn += drawn[i];
            differ += ours[i] != drawn[i] ? 1 : 0;
        }
        EXPECT_GT(inkOurs, ours.size() / 10) << "the shapes are there";
        EXPECT_NEAR(double(inkDrawn), double(inkOurs), 0.03 * double(inkOurs));
        EXPECT_LT(double(differ) / double(inkOurs), 0.05);
    }
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The picture panel opens with the pictures' filter where the picture was imported from;
// a threshold the box refuses gives way to the one in force, in the box and on the slider.
TEST_F(MainWindowTrace, PicturePanelAndThresholdBoxAsTheUserSeesThem)
{
    StartRunningApp();
    const std::string picture = WritePicture(m_Files, "wide.png", 360, 120);
    ImportPicture(picture);
    Panel seen;
    std::string before, afterRefused, afterAccepted, whileTyping;
    int sliderAfterRefused = -1;
    WindowSteps steps;
    steps.Add("the preview traced", TracedWindow, [&](QWidget* w) {
        auto* box = w->findChild<QLineEdit*>("eAub");
        ASSERT_NE(box, nullptr);
        before = box->text().toStdString();
        box->setText("300");
        whileTyping = box->text().toStdString();
        emit box->editingFinished();
        afterRefused = box->text().toStdString();
        if (auto* slider = w->findChild<QSlider*>("lAub"))
            sliderAfterRefused = slider->value();
        box->setText("90");
        emit box->editingFinished();
        afterAccepted = box->text().toStdString();
        mivora_test::ClickShown(w, "bAui");
    });
    steps.Add("the picture panel", [] { return static_cast<QWidget*>(ShownFileDialog()); }, [&](QWidget* w) {
        seen = Seen(static_cast<QFileDialog*>(w));
        static_cast<QFileDialog*>(w)->reject();
    });
    steps.Add("back in the trace window", [] {
        QWidget* w = VisibleWindowNamed(kTraceWindow);
        return w && QApplication::activeModalWidget() == w ? w : nullptr;
    }, [](QWidget* w) { mivora_test::ClickShown(w, "bCancel"); });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTbm"), steps));
    EXPECT_EQ(seen.filter.rfind("All Images", 0), 0u) << seen.filter;
    EXPECT_EQ(seen.folder, m_Files.path);
    EXPECT_EQ(whileTyping, "300") << "a number is not put right while it is typed";
    EXPECT_EQ(afterRefused, before);
    EXPECT_EQ(sliderAfterRefused, std::stoi(before));
    EXPECT_EQ(afterAccepted, "90");
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

} // namespace main_window_trace
