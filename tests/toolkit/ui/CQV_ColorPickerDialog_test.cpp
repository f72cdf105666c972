/*
 * Operates the colour picker, its two panes and the colour button as a user would. Widgets are
 * found by four-character tag and given mouse events or values, plus the signals Qt doesn't send
 * for changes made in code; results are read from members, texts and rendered pixels. Custom
 * colours and the palette set are global, so fixtures set them before a dialog opens. Packed
 * colours keep red in the low byte and Qt's pixels keep it in the high one: red is 0x0000FF in the
 * first and 0xFF0000 in the second.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_ColorPickerData.h"
#include "toolkit/ui/CQV_ColorPickerDialog.h"

namespace {

// The tag of the pressed button is also the value DoModal returns, hence the signed 64-bit form.
constexpr int64_t kOk = int64_t(QV_FourCC("ok  "));
constexpr int64_t kCancel = int64_t(QV_FourCC("not!"));
constexpr const char* kSliderTagNames[4] = {"lCoC", "lCoM", "lCoY", "lCoK"};

// Searches below the given dialog's own widget. The panes are dialogs too, so a control can be
// looked up from the picker or from its pane.
QWidget* Tagged(CQV_Dialog& dialog, const char* tag)
{
    return QV_FindTaggedWidget(dialog.GetDialogImpl()->GetWidget(), QV_NameToTag(tag));
}

// Moves count as drags with the button held.
void Press(QWidget* w, QPoint p, QEvent::Type type = QEvent::MouseButtonPress, bool held = true)
{
    // ASSERT in a helper returns from the helper only. The calling test goes on, with the failure
    // recorded.
    ASSERT_NE(w, nullptr);
    // Qt reports the buttons still down after the event, so a release carries none. A move with
    // held set to false is plain hovering.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || !held ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Click(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    // Press and release fall on the same point inside the widget, as a button counts a click only
    // when it is released over itself.
    const QPoint centre(w->width() / 2, w->height() / 2);
    Press(w, centre);
    Press(w, centre, QEvent::MouseButtonRelease);
}

// Types into a field and ends editing as the user would.
void Type(CQV_Dialog& dialog, const char* tag, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(Tagged(dialog, tag));
    ASSERT_NE(edit, nullptr) << tag;
    // setText doesn't emit editingFinished, so the signal is sent by hand; without it the picker
    // would never read the field.
    edit->setText(QString::fromUtf8(text));
    emit edit->editingFinished();
}

// Picks an item of a pop-up list as the user would.
void Choose(QComboBox* combo, int index)
{
    ASSERT_NE(combo, nullptr);
    // Setting the index in code doesn't emit activated, which Qt reserves for a choice by the
    // user.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

std::string Text(CQV_Dialog& dialog, const char* tag)
{
    auto* edit = qobject_cast<QLineEdit*>(Tagged(dialog, tag));
    // The marker text makes a missing field differ from an empty one in a failure message.
    return edit ? edit->text().toStdString() : std::string("<none>");
}

uint32_t Rgb(const CQV_Color& c)
{
    // Drops the top byte, leaving blue, green and red in that order from high to low.
    return c.GetPackedRgb() & 0xFFFFFFu;
}

// The colour a view shows at a point, as its control draws it.
QRgb ShownAt(QWidget* w, int x, int y)
{
    // dynamic_cast gives null both for a null widget and for one that isn't a painted view. The
    // result is then 0, which reads as black once masked.
    auto* view = dynamic_cast<CQVNS_PaintedView*>(w);
    return view ? view->Render().pixel(x, y) : 0;
}

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        // Sets every custom colour to white through SetRGB, so that what one test adds isn't seen
        // by the next.
        for (int n = 0; n < kQV_CustomColorCount; ++n)
            QV_GetCustomColors()[n].SetRGB(1, 1, 1);
    }
    // A picker shown without a modal run, on the colour.
    void Open(CQV_ColorPickerDialog& picker, const CQV_Color& color)
    {
        // The old colour has to be in place before loading, since the fields and boxes show it as
        // soon as the dialog is open.
        picker.m_ColorOld = color;
        ASSERT_TRUE(picker.LoadDialog(QV_GetAppInstance(), kQV_ColorPickerController, nullptr, 0));
        picker.ShowWindow(true);
    }
};

TEST_F(ColorPickerTest, NewDialogShowsTheRgbModel)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(1.0, 0.0, 0.0));
    auto* model = qobject_cast<QComboBox*>(Tagged(picker, "mMod"));
    ASSERT_NE(model, nullptr);
    // The list order matters to the other tests, which pass indices to Choose: 0 is CMYK, 1 is HSB
    // and 2 is RGB.
    EXPECT_EQ(model->count(), 3);
    EXPECT_EQ(model->currentText().toStdString(), "RGB");
    EXPECT_EQ(qobject_cast<QLabel*>(Tagged(picker, "sCoC"))->text().toStdString(), "R:");
    EXPECT_EQ(qobject_cast<QLabel*>(Tagged(picker, "sCoY"))->text().toStdString(), "B:");
    EXPECT_EQ(qobject_cast<QSlider*>(Tagged(picker, "lCoM"))->maximum(), 255);
    // isHidden asks about the widget's own state, so the answer doesn't depend on whether the
    // window is on screen.
    EXPECT_TRUE(Tagged(picker, "lCoK")->isHidden());
    EXPECT_TRUE(Tagged(picker, "eCoK")->isHidden());
    EXPECT_FALSE(Tagged(picker, "eHex")->isHidden());
    EXPECT_EQ(Text(picker, "eCoC"), "255");
    EXPECT_EQ(Text(picker, "eCoM"), "0");
    EXPECT_EQ(Text(picker, "eHex"), "FF0000");
    auto* tabs = qobject_cast<QTabWidget*>(Tagged(picker, "tbPf"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Swatches");

    // The same fields now count in percent. Red reads as cyan 0, magenta 100, yellow 100, black 0,
    // and the hex field gives way to the fourth component.
    Choose(model, 0);
    EXPECT_EQ(qobject_cast<QLabel*>(Tagged(picker, "sCoK"))->text().toStdString(), "K:");
    EXPECT_FALSE(Tagged(picker, "eCoK")->isHidden());
    EXPECT_TRUE(Tagged(picker, "eHex")->isHidden());
    EXPECT_EQ(Text(picker, "eCoC"), "0");
    EXPECT_EQ(Text(picker, "eCoM"), "100");
    EXPECT_EQ(Text(picker, "eCoY"), "100");
    EXPECT_EQ(Text(picker, "eCoK"), "0");
}

// Components typed into a model's boxes (editing ends in the last one),
// checked against the colour's own conversion of the same values.
TEST_F(ColorPickerTest, PicksAColourThroughEachModel)
{
    struct Case {
        const char* name;
        int model;
        const char* values[4];
        uint32_t rgb; // red packed low; 1: the ink conversion of the CMYK values
    };
    // Marks a case whose expected colour is worked out below. 1 is itself a packed colour, red 1
    // of 255, so no case with a fixed colour may use it.
    constexpr uint32_t kInks = 1;
    // A hue of 25 is 90 degrees, half red and full green. At half brightness that is 0.25 and 0.5,
    // so 64 and 128, or 0x008040 packed.
    const Case cases[] = {
        {"rgb orange", 2, {"255", "128", "0", nullptr}, 0x0080FFu},
        {"hsb cyan (hue 50 of 100 is 180 degrees)", 1, {"50", "100", "100", nullptr}, 0xFFFF00u},
        {"hsb half-dark yellow-green", 1, {"25", "100", "50", nullptr}, 0x008040u},
        {"hsb grey has no hue", 1, {"70", "0", "50", nullptr}, 0x808080u},
        {"cmyk no ink is white", 0, {"0", "0", "0", "0"}, 0xFFFFFFu},
        {"cmyk magenta", 0, {"0", "100", "0", "0"}, kInks},
        {"cmyk grey", 0, {"0", "0", "0", "50"}, kInks},
    };
    const char* boxes[4] = {"eCoC", "eCoM", "eCoY", "eCoK"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_ColorPickerDialog picker;
        Open(picker, CQV_Color(1.0, 1.0, 1.0));
        Choose(qobject_cast<QComboBox*>(Tagged(picker, "mMod")), c.model);
        int last = 0;
        // Stops at the null that ends the three-component cases, leaving last at 2; CMYK cases end
        // with 3.
        for (int i = 0; i < 4 && c.values[i]; ++i) {
            // Fills the box without ending the edit. The picker takes the values when Type
            // finishes the last box.
            qobject_cast<QLineEdit*>(Tagged(picker, boxes[i]))->setText(c.values[i]);
            last = i;
        }
        Type(picker, boxes[last], c.values[last]);
        uint32_t expected = c.rgb;
        if (c.rgb == kInks) {
            CQV_Color inks;
            // The boxes hold percentages while SetCMYK takes fractions, so 50 becomes 0.5.
            inks.SetCMYK(std::atoi(c.values[0]) / 100.0, std::atoi(c.values[1]) / 100.0,
                         std::atoi(c.values[2]) / 100.0, std::atoi(c.values[3]) / 100.0);
            expected = Rgb(inks);
        }
        EXPECT_EQ(Rgb(picker.m_ColorNew), expected);
        EXPECT_EQ(Rgb(picker.m_NewBox.GetColor()), expected);
        // The new box paints the colour.
        const QRgb shown = ShownAt(Tagged(picker, "uCnw"), 30, 20);
        // Repacks Qt's pixel with red lowest: orange with red 255, green 128, blue 0 becomes
        // 0x0080FF.
        EXPECT_EQ(uint32_t(qRed(shown) | qGreen(shown) << 8 | qBlue(shown) << 16), expected);
    }
}

TEST_F(ColorPickerTest, OkAnswersTheNewColourAndCancelKeepsTheOld)
{
    struct Case {
        const char* name;
        const char* press;
        int64_t answer;
    };
    for (const Case& c : {Case{"ok", "ok  ", kOk}, Case{"cancel", "not!", kCancel}}) {
        SCOPED_TRACE(c.name);
        CQV_ColorPickerDialog picker;
        picker.m_ColorOld = CQV_Color(0.0, 0.0, 1.0);
        // Runs while DoModal is waiting. Its last click presses OK or Cancel, which is what lets
        // DoModal return.
        QV_WhenModal([&picker, &c](QWidget*) {
            // Selects custom box 5 first, so that the add button has a target; the typed colour is
            // then stored there.
            Click(Tagged(picker, "uC05"));
            Type(picker, "eHex", "80FF00");
            Click(Tagged(picker, "bCus"));
            Click(Tagged(picker, c.press));
        });
        EXPECT_EQ(picker.DoModal(QV_GetAppInstance(), kQV_ColorPickerController, nullptr, 0, nullptr), c.answer);
        // Still blue after OK as well: the choice is delivered in m_ColorNew, and the caller's old
        // colour isn't overwritten.
        EXPECT_EQ(Rgb(picker.m_ColorOld), 0xFF0000u);
        // Custom colours stay added either way (box 5 is entry 4).
        EXPECT_EQ(Rgb(QV_GetCustomColors()[4]), 0x00FF80u);
        // Only the OK case says anything about the new colour; after Cancel the answer alone tells
        // the caller to ignore it.
        if (c.answer == kOk) {
            EXPECT_EQ(Rgb(picker.m_ColorNew), 0x00FF80u);
        }
    }
}

TEST_F(ColorPickerTest, HexAndOutOfRangeBoxes)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(0.0, 0.0, 0.0));
    Type(picker, "eHex", "80FF00");
    EXPECT_EQ(Text(picker, "eCoC"), "128");
    EXPECT_EQ(Text(picker, "eCoM"), "255");
    EXPECT_EQ(Text(picker, "eCoY"), "0");
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0x00FF80u);
    // Bad digits don't make the picker refuse the text. The colour moves from 0x00FF80 to black.
    Type(picker, "eHex", "0000zz");
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0u);

    // A value above the range is cut to 255, and slider, box and the first two hex digits all have
    // to agree on it.
    Type(picker, "eCoC", "300");
    EXPECT_EQ(qobject_cast<QSlider*>(Tagged(picker, "lCoC"))->value(), 255);
    EXPECT_EQ(Text(picker, "eCoC"), "255");
    EXPECT_EQ(Text(picker, "eHex").substr(0, 2), "FF");
    // The leading number counts and the box is rewritten without the rest.
    Type(picker, "eCoM", "12abc");
    EXPECT_EQ(Text(picker, "eCoM"), "12");
}

// The boxes were refilled from the RGB side by the complement rule, which is not the
// inverse of the ink conversion: typed inks turned into other numbers at once.
TEST_F(ColorPickerTest, TypedInksStayAsTyped)
{
    struct Case {
        const char* name;
        const char* values[4];
    };
    // Covers a single ink, two full inks, black together with colour, black alone and all inks
    // full, where recomputing inks from RGB would not give the same numbers.
    const Case cases[] = {
        {"cyan half", {"50", "0", "0", "0"}},
        {"red inks", {"0", "100", "100", "0"}},
        {"mixed with black", {"20", "40", "60", "10"}},
        {"black only", {"0", "0", "0", "100"}},
        {"all inks", {"100", "100", "100", "100"}},
    };
    const char* boxes[4] = {"eCoC", "eCoM", "eCoY", "eCoK"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_ColorPickerDialog picker;
        Open(picker, CQV_Color(1.0, 1.0, 1.0));
        Choose(qobject_cast<QComboBox*>(Tagged(picker, "mMod")), 0);
        // Three boxes are filled silently. Type then ends the edit in the fourth, and that one
        // event has to take in all four.
        for (int i = 0; i < 3; ++i)
            qobject_cast<QLineEdit*>(Tagged(picker, boxes[i]))->setText(c.values[i]);
        Type(picker, boxes[3], c.values[3]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Text(picker, boxes[i]), c.values[i]) << boxes[i];
            EXPECT_EQ(qobject_cast<QSlider*>(Tagged(picker, kSliderTagNames[i]))->value(), std::atoi(c.values[i]));
        }
        // A slider moved afterwards keeps the other inks too.
        qobject_cast<QSlider*>(Tagged(picker, "lCoK"))->setValue(30);
        // Only black was moved to 30, so cyan, magenta and yellow must still show the numbers
        // typed before.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Text(picker, boxes[i]), c.values[i]) << boxes[i];
        // Through the RGB model and back the colour and its inks are unchanged.
        const uint32_t before = Rgb(picker.m_ColorNew);
        // RGB has no separate black, so the inks can come back unchanged only if the picker keeps
        // them beside the colour.
        Choose(qobject_cast<QComboBox*>(Tagged(picker, "mMod")), 2);
        Choose(qobject_cast<QComboBox*>(Tagged(picker, "mMod")), 0);
        EXPECT_EQ(Rgb(picker.m_ColorNew), before);
        EXPECT_EQ(Text(picker, "eCoK"), "30");
        EXPECT_EQ(Text(picker, "eCoC"), c.values[0]);
    }
}

// Without the title texts the tab view took no page and the picker opened empty.
TEST_F(ColorPickerTest, MissingTitleTextsStillShowBothPanes)
{
    // The bundle is unloaded before the dialog is built, because the tab titles are read while it
    // loads.
    QV_UnloadDefaultStringBundle();
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(1.0, 0.0, 0.0));
    auto* tabs = qobject_cast<QTabWidget*>(Tagged(picker, "tbPf"));
    // Restored ahead of the first ASSERT in this test. A failure there returns at once and would
    // leave later tests without their texts.
    QV_LoadDefaultStringBundle();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "General");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Swatches");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_NE(Tagged(picker, "uCmp"), nullptr) << "the models pane is in its page";
    EXPECT_NE(Tagged(picker, "uCpl"), nullptr) << "the swatch pane is in its page";
}

// Each outlet of the window and its two pages holds the control its tag names.
TEST_F(ColorPickerTest, ControllersKeepTheirOutlets)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(1.0, 1.0, 1.0));
    auto* window = dynamic_cast<CQVNS_ColorPickerWindowController*>(picker.GetDialogImpl()->GetController());
    ASSERT_NE(window, nullptr);
    // Pairs a controller field with the tag it must hold. Index n goes with the custom box
    // numbered n + 1, and entries 8 and 9 are listed because the number gains a digit there.
    const std::pair<QWidget*, const char*> outlets[] = {
        {window->m_controlTab, "tbPf"},     {window->m_buttonCancel, "not!"}, {window->m_buttonOk, "ok  "},
        {window->m_buttonAddCustomColor, "bCus"}, {window->m_comboMode, "mMod"}, {window->m_editC, "eCoC"},
        {window->m_editM, "eCoM"},          {window->m_editY, "eCoY"},        {window->m_editK, "eCoK"},
        {window->m_editHex, "eHex"},        {window->m_staticC, "sCoC"},      {window->m_staticM, "sCoM"},
        {window->m_staticY, "sCoY"},        {window->m_staticK, "sCoK"},      {window->m_staticHex, "sHex"},
        {window->m_sliderC, "lCoC"},        {window->m_sliderM, "lCoM"},      {window->m_sliderY, "lCoY"},
        {window->m_sliderK, "lCoK"},        {window->m_colorBoxNew, "uCnw"},  {window->m_colorBoxOld, "uCol"},
        {window->m_CustomColor[0], "uC01"}, {window->m_CustomColor[8], "uC09"}, {window->m_CustomColor[9], "uC10"},
        {window->m_CustomColor[15], "uC16"},
    };
    for (const auto& [outlet, tag] : outlets) {
        SCOPED_TRACE(tag);
        // Without this check a missing outlet and a missing tag would compare equal as two null
        // pointers.
        ASSERT_NE(outlet, nullptr);
        EXPECT_EQ(outlet, Tagged(picker, tag));
    }
    for (const auto& box : window->m_CustomColor)
        EXPECT_NE(box.data(), nullptr);

    // Each pane is a dialog with a controller of its own, so its outlets are checked against
    // widgets found from that pane.
    auto* models = dynamic_cast<CQVNS_ColorPickerPane_ModelViewController*>(
        picker.m_ModelsPane.GetDialogImpl()->GetController());
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(models->m_controlModelMap.data(), Tagged(picker.m_ModelsPane, "uCmp"));
    EXPECT_EQ(models->m_controlModelBar.data(), Tagged(picker.m_ModelsPane, "uCbr"));
    EXPECT_EQ(models->m_BasicColor[0].data(), Tagged(picker.m_ModelsPane, "uBc1"));
    // The tags stay at four characters, so index 0 is uBc1 while index 9 is uB10, with one letter
    // fewer.
    EXPECT_EQ(models->m_BasicColor[9].data(), Tagged(picker.m_ModelsPane, "uB10"));
    EXPECT_EQ(models->m_BasicColor[25].data(), Tagged(picker.m_ModelsPane, "uB26"));
    for (const auto& box : models->m_BasicColor)
        EXPECT_NE(box.data(), nullptr);

    auto* swatches = dynamic_cast<CQVNS_ColorPickerPane_SwatchViewController*>(
        picker.m_SwatchPane.GetDialogImpl()->GetController());
    ASSERT_NE(swatches, nullptr);
    const std::pair<QWidget*, const char*> pageOutlets[] = {
        {swatches->m_comboPalettes, "mPal"},       {swatches->m_controlSegView, "svPl"},
        {swatches->m_staticColorName, "sCol"},     {swatches->m_controlColorListView, "uCll"},
        {swatches->m_controlColorListScrollView, "vCll"}, {swatches->m_controlColorScrollView, "vCpl"},
        {swatches->m_controlColorView, "uCpl"},
    };
    for (const auto& [outlet, tag] : pageOutlets) {
        SCOPED_TRACE(tag);
        ASSERT_NE(outlet, nullptr);
        EXPECT_EQ(outlet, Tagged(picker.m_SwatchPane, tag));
        // Looking a control up through the controller must lead to the same widget as the outlet.
        EXPECT_EQ(swatches->GetNativeControl(QV_NameToTag(tag)), outlet);
    }
}

TEST_F(ColorPickerTest, SlidersMoveTheColour)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(0.0, 0.0, 0.0));
    // setValue emits valueChanged by itself, so no further signal is needed. 200 is 0xC8, the
    // green byte expected below.
    qobject_cast<QSlider*>(Tagged(picker, "lCoM"))->setValue(200);
    EXPECT_EQ(Text(picker, "eCoM"), "200");
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0x00C800u);
    EXPECT_EQ(Text(picker, "eHex"), "00C800");
}

TEST_F(ColorPickerTest, HueBarAndMapSetTheColour)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(1.0, 0.0, 0.0));
    QWidget* bar = Tagged(picker, "uCbr");
    QWidget* map = Tagged(picker, "uCmp");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        QWidget* view;
        QPoint point;
        uint32_t rgb;
    };
    const int w = map->width(), h = map->height();
    // The cases share one picker and build on each other. The second sets the hue to cyan, and the
    // map cases need it: its top-right corner then gives full cyan.
    const Case cases[] = {
        {"top of the bar is red", bar, QPoint(5, 0), 0x0000FFu},
        {"half-way down the bar is cyan", bar, QPoint(5, bar->height() / 2), 0xFFFF00u},
        {"top-right of the map is full", map, QPoint(w, 0), 0xFFFF00u},
        {"left edge of the map is grey", map, QPoint(0, h / 2), 0x808080u},
        {"bottom of the map is black", map, QPoint(w / 2, h), 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.view, c.point);
        Press(c.view, c.point, QEvent::MouseButtonRelease);
        EXPECT_EQ(Rgb(picker.m_ColorNew), c.rgb);
    }
    // A drag far outside the map keeps the marker on its edge.
    Press(map, QPoint(w / 2, h / 2));
    // The pointer goes far to the right and above, so the marker should end in the top-right
    // corner.
    Press(map, QPoint(w * 5, -h * 5), QEvent::MouseMove);
    Press(map, QPoint(w * 5, -h * 5), QEvent::MouseButtonRelease);
    // Starts at -1 to show that both values are written. The corner of full saturation and
    // brightness answers 0, 0, so positions are counted from there.
    double s = -1, b = -1;
    picker.GetSBPosition(&s, &b);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_FALSE(picker.m_ModelsPane.m_Map.IsDragging());
    // The bar is painted red at its top and cyan half-way down.
    EXPECT_EQ(ShownAt(bar, 12, 0) & 0xFFFFFF, 0xFF0000u);
    // These are Qt pixel values with red highest, so cyan is 0x00FFFF here and 0xFFFF00 in the
    // packed checks above.
    EXPECT_EQ(ShownAt(bar, 12, bar->height() / 2) & 0xFFFFFF, 0x00FFFFu);
}

TEST_F(ColorPickerTest, BasicAndCustomBoxes)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(0.0, 0.0, 1.0));
    // Index 17 is the white box and index 25, the last, the black one.
    EXPECT_EQ(Rgb(picker.m_ModelsPane.m_BasicBoxes[17].GetColor()), 0xFFFFFFu);
    EXPECT_EQ(Rgb(picker.m_ModelsPane.m_BasicBoxes[25].GetColor()), 0u);
    // The number in the tag is one more than the index, so uBc2 is entry 1.
    Click(Tagged(picker.m_ModelsPane, "uBc2"));
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0x0000FFu);
    EXPECT_EQ(Text(picker, "eCoC"), "255");
    Click(Tagged(picker.m_ModelsPane, "uB22"));
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0x888888u);

    Click(Tagged(picker, "uC02"));
    EXPECT_TRUE(picker.m_CustomBoxes[1].IsSelected());
    Click(Tagged(picker, "uC03"));
    // Selection is exclusive: choosing box 3 has to release box 2.
    EXPECT_FALSE(picker.m_CustomBoxes[1].IsSelected());
    EXPECT_TRUE(picker.m_CustomBoxes[2].IsSelected());
    EXPECT_EQ(picker.GetSelectedCustomBox(), &picker.m_CustomBoxes[2]);
    // The selected box wears a blue outline.
    EXPECT_EQ(ShownAt(Tagged(picker, "uC03"), 0, 11) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(ShownAt(Tagged(picker, "uC02"), 0, 11) & 0xFFFFFF, 0x0000FFu);

    // The old box gives the caller's colour back.
    Click(Tagged(picker, "uCol"));
    // Packed blue, the colour the picker was opened with, after two other choices.
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0xFF0000u);
}

// Showing a colour in another model and coming back keeps it within one step
// of each RGB component.
TEST_F(ColorPickerTest, ColoursRoundTripBetweenModelsWithinOneStep)
{
    struct Case {
        const char* name;
        double r, g, b;
    };
    // Includes a grey and white, which have no hue, and a colour near black, where rounding weighs
    // most.
    const Case cases[] = {{"orange", 1.0, 165 / 255.0, 0.0},     {"dark teal", 0.0, 100 / 255.0, 110 / 255.0},
                          {"mid grey", 0.5, 0.5, 0.5},           {"pale violet", 220 / 255.0, 200 / 255.0, 1.0},
                          {"near black", 3 / 255.0, 2 / 255.0, 1 / 255.0}, {"white", 1.0, 1.0, 1.0}};
    const char* boxes[3] = {"eCoC", "eCoM", "eCoY"};
    for (const Case& c : cases) {
        CQV_ColorPickerDialog picker;
        Open(picker, CQV_Color(c.r, c.g, c.b));
        auto* model = qobject_cast<QComboBox*>(Tagged(picker, "mMod"));
        ASSERT_NE(model, nullptr);
        // Remembers the opening model's index, so the loop can skip it and return to it.
        const int rgb = model->currentIndex();
        int start[3];
        for (int i = 0; i < 3; ++i)
            start[i] = std::stoi(Text(picker, boxes[i]));
        // Goes on with the same picker and compares with the opening values, so errors from one
        // model can't hide behind the next.
        for (int other = 0; other < model->count(); ++other) {
            if (other == rgb)
                continue;
            SCOPED_TRACE(std::string(c.name) + " through " + model->itemText(other).toStdString());
            Choose(model, other);
            Choose(model, rgb);
            // Whole percentages alone could shift a component by half of 2.55 levels, about 1.3.
            // Staying within 1 means the colour can't be rebuilt from the rounded boxes.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(std::stoi(Text(picker, boxes[i])), start[i], 1) << boxes[i];
        }
    }
}

TEST_F(ColorPickerTest, SwatchPageDisablesTheComponents)
{
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(0.0, 0.0, 1.0));
    // Changes the page as the tab view does and not through SelectTab, so the picker has to react
    // to the view's signal. SelectTab is used for the way back.
    qobject_cast<QTabWidget*>(Tagged(picker, "tbPf"))->setCurrentIndex(1);
    for (const char* tag : {"eCoC", "eCoY", "lCoC", "lCoM"})
        EXPECT_FALSE(Tagged(picker, tag)->isEnabled()) << tag;
    EXPECT_TRUE(Tagged(picker, "eHex")->isEnabled());
    EXPECT_TRUE(Tagged(picker, "mMod")->isEnabled());
    picker.SelectTab(0);
    EXPECT_TRUE(Tagged(picker, "eCoC")->isEnabled());
}

TEST_F(ColorPickerTest, CustomColoursShowInALaterOpening)
{
    // Written to the global table before the dialog exists; the boxes copy it on opening. Entry 5
    // stays white, so a shift by one would be seen.
    QV_GetCustomColors()[4] = CQV_Color(0.0, 0.5, 0.0);
    CQV_ColorPickerDialog picker;
    Open(picker, CQV_Color(0.0, 0.0, 1.0));
    EXPECT_EQ(Rgb(picker.m_CustomBoxes[4].GetColor()), Rgb(CQV_Color(0.0, 0.5, 0.0)));
    EXPECT_EQ(Rgb(picker.m_CustomBoxes[5].GetColor()), 0xFFFFFFu);
}

// ---- swatch page ----

class SwatchPageTest : public ColorPickerTest {
protected:
    void SetUp() override
    {
        // The base fixture creates the application and must come first.
        ColorPickerTest::SetUp();
        // Removes any set another test left under the null key, so the pane finds exactly the two
        // palettes added here.
        QV_DeletePaletteSet(nullptr);
        CQV_ColorPickerPaletteSet* set = QV_CreatePaletteSet(nullptr);
        ASSERT_NE(set, nullptr);
        // The palettes are created with new and handed to the set; the fixture itself never
        // deletes them.
        set->AddPalette(MakePalette("Standard", 10, 0));
        set->AddPalette(MakePalette("Pastels", 3, 128));
        // Comes after the palettes are added, since the pane fills its list from the set when it
        // opens.
        Open(m_Picker, CQV_Color(1.0, 1.0, 1.0));
        m_Picker.SelectTab(1);
    }
    void TearDown() override { QV_DeletePaletteSet(nullptr); }

    static CQV_ColorPickerPalette* MakePalette(const char* name, int count, int base)
    {
        auto* palette = new CQV_ColorPickerPalette;
        palette->m_Name.SetString(name);
        for (int i = 0; i < count; ++i) {
            auto* color = new CQV_ColorPickerPaletteColor;
            color->m_Name.SetString((std::string(name) + " " + std::to_string(i + 1)).c_str());
            // Each index gets a colour of its own. Entry 1 of Standard has red 12/255 and blue
            // 0.95, and is named "Standard 2" because names count from 1.
            color->m_Color.SetRGB((base + i * 12) / 255.0, 0.5, 1.0 - i / 20.0);
            palette->AddColor(color);
        }
        return palette;
    }
    CQV_ColorPickerSwatchPane& Pane() { return m_Picker.m_SwatchPane; }
    QWidget* PaneTagged(const char* tag) { return Tagged(Pane(), tag); }

    CQV_ColorPickerDialog m_Picker;
};

TEST_F(SwatchPageTest, GridGeometry)
{
    struct Case {
        const char* name;
        int64_t width, count, columns, rows;
    };
    // A cell is 24 points wide. 100 / 24 gives 4 columns, so 10 colours need 3 rows; 96 gives 4
    // exactly and 8 colours fill 2 rows. At 20 no cell fits, and the row count must be 0 without
    // dividing by the columns.
    for (const Case& c : {Case{"100 wide, 10 colours", 100, 10, 4, 3}, Case{"exact rows", 96, 8, 4, 2},
                          Case{"narrower than a cell", 20, 5, 0, 0}}) {
        SCOPED_TRACE(c.name);
        const int64_t columns = CQV_ControlColorPickerPaletteColors::ColumnsFor(c.width);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(CQV_ControlColorPickerPaletteColors::RowsFor(c.count, columns), c.rows);
    }
}

TEST_F(SwatchPageTest, GridShowsThePaletteHoverNamesAndClicksPick)
{
    auto* palettes = qobject_cast<QComboBox*>(PaneTagged("mPal"));
    ASSERT_NE(palettes, nullptr);
    ASSERT_EQ(palettes->count(), 2);
    EXPECT_EQ(palettes->currentText().toStdString(), "Standard");
    QWidget* grid = PaneTagged("uCpl");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(PaneTagged("vCpl")->isHidden());
    EXPECT_TRUE(PaneTagged("vCll")->isHidden());
    const CQV_ColorPickerPalette* standard = QV_FindPaletteSet(nullptr)->GetPalette(0);
    // Cell 1 is painted in colour 1, framed in grey.
    const QRgb cell = ShownAt(grid, 24 + 12, 12);
    // Taken at the centre of the second cell, 24 + 12 points across, which keeps the frame out of
    // the sample.
    EXPECT_EQ(uint32_t(qRed(cell) | qGreen(cell) << 8 | qBlue(cell) << 16), Rgb(standard->GetColor(1)->m_Color));

    auto* label = qobject_cast<QLabel*>(PaneTagged("sCol"));
    // Hovering without a button names the colour and must not pick it.
    Press(grid, QPoint(24 + 5, 5), QEvent::MouseMove, false);
    EXPECT_EQ(label->text().toStdString(), "Standard 2");
    const int64_t columns = Pane().m_Grid.GetColumns();
    // The next point divides by the column count, so 0 has to end the test here.
    ASSERT_GT(columns, 0);
    // Below the last colour: nothing there.
    Press(grid, QPoint(5 + 24 * int(columns - 1), 24 * int(10 / columns) + 5), QEvent::MouseMove, false);
    // The point is in the last column of row 10 / columns. With 4 columns that is index 2 x 4 + 3
    // = 11, past the last colour at 9, and the name must be cleared.
    EXPECT_EQ(label->text().toStdString(), "");

    // The press alone picks; no release is sent.
    Press(grid, QPoint(5, 5));
    EXPECT_EQ(Rgb(m_Picker.m_ColorNew), Rgb(standard->GetColor(0)->m_Color));
    EXPECT_EQ(Pane().m_Grid.GetSelected(), standard->GetColor(0));
}

// The surface was drawn at the document's top whatever the scroll position, so a
// grid scrolled by n rows showed its rows n points too high.
TEST_F(SwatchPageTest, DrawVisiblePutsTheSurfaceAtTheScrollPosition)
{
    QWidget* grid = PaneTagged("uCpl");
    ASSERT_NE(grid, nullptr);
    // Enough colours for rows beyond the visible ones.
    CQV_ColorPickerPalette* standard = QV_FindPaletteSet(nullptr)->GetPalette(0);
    // With the ten already there the palette holds 410 colours, more rows than the view shows, so
    // there is something to scroll.
    for (int i = 0; i < 400; ++i) {
        auto* color = new CQV_ColorPickerPaletteColor;
        color->m_Color.SetRGB(i % 20 / 20.0, i / 400.0, 0.25);
        standard->AddColor(color);
    }
    // The colours went straight into the palette. The grid gets it again and the scroll view
    // recounts its rows; only then can it scroll to row 3.
    Pane().m_Grid.SetPalette(standard);
    Pane().m_GridScroll.UpdateDocumentSize();
    ShownAt(grid, 0, 0); // the first drawing lays out the columns
    const int64_t columns = Pane().m_Grid.GetColumns();
    ASSERT_GT(columns, 0);
    // Scroll positions count rows, not points. At 3 the first visible colour has index 3 x
    // columns, which is 12 with 4 columns.
    Pane().m_GridScroll.ScrollTo(0, 3);
    int64_t x = 0, y = 0;
    Pane().m_GridScroll.GetScrollPos(&x, &y);
    ASSERT_EQ(y, 3);
    // One cell taller than the grid, so the surface still fits when it is drawn a few points down.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, grid->width(), grid->height() + 24);
    cairo_t* cr = cairo_create(target);
    // Black as a known background tells later which points the grid has left alone.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    Pane().m_Grid.DrawVisible(); // outside a drawing: nothing, no crash
    Pane().m_Grid.Draw(cr);
    // Cairo requires the flush before the pixel memory is read directly.
    cairo_surface_flush(target);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target));
    // The stride is in bytes and a pixel takes four, so dividing by 4 allows indexing by pixel.
    const int stride = cairo_image_surface_get_stride(target) / 4;
    // The first visible row (from colour 3 x columns) starts three points down and
    // fills its 24 points.
    for (int at : {1, 12, 22}) {
        SCOPED_TRACE(at);
        // Column 12 is the middle of the first cell, and 1, 12 and 22 are points near its top,
        // centre and bottom.
        const uint32_t shown = pixels[(int(y) + at) * stride + 12] & 0xFFFFFF;
        const uint32_t expected = Rgb(standard->GetColor(3 * columns)->m_Color);
        // Cairo keeps red in the high byte, so red and blue change places and green stays.
        EXPECT_EQ((shown >> 16 & 0xFF) | (shown & 0xFF00) | (shown & 0xFF) << 16, expected);
    }
    // Above it the target keeps what it had.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
    // Row 2 is the last one above the surface, which begins at 3; it must still be black.
    EXPECT_EQ(pixels[2 * stride + 12] & 0xFFFFFF, 0u);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}

TEST_F(SwatchPageTest, ListSelectionAndPaletteChange)
{
    // The segment's button is found by object name within the tagged view.
    auto* list = qobject_cast<QToolButton*>(PaneTagged("svPl")->findChild<QToolButton*>("segList"));
    ASSERT_NE(list, nullptr);
    list->click();
    EXPECT_FALSE(PaneTagged("vCll")->isHidden());
    EXPECT_TRUE(PaneTagged("vCpl")->isHidden());
    EXPECT_TRUE(PaneTagged("sCol")->isHidden());
    QWidget* rows = PaneTagged("uCll");
    const CQV_ColorPickerPalette* standard = QV_FindPaletteSet(nullptr)->GetPalette(0);
    // y is 53, and 53 / 24 gives row 2.
    Press(rows, QPoint(40, 24 * 2 + 5));
    EXPECT_EQ(Pane().m_List.GetSelected(), standard->GetColor(2));
    EXPECT_EQ(Rgb(m_Picker.m_ColorNew), Rgb(standard->GetColor(2)->m_Color));
    // The picked row is highlighted; the others stay white.
    EXPECT_EQ(ShownAt(rows, 100, 24 * 2 + 2) & 0xFFFFFF, 0xB5D5FFu);
    EXPECT_EQ(ShownAt(rows, 100, 24 + 2) & 0xFFFFFF, 0xFFFFFFu);
    // Scrolled by two rows, the first visible row is colour 2.
    const int visibleRows = PaneTagged("vCll")->height() / 24;
    // With room for all ten colours the list can't scroll, and the position check would fail for
    // no fault of the list.
    if (visibleRows < 10) {
        Pane().m_ListScroll.ScrollTo(0, 2);
        int64_t x = 0, y = 0;
        Pane().m_ListScroll.GetScrollPos(&x, &y);
        ASSERT_EQ(y, 2);
        // Scrolled to 2, the surface starts 2 points down. A press at 7 falls in its first row,
        // colour 2, and one at 31 in the next, colour 3.
        Press(rows, QPoint(40, int(y) + 5));
        EXPECT_EQ(Pane().m_List.GetSelected(), standard->GetColor(2));
        Press(rows, QPoint(40, int(y) + 24 + 5));
        EXPECT_EQ(Pane().m_List.GetSelected(), standard->GetColor(3));
    }

    Choose(qobject_cast<QComboBox*>(PaneTagged("mPal")), 1);
    // The selection points at a colour of the previous palette, so changing the palette must clear
    // it.
    EXPECT_EQ(Pane().m_List.GetSelected(), nullptr);
    EXPECT_EQ(Pane().m_List.GetPalette(), QV_FindPaletteSet(nullptr)->GetPalette(1));
    EXPECT_EQ(Pane().m_Grid.GetPalette(), QV_FindPaletteSet(nullptr)->GetPalette(1));
    // The view switch still shows the list.
    EXPECT_FALSE(PaneTagged("vCll")->isHidden());
}

TEST_F(SwatchPageTest, ScreenshotOfTheSwatchPage)
{
    QWidget* window = m_Picker.GetDialogImpl()->GetWidget();
    // Gives the window its preferred size, so the picture doesn't depend on an earlier resize.
    window->resize(window->sizeHint());
    // The grid with the name of the colour under the mouse.
    Press(PaneTagged("uCpl"), QPoint(24 + 5, 5), QEvent::MouseMove, false);
    ASSERT_EQ(qobject_cast<QLabel*>(PaneTagged("sCol"))->text().toStdString(), "Standard 2");
    QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The result of save isn't checked; the picture is for looking at, and the test itself asks
    // only that the grab isn't empty.
    shot.save(QDir::currentPath() + "/CQVNS_ColorPickerPane_SwatchViewController.png");
    // The list with a picked row.
    PaneTagged("svPl")->findChild<QToolButton*>("segList")->click();
    Press(PaneTagged("uCll"), QPoint(40, 24 + 5));
    shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QDir::currentPath() + "/CQVNS_ColorPickerPane_SwatchViewController_list.png");
}

TEST_F(ColorPickerTest, WithoutPalettesTheSwatchPageStaysEmpty)
{
    QV_DeletePaletteSet(nullptr);
    // The argument picks the page to open with, here the swatches.
    CQV_ColorPickerDialog picker(1);
    Open(picker, CQV_Color(0.0, 0.0, 1.0));
    EXPECT_EQ(qobject_cast<QTabWidget*>(Tagged(picker, "tbPf"))->currentIndex(), 1);
    EXPECT_EQ(qobject_cast<QComboBox*>(Tagged(picker.m_SwatchPane, "mPal"))->count(), 0);
    QWidget* grid = Tagged(picker.m_SwatchPane, "uCpl");
    // An empty grid still paints its white ground.
    EXPECT_EQ(ShownAt(grid, 5, 5) & 0xFFFFFF, 0xFFFFFFu);
    Press(grid, QPoint(5, 5));
    EXPECT_EQ(Rgb(picker.m_ColorNew), 0xFF0000u) << "a click on nothing picks nothing";
}

// ---- colour button ----

class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        // Created by class name, the way a layout would get it, so the registration is tested as
        // well.
        m_View = dynamic_cast<CQVNS_NSColorButton*>(QV_CreateRegisteredWidget("CQVNS_NSColorButton", nullptr));
        ASSERT_NE(m_View, nullptr);
        m_View->resize(40, 20);
        ASSERT_TRUE(m_Button.Attach(m_View));
        m_Button.SetOwnsImpl();
        m_Button.OnCreate(0, 0, 0);
    }
    // The view has no parent to delete it. Deleting null does nothing, which covers a SetUp that
    // stopped early.
    void TearDown() override { delete m_View; }

    CQVNS_NSColorButton* m_View = nullptr;
    CQV_ControlColorButton m_Button;
};

TEST_F(ColorButtonTest, ClickOpensThePickerAndKeepsTheChoice)
{
    struct Case {
        const char* name;
        const char* press;
        bool disabled;
        uint32_t expected;
        bool mixedAfter;
    };
    const Case cases[] = {
        {"ok takes the colour and clears mixed", "ok  ", false, 0x00FF80u, false},
        {"cancel keeps colour and mixed", "not!", false, 0x0000FFu, true},
        {"picker disabled opens nothing", nullptr, true, 0x0000FFu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Button.SetColor(CQV_Color(1.0, 0.0, 0.0), false);
        m_Button.SetMixed(true, false);
        // Set anew for each case, because all cases use the same button and the last one leaves
        // the picker disabled.
        m_Button.SetPickerDisabled(c.disabled);
        bool opened = false;
        // The hook is installed only where a picker is expected, so none is left waiting for a
        // window that never opens.
        if (c.press)
            QV_WhenModal([&opened, &c](QWidget* modal) {
                opened = modal != nullptr;
                if (!modal)
                    return;
                auto* hex = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(modal, QV_NameToTag("eHex")));
                hex->setText("80FF00");
                emit hex->editingFinished();
                qobject_cast<QPushButton*>(QV_FindTaggedWidget(modal, QV_NameToTag(c.press)))->click();
            });
        // The button's own action reaches its owner after the picker closed.
        int actions = 0;
        uint32_t colourAtAction = 0;
        const auto connection = QObject::connect(m_View, &QAbstractButton::clicked, m_View, [&] {
            ++actions;
            CQV_Color now;
            m_Button.GetColor(&now);
            colourAtAction = Rgb(now);
        });
        Click(m_View);
        // The slot captures variables of this pass through the loop, so it must be gone before the
        // next one starts.
        QObject::disconnect(connection);
        // The click is reported once whether the picker was accepted, cancelled or never opened.
        EXPECT_EQ(actions, 1);
        EXPECT_EQ(colourAtAction, c.expected);
        EXPECT_EQ(opened, c.press != nullptr);
        CQV_Color color;
        m_Button.GetColor(&color);
        EXPECT_EQ(Rgb(color), c.expected);
        EXPECT_EQ(m_Button.IsMixed(), c.mixedAfter);
        EXPECT_EQ(Rgb(m_View->GetColor()), c.expected);
    }
}

// A dialog built from its layout with one colour button, as the layer
// properties and the side bar will hold them.
class LayerColourDialog : public CQV_Dialog {
public:
    bool OnInitDialog() override
    {
        // The control has to be attached to its widget before its colour and mixed state are set,
        // so that the widget shows them.
        AttachControl(QV_FourCC("bLpc"), &m_Colour);
        m_Colour.SetColor(CQV_Color(0.0, 0.0, 1.0), false);
        m_Colour.SetMixed(true, false);
        return true;
    }
    int OnCommand(uint64_t command, int64_t*) override
    {
        if (command != QV_FourCC("bLpc"))
            return 0;
        CQV_Color now;
        m_Colour.GetColor(&now);
        // Notes the colour at the moment of the command, which lets a test prove that the choice
        // was stored before the dialog was told.
        m_ColoursAtCommand.push_back(Rgb(now));
        return 1;
    }
    QWidget* Window() const { return GetDialogImpl()->GetWidget()->window(); }

    CQV_ControlColorButton m_Colour;
    std::vector<uint32_t> m_ColoursAtCommand;
};

class ColorButtonWindowTest : public ColorPickerTest {
protected:
    void SetUp() override
    {
        ColorPickerTest::SetUp();
        // The palettes the program ships, as the workspace loads them at start-up.
        QV_DeletePaletteSet(nullptr);
        // The set has to be complete before the button is clicked, because the picker builds its
        // palette list when it opens.
        CQV_ColorPickerPaletteSet* set = QV_CreatePaletteSet(nullptr);
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(set->LoadFolder(CQV_Path(std::string(MIVORA_TEST_DATA) + "/../../../../resources/Palettes")));
        ASSERT_NE(set->m_pStandard, nullptr);
        ASSERT_TRUE(m_Dialog.LoadDialog(QV_GetAppInstance(), "CQVNS_ColorButtonTestController", nullptr, 0));
        m_Dialog.ShowWindow(true);
        m_pButton = dynamic_cast<CQVNS_NSColorButton*>(Tagged(m_Dialog, "bLpc"));
        ASSERT_NE(m_pButton, nullptr);
    }
    void TearDown() override
    {
        // Hides the dialog before the palette set goes; the dialog itself, a member, is destroyed
        // only after TearDown.
        m_Dialog.ShowWindow(false);
        QV_DeletePaletteSet(nullptr);
    }

    LayerColourDialog m_Dialog;
    CQVNS_NSColorButton* m_pButton = nullptr;
};

// No window held a colour button's road to the picker; this one comes from a layout.
TEST_F(ColorButtonWindowTest, TheButtonOpensThePickerOverItsWindowAndTakesAStandardSwatch)
{
    const CQV_ColorPickerPaletteColor* orange = nullptr;
    const CQV_ColorPickerPalette* standard = QV_FindPaletteSet(nullptr)->m_pStandard;
    int64_t index = -1;
    // Finds the colour by name, so reordering the palette doesn't break the test; the index is
    // needed to work out its cell.
    for (int64_t i = 0; i < standard->GetColorCount(); ++i)
        if (std::string(standard->GetColor(i)->m_Name.GetString()) == "Orange") {
            orange = standard->GetColor(i);
            index = i;
        }
    ASSERT_NE(orange, nullptr) << "the shipped palette names its colours";
    const uint32_t wanted = Rgb(orange->m_Color);

    // Filled in while the picker is open and checked after it has closed, so a wrong value can't
    // keep the picker from being ended.
    QWidget* owner = nullptr;
    bool modal = false;
    std::string palette;
    QV_WhenModal([&](QWidget* picker) {
        if (!picker)
            return;
        owner = picker->parentWidget() ? picker->parentWidget()->window() : nullptr;
        modal = picker->isModal();
        auto* tabs = qobject_cast<QTabWidget*>(QV_FindTaggedWidget(picker, QV_NameToTag("tbPf")));
        tabs->setCurrentIndex(1);
        palette = qobject_cast<QComboBox*>(QV_FindTaggedWidget(picker, QV_NameToTag("mPal")))->currentText().toStdString();
        QWidget* grid = QV_FindTaggedWidget(picker, QV_NameToTag("uCpl"));
        grid->grab(); // lays out the columns
        // Repeats the grid's 24-point cells; the lower bound of 1 keeps the next line from
        // dividing by 0.
        const int columns = std::max(1, grid->width() / 24);
        // The centre of the cell: index 9 with 4 columns is column 1, row 2, so the point is 36,
        // 60.
        const QPoint cell(int(index % columns) * 24 + 12, int(index / columns) * 24 + 12);
        Press(grid, cell);
        Press(grid, cell, QEvent::MouseButtonRelease);
        qobject_cast<QPushButton*>(QV_FindTaggedWidget(picker, QV_NameToTag("ok  ")))->click();
    });
    Click(m_pButton);
    EXPECT_EQ(owner, m_Dialog.Window()) << "modal over the button's own window";
    EXPECT_TRUE(modal);
    EXPECT_EQ(palette, "Standard");
    ASSERT_EQ(m_Dialog.m_ColoursAtCommand.size(), 1u) << "the dialog hears the button once";
    EXPECT_EQ(m_Dialog.m_ColoursAtCommand[0], wanted) << "the colour is there before the tag reaches OnCommand";
    CQV_Color now;
    m_Dialog.m_Colour.GetColor(&now);
    EXPECT_EQ(Rgb(now), wanted);
    EXPECT_FALSE(m_Dialog.m_Colour.IsMixed());
    EXPECT_EQ(Rgb(m_pButton->GetColor()), wanted) << "the swatch shows it";
    const QImage shot = m_pButton->grab().toImage();
    const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
    // Read from the grabbed button, so the check covers what is painted and not only what is
    // stored.
    EXPECT_EQ(uint32_t(qRed(centre) | qGreen(centre) << 8 | qBlue(centre) << 16), wanted);
}

TEST_F(ColorButtonWindowTest, CancelKeepsTheColourAndTheMixedFlag)
{
    QV_WhenModal([](QWidget* picker) {
        if (!picker)
            return;
        auto* hex = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(picker, QV_NameToTag("eHex")));
        hex->setText("80FF00");
        emit hex->editingFinished();
        qobject_cast<QPushButton*>(QV_FindTaggedWidget(picker, QV_NameToTag("not!")))->click();
    });
    Click(m_pButton);
    CQV_Color now;
    m_Dialog.m_Colour.GetColor(&now);
    EXPECT_EQ(Rgb(now), 0xFF0000u);
    EXPECT_TRUE(m_Dialog.m_Colour.IsMixed());
    // The dialog gets its command after a cancel too, carrying the unchanged blue.
    ASSERT_EQ(m_Dialog.m_ColoursAtCommand.size(), 1u);
    EXPECT_EQ(m_Dialog.m_ColoursAtCommand[0], 0xFF0000u);
}

TEST_F(ColorButtonTest, PaintsCmykColoursThroughTheirInks)
{
    CQV_Color cmyk;
    cmyk.SetCMYK(1.0, 0.0, 0.0, 0.0);
    cmyk.nColorMode = QV_COLOR_MODE_CMYK;
    // Makes the two sides disagree: a button that painted the RGB side would show black.
    cmyk.SetRGB(0.0, 0.0, 0.0); // the inks alone must decide
    m_Button.SetColor(cmyk, true);
    QImage shot = m_View->grab().toImage();
    const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2);
    double r = 0, g = 0, b = 0;
    QV_CmykToRgb(1.0, 0.0, 0.0, 0.0, &r, &g, &b);
    // One level of tolerance allows for rounding the fraction to a byte.
    EXPECT_NEAR(qRed(centre), r * 255, 1);
    EXPECT_NEAR(qGreen(centre), g * 255, 1);
    EXPECT_NEAR(qBlue(centre), b * 255, 1);

    m_Button.SetColor(CQV_Color(0.0, 1.0, 0.0), true);
    // The flag is turned off on its own, and the colour must still be painted as it is.
    m_Button.SetFlag(false);
    EXPECT_FALSE(m_Button.GetFlag());
    shot = m_View->grab().toImage();
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF, 0x00FF00u);
}

// ---- screenshot ----

TEST_F(ColorPickerTest, ScreenshotMatchesTheExpectedPicture)
{
    CQV_ColorPickerDialog picker;
    // Entered in the table before opening, so the first custom box shows it in the picture.
    QV_GetCustomColors()[0] = CQV_Color(0.9, 0.6, 0.1);
    Open(picker, CQV_Color(0.2, 0.4, 0.8));
    // Custom box 3 selected, then the caller's colour back.
    Click(Tagged(picker, "uC03"));
    // Sets the new colour back to the caller's while box 3 keeps its outline, giving the same
    // state in every run.
    Click(Tagged(picker, "uCol"));
    QWidget* window = picker.GetDialogImpl()->GetWidget();
    window->resize(window->sizeHint());
    QV_ExpectMatchesPicture(window->grab().toImage(), "CQVNS_ColorPickerWindowController");
}

} // namespace
