// The eye dropper driven through the mat: what each mode takes, the undo step, and
// what it never picks.

#include <gtest/gtest.h>

#include <string>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/MatTestFixture_p.h"

using namespace mivora_test;

namespace {

// All four colours differ, so one comparison tells whether a fill or stroke came from the source
// or stayed the target's own.
const CQV_Color kSourceFill(0x2040C0u), kSourceStroke(0x10A010u);
const CQV_Color kTargetFill(0x808080u), kTargetStroke(0x000000u);

// Puts a painted source at (1, 1) and a selected target at (4, 1) on a mat with the eye dropper
// active. The sample mode and the current appearance are shared by the whole program, so they are
// saved here and put back at the end of each test.
struct DropperSetup {
    MatFixture f;
    CQV_MivoObject* source;
    CQV_MivoObject* target;
    int64_t savedMode;
    int32_t savedFillType, savedStrokeType;
    CQV_Color savedFill, savedStroke;

    explicit DropperSetup(int64_t mode) : f(900, 700)
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        CQV_MivoAppearance& a = Mivo_GetCurrentAppearance();
        savedMode = s.m_nDropperSample;
        savedFillType = a.m_FillType;
        savedStrokeType = a.m_StrokeType;
        savedFill = a.m_FillColor;
        savedStroke = a.m_StrokeColor;
        s.m_nDropperSample = mode;
        // At zoom 1 an inch is 96 pixels, so the tests can write the cursor's 16 pixels as 16/96
        // inch: a press at y = 1.333 samples y = 1.5, the middle of the source.
        f.mat->SetZoom(1.0);
        source = f.Square(1, 1, 1, 1);
        Paint(source, kSourceFill, kSourceStroke);
        target = f.Square(4, 1, 1, 1);
        Paint(target, kTargetFill, kTargetStroke);
        f.page->m_Selection.Add(target, false, false);
        f.workspace.SetTool(CQV_MivoToolData::EyeDropper);
    }
    // Runs also when an ASSERT leaves the test early, so a failing case doesn't pass its mode or
    // colours on to the next one.
    ~DropperSetup()
    {
        Mivo_GetAppSettings().m_nDropperSample = savedMode;
        CQV_MivoAppearance& a = Mivo_GetCurrentAppearance();
        a.m_FillType = savedFillType;
        a.m_StrokeType = savedStrokeType;
        a.m_FillColor = savedFill;
        a.m_StrokeColor = savedStroke;
    }
    // Source and target get the same fill and stroke types, which leaves the colours as the
    // difference to look for.
    static void Paint(CQV_MivoObject* o, const CQV_Color& fill, const CQV_Color& stroke)
    {
        o->SetFillType(1);
        o->SetFillColor(fill);
        o->SetStrokeType(1);
        o->SetStrokeColor(stroke);
    }
    // The selected object after undo or redo (which rebuild the page).
    CQV_MivoObject* Target() const { return f.page->m_Selection.GetCount() ? f.page->m_Selection.GetAt(0) : nullptr; }
    void Click(double x, double y) { f.Drag(x, y, x, y); }
};

CQV_Color FillOf(CQV_MivoObject* o)
{
    CQV_Color c;
    o->GetFillColor(c);
    return c;
}

CQV_Color StrokeOf(CQV_MivoObject* o)
{
    CQV_Color c;
    o->GetStrokeColor(c);
    return c;
}

// The flags say which of the two colours the mode must take over; the other must stay the target's
// own.
struct ModeCase {
    const char* name;
    int64_t mode;
    bool fill, stroke;
};

class DropperModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DropperModes, TakeWhatTheModeSaysInOneUndoStep)
{
    const ModeCase& c = GetParam();
    DropperSetup d(c.mode);
    // The tool's cursor points 16 pixels below the pointer: press above the source.
    d.Click(1.5, 1.5 - 16 / 96.0);
    CQV_MivoObject* t = d.target;
    EXPECT_EQ(FillOf(t), c.fill ? kSourceFill : kTargetFill);
    EXPECT_EQ(StrokeOf(t), c.stroke ? kSourceStroke : kTargetStroke);
    // The current appearance is checked only for the parts the mode takes.
    if (c.fill) {
        EXPECT_EQ(Mivo_GetCurrentAppearance().m_FillColor, kSourceFill);
    }
    if (c.stroke) {
        EXPECT_EQ(Mivo_GetCurrentAppearance().m_StrokeColor, kSourceStroke);
    }
    EXPECT_EQ(FillOf(d.source), kSourceFill);
    // In the mode that takes both, fill and stroke must share one action; the single undo below
    // then has to bring back both colours.
    ASSERT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 1);
    ASSERT_TRUE(d.f.doc->m_UndoManager.Undo());
    EXPECT_EQ(FillOf(d.target), kTargetFill);
    EXPECT_EQ(StrokeOf(d.target), kTargetStroke);
}

INSTANTIATE_TEST_SUITE_P(EyeDropperTool, DropperModes,
                         ::testing::Values(ModeCase{"FillAndStroke", 0, true, true}, ModeCase{"Fill", 1, true, false},
                                           ModeCase{"Stroke", 2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NeverCase {
    const char* name;
    bool lock;  // else hide
};

class DropperNeverPicks : public ::testing::TestWithParam<NeverCase> {};

TEST_P(DropperNeverPicks, LockedOrHiddenObjectsButTakesWhatLiesUnder)
{
    DropperSetup d(0);
    // A third square over the source, locked or hidden.
    CQV_MivoObject* cover = d.f.Square(1, 1, 1, 1);
    // Neither colour occurs in the setup, so a wrong pick of the cover would show up in the
    // target.
    DropperSetup::Paint(cover, CQV_Color(0xFF00FFu), CQV_Color(0x00FFFFu));
    if (GetParam().lock)
        cover->SetLocked(true);
    else
        cover->SetVisible(false);
    d.Click(1.5, 1.5 - 16 / 96.0);
    EXPECT_EQ(FillOf(d.target), kSourceFill);
    EXPECT_EQ(StrokeOf(d.target), kSourceStroke);
    // Alone, it leaves everything as it was and no undo step.
    if (GetParam().lock)
        d.source->SetLocked(true);
    else
        d.source->SetVisible(false);
    // Gives the target its own colours back. Without this the second click could change nothing
    // visible even if it wrongly picked the source.
    d.f.doc->m_UndoManager.Undo();
    // Counted after the undo and compared later, so the check doesn't depend on how an undone
    // action is counted.
    const int64_t steps = d.f.doc->m_UndoManager.GetActionCount();
    d.Click(1.5, 1.5 - 16 / 96.0);
    EXPECT_EQ(FillOf(d.target), kTargetFill);
    EXPECT_EQ(d.f.doc->m_UndoManager.GetActionCount(), steps);
}

INSTANTIATE_TEST_SUITE_P(EyeDropperTool, DropperNeverPicks,
                         ::testing::Values(NeverCase{"Locked", true}, NeverCase{"Hidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EyeDropperTool, ReleaseOverEmptyMatRecordsNothing)
{
    DropperSetup d(0);
    // Pressed on the source, released over empty mat.
    d.f.Drag(1.5, 1.5 - 16 / 96.0, 3.0, 4.0);
    EXPECT_EQ(FillOf(d.target), kTargetFill);
    EXPECT_EQ(StrokeOf(d.target), kTargetStroke);
    EXPECT_FALSE(d.f.doc->m_UndoManager.CanUndo());
    // The gesture must end even though it picked nothing.
    EXPECT_EQ(d.f.mat->GetDragState(), 0);
}

TEST(EyeDropperTool, PickingTheSameAppearanceAgainRecordsNoStep)
{
    DropperSetup d(0);
    d.Click(1.5, 1.5 - 16 / 96.0);
    ASSERT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 1);
    // The target already has both source colours, so this click changes nothing and the count must
    // stay at 1.
    d.Click(1.5, 1.5 - 16 / 96.0);
    EXPECT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 1);
}
} // namespace

namespace {
TEST(EyeDropperTool, MovingOnlyTracksWhileTheButtonIsHeld)
{
    DropperSetup d(0);
    long sx = 0, sy = 0, ex = 0, ey = 0;
    // View turns inches into whole view pixels; the events below subtract the cursor's 16 pixels
    // from y themselves.
    d.f.View(1.5, 1.5, &sx, &sy);
    d.f.View(3.0, 4.0, &ex, &ey);
    // The button up: a move over the source takes and tracks nothing.
    d.f.mat->OnMouseMove(sx, sy - 16, 0);
    EXPECT_EQ(d.f.mat->GetTrackState().m_pObject, nullptr);
    // Held: the object under the pointer is tracked, and nothing is applied until release.
    d.f.mat->OnMouseDown(ex, ey - 16, 0);
    EXPECT_EQ(d.f.mat->GetTrackState().m_pObject, nullptr);
    d.f.mat->OnMouseMove(sx, sy - 16, 0);
    EXPECT_EQ(d.f.mat->GetTrackState().m_pObject, d.source);
    EXPECT_EQ(FillOf(d.target), kTargetFill);
    EXPECT_FALSE(d.f.doc->m_UndoManager.CanUndo());
    // The release is what applies the colours, in one undo step.
    d.f.mat->OnMouseUp(sx, sy - 16, 0);
    EXPECT_EQ(FillOf(d.target), kSourceFill);
    EXPECT_EQ(d.f.doc->m_UndoManager.GetActionCount(), 1);
}
} // namespace
