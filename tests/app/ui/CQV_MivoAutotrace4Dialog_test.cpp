// The auto-trace dialog run modally under the offscreen platform with a workspace
// and a document: its settings, its filters judged by drawing the traced result
// back with cairo against the picture, its jobs on the worker and their Cancel,
// and its messages. The pictures were written by PIL (data/autotrace).

#include "app/ui/trace/CQV_MivoAutotrace4Dialog.h"

#include <cairo.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/trace/CQV_TraceBitmapSettings.h"
#include "tests/app/trace/TraceDrawing_p.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/core/QV_Resources.h"

namespace {

std::string Fixture(const char* name) { return std::string(MIVORA_TEST_DATA) + "/autotrace/" + name; }

// Ink of a PNG by an independent reader: 1 where the picture is darker than mid-grey.
std::vector<uint8_t> PngInk(const std::string& path, int* pw, int* ph)
{
    // A file that can't be read gives cairo's error surface with size 0 x 0. The loops then do
    // nothing and the caller gets an empty vector.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Rows may be padded, so a row starts at y * stride bytes and not at y * w * 4.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> ink(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cairo keeps a pixel as one native-endian 32-bit word with alpha in the top byte,
            // then red, green and blue. Shifting the whole word therefore works on either byte
            // order.
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            // The plain mean of the three channels decides: 200, 100 and 60 add to 360, give 120
            // and count as ink, while 128 itself is already too light.
            const int grey = (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF)) / 3;
            const bool opaque = (p >> 24) >= 128;
            ink[size_t(y) * w + x] = opaque && grey < 128 ? 1 : 0;
        }
    cairo_surface_destroy(s);
    *pw = w;
    *ph = h;
    return ink;
}

// Walks the object tree depth first and appends every outline to the one current path of cr,
// filling nothing itself. The caller's single even-odd fill then sees all outlines together, so
// where two shapes of the tree overlap they cancel out.
void AddObjectPaths(cairo_t* cr, CQV_MivoObject* object)
{
    for (CQV_MivoObject* child : object->m_Children)
        AddObjectPaths(cr, child);
    mivora_trace_test::AddSubPaths(cr, object->m_PathList, false);
}

// The object (document units, 96 to the inch) drawn at dpi onto a w x h grid whose
// top left is the point (x0, y0) inches; 1 where it is filled (even-odd).
std::vector<uint8_t> DrawBack(CQV_MivoObject* object, int w, int h, double dpi, double x0, double y0)
{
    // An A8 surface holds coverage alone, one byte per pixel, and starts at zero. The context's
    // default opaque black source then writes coverage 255 wherever a pixel is fully filled.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    // Cairo applies the transformation set last to the points first, so the origin is subtracted
    // in document units and the rest is scaled. With dpi 150 and x0 = 2.0, unit 240 becomes (240 -
    // 192) * 150 / 96 = 75 pixels. Swapping the two calls would shift by the wrong amount.
    cairo_scale(cr, dpi / 96.0, dpi / 96.0);
    cairo_translate(cr, -x0 * 96.0, -y0 * 96.0);
    // With even-odd, an outline inside another is a hole whichever way round it runs, so the
    // result doesn't depend on the direction of the traced contours.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    AddObjectPaths(cr, object);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before the bytes are read directly.
    cairo_surface_flush(s);
    std::vector<uint8_t> ink(size_t(w) * h, 0);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Edges are antialiased here, so a pixel counts as filled from about half coverage, 128 of
    // 255.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[size_t(y) * w + x] = data[y * stride + x] >= 128 ? 1 : 0;
    cairo_surface_destroy(s);
    return ink;
}

// The share of positions that differ, over the length of a; b must be at least as long. Two empty
// grids give 0 / 0, which is not a number and fails both a less-than and a greater-than check, so
// an unreadable picture can't pass as a match.
double DifferingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i] ? 1 : 0;
    return double(differ) / double(a.size());
}

// A picture of w x h with small dots everywhere, written with cairo: many outlines
// to trace.
std::string WriteDots(const mivora_test::TempDir& dir, int w, int h, int step)
{
    // With 4000 x 3000 and step 6 there are 500 rows of 666 dots, 333,000 separate outlines, which
    // keeps the tracer busy long enough to be cancelled.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Without antialiasing the picture is pure black and white, so no grey edge depends on the
    // threshold.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Rows start at x = 1, 2 or 3 in turn and dots are 2 or 3 pixels wide by 2 high. At step 6 at
    // least 3 white pixels stay between neighbours, so dots don't merge. The + 3 bounds keep the
    // widest dot off the right and bottom edges.
    for (int y = 1; y + 3 < h; y += step)
        for (int x = 1 + (y / step) % 3; x + 3 < w; x += step)
            cairo_rectangle(cr, x, y, 2 + (x / step) % 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    const std::string path = dir.File("dots.png");
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

// Googletest builds a new object of this class for each test, so the workspace, page and temporary
// folder start fresh. The application settings are reached through a global accessor and outlive
// it, which is why they are saved and put back by hand.
class AutotraceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        QV_LoadDefaultStringBundle();
        m_pPage = mivora_test::AddCurrentDocument(m_Workspace);
        m_Workspace.GetCurrentUndoManager()->SetLimit(50);
        // These two values are changed by some tests or by the dialog when it ends. They are read
        // before any test body runs, so TearDown can restore them even after a failed assertion.
        m_bSavedContinue = Mivo_GetAppSettings().m_bTracePromptContinue;
        m_nSavedBrush = Mivo_GetAppSettings().m_nTraceMps;
    }
    void TearDown() override
    {
        Mivo_GetAppSettings().m_bTracePromptContinue = m_bSavedContinue;
        Mivo_GetAppSettings().m_nTraceMps = m_nSavedBrush;
    }

    // A picture file as a selected image object of the page at (x, y) inches.
    CQV_MivoObject* PlaceSelectedImage(const std::string& path, double x, double y)
    {
        auto* image = new CQV_MivoObjectImage();
        EXPECT_TRUE(image->LoadFromFile(CQV_Path(path.c_str()), nullptr));
        m_pPage->AddObject(image, 1, nullptr);
        image->SetPosition(x, y);
        // Clearing first leaves the new picture as the sole selected object, whatever was selected
        // before, so the dialog's source is unambiguous.
        m_pPage->ClearSelection();
        m_pPage->m_Selection.Add(image, false, false);
        return image;
    }
    int64_t UndoSteps() { return m_Workspace.GetCurrentUndoManager()->GetActionCount(); }
    // Counts the direct children of the root, so a group counts as one however many traces it
    // holds. A page without a root counts as 0.
    size_t Layers() const { return m_pPage->m_pRoot ? m_pPage->m_pRoot->m_Children.size() : 0; }
    // Calling back() on an empty list is undefined, so the tests assert the number of Layers()
    // before they use this.
    CQV_MivoObject* LastLayer() const { return m_pPage->m_pRoot->m_Children.back(); }

    // Runs the dialog modally; the action runs once the window is up and its first
    // preview trace (if any) is done.
    int64_t RunDialog(CQV_MivoAutotrace4Dialog& dialog, std::function<void(QWidget*)> action)
    {
        // DoModal blocks until the dialog ends, so the action is queued beforehand and runs from
        // inside the modal event loop. The action is captured by copy and the dialog by reference,
        // which holds because the dialog outlives this call.
        QTimer::singleShot(0, [&dialog, action] {
            QWidget* w = QApplication::activeModalWidget();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Handles events until the dialog reports that its window became key. The 20 second
            // limit turns a window that never gets there into failed checks instead of a hanging
            // run.
            while (!dialog.m_bBecameKey && std::chrono::steady_clock::now() < until)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            action(w);
            // An ASSERT in the action returns from that lambda alone, so control still arrives
            // here. Ending a dialog that is still open lets DoModal return; otherwise a failed
            // check or an action that clicks no ending button would block the run.
            if (!dialog.IsEnded())
                dialog.EndDialog(int64_t(QV_FourCC("not!")));
        });
        // Spins the event loop that fires the timer above and returns the code the dialog was
        // ended with, such as the one for OK.
        return dialog.DoModal(QV_GetAppInstance(), CQV_MivoAutotrace4Dialog::kControllerClass, nullptr,
                              CQV_MivoAutotrace4Dialog::kDialogNumber, nullptr);
    }
    // A failed ASSERT here leaves this helper and not the test, so the caller goes on after the
    // failure is recorded. Qt's click() does nothing on a disabled button, so a test that depends
    // on the click must check its effect.
    static void Click(QWidget* w, const char* name)
    {
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Qt doesn't send editingFinished for setText, so the signal is emitted by hand to make the
    // dialog take the value as if the user had left the box.
    static void Type(QWidget* w, const char* name, const char* text)
    {
        auto* edit = w->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The question mark for a label that isn't found matches no text the tests expect, so the
    // comparison fails without a null pointer being used.
    static std::string Text(QWidget* w, const char* name)
    {
        if (auto* label = w->findChild<QLabel*>(name))
            return label->text().toStdString();
        return "?";
    }

    // Members are destroyed in reverse order, so the folder object goes last, after the workspace
    // that worked with its files.
    mivora_test::TempDir m_Dir;
    mivora_test::TestWorkspace m_Workspace;
    CQV_MivoPage* m_pPage = nullptr;
    bool m_bSavedContinue = false;
    int64_t m_nSavedBrush = 1;
};

TEST_F(AutotraceDialogTest, SelectedImageIsTracedAndOkPlacesItOverThePicture)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 2.0, 1.5);
    const size_t before = Layers();
    // Taken after the picture is placed, so whatever steps the placing recorded are not counted
    // against OK.
    const int64_t undoBefore = UndoSteps();
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    std::string source, nodes;
    int64_t previewNodes = 0;
    const int64_t code = RunDialog(dialog, [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        source = Text(w, "sAui");
        // Label texts and the node count are copied out while the window is up; the checks run
        // after DoModal has returned.
        nodes = Text(w, "sNod");
        previewNodes = dialog.m_nLastNodeCount;
        Click(w, "bOk");
    });
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(source, "(selection)");
    EXPECT_GT(previewNodes, 8) << "the preview trace ran when the window came up";
    EXPECT_EQ(nodes, std::to_string(previewNodes));
    ASSERT_EQ(Layers(), before + 1) << "OK adds one object";
    EXPECT_EQ(UndoSteps(), undoBefore + 1) << "as one undo step";

    CQV_MivoObject* result = LastLayer();
    double x = 0, y = 0, w = 0, h = 0;
    // Position and size are in inches. The expected left edge is 2.0 + 20 / 150 = 2.133 and the
    // width 261 / 150 = 1.74. A tolerance of 0.02 inch is 3 pixels at 150 dpi.
    result->GetPosition(&x, &y);
    result->GetSize(&w, &h);
    // The ink's own box: from (20, 20) to (281, 206) pixels at 150 dpi.
    EXPECT_NEAR(x, 2.0 + 20 / 150.0, 0.02);
    EXPECT_NEAR(y, 1.5 + 20 / 150.0, 0.02);
    EXPECT_NEAR(w, 261 / 150.0, 0.03);
    EXPECT_NEAR(h, 186 / 150.0, 0.03);

    int pw = 0, ph = 0;
    const std::vector<uint8_t> want = PngInk(Fixture("shapes_150dpi.png"), &pw, &ph);
    // Drawn at the picture's own 150 dpi with the place of the picture as origin, so pixel (i, j)
    // of this grid lies over pixel (i, j) of the file.
    const std::vector<uint8_t> got = DrawBack(result, pw, ph, 150.0, 2.0, 1.5);
    EXPECT_LT(DifferingShare(want, got), 0.01);
    // One percent of 300 x 225 pixels is 675, about a 26 x 26 square, so a small hole could close
    // without breaking the bound above. These spots are therefore checked one by one.
    auto at = [&](int px, int py) { return got[size_t(py) * pw + px]; };
    EXPECT_EQ(at(60, 80), 0) << "the ring's hole stays a hole";
    EXPECT_EQ(at(80, 80), 1) << "the dot in it is ink";
    EXPECT_EQ(at(220, 75), 0) << "the rectangle's hole stays a hole";
}

TEST_F(AutotraceDialogTest, ValueBoxAndSettingsFollowTheRules)
{
    // The threshold is held as a fraction of 1 but typed on a scale to 255. A start value other
    // than a round fraction shows whether the refused entry left it untouched.
    m_Workspace.m_TraceSettings.fThreshold = 100 / 255.0;
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 0.5, 0.5);
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    // Boxes raised while this object lives are recorded with their title and text for the checks
    // after the run.
    mivora_test::ScriptedMessageBoxes boxes;
    double afterTyping = 0;
    std::string despeckleShown;
    RunDialog(dialog, [&](QWidget* w) {
        despeckleShown = w->findChild<QLineEdit*>("eAud")->text().toStdString();
        Type(w, "eAub", "300");
        afterTyping = m_Workspace.m_TraceSettings.fThreshold;
        // The corner value 150 is out of range and must leave no trace; the 40 typed after it is
        // what the settings hold at the end.
        Type(w, "eAuc", "150");
        Type(w, "eAuc", "40");
        Type(w, "eAud", "90");
        Click(w, "bCancel");
    });
    EXPECT_DOUBLE_EQ(afterTyping, 100 / 255.0) << "300 is no threshold";
    EXPECT_EQ(despeckleShown, "98") << "the default speckle size 2 shows as 98";
    ASSERT_GE(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("between 0 and 100"), std::string::npos);
    // Cancel keeps what was edited for the next opening.
    EXPECT_EQ(m_Workspace.m_TraceSettings.GetCornerPercent(), 40);
    // The box shows 100 minus the speckle size: size 2 appears as 98, and the typed 90 is stored
    // as 10.
    EXPECT_EQ(m_Workspace.m_TraceSettings.nSpeckleSize, 10);
    EXPECT_EQ(Layers(), 2u - 1u) << "nothing added";
}

TEST_F(AutotraceDialogTest, ColourCountsOutsideTheRangeAreRefusedAtOk)
{
    PlaceSelectedImage(Fixture("colours.png"), 0.5, 0.5);
    m_Workspace.m_TraceSettings.nMode = CQV_MivoAutotrace4Dialog::kModeColors;
    m_Workspace.m_TraceSettings.nColors = 4;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    mivora_test::ScriptedMessageBoxes boxes;
    std::vector<size_t> shown;
    RunDialog(dialog, [&](QWidget* w) {
        for (const char* count : {"1", "300"}) {
            // The text is set without editingFinished, so the wrong count reaches the dialog
            // unchecked and it is OK that has to find it. The values lie on either side of the
            // allowed 2 to 255.
            w->findChild<QLineEdit*>("eAub")->setText(count);
            Click(w, "bOk");
            // The running total is noted after each click, so 1 and then 2 proves one message per
            // refused OK, where a final total alone could hide two for one and none for the other.
            shown.push_back(boxes.GetCount());
        }
        EXPECT_FALSE(dialog.IsEnded()) << "the dialog stays open";
        Click(w, "bCancel");
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], 1u);
    EXPECT_EQ(shown[1], 2u);
    for (const auto& box : boxes.GetShown())
        EXPECT_NE(box.text.find("between 2 and 255"), std::string::npos) << box.text;
    EXPECT_EQ(Layers(), 1u);
}

TEST_F(AutotraceDialogTest, ColourModeGivesOneLayerPerEnabledColour)
{
    PlaceSelectedImage(Fixture("colours.png"), 0.0, 0.0);
    m_Workspace.m_TraceSettings.nMode = CQV_MivoAutotrace4Dialog::kModeColors;
    m_Workspace.m_TraceSettings.nColors = 4;
    // With the last colour kept and stacking off, four colours map to four separate layers, so the
    // number of children can be compared directly with the number of colours.
    m_Workspace.m_TraceSettings.bDropLastColor = false;
    m_Workspace.m_TraceSettings.bStackColors = false;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    std::vector<size_t> layers;
    RunDialog(dialog, [&](QWidget*) {
        // Both traces use the same open dialog and picture. The one difference in the second round
        // is the disabled first palette entry, so the fall from 4 layers to 3 comes from that
        // flag.
        for (bool switchOff : {false, true}) {
            CQV_TraceBitmapSettings& s = m_Workspace.m_TraceSettings;
            if (switchOff) {
                // The palette's first swatch clicked off.
                s.bColorEnabled[0] = false;
            }
            m_Workspace.m_TraceSettings.bPreview = false;
            // The caller owns what RunTrace returns, hence the unique_ptr. A null result is
            // counted as 0 layers.
            std::unique_ptr<CQV_MivoObject> traced(dialog.RunTrace());
            layers.push_back(traced ? traced->m_Children.size() : 0);
        }
    });
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], 4u) << "white and the three colours";
    EXPECT_EQ(layers[1], 3u) << "none for the colour switched off";
}

TEST_F(AutotraceDialogTest, OneColourModeTracesOnlyThePickedColour)
{
    PlaceSelectedImage(Fixture("colours.png"), 0.0, 0.0);
    m_Workspace.m_TraceSettings.nMode = CQV_MivoAutotrace4Dialog::kModeOneColor;
    m_Workspace.m_TraceSettings.fColorTolerance = 10;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    std::unique_ptr<CQV_MivoObject> traced;
    // The picked colour has blue in its high byte: 0xDC2814 is blue 220, green 40 and red 20. The
    // cairo words read further down are the other way round, with blue in the low byte.
    RunDialog(dialog, [&](QWidget*) {
        // A click of the pipette on the blue disc.
        dialog.SetPickedColor(0xDC2814, false);
        m_Workspace.m_TraceSettings.bPreview = false;
        traced.reset(dialog.RunTrace());
    });
    ASSERT_NE(traced, nullptr);
    // The blue region of the picture, read by cairo.
    cairo_surface_t* png = cairo_image_surface_create_from_png(Fixture("colours.png").c_str());
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    std::vector<uint8_t> blue(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) +
                                                                  y * cairo_image_surface_get_stride(png) + x * 4);
            // Blue above 180 alone would let white through, so red must also be below 60: blue 220
            // with red 20 passes, white with red 255 doesn't.
            blue[size_t(y) * w + x] = (p & 0xFF) > 180 && ((p >> 16) & 0xFF) < 60 ? 1 : 0;
        }
    cairo_surface_destroy(png);
    // At 72 to the inch one picture pixel is 96 / 72 = 1.333 document units, so this grid matches
    // the file pixel for pixel.
    const std::vector<uint8_t> got = DrawBack(traced.get(), w, h, 72.0, 0.0, 0.0);
    EXPECT_LT(DifferingShare(blue, got), 0.01);
}

TEST_F(AutotraceDialogTest, BackgroundMaskStrokeRemovesItsInk)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 0.0, 0.0);
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    std::unique_ptr<CQV_MivoObject> before, after;
    RunDialog(dialog, [&](QWidget* w) {
        m_Workspace.m_TraceSettings.bPreview = false;
        // The baseline is traced before any stroke, from the same source and settings, so a
        // difference in the second trace comes from the mask.
        before.reset(dialog.RunTrace());
        // The lists are set from code and their handlers called directly, in the order a user
        // would work: mask mode first, then the kind of brush, then its size, then the stroke.
        dialog.m_ComboEditMode.SetCurSel(2);
        dialog.OnEditModeChanged();
        dialog.m_ComboBrushKind.SetCurSel(1);
        dialog.OnCommand(QV_FourCC("mMsk"), nullptr);
        dialog.m_nMaskBrushSize = 30;
        // A stroke across the middle of the rectangle (pixels 180..270 at row 40).
        CQV_MivoControlAutotrace4Preview& preview = dialog.m_Preview;
        // The mouse handlers take view coordinates, so a picture pixel is scaled by the zoom and
        // moved by the origin. With zoom 2 and origin (10, 10), pixel (180, 40) is at (370, 90).
        // This keeps the test independent of how the preview was fitted to the window.
        auto view = [&](double ix, double iy) {
            return std::make_pair(int64_t(preview.GetOrigin().x + ix * preview.GetZoom()),
                                  int64_t(preview.GetOrigin().y + iy * preview.GetZoom()));
        };
        auto [x0, y0] = view(180, 40);
        preview.OnMouseDown(x0, y0);
        // Eighteen moves of 5 pixels each draw the stroke as a chain of short pieces, as a dragged
        // mouse would.
        for (int ix = 185; ix <= 270; ix += 5) {
            auto [x, y] = view(ix, 40);
            preview.OnMouseMove(x, y);
        }
        auto [x1, y1] = view(270, 40);
        preview.OnMouseUp(x1, y1);
        (void)w;
        m_Workspace.m_TraceSettings.bPreview = false;
        after.reset(dialog.RunTrace());
    });
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // A selection's trace is at 72 pixels to the inch until it is placed over the object.
    const std::vector<uint8_t> a = DrawBack(before.get(), 300, 225, 72.0, 0.0, 0.0);
    const std::vector<uint8_t> b = DrawBack(after.get(), 300, 225, 72.0, 0.0, 0.0);
    // Column 225 is the middle of the stroke from 180 to 270, and row 40 is its line, so this
    // pixel lies well inside it. Checking it as ink first proves there was something to remove.
    EXPECT_EQ(a[size_t(40) * 300 + 225], 1) << "the rectangle was ink";
    EXPECT_EQ(b[size_t(40) * 300 + 225], 0) << "the background stroke took its ink away";
    EXPECT_EQ(b[size_t(110) * 300 + 225], 1) << "ink outside the stroke stays";
}

// Each filter judged by its traced result drawn back against the picture it
// should give: a picture file written with cairo, traced through the dialog.
struct FilterCase {
    // Shown in failure messages and, with its spaces replaced, used as the test's name.
    const char* name;
    bool alpha;      // opaque shapes on a transparent ground, traced by their alpha
    bool specks;     // single-pixel specks over the shapes' ground (alone they trace
                     // to more than 1 % ink: SpecksShowWithoutTheMedianFilter)
    bool despeckle;  // the median filter on
    // For the 200 x 150 pictures 0.01 allows fewer than 300 differing pixels.
    double maxShare; // pixels allowed to differ from the clean shapes
};

// WithParamInterface adds GetParam to the existing fixture, so these cases reuse its set-up,
// temporary folder and restoring of settings.
class AutotraceFilterTest : public AutotraceDialogTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AutotraceFilterTest, TracedResultMatchesTheCleanShapes)
{
    const FilterCase& c = GetParam();
    const int w = 200, h = 150;
    // The alpha case needs ARGB32, as an RGB24 surface has no alpha to write into the PNG.
    cairo_surface_t* s = cairo_image_surface_create(c.alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    // Each pixel is then wholly inside or outside a shape, so the clean grid taken below has no
    // doubtful edge pixels.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (c.alpha) {
        // CLEAR makes the ground fully transparent. OVER must be set again afterwards, or filling
        // the shapes would erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);  // light: a brightness threshold would miss it
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    cairo_rectangle(cr, 20, 20, 70, 60);
    // Cairo joins the arc to the current point, the rectangle's corner, by a line. The full circle
    // ends where it began and the fill closes the path along the same line, so the join encloses
    // no area.
    cairo_arc(cr, 140, 90, 40, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_surface_flush(s);
    // The clean shapes, before any specks.
    std::vector<uint8_t> clean(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                                  y * cairo_image_surface_get_stride(s) + x * 4);
            // The picture without alpha is grey, so its low byte stands for all three channels.
            // The alpha case looks at the top byte, since its light shapes would fail a darkness
            // test.
            clean[size_t(y) * w + x] = c.alpha ? ((p >> 24) >= 128) : ((p & 0xFF) < 128);
        }
    if (c.specks) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int y = 3; y < h; y += 7)
            for (int x = 3 + y % 5; x < w; x += 9)
                if (!clean[size_t(y) * w + x])
                    cairo_rectangle(cr, x, y, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const std::string path = m_Dir.File("filter.png");
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);

    CQV_TraceBitmapSettings& settings = m_Workspace.m_TraceSettings;
    settings.bUseAlpha = c.alpha;
    settings.bDespeckle = c.despeckle;
    settings.nSpeckleSize = 0;  // the tracer keeps every speck: only the filter may remove them
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    ASSERT_TRUE(dialog.LoadImage(CQV_Path(path.c_str()), false)) << c.name;
    // The flag and the crop are set directly on the dialog, which has no window here, so the
    // filters are marked dirty by hand before ApplyFilters runs. RunTrace comes last because it
    // works on the filtered picture.
    dialog.m_SourceImage.SetHasAlpha(c.alpha);
    dialog.m_rcCrop = CQV_Rect<long>(0, 0, w, h);
    dialog.m_bFiltersDirty = true;
    settings.bPreview = false;
    ASSERT_TRUE(dialog.ApplyFilters());
    std::unique_ptr<CQV_MivoObject> traced(dialog.RunTrace());
    ASSERT_NE(traced, nullptr) << c.name;
    const std::vector<uint8_t> got = DrawBack(traced.get(), w, h, 72.0, 0.0, 0.0);
    EXPECT_LT(DifferingShare(clean, got), c.maxShare) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, AutotraceFilterTest,
    ::testing::Values(FilterCase{"alpha channel", true, false, false, 0.01},
                      FilterCase{"median despeckle removes specks", false, true, true, 0.01}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        // Googletest doesn't accept spaces in the names of parameterised tests, so "alpha channel"
        // becomes alpha_channel. The case names must stay distinct after this change.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(AutotraceDialogTest, SpecksShowWithoutTheMedianFilter)
{
    // The specks picture without the filter differs by more than the bound above,
    // so the despeckle case measures the filter and not the picture.
    const int w = 200, h = 150;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // There are 21 rows of 22 specks, 462 black pixels of 30,000 or 1.54 percent. That lies above
    // the 1 percent bound, with room for some loss in tracing.
    for (int y = 3; y < h; y += 7)
        for (int x = 3 + y % 5; x < w; x += 9)
            cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    const std::string path = m_Dir.File("specks.png");
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    m_Workspace.m_TraceSettings.nSpeckleSize = 0;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    ASSERT_TRUE(dialog.LoadImage(CQV_Path(path.c_str()), false));
    dialog.m_rcCrop = CQV_Rect<long>(0, 0, w, h);
    m_Workspace.m_TraceSettings.bPreview = false;
    ASSERT_TRUE(dialog.ApplyFilters());
    std::unique_ptr<CQV_MivoObject> traced(dialog.RunTrace());
    ASSERT_NE(traced, nullptr);
    const std::vector<uint8_t> got = DrawBack(traced.get(), w, h, 72.0, 0.0, 0.0);
    // Compared with an empty grid, the differing share is simply the share of ink in the result.
    const std::vector<uint8_t> none(size_t(w) * h, 0);
    EXPECT_GT(DifferingShare(none, got), 0.01);
}

TEST_F(AutotraceDialogTest, ResamplingPastTheTracerBoundIsRefusedInWords)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 0.0, 0.0);
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    mivora_test::ScriptedMessageBoxes boxes;
    // Both start values differ from the expected 100 and 0, so the checks fail if the action never
    // gets as far as reading them.
    int64_t percent = 0, selection = -1;
    RunDialog(dialog, [&](QWidget*) {
        // As if the file were 6000 x 5000: x 2.0 would make 120 million pixels.
        dialog.m_nFileWidth = dialog.m_nWorkingWidth = 6000;
        dialog.m_nFileHeight = dialog.m_nWorkingHeight = 5000;
        // Entry 1 of the list is the factor 2.0. The refusal has to undo both the stored
        // percentage and the list's own selection, which has already changed when the handler
        // runs.
        dialog.m_ComboResample.SetCurSel(1);
        dialog.OnResampleChanged();
        percent = m_Workspace.m_TraceSettings.nResamplePercent;
        selection = dialog.m_ComboResample.GetCurSel();
    });
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("too large"), std::string::npos);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(selection, 0) << "the list shows the factor in use again";
}

TEST_F(AutotraceDialogTest, TraceBitmapCommandOpensTheWindowWithItsToolTips)
{
    std::string window, tip;
    // TraceBitmap creates and runs its own dialog, so RunDialog can't be used. The timer is armed
    // before the blocking call, finds the window as the active modal widget and ends it with
    // Cancel.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        window = w->objectName().toStdString();
        tip = w->findChild<QPushButton*>("bAui")->toolTip().toStdString();
        w->findChild<QPushButton*>("bCancel")->click();
    });
    m_Workspace.TraceBitmap();
    EXPECT_EQ(window, "CQVNS_MivoAutotraceWindowController");
    EXPECT_EQ(tip, "Choose the picture to trace.");
}

TEST_F(AutotraceDialogTest, WithoutASourceOnlyTheChooserAndTheEndingButtonsWork)
{
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    mivora_test::ScriptedFileDialogs panels;
    // The answer is queued before the window opens; the chooser started by the bAui click takes it
    // in place of a user.
    panels.Queue({Fixture("rect_300dpi.png")});
    std::vector<std::pair<std::string, bool>> before;
    bool okAfter = false;
    int64_t nodesAfter = 0;
    RunDialog(dialog, [&](QWidget* w) {
        // The states are noted before a picture is chosen, in the same order as the expected list,
        // because the two vectors are compared element by element.
        for (const char* name : {"bAui", "bDef", "bOk", "bAup", "bAus", "bZmf"})
            before.emplace_back(name, w->findChild<QPushButton*>(name)->isEnabled());
        before.emplace_back("cCon", w->findChild<QCheckBox*>("cCon")->isEnabled());
        before.emplace_back("cImg", w->findChild<QCheckBox*>("cImg")->isEnabled());
        Click(w, "bAui");
        // The chooser is answered within the click, so the buttons and the node count can be read
        // straight after it.
        okAfter = w->findChild<QPushButton*>("bOk")->isEnabled();
        nodesAfter = dialog.m_nLastNodeCount;
        Click(w, "bCancel");
    });
    const std::vector<std::pair<std::string, bool>> expected = {
        {"bAui", true}, {"bDef", true}, {"bOk", false}, {"bAup", false},
        {"bAus", false}, {"bZmf", false}, {"cCon", true}, {"cImg", false}};
    EXPECT_EQ(before, expected);
    EXPECT_TRUE(okAfter) << "a chosen file enables them";
    // A rectangle needs at least four nodes, one for each corner.
    EXPECT_GT(nodesAfter, 3) << "and is traced at once";
}

TEST_F(AutotraceDialogTest, NoInkAtOkSaysSoAndStaysOpen)
{
    PlaceSelectedImage(Fixture("blank.png"), 0.0, 0.0);
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    mivora_test::ScriptedMessageBoxes boxes;
    bool openAfterOk = false;
    RunDialog(dialog, [&](QWidget* w) {
        Click(w, "bOk");
        openAfterOk = !dialog.IsEnded();
        Click(w, "bCancel");
    });
    EXPECT_TRUE(openAfterOk);
    // Exactly one box also means that opening the dialog on a blank picture is silent; the message
    // belongs to OK alone.
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("found nothing"), std::string::npos);
    EXPECT_EQ(Layers(), 1u);
}

TEST_F(AutotraceDialogTest, UnreadableFileKeepsThePreviousSource)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 0.0, 0.0);
    const std::string junk = m_Dir.File("junk.png");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the dialog tries to read the file.
    std::ofstream(junk, std::ios::binary) << "not a picture at all";
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    mivora_test::ScriptedMessageBoxes boxes;
    mivora_test::ScriptedFileDialogs panels;
    panels.Queue({junk});
    std::string sourceAfter;
    long widthAfter = 0;
    RunDialog(dialog, [&](QWidget* w) {
        Click(w, "bAui");
        sourceAfter = Text(w, "sAui");
        // The label and the held picture are checked separately: 300 is the width of the selected
        // picture, so the failed load replaced neither the name nor the pixels.
        widthAfter = long(dialog.m_SourceImage.GetWidth());
        Click(w, "bCancel");
    });
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Picture Not Read");
    EXPECT_EQ(sourceAfter, "(selection)");
    EXPECT_EQ(widthAfter, 300);
}

TEST_F(AutotraceDialogTest, CropMovesTheShapeAndResamplingKeepsInches)
{
    mivora_test::ScriptedFileDialogs panels;
    panels.Queue({Fixture("rect_300dpi.png")});
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    double cropX = 0, cropY = 0, fullW = 0, fullH = 0, x2W = 0, x2H = 0;
    RunDialog(dialog, [&](QWidget* w) {
        Click(w, "bAui");
        m_Workspace.m_TraceSettings.bPreview = false;
        std::unique_ptr<CQV_MivoObject> full(dialog.RunTrace());
        ASSERT_NE(full, nullptr);
        full->GetSize(&fullW, &fullH);
        // The crop starts at pixel 15, so the shape at pixel 30 lies 15 pixels inside it. Its
        // position must still come out as 15 / 300 + 15 / 300 = 0.1 inch from the whole picture's
        // corner.
        dialog.m_rcCrop = CQV_Rect<long>(15, 10, 120, 90);
        std::unique_ptr<CQV_MivoObject> cropped(dialog.RunTrace());
        ASSERT_NE(cropped, nullptr);
        cropped->GetPosition(&cropX, &cropY);
        // The crop goes back to the whole 120 x 90 picture before resampling, so the doubled trace
        // is compared with the full one.
        dialog.m_rcCrop = CQV_Rect<long>(0, 0, 120, 90);
        dialog.m_ComboResample.SetCurSel(1);
        dialog.OnResampleChanged();
        EXPECT_EQ(dialog.m_nWorkingWidth, 240);
        m_Workspace.m_TraceSettings.bPreview = false;
        std::unique_ptr<CQV_MivoObject> doubled(dialog.RunTrace());
        ASSERT_NE(doubled, nullptr);
        // At factor 2 the rectangle is 120 pixels wide at an effective 600 to the inch, which is
        // still 0.2 inch. Dividing by the file's 300 alone would give 0.4.
        doubled->GetSize(&x2W, &x2H);
    });
    // The rectangle covers pixels 30..89 by 20..69 of a 300-dpi file.
    EXPECT_NEAR(fullW, 60 / 300.0, 0.005);
    // The tolerance of 0.005 inch is 1.5 pixels of the file.
    EXPECT_NEAR(fullH, 50 / 300.0, 0.005);
    EXPECT_NEAR(cropX, 30 / 300.0, 0.005) << "the crop's corner divided by the DPI";
    EXPECT_NEAR(cropY, 20 / 300.0, 0.005);
    EXPECT_NEAR(x2W, 60 / 300.0, 0.005) << "at x 2.0 the inches stay pixels / 300";
    EXPECT_NEAR(x2H, 50 / 300.0, 0.005);
}

TEST_F(AutotraceDialogTest, FiltersLeaveTheGuiThreadAboveTenMillionPixels)
{
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    struct Case {
        const char* name;
        // 4000 x 2500 is exactly the limit and stays on the calling thread; a single row of
        // 10,000,001 pixels passes it by one, so the pair pins down the comparison.
        unsigned long w, h;
        bool worker;
    } cases[] = {{"exactly 10,000,000", 4000, 2500, false}, {"10,000,001", 10000001, 1, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(dialog.m_SourceImage.Create(c.w, c.h, 32)) << c.name;
        // The picture is put in without LoadImage, so the file size, working size and crop must be
        // set to agree with it.
        dialog.m_nWorkingWidth = dialog.m_nFileWidth = int64_t(c.w);
        dialog.m_nWorkingHeight = dialog.m_nFileHeight = int64_t(c.h);
        dialog.m_rcCrop = CQV_Rect<long>(0, 0, long(c.w), long(c.h));
        dialog.m_bFiltersDirty = true;
        EXPECT_EQ(dialog.NeedsWorkerForFilters(), c.worker) << c.name;
        dialog.RunFilters(false);
        // The dialog records the thread its filters last ran on. Comparing it with this thread
        // checks the real behaviour and not just the answer of NeedsWorkerForFilters.
        EXPECT_EQ(dialog.m_LastFilterThread != std::this_thread::get_id(), c.worker) << c.name;
        // Read directly after RunFilters returns, which shows that the call waits for the worker
        // and its result has arrived in either case.
        EXPECT_EQ(dialog.m_TraceInput.GetWidth(), c.w) << c.name;
    }
}

TEST_F(AutotraceDialogTest, CancelDuringALongTraceEndsWithinASecondAndLeavesThePage)
{
    const std::string path = WriteDots(m_Dir, 4000, 3000, 6);
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    ASSERT_TRUE(dialog.LoadImage(CQV_Path(path.c_str()), false));
    dialog.m_rcCrop = CQV_Rect<long>(0, 0, 4000, 3000);
    // At 4000 x 3000 = 12,000,000 pixels the filters themselves go to the worker. Running them
    // before the timer starts means the progress window that gets cancelled belongs to the trace.
    dialog.RunFilters(false);
    const size_t layers = Layers();
    const int64_t undo = UndoSteps();
    // Stays at the clock's epoch if no progress window is ever seen; the check of
    // m_bLastJobCancelled then reports that nothing was cancelled.
    auto cancelledAt = std::make_shared<std::chrono::steady_clock::time_point>();
    QTimer poll;
    poll.setInterval(20);
    // StartFinalTrace blocks here, so Cancel has to come from a timer served while it waits.
    // Looking every 20 ms catches the progress window soon after it appears, and stopping the
    // timer sends Cancel once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (m_Workspace.m_pWorkerProgress) {
            *cancelledAt = std::chrono::steady_clock::now();
            m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
            poll.stop();
        }
    });
    poll.start();
    dialog.StartFinalTrace();
    // Measures from the moment Cancel was sent to the return of the call, so the time spent
    // tracing before it doesn't count.
    const auto closedAfter = std::chrono::steady_clock::now() - *cancelledAt;
    EXPECT_TRUE(dialog.m_bLastJobCancelled);
    EXPECT_LT(closedAfter, std::chrono::seconds(1));
    EXPECT_EQ(dialog.m_pResult, nullptr) << "a cancelled job gives no result";
    EXPECT_EQ(Layers(), layers);
    EXPECT_EQ(UndoSteps(), undo);
}

TEST_F(AutotraceDialogTest, ContinuingTwiceGivesOneGroupOfTwoTraces)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 1.0, 1.0);
    Mivo_GetAppSettings().m_bTracePromptContinue = true;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    mivora_test::ScriptedMessageBoxes boxes;
    // The answers are used in order: after the first trace OK goes on to another, after the second
    // NO finishes.
    boxes.Queue({QV_RESULT_OK, QV_RESULT_NO});
    bool chooserAfterFirst = true;
    const int64_t code = RunDialog(dialog, [&](QWidget* w) {
        Click(w, "bOk");
        chooserAfterFirst = w->findChild<QPushButton*>("bAui")->isEnabled();
        Click(w, "bOk");
    });
    EXPECT_EQ(code, int64_t(QV_FourCC("ok  ")));
    EXPECT_FALSE(chooserAfterFirst) << "the first accepted trace fixes the source";
    // The picture and one group make 2; two traces added separately would make 3.
    ASSERT_EQ(Layers(), 2u);
    EXPECT_EQ(LastLayer()->m_Children.size(), 2u);
    // Answering NO ends this run but must not switch off the prompt for later ones.
    EXPECT_TRUE(Mivo_GetAppSettings().m_bTracePromptContinue);
}

TEST_F(AutotraceDialogTest, ImageLayerGroupsThePictureWithACutOutline)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 1.0, 1.0);
    m_Workspace.m_TraceSettings.bAddImageLayer = true;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    RunDialog(dialog, [&](QWidget* w) { Click(w, "bOk"); });
    ASSERT_EQ(Layers(), 2u);
    CQV_MivoObject* group = LastLayer();
    ASSERT_EQ(group->m_Children.size(), 2u);
    EXPECT_EQ(group->m_Children[0]->m_Type, kMivoTypeImage);
    // Starts at a value other than the expected one, so a call that leaves it unset fails the
    // check.
    int32_t type = 0;
    group->m_Children[1]->GetCutDrawType(type);
    EXPECT_EQ(type, 3);
}

TEST_F(AutotraceDialogTest, CloseButtonStoresNeitherSetting)
{
    // Known start values that differ from those set in the dialog, so a stored change can't go
    // unnoticed.
    Mivo_GetAppSettings().m_bTracePromptContinue = false;
    Mivo_GetAppSettings().m_nTraceMps = 7;
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    RunDialog(dialog, [&](QWidget* w) {
        w->findChild<QCheckBox*>("cCon")->setChecked(true);
        dialog.m_nMaskBrushSize = 33;
        dialog.OnClose();
    });
    EXPECT_FALSE(Mivo_GetAppSettings().m_bTracePromptContinue);
    EXPECT_EQ(Mivo_GetAppSettings().m_nTraceMps, 7);
    // The same two edits ended by Cancel. Without this second half the first would also pass if
    // the dialog never stored the settings at all.
    CQV_MivoAutotrace4Dialog second(&m_Workspace);
    RunDialog(second, [&](QWidget* w) {
        w->findChild<QCheckBox*>("cCon")->setChecked(true);
        second.m_nMaskBrushSize = 33;
        Click(w, "bCancel");
    });
    EXPECT_TRUE(Mivo_GetAppSettings().m_bTracePromptContinue) << "Cancel stores both";
    EXPECT_EQ(Mivo_GetAppSettings().m_nTraceMps, 33);
}

TEST_F(AutotraceDialogTest, SavedSvgIsValidAndDrawsLikeTheResult)
{
    PlaceSelectedImage(Fixture("shapes_150dpi.png"), 0.0, 0.0);
    const std::string svg = m_Dir.File("shapes.svg");
    mivora_test::ScriptedFileDialogs panels;
    panels.Queue({svg});
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    RunDialog(dialog, [&](QWidget* w) {
        // Saving comes before OK to show that writing the file leaves the result available for
        // placing.
        Click(w, "bAus");
        Click(w, "bOk");
    });
    ASSERT_EQ(Layers(), 2u) << "an OK after saving still adds the result";
    // xmllint and rsvg-convert must be on the path, as a command that can't be run also gives a
    // non-zero result. The paths are quoted for the shell.
    EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0);
    const std::string png = m_Dir.File("shapes_rsvg.png");
    // At 96 to the inch one pixel is one document unit. This is an ASSERT because the PNG it
    // writes is read next.
    ASSERT_EQ(std::system(("rsvg-convert -d 96 -p 96 -b white -o '" + png + "' '" + svg + "'").c_str()), 0);
    // rsvg draws the file at 96 to the inch with the shape at its top left.
    int rw = 0, rh = 0;
    const std::vector<uint8_t> drawn = PngInk(png, &rw, &rh);
    CQV_MivoObject* result = LastLayer();
    double x = 0, y = 0;
    result->GetPosition(&x, &y);
    const std::vector<uint8_t> ours = DrawBack(result, rw, rh, 96.0, x, y);
    // The shape is only about 167 x 119 pixels at this scale, so edge pixels, which two renderers
    // may round differently, weigh more than in the 150 dpi comparison. Hence the wider bound of 3
    // percent.
    EXPECT_LT(DifferingShare(drawn, ours), 0.03);
}

// Where MIVORA_TEST_SHOTS points, the dialog is kept as a picture to look at.
TEST_F(AutotraceDialogTest, ScreenshotsOfTheModes)
{
    PlaceSelectedImage(Fixture("colours.png"), 0.0, 0.0);
    CQV_MivoAutotrace4Dialog dialog(&m_Workspace);
    std::vector<QImage> shots;
    RunDialog(dialog, [&](QWidget* w) {
        w->show();
        dialog.m_rcCrop = CQV_Rect<long>(20, 15, 140, 100);
        dialog.m_ComboEditMode.SetCurSel(1);
        dialog.OnEditModeChanged();
        dialog.RefreshPreview();
        // The preview trace of the cropped part, drawn over it.
        Click(w, "bAup");
        // Lets pending updates and paints run, so the grabbed picture shows the state just set.
        QApplication::processEvents();
        shots.push_back(w->grab().toImage());
        dialog.m_ComboMode.SetCurSel(1);
        dialog.OnModeChanged();
        QApplication::processEvents();
        shots.push_back(w->grab().toImage());
        // Back to the first mode, so the third picture shows the mask without the colour controls.
        dialog.m_ComboMode.SetCurSel(0);
        dialog.OnModeChanged();
        dialog.m_ComboEditMode.SetCurSel(2);
        dialog.OnEditModeChanged();
        QApplication::processEvents();
        shots.push_back(w->grab().toImage());
        Click(w, "bCancel");
    });
    ASSERT_EQ(shots.size(), 3u);
    // In the order the pictures were taken; the index pairs a name with its shot.
    const char* names[] = {"autotrace_threshold_crop", "autotrace_colours", "autotrace_mask"};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_GT(shots[i].width(), 600);
        // Without the variable nothing is saved, but the size check above still runs, so the modes
        // are exercised on every run.
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            shots[i].save(QString::fromUtf8((std::string(folder) + "/" + names[i] + ".png").c_str()));
    }
}

} // namespace
