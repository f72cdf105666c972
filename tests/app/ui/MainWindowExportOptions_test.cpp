// File > Export asks for its options before it writes: each option of the picture and
// SVG windows changes the written file as it says (sizes and resolution read back by
// PIL and rsvg-convert), Cancel writes nothing, refused values leave the box showing
// the old one, and a folder that cannot be written is told in words.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/CQV_MivoExportImageOptionsDialog.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/WithoutWriteOverride.h"
#include "tests/support/ui/ExportOptionsAutoOk.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

using mivora_test::PumpUntil;
using mivora_test::WindowSteps;

namespace main_window_export_options {

constexpr const char* kPictureWindow = "CQVNS_MivoExportImageOptions4WindowController";
constexpr const char* kSvgWindow = "CQVNS_MivoExportImageOptionsWindowController";

constexpr const char* kShapesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">
  <rect x="20" y="20" width="120" height="80" fill="#3050E0"/>
  <rect x="160" y="100" width="120" height="80" fill="#E03030"/>
</svg>
)";

// What PIL reads of a written picture.
struct Reading {
    bool ok = false;
    int width = 0, height = 0;
    double dpiX = 0, dpiY = 0, ink = 0, black = 0;
    int corner[4] = {0, 0, 0, 0};
    int greys = 0;
    double share = 0;  // of the colour asked for
    std::string said;
    double WidthMm() const { return dpiX > 0 ? width / dpiX * 25.4 : 0; }
    double HeightMm() const { return dpiY > 0 ? height / dpiY * 25.4 : 0; }
};

// `colour` (RRGGBB), when given, is counted into `share`.
Reading ReadPicture(const std::string& path, const std::string& colour = "")
{
    Reading r;
    int status = 0;
    r.said = mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                         "/tests/app/ui/check_export_options.py' '" + path + "' " + colour,
                                     &status);
    std::istringstream in(r.said);
    in >> r.width >> r.height >> r.dpiX >> r.dpiY >> r.ink >> r.corner[0] >> r.corner[1] >> r.corner[2] >> r.corner[3] >>
        r.black >> r.greys;
    if (!colour.empty())
        in >> r.share;
    r.ok = status == 0 && !in.fail();
    return r;
}

QWidget* Find(QWidget* w, const char* name)
{
    return w ? w->findChild<QWidget*>(name) : nullptr;
}

void Check(QWidget* w, const char* name, bool on)
{
    auto* box = w->findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    if (box->isChecked() != on)
        box->click();
}

void Choose(QWidget* w, const char* name, const char* item)
{
    auto* list = w->findChild<QComboBox*>(name);
    ASSERT_NE(list, nullptr) << name;
    const int index = list->findText(item);
    ASSERT_GE(index, 0) << item;
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

// Types into the box and ends the editing as Return does.
void Type(QWidget* w, const char* name, const std::string& text)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(QString::fromStdString(text));
    Q_EMIT edit->editingFinished();
}

// Clicks the colour button, which opens the colour picker over the window, and picks
// `hex` there as the user types it. True when the picker was seen and answered.
bool PickColour(QWidget* w, const char* button, const char* hex)
{
    constexpr const char* kPicker = "CQVNS_ColorPickerWindowController";
    WindowSteps picker;
    picker.Add(kPicker, [] { return mivora_test::VisibleWindowNamed(kPicker); }, [hex](QWidget* p) {
        Type(p, "eHex", hex);
        mivora_test::ClickShown(p, "bOk");
    });
    // The picker opens on the press of the mouse, as the user clicks.
    auto* swatch = w->findChild<QAbstractButton*>(button);
    EXPECT_TRUE(swatch && swatch->isVisible() && swatch->isEnabled()) << button;
    if (swatch && swatch->isVisible() && swatch->isEnabled()) {
        const QPointF centre(swatch->width() / 2.0, swatch->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, swatch->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(swatch, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, swatch->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(swatch, &release);
    }
    picker.Stop();
    return picker.AllDone();
}

double Shown(QWidget* w, const char* name)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    return edit ? std::stod("0" + edit->text().toStdString().substr(0, edit->text().toStdString().find(' '))) : -1;
}

class MainWindowExportOptions : public mivora_test::RunningAppTest {
protected:
    void StartWithShapes(const char* svg = kShapesSvg)
    {
        StartRunningApp();
        const std::string source = m_Files.File("shapes.svg");
        std::ofstream(source) << svg;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, source));
        const CQV_MivoData* document = m_pWorkspace->GetCurrentData();
        m_fFactor = !document ? 1.0 : document->m_Units == 1 ? 25.4 : document->m_Units == 2 ? 2.54 : 1.0;
    }
    // File > Export to path; `set` answers the options window, which `button` then closes.
    // True when the window was seen and closed.
    bool Export(const std::string& path, const char* window, const std::function<void(QWidget*)>& set,
                const char* button = "bOk")
    {
        mivora_test::ExportOptionsByHand byHand;
        WindowSteps steps;
        steps.Add(window, [window] { return mivora_test::VisibleWindowNamed(window); }, [&, button](QWidget* w) {
            set(w);
            if (m_sShot.size()) {
                // A fresh machine has no screenshot folder yet.
                std::filesystem::create_directories(std::filesystem::path(m_sShot).parent_path());
                w->grab().save(QString::fromStdString(m_sShot));
                m_sShot.clear();
            }
            mivora_test::ClickShown(w, button);
        });
        m_Panels.Queue({path});
        if (!mivora_test::SendAndAnswer(QV_FourCC("mExp"), steps))
            return false;
        if (std::string(button) == "bOk")
            return PumpUntil([&] { return std::filesystem::exists(path); }, 15000);
        return true;
    }
    std::string Inches(double inches) const { return std::to_string(inches * m_fFactor); }
    // 72 DPI on a coloured page, uncropped, with a shadow `inches` down and right.
    void Shadowed(QWidget* w, double inches, const char* alpha, const char* blur) const
    {
        Choose(w, "mDpi", "72 DPI");
        Check(w, "cCrp", false);
        Choose(w, "mBgt", "Color");
        Check(w, "cShd", true);
        Type(w, "eShx", Inches(inches));
        Type(w, "eShy", Inches(inches));
        Type(w, "eSha", alpha);
        Type(w, "eShb", blur);
    }

    double m_fFactor = 1.0;
    std::string m_sShot;
    mivora_test::TempDir m_Files;
    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
};

// Resolution, crop with its border, background and drop shadow of the picture window,
// each against the picture written with the window as it opened.
TEST_F(MainWindowExportOptions, EachPictureOptionChangesTheWrittenFile)
{
    StartWithShapes();
    auto plain = [](QWidget* w) {
        Choose(w, "mDpi", "72 DPI");
        Check(w, "cCrp", false);
        Check(w, "cShd", false);
        Choose(w, "mBgt", "Color");
    };
    const std::string base = m_Files.File("base.png");
    m_sShot = "/tmp/export-shots/picture-window.png";
    ASSERT_TRUE(Export(base, kPictureWindow, plain));
    EXPECT_TRUE(std::filesystem::exists("/tmp/export-shots/picture-window.png"));
    const Reading b = ReadPicture(base);
    ASSERT_TRUE(b.ok) << b.said;
    EXPECT_NEAR(b.dpiX, 72, 0.5);
    EXPECT_EQ(b.corner[3], 255) << "a coloured background is opaque";
    EXPECT_GE(b.corner[0], 250);

    // 300 DPI: the header says so and the size in millimetres stays.
    const std::string fine = m_Files.File("fine.png");
    ASSERT_TRUE(Export(fine, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Choose(w, "mDpi", "300 DPI");
    }));
    const Reading f = ReadPicture(fine);
    ASSERT_TRUE(f.ok) << f.said;
    EXPECT_NEAR(f.dpiX, 300, 0.5);
    EXPECT_NEAR(f.dpiY, 300, 0.5);
    EXPECT_NEAR(f.WidthMm(), b.WidthMm(), 0.5);
    EXPECT_NEAR(f.HeightMm(), b.HeightMm(), 0.5);
    EXPECT_NEAR(double(f.width) / b.width, 300.0 / 72.0, 0.05);

    // Crop: the picture shrinks to the drawing; a border of half an inch adds an inch.
    const std::string cropped = m_Files.File("cropped.png");
    ASSERT_TRUE(Export(cropped, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Check(w, "cCrp", true);
        EXPECT_TRUE(Find(w, "eBrx")->isEnabled());
        Type(w, "eBrx", Inches(0));
        Type(w, "eBry", Inches(0));
    }));
    const std::string bordered = m_Files.File("bordered.png");
    ASSERT_TRUE(Export(bordered, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Check(w, "cCrp", true);
        Type(w, "eBrx", Inches(0.5));
        Type(w, "eBry", Inches(0.5));
    }));
    const Reading c = ReadPicture(cropped), d = ReadPicture(bordered);
    ASSERT_TRUE(c.ok && d.ok) << c.said << d.said;
    EXPECT_LT(c.WidthMm(), b.WidthMm() - 5);
    EXPECT_GT(c.ink, b.ink * 2) << "the drawing fills more of a cropped picture";
    EXPECT_NEAR(d.WidthMm() - c.WidthMm(), 25.4, 0.8);
    EXPECT_NEAR(d.HeightMm() - c.HeightMm(), 25.4, 0.8);

    // Transparent background: the corner is clear.
    const std::string clear = m_Files.File("clear.png");
    ASSERT_TRUE(Export(clear, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Choose(w, "mBgt", "Transparent");
        EXPECT_FALSE(Find(w, "bBgc")->isVisible()) << "no colour for a transparent background";
    }));
    const Reading t = ReadPicture(clear);
    ASSERT_TRUE(t.ok) << t.said;
    EXPECT_EQ(t.corner[3], 0);

    // Drop shadow: more of the picture is inked, and unchecking greys its controls.
    const std::string shadowed = m_Files.File("shadowed.png");
    ASSERT_TRUE(Export(shadowed, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Check(w, "cShd", true);
        for (const char* name : {"cLay", "eShx", "eShy", "eSha", "eShb", "bShc"})
            EXPECT_TRUE(Find(w, name)->isEnabled()) << name;
        Type(w, "eShx", Inches(0.2));
        Type(w, "eShy", Inches(0.2));
        Type(w, "eSha", "100");
    }));
    const Reading s = ReadPicture(shadowed);
    ASSERT_TRUE(s.ok) << s.said;
    EXPECT_GT(s.ink, b.ink * 1.1) << "the shadow shows beside the shapes";
    ASSERT_TRUE(Export(m_Files.File("unshadowed.png"), kPictureWindow, [&](QWidget* w) {
        Check(w, "cShd", false);
        for (const char* name : {"cLay", "eShx", "eShy", "eSha", "eShb", "bShc"})
            EXPECT_FALSE(Find(w, name)->isEnabled()) << name;
        plain(w);
    }));
    const Reading u = ReadPicture(m_Files.File("unshadowed.png"));
    EXPECT_NEAR(u.ink, b.ink, 0.002);
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// The shadow's alpha and blur as the pixels show them: an opaque black shadow without
// blur is near-black with few grey levels, a blurred one spreads into many greys, and
// at 30 % it is no longer near-black.
TEST_F(MainWindowExportOptions, ShadowAlphaAndBlurShowInThePixels)
{
    StartWithShapes();
    struct Shadow {
        const char* name;
        const char* alpha;
        const char* blur;
    };
    const Shadow shadows[] = {{"sharp", "100", "0"}, {"blurred", "100", "12"}, {"faint", "30", "0"}};
    Reading read[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shadows[i].name);
        const std::string path = m_Files.File(std::string(shadows[i].name) + ".png");
        ASSERT_TRUE(Export(path, kPictureWindow, [&](QWidget* w) {
            Shadowed(w, 0.3, shadows[i].alpha, shadows[i].blur);
        }));
        read[i] = ReadPicture(path);
        ASSERT_TRUE(read[i].ok) << read[i].said;
    }
    const Reading &sharp = read[0], &blurred = read[1], &faint = read[2];
    EXPECT_GT(sharp.black, 0.005) << sharp.said;
    EXPECT_GT(blurred.greys, sharp.greys + 10) << sharp.said << " / " << blurred.said;
    EXPECT_LT(faint.black, sharp.black / 10) << faint.said;
    EXPECT_GT(faint.ink, sharp.ink * 0.9) << "the faint shadow is still drawn";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Colours picked in the colour picker that 'bBgc' and 'bShc' open are the ones the
// picture is painted with: the background fills the corner, the shadow shows in its
// own colour and not in the one it had.
TEST_F(MainWindowExportOptions, PickedBackgroundAndShadowColoursShowInThePixels)
{
    StartWithShapes();
    // The background and shadow picked, and the corner's red, green and blue then.
    const struct { const char *name, *background, *shadow; int corner[3]; } cases[] = {
        {"peach on black", "FFC080", "000000", {255, 192, 128}}, {"white on green", "FFFFFF", "00A000", {255, 255, 255}}};
    Reading read[2];
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string path = m_Files.File("colours" + std::to_string(i) + ".png");
        bool pickedBackground = false, pickedShadow = false;
        if (i == 0)
            m_sShot = "/tmp/export-shots/picture-window-colours.png";
        ASSERT_TRUE(Export(path, kPictureWindow, [&](QWidget* w) {
            Shadowed(w, 0.3, "100", "0");
            pickedBackground = PickColour(w, "bBgc", c.background);
            Check(w, "cLay", false);
            pickedShadow = PickColour(w, "bShc", c.shadow);
        }));
        EXPECT_TRUE(pickedBackground && pickedShadow) << "the colour picker did not open";
        read[i] = ReadPicture(path, "00A000");
        ASSERT_TRUE(read[i].ok) << read[i].said;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(read[i].corner[k], c.corner[k], 1) << read[i].said;
        EXPECT_EQ(read[i].corner[3], 255);
    }
    const Reading &black = read[0], &green = read[1];
    EXPECT_GT(black.black, 0.005) << black.said;
    EXPECT_EQ(black.share, 0) << black.said;
    EXPECT_GT(green.share, 0.005) << "the green shadow: " << green.said;
    EXPECT_NEAR(green.share, black.black, black.black * 0.25) << "the same shadow in another colour";
    EXPECT_LT(green.black, 0.001) << green.said;
    EXPECT_EQ(uint32_t(Mivo_GetAppSettings().m_nExportDropShadowColor) & 0xFFFFFFu, 0x00A000u)
        << "the picked shadow colour is kept for the next export";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// A small red square on a large blue one. 'cLay' shadows each object on its own, so
// the square's shadow falls on the blue below it; unchecked, one shadow of all lies
// under every object and the blue hides the square's.
constexpr const char* kStackedSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400">
  <rect x="20" y="20" width="560" height="360" fill="#3050E0"/>
  <rect x="60" y="60" width="200" height="120" fill="#E03030"/>
</svg>
)";

TEST_F(MainWindowExportOptions, ApplyToLayersShadowsEachObjectOnTheOnesBelow)
{
    StartWithShapes(kStackedSvg);
    Reading read[2];
    for (int layers = 0; layers < 2; ++layers) {
        SCOPED_TRACE(layers ? "per object" : "one shadow");
        const std::string path = m_Files.File(std::string(layers ? "layers" : "whole") + ".png");
        ASSERT_TRUE(Export(path, kPictureWindow, [&](QWidget* w) {
            Shadowed(w, 0.5, "100", "0");
            Check(w, "cLay", layers == 1);
        }));
        read[layers] = ReadPicture(path, "3050E0");
        ASSERT_TRUE(read[layers].ok) << read[layers].said;
    }
    const Reading &whole = read[0], &layers = read[1];
    EXPECT_GT(whole.black, 0.005) << "the shadow beside the blue: " << whole.said;
    // The square's shadow beside the square: about half the square's area, on the blue.
    EXPECT_GT(layers.black, whole.black + 0.005) << whole.said << " / " << layers.said;
    EXPECT_NEAR(whole.share - layers.share, layers.black - whole.black, 0.001) << "the black is where the blue was";
    EXPECT_NEAR(layers.ink, whole.ink, 0.002) << "the shadow covers nothing more of the page";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// 'cRgm' draws the active cutter's registration marks into the picture.
TEST_F(MainWindowExportOptions, RegistrationMarksAreDrawnWhenChecked)
{
    StartWithShapes();
    Reading read[2];
    for (int marks = 0; marks < 2; ++marks) {
        SCOPED_TRACE(marks ? "marks" : "no marks");
        const std::string path = m_Files.File(std::string(marks ? "marks" : "plain") + ".png");
        ASSERT_TRUE(Export(path, kPictureWindow, [&](QWidget* w) {
            Choose(w, "mDpi", "72 DPI");
            Check(w, "cCrp", false);
            Check(w, "cShd", false);
            Choose(w, "mBgt", "Color");
            Check(w, "cRgm", marks == 1);
        }));
        read[marks] = ReadPicture(path, "3050E0");
        ASSERT_TRUE(read[marks].ok) << read[marks].said;
    }
    const Reading &plain = read[0], &marks = read[1];
    const double pixel = 1.0 / (double(plain.width) * plain.height);
    // Two small grey crosses with their numbers, beside the drawing and not over it.
    EXPECT_GT(marks.ink - plain.ink, 60 * pixel) << plain.said << " / " << marks.said;
    EXPECT_LT(marks.ink - plain.ink, 2000 * pixel) << plain.said << " / " << marks.said;
    EXPECT_EQ(plain.greys, 0) << plain.said;
    EXPECT_GT(marks.greys, 5) << marks.said;
    EXPECT_DOUBLE_EQ(marks.share, plain.share) << "the shapes are as they were";
    EXPECT_EQ(marks.width, plain.width) << "the marks lie on the page";
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// The workspace does not offer 'cAbg' for SVG, and the written SVG has no background:
// rsvg-convert draws its corner clear.
TEST_F(MainWindowExportOptions, SvgWindowOffersNoTransparentBackground)
{
    StartWithShapes();
    const std::string svg = m_Files.File("clear.svg");
    bool offered = true;
    ASSERT_TRUE(Export(svg, kSvgWindow, [&](QWidget* w) {
        QWidget* box = Find(w, "cAbg");
        offered = box && box->isVisible();
        Check(w, "cDsp", false);
        Choose(w, "mDpi", "96 DPI");
    }));
    EXPECT_FALSE(offered) << "an SVG has no background to make clear";
    int status = 0;
    const std::string drawn = m_Files.File("clear-drawn.png");
    const std::string said =
        mivora_test::RunCommand("rsvg-convert --dpi-x 96 --dpi-y 96 -o '" + drawn + "' '" + svg + "'", &status);
    ASSERT_EQ(status, 0) << said;
    const Reading r = ReadPicture(drawn, "3050E0");
    ASSERT_TRUE(r.ok) << r.said;
    EXPECT_EQ(r.corner[3], 0) << r.said;
    EXPECT_GT(r.share, 0.005) << "the shapes are drawn: " << r.said;
}

// "Selected objects only" writes the chosen object alone: with one of the two shapes
// selected the picture holds about half the ink, and crop fits it to that one shape.
TEST_F(MainWindowExportOptions, SelectedObjectsOnlyWritesTheSelection)
{
    StartWithShapes();
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    std::vector<CQV_MivoObject*> shapes = page->m_pRoot->m_Children;
    if (shapes.size() == 1 && shapes[0]->m_Children.size() == 2) {
        QV_SendMainMenuCommand(QV_FourCC("mObu"));
        shapes = page->m_pRoot->m_Children;
    }
    ASSERT_EQ(shapes.size(), 2u) << mivora_test::DescribeTree(page->m_pRoot);
    auto plain = [](QWidget* w) {
        Choose(w, "mDpi", "72 DPI");
        Check(w, "cCrp", false);
        Check(w, "cShd", false);
        Choose(w, "mBgt", "Color");
    };
    QV_SendMainMenuCommand(QV_FourCC("mDsl"));
    page->m_Selection.Add(shapes[0], false, true);
    m_pWorkspace->OnSelectionChanged(&page->m_Selection, false);
    const std::string whole = m_Files.File("whole.png"), chosen = m_Files.File("chosen.png"),
                      fitted = m_Files.File("fitted.png");
    ASSERT_TRUE(Export(whole, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Check(w, "cSel", false);
    }));
    ASSERT_TRUE(Export(chosen, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Check(w, "cSel", true);
    }));
    ASSERT_TRUE(Export(fitted, kPictureWindow, [&](QWidget* w) {
        plain(w);
        Check(w, "cSel", true);
        Check(w, "cCrp", true);
        Type(w, "eBrx", Inches(0));
        Type(w, "eBry", Inches(0));
    }));
    const Reading a = ReadPicture(whole), b = ReadPicture(chosen), c = ReadPicture(fitted);
    ASSERT_TRUE(a.ok && b.ok && c.ok) << a.said << b.said << c.said;
    EXPECT_NEAR(b.ink, a.ink / 2, a.ink * 0.1) << a.said << " / " << b.said;
    // Cropped to the one shape, the picture is that shape: all ink, its 3 : 2 sides, the
    // blue of the first rectangle in the corner.
    EXPECT_GT(c.ink, 0.97) << c.said;
    EXPECT_NEAR(c.WidthMm() / c.HeightMm(), 1.5, 0.05) << c.said;
    EXPECT_LT(c.WidthMm(), a.WidthMm() / 2) << c.said;
    EXPECT_EQ(c.corner[2], 224) << c.said;
    for (const auto& shown : m_Boxes.GetShown())
        ADD_FAILURE() << shown.title << ": " << shown.text;
}

// Cancel writes nothing; a blur of -3 and an alpha of 150 % are refused and the boxes
// show the values they had.
TEST_F(MainWindowExportOptions, CancelWritesNothingAndBadValuesAreRefused)
{
    StartWithShapes();
    const std::string path = m_Files.File("never.png");
    double blur = -1, alpha = -1, blurAfter = -2, alphaAfter = -2;
    bool transparentOffered = false;
    ASSERT_TRUE(Export(path, kPictureWindow, [&](QWidget* w) {
        Check(w, "cShd", true);
        blur = Shown(w, "eShb");
        alpha = Shown(w, "eSha");
        Type(w, "eShb", "-3");
        Type(w, "eSha", "150");
        blurAfter = Shown(w, "eShb");
        alphaAfter = Shown(w, "eSha");
        transparentOffered = w->findChild<QComboBox*>("mBgt")->findText("Transparent") >= 0;
    }, "bCancel"));
    EXPECT_NEAR(blurAfter, blur, 1e-6);
    EXPECT_NEAR(alphaAfter, alpha, 1e-6);
    EXPECT_GT(alpha, 0);
    EXPECT_TRUE(transparentOffered) << "PNG offers a transparent background";
    PumpUntil([] { return false; }, 500);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path()) ||
                !std::filesystem::exists(path));

    // JPEG has no transparency to offer.
    bool jpegTransparent = true;
    ASSERT_TRUE(Export(m_Files.File("never.jpg"), kPictureWindow, [&](QWidget* w) {
        jpegTransparent = w->findChild<QComboBox*>("mBgt")->findText("Transparent") >= 0;
    }, "bCancel"));
    EXPECT_FALSE(jpegTransparent);
    EXPECT_FALSE(std::filesystem::exists(m_Files.File("never.jpg")));
}

// 'cDsp' selects "72 DPI" and greys the list; unchecked, the list is back with 72 DPI.
// The chosen resolution is the file's, and rsvg-convert reads the page's size in mm.
TEST_F(MainWindowExportOptions, SvgWindowResolutionAndDesignSpace)
{
    StartWithShapes();
    const std::string svg = m_Files.File("page.svg");
    bool greyed = false, back = false;
    std::string greyedText, backText;
    m_sShot = "/tmp/export-shots/svg-window.png";
    ASSERT_TRUE(Export(svg, kSvgWindow, [&](QWidget* w) {
        auto* list = w->findChild<QComboBox*>("mDpi");
        ASSERT_NE(list, nullptr);
        Choose(w, "mDpi", "150 DPI");
        Check(w, "cDsp", true);
        greyed = !list->isEnabled();
        greyedText = list->currentText().toStdString();
        Check(w, "cDsp", false);
        back = list->isEnabled();
        backText = list->currentText().toStdString();
        Choose(w, "mDpi", "90 DPI");
    }));
    EXPECT_TRUE(greyed);
    EXPECT_EQ(greyedText, "72 DPI");
    EXPECT_TRUE(back);
    EXPECT_EQ(backText, "72 DPI");
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("mivo:dpi=\"90\""), std::string::npos) << text.substr(0, 400);

    // The same page as a picture: the two sizes in millimetres agree.
    const std::string png = m_Files.File("page.png");
    ASSERT_TRUE(Export(png, kPictureWindow, [](QWidget* w) {
        Choose(w, "mDpi", "96 DPI");
        Check(w, "cCrp", false);
    }));
    int status = 0;
    const std::string drawn = m_Files.File("drawn.png");
    const std::string said = mivora_test::RunCommand(
        "rsvg-convert --dpi-x 96 --dpi-y 96 -o '" + drawn + "' '" + svg + "'", &status);
    ASSERT_EQ(status, 0) << said;
    const Reading r = ReadPicture(drawn), p = ReadPicture(png);
    ASSERT_TRUE(r.ok && p.ok) << r.said << p.said;
    EXPECT_NEAR(r.width / 96.0 * 25.4, p.WidthMm(), 1.0);
    EXPECT_NEAR(r.height / 96.0 * 25.4, p.HeightMm(), 1.0);
}

// A picture export into a folder that cannot be written says so in words.
TEST_F(MainWindowExportOptions, ReadOnlyFolderIsToldInWords)
{
    StartWithShapes();
    const std::string locked = m_Files.File("locked");
    std::filesystem::create_directory(locked);
    chmod(locked.c_str(), 0555);
    {
        mivora_test::WithoutWriteOverride asAnyUser;
        const size_t shown = m_Boxes.GetCount();
        m_Panels.Queue({locked + "/page.png"});
        QV_SendMainMenuCommand(QV_FourCC("mExp"));
        ASSERT_TRUE(PumpUntil([&] { return m_Boxes.GetCount() > shown; }, 15000)) << "no word of the failure";
        const std::string text = m_Boxes.GetShown().back().text;
        EXPECT_NE(text.find(' '), std::string::npos) << text;
        EXPECT_NE(text.find("page.png"), std::string::npos) << text;
    }
    chmod(locked.c_str(), 0755);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

// With millimetres as the document's units a border of half an inch shows as 12.700 and
// 25.4 typed stores an inch; a remembered 200 DPI, not in the list, opens as "72 DPI".
TEST_F(MainWindowExportOptions, MillimetreBordersAndAnUnlistedResolution)
{
    StartWithShapes();
    m_pWorkspace->GetCurrentData()->SetUnits(1);
    Mivo_GetAppSettings().m_fExportCropBx = 0.5;
    Mivo_GetAppSettings().m_bExportCrop = true;
    Mivo_GetAppSettings().m_nExportDpi = 200;
    std::string shownBorder, shownDpi;
    ASSERT_TRUE(Export(m_Files.File("mm.png"), kPictureWindow, [&](QWidget* w) {
        shownBorder = w->findChild<QLineEdit*>("eBrx")->text().toStdString();
        shownDpi = w->findChild<QComboBox*>("mDpi")->currentText().toStdString();
        Type(w, "eBrx", "25.4");
    }));
    EXPECT_EQ(shownBorder.substr(0, 6), "12.700") << shownBorder;
    EXPECT_NE(shownBorder.find("mm"), std::string::npos) << shownBorder;
    EXPECT_EQ(shownDpi, "72 DPI");
    EXPECT_NEAR(Mivo_GetAppSettings().m_fExportCropBx, 1.0, 1e-9);
    EXPECT_EQ(Mivo_GetAppSettings().m_nExportDpi, 72);
}

// The checked setters refuse what the windows refuse and keep the value they had.
TEST(ImageExportSettings, CheckedSettersKeepTheOldValue)
{
    QV_IMAGE_EXPORT_SETTINGS s;
    EXPECT_FALSE(s.SetShadowBlur(-3));
    EXPECT_DOUBLE_EQ(s.fShadowBlur, 5.0);
    EXPECT_FALSE(s.SetShadowAlpha(1.5));
    EXPECT_FALSE(s.SetShadowAlpha(std::nan("")));
    EXPECT_DOUBLE_EQ(s.fShadowAlpha, 0.5);
    EXPECT_FALSE(s.SetBorderX(-0.1));
    EXPECT_FALSE(s.SetBorderY(-1));
    EXPECT_TRUE(s.SetShadowX(-2));
    EXPECT_TRUE(s.SetShadowY(3));
    EXPECT_TRUE(s.SetBorderX(0.25));
    CQV_MivoImageExportOptions o;
    s.nResolution = 300;
    s.CopyToOptions(&o);
    EXPECT_DOUBLE_EQ(o.fDpiX, 300);
    EXPECT_DOUBLE_EQ(o.fDpiY, 300);
    EXPECT_DOUBLE_EQ(o.fShadowOffsetX, -2);
    EXPECT_DOUBLE_EQ(o.fBorderX, 0.25);
    EXPECT_EQ(QV_ExportResolutionIndex(200), 0);
    EXPECT_EQ(QV_ExportResolutionIndex(600), 6);
    EXPECT_EQ(QV_ExportResolutionAt(1), 90);
}

// The record's operations: the limits of each checked setter, and a fresh record as
// the image export receives it.
TEST(ImageExportSettings, RecordOperationsAndFreshCopy)
{
    using Field = double QV_EXPORT_IMAGE_OPTIONS::*;
    const Field blur = &QV_EXPORT_IMAGE_OPTIONS::fShadowBlur, opacity = &QV_EXPORT_IMAGE_OPTIONS::fShadowAlpha,
                bx = &QV_EXPORT_IMAGE_OPTIONS::fBorderX, by = &QV_EXPORT_IMAGE_OPTIONS::fBorderY,
                sx = &QV_EXPORT_IMAGE_OPTIONS::fShadowX, sy = &QV_EXPORT_IMAGE_OPTIONS::fShadowY;
    struct SetterCase {
        bool (*set)(QV_EXPORT_IMAGE_OPTIONS*, double);
        Field field;
        double value;
        bool stored;
    } const cases[] = {
        {QV_ExportImageOptions_SetShadowOpacity, opacity, 0.0, true},
        {QV_ExportImageOptions_SetShadowOpacity, opacity, 1.0, true},
        {QV_ExportImageOptions_SetShadowOpacity, opacity, 1.0001, false},
        {QV_ExportImageOptions_SetShadowOpacity, opacity, -0.0001, false},
        {QV_ExportImageOptions_SetBorderX, bx, 0.0, true},
        {QV_ExportImageOptions_SetBorderX, bx, -0.01, false},
        {QV_ExportImageOptions_SetBorderY, by, 2.5, true},
        {QV_ExportImageOptions_SetBorderY, by, -0.01, false},
        {QV_ExportImageOptions_SetShadowBlur, blur, 0.0, true},
        {QV_ExportImageOptions_SetShadowBlur, blur, -1.0, false},
        {QV_ExportImageOptions_SetShadowOffsetX, sx, -5.0, true},
        {QV_ExportImageOptions_SetShadowOffsetY, sy, -5.0, true},
    };
    for (const SetterCase& c : cases) {
        QV_EXPORT_IMAGE_OPTIONS r;
        QV_ExportImageOptions_Init(&r);
        const double before = r.*c.field;
        EXPECT_EQ(c.set(&r, c.value), c.stored) << c.value;
        EXPECT_EQ(r.*c.field, c.stored ? c.value : before) << c.value;
    }
    QV_EXPORT_IMAGE_OPTIONS fresh;
    QV_ExportImageOptions_Init(&fresh);
    CQV_MivoImageExportOptions o;
    o.nSvgMode = 2;
    QV_ExportImageOptions_CopyTo(&fresh, &o);
    EXPECT_DOUBLE_EQ(o.fDpiX, 72);
    EXPECT_DOUBLE_EQ(o.fDpiY, 72);
    EXPECT_EQ(o.background, CQV_Color(1.0, 1.0, 1.0));
    EXPECT_EQ(o.shadowColor, CQV_Color(0.0, 0.0, 0.0));
    EXPECT_DOUBLE_EQ(o.fShadowOffsetX, 0.1);
    EXPECT_DOUBLE_EQ(o.fShadowOffsetY, 0.1);
    EXPECT_DOUBLE_EQ(o.fShadowAlpha, 0.5);
    EXPECT_DOUBLE_EQ(o.fShadowBlur, 5.0);
    EXPECT_EQ(o.nSvgMode, 0);
    // A kind the export does not know leaves the target's as it was.
    fresh.nSvgMode = 9;
    QV_ExportImageOptions_CopyTo(&fresh, &o);
    EXPECT_EQ(o.nSvgMode, 0);
    fresh.nSvgMode = 3;
    QV_ExportImageOptions_CopyTo(&fresh, &o);
    EXPECT_EQ(o.nSvgMode, 3);
}

}  // namespace main_window_export_options
