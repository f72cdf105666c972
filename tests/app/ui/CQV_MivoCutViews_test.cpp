// The native views of the cut window's tile preview, cut-order preview and
// cut-layers list: what they show of their control and which mouse events reach it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQVNS_MivoCutViews_Impl.h"
#include "app/bridges/CQV_MivoCutOrderWindow.h"
#include "app/bridges/CQV_MivoCutViews.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/ui/cut/CQV_MivoCutPathSorterDialog.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/QV_PaintedControl.h"

namespace cut_views_test {

// Modifier bits as the controls receive them. The tests send Qt modifiers and expect the views to
// translate them: ShiftModifier has to arrive as bit 17 and ControlModifier as bit 20, both
// together as the two bits ORed.
constexpr uint64_t kShift = uint64_t(1) << 17;
constexpr uint64_t kControl = uint64_t(1) << 20;

// One mouse call as a control heard it. Equality covers every field, so comparing two vectors of
// these checks the number of calls, their order, their positions and their flags at once.
struct Event {
    char kind;  // 'd'own, 'g' dragged, 'u'p
    int64_t x, y;
    uint64_t flags;
    bool operator==(const Event& o) const { return kind == o.kind && x == o.x && y == o.y && flags == o.flags; }
};

// A control of the kind these views show: a blue band over yellow, with the band's
// rows counted from the first visible one; it keeps every mouse event it gets.
class RecordingControl : public CQV_ControlScrollViewContent, public QV_PaintedControl {
public:
    // At 1000 rows the content is far taller than the 150-row scroll view, which leaves 850 rows
    // to scroll, so a position of 300 is within range.
    void GetContentSize(double* w, double* h) const override
    {
        *w = 200;
        *h = 1000;
    }
    // Yellow fills everything first, then the band covers rows 20 to 39. Its width of 400 is more
    // than either host view has, so a test may probe any column.
    void Draw(cairo_t* cr) override
    {
        cairo_set_source_rgb(cr, 1, 1, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 0, 20, 400, 20);
        cairo_fill(cr);
    }
    void OnMouseDown(int64_t x, int64_t y, uint64_t f) override { m_Events.push_back({'d', x, y, f}); }
    void OnMouseDragged(int64_t x, int64_t y, uint64_t f) override { m_Events.push_back({'g', x, y, f}); }
    void OnMouseUp(int64_t x, int64_t y, uint64_t f) override { m_Events.push_back({'u', x, y, f}); }
    std::vector<Event> m_Events;
};

// Binds through the layers-list function, which takes the scroll view. Attach returns that
// function's result, so a test can see a refusal.
class LayersControl : public RecordingControl {
public:
    bool Attach(QV_NATIVE_VIEW view) override { return QV_AttachCutLayersView(this, view); }
};

// Same recorder, bound through the tile preview's function, which takes the preview view itself
// and not a scroll view.
class TilePreviewControl : public RecordingControl {
public:
    bool Attach(QV_NATIVE_VIEW view) override { return QV_AttachCutTilesPreviewView(this, view); }
};

// Sends one left-button event straight to the view, in the view's own coordinates. As Qt does for
// real input, a move names no button but reports the left one as held, while a release names the
// left button and reports none held. sendEvent returns after the handlers have run, so the
// recorded events can be checked right away.
void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &event);
}

// The limits leave some room around pure blue, so slight colour changes in grabbing or scaling do
// not fail a test.
bool IsBlue(QRgb p)
{
    return qBlue(p) > 230 && qRed(p) < 30 && qGreen(p) < 30;
}

bool IsYellow(QRgb p)
{
    return qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) < 30;
}

// The pictures go to the folder named by the environment variable if it is set, otherwise to the
// caller's temporary folder. The caller has to keep temp alive until its picture is saved.
std::string ShotFolder(mivora_test::TempDir& temp)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    return folder ? std::string(folder) : temp.path;
}

// The layers list in a scroll view of 200 x 150, scrolled by 300 pixels.
struct LayersHost {
    // Stays the first member: members are built in order of declaration, and a QWidget needs the
    // QApplication to exist.
    QApplication* app = QV_TestQtApp();
    QWidget window;
    CQVNS_NSScrollView* area = nullptr;
    CQV_ControlScrollView scroll;
    LayersControl control;

    // Links the scroll view and its C++ wrapper in both directions, then gives the control to the
    // wrapper. The control has no layers view yet; each test binds it with Attach, so the result
    // can be checked.
    LayersHost()
    {
        window.resize(220, 170);
        area = new CQVNS_NSScrollView(&window);
        area->setGeometry(10, 10, 200, 150);
        scroll.Attach(area);
        scroll.SetOwnsImpl();
        area->SetCPPControl(&scroll);
        control.AttachToScrollView(&scroll);
        window.show();
    }
    // Gives null if the bound native view is of another class, so tests assert on it before use.
    CQVNS_MivoCutLayersNSView* View() const
    {
        return dynamic_cast<CQVNS_MivoCutLayersNSView*>(static_cast<QWidget*>(control.GetNativeView()));
    }
};

TEST(MivoCutViews, TheLayersListGetsTheMouseInClipViewPixelsWithItsModifiers)
{
    LayersHost host;
    ASSERT_TRUE(host.control.Attach(host.area));
    EXPECT_FALSE(host.control.Attach(host.area)) << "a bound control is not bound again";
    CQVNS_MivoCutLayersNSView* view = host.View();
    ASSERT_NE(view, nullptr);
    // The document takes its height from the control's content size before the scroll, since a
    // scroll position is limited by the document's height.
    host.scroll.UpdateDocumentSize();
    host.scroll.ScrollTo(0, 300);
    QApplication::processEvents();
    ASSERT_EQ(host.area->GetScrollPos().y(), 300);

    // View pixels, 300 below the top of the document; the list hears them 300 higher.
    Mouse(view, QEvent::MouseButtonPress, QPoint(30, 340), Qt::ShiftModifier);
    Mouse(view, QEvent::MouseMove, QPoint(35, 360), Qt::ShiftModifier | Qt::ControlModifier);
    Mouse(view, QEvent::MouseButtonRelease, QPoint(36, 361));
    // Rows 340, 360 and 361 less the 300 scrolled give 40, 60 and 61; columns are unchanged. The
    // release carries no modifiers and must report 0, so flags come from each event and are not
    // kept from the press.
    const std::vector<Event> expected = {{'d', 30, 40, kShift}, {'g', 35, 60, kShift | kControl}, {'u', 36, 61, 0}};
    EXPECT_EQ(host.control.m_Events, expected);

    // The band the list draws at its top stays at the top of what is seen.
    const QImage seen = host.window.grab().toImage();
    // The scroll view sits at (10, 10) in the window, so this is row 30 of the visible part,
    // inside the band. Had the band moved with the document, it would be 300 rows higher and out
    // of sight.
    EXPECT_TRUE(IsBlue(seen.pixel(10 + 50, 10 + 30)));
    EXPECT_TRUE(IsYellow(seen.pixel(10 + 50, 10 + 100)));
    mivora_test::TempDir temp;
    EXPECT_TRUE(seen.save(QString::fromStdString(ShotFolder(temp) + "/cut_layers_view.png")));
}

TEST(MivoCutViews, ADisabledLayersListHandsTheMouseOnToTheWindow)
{
    LayersHost host;
    ASSERT_TRUE(host.control.Attach(host.area));
    CQVNS_MivoCutLayersNSView* view = host.View();
    ASSERT_NE(view, nullptr);
    // Disabling changes the view's own flag and leaves Qt's enabled state alone, which the next
    // two checks tell apart.
    host.control.Enable(false);
    EXPECT_FALSE(view->IsNSEnabled());
    EXPECT_TRUE(view->isEnabled()) << "the list still scrolls and draws";
    Mouse(view, QEvent::MouseButtonPress, QPoint(30, 40));
    Mouse(view, QEvent::MouseMove, QPoint(30, 50));
    Mouse(view, QEvent::MouseButtonRelease, QPoint(30, 50));
    EXPECT_TRUE(host.control.m_Events.empty());
    EXPECT_TRUE(IsBlue(view->GrabVisible().pixel(50, 30)));
    host.control.Enable(true);
    Mouse(view, QEvent::MouseButtonPress, QPoint(30, 40));
    // Exactly one event: the press after enabling. Those sent while disabled are not delivered
    // late.
    EXPECT_EQ(host.control.m_Events.size(), 1u);
}

TEST(MivoCutViews, TheTilePreviewGetsItsOwnPixelsAndTheModifiers)
{
    QV_TestQtApp();
    QWidget window;
    window.resize(260, 200);
    auto* view = new CQVNS_MivoCutTilesPreviewNSView(&window);
    view->setGeometry(20, 10, 220, 180);
    TilePreviewControl control;
    QScrollArea area;
    // The refused attempt must leave the control unbound, because the same control is attached to
    // the right view next.
    EXPECT_FALSE(control.Attach(&area)) << "the preview is no scroll content";
    ASSERT_TRUE(control.Attach(view));
    window.show();
    QApplication::processEvents();
    Mouse(view, QEvent::MouseButtonPress, QPoint(70, 90), Qt::ShiftModifier);
    Mouse(view, QEvent::MouseMove, QPoint(75, 95));
    Mouse(view, QEvent::MouseButtonRelease, QPoint(75, 95));
    const std::vector<Event> expected = {{'d', 70, 90, kShift}, {'g', 75, 95, 0}, {'u', 75, 95, 0}};
    EXPECT_EQ(control.m_Events, expected);
    EXPECT_TRUE(view->hasFocus()) << "a press makes it the focus";
    const QImage seen = window.grab().toImage();
    EXPECT_TRUE(IsBlue(seen.pixel(20 + 100, 10 + 30)));
    EXPECT_TRUE(IsYellow(seen.pixel(20 + 100, 10 + 100)));
    mivora_test::TempDir temp;
    EXPECT_TRUE(seen.save(QString::fromStdString(ShotFolder(temp) + "/cut_tile_preview_view.png")));
}

// The cut-order window's preview is a view of its own class, shows the control's
// drawing of the paths and passes no mouse on.
TEST(MivoCutViews, TheCutOrderPreviewShowsThePathsItsControlDraws)
{
    QV_TestQtApp();
    // Owns the shapes, while the job holds plain pointers to them. Declared before the job list
    // and the dialog, so it is destroyed after both.
    std::vector<std::unique_ptr<CQV_MivoObject>> objects;
    CUT_JOB_LIST jobs;
    CUT_JOB* job = CUT_JOB::Init(0);
    job->m_Name = "Black";
    for (int i = 0; i < 2; ++i) {
        auto shape = std::make_unique<CQV_MivoObjectShape>();
        // Two squares with left edges at 20 and 320, both spanning 20 to 220 vertically.
        shape->m_PathList.AddRect(CQV_Rect<double>(20 + 300 * i, 20, 220 + 300 * i, 220));
        job->m_Objects.push_back(shape.get());
        objects.push_back(std::move(shape));
    }
    jobs.Add(job);
    CQV_MivoData data(nullptr);
    CQV_MivoCutPathSorterDialog dialog(&data, &jobs);
    bool checked = false;
    mivora_test::TempDir temp;
    const std::string folder = ShotFolder(temp);
    // Queued before DoModal, which blocks, so the checks run inside the dialog's event loop.
    // Capturing by reference works because the locals outlive that call.
    QTimer::singleShot(0, [&] {
        QWidget* w = dialog.GetDialogImpl() ? dialog.GetDialogImpl()->GetWidget() : nullptr;
        ASSERT_NE(w, nullptr);
        w->resize(900, 640);
        QApplication::processEvents();
        auto* view = dynamic_cast<CQVNS_MivoControlCutOrderPreviewNSView*>(
            static_cast<QWidget*>(dialog.m_controlPreview.GetNativeView()));
        ASSERT_NE(view, nullptr);
        view->grab();  // the preview takes its size at its first paint
        dialog.m_controlPreview.ShowBase();
        const QImage seen = view->Render().convertToFormat(QImage::Format_RGB32);
        CQV_MivoControlCutPathSorterPreview& preview = dialog.m_controlPreview;
        // Each square's left edge, where the control put it.
        for (int i = 0; i < 2; ++i) {
            const double scale = preview.m_ObjectPreview.m_Scale;
            const int x = int((20 + 300 * i + preview.m_ObjectPreview.m_OffsetX) * scale);
            // Height 120 is the middle of each square, so the probe meets the left edge away from
            // the corners. With a scale of 0.5 and an offset of 10, the second edge would be
            // looked for at x = (320 + 10) * 0.5 = 165.
            const int y = int((120 + preview.m_ObjectPreview.m_OffsetY) * scale);
            int ink = 0;
            // Looks at five pixels across the edge, since truncation to int and the line's
            // smoothing can shift the dark pixel a little.
            for (int dx = -2; dx <= 2; ++dx)
                ink += qGray(seen.pixel(x + dx, y)) < 200;
            EXPECT_GT(ink, 0) << "square " << i;
        }
        const QImage before = view->Render();
        Mouse(view, QEvent::MouseButtonPress, QPoint(40, 40));
        Mouse(view, QEvent::MouseButtonRelease, QPoint(40, 40));
        EXPECT_EQ(view->Render(), before);
        EXPECT_TRUE(w->grab().save(QString::fromStdString(folder + "/cut_order_preview_view.png")));
        checked = true;
        // Sent last, since everything above needs the open dialog and its widget.
        dialog.OnCommand(QV_FourCC("not!"), nullptr);
    });
    dialog.DoModal(QV_GetAppInstance(), CQV_MivoCutPathSorterDialog::kController, nullptr,
                   CQV_MivoCutPathSorterDialog::kDialogNumber, nullptr);
    // A failed ASSERT leaves only the callback, so this confirms that it ran to its end.
    EXPECT_TRUE(checked);
}

} // namespace cut_views_test
