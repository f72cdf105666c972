/*
 * Opens the effect dialogs on a fixture page, works their controls as a user would and checks what
 * that leaves in the page, the undo list and the previews. The fixture's Run takes a command code
 * and a callback; the callback clicks and types while the window is open and copies what it sees
 * into locals, which the test compares after Run has returned the dialog's result. One callback
 * step has to end the dialog, by OK, Cancel or the close box, before Run can return. Table-driven
 * suites put a range of effects through the same protocol, and single tests cover refused input,
 * units and layout. The global g_bAutoPreview outlives a dialog, so tests that depend on it set it
 * before opening a window and turn it off again.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/effects/CQV_MivoFxArch.h"
#include "app/ui/effects/CQV_MivoFxBarrelDistortion.h"
#include "app/ui/effects/CQV_MivoFxWave.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::FxDialogFixture;

namespace {

// One row of the protocol table. The name becomes the last part of the test's name, so it has to
// be unique in the table and made of letters, digits or underscores.
struct FxProtocolCase {
    const char* name;
    uint64_t command;
    // Compared with the Qt object name of the window that opens, which proves that the command
    // reached its own dialog.
    const char* window;
    // Effects that add beside the selection keep it selected.
    bool keepsSelection = false;
};

// Rows that leave out the last field get false from the member's initializer; CastShadow alone
// sets it.
const FxProtocolCase kFxProtocolCases[] = {
    {"Arch", QV_FourCC("mOAr"), "IDD_TOOLS_FX_ARCH"},
    {"BarrelDistortion", QV_FourCC("mOBr"), "CQVNS_MivoFxBarrelDistortionWindowController"},
    {"SphericalMap", QV_FourCC("mOSm"), "IDD_TOOLS_FX_SPHERICALMAP"},
    {"Wave", QV_FourCC("mOWv"), "CQVNS_MivoFxWaveWindowController"},
    {"TitleCrawl", QV_FourCC("mOTc"), "CQVNS_MivoFxTitleCrawlWindowController"},
    {"BridgeWarp", QV_FourCC("mObW"), "CQVNS_MivoFxBridgeWarpWindowController"},
    {"Bulge", QV_FourCC("mOBl"), "CQVNS_MivoFxBulgeWindowController"},
    {"ThreeDRotate", QV_FourCC("mO3r"), "CQVNS_MivoFx3dRotateWindowController"},
    {"Perspective", QV_FourCC("mOPr"), "IDD_TOOLS_FX_PERSPECTIVE"},
    {"Wrapper", QV_FourCC("mOWr"), "CQVNS_MivoFxWrapperWindowController"},
    {"RandomEdge", QV_FourCC("mORe"), "IDD_TOOLS_FX_RANDOMEDGE"},
    {"TunaCan", QV_FourCC("mOTu"), "CQVNS_MivoFxTunaCanWindowController"},
    {"CastShadow", QV_FourCC("mOcs"), "CQVNS_MivoFxCastShadowWindowController", true},
};

// The tests of this suite run once per table row. Googletest builds a new object for each run, so
// no page, undo list or selection passes from one row to the next.
class MivoFxDialogProtocol : public ::testing::TestWithParam<FxProtocolCase> {
protected:
    // Selects two shapes spanning 1 to 3.5 inches across and 1 to 2 inches down. The extent is
    // non-zero both ways, so the effects that refuse a flat selection accept this one.
    void SetUp() override
    {
        // Has to come before the window opens: a flag left on would check the box and show a
        // preview at once, and the OK test is meant to run without one.
        g_bAutoPreview = false;
        f.SelectSquare(1, 1, 1, 1);
        f.SelectSquare(2.5, 1.5, 1, 0.5);
    }
    // Googletest calls this even after a failed ASSERT in the test body, so the flag can't leak
    // into a later test.
    void TearDown() override { g_bAutoPreview = false; }
    uint64_t Command() const { return GetParam().command; }

    FxDialogFixture f;
};

} // namespace

// OK without any preview applies: one step "FX", nothing selected, and Undo gives
// back the page as it was written before the dialog.
TEST_P(MivoFxDialogProtocol, OkIsOneFxStepThatUndoGivesBack)
{
    const std::string before = f.PageText();
    // Later counts are compared with this one, so the test doesn't depend on how many steps the
    // set-up itself recorded.
    const int64_t steps = f.Steps();
    std::string title;
    const int64_t result = f.Run(Command(), [&](QWidget* w, CQV_MivoFxDialog*) {
        ASSERT_NE(w, nullptr);
        title = w->objectName().toStdString();
        FxDialogFixture::Click(w, "bOk");
    });
    // The two trailing blanks belong to the code, which takes four characters.
    EXPECT_EQ(result, int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(title, GetParam().window);
    EXPECT_EQ(f.Steps(), steps + 1);
    ASSERT_NE(f.doc->m_UndoManager.GetUndoAction(), nullptr);
    EXPECT_EQ(f.doc->m_UndoManager.GetUndoAction()->m_Title.GetString(), std::string("FX"));
    // The 2 stands for the two shapes that SetUp selected.
    EXPECT_EQ(f.Page()->m_Selection.GetCount(), GetParam().keepsSelection ? 2 : 0);
    // Catches an OK that records a step without changing the page; the Undo check below would pass
    // in that case too.
    EXPECT_NE(f.PageText(), before);
    EXPECT_EQ(f.Previews(), 0u);
    EXPECT_EQ(f.BadNodesOnPageAndMat(), 0);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageText(), before);
}

// Updates twice before cancelling, so the test covers both the replacing of an earlier preview and
// the removal of the last one.
TEST_P(MivoFxDialogProtocol, CancelAfterPreviewsLeavesThePageAndNoStep)
{
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    size_t shown = 0;
    const int64_t result = f.Run(Command(), [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Click(w, "bUpd");
        FxDialogFixture::Click(w, "bUpd");
        // Counted before Cancel, because ending the dialog takes the preview away.
        shown = f.Previews();
        EXPECT_EQ(f.BadNodesOnPageAndMat(), 0);
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(result, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(shown, 1u);  // each preview replaces the one before
    EXPECT_EQ(f.Previews(), 0u);
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// Closing the window is a third way out, with a result of its own: 0, neither the OK nor the
// Cancel code. The preview made first gives the closing something to clean up.
TEST_P(MivoFxDialogProtocol, CloseBoxLeavesThePageAndTheMat)
{
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    const int64_t result = f.Run(Command(), [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Click(w, "bUpd");
        ASSERT_NE(w, nullptr);
        w->close();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(f.Previews(), 0u);
    EXPECT_EQ(f.Steps(), steps);
    EXPECT_EQ(f.PageText(), before);
}

// The lambda supplies the readable suffix, giving names such as
// MivoFx/MivoFxDialogProtocol.CloseBoxLeavesThePageAndTheMat/Wave in place of a row index.
INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxDialogProtocol, ::testing::ValuesIn(kFxProtocolCases),
                         [](const ::testing::TestParamInfo<FxProtocolCase>& info) { return info.param.name; });

// Runs two different effects in turn. The first turns the box on and is then cancelled, which
// shows that the setting is kept apart from the effect's own result.
TEST(MivoFxDialog, AutoPreviewCarriesToTheNextEffectDialog)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 1, 1);
    f.Run(QV_FourCC("mOAr"), [&](QWidget* w, CQV_MivoFxDialog*) {
        auto* box = w->findChild<QCheckBox*>("cUpd");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        // A click goes through the button's signals as a user's would, so the dialog's handler
        // gets to update the global flag.
        box->click();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_TRUE(g_bAutoPreview);
    bool checked = false;
    size_t previews = 0;
    f.Run(QV_FourCC("mOWv"), [&](QWidget* w, CQV_MivoFxDialog*) {
        checked = w->findChild<QCheckBox*>("cUpd")->isChecked();
        previews = f.Previews();  // shown as the window opened
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(previews, 1u);
    // Later tests in the same process would otherwise open with a preview they don't expect.
    g_bAutoPreview = false;
}

// A millimetre document shows 25.4 times the inch values; 25.4 typed is one inch.
TEST(MivoFxDialog, MillimetreDocumentShowsAndStoresMillimetres)
{
    FxDialogFixture f;
    // Set before the window opens, since the first text read below is the one the box was filled
    // with at opening.
    f.doc->m_Units = 1;
    f.SelectSquare(1, 1, 1, 1);
    std::string shown;
    double stored = 0;
    f.Run(QV_FourCC("mOAr"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        shown = FxDialogFixture::Text(w, "eXdi");
        FxDialogFixture::Type(w, "eXdi", "25.4");
        // The cast holds because the command above opens the arch dialog. The setting stays in
        // inches whatever unit the box shows.
        stored = static_cast<CQV_MivoFxArch*>(d->GetFx())->m_Settings.m_Width;
        FxDialogFixture::Click(w, "bCancel");
    });
    // The arch starts 3 inches wide, and 3 * 25.4 = 76.2. Searching backwards from position 0
    // makes this a test of the text's beginning, so the unit may follow.
    EXPECT_EQ(shown.rfind("76.200", 0), 0u) << shown;
    EXPECT_NE(shown.find("mm"), std::string::npos) << shown;
    EXPECT_NEAR(stored, 1.0, 1e-12);
}

// Shrinking the window below its first size moves no anchored control.
TEST(MivoFxDialog, GrowthBelowTheFirstSizeMovesNothing)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 1, 1);
    QV_RECT small{}, grown{}, first{};
    f.Run(QV_FourCC("mOWv"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        // Gone before the dialog, as the dialog's own controls are.
        CQV_ControlButton loose;
        // A control outside the window's layout, which only the anchors place.
        auto* button = new QPushButton("x", w);
        // The object name spells the same four characters as the code passed to AttachControl
        // below.
        button->setObjectName("tFxA");
        button->setGeometry(10, 10, 30, 20);
        d->AttachControl(QV_FourCC("tFxA"), &loose);
        d->m_Anchors.AddControl(&loose, true, true, false, false);
        // The reference position is taken after anchoring and before the first resize.
        loose.GetWindowRect(&first);
        const int64_t width = d->m_rcInitial.right - d->m_rcInitial.left;
        const int64_t height = d->m_rcInitial.bottom - d->m_rcInitial.top;
        // Both dimensions shrink here, by 40 and 30; a negative growth has to count as none, or
        // the button would shift left or up.
        d->OnSize(width - 40, height - 30);
        loose.GetWindowRect(&small);
        // Growth is measured from the first size, not from the size before. The step from width -
        // 40 to width + 20 is 60, yet the button is expected to move by 20.
        d->OnSize(width + 20, height);
        loose.GetWindowRect(&grown);
        // The anchors were given the address of a local of this callback, so they are emptied
        // before it goes out of scope.
        d->m_Anchors.Clear();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(small.left, first.left);
    EXPECT_EQ(small.top, first.top);
    EXPECT_EQ(grown.left, first.left + 20);
    EXPECT_EQ(grown.top, first.top);
}

// A typed strength out of range puts the previous one back without a preview, and
// OK with it in the box keeps the window open.
TEST(MivoFxDialog, BarrelRefusesAStrengthOfHundredFifty)
{
    FxDialogFixture f;
    // Collects the message boxes raised while it is in scope, so it is created before the dialog
    // runs.
    mivora_test::ScriptedMessageBoxes boxes;
    // With auto-preview on, an accepted edit would show a preview; that is what gives the count of
    // 0 below its meaning.
    g_bAutoPreview = true;
    f.SelectSquare(1, 1, 1, 1);
    f.ClearPreviews();
    std::string afterEdit;
    // A start value that no expectation accepts, so the test fails if the callback never gets as
    // far as reading the count.
    size_t previews = 9;
    bool endedByOk = true;
    f.Run(QV_FourCC("mOBr"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        // Drops the preview that auto-preview made as the window opened, leaving the count to the
        // edit alone.
        f.ClearPreviews();
        FxDialogFixture::Type(w, "eThr", "150");
        afterEdit = FxDialogFixture::Text(w, "eThr");
        previews = f.Previews();
        auto* line = w->findChild<QLineEdit*>("eThr");
        // Puts the bad text straight into the box, without the finished edit that made the dialog
        // restore the old value above. OK therefore meets 150 itself.
        line->setText("150");
        FxDialogFixture::Click(w, "bOk");
        endedByOk = d->IsEnded();
        // The refused OK left the window open, so Cancel is still needed to let Run return.
        FxDialogFixture::Click(w, "bCancel");
    });
    g_bAutoPreview = false;
    // 10 is the strength the dialog opened with.
    EXPECT_EQ(afterEdit, "10");
    EXPECT_EQ(previews, 0u);
    EXPECT_FALSE(endedByOk);
    EXPECT_EQ(boxes.GetCount(), 1u);
}

// One edit of the wave dialog. The last two fields are the settings expected afterwards; both are
// checked in each row, so an edit that spills into the other setting is noticed.
struct FxWaveEditCase {
    const char* name;
    const char* box;
    const char* text;
    bool accepted;
    double cycles, amplitude;
};

// The wave starts with 0.1 cycles and an amplitude of 0.2. Zero cycles are accepted and -1 is
// refused, leaving 0.1, while an amplitude may be negative.
const FxWaveEditCase kFxWaveEdits[] = {
    {"CyclesZero", "eCyc", "0", true, 0.0, 0.2},
    {"CyclesMinusOne", "eCyc", "-1", false, 0.1, 0.2},
    {"AmplitudeMinusFifty", "eAmp", "-50", true, 0.1, -50},
};

class MivoFxWaveEdits : public ::testing::TestWithParam<FxWaveEditCase> {};

TEST_P(MivoFxWaveEdits, StoreOrRefuse)
{
    const FxWaveEditCase& c = GetParam();
    FxDialogFixture f;
    g_bAutoPreview = true;
    f.SelectSquare(1, 1, 1, 1);
    size_t previews = 9;
    double cycles = -9, amplitude = -9;
    std::string text;
    f.Run(QV_FourCC("mOWv"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        f.ClearPreviews();
        FxDialogFixture::Type(w, c.box, c.text);
        previews = f.Previews();
        text = FxDialogFixture::Text(w, c.box);
        // The numbers are copied out while the window is open, so nothing reads the effect once
        // the dialog has ended.
        const CQV_MivoFxWaveSettings& s = static_cast<CQV_MivoFxWave*>(d->GetFx())->m_Settings;
        cycles = s.m_Cycles;
        amplitude = s.m_Amplitude;
        FxDialogFixture::Click(w, "bCancel");
    });
    g_bAutoPreview = false;
    // Auto-preview is on and the opening preview was cleared, so an accepted edit leaves exactly
    // one preview and a refused one leaves none.
    EXPECT_EQ(previews, c.accepted ? 1u : 0u);
    // Holds for refused text as well: -1 stays in the box while the setting keeps 0.1. The
    // barrel's strength box differs, as it goes back to the old value.
    EXPECT_EQ(text, c.text);  // the typed text stays
    EXPECT_DOUBLE_EQ(cycles, c.cycles);
    EXPECT_DOUBLE_EQ(amplitude, c.amplitude);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxWaveEdits, ::testing::ValuesIn(kFxWaveEdits),
                         [](const ::testing::TestParamInfo<FxWaveEditCase>& info) { return info.param.name; });

struct FxRefusedCase {
    const char* name;
    uint64_t command;
    // Position and size of the selected shape in inches; each row has a width or a height of 0.
    double x, y, w, h;
};

// The barrel and spherical mappings divide by the selection's width and height.
const FxRefusedCase kFxRefusedSelections[] = {
    {"BarrelOfAFlatLine", QV_FourCC("mOBr"), 1, 1, 2, 0},
    {"BarrelOfAnUprightLine", QV_FourCC("mOBr"), 1, 1, 0, 2},
    {"SphericalMapOfAFlatLine", QV_FourCC("mOSm"), 1, 1, 2, 0},
    {"BridgeWarpOfAFlatLine", QV_FourCC("mObW"), 1, 1, 2, 0},
    {"BridgeWarpOfAnUprightLine", QV_FourCC("mObW"), 1, 1, 0, 2},
    {"BulgeOfAFlatLine", QV_FourCC("mOBl"), 1, 1, 2, 0},
    {"BulgeOfAnUprightLine", QV_FourCC("mOBl"), 1, 1, 0, 2},
};

class MivoFxRefusedSelections : public ::testing::TestWithParam<FxRefusedCase> {};

// Tries both ways to run the effect, Update and then OK. Each has to refuse by itself, since OK
// works without an earlier preview.
TEST_P(MivoFxRefusedSelections, NoPreviewNoCommitAndAMessage)
{
    const FxRefusedCase& c = GetParam();
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    g_bAutoPreview = false;
    f.SelectSquare(c.x, c.y, c.w, c.h);
    const std::string before = f.PageText();
    size_t previews = 9;
    bool ended = true;
    f.Run(c.command, [&](QWidget* w, CQV_MivoFxDialog* d) {
        FxDialogFixture::Click(w, "bUpd");
        previews = f.Previews();
        FxDialogFixture::Click(w, "bOk");
        ended = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(previews, 0u);
    EXPECT_FALSE(ended);
    // One message from Update and one from OK. The ASSERT stops the test here if there are fewer,
    // before the first one is indexed below.
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_NE(boxes.GetShown()[0].text.find("no width or no height"), std::string::npos)
        << boxes.GetShown()[0].title << " / " << boxes.GetShown()[0].text;
    EXPECT_EQ(f.PageText(), before);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxRefusedSelections, ::testing::ValuesIn(kFxRefusedSelections),
                         [](const ::testing::TestParamInfo<FxRefusedCase>& info) { return info.param.name; });

// Every message the effect dialogs show has its English words.
TEST(MivoFxDialog, RefusalTextsHaveWords)
{
    FxDialogFixture f;
    for (unsigned long id : {QV_FX_TEXT_REFUSED_TITLE, QV_FX_TEXT_NO_WIDTH_OR_HEIGHT, QV_FX_TEXT_OUT_OF_RANGE,
                             QV_FX_TEXT_EYE_REACHED}) {
        CQV_String text(id);
        // The two checks together rule out an empty text, a bare id and a stub too short to be a
        // sentence.
        EXPECT_GT(std::string(text.GetString()).size(), 12u) << id;
        EXPECT_NE(std::string(text.GetString()), std::to_string(id));
    }
}

// A distortion of a shape with a vertex at 1e300, or of a million-point star (which once
// took gigabytes), ends within seconds with the reason in words and nothing to show.
TEST(MivoFxDialog, DistortionsOfHostileShapesAreRefusedInWordsWithinSeconds)
{
    // The expectations below look for English words in the refusal, so the test stops here if the
    // strings can't be loaded.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    const struct {
        const char* name;
        // A function and not a finished shape, so the million-point star is built when its turn
        // comes and the table itself stays cheap.
        std::function<CQV_MivoObjectShape*()> make;
        const char* words;
    } cases[] = {
        {"vertex at 1e300", [] { return opstest::FarCurve(1e300); }, "too far away"},
        {"million-point star", [] { return opstest::Star(1000000); }, "more than the 500000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FxDialogFixture f;
        CQV_MivoObjectShape* shape = c.make();
        shape->RecomputeBounds();
        f.Page()->AddObject(shape, 0, nullptr);
        f.Page()->m_Selection.Add(shape, false, false);
        CQV_MivoFxWave fx;
        // The clock starts after the shape has been built and added, so the limit covers taking in
        // the selection and applying the effect. A steady clock isn't disturbed by changes of the
        // system time.
        const auto start = std::chrono::steady_clock::now();
        fx.SetObjects(&f.Page()->m_Selection, 1);
        const bool applied = fx.Apply();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(applied);
        EXPECT_LT(seconds, 10.0);
        EXPECT_NE(fx.GetBudgetRefusal().find(c.words), std::string::npos) << fx.GetBudgetRefusal();
        // The refusal names the operation as well as the reason.
        EXPECT_NE(fx.GetBudgetRefusal().find("a distortion"), std::string::npos) << fx.GetBudgetRefusal();
        // The caller owns the group, hence the unique_ptr. No group and a group without children
        // both count as nothing to show.
        std::unique_ptr<CQV_MivoObjectGroup> preview(fx.NewResultGroup());
        EXPECT_TRUE(!preview || preview->m_Children.empty());
    }
}

// Width and height of 0 are refused: the setting stays, no preview, OK stays open.
TEST(MivoFxDialog, ArchRefusesAnEllipseWithoutWidth)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    g_bAutoPreview = true;
    f.SelectSquare(1, 1, 1, 1);
    size_t previews = 9;
    // Starts at the value being typed, so a wrongly stored 0 and a callback that never ran both
    // fail against the expected 3.
    double width = 0;
    bool ended = true;
    f.Run(QV_FourCC("mOAr"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        f.ClearPreviews();
        FxDialogFixture::Type(w, "eXdi", "0");
        previews = f.Previews();
        width = static_cast<CQV_MivoFxArch*>(d->GetFx())->m_Settings.m_Width;
        FxDialogFixture::Click(w, "bOk");
        ended = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    g_bAutoPreview = false;
    EXPECT_EQ(previews, 0u);
    EXPECT_DOUBLE_EQ(width, 3.0);
    EXPECT_FALSE(ended);
    EXPECT_EQ(boxes.GetCount(), 1u);
}

// Run in a program of its own by the test below: a new run starts with auto-preview off.
TEST(MivoFxFreshRun, AutoPreviewStartsOff)
{
    // Within a normal run, earlier tests may already have changed the flag, so the check means
    // something only in a fresh process. The variable is set by the command that the next test
    // builds.
    if (!std::getenv("MIVORA_FX_FRESH_RUN"))
        GTEST_SKIP() << "only in a program of its own";
    EXPECT_FALSE(g_bAutoPreview);
}

TEST(MivoFxDialog, AutoPreviewIsOffAfterARestart)
{
    {
        // The inner block ends the fixture, with its document and workspace, before the second
        // program is started.
        FxDialogFixture f;
        f.SelectSquare(1, 1, 1, 1);
        f.Run(QV_FourCC("mOWv"), [&](QWidget* w, CQV_MivoFxDialog*) {
            w->findChild<QCheckBox*>("cUpd")->click();
            FxDialogFixture::Click(w, "bCancel");
        });
        // The flag must be on in this process; otherwise finding it off in the new one would prove
        // nothing about a restart.
        ASSERT_TRUE(g_bAutoPreview);
    }
    int status = -1;
    // The path holds this process's id because /proc/self would refer to the process resolving it,
    // here env, and not to the test program. The shard variables are removed because sharding
    // could assign the one filtered test to another shard and run nothing.
    const std::string out = mivora_test::RunCommand(
        // The whole program, not the shard this run is.
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX MIVORA_FX_FRESH_RUN=1 /proc/" + std::to_string(getpid()) +
            "/exe --gtest_filter=MivoFxFreshRun.AutoPreviewStartsOff",
        &status);
    g_bAutoPreview = false;
    EXPECT_EQ(status, 0) << out;
    // The exit status alone isn't enough: a skipped test, or a filter that matches nothing, also
    // ends with 0. This line shows that one test really ran and passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

// The Effects commands reach their dialogs through the workspace; others do nothing.
TEST(MivoFxDialog, ShowEffectRunsTheCommandsDialog)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 1, 1);
    const int64_t steps = f.Steps();
    std::string window;
    // ShowEffect takes no callback and returns when the dialog has ended, so the click is queued
    // beforehand and runs once the dialog's event loop is turning.
    QTimer::singleShot(0, [&] {
        // The test holds no pointer to this window, so it looks for it by visibility and name
        // among the application's top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith("CQVNS_MivoFxBarrel")) {
                window = w->objectName().toStdString();
                FxDialogFixture::Click(w, "bOk");
            }
    });
    f.workspace.ShowEffect(QV_FourCC("mOBr"));
    EXPECT_EQ(window, "CQVNS_MivoFxBarrelDistortionWindowController");
    EXPECT_EQ(f.Steps(), steps + 1);
    // No click is queued this time: an unknown code has to return without opening a window, and it
    // adds no step.
    f.workspace.ShowEffect(QV_FourCC("mOPz"));
    EXPECT_EQ(f.Steps(), steps + 1);
    // An index without an effect window gives null, not an empty name.
    EXPECT_EQ(Mivo_EffectDialogWindowName(9), nullptr);
    EXPECT_STREQ(Mivo_EffectDialogWindowName(2), "IDD_TOOLS_FX_ARCH");
}

namespace {

// The least effect: every point one inch to the right. It shows the base protocol
// alone, with no effect's own commit or controls.
class FxTestShiftCurve : public CQV_MivoTranslateCurve {
public:
    void TranslatePoint(double x, double y, double& outX, double& outY) override
    {
        // The page has 96 units to the inch.
        outX = x + 96;
        outY = y;
    }
};

// Passes its curve to the base class's ApplyCurve and returns that result, so success or refusal
// is decided there.
class FxTestShift : public CQV_MivoFx {
public:
    bool Apply() override { return ApplyCurve(m_Curve); }
    FxTestShiftCurve m_Curve;
};

class FxTestShiftDialog : public CQV_MivoFxDialog {
public:
    using CQV_MivoFxDialog::CQV_MivoFxDialog;
    // The base controls are set up first, then the dialog is handed the effect it will run.
    bool InitControls() override
    {
        CQV_MivoFxDialog::InitControls();
        // The dialog gets the new effect as a raw pointer; this class keeps none of its own.
        TakeEffect(new FxTestShift());
        return true;
    }
};

} // namespace

TEST(MivoFxDialog, TestEffectOkMovesThePageInOneStepAndUndoGivesItBack)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    const int64_t steps = f.Steps();
    auto* dialog = new FxTestShiftDialog(&f.workspace, &f.Page()->m_Selection);
    // Queued before RunFxDialog, which returns when the dialog has ended. The pointer is captured
    // by value because the widget is looked up when the timer fires.
    QTimer::singleShot(0, [dialog] {
        // Update comes before OK on purpose: the commit must start from the sources and not from
        // the preview.
        FxDialogFixture::Click(dialog->GetDialogImpl()->GetWidget(), "bUpd");
        FxDialogFixture::Click(dialog->GetDialogImpl()->GetWidget(), "bOk");
    });
    // Any effect window will do for a dialog without controls of its own.
    EXPECT_EQ(f.workspace.RunFxDialog(dialog, 14), int64_t(QV_FourCC("ok  ")));
    EXPECT_EQ(f.Steps(), steps + 1);
    EXPECT_EQ(f.Previews(), 0u);
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* moved = f.Page()->m_pRoot->m_Children[0];
    moved->RecomputeBounds();
    // The square began at 1 inch and is moved once, to 2. Had preview and commit added up, it
    // would stand at 3.
    EXPECT_NEAR(moved->m_Bounds.left / 96, 2.0, 1e-6);
    EXPECT_NEAR(moved->m_Bounds.right / 96, 3.0, 1e-6);
    ASSERT_TRUE(f.doc->m_UndoManager.Undo());
    EXPECT_EQ(f.PageText(), before);
}

// A perspective of 150 passes the stepper but not the setting: no preview, OK stays.
TEST(MivoFxDialog, ThreeDRotateRefusesAPerspectiveOfHundredFifty)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    // Needed for the count below: an accepted perspective would show a preview straight away.
    g_bAutoPreview = true;
    f.SelectSquare(1, 1, 1, 1);
    size_t previews = 9;
    bool endedByOk = true;
    f.Run(QV_FourCC("mO3r"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        f.ClearPreviews();
        FxDialogFixture::Type(w, "ePer", "150");
        previews = f.Previews();
        FxDialogFixture::Click(w, "bOk");
        endedByOk = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    g_bAutoPreview = false;
    EXPECT_EQ(previews, 0u);
    EXPECT_FALSE(endedByOk);
    EXPECT_EQ(boxes.GetCount(), 1u);
}

// A quarter turn about x at the strongest perspective brings an edge to the eye:
// refused in words, nothing previewed or committed, and no coordinate not a number.
TEST(MivoFxDialog, ThreeDRotateRefusesATurnToTheEye)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    size_t previews = 9;
    bool endedByOk = true;
    int bad = -1;
    f.Run(QV_FourCC("mO3r"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        // With auto-preview off, both values are in place before Update calculates anything, so
        // the refusal comes from their combination.
        FxDialogFixture::Type(w, "eOfx", "90");
        FxDialogFixture::Type(w, "ePer", "100");
        FxDialogFixture::Click(w, "bUpd");
        previews = f.Previews();
        // Counted while the window is open, to catch bad coordinates that the refused attempt
        // might have left on the page or the mat.
        bad = f.BadNodesOnPageAndMat();
        FxDialogFixture::Click(w, "bOk");
        endedByOk = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(previews, 0u);
    EXPECT_EQ(bad, 0);
    EXPECT_FALSE(endedByOk);
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_NE(boxes.GetShown()[0].text.find("behind the eye"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_EQ(f.PageText(), before);
}

// The mirrored link disables the bottom boxes and shows the negated top offset.
TEST(MivoFxDialog, BulgeMirroredLinkFollowsTheTopOffset)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    std::string bottom;
    bool bottomEnabled = true;
    f.Run(QV_FourCC("mOBl"), [&](QWidget* w, CQV_MivoFxDialog*) {
        auto* link = w->findChild<QComboBox*>("mTop");
        ASSERT_NE(link, nullptr);
        link->setCurrentIndex(1);
        // Qt emits activated when a user picks an entry, not when the index is set by code, so the
        // signal is sent by hand to reach the dialog's handler.
        Q_EMIT link->activated(1);
        FxDialogFixture::Type(w, "eTof", "1");
        bottom = FxDialogFixture::Text(w, "eBof");
        bottomEnabled = w->findChild<QLineEdit*>("eBof")->isEnabled();
        FxDialogFixture::Click(w, "bCancel");
    });
    // Checks the start of the text, leaving room for further decimals and a unit.
    EXPECT_EQ(bottom.rfind("-1.0", 0), 0u) << bottom;
    EXPECT_FALSE(bottomEnabled);
}

// A wall not longer than the difference of the radii has no vertical height: no
// preview, OK stays, a message in words, and the page is as it was.
TEST(MivoFxDialog, WrapperRefusesAWallShorterThanTheRadiiDiffer)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    size_t previews = 9;
    bool endedByOk = true;
    std::string scaleY;
    f.Run(QV_FourCC("mOWr"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        FxDialogFixture::Type(w, "eScx", "50");
        // Read right after the x scale is typed, before the other edits, to show that y followed
        // it to 50.
        scaleY = FxDialogFixture::Text(w, "eScy");
        FxDialogFixture::Type(w, "eDit", "3");
        FxDialogFixture::Type(w, "eDib", "2");
        // The exact limit: diameters of 3 and 2 give radii of 1.5 and 1, which differ by 0.5. A
        // wall of 0.5 leaves a height of sqrt(0.25 - 0.25) = 0, so equal lengths are refused too.
        FxDialogFixture::Type(w, "eHei", "0.5");
        FxDialogFixture::Click(w, "bUpd");
        previews = f.Previews();
        FxDialogFixture::Click(w, "bOk");
        endedByOk = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(scaleY.rfind("50", 0), 0u) << scaleY;  // kept in proportion
    EXPECT_EQ(previews, 0u);
    EXPECT_FALSE(endedByOk);
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_NE(boxes.GetShown()[0].text.find("difference of the two radii"), std::string::npos)
        << boxes.GetShown()[0].text;
    EXPECT_EQ(f.PageText(), before);
}

// The top mode's list shows the diameter again as a circumference.
TEST(MivoFxDialog, WrapperTopModeShowsTheCircumference)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 1, 1);
    std::string shown;
    f.Run(QV_FourCC("mOWr"), [&](QWidget* w, CQV_MivoFxDialog*) {
        FxDialogFixture::Type(w, "eDit", "2");
        auto* mode = w->findChild<QComboBox*>("mDit");
        ASSERT_NE(mode, nullptr);
        mode->setCurrentIndex(2);
        // Sent by hand, as setting the index in code doesn't emit it.
        Q_EMIT mode->activated(2);
        shown = FxDialogFixture::Text(w, "eDit");
        FxDialogFixture::Click(w, "bCancel");
    });
    // A diameter of 2 gives 2 * pi = 6.283 and further digits, so just the beginning is compared.
    EXPECT_EQ(shown.rfind("6.283", 0), 0u) << shown;
}

// An amount below 1 leaves no range for the offsets (they are drawn modulo it).
TEST(MivoFxDialog, RandomEdgeRefusesAnAmountBelowOne)
{
    FxDialogFixture f;
    mivora_test::ScriptedMessageBoxes boxes;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    size_t previews = 9;
    bool endedByOk = true;
    f.Run(QV_FourCC("mORe"), [&](QWidget* w, CQV_MivoFxDialog* d) {
        FxDialogFixture::Type(w, "eMax", "0.5");
        FxDialogFixture::Click(w, "bUpd");
        previews = f.Previews();
        FxDialogFixture::Click(w, "bOk");
        endedByOk = d->IsEnded();
        FxDialogFixture::Click(w, "bCancel");
    });
    EXPECT_EQ(previews, 0u);
    EXPECT_FALSE(endedByOk);
    // Update and OK each bring up one message.
    ASSERT_EQ(boxes.GetCount(), 2u);
    EXPECT_NE(boxes.GetShown()[0].text.find("below 1"), std::string::npos) << boxes.GetShown()[0].text;
    EXPECT_EQ(f.PageText(), before);
}

// The can opens a tenth wider than the selection.
TEST(MivoFxDialog, TunaCanOpensWithTheDiameterATenthWiderThanTheSelection)
{
    FxDialogFixture f;
    g_bAutoPreview = false;
    f.SelectSquare(1, 1, 2, 1);
    std::string shown;
    f.Run(QV_FourCC("mOTu"), [&](QWidget* w, CQV_MivoFxDialog*) {
        shown = FxDialogFixture::Text(w, "eDia");
        FxDialogFixture::Click(w, "bCancel");
    });
    // The selection is 2 inches wide and 2 * 1.1 = 2.2; its height of 1 inch doesn't enter into
    // it.
    EXPECT_EQ(shown.rfind("2.200", 0), 0u) << shown;
}
