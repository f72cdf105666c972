// The appearance section in a workspace without a window: its layout loaded under
// the offscreen platform, lists chosen, boxes typed, swatches pressed and the
// colour picker and line-style editor answered as a user would; the objects, the
// current appearance, the undo list and the swatches' pictures read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

// Drives the appearance section through its widgets and compares the selected objects, the current
// appearance, the undo steps and what the controls show. A typical test adds squares, selects them
// so that the section fills its controls from them, changes a control found by its tag and reads
// the results back. Dialogs run inside the press or choice that opens them, so their answers are
// queued on a zero timer beforehand. The section and the tests share one stroke list, and objects
// keep pointers to its strokes, so a test that assigns one takes it off again before the list is
// restored or deleted.
int g_AppearanceNotices = 0;
// Installed as the message box answerer, so a notice is counted and confirmed at once instead of
// waiting for a user. A test can then assert that an action raised none.
uint64_t AppearanceTestAnswer(const CQV_MessageBoxOptions&, const char*, const char*)
{
    ++g_AppearanceNotices;
    return QV_RESULT_OK;
}

// Clears what outlives a single test: the current appearance, the stroke list found under a null
// key and the message box answerer are global, so SetUp and TearDown both put them into a known
// state.
class AppearanceSectionTest : public ::testing::Test, public mivora_test::PropertiesSectionDriver {
public:
    void SetUp() override
    {
        Mivo_GetCurrentAppearance().Reset();
        // The list may already exist. ownStrokes records whether it was created here, and TearDown
        // deletes it in that case only; otherwise it puts the defaults back.
        strokes = Mivo_FindStrokeList(nullptr);
        if (!strokes) {
            strokes = Mivo_CreateStrokeList(nullptr);
            ownStrokes = true;
        }
        ASSERT_NE(strokes, nullptr);
        // The defaults are six built-in styles at indexes 0 to 5, so a style added afterwards sits
        // at index 6 and makes the count 7.
        strokes->AddDefaults();
        // Custom styles are written to the test's own temporary folder, where the line-style tests
        // look for the file.
        strokes->SetFolder(CQV_Path(dir.path.c_str()));
        g_AppearanceNotices = 0;
        QV_SetMessageBoxAnswerer(&AppearanceTestAnswer);
        // A section of another type gives null here, and the assertion then keeps the test body
        // from running. TearDown still runs after such a failure, so it has to cope with a set-up
        // that is half done.
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(Open(QV_PROPERTIES_APPEARANCE));
        ASSERT_NE(section, nullptr);
        section->UpdateControls();
    }
    void TearDown() override
    {
        QV_SetMessageBoxAnswerer(nullptr);
        // The section goes before the stroke list, because its line-style list and preview are
        // filled from those strokes.
        Close();
        if (ownStrokes)
            Mivo_DeleteStrokeList(nullptr);
        else if (strokes)
            strokes->AddDefaults();
        Mivo_GetCurrentAppearance().Reset();
    }

    static int32_t FillTypeOf(CQV_MivoObject* o)
    {
        // If the getter writes nothing, -1 is returned, which matches none of the types the tests
        // expect.
        int32_t v = -1;
        o->GetFillType(v);
        return v;
    }
    static CQV_Color FillOf(CQV_MivoObject* o)
    {
        CQV_Color c;
        o->GetFillColor(c);
        return c;
    }
    // Presses the swatch as a user does; the action runs once a modal window is up.
    void PressWithModal(const char* tag, std::function<void(QWidget*)> action)
    {
        QWidget* swatch = Widget(tag);
        ASSERT_NE(swatch, nullptr) << tag;
        bool ran = false;
        // The press does not return until the dialog closes, so the timer has to be queued first;
        // it fires in the dialog's own event loop. The lambda refers to locals of this function,
        // so it must run before the function returns, which ran confirms. The action has to close
        // the dialog, or the press never ends.
        QTimer::singleShot(0, [&] {
            ran = true;
            QWidget* w = QApplication::activeModalWidget();
            // A failed assertion leaves just the lambda, not the test; the test goes on after the
            // press with the failure recorded.
            ASSERT_NE(w, nullptr);
            action(w);
        });
        Press(swatch);
        EXPECT_TRUE(ran);
    }
    static void Press(QWidget* view)
    {
        // Inside the 40 by 40 swatch. sendEvent calls the handlers directly, so a dialog opened by
        // the press or the release has already closed when this function returns.
        const QPointF at(10, 10);
        QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &down);
        // On release the left button is the one that changed but is no longer held, hence NoButton
        // as the state.
        QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(view, &up);
    }
    static void ClickNamed(QWidget* w, const char* name)
    {
        // Finds the button by its object name at any depth below the window.
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    QImage Picture(const char* tag)
    {
        QWidget* w = Widget(tag);
        // One fixed pixel format lets two pictures be compared as a whole and read pixel by pixel.
        // A tag without a widget gives a null image.
        return w ? w->grab().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    }
    // A picture for people to look at: MIVORA_TEST_SHOTS, else the temporary folder.
    std::string ShotPath(const char* name)
    {
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path d =
            folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_appearance_shots";
        std::filesystem::create_directories(d);
        return (d / name).string();
    }

    mivora_test::TempDir dir;
    CQV_MivoStrokeList* strokes = nullptr;
    bool ownStrokes = false;
    CQV_MivoPropertiesSectionUI4Appearance* section = nullptr;
};

TEST_F(AppearanceSectionTest, DifferentFillTypesShowTheMixedItemAndColourGivesBothAColourFillInOneStep)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    CQV_MivoObject* b = AddSquare(3, 1);
    b->SetFillType(0);
    SelectObjects({a, b});
    QComboBox* fills = List("mFil");
    // Four real choices at indexes 0 to 3, plus the dashes at index 4, which are there because the
    // two objects have types 1 and 0.
    ASSERT_EQ(fills->count(), 5);
    EXPECT_EQ(fills->currentIndex(), 4);
    EXPECT_EQ(fills->currentText().toStdString(), "---------");
    EXPECT_FALSE(Visible("bFco"));
    const int64_t before = Steps();
    Choose("mFil", 1);
    // Once both objects agree, the mixed item is gone and the list is back to its four choices.
    EXPECT_EQ(fills->count(), 4);
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 1);
    EXPECT_TRUE(Visible("bFco"));
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Fill");
    // One undo takes back the change to the whole selection; b had no fill before, so it shows
    // whether its old type returns.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(FillTypeOf(b), 0);
}

TEST_F(AppearanceSectionTest, EqualTypesWithDifferentColoursMarkTheSwatchMixedAndKeepItsPicture)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    CQV_MivoObject* b = AddSquare(3, 1);
    a->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
    b->SetFillColor(CQV_Color(0.0, 0.0, 1.0));
    CQV_MivoObject* green = AddSquare(5, 1);
    green->SetFillColor(CQV_Color(0.0, 1.0, 0.0));
    SelectObjects({green});
    // Green is shown first as a reference. The mixed selection has to leave that picture alone, so
    // a swatch repainted in the red of a or the blue of b would fail the comparison below.
    const QImage shown = Picture("bFco");
    SelectObjects({a, b});
    EXPECT_TRUE(section->GetFillButton().IsMixed());
    EXPECT_TRUE(Visible("bFco"));
    EXPECT_EQ(Picture("bFco"), shown);
    EXPECT_EQ(List("mFil")->currentIndex(), 1);
}

TEST_F(AppearanceSectionTest, OneHundredFiftyTypedAsFillOpacityShowsOneHundredAndGivesAlphaOne)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    a->SetFillAlpha(0.5);
    SelectObjects({a});
    EXPECT_EQ(Shown("eFla"), "50 %");
    const int64_t before = Steps();
    // The box works in percent and the object in fractions: 0.5 shows as 50 %. The typed 150 is
    // limited to 100, which is stored as 1.0 in the object and in the current appearance.
    Type("eFla", "150");
    EXPECT_EQ(Shown("eFla"), "100 %");
    double alpha = 0;
    a->GetFillAlpha(alpha);
    EXPECT_DOUBLE_EQ(alpha, 1.0);
    EXPECT_DOUBLE_EQ(Mivo_GetCurrentAppearance().m_FillAlpha, 1.0);
    EXPECT_EQ(Steps(), before + 1);
}

TEST_F(AppearanceSectionTest, CapsAndJoinsTakeOneStepOnlyWhenTheyChangeAndRoundJoinDisablesTheMiterBox)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    SelectObjects({a});
    const int64_t before = Steps();
    // The cap the object already has.
    Button("bEnb")->click();
    // Choosing the value already set adds no undo step, yet the button has to stay checked after
    // the click.
    EXPECT_EQ(Steps(), before);
    EXPECT_TRUE(Button("bEnb")->isChecked());
    Button("bEnr")->click();
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Outline");
    EXPECT_TRUE(Button("bEnr")->isChecked());
    EXPECT_FALSE(Button("bEnb")->isChecked());
    int32_t cap = -1;
    a->GetStrokeCap(cap);
    EXPECT_EQ(cap, 1);
    Button("bJnr")->click();
    // The miter box is enabled for the bJnm join alone; the other two joins disable it.
    EXPECT_FALSE(Box("eJmt")->isEnabled());
    Button("bJnm")->click();
    EXPECT_TRUE(Box("eJmt")->isEnabled());
    Button("bJnb")->click();
    EXPECT_FALSE(Box("eJmt")->isEnabled());
    // One step for the cap and three for the joins bJnr, bJnm and bJnb make four; the first click
    // on bEnb added none.
    EXPECT_EQ(Steps(), before + 4);
}

TEST_F(AppearanceSectionTest, WithNothingSelectedAWidthChangesOnlyTheCurrentAppearanceAndTheNextShapeHasIt)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    // The square stays in the document but unselected, so its width of 1.0 shows that the typed
    // 4.5 did not reach it.
    SelectObjects({});
    const int64_t before = Steps();
    Type("eStw", "4.5");
    EXPECT_EQ(Steps(), before);
    double width = 0;
    a->GetStrokeWidth(width);
    EXPECT_DOUBLE_EQ(width, 1.0);
    EXPECT_DOUBLE_EQ(Mivo_GetCurrentAppearance().m_StrokeWidth, 4.5);
    // What the drawing tools give a finished shape.
    CQV_MivoObject* next = AddSquare(3, 3);
    CQV_MivoAppearance::ApplyTo(Mivo_GetCurrentAppearance(), next);
    next->GetStrokeWidth(width);
    EXPECT_DOUBLE_EQ(width, 4.5);
}

TEST_F(AppearanceSectionTest, PatternCancelledRestoresTheListAndTheSwatchMixedItemIncluded)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    CQV_MivoObject* b = AddSquare(3, 1);
    b->SetFillType(0);
    SelectObjects({a, b});
    const int64_t before = Steps();
    // The pattern chooser opens on the choice and is cancelled.
    auto cancelChooser = [] {
        // Queued before the choice, because choosing the pattern item does not return until the
        // chooser closes. The timer fires once, so each of the two rounds below queues its own.
        QTimer::singleShot(0, [] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            ClickNamed(w, "bCancel");
        });
    };
    cancelChooser();
    Choose("mFil", 2);
    // Cancelling is silent: no message box came up.
    EXPECT_EQ(g_AppearanceNotices, 0);
    QComboBox* fills = List("mFil");
    EXPECT_EQ(fills->count(), 5);
    EXPECT_EQ(fills->currentIndex(), 4);
    EXPECT_FALSE(Visible("bFco"));
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 0);
    EXPECT_EQ(Steps(), before);
    // Without the mixed item: the colour comes back.
    SelectObjects({a});
    cancelChooser();
    Choose("mFil", 2);
    EXPECT_EQ(fills->count(), 4);
    EXPECT_EQ(fills->currentIndex(), 1);
    EXPECT_TRUE(Visible("bFco"));
    // The swatch is back to showing a colour, in step with index 1 of the list.
    EXPECT_EQ(section->GetFillButton().GetKind(), 1);
    EXPECT_EQ(FillTypeOf(a), 1);
}

TEST_F(AppearanceSectionTest, PenForObjectsWithoutOneShowsTheMatchingPenOfTheCurrentSet)
{
    CQV_MivoPenSetList* sets = Mivo_FindPenSetList(nullptr);
    const bool ownSets = !sets;
    if (!sets)
        sets = Mivo_CreatePenSetList(nullptr);
    ASSERT_NE(sets, nullptr);
    auto* set = new CQV_MivoPenSet();
    set->SetName(CQV_String("Markers"));
    // The packed value has red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    for (auto [name, packed] : {std::pair{"Red", 0x0000FFu}, std::pair{"Blue", 0xFF0000u}}) {
        auto* pen = new CQV_MivoPen();
        pen->Set(CQV_Color(uint32_t(packed)), CQV_String(name));
        set->AddPen(pen);
    }
    sets->AddSet(set);
    CQV_MivoObject* a = AddSquare(1, 1);
    a->SetStrokeColor(CQV_Color(0.0, 0.0, 1.0));
    SelectObjects({a});
    Choose("mSil", 2);
    ASSERT_NE(Mivo_GetCurrentAppearance().m_pPen, nullptr);
    // The stroke is pure blue, so the second pen has to win. Taking simply the first pen of the
    // set would give Red.
    EXPECT_STREQ(Mivo_GetCurrentAppearance().m_pPen->m_Name.GetString(), "Blue");
    EXPECT_EQ(section->GetStrokeButton().GetKind(), 2);
    EXPECT_EQ(section->GetStrokeButton().GetColor().GetPackedRgb(), CQV_Color(0.0, 0.0, 1.0).GetPackedRgb());
    // A list created here is deleted whole. In one that was there before, only the added set is
    // removed, so its other sets remain for later tests.
    if (ownSets)
        Mivo_DeletePenSetList(nullptr);
    else
        sets->RemoveSet(set->m_SetKey);
}

TEST_F(AppearanceSectionTest, ADashPatternNotInTheListSelectsTheFirstStyleAndAPlainLine)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    // The remaining eight entries are zero. A dash of 7 with a gap of 1 matches no style in the
    // list.
    double lengths[10] = {7, 1};
    CQV_MivoStroke stranger(lengths);
    a->SetLineStyle(&stranger, true);
    SelectObjects({a});
    EXPECT_EQ(List("mLns")->currentIndex(), 0);
    // A null stroke in the preview stands for the plain line.
    EXPECT_EQ(section->GetLineStylePreview().GetStroke(), nullptr);
    a->SetLineStyle(strokes->GetAt(2), true);
    SelectObjects({a});
    EXPECT_EQ(List("mLns")->currentIndex(), 2);
    EXPECT_EQ(List("mLns")->count(), strokes->GetCount());
    // The square would otherwise still point to a stroke of the list when TearDown restores or
    // deletes that list.
    a->SetLineStyle(nullptr, true);
}

// ---- the swatches

TEST_F(AppearanceSectionTest, ACmykFillColourKeepsOnlyItsRgbAtEightBitsWhileTheStrokeKeepsItAll)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    CQV_Color cmyk;
    cmyk.nColorMode = QV_COLOR_MODE_CMYK;
    cmyk.fCyan = 0.2, cmyk.fMagenta = 0.4, cmyk.fYellow = 0.1, cmyk.fBlack = 0.05, cmyk.fAlpha = 0.7;
    // The RGB parts are set apart from the CMYK parts and with more digits than eight bits can
    // hold, so the checks can tell which of them survive the picker.
    cmyk.fRed = 0.123456, cmyk.fGreen = 0.654321, cmyk.fBlue = 0.5;
    a->SetFillColor(cmyk);
    a->SetStrokeColor(cmyk);
    SelectObjects({a});
    PressWithModal("bFco", [](QWidget* w) { ClickNamed(w, "bOk"); });
    const CQV_Color fill = FillOf(a);
    EXPECT_EQ(fill.nColorMode, QV_COLOR_MODE_RGB);
    EXPECT_DOUBLE_EQ(fill.fAlpha, 1.0);
    EXPECT_EQ(fill.GetPackedRgb(), cmyk.GetPackedRgb());
    // The fill's red comes from the packed byte: a byte of 31, for instance, gives 31 / 255, about
    // 0.1216, and not the 0.123456 that was set.
    EXPECT_DOUBLE_EQ(fill.fRed, double(uint32_t(cmyk.GetPackedRgb() & 0xFF)) / 255.0);
    EXPECT_EQ(LastTitle(), "Fill Colour");
    PressWithModal("bSco", [](QWidget* w) { ClickNamed(w, "bOk"); });
    CQV_Color stroke;
    a->GetStrokeColor(stroke);
    EXPECT_EQ(stroke.nColorMode, QV_COLOR_MODE_CMYK);
    EXPECT_DOUBLE_EQ(stroke.fCyan, 0.2);
    EXPECT_DOUBLE_EQ(stroke.fBlack, 0.05);
    EXPECT_DOUBLE_EQ(stroke.fAlpha, 0.7);
}

TEST_F(AppearanceSectionTest, CancellingThePickerOnMixedColoursGivesEveryObjectTheSwatchColourInOneStep)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    CQV_MivoObject* b = AddSquare(3, 1);
    a->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
    b->SetFillColor(CQV_Color(0.0, 0.0, 1.0));
    SelectObjects({a, b});
    const int64_t before = Steps();
    PressWithModal("bFco", [](QWidget* w) { ClickNamed(w, "bCancel"); });
    EXPECT_EQ(FillOf(a).GetPackedRgb(), CQV_Color(1.0, 0.0, 0.0).GetPackedRgb());
    EXPECT_EQ(FillOf(b).GetPackedRgb(), CQV_Color(1.0, 0.0, 0.0).GetPackedRgb());
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Fill Colour");
}

TEST_F(AppearanceSectionTest, AWidePatternPictureIsDrawnFortyByThirteenInTheFortyByFortySwatch)
{
    // The longer side is scaled to 40 and the other in proportion, without its fraction: 300 x 100
    // gives a height of 100 * 40 / 300 = 13.33, so 13.
    struct Case {
        const char* name;
        unsigned long w, h;
        int drawnW, drawnH;
    } cases[] = {{"wide", 300, 100, 40, 13}, {"tall", 100, 300, 13, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_Image image;
        // Black, so that the channel order does not matter; the swatch paints white around it.
        std::vector<uint8_t> pixels(size_t(c.w) * c.h * 3, 0);
        // The buffer has three bytes a pixel and no padding between rows. Widths of 300 and 100
        // make rows of 900 and 300 bytes, both multiples of four.
        ASSERT_TRUE(image.Create(c.w, c.h, 24, pixels.data()));
        section->GetFillButton().ShowImage(image, false, true);
        EXPECT_EQ(long(section->GetFillButton().GetImage().GetWidth()), c.drawnW);
        EXPECT_EQ(long(section->GetFillButton().GetImage().GetHeight()), c.drawnH);
        const QImage shown = Picture("bFco");
        ASSERT_EQ(shown.width(), 40);
        ASSERT_EQ(shown.height(), 40);
        int coloured = 0, maxX = -1, maxY = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb p = shown.pixel(x, y);
                if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60) {
                    ++coloured;
                    maxX = std::max(maxX, x), maxY = std::max(maxY, y);
                }
            }
        EXPECT_EQ(maxX + 1, c.drawnW);
        EXPECT_EQ(maxY + 1, c.drawnH);
        // Together with the two limits above, this proves a solid block in the top left corner.
        // For the wide picture 40 * 13 = 520 dark pixels are expected, so a gap inside the block
        // would lower the count.
        EXPECT_EQ(coloured, c.drawnW * c.drawnH);
    }
}

// ---- the line styles

class AppearanceLineStyleTest : public AppearanceSectionTest {
public:
    // A custom style at the end of the list, used by two objects.
    void SetUp() override
    {
        // The base set-up comes first, since it provides the stroke list and the section used
        // below.
        AppearanceSectionTest::SetUp();
        double lengths[10] = {3, 3};
        custom = new CQV_MivoStroke(lengths);
        custom->m_Custom = true;
        // The list takes the stroke over; the tests use the pointer but do not delete it.
        strokes->Add(custom);
        a = AddSquare(1, 1);
        b = AddSquare(3, 1);
        a->SetLineStyle(custom, true);
        b->SetLineStyle(custom, true);
        SelectObjects({a, b});
        ASSERT_EQ(List("mLns")->currentIndex(), 6);
    }
    void TearDown() override
    {
        // Both objects let go of the custom style before the base class restores or deletes the
        // list that holds it.
        a->SetLineStyle(nullptr, true);
        b->SetLineStyle(nullptr, true);
        AppearanceSectionTest::TearDown();
    }
    // Opens the editor from the section's button; the action runs in it.
    void Edit(std::function<void(QWidget*)> action)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            action(w);
        });
        Button("bLns")->click();
        EXPECT_TRUE(ran);
    }
    static void TypeIn(QWidget* w, const char* name, const char* text)
    {
        auto* box = w->findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setText(QString::fromUtf8(text));
        // setText does not emit editingFinished, which a user causes with Return or by leaving the
        // box, so it is sent by hand.
        emit box->editingFinished();
    }

    CQV_MivoStroke* custom = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
};

// Replace left "custom_strokes.xml" as it was, so the change was gone at the next start.
TEST_F(AppearanceLineStyleTest, ReplaceChangesEveryObjectUsingTheStyleAndSurvivesARestart)
{
    Edit([](QWidget* w) {
        TypeIn(w, "eDs1", "8");
        TypeIn(w, "eGp1", "2");
        ClickNamed(w, "bRep");
    });
    // Replace changes the stroke in place. The pointer stays the same, so b, which shares it, has
    // the new lengths too, and the count stays at 7.
    EXPECT_EQ(a->GetLineStyle(), custom);
    EXPECT_EQ(custom->m_Lengths[0], 8);
    EXPECT_EQ(b->GetLineStyle()->m_Lengths[1], 2);
    EXPECT_EQ(strokes->GetCount(), 7);
    // A second list reading the same folder plays the part of the next start. It needs its folder
    // before Load.
    CQV_MivoStrokeList restarted;
    restarted.SetFolder(CQV_Path(dir.path.c_str()));
    ASSERT_TRUE(restarted.Load());
    // Of the seven styles just the custom one is in the file; the six built-in ones are not saved.
    ASSERT_EQ(restarted.GetCount(), 1);
    EXPECT_EQ(restarted.GetAt(0)->m_Lengths[0], 8);
    // Exit code 0 from xmllint means the file is well-formed XML. The tool has to be installed for
    // this check to pass.
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + dir.path + "/custom_strokes.xml'").c_str()), 0);
}

TEST_F(AppearanceLineStyleTest, AddAppendsWritesTheFileAndTheSelectionTakesTheNewStyle)
{
    const int64_t before = Steps();
    Edit([](QWidget* w) {
        TypeIn(w, "eDs1", "6");
        TypeIn(w, "eGp1", "3");
        TypeIn(w, "eDs2", "2");
        TypeIn(w, "eGp2", "0");
        ClickNamed(w, "bAdd");
    });
    ASSERT_EQ(strokes->GetCount(), 8);
    CQV_MivoStroke* added = strokes->GetAt(7);
    EXPECT_TRUE(added->m_Custom);
    // The gap typed as 0 is stored with the same length as the dash before it: 6, 3, 2, 0 becomes
    // 6, 3, 2, 2, so four lengths count.
    EXPECT_EQ(added->m_Count, 4);
    EXPECT_EQ(added->m_Lengths[3], 2);
    EXPECT_EQ(custom->m_Lengths[0], 3);
    EXPECT_EQ(List("mLns")->count(), 8);
    EXPECT_EQ(List("mLns")->currentIndex(), 7);
    EXPECT_EQ(a->GetLineStyle(), added);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Line Style");
    CQV_MivoStrokeList restarted;
    restarted.SetFolder(CQV_Path(dir.path.c_str()));
    ASSERT_TRUE(restarted.Load());
    EXPECT_EQ(restarted.GetCount(), 2);
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + dir.path + "/custom_strokes.xml'").c_str()), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(a->GetLineStyle(), custom);
}

TEST_F(AppearanceLineStyleTest, CancelChangesNothing)
{
    const int64_t before = Steps();
    Edit([](QWidget* w) {
        TypeIn(w, "eDs1", "9");
        ClickNamed(w, "bCancel");
    });
    EXPECT_EQ(custom->m_Lengths[0], 3);
    EXPECT_EQ(strokes->GetCount(), 7);
    EXPECT_EQ(a->GetLineStyle(), custom);
    EXPECT_EQ(Steps(), before);
    // Adding the custom style in SetUp does not write the file either, so its absence shows that
    // the cancelled editor saved nothing.
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/custom_strokes.xml"));
}

TEST_F(AppearanceLineStyleTest, ReplaceIsDisabledForABuiltInStyle)
{
    // Both objects get the same built-in style, so the selection has one style for the editor to
    // open with.
    a->SetLineStyle(strokes->GetAt(1), true);
    b->SetLineStyle(strokes->GetAt(1), true);
    SelectObjects({a, b});
    // Starts as true, so the test fails if the lambda never gets as far as reading the button.
    bool enabled = true;
    Edit([&enabled](QWidget* w) {
        auto* replace = w->findChild<QPushButton*>("bRep");
        ASSERT_NE(replace, nullptr);
        enabled = replace->isEnabled();
        ClickNamed(w, "bCancel");
    });
    EXPECT_FALSE(enabled);
}

// ---- the eyedropper

TEST_F(AppearanceSectionTest, PickFillFromTakesTheObjectsFillIntoTheSelectionAndTheCurrentAppearance)
{
    CQV_MivoObject* source = AddSquare(1, 1);
    source->SetFillColor(CQV_Color(0.0, 0.5, 0.0));
    CQV_MivoObject* target = AddSquare(3, 1);
    target->SetFillType(0);
    SelectObjects({target});
    // Hovering only shows.
    section->PickFillFrom(source, 0, nullptr);
    // With 0 as the second argument the list shows the source's fill type while the target keeps
    // its own.
    EXPECT_EQ(List("mFil")->currentIndex(), 1);
    EXPECT_EQ(FillTypeOf(target), 0);
    // Moving away shows the selection again.
    section->PickFillFrom(nullptr, 2, nullptr);
    EXPECT_EQ(List("mFil")->currentIndex(), 0);
    // The pick records its changes in an action the caller supplies. This one is not handed to the
    // undo list, so the test deletes it.
    CQV_UndoAction_Mivo* action = workspace.NewUndoAction(4029, 0);
    ASSERT_NE(action, nullptr);
    section->PickFillFrom(source, 1, action);
    EXPECT_EQ(FillTypeOf(target), 1);
    EXPECT_EQ(FillOf(target).GetPackedRgb(), CQV_Color(0.0, 0.5, 0.0).GetPackedRgb());
    EXPECT_EQ(Mivo_GetCurrentAppearance().m_FillColor.GetPackedRgb(), CQV_Color(0.0, 0.5, 0.0).GetPackedRgb());
    EXPECT_GT(action->GetItemCount(), 0);
    delete action;
}

TEST_F(AppearanceSectionTest, TheWorkspacesEyedropperPicksReachTheSection)
{
    CQV_MivoObject* source = AddSquare(1, 1);
    source->SetFillColor(CQV_Color(0.0, 0.0, 0.5));
    source->SetStrokeColor(CQV_Color(0.5, 0.0, 0.0));
    CQV_MivoObject* target = AddSquare(3, 1);
    SelectObjects({target});
    // Without an undo action the pick is still applied to the selection.
    workspace.PickFillFrom(source, 1, nullptr);
    workspace.PickStrokeFrom(source, 1, nullptr);
    EXPECT_EQ(FillOf(target).GetPackedRgb(), CQV_Color(0.0, 0.0, 0.5).GetPackedRgb());
    CQV_Color stroke;
    target->GetStrokeColor(stroke);
    EXPECT_EQ(stroke.GetPackedRgb(), CQV_Color(0.5, 0.0, 0.0).GetPackedRgb());
}

TEST_F(AppearanceSectionTest, PickStrokeFromTakesTheObjectsStroke)
{
    CQV_MivoObject* source = AddSquare(1, 1);
    source->SetStrokeColor(CQV_Color(0.8, 0.1, 0.1));
    CQV_MivoObject* target = AddSquare(3, 1);
    target->SetStrokeType(0);
    SelectObjects({target});
    // A null source changes nothing even with 1 as the second argument: the list keeps showing the
    // target's missing stroke.
    section->PickStrokeFrom(nullptr, 1, nullptr);
    EXPECT_EQ(List("mSil")->currentIndex(), 0);
    section->PickStrokeFrom(source, 1, nullptr);
    int32_t type = -1;
    target->GetStrokeType(type);
    EXPECT_EQ(type, 1);
    CQV_Color colour;
    target->GetStrokeColor(colour);
    EXPECT_EQ(colour.GetPackedRgb(), CQV_Color(0.8, 0.1, 0.1).GetPackedRgb());
    EXPECT_EQ(Mivo_GetCurrentAppearance().m_StrokeType, 1);
    EXPECT_EQ(List("mSil")->currentIndex(), 1);
}

// ---- pictures for people to look at

TEST_F(AppearanceSectionTest, PicturesOfTheSectionPlainAndMixed)
{
    CQV_MivoObject* a = AddSquare(1, 1);
    a->SetFillColor(CQV_Color(0.2, 0.5, 0.9));
    a->SetStrokeWidth(2.5);
    a->SetLineStyle(strokes->GetAt(2), true);
    SelectObjects({a});
    root->resize(220, 218);
    EXPECT_TRUE(root->grab().save(QString::fromStdString(ShotPath("appearance_plain.png"))));
    CQV_MivoObject* b = AddSquare(3, 1);
    b->SetFillType(0);
    b->SetStrokeWidth(1);
    SelectObjects({a, b});
    EXPECT_TRUE(root->grab().save(QString::fromStdString(ShotPath("appearance_mixed.png"))));
    a->SetLineStyle(nullptr, true);
}

TEST_F(AppearanceSectionTest, PictureOfTheLineStyleEditor)
{
    double lengths[10] = {6, 3, 2};
    auto* style = new CQV_MivoStroke(lengths);
    style->m_Custom = true;
    strokes->Add(style);
    CQV_MivoObject* a = AddSquare(1, 1);
    a->SetLineStyle(style, true);
    SelectObjects({a});
    const std::string shot = ShotPath("line_style_editor.png");
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        // Lets pending layout and paint events run, so that the picture shows the finished dialog.
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(shot)));
        ClickNamed(w, "bCancel");
    });
    Button("bLns")->click();
    EXPECT_TRUE(std::filesystem::exists(shot));
    a->SetLineStyle(nullptr, true);
}

} // namespace
