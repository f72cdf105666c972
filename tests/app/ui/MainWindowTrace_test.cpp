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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoData.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/QtFileDialogsScope.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "app/bridges/CQV_MivoAutotraceWindow.h"
#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"
#include "app/ui/trace/CQV_MivoControlAutotrace4Preview.h"
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>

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

// The object as the program draws it, at 96 to the inch on white, its top left at (x0, y0) inches;
// a group with its content (flag 4), as an image layer comes.
std::vector<uint8_t> DrawnByTheProgram(CQV_MivoObject* object, int w, int h, double x0, double y0)
{
    CQV_MivoGfxContext context;
    if (!context.Create(w, h, QV_GFX_KIND_ARGB32))
        return {};
    cairo_t* cr = context.GetCairo();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    context.Translate(-x0 * 96.0, -y0 * 96.0);
    object->Draw(context, 0x80803 | 4, nullptr, nullptr);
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

// The controls of the window, each judged by what OK places on the page: a picture of a
// rectangle and a disc among specks, traced from File >
// Trace Bitmap... after the control was set as the user sets it; the result drawn back
// is compared by shapely with the shapes the picture was drawn with. The preview,
// traced again after the change, counts the nodes the result has, and OK is one undo
// step.
// Specks of four or two pixels in black on white, or pale shapes and specks of four on
// a transparent ground.
enum class TracePicture { Specks4, Specks2, Clear };
// What the result is judged against: both shapes, the rectangle alone, or a band
// along the inside of both shapes' edges.
enum class Known { Both, RectOnly, Rims };
struct ControlCase {
    const char* name;
    TracePicture picture;
    std::function<void(QWidget*)> set;  // on the trace window, before the preview is traced again
    double share;                       // largest share of the shapes' area the result may differ by
    int pieces;                         // separate pieces of ink the result has
    Known known = Known::Both;
    // Continue tracing: after the first OK (answered "continue") this is set and the
    // preview traced and accepted again (answered "done").
    std::function<void(QWidget*)> again = nullptr;
    bool imageLayer = false;  // the result groups the picture with the outline
};

constexpr int kControlW = 240, kControlH = 180;
// The band the high pass of radius 4 leaves inside the shapes' edges (about three
// radii), in picture pixels, and the share of it the result may differ by.
constexpr double kRimPixels = 12;
constexpr double kRimShare = 0.15;
// Background specks, clear of the shapes.
constexpr int kSpecks[][2] = {{110, 20}, {200, 20}, {20, 150}, {110, 160}, {215, 160}, {130, 40}};

std::string WriteControlPicture(const mivora_test::TempDir& dir, TracePicture kind)
{
    const std::string path = dir.File("specks.png");
    cairo_surface_t* s = cairo_image_surface_create(kind == TracePicture::Clear ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                    kControlW, kControlH);
    {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(s), cairo_destroy);
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
        if (kind == TracePicture::Clear) {
            // Too pale for the brightness threshold: only the alpha channel tells the shapes.
            cairo_set_source_rgb(cr.get(), 0.92, 0.92, 0.92);
        } else {
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
        }
        const int side = kind == TracePicture::Specks2 ? 2 : 4;
        for (const auto& at : kSpecks)
            cairo_rectangle(cr.get(), at[0], at[1], side, side);
        cairo_rectangle(cr.get(), 20, 20, 80, 70);
        cairo_fill(cr.get());
        cairo_arc(cr.get(), 165, 110, 45, 0, 2 * M_PI);
        cairo_fill(cr.get());
    }
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

class MainWindowTraceControl : public MainWindowTrace, public ::testing::WithParamInterface<ControlCase> {};

// The dialog object behind the trace window.
CQV_MivoAutotrace4Dialog* TraceDialogOf(QWidget* w)
{
    auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
    return window && window->m_pController ? dynamic_cast<CQV_MivoAutotrace4Dialog*>(window->m_pController->m_pCPPDlg)
                                           : nullptr;
}

// The nodes of the traced outlines, without the frame of an image layer grouped with them.
int64_t OutlineNodes(CQV_MivoObject* object)
{
    if (object->m_Type == kMivoTypeImage)
        return 0;
    if (object->m_Children.empty())
        return object->CountAnchors(true);
    int64_t nodes = 0;
    for (CQV_MivoObject* child : object->m_Children)
        nodes += OutlineNodes(child);
    return nodes;
}

// The trace window once it is up and its first trace, if any, has run (a picture the
// brightness finds nothing in traces to no nodes).
QWidget* OpenedWindow()
{
    QWidget* w = VisibleWindowNamed(kTraceWindow);
    CQV_MivoAutotrace4Dialog* dialog = w ? TraceDialogOf(w) : nullptr;
    return dialog && dialog->m_bBecameKey && !dialog->m_bTracePending && QApplication::activeModalWidget() == w
               ? w
               : nullptr;
}

TEST_P(MainWindowTraceControl, ChangesTheResultAsItSays)
{
    const ControlCase& c = GetParam();
    StartRunningApp();
    const std::string path = WriteControlPicture(m_Files, c.picture);
    if (c.picture == TracePicture::Clear) {
        // File > Import finds no cut line in its outline and says so in those words;
        // File > Import Image... places the picture itself, selected.
        mivora_test::ScriptedFileDialogs panels;
        QV_SendMainMenuCommand(QV_FourCC("new "));
        panels.Queue({path});
        QV_SendMainMenuCommand(QV_FourCC("mImp"));
        ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 5000));
        EXPECT_NE(m_Boxes.GetShown()[0].text.find("found nothing to cut"), std::string::npos)
            << m_Boxes.GetShown()[0].text;
        EXPECT_EQ(m_Boxes.GetShown()[0].text.find("could not be read"), std::string::npos);
        EXPECT_TRUE(Page()->m_pRoot->m_Children.empty());
        m_Boxes.ClearShown();
        panels.Queue({path});
        QV_SendMainMenuCommand(QV_FourCC("mImg"));
        ASSERT_TRUE(PumpUntil([&] { return Page()->m_Selection.GetCount() > 0; }, 5000));
    } else {
        ImportPicture(path);
    }
    CQV_MivoObject* picture = Page()->m_Selection.GetCount() ? Page()->m_pRoot->m_Children.back() : nullptr;
    ASSERT_NE(picture, nullptr);
    double px = 0, py = 0, pw = 0, ph = 0;
    picture->GetPosition(&px, &py);
    picture->GetSize(&pw, &ph);
    ASSERT_GT(pw, 0.5);
    const size_t objectsBefore = Page()->m_pRoot->m_Children.size();
    const int64_t stepsBefore = m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount();
    // Continue tracing asks after each OK: go on after the first, done after the second.
    if (c.again)
        m_Boxes.Queue({QV_RESULT_OK, QV_RESULT_NO});
    long long previewNodes = 0;
    // Traced again with the change: the count is written when the trace ends. It is
    // cleared first, as setting a control runs the event loop, in which the next step
    // must not take the old count for the new trace.
    auto change = [](QWidget* w, const std::function<void(QWidget*)>& set) {
        w->findChild<QLabel*>("sNod")->setText("-");
        if (set)
            set(w);
        mivora_test::ClickShown(w, "bAup");
    };
    auto accept = [&](QWidget* w, const char* shot) {
        previewNodes += w->findChild<QLabel*>("sNod")->text().toLongLong();
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(folder) + "/trace_control_" + c.name + shot + ".png"));
        mivora_test::ClickShown(w, "bOk");
    };
    WindowSteps steps;
    // A picture the brightness finds nothing in is traced only once its control is set.
    std::string firstNodes;
    steps.Add("the preview traced", c.picture == TracePicture::Clear ? OpenedWindow : TracedWindow, [&](QWidget* w) {
        firstNodes = w->findChild<QLabel*>("sNod")->text().toStdString();
        change(w, c.set);
    });
    steps.Add("traced again", TracedWindow, [&](QWidget* w) { accept(w, ""); });
    if (c.again) {
        steps.Add("the first trace kept", [&]() -> QWidget* {
            QWidget* w = TracedWindow();
            return w && m_Boxes.GetCount() == 1 ? w : nullptr;
        }, [&](QWidget* w) { change(w, c.again); });
        steps.Add("traced a second time", TracedWindow, [&](QWidget* w) { accept(w, "_again"); });
    }
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTbm"), steps));
    ASSERT_EQ(Page()->m_pRoot->m_Children.size(), objectsBefore + 1) << "OK places one result";
    EXPECT_EQ(m_pWorkspace->GetCurrentData()->m_UndoManager.GetActionCount(), stepsBefore + 1) << "OK is one undo step";
    CQV_MivoObject* result = Page()->m_pRoot->m_Children.back();
    EXPECT_EQ(OutlineNodes(result), previewNodes) << "the preview traced what OK placed";
    if (c.picture == TracePicture::Clear)
        EXPECT_EQ(firstNodes, "0") << "the brightness alone finds nothing";
    // With the image layer: the picture, and the outline over it drawn as a cut line only.
    std::vector<int> kinds;
    for (CQV_MivoObject* child : result->m_Children)
        kinds.push_back(child->m_Type);
    if (c.imageLayer) {
        ASSERT_EQ(kinds.size(), 2u);
        EXPECT_EQ(kinds[0], kMivoTypeImage);
        int32_t fill = -1;
        result->m_Children[1]->GetFillType(fill);
        EXPECT_EQ(fill, 0);
    } else {
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(kMivoTypeImage)), 0);
    }

    // The result drawn back over the picture's place, as runs of ink for shapely.
    const double scale = pw / kControlW;  // inches a picture pixel
    const int w = int(std::lround(pw * 96.0)), h = int(std::lround(ph * 96.0));
    const std::vector<uint8_t> ink = DrawnByTheProgram(result, w, h, px, py);
    ASSERT_EQ(ink.size(), size_t(w) * size_t(h));
    std::ostringstream text;
    text.precision(10);
    text << "rect " << px + 20 * scale << ' ' << py + 20 * scale << ' ' << px + 100 * scale << ' ' << py + 90 * scale << '\n';
    if (c.known != Known::RectOnly)
        text << "disc " << px + 165 * scale << ' ' << py + 110 * scale << ' ' << 45 * scale << '\n';
    if (c.known == Known::Rims)
        text << "rim " << kRimPixels * scale << '\n';
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (!ink[size_t(y) * w + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && ink[size_t(y) * w + end])
                ++end;
            text << "run " << py + y / 96.0 << ' ' << px + x / 96.0 << ' ' << px + end / 96.0 << '\n';
            x = end;
        }
    text << "expect " << c.share << ' ' << c.pieces << '\n';
    const std::string file = m_Files.File(std::string("trace_control_") + c.name + ".txt");
    if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
        std::ofstream(std::string(folder) + "/trace_control_" + c.name + ".txt") << text.str();
    const int status = mivora_test::RunPythonCaseCheck("tests/app/ui/check_trace_controls.py", file, text.str());
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << c.name << ": case file " << file;
    EXPECT_EQ(m_Boxes.GetCount(), c.again ? 2u : 0u);
    for (const auto& box : m_Boxes.GetShown())
        if (!c.again)
            ADD_FAILURE() << box.title << ": " << box.text;
}

// Types the value into the box and ends the editing, or (without a value) ticks the box.
void SetControl(QWidget* w, const char* name, const char* typed = nullptr)
{
    if (!typed) {
        auto* check = w->findChild<QCheckBox*>(name);
        ASSERT_TRUE(check && !check->isChecked()) << name;
        check->click();
        return;
    }
    auto* edit = w->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(typed);
    emit edit->editingFinished();
}

// Picks the item of the list as the user does.
void ChooseItem(QWidget* w, const char* name, int item)
{
    auto* list = w->findChild<QComboBox*>(name);
    ASSERT_NE(list, nullptr) << name;
    ASSERT_TRUE(list->isVisible() && list->isEnabled()) << name;
    list->setCurrentIndex(item);
    emit list->activated(item);
}

// A press, moves and a release of the left button on the preview, from one point of
// the picture (in its pixels) to the next, at the zoom the preview shows it.
void DragOnPreview(QWidget* w, std::initializer_list<QPointF> through)
{
    CQV_MivoAutotrace4Dialog* dialog = TraceDialogOf(w);
    ASSERT_NE(dialog, nullptr);
    CQV_MivoControlAutotrace4Preview* preview = dialog->GetPreview();
    auto* view = w->findChild<QWidget*>("uPrv");
    ASSERT_NE(view, nullptr);
    const double zoom = preview->GetZoom();
    const CQV_Point<int64_t> origin = preview->GetOrigin();
    auto at = [&](QPointF p) {
        return QPointF(double(origin.x) + p.x() * zoom + 0.5, double(origin.y) + p.y() * zoom + 0.5);
    };
    const std::vector<QPointF> points(through);
    auto send = [&](QEvent::Type type, QPointF p) {
        const QPointF local = at(p);
        QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        QCoreApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        send(QEvent::MouseMove, points[i]);
    send(QEvent::MouseButtonRelease, points.back());
}

// "Crop" from the edit list, and the crop's corners dragged to the picture's
// rectangle (left, top, right, bottom in its pixels).
void CropTo(QWidget* w, int left, int top, int right, int bottom)
{
    ChooseItem(w, "mEdt", 1);
    CQV_MivoAutotrace4Dialog* dialog = TraceDialogOf(w);
    ASSERT_NE(dialog, nullptr);
    // The far corner out to the picture's corner first, so that the near one never
    // passes it.
    auto corner = [&](bool near, int x, int y) {
        const CQV_Rect<long> was = dialog->m_rcCrop;
        const QPointF from = near ? QPointF(was.left, was.top) : QPointF(was.right, was.bottom);
        DragOnPreview(w, {from, QPointF((from.x() + x) / 2.0, (from.y() + y) / 2.0), QPointF(x, y)});
    };
    corner(false, kControlW, kControlH);
    corner(true, left, top);
    corner(false, right, bottom);
    EXPECT_EQ(dialog->m_rcCrop.left, left);
    EXPECT_EQ(dialog->m_rcCrop.top, top);
    EXPECT_EQ(dialog->m_rcCrop.right, right);
    EXPECT_EQ(dialog->m_rcCrop.bottom, bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MainWindowTraceControl,
    ::testing::Values(
        // With the defaults the tracer drops pieces of two pixels or fewer: specks of 16 stay.
        ControlCase{"defaults", TracePicture::Specks4, nullptr, 0.04, 8},
        // Despeckle 50 drops pieces of up to 50 pixels.
        ControlCase{"despeckle_box", TracePicture::Specks4, [](QWidget* w) { SetControl(w, "eAud", "50"); }, 0.03, 2},
        // The median filter takes specks of two by two pixels away before the trace.
        ControlCase{"median_filter", TracePicture::Specks2, [](QWidget* w) { SetControl(w, "cDsp"); }, 0.03, 2},
        // Resampled twice as fine, the shapes keep their inches (the specks, now of 64
        // pixels, stay).
        ControlCase{"resample_x2", TracePicture::Specks4, [](QWidget* w) { ChooseItem(w, "mSmp", 1); }, 0.04, 8},
        // Pale shapes on a transparent ground: the alpha channel gives the ink the
        // brightness cannot.
        ControlCase{"alpha_channel", TracePicture::Clear, [](QWidget* w) { SetControl(w, "cAlc"); }, 0.04, 8},
        // The picture itself grouped under the outline: drawn back, the picture's ink.
        ControlCase{"image_layer", TracePicture::Specks4, [](QWidget* w) { SetControl(w, "cImg"); }, 0.04, 8,
                    Known::Both, nullptr, true},
        // The high pass keeps what changes within its radius: a band inside each
        // shape's edge; specks, smaller than the radius, fade away.
        ControlCase{"high_pass", TracePicture::Specks4,
                    [](QWidget* w) {
                        SetControl(w, "cHpf");
                        SetControl(w, "eHpf", "4");
                    },
                    kRimShare, 2, Known::Rims},
        // The low-pass box runs the same grey and detail step, with the high-pass radius.
        ControlCase{"low_pass", TracePicture::Specks4,
                    [](QWidget* w) {
                        // The radius is typed while the high pass is on, which then goes off.
                        SetControl(w, "cHpf");
                        SetControl(w, "eHpf", "4");
                        w->findChild<QCheckBox*>("cHpf")->click();
                        SetControl(w, "cLpf");
                    },
                    kRimShare, 2, Known::Rims},
        // Cropped to the left part: the rectangle and the specks there, in place.
        ControlCase{"crop", TracePicture::Specks4, [](QWidget* w) { CropTo(w, 10, 10, 115, 170); }, 0.05, 4,
                    Known::RectOnly},
        // A background brush of 50 pixels over the disc: the disc is not traced.
        ControlCase{"mask", TracePicture::Specks4,
                    [](QWidget* w) {
                        ChooseItem(w, "mEdt", 2);
                        SetControl(w, "eEsz", "50");
                        ChooseItem(w, "mMsk", 1);
                        DragOnPreview(w, {QPointF(145, 90), QPointF(165, 90), QPointF(185, 90)});
                        DragOnPreview(w, {QPointF(145, 130), QPointF(165, 130), QPointF(185, 130)});
                    },
                    0.06, 7, Known::RectOnly},
        // Removing duplicate sub-paths takes nothing a single trace needs.
        ControlCase{"duplicates", TracePicture::Specks4, [](QWidget* w) { SetControl(w, "cBlk"); }, 0.04, 8},
        // Continue tracing: the rectangle's part, then the disc's part of the picture,
        // placed together as one result.
        ControlCase{"continue_tracing", TracePicture::Specks4,
                    [](QWidget* w) {
                        SetControl(w, "cCon");
                        CropTo(w, 10, 10, 115, 100);
                    },
                    0.05, 4, Known::Both, [](QWidget* w) { CropTo(w, 115, 60, 230, 170); }}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// The controls a user can reach: shown and enabled, by name.
std::vector<std::string> UsableControls(QWidget* w)
{
    std::vector<std::string> names;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child) ||
                             qobject_cast<QLineEdit*>(child) || qobject_cast<QSlider*>(child);
        if (control && child->isVisible() && child->isEnabled() && !child->objectName().isEmpty())
            names.push_back(child->objectName().toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// With no picture selected the window opens with nothing to trace: only the picture
// button, Restore Settings, the continue check and Cancel can be used; a picture chosen
// with the button makes the rest usable and is traced at once.
TEST_F(MainWindowTrace, WithoutAPictureOnlyInputDefaultsContinueAndCancelAreUsable)
{
    StartRunningApp();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    ASSERT_NE(Page(), nullptr);
    const std::string picture = WriteControlPicture(m_Files, TracePicture::Specks4);
    std::vector<std::string> usable, afterChoosing;
    std::string source;
    WindowSteps steps;
    steps.Add("the empty window", OpenedWindow, [&](QWidget* w) {
        usable = UsableControls(w);
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(folder) + "/trace_no_picture.png"));
        mivora_test::ClickShown(w, "bAui");
    });
    steps.Add("the picture panel", [] { return static_cast<QWidget*>(ShownFileDialog()); }, [&](QWidget* w) {
        // The name typed in the picture's folder, and Open.
        auto* dialog = static_cast<QFileDialog*>(w);
        dialog->setDirectory(QString::fromStdString(m_Files.path));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("specks.png");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    steps.Add("the chosen picture traced", TracedWindow, [&](QWidget* w) {
        afterChoosing = UsableControls(w);
        source = w->findChild<QLabel*>("sAui")->text().toStdString();
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTbm"), steps));
    EXPECT_EQ(usable, (std::vector<std::string>{"bAui", "bCancel", "bDef", "cCon"}));
    EXPECT_EQ(source, "specks.png");
    for (const char* name : {"bAup", "bAus", "bOk", "mMod", "eAub", "lAub", "eAuc", "eAud", "eRdb", "cAlc", "cDsp",
                             "cHpf", "cLpf", "mSmp", "mEdt", "bMsk", "cImg", "cBlk", "bZmi", "bZmo", "bZmf", "lAlp",
                             "cNod"})
        EXPECT_NE(std::find(afterChoosing.begin(), afterChoosing.end(), name), afterChoosing.end()) << name;
    EXPECT_TRUE(Page()->m_pRoot->m_Children.empty()) << "Cancel places nothing";
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// Values edited in the window and then cancelled are the values it opens with next
// time, as the boxes and checks show them.
TEST_F(MainWindowTrace, ValuesEditedBeforeCancelComeBackAtTheNextOpening)
{
    StartRunningApp();
    ImportPicture(WriteControlPicture(m_Files, TracePicture::Specks4));
    struct Edit {
        const char* name;
        const char* typed;  // null: a check box ticked
    };
    const Edit edits[] = {{"eAub", "100"}, {"eAuc", "40"}, {"eAud", "60"}, {"eHpf", "6"},
                          {"cDsp", nullptr}, {"cLpf", nullptr}, {"cCon", nullptr}};
    auto shown = [&](QWidget* w) {
        std::vector<std::string> values;
        for (const Edit& e : edits) {
            if (e.typed)
                values.push_back(e.name + std::string("=") + w->findChild<QLineEdit*>(e.name)->text().toStdString());
            else
                values.push_back(e.name + std::string(w->findChild<QCheckBox*>(e.name)->isChecked() ? "=on" : "=off"));
        }
        return values;
    };
    std::vector<std::string> before, edited, reopened;
    WindowSteps first;
    first.Add("the preview traced", TracedWindow, [&](QWidget* w) {
        before = shown(w);
        // The high-pass box takes a number while its check is on.
        SetControl(w, "cHpf");
        for (const Edit& e : edits)
            SetControl(w, e.name, e.typed);
        w->findChild<QCheckBox*>("cHpf")->click();
        edited = shown(w);
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTbm"), first));
    WindowSteps second;
    second.Add("the window again", OpenedWindow, [&](QWidget* w) {
        reopened = shown(w);
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("mTbm"), second));
    EXPECT_EQ(edited, (std::vector<std::string>{"eAub=100", "eAuc=40", "eAud=60", "eHpf=6", "cDsp=on", "cLpf=on",
                                                "cCon=on"}));
    EXPECT_NE(before, edited);
    EXPECT_EQ(reopened, edited);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

} // namespace main_window_trace
