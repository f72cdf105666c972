#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/Mivo_GroupObjects.h"
#include "app/ui/effects/CQV_MivoFxArch.h"
#include "app/ui/effects/CQV_MivoFxBarrelDistortion.h"
#include "app/ui/effects/CQV_MivoFxWave.h"
#include "app/ui/effects/CQV_MivoFxWrapper.h"
#include "tests/app/ui/FxDialogFixture_p.h"

using mivora_test::FxDialogFixture;

namespace {

CQV_Rect<double> FxCommitInches(CQV_MivoObject* o)
{
    o->RecomputeBounds();
    const CQV_Rect<double>& b = o->m_Bounds;
    return CQV_Rect<double>(b.left / 96, b.top / 96, b.right / 96, b.bottom / 96);
}

// Largest distance from a node of b to the flattened outline of a (units).
double FxCommitFarthest(const CQV_MivoPathList& a, const CQV_MivoPathList& b)
{
    std::vector<CQV_Point<double>> dense;
    for (const CQV_MivoSubPath* sp : a.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(true, 0.03, 1.0));
        for (const CQV_MivoPoint* p : flat->m_Points)
            dense.emplace_back(p->x, p->y);
    }
    double worst = 0;
    for (const CQV_MivoSubPath* sp : b.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points) {
            if (p->IsControlPoint())
                continue;
            double best = 1e300;
            for (const CQV_Point<double>& q : dense)
                best = std::min(best, std::hypot(q.x - p->x, q.y - p->y));
            worst = std::max(worst, best);
        }
    return worst;
}

// A text of n square glyphs on the page, selected alone.
CQV_MivoObject* FxCommitText(CQV_MivoPage* page, int n)
{
    auto* text = new CQV_MivoObjectGroupText();
    for (int i = 0; i < n; ++i) {
        auto* glyph = new CQV_MivoObjectGlyph();
        glyph->m_PathList.AddRect(CQV_Rect<double>(96 + i * 40, 96, 96 + i * 40 + 30, 150));
        glyph->m_PathList.UpdateBounds();
        glyph->RecomputeBounds();
        text->AddChild(glyph);
    }
    if (!page->AddObject(text, 0, nullptr)) {
        delete text;
        return nullptr;
    }
    page->m_Selection.Clear();
    page->m_Selection.Add(text, false, false);
    return text;
}

} // namespace

// The committed group stands centred on the selection's centre whatever the ellipse.
TEST(MivoFxCommit, ArchGroupIsCentredOnTheSelection)
{
    for (double width : {3.0, 7.5}) {
        FxDialogFixture f;
        f.SelectSquare(1, 1, 1, 1);
        f.SelectSquare(2.5, 1.5, 2, 0.25);
        CQV_MivoFxArch fx;
        ASSERT_TRUE(fx.m_Settings.SetWidth(width));
        fx.SetObjects(&f.Page()->m_Selection, 1);
        f.Page()->m_Selection.Clear();
        fx.Apply();
        fx.RefitResults();
        fx.Commit(nullptr);
        ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
        const CQV_Rect<double> b = FxCommitInches(f.Page()->m_pRoot->m_Children[0]);
        EXPECT_NEAR((b.left + b.right) / 2, 2.75, 1e-6) << width;
        EXPECT_NEAR((b.top + b.bottom) / 2, 1.5, 1e-6) << width;
        EXPECT_EQ(FxDialogFixture::BadNodes(f.Page()->m_pRoot), 0);
    }
}

// The refit keeps the committed outline within the fit tolerance of the preview's.
TEST(MivoFxCommit, CommittedShapesAreThePreviewRefitted)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    CQV_MivoFxWave fx;
    ASSERT_TRUE(fx.m_Settings.SetCycles(0.5));
    fx.SetObjects(&f.Page()->m_Selection, 1);
    fx.Apply();
    std::unique_ptr<CQV_MivoObjectGroup> preview(fx.NewResultGroup());
    f.Page()->m_Selection.Clear();
    fx.Apply();
    fx.RefitResults();
    fx.Commit(nullptr);
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    const CQV_MivoPathList& committed = f.Page()->m_pRoot->m_Children[0]->m_PathList;
    const CQV_MivoPathList& shown = preview->m_Children[0]->m_PathList;
    EXPECT_LT(FxCommitFarthest(shown, committed), 0.2 + 0.05);
    EXPECT_LT(FxCommitFarthest(committed, shown), 0.2 + 0.05);
}

// The in-place commit replaces the leaves and keeps their group where it was.
TEST(MivoFxCommit, WaveKeepsASelectedGroupInPlace)
{
    FxDialogFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    CQV_MivoObject* b = f.Square(3, 1, 1, 1);
    CQV_MivoObject* group = Mivo_MakeGroup({a, b}, 0);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(f.Page()->AddObject(group, 0, nullptr), 0);
    CQV_MivoObject* front = f.Square(5, 5, 1, 1);
    f.Page()->m_Selection.Clear();
    f.Page()->m_Selection.Add(group, false, false);
    const int64_t index = f.Page()->m_pRoot->GetChildIndex(group);
    ASSERT_GE(index, 0);
    CQV_MivoFxWave fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    f.Page()->m_Selection.Clear();
    fx.Apply();
    fx.RefitResults();
    fx.Commit(nullptr);
    EXPECT_EQ(f.Page()->m_pRoot->GetChildIndex(group), index);
    ASSERT_EQ(group->m_Children.size(), 2u);
    EXPECT_NE(group->m_Children[0], a);
    EXPECT_EQ(f.Page()->m_pRoot->GetChildIndex(front), index + 1);
}

// The barrel commit gathers the results in one named group centred on the selection
// and removes the group the sources left empty.
TEST(MivoFxCommit, BarrelMakesOneCentredGroupAndDropsTheEmptiedOne)
{
    FxDialogFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    CQV_MivoObject* b = f.Square(3, 1, 1, 2);
    CQV_MivoObject* group = Mivo_MakeGroup({a, b}, 0);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(f.Page()->AddObject(group, 0, nullptr), 0);
    f.Page()->m_Selection.Clear();
    f.Page()->m_Selection.Add(group, false, false);
    CQV_MivoFxBarrelDistortion fx;
    ASSERT_TRUE(fx.m_Settings.SetStrength(60));
    fx.SetObjects(&f.Page()->m_Selection, 1);
    f.Page()->m_Selection.Clear();
    fx.Apply();
    fx.RefitResults();
    fx.Commit(nullptr);
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* made = f.Page()->m_pRoot->m_Children[0];
    EXPECT_EQ(std::string(made->m_Name.GetString()), "<barreldistort>");
    EXPECT_EQ(made->m_Children.size(), 2u);
    const CQV_Rect<double> r = FxCommitInches(made);
    EXPECT_NEAR((r.left + r.right) / 2, 2.5, 1e-6);
    EXPECT_NEAR((r.top + r.bottom) / 2, 2.0, 1e-6);
}

// The glyphs of a text become one plain group at the text's place.
TEST(MivoFxCommit, GlyphsOfATextBecomeOnePlainGroup)
{
    FxDialogFixture f;
    f.Square(0, 0, 0.5, 0.5);
    CQV_MivoObject* text = FxCommitText(f.Page(), 3);
    ASSERT_NE(text, nullptr);
    f.Square(4, 4, 0.5, 0.5);
    const int64_t index = f.Page()->m_pRoot->GetChildIndex(text);
    ASSERT_GE(index, 0);
    f.Page()->m_Selection.Clear();
    f.Page()->m_Selection.Add(text, false, false);
    CQV_MivoFxWave fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_EQ(fx.m_Objects.size(), 3u);
    f.Page()->m_Selection.Clear();
    fx.Apply();
    fx.RefitResults();
    fx.Commit(nullptr);
    CQV_MivoObject* made = f.Page()->m_pRoot->GetChild(index);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsText());
    EXPECT_EQ(made->m_Children.size(), 3u);
    EXPECT_EQ(f.Page()->m_pRoot->m_Children.size(), 3u);
}

// Arching a whole text leaves no empty text object behind on the page.
TEST(MivoFxCommit, ArchOfATextLeavesNoEmptyText)
{
    FxDialogFixture f;
    ASSERT_NE(FxCommitText(f.Page(), 4), nullptr);
    CQV_MivoFxArch fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    f.Page()->m_Selection.Clear();
    fx.Apply();
    fx.RefitResults();
    fx.Commit(nullptr);
    ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* made = f.Page()->m_pRoot->m_Children[0];
    EXPECT_FALSE(made->IsText());
    EXPECT_EQ(made->m_Children.size(), 4u);
    EXPECT_EQ(FxDialogFixture::BadNodes(f.Page()->m_pRoot), 0);
}

// The wrapper commits one group "<wrapper>" centred on the selection, holding the
// template only when asked to.
TEST(MivoFxCommit, WrapperGroupIsNamedCentredAndHoldsTheTemplateOnRequest)
{
    for (bool withTemplate : {true, false}) {
        FxDialogFixture f;
        f.SelectSquare(1, 1, 1, 1);
        f.SelectSquare(2.5, 1.5, 1, 0.5);
        CQV_MivoFxWrapper fx;
        fx.m_Settings.SetAddTemplate(withTemplate);
        fx.SetObjects(&f.Page()->m_Selection, 1);
        f.Page()->m_Selection.Clear();
        fx.Apply();
        fx.RefitResults();
        fx.Commit(nullptr);
        ASSERT_EQ(f.Page()->m_pRoot->m_Children.size(), 1u);
        CQV_MivoObject* group = f.Page()->m_pRoot->m_Children[0];
        EXPECT_EQ(std::string(group->m_Name.GetString()), "<wrapper>");
        EXPECT_EQ(group->m_Children.size(), withTemplate ? 3u : 2u);
        const CQV_Rect<double> b = FxCommitInches(group);
        EXPECT_NEAR((b.left + b.right) / 2, 2.25, 1e-6);
        EXPECT_NEAR((b.top + b.bottom) / 2, 1.5, 1e-6);
        EXPECT_EQ(FxDialogFixture::BadNodes(f.Page()->m_pRoot), 0);
    }
}

// Without any result there is no page for the group: the page stays as it was.
TEST(MivoFxCommit, WrapperWithoutResultsAddsNothing)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    CQV_MivoFxWrapper fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    fx.Apply();
    fx.ClearResults();
    EXPECT_TRUE(fx.Commit(nullptr));
    EXPECT_EQ(f.PageText(), before);
}

namespace {

// How an effect's OK puts its results into the page.
enum class FxCommitKind {
    kInPlace,    // each leaf replaced where it was
    kRecentred,  // one new top-level group centred on the selection
    kBehind,     // the sources stay; one new group directly behind them
};

struct FxCommitKindCase {
    const char* name;
    uint64_t command;
    FxCommitKind kind;
};

const FxCommitKindCase kFxCommitKinds[] = {
    {"Arch", QV_FourCC("mOAr"), FxCommitKind::kRecentred},
    {"BarrelDistortion", QV_FourCC("mOBr"), FxCommitKind::kRecentred},
    {"SphericalMap", QV_FourCC("mOSm"), FxCommitKind::kInPlace},
    {"Wave", QV_FourCC("mOWv"), FxCommitKind::kInPlace},
    {"TitleCrawl", QV_FourCC("mOTc"), FxCommitKind::kInPlace},
    {"Bulge", QV_FourCC("mOBl"), FxCommitKind::kInPlace},
    {"ThreeDRotate", QV_FourCC("mO3r"), FxCommitKind::kInPlace},
    {"Perspective", QV_FourCC("mOPr"), FxCommitKind::kInPlace},
    {"Wrapper", QV_FourCC("mOWr"), FxCommitKind::kRecentred},
    {"TunaCan", QV_FourCC("mOTu"), FxCommitKind::kInPlace},
    {"RandomEdge", QV_FourCC("mORe"), FxCommitKind::kInPlace},
    {"BridgeWarp", QV_FourCC("mObW"), FxCommitKind::kInPlace},
    {"CastShadow", QV_FourCC("mOcs"), FxCommitKind::kBehind},
};

class MivoFxCommitKinds : public ::testing::TestWithParam<FxCommitKindCase> {
protected:
    void SetUp() override { g_bAutoPreview = false; }

    // OK through the effect's window on what is selected; false when it stayed open.
    bool RunOk()
    {
        const int64_t result = f.Run(GetParam().command, [](QWidget* w, CQV_MivoFxDialog*) {
            FxDialogFixture::Click(w, "bOk");
        });
        return result == int64_t(QV_FourCC("ok  "));
    }

    // Checks the page after OK on the selected container (a group of two squares or a
    // text of three glyphs) between two unselected squares.
    void ExpectCommitted(CQV_MivoObject* back, CQV_MivoObject* container, const std::vector<CQV_MivoObject*>& leaves,
                         CQV_MivoObject* front, bool isText)
    {
        const std::vector<CQV_MivoObject*>& top = f.Page()->m_pRoot->m_Children;
        EXPECT_EQ(FxDialogFixture::BadNodes(f.Page()->m_pRoot), 0);
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(top.front(), back);
        switch (GetParam().kind) {
        case FxCommitKind::kInPlace: {
            ASSERT_EQ(top.size(), 3u);
            EXPECT_EQ(top[2], front);
            CQV_MivoObject* made = top[1];
            EXPECT_FALSE(made->IsText());
            EXPECT_EQ(made->m_Children.size(), leaves.size());
            if (!isText) {
                EXPECT_EQ(made, container);  // the group itself stays in place
            }
            break;
        }
        case FxCommitKind::kRecentred: {
            ASSERT_EQ(top.size(), 3u);
            EXPECT_EQ(top[1], front);
            CQV_MivoObject* made = top[2];
            EXPECT_NE(made, container);
            EXPECT_FALSE(made->IsText());
            EXPECT_GE(made->m_Children.size(), leaves.size());
            break;
        }
        case FxCommitKind::kBehind: {
            ASSERT_EQ(top.size(), 4u);
            EXPECT_EQ(top[2], container);
            EXPECT_EQ(top[3], front);
            EXPECT_EQ(container->m_Children, leaves);
            EXPECT_FALSE(top[1]->IsText());
            EXPECT_FALSE(top[1]->m_Children.empty());
            break;
        }
        }
    }

    FxDialogFixture f;
};

} // namespace

// A selected group: kept in place with new children, replaced by the centred group,
// or left as it is with the new group behind it, as each effect commits.
TEST_P(MivoFxCommitKinds, OnASelectedGroup)
{
    CQV_MivoObject* back = f.Square(0, 0, 0.5, 0.5);
    CQV_MivoObject* a = f.Square(1, 1, 1, 1);
    CQV_MivoObject* b = f.Square(2.5, 1.25, 1, 0.5);
    CQV_MivoObject* group = Mivo_MakeGroup({a, b}, 0);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(f.Page()->AddObject(group, 0, nullptr), 0);
    CQV_MivoObject* front = f.Square(5, 5, 0.5, 0.5);
    const std::vector<CQV_MivoObject*> children = group->m_Children;
    ASSERT_EQ(children.size(), 2u);
    f.Page()->m_Selection.Clear();
    f.Page()->m_Selection.Add(group, false, false);
    ASSERT_TRUE(RunOk());
    ExpectCommitted(back, group, children, front, false);
}

// The glyphs of a selected text: one plain group at the text's place, the centred
// group, or the text kept with the new group behind it.
TEST_P(MivoFxCommitKinds, OnATextsGlyphs)
{
    CQV_MivoObject* back = f.Square(0, 0, 0.5, 0.5);
    CQV_MivoObject* text = FxCommitText(f.Page(), 3);
    ASSERT_NE(text, nullptr);
    const std::vector<CQV_MivoObject*> glyphs = text->m_Children;
    CQV_MivoObject* front = f.Square(5, 5, 0.5, 0.5);
    f.Page()->m_Selection.Clear();
    f.Page()->m_Selection.Add(text, false, false);
    ASSERT_TRUE(RunOk());
    ExpectCommitted(back, text, glyphs, front, true);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxCommitKinds, ::testing::ValuesIn(kFxCommitKinds),
                         [](const ::testing::TestParamInfo<FxCommitKindCase>& info) { return info.param.name; });
