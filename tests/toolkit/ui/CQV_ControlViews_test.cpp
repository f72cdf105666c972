/*
 * Checks the simpler controls against the Qt widgets they wrap: group boxes, scroll views,
 * sliders, labels, links, images, split bars, progress bars and steppers. Most tests load a dialog
 * from resources, whose OnInitDialog binds control members to widgets by tag; a test then acts
 * through the control and reads the native widget, or the other way round. Others attach a control
 * to a bare widget, or leave it unattached to pin down its default answers. Small subclasses and
 * delegates record what the controls report back.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>

#include <cstring>
#include <vector>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlGroupBox.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlScrollView.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlSplitBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/QV_KeyNames.h"

namespace {

// Content of a fixed size: rows of the scroll view's vertical step, or pixels.
class SizedContent : public CQV_ControlScrollViewContent {
public:
    void GetContentSize(double* pWidth, double* pHeight) const override
    {
        *pWidth = m_Width;
        *pHeight = m_Height;
    }
    void OnScrolled(int64_t, int64_t) override
    {
        // The position is read back from the scroll view instead of taken from the arguments, so a
        // test can tell that the view already reports the new position when it notifies its
        // content.
        ++m_Scrolled;
        GetScrollPos(&m_SeenX, &m_SeenY);
    }
    double m_Width = 0;
    double m_Height = 0;
    int m_Scrolled = 0;
    // -1 is no valid position, so it shows that no scroll has been reported yet.
    int64_t m_SeenX = -1;
    int64_t m_SeenY = -1;
};

// Keeps the points of the drags that Drag() passes on, so a test can see which ones were dropped.
class RecordingSplitBar : public CQV_ControlSplitBar {
public:
    void OnDragHandler(CQV_Control*, int64_t x, int64_t y) override { m_Drags.push_back({x, y}); }
    std::vector<std::pair<int64_t, int64_t>> m_Drags;
};

class ViewsDialog : public CQV_Dialog {
public:
    // Each tag names a widget in the loaded dialog, and attaching gives the member its native
    // view. The split bar "sSpl" is not bound here, because its attach is expected to return false
    // and has a test of its own.
    bool OnInitDialog() override
    {
        AttachControl(QV_NameToTag("gBox"), &m_Box);
        AttachControl(QV_NameToTag("sVew"), &m_Scroll);
        AttachControl(QV_NameToTag("sLid"), &m_Slider);
        AttachControl(QV_NameToTag("tTxt"), &m_Text);
        AttachControl(QV_NameToTag("lLnk"), &m_Link);
        AttachControl(QV_NameToTag("iPrv"), &m_Image);
        return true;
    }
    QWidget* Widget() const { return GetDialogImpl()->GetWidget(); }

    CQV_ControlGroupBox m_Box;
    CQV_ControlScrollView m_Scroll;
    CQV_ControlSlider m_Slider;
    CQV_ControlTextViewBox m_Text;
    CQV_ControlStaticLink m_Link;
    CQV_ControlImage m_Image;
};

// Every test gets its own freshly loaded dialog, so it may resize, disable or restyle widgets
// without restoring them.
class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        ASSERT_TRUE(m_Dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_ViewsController", nullptr, 0));
        m_Dialog.ShowWindow(true);
    }
    ViewsDialog m_Dialog;
};

TEST_F(ViewsTest, DisablingAViewReachesControlsAtAnyDepth)
{
    QWidget* root = m_Dialog.Widget();
    QV_DisableSubviews(root, true);
    EXPECT_FALSE(root->findChild<QLineEdit*>("eSix")->isEnabled()) << "inside a box and a tab page";
    EXPECT_FALSE(root->findChild<QCheckBox*>("cOne")->isEnabled());
    EXPECT_TRUE(root->findChild<QGroupBox*>("gBox")->isEnabled()) << "containers are walked, not changed";
    QV_DisableSubviews(root, false);

    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<const char*> disabled;
    };
    // The four ways to choose widgets differ in their bounds. Start and end are both included, so
    // 5 to 7 takes in three widgets. The range form takes a first tag and a count, so 6 + 2 means
    // tags 6 and 7. The set takes just the listed tags, and the type filter leaves the check box
    // alone because QCheckBox does not derive from QPushButton.
    const Case cases[] = {
        {"tags 5 to 7", [root] { QV_DisableSubviewsStartEnd(root, true, 5, 7); }, {"cOne", "eSix", "bSev"}},
        {"tag range 6 + 2", [root] { QV_DisableSubviewsInTagRange(root, true, 6, 2); }, {"eSix", "bSev"}},
        {"tag set", [root] { QV_DisableSubviewsWithTags(root, true, {5, 8}); }, {"cOne", "bEig"}},
        {"buttons", [root] { QV_DisableSubviewsOfType(root, true, &QPushButton::staticMetaObject); },
         {"bSev", "bEig"}},
    };
    for (const Case& c : cases) {
        c.run();
        for (const char* name : {"cOne", "eSix", "bSev", "bEig"}) {
            // A widget should stay enabled when its name is not in the case's list. The names are
            // C strings, so strcmp compares their text where == would compare addresses.
            const bool expected = std::find_if(c.disabled.begin(), c.disabled.end(), [name](const char* n) {
                                      return std::strcmp(n, name) == 0;
                                  }) == c.disabled.end();
            EXPECT_EQ(root->findChild<QWidget*>(name)->isEnabled(), expected) << c.name << ": " << name;
        }
        // Enables everything again, so that one case does not leak into the next.
        QV_DisableSubviews(root, false);
    }
}

TEST_F(ViewsTest, ScrollRangesPositionsAndRows)
{
    SizedContent content;
    // From here on the scroll view asks this object for its size and tells it about scrolling.
    content.AttachToScrollView(&m_Dialog.m_Scroll);
    EXPECT_EQ(m_Dialog.m_Scroll.GetContent(), &content);
    auto* area = static_cast<QScrollArea*>(m_Dialog.m_Scroll.GetNativeView());
    // With a fixed size, no scroll bars and no frame, the viewport is exactly 150 by 110, which
    // the numbers below rely on.
    area->setFixedSize(150, 110);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    // Lets Qt deliver the pending layout and resize events before sizes are read.
    QApplication::processEvents();

    // Smaller than the visible part: no range, the document is the visible size.
    content.m_Width = 50;
    content.m_Height = 40;
    m_Dialog.m_Scroll.UpdateDocumentSize();
    int64_t rx = -1, ry = -1;
    m_Dialog.m_Scroll.GetScrollRange(&rx, &ry);
    EXPECT_EQ(rx, 0);
    EXPECT_EQ(ry, 0);
    EXPECT_EQ(area->widget()->size(), area->viewport()->size());

    // Pixels: positions are clamped to the range, and the content sees the target.
    content.m_Width = 400;
    content.m_Height = 500;
    m_Dialog.m_Scroll.UpdateDocumentSize();
    // The vertical range is 500 - 110 = 390, so 1000 becomes 390 and -20 becomes 0. The content is
    // told the clamped 390, not the requested 1000.
    m_Dialog.m_Scroll.ScrollTo(-20, 1000);
    int64_t x = -1, y = -1;
    m_Dialog.m_Scroll.GetScrollPos(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 500 - 110);
    EXPECT_EQ(content.m_SeenY, 500 - 110);

    // Rows of 20: 110 visible pixels count 4 rows; 12 rows leave a range of 8.
    m_Dialog.m_Scroll.SetSteps(1, 20);
    // The height now counts rows. UpdateDocumentSize is not called after this change, yet the
    // range follows it, so GetScrollRange takes the size from the content at each call.
    content.m_Height = 12;
    EXPECT_EQ(m_Dialog.m_Scroll.GetScrollRange(&rx, &ry), 4);
    EXPECT_EQ(ry, 8);
    area->setFixedSize(150, 100);
    QApplication::processEvents();
    // The return value is the number of visible rows. A height of 100 is an exact multiple of 20
    // and counts 5 rows, leaving 12 - 5 = 7. The taller 110 counted only 4, so a height that is no
    // multiple of the step can count fewer rows than a smaller one that is.
    EXPECT_EQ(m_Dialog.m_Scroll.GetScrollRange(&rx, &ry), 5);
    EXPECT_EQ(ry, 7);
}

TEST_F(ViewsTest, ContentViewsConvertMousePoints)
{
    auto* area = static_cast<CQVNS_NSScrollView*>(m_Dialog.m_Scroll.GetNativeView());
    auto* content = new CQVNS_NSScrollContentView;
    content->resize(600, 600);
    // The scroll area takes ownership of the widget, so the test does not delete it.
    area->setWidget(content);
    area->AssignNSScrollContentView(content);
    area->setFixedSize(150, 120);
    QApplication::processEvents();
    area->horizontalScrollBar()->setValue(30);
    area->verticalScrollBar()->setValue(40);
    // Both conversions start from window coordinates. The document point (100, 100) comes back
    // unchanged, while the clip view point is reduced by the scroll offsets: 100 - 30 = 70 and 100
    // - 40 = 60.
    const QPoint inWindow = content->mapTo(content->window(), QPoint(100, 100));
    EXPECT_EQ(content->GetMouseLocationInDocumentView(inWindow), QPoint(100, 100));
    EXPECT_EQ(content->GetMouseLocationInClipView(inWindow), QPoint(70, 60));
}

TEST_F(ViewsTest, ImagesAreFittedAndCentred)
{
    struct Case {
        const char* name;
        int64_t w, h;
        uint64_t mode;
        QV_RECT expected;
    };
    // The image control is 200 by 100. A 50 by 50 picture is centred at left (200 - 50) / 2 = 75
    // and top 25. A 400 by 100 one is halved to 200 by 50, again with top 25. Filling the width
    // would make the square 200 by 200, so the height limit brings it down to 100 by 100 with left
    // 50.
    const Case cases[] = {
        {"small stays natural", 50, 50, 0, QV_RECT(75, 25, 125, 75)},
        {"wide shrinks to the width", 400, 100, 0, QV_RECT(0, 25, 200, 75)},
        {"fill width, then the height limit", 50, 50, QV_IMAGE_FILL_WIDTH, QV_RECT(50, 0, 150, 100)},
    };
    for (const Case& c : cases) {
        QV_RECT r;
        // FitImage fills in the rectangle and also returns its bottom edge.
        const int64_t bottom = m_Dialog.m_Image.FitImage(&r, c.w, c.h, c.mode);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(bottom, c.expected.bottom) << c.name;
    }
    // Drawn: the picture over the background, centred.
    CQV_Image red;
    ASSERT_TRUE(red.Create(50, 50, 24));
    red.FillPacked(0xFF0000FFu);
    m_Dialog.m_Image.SetBackground(CQV_Color(0.0, 1.0, 0.0));
    ASSERT_TRUE(m_Dialog.m_Image.SetImage(red, 0));
    auto* label = static_cast<QLabel*>(m_Dialog.m_Image.GetNativeView());
    QImage shown = label->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 100));
    // The picture covers 75 to 125 across and 25 to 75 down, so the centre shows it and (10, 10)
    // shows the background.
    EXPECT_EQ(QColor(shown.pixel(100, 50)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(0, 255, 0));
}

TEST_F(ViewsTest, LabelsLinksAndTextViews)
{
    CQV_ControlStaticText unattached;
    // With no widget, setting a text fails but clearing counts as done.
    EXPECT_FALSE(unattached.SetText("x", false));
    EXPECT_TRUE(unattached.Clear());

    auto* link = static_cast<QLabel*>(m_Dialog.m_Link.GetNativeView());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    int clicks = 0;
    // The lambda captures nothing, so it reaches the local counter through a static pointer.
    static int* s_pClicks = nullptr;
    s_pClicks = &clicks;
    m_Dialog.m_Link.m_OnClick.AddHandler(QV_NewDelegate<CQV_ControlStaticLink*>([](CQV_ControlStaticLink*) { ++*s_pClicks; }));
    m_Dialog.m_Link.OnClick();
    EXPECT_EQ(clicks, 1) << "without an address the link tells its listeners";
    EXPECT_FALSE(m_Dialog.m_Link.SetUrl(nullptr));
    EXPECT_TRUE(m_Dialog.m_Link.SetUrl("file:///etc/passwd"));
    // Null is refused whether or not an address is set, and a stored address survives it.
    EXPECT_FALSE(m_Dialog.m_Link.SetUrl(nullptr));
    EXPECT_STREQ(m_Dialog.m_Link.GetUrl(), "file:///etc/passwd");
    // With an address the link opens it (never a local file) and fires nothing.
    m_Dialog.m_Link.OnClick();
    EXPECT_EQ(clicks, 1);
    // The call reports success although the label keeps its text, so the result does not tell
    // whether the text changed.
    EXPECT_TRUE(m_Dialog.m_Link.SetText("ignored", false));
    EXPECT_EQ(link->text(), "Visit");

    EXPECT_TRUE(m_Dialog.m_Text.SetText("line one\nline two", false));
    CQV_String text;
    EXPECT_TRUE(m_Dialog.m_Text.GetText(&text));
    EXPECT_STREQ(text.GetString(), "line one\nline two");
    m_Dialog.m_Text.Enable(false);
    // Disabling a text view takes away its interaction flags, so the text can be neither selected
    // nor edited.
    EXPECT_EQ(static_cast<QTextEdit*>(m_Dialog.m_Text.GetNativeView())->textInteractionFlags(), Qt::NoTextInteraction);
    m_Dialog.m_Text.Show(false);
    EXPECT_TRUE(static_cast<QWidget*>(m_Dialog.m_Text.GetNativeView())->isHidden());
    EXPECT_TRUE(m_Dialog.m_Box.SetTitle("Settings"));
    EXPECT_EQ(static_cast<QGroupBox*>(m_Dialog.m_Box.GetNativeView())->title(), "Settings");
}

TEST_F(ViewsTest, LabelMadeInCodeShowsNumbers)
{
    CQV_ControlStaticText label;
    ASSERT_TRUE(label.CreateWithTextId(&m_Dialog, QV_NameToTag("lNew"), QV_RECT(5, 5, 120, 25), 0));
    label.SetOwnsImpl();
    auto* view = static_cast<QLabel*>(label.GetNativeView());
    ASSERT_NE(view, nullptr);
    // The tag given at creation also makes the new label findable like the widgets loaded with the
    // dialog.
    EXPECT_EQ(QV_FindTaggedWidget(m_Dialog.Widget(), QV_NameToTag("lNew")), view);
    // The 2 sets the decimals: 3.14159 is shown as 3.14.
    label.SetDouble(0, 2, false, 3.14159);
    EXPECT_EQ(view->text(), "3.14");
    label.SetInt(-42);
    EXPECT_EQ(view->text(), "-42");
    label.SetTextFormat(false, "%s-%d", "size", 7);
    EXPECT_EQ(view->text(), "size-7");
}

TEST_F(ViewsTest, SliderKeepsItsPositionBeforeAndAfterAttaching)
{
    CQV_ControlSlider loose;
    // Without a native slider the control remembers the position itself.
    loose.SetPos(12, false);
    EXPECT_EQ(loose.GetPos(), 12);
    auto* slider = static_cast<QSlider*>(m_Dialog.m_Slider.GetNativeView());
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(m_Dialog.m_Slider.SetRange(0, 50, false));
    m_Dialog.m_Slider.SetPos(30, true);
    EXPECT_EQ(slider->value(), 30);
    // Moving the widget directly, as a user would, must show in GetPos, so the control may not
    // answer with the 30 set before.
    slider->setValue(44);
    EXPECT_EQ(m_Dialog.m_Slider.GetPos(), 44);
}

TEST_F(ViewsTest, SplitBarLoadsItsImagesAndHandsOnDrags)
{
    RecordingSplitBar bar;
    // A false result here does not mean the bar is unbound: its thickness and native view are in
    // place and are used below.
    ASSERT_TRUE(m_Dialog.AttachControl(QV_NameToTag("sSpl"), &bar) == false)
        << "a missing disabled-ridges picture fails the set-up";
    EXPECT_EQ(bar.GetThickness(), 7);
    auto* view = static_cast<CQVNS_NSSplitBarView*>(bar.GetNativeView());
    ASSERT_NE(view, nullptr);
    // The pictures loaded before the missing one still draw the bar.
    bar.SetOrientation(0);
    view->resize(60, 9);
    QImage drawn = view->RenderBar();
    ASSERT_FALSE(drawn.isNull());
    // The middle of the 60 by 9 bar has the colour of the loaded picture, not the plain blue
    // checked next.
    EXPECT_EQ(QColor(drawn.pixel(30, 4)), QColor(250, 250, 250));
    // Without pictures the view shows its plain blue and cyan.
    QImage plain = view->DrawBgLayer();
    EXPECT_EQ(QColor(plain.pixel(0, 0)), QColor(0, 0, 255));

    EXPECT_FALSE(bar.IsDragging());
    // Drags count only between BeginDrag and EndDrag. The calls with x = 1 and x = 11 fall outside
    // and are dropped, which leaves just {10, 2}.
    bar.Drag(&bar, 1, 1);
    EXPECT_TRUE(bar.m_Drags.empty());
    bar.BeginDrag(nullptr, 3);
    bar.Drag(&bar, 10, 2);
    bar.EndDrag();
    bar.Drag(&bar, 11, 2);
    EXPECT_EQ(bar.m_Drags, (std::vector<std::pair<int64_t, int64_t>>{{10, 2}}));
}

TEST_F(ViewsTest, SplitBarMadeInCodeKeepsItsView)
{
    RecordingSplitBar bar;
    ASSERT_TRUE(bar.CreateInDialog(&m_Dialog, m_Dialog.GetDialogImpl(), QV_RECT(0, 0, 7, 80)));
    auto* view = static_cast<QWidget*>(bar.GetNativeView());
    ASSERT_NE(view, nullptr);
    // The view becomes a child of the dialog's widget, so Qt deletes it together with that widget.
    EXPECT_EQ(view->parentWidget(), m_Dialog.Widget());
    EXPECT_EQ(view->size(), QSize(7, 80));
}

TEST(SimpleControls, ProgressBarsUrlsScrollBarsAndKeyNames)
{
    QV_TestApp();
    // Declared before the control, so the control is destroyed while the widget still exists.
    QProgressBar native;
    CQV_ControlProgressBar bar;
    ASSERT_TRUE(bar.Attach(&native));
    // No dialog frees this bridge: the control does.
    bar.SetOwnsImpl();
    bar.SetRange(0, 250, false);
    // Complete jumps to the top of the range, 250, and StepBack then takes one off.
    bar.Complete();
    EXPECT_EQ(bar.GetPos(), 250);
    bar.StepBack();
    EXPECT_EQ(native.value(), 249);
    EXPECT_EQ(bar.GetMax(), 250);
    CQV_ControlProgressBar loose;
    EXPECT_EQ(loose.GetPos(), 0);
    EXPECT_FALSE(loose.Create(nullptr, 0, QV_RECT(), nullptr));

    CQV_ControlUrl url;
    EXPECT_FALSE(url.OpenUrl()) << "no link";
    EXPECT_TRUE(url.SetUrl("ftp://example.com/x"));
    EXPECT_FALSE(url.SetUrl(nullptr));
    EXPECT_STREQ(url.GetUrl(), "ftp://example.com/x");
    // The address was accepted when it was set; the scheme is checked on opening. SetUrl returning
    // true therefore does not mean that OpenUrl will work.
    EXPECT_FALSE(url.OpenUrl()) << "only web addresses are opened";
    EXPECT_TRUE(QV_IsWebAddress("https://example.com"));
    EXPECT_FALSE(QV_IsWebAddress("javascript:alert(1)"));

    CQV_ControlScrollBar scroll;
    // Without a native scroll bar, setting the flag fails while clearing it succeeds.
    EXPECT_FALSE(scroll.SetFlag(true));
    EXPECT_TRUE(scroll.SetFlag(false));
    EXPECT_EQ(scroll.GetPageStep(), 10);
    EXPECT_FALSE(scroll.CreateWithTextId(nullptr, 1, QV_RECT(), 0));

    struct Key {
        unsigned int code;
        const char* name;
    };
    for (const Key& k : {Key{0x24, "Return"}, Key{0x3A, "Option"}, Key{0x79, "Page Down"}, Key{0x7E, "Up Arrow"}}) {
        char buffer[32] = "";
        EXPECT_TRUE(QV_GetKeyName(k.code, buffer, sizeof buffer));
        EXPECT_STREQ(buffer, k.name);
    }
    char untouched[32] = "before";
    // A code without a name returns false and leaves the caller's buffer as it was.
    EXPECT_FALSE(QV_GetKeyName(0x35, untouched, sizeof untouched));
    EXPECT_STREQ(untouched, "before");
    EXPECT_EQ(QV_KeyCodeFromQtKey(Qt::Key_F1), 0x7Au);
    // 0xFFFF is the answer for a Qt key that has no code here.
    EXPECT_EQ(QV_KeyCodeFromQtKey(Qt::Key_Escape), 0xFFFFu);
}

} // namespace

namespace {

// Uses a bare QSlider without a dialog. The native slider is declared first so that it outlives
// the control attached to it.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        ASSERT_TRUE(m_Slider.Attach(&m_Native));
        m_Slider.SetOwnsImpl();
    }
    QSlider m_Native;
    CQV_ControlSlider m_Slider;
};

TEST_F(SliderTest, NativeSliderKeepsThePositionInRange)
{
    m_Slider.SetRange(0, 255, false);
    long lo = -1, hi = -1;
    m_Slider.GetRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
    // A position beyond the range is clamped, not refused: 300 becomes 255.
    m_Slider.SetPos(300, false);
    EXPECT_EQ(m_Slider.GetPos(), 255);
    m_Slider.SetPos(0, false);
    // OffsetPos returns the position reached, which is clamped as well: one below 0 stays 0.
    EXPECT_EQ(m_Slider.OffsetPos(-1), 0);
    EXPECT_EQ(m_Slider.OffsetPos(5), 5);
}

TEST_F(SliderTest, BuddyTextFollowsWhatIsAttached)
{
    CQV_String text("untouched");
    m_Slider.SetBuddyText("12");
    // With no buddy the call succeeds but leaves the text alone, so true does not mean that a text
    // was read. A label that has no widget makes it fail instead.
    EXPECT_TRUE(m_Slider.GetBuddyText(&text)) << "no buddy at all";
    EXPECT_STREQ(text.GetString(), "untouched");
    CQV_ControlStaticText label;
    m_Slider.m_pBuddyLabel = &label;
    EXPECT_FALSE(m_Slider.GetBuddyText(&text));
    EXPECT_STREQ(text.GetString(), "untouched");
    CQV_ControlEditBox box;
    m_Slider.m_pBuddyEdit = &box;
    m_Slider.SetBuddyStoredText("42");
    // The edit box has no widget here either, yet it keeps the stored text and hands it back.
    EXPECT_STREQ(box.GetStoredText().GetString(), "42");
    m_Slider.SetBuddyStoredText("");
    EXPECT_FALSE(m_Slider.GetBuddyText(&text));
}

// Reads the step from the stepper, not from an argument, so the stepper has to store the value
// before it calls its delegates.
struct StepCounter {
    void OnStep(CQV_ControlStepper* p) { seen.push_back(p->m_LastStep); }
    std::vector<intptr_t> seen;
};

TEST(StepperTest, StepKeepsTheValueAndTellsDelegates)
{
    CQV_ControlStepper stepper;
    stepper.Step(-1);
    EXPECT_EQ(stepper.m_LastStep, -1) << "kept without delegates";
    StepCounter counter;
    stepper.m_OnStep.AddHandler(QV_NewDelegate(&counter, &StepCounter::OnStep));
    stepper.Step(1);
    // The earlier -1 is not replayed: a delegate hears only the steps made after it was added.
    EXPECT_EQ(counter.seen, (std::vector<intptr_t>{1}));
}

} // namespace

TEST(ScrollViewMadeInCode, TheFlippedClipOptionInstallsTheClipView)
{
    QV_TestApp();
    const QV_RECT rect(0, 0, 100, 80);
    CQVNS_NSScrollView_Impl flipped;
    // These options together replace the area's viewport with the clip view and keep the vertical
    // scroll bar on. The view made with 0 below keeps an ordinary viewport, which shows that the
    // options cause the change.
    ASSERT_TRUE(flipped.CreateScrollView(rect, 8 | 2));
    ASSERT_NE(flipped.Area(), nullptr);
    EXPECT_NE(dynamic_cast<CQVNS_NSClipView*>(flipped.Area()->viewport()), nullptr);
    EXPECT_EQ(flipped.Area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    CQVNS_NSScrollView_Impl plain;
    ASSERT_TRUE(plain.CreateScrollView(rect, 0));
    EXPECT_EQ(dynamic_cast<CQVNS_NSClipView*>(plain.Area()->viewport()), nullptr);
}
