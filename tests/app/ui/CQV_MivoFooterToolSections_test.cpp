// The footer sections that edit tool settings, in the real main window: what each
// box stores and refuses, the hidden stencil option, the eyedropper's saved form, the
// star's slider and box, the spiral's values after a restart.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <cmath>
#include <functional>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/shell/CQV_MivoFooterToolSections.h"
#include "tests/app/ui/FooterWindowTest_p.h"
#include "toolkit/core/QV_Prefs.h"

using mivora_test::FooterWindowTest;

namespace {

// Answers the application's own settings object by reference, so an assignment through it is what
// a section shows on its next attach, and a typed value can be read back from it.
CQV_MivoAppSettings& Settings()
{
    return Mivo_GetAppSettings();
}

} // namespace

// One box typed into per case: the tool's section, the text, and what the setting
// and the box hold afterwards. Values that are no finite number never arrive.
TEST_F(FooterWindowTest, ToolSettingBoxesStoreWhatTheyMayAndShowBackTheRest)
{
    StartWithFooter();
    struct Case {
        const char* name;
        int32_t tool;
        int32_t units;
        const char* box;
        // Answers a reference, so one entry serves to set the value before the case and to read it
        // after typing.
        std::function<double&()> setting;
        double before;
        const char* typed;
        // In the unit the setting is stored in, whatever the document shows: inches for lengths, a
        // fraction for the star radius.
        double after;
        const char* shown; // null: the box keeps the typed text
    };
    // The return type is spelled out because a lambda without it would answer a copy, and a copy
    // cannot bind to the table's double&.
    auto brush = [] () -> double& { return Settings().m_fBrushThick; };
    auto erase = [] () -> double& { return Settings().m_fEraseThick; };
    auto stencil = [] () -> double& { return Settings().m_fStencilWidth; };
    auto smooth = [] () -> double& { return Settings().m_fFreehandSmooth; };
    auto rrect = [] () -> double& { return Settings().m_fShapeRrectRadius; };
    auto turns = [] () -> double& { return Settings().m_fSpiralTurns; };
    auto divergence = [] () -> double& { return Settings().m_fSpiralSpacing; };
    auto inner = [] () -> double& { return Settings().m_fSpiralInnerRadius; };
    auto starRadius = [] () -> double& { return Settings().m_fShapeStarRadius; };
    // Typed lengths are divided down to inches: 12.7 mm / 25.4 = 0.5, 1.27 cm / 2.54 = 0.5, 25.4
    // mm = 1. The star radius is typed in percent, 120 giving 1.2. Zero depends on the box: brush,
    // eraser, spiral turns and divergence refuse it, while stencil, rounded corner and inner
    // radius store it.
    const Case cases[] = {
        {"brush zero", 16, 0, "eRad", brush, 0.25, "0", 0.25, "0.250 in"},
        {"brush negative", 16, 0, "eRad", brush, 0.25, "-1", 0.25, "0.250 in"},
        {"brush not a number", 16, 0, "eRad", brush, 0.25, "nan", 0.25, "0.250 in"},
        {"brush not a number in mm", 16, 0, "eRad", brush, 0.25, "nan mm", 0.25, "0.250 in"},
        {"brush infinity", 16, 0, "eRad", brush, 0.25, "inf", 0.25, "0.250 in"},
        {"brush in millimetres", 16, 1, "eRad", brush, 0.25, "12.7", 0.5, nullptr},
        {"eraser zero", 17, 0, "eRad", erase, 0.25, "0", 0.25, "0.250 in"},
        {"eraser negative", 17, 0, "eRad", erase, 0.25, "-0.5", 0.25, "0.250 in"},
        {"eraser half an inch", 17, 0, "eRad", erase, 0.25, "0.5", 0.5, nullptr},
        {"stencil zero is stored", 28, 0, "eRad", stencil, 0.1, "0", 0.0, nullptr},
        {"stencil infinity", 28, 0, "eRad", stencil, 0.1, "-inf", 0.1, "0.100 in"},
        {"smoothing past the stepper", 14, 0, "eSmt", smooth, 20, "250", 250, nullptr},
        {"rounded corner zero", 26, 0, "eRad", rrect, 0.25, "0", 0.0, nullptr},
        {"rounded corner in cm", 26, 2, "eRad", rrect, 0.25, "1.27", 0.5, nullptr},
        {"rounded corner not a number", 26, 0, "eRad", rrect, 0.25, "nan", 0.25, "0.250 in"},
        {"spiral turns zero", 30, 0, "eTrn", turns, 3, "0", 3, "3.00"},
        {"spiral divergence zero", 30, 0, "eDiv", divergence, 1, "0", 1, "1.00"},
        {"spiral inner negative", 30, 0, "eIrd", inner, 0.25, "-1", 0.25, "0.250 in"},
        {"spiral inner zero", 30, 0, "eIrd", inner, 0.25, "0", 0.0, nullptr},
        {"spiral inner in mm", 30, 1, "eIrd", inner, 0, "25.4", 1.0, nullptr},
        {"star radius 120", 23, 0, "eIrd", starRadius, 0.5, "120", 1.2, nullptr},
        {"star radius not a number", 23, 0, "eIrd", starRadius, 0.5, "nan", 0.5, "50.00 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDocument->SetUnits(c.units);
        // Units and value are set before the tool is chosen, because the section shows them when
        // it is attached.
        c.setting() = c.before;
        // A fresh attach shows the stored value in the document's unit.
        m_pWorkspace->SetTool(8, false);
        // Going by way of tool 8 forces the attach; choosing the tool already active would not
        // refresh its section.
        m_pWorkspace->SetTool(c.tool, false);
        auto* box = Control<QLineEdit>(c.box);
        ASSERT_NE(box, nullptr);
        // Text that is no measure goes back to what the box showed.
        EndTyping(box, c.typed);
        EXPECT_DOUBLE_EQ(c.setting(), c.after);
        // A refused entry is replaced by the old value with its unit; an accepted one is left
        // exactly as typed, so 12.7 stays 12.7 without mm.
        if (c.shown)
            EXPECT_EQ(box->text().toStdString(), c.shown);
        else
            EXPECT_EQ(box->text().toStdString(), c.typed);
    }
    m_pDocument->SetUnits(0);
}

TEST_F(FooterWindowTest, LengthsShowInTheDocumentsUnit)
{
    StartWithFooter();
    // The stored 0.25 inch is the same in all cases and only its display differs: 0.25 * 25.4 =
    // 6.35 mm, 0.25 * 2.54 = 0.635 cm.
    Settings().m_fBrushThick = 0.25;
    Settings().m_fShapeRrectRadius = 0.25;
    struct Case {
        int32_t tool;
        int32_t units;
        const char* shown;
    };
    const Case cases[] = {
        {16, 1, "6.350 mm"}, {16, 2, "0.635 cm"}, {16, 0, "0.250 in"}, {26, 1, "6.350 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m_pDocument->SetUnits(c.units);
        // Leaving for tool 8 first makes each case a new attach, though three of them use the same
        // tool.
        m_pWorkspace->SetTool(8, false);
        m_pWorkspace->SetTool(c.tool, false);
        EXPECT_EQ(Control<QLineEdit>("eRad")->text().toStdString(), c.shown);
    }
    m_pDocument->SetUnits(1);
    m_pWorkspace->SetTool(16, false);
    Shoot("footer_brush.png");
    m_pDocument->SetUnits(0);
}

TEST_F(FooterWindowTest, EraserShapeAndChecksAreKept)
{
    StartWithFooter();
    // The clicks below toggle, so the start values decide what they must end as: keep closed goes
    // from true to false, invert from false to true.
    Settings().m_nEraseShape = 0;
    Settings().m_bEraseKeepClosed = true;
    Settings().m_bEraseInvert = false;
    m_pWorkspace->SetTool(17, false);
    auto* shape = Control<QComboBox>("mShp");
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->count(), 2);
    EXPECT_EQ(shape->itemText(1).toStdString(), CQV_String(1300).GetString());
    shape->setCurrentIndex(1);
    emit shape->activated(1);
    EXPECT_EQ(Settings().m_nEraseShape, 1);
    auto* keep = Control<QCheckBox>("cCls");
    auto* inverse = Control<QCheckBox>("cInv");
    EXPECT_TRUE(keep->isChecked());
    keep->click();
    inverse->click();
    EXPECT_FALSE(Settings().m_bEraseKeepClosed);
    EXPECT_TRUE(Settings().m_bEraseInvert);
    Shoot("footer_eraser.png");
}

TEST_F(FooterWindowTest, TheStencilOptionIsNeverShownButKeepsItsValue)
{
    StartWithFooter();
    Settings().m_bStencilNeg = false;
    m_pWorkspace->SetTool(28, false);
    auto* negative = Control<QCheckBox>("cNeg");
    // The check box exists in the loaded section and can be found by name; it is hidden, not left
    // out.
    ASSERT_NE(negative, nullptr);
    EXPECT_FALSE(negative->isVisible());
    EXPECT_FALSE(negative->isChecked());
    EXPECT_FALSE(Settings().m_bStencilNeg);
}

TEST_F(FooterWindowTest, TheEyedropperStoresStrokeAsS)
{
    StartWithFooter();
    m_pWorkspace->SetTool(13, false);
    auto* sample = Control<QComboBox>("mSmp");
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(sample->count(), 3);
    EXPECT_EQ(sample->itemText(0).toStdString(), "Fill and Stroke");
    EXPECT_EQ(sample->itemText(1).toStdString(), "Fill");
    EXPECT_EQ(sample->itemText(2).toStdString(), "Stroke");
    sample->setCurrentIndex(2);
    emit sample->activated(2);
    EXPECT_EQ(Settings().m_nDropperSample, 2);
    // Saved first, because the check below reads the stored preferences and not the settings in
    // memory.
    ASSERT_TRUE(Mivo_SaveSettings(&Settings()));
    QV_PREFS prefs;
    CQV_String stored;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    ASSERT_TRUE(QV_PrefsGetString(&prefs, "dropper_sample", stored));
    QV_PrefsClose(&prefs);
    // Written as a letter, not as the index 2 the settings hold in memory.
    EXPECT_STREQ(stored.GetString(), "s");
    // The crop option beside it.
    m_pWorkspace->SetTool(20, false);
    Settings().m_bCropSelection = false;
    Control<QCheckBox>("cSel")->click();
    EXPECT_TRUE(Settings().m_bCropSelection);
}

TEST_F(FooterWindowTest, TheStarSliderAndBoxFollowEachOther)
{
    StartWithFooter();
    Settings().m_fShapeStarRadius = 0.5;
    Settings().m_nShapeStarPts = 5;
    m_pWorkspace->SetTool(23, false);
    auto* slider = Control<QSlider>("slIr");
    auto* radius = Control<QLineEdit>("eIrd");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(radius->text().toStdString(), "50.00 %");
    // Moving the slider sends valueChanged as a drag would, and both the box and the setting
    // follow: 35 becomes 0.35.
    slider->setValue(35);
    EXPECT_EQ(radius->text().toStdString(), "35.00 %");
    EXPECT_DOUBLE_EQ(Settings().m_fShapeStarRadius, 0.35);
    EndTyping(radius, "120");
    EXPECT_DOUBLE_EQ(Settings().m_fShapeStarRadius, 1.2);
    // The box may go past the slider: 120 % is kept as 1.2 while the slider stops at 100, and that
    // stop must not write 1.0 back to the setting.
    EXPECT_EQ(slider->value(), 100);
    // Zero points or corners are stored; the shape tool draws nothing with them.
    EndTyping(Control<QLineEdit>("eCrn"), "0");
    EXPECT_EQ(Settings().m_nShapeStarPts, 0);
    EndTyping(Control<QLineEdit>("eCrn"), "7");
    EXPECT_EQ(Settings().m_nShapeStarPts, 7);
    Shoot("footer_star.png");
    // The polygon section's corner box has the same name as the star's, but stores to another
    // setting.
    m_pWorkspace->SetTool(27, false);
    EndTyping(Control<QLineEdit>("eCrn"), "0");
    EXPECT_EQ(Settings().m_nShapePolyCorners, 0);
    EndTyping(Control<QLineEdit>("eCrn"), "6");
    EXPECT_EQ(Settings().m_nShapePolyCorners, 6);
}

// The spiral's values are the run's own: a restart gives 3 turns, divergence 1, inner
// radius 0 and clockwise, whatever was saved before.
TEST_F(FooterWindowTest, SpiralValuesStartFreshAfterARestart)
{
    StartWithFooter();
    m_pWorkspace->SetTool(30, false);
    EndTyping(Control<QLineEdit>("eTrn"), "7");
    EndTyping(Control<QLineEdit>("eDiv"), "2.5");
    EndTyping(Control<QLineEdit>("eIrd"), "0.5");
    Control<QCheckBox>("cClk")->click();
    EXPECT_DOUBLE_EQ(Settings().m_fSpiralTurns, 7);
    EXPECT_FALSE(Settings().m_bSpiralFlag);
    Shoot("footer_spiral.png");
    // The changed values are really saved before the load, so the fresh ones below cannot come
    // from a save that never happened.
    ASSERT_TRUE(Mivo_SaveSettings(&Settings()));

    // A new settings object filled from the store plays the part of the restarted application.
    CQV_MivoAppSettings restarted;
    ASSERT_TRUE(Mivo_LoadSettings(&restarted));
    EXPECT_DOUBLE_EQ(restarted.m_fSpiralTurns, 3.0);
    EXPECT_DOUBLE_EQ(restarted.m_fSpiralSpacing, 1.0);
    EXPECT_DOUBLE_EQ(restarted.m_fSpiralInnerRadius, 0.0);
    EXPECT_TRUE(restarted.m_bSpiralFlag);
    // The application's own object still holds the typed values, so they are put back for tests
    // that follow.
    Settings().m_fSpiralTurns = 3.0;
    Settings().m_fSpiralSpacing = 1.0;
    Settings().m_fSpiralInnerRadius = 0.0;
    Settings().m_bSpiralFlag = true;
}

// The star just dragged out takes a new point count at once, in place; so does a
// count of 0, which leaves an empty star rather than a failure.
TEST_F(FooterWindowTest, AChangeAfterAStarIsDraggedOutRedrawsIt)
{
    StartWithFooter();
    Settings().m_nShapeStarPts = 5;
    m_pWorkspace->SetTool(23, false);
    CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    // Drags from (3, 3) to (4, 3) on the mat, with moves in between as a real drag has.
    MatPress(3, 3);
    MatMove(3.5, 3);
    MatMove(4, 3);
    MatRelease(4, 3);
    ASSERT_EQ(page->m_pRoot->m_Children.size(), 1u);
    // This pointer is kept over the edit: reading the new count through it shows that the same
    // object was changed, not replaced.
    CQV_MivoObject* star = page->m_pRoot->m_Children[0];
    // Each star point has an outer and an inner anchor: 5 points give 10, 8 points give 16.
    ASSERT_EQ(star->m_PathList.GetSubPath(0)->GetAnchorCount(), 10);
    EndTyping(Control<QLineEdit>("eCrn"), "8");
    ASSERT_EQ(page->m_pRoot->m_Children.size(), 1u);
    EXPECT_EQ(star->m_PathList.GetSubPath(0)->GetAnchorCount(), 16);
    EndTyping(Control<QLineEdit>("eCrn"), "0");
    // Only the child count is checked here, since an empty star may have no subpath to ask for
    // anchors.
    EXPECT_EQ(page->m_pRoot->m_Children.size(), 1u);
    Settings().m_nShapeStarPts = 5;
}
