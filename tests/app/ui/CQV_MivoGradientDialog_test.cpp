// The gradient editor opened from the appearance section's fill swatch in a
// workspace without a window: the settings and presets pages driven as a user
// would, then OK or Cancel; the objects, the undo list, the presets and their
// files read back, and pictures of both pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/document/CQV_MivoAppearance.h"
#include "app/ui/effects/CQV_MivoGradientDialog.h"
#include "app/ui/effects/CQV_MivoGradientPresetList.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

namespace fs = std::filesystem;

// Counts the message boxes answered since SetUp. It is a global because the answerer is installed
// as a plain function pointer, which can't carry a reference to the fixture.
int g_GradientDialogNotices = 0;
uint64_t GradientDialogAnswer(const CQV_MessageBoxOptions&, const char*, const char*)
{
    // Counting before answering OK lets a test tell how many notices a series of bad inputs
    // raised, without a box waiting for a user.
    ++g_GradientDialogNotices;
    return QV_RESULT_OK;
}

// Each test starts with two selected squares that share the default gradient, an appearance
// section showing it, and a preset list pointed at a temporary folder. The preset list and the
// current appearance outlive a single test, so SetUp and TearDown both reset them.
class GradientDialogTest : public ::testing::Test, public mivora_test::PropertiesSectionDriver {
public:
    void SetUp() override
    {
        Mivo_GetCurrentAppearance().Reset();
        // Remembers whether a preset list for the null key existed before this test. TearDown
        // deletes the list only if it was created here, and otherwise just resets it, so a list
        // that others hold stays in place.
        savedPresets = Mivo_FindGradientPresetList(nullptr) != nullptr;
        presets = savedPresets ? Mivo_FindGradientPresetList(nullptr) : Mivo_CreateGradientPresetList(nullptr);
        ASSERT_NE(presets, nullptr);
        presets->Reset();
        // Redirects the preset files before a dialog can open, so that adding and removing presets
        // touches only the temporary folder.
        presets->SetFolder(CQV_Path((dir.path + "/Gradients").c_str()));
        g_GradientDialogNotices = 0;
        QV_SetMessageBoxAnswerer(&GradientDialogAnswer);
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(Open(QV_PROPERTIES_APPEARANCE));
        ASSERT_NE(section, nullptr);
        a = AddSquare(1, 1);
        b = AddSquare(4, 2);
        // Both squares must be selected before the fill is chosen, as the choice applies to the
        // selection.
        SelectObjects({a, b});
        // Both get the default gradient, which the swatch then shows.
        Choose("mFil", 3);
        ASSERT_EQ(section->GetFillButton().GetKind(), 3);
    }
    void TearDown() override
    {
        // Takes the answerer out again so that later tests don't have their message boxes answered
        // and counted here.
        QV_SetMessageBoxAnswerer(nullptr);
        Close();
        if (savedPresets)
            presets->Reset();
        else
            Mivo_DeleteGradientPresetList(nullptr);
        Mivo_GetCurrentAppearance().Reset();
    }
    // Presses the swatch; the action runs in the window once it is up.
    void Edit(std::function<void(CQV_MivoGradientDialog&, QWidget*)> action)
    {
        PressForModal<CQV_MivoGradientDialog>("bFco", action);
    }
    static void Click(QWidget* w, const char* name)
    {
        // The assertion leaves only this helper when the button is missing; the failure is
        // recorded and the calling test goes on.
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static CQV_MivoGradient* GradientOf(CQV_MivoObject* o)
    {
        // Starts at null so that an object that hands out no gradient reads as null. The pointer
        // is the object's own gradient, not a copy, so the tests fetch it again after an undo
        // instead of keeping the old one.
        CQV_MivoGradient* g = nullptr;
        o->GetGradient(g);
        return g;
    }
    std::string ShotPath(const char* name)
    {
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const fs::path d = folder ? fs::path(folder) : fs::temp_directory_path() / "mivora_appearance_shots";
        // Creating a folder that already exists is no error, so repeated runs write into the same
        // place.
        fs::create_directories(d);
        return (d / name).string();
    }

    mivora_test::TempDir dir;
    CQV_MivoGradientPresetList* presets = nullptr;
    bool savedPresets = false;
    CQV_MivoPropertiesSectionUI4Appearance* section = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
};

TEST_F(GradientDialogTest, OkGivesBothObjectsOneGradientAcrossTheirJointBoundsInOneStep)
{
    // Taken after SetUp, whose own edits may have added steps, so only what the dialog does is
    // measured.
    const int64_t before = Steps();
    Edit([](CQV_MivoGradientDialog& dialog, QWidget* w) {
        CQV_MivoGradient& working = dialog.GetWorkingGradient();
        working.SetTwoStops(CQV_Color(1.0, 0.0, 0.0), CQV_Color(0.0, 1.0, 0.0), 1.0f, 1.0f);
        Click(w, "bOk");
    });
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Gradient");
    CQV_MivoGradient* ga = GradientOf(a);
    CQV_MivoGradient* gb = GradientOf(b);
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(gb, nullptr);
    EXPECT_NE(ga, gb) << "each object has its own copy";
    CQV_Rect<double> joint;
    // The rectangle around both squares together. Each object's gradient is compared with this one
    // rectangle and not with its own bounds, which is what makes the colours run on from one
    // square to the next.
    page->m_Selection.GetBounds(joint, 0);
    // The bounds are in inches, the gradient's points in pixels of 1/96 inch.
    for (CQV_MivoGradient* g : {ga, gb}) {
        // Red sits in the lowest byte of the packed colour, so pure red reads 0x0000FF; the mask
        // drops whatever the top byte holds.
        EXPECT_EQ(g->m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0x0000FFu);
        // A joint left edge at 1 inch puts the start at x = 96. The line runs from the left edge
        // to the right one, starting at mid-height.
        EXPECT_NEAR(g->m_ptDefStart.x, joint.left * 96, 1e-6);
        EXPECT_NEAR(g->m_ptDefEnd.x, joint.right * 96, 1e-6);
        EXPECT_NEAR(g->m_ptDefStart.y, (joint.top + joint.bottom) / 2 * 96, 1e-6);
    }
    // OK also passes the gradient to the current appearance and to the swatch, not only to the
    // selected objects.
    EXPECT_EQ(Mivo_GetCurrentAppearance().m_pGradient->m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(section->GetFillButton().GetGradient().m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0x0000FFu);
    // One undo must bring both the old gradient and its black first stop (0) back, as the edit was
    // a single step.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(GradientOf(a)->m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0u);
}

TEST_F(GradientDialogTest, CancelLeavesTheObjectsTheSwatchAndTheCurrentAppearance)
{
    const int64_t before = Steps();
    Edit([](CQV_MivoGradientDialog& dialog, QWidget* w) {
        // Changes only the dialog's working copy. The default gradient begins with black, so a
        // first stop that still reads 0 afterwards shows that the reversal went nowhere else.
        dialog.GetWorkingGradient().Reverse();
        Click(w, "bCancel");
    });
    EXPECT_EQ(Steps(), before);
    EXPECT_EQ(GradientOf(a)->m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(Mivo_GetCurrentAppearance().m_pGradient->m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0u);
}

// The position field showed the selected stop's place but a typed value never moved it.
TEST_F(GradientDialogTest, ATypedPositionMovesTheSelectedStopInWholePercentWithinTheBar)
{
    // Offsets lie between 0 and 1, so -1 makes the final checks fail if the action returns early
    // at one of its assertions.
    float moved = -1, clamped = -1;
    Edit([&](CQV_MivoGradientDialog& dialog, QWidget* w) {
        CQV_MivoGradientSettingsPane& settings = dialog.GetSettingsPane();
        CQV_MivoControlFillGradientSlider& slider = settings.GetSlider();
        // A press on the first handle selects it.
        slider.OnMouseDown(slider.HandleX(0.0), 4, 0);
        slider.OnMouseUp(slider.HandleX(0.0), 4, 0);
        ASSERT_NE(settings.GetBar().GetSelectedStop(), nullptr);
        auto* position = w->findChild<QLineEdit*>("ePos");
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(position->text().toStdString(), "0");
        // Setting the text from code doesn't make Qt emit editingFinished, so the signal is sent
        // by hand. The field counts in percent: 30 becomes the offset 0.3.
        position->setText("30");
        emit position->editingFinished();
        moved = settings.GetBar().GetSelectedStop()->fOffset;
        // 150 lies beyond the bar's end, so the stop goes to 1.0 and the field is rewritten to
        // 100.
        position->setText("150");
        emit position->editingFinished();
        clamped = settings.GetBar().GetSelectedStop()->fOffset;
        EXPECT_EQ(position->text().toStdString(), "100");
        Click(w, "bCancel");
    });
    EXPECT_FLOAT_EQ(moved, 0.3f);
    EXPECT_FLOAT_EQ(clamped, 1.0f);
}

TEST_F(GradientDialogTest, APickedPresetBecomesTheWorkingGradientAndOnlyAUserPresetCanBeRemoved)
{
    CQV_MivoGradient user;
    user.SetKind(1);
    user.SetTwoStops(CQV_Color(0.0, 0.0, 1.0), CQV_Color(1.0, 1.0, 0.0), 1.0f, 1.0f);
    // The new preset comes after the two built-in ones, which makes it the third row.
    ASSERT_NE(presets->AddUserPreset(user, CQV_String("Sky"), nullptr), nullptr);
    Edit([&](CQV_MivoGradientDialog& dialog, QWidget* w) {
        CQV_MivoControlGradientPresets& rows = dialog.GetPresetsPane().GetPresetsControl();
        // Rows are 32 pixels high, so y = 42 falls in row 1, the built-in radial preset, and y =
        // 74 below falls in row 2, "Sky".
        rows.OnMouseDown(10, 32 + 10, 0);
        EXPECT_EQ(dialog.GetWorkingGradient().m_nKind, 1);
        EXPECT_FALSE(dialog.GetPresetsPane().GetRemoveButton().IsEnabled());
        auto* type = w->findChild<QComboBox*>("mTyp");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->currentIndex(), 1);
        rows.OnMouseDown(10, 2 * 32 + 10, 0);
        // Both picked presets are of kind 1, so the colour tells them apart: blue is the third
        // byte, hence 0xFF0000.
        EXPECT_EQ(dialog.GetWorkingGradient().m_Stops.front()->color.GetPackedRgb() & 0xFFFFFF, 0xFF0000u);
        EXPECT_TRUE(dialog.GetPresetsPane().GetRemoveButton().IsEnabled());
        Click(w, "bRem");
        EXPECT_EQ(rows.GetSelection(), nullptr);
        // Three presets less the removed one leaves the built-in pair.
        EXPECT_EQ(presets->GetCount(), 2);
        // A click below the last row changes nothing.
        rows.OnMouseDown(10, 5 * 32, 0);
        EXPECT_EQ(rows.GetSelection(), nullptr);
        Click(w, "bCancel");
    });
    // Removing a preset takes effect at once, and the Cancel that follows doesn't bring its file
    // back.
    EXPECT_FALSE(fs::exists(dir.path + "/Gradients/Sky.grad"));
}

// A typed name went into the file path as it stood.
TEST_F(GradientDialogTest, AddPresetRefusesUnsafeAndTakenNamesAndSavesAGoodOne)
{
    int noticesWhileOpen = -1;
    Edit([&](CQV_MivoGradientDialog& dialog, QWidget* w) {
        // Must be queued before the click on "bAdd": that click doesn't return until the prompt is
        // closed, and the timer fires inside the prompt's own event loop.
        QTimer::singleShot(0, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            ASSERT_NE(prompt, nullptr);
            auto* name = prompt->findChild<QLineEdit*>("eNam");
            ASSERT_NE(name, nullptr);
            // A path out of the folder, a leading dot, a control character and no name at all.
            // Each must raise one notice and leave the prompt open for another try.
            for (const char* bad : {"../x", ".hidden", "tab\there", ""}) {
                name->setText(QString::fromUtf8(bad));
                Click(prompt, "bOk");
                EXPECT_EQ(QApplication::activeModalWidget(), prompt) << bad;
            }
            // Read before the good name is entered, so the expected 4 stands for the four refusals
            // alone.
            noticesWhileOpen = g_GradientDialogNotices;
            name->setText("Dawn");
            Click(prompt, "bOk");
        });
        Click(w, "bAdd");
        // Two built-in presets and the new one, which is appended at index 2 and isn't selected.
        EXPECT_EQ(presets->GetCount(), 3);
        EXPECT_STREQ(presets->GetAt(2)->m_Name.GetString(), "Dawn");
        EXPECT_EQ(dialog.GetPresetsPane().GetPresetsControl().GetSelection(), nullptr);
        Click(w, "bCancel");
    });
    EXPECT_EQ(noticesWhileOpen, 4);
    const std::string file = dir.path + "/Gradients/Dawn.grad";
    ASSERT_TRUE(fs::exists(file));
    // Needs xmllint on the path; an exit status of 0 means that the file is well-formed. The
    // quotes keep the shell from splitting the path.
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + file + "'").c_str()), 0);
    // Only the good name left a file, and only in the folder.
    size_t files = 0;
    // The count starts one level above "Gradients", so a file written through "../x" would be
    // found too and make it 2.
    for (const auto& e : fs::recursive_directory_iterator(dir.path))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(GradientDialogTest, PicturesOfBothPages)
{
    const std::string settings = ShotPath("gradient_editor_settings.png");
    const std::string presetsShot = ShotPath("gradient_editor_presets.png");
    CQV_MivoGradient user;
    user.SetTwoStops(CQV_Color(0.9, 0.3, 0.1), CQV_Color(0.1, 0.2, 0.8), 1.0f, 1.0f);
    // Gives the presets page a user row beside the built-in ones in its picture.
    presets->AddUserPreset(user, CQV_String("Ember"), nullptr);
    Edit([&](CQV_MivoGradientDialog& dialog, QWidget* w) {
        dialog.GetWorkingGradient().SetKind(1);
        dialog.GetWorkingGradient().AddStopAt(0.5f)->color = CQV_Color(1.0, 0.8, 0.0);
        // The working gradient was changed directly and not through the controls, so they have to
        // be told to show it before the handle at 0.5 is pressed.
        dialog.UpdateControls(0, 0);
        CQV_MivoControlFillGradientSlider& slider = dialog.GetSettingsPane().GetSlider();
        slider.OnMouseDown(slider.HandleX(0.5), 4, 0);
        slider.OnMouseUp(slider.HandleX(0.5), 4, 0);
        // Lets pending layout and paint events run, so that the grabbed picture shows the current
        // state.
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(settings)));
        auto* tabs = w->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 2);
        tabs->setCurrentIndex(1);
        // y = 10 lies in row 0, so the picture shows a selected row.
        dialog.GetPresetsPane().GetPresetsControl().OnMouseDown(10, 10, 0);
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(presetsShot)));
        Click(w, "bCancel");
    });
    EXPECT_TRUE(fs::exists(settings));
    EXPECT_TRUE(fs::exists(presetsShot));
}

} // namespace
