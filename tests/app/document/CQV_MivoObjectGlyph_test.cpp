#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "CQV_MivoTextTestHelpers.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoGlyphOutlineCache_p.h"
#include "app/geometry/Mivo_Matrix.h"

namespace {

struct Reference {
    int code;
    int advance;
    double xmin, ymin, xmax, ymax;
    int contours;
};

struct FontReference {
    int upem = 0, ascender = 0, descender = 0;
    std::vector<Reference> glyphs;
};

// Values written by make_dejavu_glyphs.py from fontTools.
FontReference LoadReference()
{
    FontReference out;
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/dejavu_sans_glyphs.txt");
    std::string word;
    in >> word >> out.upem >> out.ascender >> out.descender;
    Reference r{};
    while (in >> r.code >> r.advance >> r.xmin >> r.ymin >> r.xmax >> r.ymax >> r.contours)
        out.glyphs.push_back(r);
    return out;
}

}  // namespace

TEST(GlyphOutline, DejaVuSansAdvancesBoundsAndContoursMatchFontTools)
{
    const FontReference ref = LoadReference();
    ASSERT_EQ(ref.upem, 2048);
    ASSERT_GE(ref.glyphs.size(), 15u);
    const double s = 96.0 / ref.upem;
    const double descentUnits = -ref.descender * s;  // the outline moves up by the descent
    for (const Reference& r : ref.glyphs) {
        SCOPED_TRACE(static_cast<char>(r.code));
        std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph(static_cast<uint16_t>(r.code)));
        ASSERT_TRUE(g);
        EXPECT_NEAR(g->m_AdvanceWidth, static_cast<double>(r.advance) / ref.upem, 1e-12);
        EXPECT_NEAR(g->m_Ascent, static_cast<double>(ref.ascender) / ref.upem, 1e-12);
        EXPECT_NEAR(g->m_Descent, static_cast<double>(-ref.descender) / ref.upem, 1e-12);
        EXPECT_EQ(g->GetSubPathCount(), r.contours);
        if (r.contours == 0) {
            // A space: no outline, the em box spans the advance and the ascent.
            EXPECT_DOUBLE_EQ(g->m_EmBox[0], 0.0);
            EXPECT_NEAR(g->m_EmBox[1], r.advance * s, 1e-9);
            EXPECT_DOUBLE_EQ(g->m_EmBox[2], 0.0);
            EXPECT_NEAR(g->m_EmBox[3], ref.ascender * s, 1e-9);
            continue;
        }
        EXPECT_NEAR(g->m_EmBox[0], r.xmin * s, 1e-3);
        EXPECT_NEAR(g->m_EmBox[1], r.xmax * s, 1e-3);
        EXPECT_NEAR(g->m_EmBox[2], s * (ref.upem - r.ymax) - descentUnits, 1e-3);
        EXPECT_NEAR(g->m_EmBox[3], s * (ref.upem - r.ymin) - descentUnits, 1e-3);
        EXPECT_EQ(g->m_Character, r.code);
        EXPECT_STREQ(g->m_Name.GetString(), std::string(1, static_cast<char>(r.code)).c_str());
        EXPECT_STREQ(g->m_Library.GetString(), "DejaVu Sans Book");
    }
}

TEST(GlyphOutline, BaselineOfAFontFileLandsAtOneEmBeforeTheDescentShift)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('H'));
    ASSERT_TRUE(g);
    // "H" stands on the baseline: its bottom is at 96 - descent (outline units).
    const double descent = 483.0 * 96.0 / 2048.0;
    EXPECT_NEAR(g->m_EmBox[3], 96.0 - descent, 1e-9);
    EXPECT_NEAR(g->m_FontScale, 96.0 / 2048.0, 1e-15);
    EXPECT_EQ(g->m_UnitsPerEm, 2048);
}

TEST(GlyphOutline, LineBreakHasNoOutlineAndTheSpaceAdvance)
{
    // Regression: the line break's advance came from whatever glyph the shared face
    // had loaded last, so it depended on the character typed before it.
    std::unique_ptr<CQV_MivoObjectGlyph> w(NewGlyph('W'));
    std::unique_ptr<CQV_MivoObjectGlyph> nl1(NewGlyph(10));
    std::unique_ptr<CQV_MivoObjectGlyph> i(NewGlyph('i'));
    std::unique_ptr<CQV_MivoObjectGlyph> nl2(NewGlyph(10));
    ASSERT_TRUE(nl1 && nl2);
    EXPECT_EQ(nl1->GetSubPathCount(), 0);
    EXPECT_TRUE(nl1->IsNewline());
    EXPECT_NEAR(nl1->m_AdvanceWidth, 651.0 / 2048.0, 1e-12);
    EXPECT_DOUBLE_EQ(nl1->m_AdvanceWidth, nl2->m_AdvanceWidth);
}

// A build takes shortcuts past mappings by the identity and a second bounding pass:
// mapping the built glyph again, and bounding its sub-paths afresh, changes no bit.
TEST(GlyphOutline, BuiltOutlineEqualsItsFullMappingBitForBit)
{
    for (char c : std::string("gO@1a")) {
        SCOPED_TRACE(c);
        std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph(static_cast<uint16_t>(c)));
        ASSERT_TRUE(g);
        ASSERT_GT(g->GetSubPathCount(), 0);
        std::vector<double> before;
        auto snapshot = [&g]() {
            std::vector<double> v;
            for (int64_t s = 0; s < g->GetSubPathCount(); ++s) {
                const CQV_MivoSubPath* sp = g->m_PathList.GetSubPath(s);
                for (const CQV_Rect<double>* r : {&sp->m_ControlBounds, &sp->m_CurveBounds})
                    v.insert(v.end(), {r->left, r->top, r->right, r->bottom});
                for (int64_t i = 0; i < sp->GetPointCount(); ++i) {
                    const CQV_MivoPoint* p = sp->GetPoint(i);
                    v.insert(v.end(), {p->x, p->y, p->savedX, p->savedY});
                }
            }
            for (const CQV_Rect<double>* r : {&g->m_Bounds, &g->m_NodeBounds})
                v.insert(v.end(), {r->left, r->top, r->right, r->bottom});
            return v;
        };
        before = snapshot();
        double id[9];
        Mivo_MatrixIdentity(id);
        g->ApplyMatrix(id, kMivoXfStore);
        EXPECT_EQ(snapshot(), before);
        for (int64_t s = 0; s < g->GetSubPathCount(); ++s)
            g->m_PathList.GetSubPath(s)->UpdateBounds();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(GlyphOutline, FingerprintTellsOutlinesApart)
{
    std::unique_ptr<CQV_MivoObjectGlyph> a1(NewGlyph('A')), a2(NewGlyph('A')), v(NewGlyph('V'));
    std::unique_ptr<CQV_MivoObjectGlyph> box(NewGlyph(0xE000));  // not in the font: .notdef
    EXPECT_TRUE(a1->IsSameOutline(a2.get()));
    EXPECT_FALSE(a1->IsSameOutline(v.get()));
    EXPECT_FALSE(a1->IsSameOutline(box.get()));
    EXPECT_FALSE(a1->IsSameOutline(nullptr));
}

TEST(GlyphOutline, MissingFontFailsAndAnUnopenableFileFallsBackToAnEmptyOutline)
{
    QV_TEXT_LAYOUT p;
    p.character = 'A';
    CQV_MivoObjectGlyph g;
    EXPECT_FALSE(g.BuildOutline(p));  // no font reference at all

    // A library font whose file is no package has no face: the build succeeds empty, with
    // the fallback metrics (ascent one em, descent and leading 0).
    CQV_MivoFontRef digi;
    ASSERT_TRUE(digi.SetDigiFont(CQV_Path(kDejaVuSans)));
    std::unique_ptr<CQV_MivoObjectGlyph> e(NewGlyph('A', &digi));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetSubPathCount(), 0);
    EXPECT_DOUBLE_EQ(e->m_Ascent, 1.0);
    EXPECT_DOUBLE_EQ(e->m_Descent, 0.0);
    EXPECT_DOUBLE_EQ(e->m_EmBox[3], 96.0);
}

TEST(GlyphOutline, SystemFontGlyphHasItsBaselineAtTheAscent)
{
    CQV_MivoFontRef sys;
    sys.SetSystemFont("DejaVuSans");
    ASSERT_TRUE(sys.m_CTFont);
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('H', &sys));
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->m_AdvanceWidth, 1540.0 / 2048.0, 1e-12);
    EXPECT_NEAR(g->m_EmBox[3], 1901.0 * 96.0 / 2048.0, 1e-9);  // bottom of H on the baseline
    EXPECT_DOUBLE_EQ(g->m_LeftBearing, 0.0);
}

TEST(GlyphAttributes, FitModeProportionalScalesAboutTheBottomLeftAndUndoesExactly)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('o'));
    const CQV_Rect<double> before = g->m_Bounds;
    const double adv = g->m_AdvanceWidth;
    const double h = (g->m_BuildBounds.bottom - g->m_BuildBounds.top) / 96.0;
    g->SetFixScaleMode(2, false);
    EXPECT_NEAR(g->m_Bounds.bottom, before.bottom, 1e-9);
    EXPECT_NEAR(g->m_Bounds.left, before.left, 1e-9);
    EXPECT_NEAR(g->m_Bounds.bottom - g->m_Bounds.top, (before.bottom - before.top) / h, 1e-6);
    EXPECT_NEAR(g->m_AdvanceWidth, adv / h, 1e-9);
    g->SetFixScaleMode(0, false);
    EXPECT_NEAR(g->m_Bounds.top, before.top, 1e-9);
    EXPECT_NEAR(g->m_Bounds.right, before.right, 1e-9);
    EXPECT_NEAR(g->m_AdvanceWidth, adv, 1e-12);
}

TEST(GlyphAttributes, FontSizeKeepsTheBaselineAndScalesMetrics)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('H'));
    const double baseline = g->m_Bounds.bottom;  // H stands on the baseline
    const double asc = g->m_Ascent, adv = g->m_AdvanceWidth;
    g->SetFontSize(false, 0, 2.0);
    EXPECT_DOUBLE_EQ(g->m_FontSize, 2.0);
    EXPECT_NEAR(g->m_Ascent, 2 * asc, 1e-12);
    EXPECT_NEAR(g->m_AdvanceWidth, 2 * adv, 1e-12);
    // The baseline sits at ascent below the glyph's top translation.
    EXPECT_NEAR(g->GetTranslateY() + g->m_Ascent * 96.0, asc * 96.0, 1e-9);
    (void)baseline;
}

TEST(GlyphAttributes, HitSideAndCellExtents)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('M'));
    const double w = g->m_AdvanceWidth;  // inches; the cell spans 0..w, 0..ascent+descent
    const double mid = (g->m_Bounds.left + g->m_Bounds.right) / 2.0 / 96.0;
    EXPECT_EQ(g->HitSide(mid - 0.05, 0.5), -1);
    EXPECT_EQ(g->HitSide(mid + 0.05, 0.5), 1);
    EXPECT_EQ(g->HitSide(w + 0.5, 0.5), 0);
    double x1, y1, x2, y2;
    g->GetCellExtents(&x1, &y1, &x2, &y2, true);
    EXPECT_DOUBLE_EQ(x1, 0.0);
    EXPECT_DOUBLE_EQ(x2, 0.0);
    EXPECT_DOUBLE_EQ(y1, 0.0);
    EXPECT_NEAR(y2, (g->m_Ascent + g->m_Descent) * 96.0, 1e-9);
    g->GetCellExtents(&x1, &y1, &x2, &y2, false);
    EXPECT_NEAR(x1, w * 96.0, 1e-9);
}

TEST(GlyphAttributes, RotateAboutTheEmBoxCentreAndSkew)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('I'));
    const double cx = (g->m_Bounds.left + g->m_Bounds.right) / 2, cy = (g->m_Bounds.top + g->m_Bounds.bottom) / 2;
    g->SetRotate(30);
    EXPECT_NEAR((g->m_Bounds.left + g->m_Bounds.right) / 2, cx, 1e-6);
    EXPECT_NEAR((g->m_Bounds.top + g->m_Bounds.bottom) / 2, cy, 1e-6);
    EXPECT_DOUBLE_EQ(g->m_Skew, 30.0);
    g->SetIndependentSkew(true);
    g->SetSkew(0);
    EXPECT_DOUBLE_EQ(g->m_Rotate, 30.0);
    EXPECT_DOUBLE_EQ(g->m_Skew, 0.0);
}

TEST(GlyphCopies, CloneKeepsOutlineAndPlacement)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('g'));
    g->Translate(kMivoXfStore, 1.0, 0.5);
    std::unique_ptr<CQV_MivoObject> c(g->Clone(1, 0));
    auto* cg = static_cast<CQV_MivoObjectGlyph*>(c.get());
    EXPECT_TRUE(cg->IsSameOutline(cg));
    EXPECT_EQ(cg->GetSubPathCount(), g->GetSubPathCount());
    EXPECT_NEAR(cg->m_Bounds.left, g->m_Bounds.left, 1e-9);
    EXPECT_NEAR(cg->m_Bounds.bottom, g->m_Bounds.bottom, 1e-9);
    EXPECT_DOUBLE_EQ(cg->m_AdvanceWidth, g->m_AdvanceWidth);
}

// ---------------------------------------------------------------- the highlight box made on demand

namespace {

struct BoxCase {
    const char* name;
    void (*edit)(CQV_MivoObjectGlyph* g);
};

const BoxCase kBoxCases[] = {
    {"built", [](CQV_MivoObjectGlyph*) {}},
    {"moved", [](CQV_MivoObjectGlyph* g) { g->Translate(kMivoXfStore, 1.25, -0.5); }},
    {"turned_sized_and_widened",
     [](CQV_MivoObjectGlyph* g) {
         g->SetRotate(25);
         g->SetFontSize(false, 0, 2.5);
         g->SetFontWidth(true, 1.5);
         g->SetJustify(0.25, 0.125);
     }},
    {"on_a_path",
     [](CQV_MivoObjectGlyph* g) {
         g->SetPathAngle(40);
         g->ApplyMatrix(std::array<double, 9>{2, 0, 0, 0, 2, 0, 5, 7, 1}.data(), 0);
     }},
    {"reset", [](CQV_MivoObjectGlyph* g) {
         g->SetRotate(-15);
         g->ResetTransforms();
         g->Translate(kMivoXfStore, 0.5, 0.5);
     }},
    {"new_font", [](CQV_MivoObjectGlyph* g) {
         g->SetFontSize(false, 0, 1.5);
         g->SetFont(&DejaVuFont(), nullptr);
     }},
};

void ExpectSameBox(const CQV_MivoObjectHiliteBox* a, const CQV_MivoObjectHiliteBox* b)
{
    ASSERT_EQ(a->GetSubPathCount(), b->GetSubPathCount());
    for (int64_t s = 0; s < a->GetSubPathCount(); ++s) {
        const CQV_MivoSubPath* pa = a->m_PathList.GetSubPath(s);
        const CQV_MivoSubPath* pb = b->m_PathList.GetSubPath(s);
        ASSERT_EQ(pa->GetPointCount(), pb->GetPointCount());
        EXPECT_EQ(pa->IsClosed(), pb->IsClosed());
        for (int64_t i = 0; i < pa->GetPointCount(); ++i) {
            EXPECT_EQ(pa->GetPoint(i)->x, pb->GetPoint(i)->x);
            EXPECT_EQ(pa->GetPoint(i)->y, pb->GetPoint(i)->y);
            EXPECT_EQ(pa->GetPoint(i)->savedX, pb->GetPoint(i)->savedX);
            EXPECT_EQ(pa->GetPoint(i)->savedY, pb->GetPoint(i)->savedY);
        }
    }
    EXPECT_EQ(a->m_Bounds.left, b->m_Bounds.left);
    EXPECT_EQ(a->m_Bounds.top, b->m_Bounds.top);
    EXPECT_EQ(a->m_Bounds.right, b->m_Bounds.right);
    EXPECT_EQ(a->m_Bounds.bottom, b->m_Bounds.bottom);
    EXPECT_EQ(a->m_RotationCenter.x, b->m_RotationCenter.x);
    EXPECT_EQ(a->m_RotationCenter.y, b->m_RotationCenter.y);
    double da[4], db[4];
    a->GetLeftEdge(&da[0], &da[1], &da[2], &da[3]);
    b->GetLeftEdge(&db[0], &db[1], &db[2], &db[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(da[i], db[i]);
}

class GlyphHiliteBox : public ::testing::TestWithParam<BoxCase> {};

}  // namespace

// Every glyph made its highlight box at once though laying out never reads it; made
// on first use, it must come out as a box that followed every change.
TEST_P(GlyphHiliteBox, MadeOnFirstUseEqualsABoxMadeWithTheGlyph)
{
    std::unique_ptr<CQV_MivoObjectGlyph> early(NewGlyph('g')), late(NewGlyph('g'));
    ASSERT_TRUE(early && late);
    ASSERT_TRUE(early->HiliteBox());
    EXPECT_FALSE(late->HasHiliteBox());
    GetParam().edit(early.get());
    GetParam().edit(late.get());
    std::unique_ptr<CQV_MivoObject> earlyCopy(early->Clone(1, 0)), lateCopy(late->Clone(1, 0));
    auto* ec = static_cast<CQV_MivoObjectGlyph*>(earlyCopy.get());
    auto* lc = static_cast<CQV_MivoObjectGlyph*>(lateCopy.get());
    ec->Translate(kMivoXfStore, 0.25, 0);
    lc->Translate(kMivoXfStore, 0.25, 0);
    // Only taking the transforms into the outline needs the box itself.
    const bool made = std::string(GetParam().name) == "reset";
    EXPECT_EQ(late->HasHiliteBox(), made);
    EXPECT_EQ(lc->HasHiliteBox(), made);
    ExpectSameBox(late->HiliteBox(), early->HiliteBox());
    ExpectSameBox(lc->HiliteBox(), ec->HiliteBox());
    // The id it would have had, made right after its glyph.
    EXPECT_EQ(late->HiliteBox()->m_UniqueId, late->m_UniqueId + 1);
    EXPECT_EQ(lc->HiliteBox()->m_UniqueId, lc->m_UniqueId + 1);
    double x1, y1, x2, y2, u1, v1, u2, v2;
    early->GetCellExtents(&x1, &y1, &x2, &y2, false);
    late->GetCellExtents(&u1, &v1, &u2, &v2, false);
    EXPECT_EQ(x1, u1);
    EXPECT_EQ(y2, v2);
}

INSTANTIATE_TEST_SUITE_P(Edits, GlyphHiliteBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- transforms of a free glyph

namespace {

void ExpectNearRect(const CQV_Rect<double>& a, const CQV_Rect<double>& b, double tol = 1e-6)
{
    EXPECT_NEAR(a.left, b.left, tol);
    EXPECT_NEAR(a.top, b.top, tol);
    EXPECT_NEAR(a.right, b.right, tol);
    EXPECT_NEAR(a.bottom, b.bottom, tol);
}

}  // namespace

TEST(GlyphTransforms, MovingOrScalingPutsTheRotationCentreAtTheOrigin)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('A'));
    ASSERT_TRUE(g);
    double x, y;
    g->SetRotationCenter(1.0, 2.0);
    g->Translate(kMivoXfStore, 0.5, 0.25);
    g->GetRotationCenter(&x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    g->HiliteBox()->GetRotationCenter(&x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    const double w = g->m_Bounds.right - g->m_Bounds.left;
    g->SetRotationCenter(1.0, 2.0);
    g->Scale(0, 2.0, 2.0);  // composed into the transform even without the store flag
    g->GetRotationCenter(&x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(g->m_Transform[0], 2.0);
    EXPECT_NEAR(g->m_Bounds.right - g->m_Bounds.left, 2 * w, 1e-6);
}

TEST(GlyphTransforms, PreMatrixIsTheWidthMatrixTimesThePathRotation)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('A'));
    ASSERT_TRUE(g);
    double pre[9];
    g->GetComposedPreMatrix(pre);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(pre));

    g->SetJustify(0.5, 0.0);
    g->GetComposedPreMatrix(pre);
    EXPECT_DOUBLE_EQ(pre[6], 48.0);

    g->m_GlyphType = CQV_MivoObjectGlyph::kTypePath;
    g->SetPathAngle(90.0);
    double expected[9], width[9];
    Mivo_MatrixIdentity(width);
    width[6] = 48.0;
    Mivo_MatrixMultiply(width, g->m_PathRotateMatrix, expected);
    g->GetComposedPreMatrix(pre);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(pre[i], expected[i], 1e-12);
}

TEST(GlyphTransforms, ResettingKeepsTheOutlineAndClearsEveryMatrix)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('R'));
    ASSERT_TRUE(g);
    g->SetRotate(30.0);
    g->SetJustify(0.25, 0.0);
    g->Translate(kMivoXfStore, 1.0, 1.0);
    const CQV_Rect<double> before = g->m_Bounds;
    const CQV_Rect<double> cell = g->HiliteBox()->m_Bounds;
    g->ResetTransforms();
    EXPECT_TRUE(Mivo_MatrixIsIdentity(g->m_Transform));
    EXPECT_TRUE(Mivo_MatrixIsIdentity(g->m_RotateMatrix));
    EXPECT_TRUE(Mivo_MatrixIsIdentity(g->m_PathRotateMatrix));
    ExpectNearRect(g->m_Bounds, before);
    // The justification offset stays a stored value that later layout moves from.
    double pre[9];
    g->GetComposedPreMatrix(pre);
    EXPECT_DOUBLE_EQ(pre[6], 24.0);
    // Mapping again from the reset state leaves glyph and cell where they were.
    g->RefreshTransform(0);
    g->Translate(kMivoXfStore, 0.0, 0.0);
    double id[9];
    Mivo_MatrixIdentity(id);
    g->ApplyMatrix(id, kMivoXfStore);
    ExpectNearRect(g->m_Bounds, before);
    ExpectNearRect(g->HiliteBox()->m_Bounds, cell);
    g->SetJustify(0.0, 0.0);
    EXPECT_NEAR(g->m_Bounds.left, before.left - 24.0, 1e-6);
}

TEST(GlyphTransforms, ComposingLeavesTheOutlineUntilTheNextMapping)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('A'));
    ASSERT_TRUE(g);
    const CQV_Rect<double> before = g->m_Bounds;
    double t[9];
    Mivo_MatrixIdentity(t);
    t[6] = 96.0;
    g->ComposeTransform(t, 0);
    ExpectNearRect(g->m_Bounds, before);
    EXPECT_DOUBLE_EQ(g->m_Transform[6], 96.0);
    double id[9];
    Mivo_MatrixIdentity(id);
    g->ApplyMatrix(id, kMivoXfStore);
    EXPECT_NEAR(g->m_Bounds.left, before.left + 96.0, 1e-6);
}

TEST(GlyphFonts, CollectingAddsTheGlyphFontToTheDocumentFonts)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('A'));
    ASSERT_TRUE(g);
    CQV_MivoFontList list;
    g->CollectFonts(&list);
    g->CollectFonts(nullptr);
    ASSERT_EQ(list.m_DocumentFonts.size(), 1u);
}

TEST(HiliteBox, BuildBoxAndEdges)
{
    CQV_MivoObjectHiliteBox box;
    EXPECT_EQ(box.m_UnitScale, 0.09375);
    ASSERT_TRUE(box.BuildBox(10, 20));
    const CQV_MivoSubPath* sp = box.m_PathList.GetSubPath(0);
    ASSERT_NE(sp, nullptr);
    EXPECT_TRUE(sp->IsClosed());
    const double expected[4][2] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sp->GetPoint(i)->x, expected[i][0]) << i;
        EXPECT_EQ(sp->GetPoint(i)->y, expected[i][1]) << i;
    }
    struct Case {
        const char* name;
        void (CQV_MivoObjectHiliteBox::*edge)(double*, double*, double*, double*) const;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"top", &CQV_MivoObjectHiliteBox::GetTopEdge, 0, 0, 10, 0},
        {"bottom", &CQV_MivoObjectHiliteBox::GetBottomEdge, 0, 20, 10, 20},
        {"left", &CQV_MivoObjectHiliteBox::GetLeftEdge, 0, 0, 0, 20},
        {"right", &CQV_MivoObjectHiliteBox::GetRightEdge, 10, 0, 10, 20},
    };
    for (const Case& c : cases) {
        double x1, y1, x2, y2;
        (box.*c.edge)(&x1, &y1, &x2, &y2);
        EXPECT_EQ(x1, c.x1) << c.name;
        EXPECT_EQ(y1, c.y1) << c.name;
        EXPECT_EQ(x2, c.x2) << c.name;
        EXPECT_EQ(y2, c.y2) << c.name;
    }
    std::unique_ptr<CQV_MivoObject> copy(box.Clone(1, 0));
    auto* c = dynamic_cast<CQV_MivoObjectHiliteBox*>(copy.get());
    ASSERT_NE(c, nullptr);
    double x1, y1, x2, y2;
    c->GetBottomEdge(&x1, &y1, &x2, &y2);
    EXPECT_EQ(y2, 20);
    // Emptied geometry leaves no corners behind.
    box.ClearGeometry();
    box.GetTopEdge(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x2, 0);
}

// A glyph's outline is built into one shared allocation, not one per node.
TEST(GlyphOutline, NodesOfAGlyphShareOneBlock)
{
    std::unique_ptr<CQV_MivoObjectGlyph> g(NewGlyph('e'));
    ASSERT_TRUE(g);
    const CQV_MivoPoint* first = nullptr;
    size_t count = 0;
    for (int64_t s = 0; s < g->m_PathList.GetSubPathCount(); ++s)
        for (const CQV_MivoPoint* p : g->m_PathList.GetSubPath(s)->m_Points) {
            ASSERT_NE(p->blockSlot, 0u);
            if (!first)
                first = p;
            EXPECT_EQ(reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(first),
                      static_cast<ptrdiff_t>((p->blockSlot - first->blockSlot) * sizeof(CQV_MivoPoint)));
            ++count;
        }
    EXPECT_GT(count, 10u);
}

namespace {

// Every value a build leaves in a glyph: its nodes, kinds, saved places, bounds,
// metrics, em box, cell and fingerprint.
std::vector<double> BuiltState(const CQV_MivoObjectGlyph& g)
{
    std::vector<double> v;
    for (const CQV_MivoSubPath* sp : g.m_PathList.SubPaths()) {
        v.insert(v.end(), {double(sp->m_State), double(sp->m_Closed), double(sp->GetPointCount())});
        for (const CQV_Rect<double>* r : {&sp->m_ControlBounds, &sp->m_CurveBounds})
            v.insert(v.end(), {r->left, r->top, r->right, r->bottom});
        for (const CQV_MivoPoint* p : sp->m_Points)
            v.insert(v.end(), {p->x, p->y, p->savedX, p->savedY, double(p->kind), double(p->nodeType),
                               double(p->prev != nullptr), double(p->next != nullptr), double(p->owner == sp)});
    }
    const CQV_Rect<double>& box = g.HiliteBox()->m_Bounds;
    for (const CQV_Rect<double>* r : {&g.m_PathList.m_ControlBounds, &g.m_PathList.m_CurveBounds, &g.m_Bounds,
                                      &g.m_NodeBounds, &g.m_BuildBounds, &box})
        v.insert(v.end(), {r->left, r->top, r->right, r->bottom});
    v.insert(v.end(), {g.m_Ascent, g.m_Descent, g.m_Leading, g.m_LeftBearing, g.m_RightBearing, g.m_AdvanceWidth,
                       g.m_DesignWidth, double(g.m_FillType)});
    v.insert(v.end(), g.m_EmBox, g.m_EmBox + 4);
    const CQV_MivoGlyphFingerprint& f = g.m_Fingerprint;
    v.insert(v.end(), {f.moves.x, f.moves.y, f.lines.x, f.lines.y, f.curves.x, f.curves.y, double(f.count)});
    return v;
}

}  // namespace

// Glyphs after the first of a character copy the outline the face gave before: each
// copy equals, bit for bit, a build from a face that never gave it.
TEST(GlyphOutline, RepeatedCharactersEqualAFreshBuildBitForBit)
{
    const std::string copyPath = ::testing::TempDir() + "glyph_outline_fresh_face.ttf";
    {
        std::ifstream in(kDejaVuSans, std::ios::binary);
        std::ofstream out(copyPath, std::ios::binary);
        out << in.rdbuf();
    }
    CQV_MivoFontRef fresh;
    ASSERT_TRUE(fresh.SetFontFile(CQV_Path(copyPath.c_str())));
    for (int c : {int('g'), int('O'), int('@'), int(' '), 10, 0xE000, int('g')}) {
        SCOPED_TRACE(c);
        std::unique_ptr<CQV_MivoObjectGlyph> first(NewGlyph(uint16_t(c))), again(NewGlyph(uint16_t(c))),
            other(NewGlyph(uint16_t(c), &fresh));
        ASSERT_TRUE(first && again && other);
        EXPECT_EQ(BuiltState(*again), BuiltState(*first));
        EXPECT_EQ(BuiltState(*other), BuiltState(*first));
        EXPECT_TRUE(again->IsSameOutline(other.get()));
    }
    std::remove(copyPath.c_str());
}

// The same through a system font, whose outline sits on the ascent, and with the other
// glyph kinds and sizes a text asks for.
TEST(GlyphOutline, RepeatedSystemFontAndSizedGlyphsEqualTheFirst)
{
    CQV_MivoFontRef sys;
    sys.SetSystemFont("DejaVuSans");
    ASSERT_TRUE(sys.m_CTFont);
    for (char c : {'H', 'a', ' '}) {
        SCOPED_TRACE(c);
        std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph(c, &sys)), b(NewGlyph(c, &sys));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(BuiltState(*b), BuiltState(*a));
        std::unique_ptr<CQV_MivoObjectGlyph> v1(NewGlyph(c, nullptr, CQV_MivoObjectGlyph::kTypeVertical, 2.5));
        std::unique_ptr<CQV_MivoObjectGlyph> v2(NewGlyph(c, nullptr, CQV_MivoObjectGlyph::kTypeVertical, 2.5));
        ASSERT_TRUE(v1 && v2);
        EXPECT_EQ(BuiltState(*v2), BuiltState(*v1));
    }
}

// Glyphs built one after another from one font share its record; a change to one
// glyph's font goes to a copy of its own and reaches neither the others nor later builds.
TEST(GlyphFonts, GlyphsOfOneFontShareARecordThatAnEditCopies)
{
    std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph('a')), b(NewGlyph('b'));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->Font(), &b->Font());
    EXPECT_STREQ(a->Font().m_Name.GetString(), "DejaVu Sans Book");

    b->EditFont().m_Name.SetString("Changed");
    EXPECT_NE(&a->Font(), &b->Font());
    EXPECT_STREQ(a->Font().m_Name.GetString(), "DejaVu Sans Book");
    std::unique_ptr<CQV_MivoObjectGlyph> c(NewGlyph('c'));
    EXPECT_STREQ(c->Font().m_Name.GetString(), "DejaVu Sans Book");
    EXPECT_EQ(&c->Font(), &a->Font());

    // A sole owner edits in place, but the next build no longer takes that record.
    a.reset();
    c->EditFont().m_Name.SetString("Edited alone");
    std::unique_ptr<CQV_MivoObjectGlyph> d(NewGlyph('d'));
    EXPECT_STREQ(d->Font().m_Name.GetString(), "DejaVu Sans Book");
    EXPECT_STREQ(c->Font().m_Name.GetString(), "Edited alone");

    // Another font, or the same one at other values, makes a record of its own.
    CQV_MivoFontRef bold;
    ASSERT_TRUE(bold.SetFontFile(CQV_Path(kDejaVuSansBold)));
    std::unique_ptr<CQV_MivoObjectGlyph> e(NewGlyph('e', &bold));
    EXPECT_STREQ(e->Font().m_Name.GetString(), "DejaVu Sans Bold");
    CQV_MivoFontRef italic;
    ASSERT_TRUE(italic.SetFontFile(CQV_Path(kDejaVuSansBold)));
    italic.m_Italic = true;
    std::unique_ptr<CQV_MivoObjectGlyph> f(NewGlyph('f', &italic));
    EXPECT_NE(&f->Font(), &e->Font());
    EXPECT_TRUE(f->Font().m_Italic);
    EXPECT_FALSE(e->Font().m_Italic);
}

// A glyph made without a font reads an empty one and gets its own on the first edit.
TEST(GlyphFonts, AGlyphWithoutAFontReadsAnEmptyOne)
{
    CQV_MivoObjectGlyph g;
    EXPECT_EQ(g.Font().m_Source, CQV_MivoFontRef::kSourceNone);
    g.EditFont().SetName("Own");
    EXPECT_STREQ(g.Font().m_Name.GetString(), "Own");
}

// A plain glyph, typed into a text and moved, keeps its four identity matrices without
// storage; a turn makes only the rotation, and resetting gives it back.
TEST(GlyphTransforms, IdentityMatricesTakeNoRoom)
{
    CQV_MivoObjectGroupText text;
    CQV_MivoObjectGlyph* g = NewGlyph('k');
    ASSERT_TRUE(g);
    text.InsertGlyph(g);
    g->Translate(kMivoXfStore, 30, -g->m_Ascent);
    const CQV_MivoObjectGlyph& c = *g;
    for (const CQV_MivoSpareMatrix* m : {&c.m_GlyphTransform, &c.m_RotateMatrix, &c.m_PathRotateMatrix, &c.m_OuterMatrix})
        EXPECT_FALSE(m->IsMade());
    g->SetRotate(30);
    EXPECT_TRUE(c.m_RotateMatrix.IsMade());
    EXPECT_NEAR(c.m_RotateMatrix[0], std::cos(30 * M_PI / 180), 1e-12);
    EXPECT_FALSE(c.m_PathRotateMatrix.IsMade());
    g->ResetTransforms();
    EXPECT_FALSE(c.m_RotateMatrix.IsMade());
}

namespace {
std::string FontValues(const CQV_MivoFontRef& f)
{
    std::ostringstream s;
    s << f.m_Source << ' ' << (f.m_Name.GetString() ? f.m_Name.GetString() : "") << ' ' << f.m_Path.GetPathText() << ' '
      << f.m_FontSize << ' ' << f.m_UnitsPerEm << ' ' << f.m_FaceAscender << ' ' << f.m_FaceDescender << ' '
      << f.m_FaceHeight << ' ' << f.m_Bold << f.m_Italic << f.m_SingleStroke << ' ' << f.GetSize();
    return s.str();
}
}  // namespace

// Changing the font of glyphs that share a record gives them one new shared record, with
// the values a glyph with a record of its own gets from the same change.
TEST(GlyphFonts, AFontChangeOfSharingGlyphsSharesTheNewFont)
{
    CQV_MivoFontRef bold, sys;
    ASSERT_TRUE(bold.SetFontFile(CQV_Path(kDejaVuSansBold)));
    sys.SetSystemFont("DejaVuSans");
    for (CQV_MivoFontRef* to : {&bold, &sys, &DejaVuFont()}) {
        std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph('a')), b(NewGlyph('b')), alone(NewGlyph('a'));
        ASSERT_TRUE(a && b && alone);
        alone->EditFont();  // a record of its own
        ASSERT_TRUE(a->SetFont(to, nullptr) && b->SetFont(to, nullptr) && alone->SetFont(to, nullptr));
        EXPECT_EQ(&a->Font(), &b->Font());
        EXPECT_EQ(FontValues(a->Font()), FontValues(alone->Font()));
        EXPECT_EQ(BuiltState(*a), BuiltState(*alone));
    }
}

// A face keeps a bounded number of outlines; characters past the bound are built from
// the face each time and still come out the same.
TEST(GlyphOutline, AFaceKeepsABoundedNumberOfOutlines)
{
    CQV_MivoFontRef font;
    ASSERT_TRUE(font.SetFontFile(CQV_Path(kDejaVuSans)));
    const uint16_t past = 0x21 + CQV_MivoGlyphOutlineCache::kMaxOutlines + 50;
    for (uint16_t c = 0x21; c < past; ++c)
        std::unique_ptr<CQV_MivoObjectGlyph>(NewGlyph(c, &font));
    std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph(past, &font)), b(NewGlyph(past, &font));
    ASSERT_TRUE(a && b && a->Font().m_Face);
    EXPECT_EQ(a->Font().m_Face->Outlines()->GetCount(), CQV_MivoGlyphOutlineCache::kMaxOutlines);
    EXPECT_EQ(BuiltState(*b), BuiltState(*a));
}

// A repeated character placed in a text keeps sharing the face's outline until its
// nodes are read, and then reads exactly as a glyph whose outline was read at once.
TEST(GlyphOutline, APlacedRepeatSharesItsOutlineUntilRead)
{
    for (int c : {int('q'), int('@'), int(' ')}) {
        SCOPED_TRACE(c);
        std::unique_ptr<CQV_MivoObjectGlyph> first(NewGlyph(uint16_t(c)));
        ASSERT_TRUE(first);
        CQV_MivoObjectGroupText text;
        CQV_MivoObjectGlyph* read = NewGlyph(uint16_t(c));
        CQV_MivoObjectGlyph* shared = NewGlyph(uint16_t(c));
        ASSERT_TRUE(read && shared);
        EXPECT_TRUE(shared->m_PathList.IsShared());
        read->m_PathList.SubPaths();
        EXPECT_FALSE(read->m_PathList.IsShared());
        for (CQV_MivoObjectGlyph* g : {read, shared}) {
            g->SetLine(1);
            g->Translate(kMivoXfStore, 31.25, -g->m_Ascent);
            text.InsertGlyph(g);
        }
        EXPECT_TRUE(shared->m_PathList.IsShared());
        EXPECT_EQ(std::memcmp(&shared->m_Bounds, &read->m_Bounds, sizeof read->m_Bounds), 0);
        EXPECT_EQ(BuiltState(*shared), BuiltState(*read));
        EXPECT_FALSE(shared->m_PathList.IsShared());
    }
}

// An edit of one glyph's nodes changes neither the face's outline nor later glyphs of
// the character; a shared outline stays readable after its face was closed.
TEST(GlyphOutline, AnEditOfASharedOutlineStaysWithItsGlyph)
{
    std::unique_ptr<CQV_MivoObjectGlyph> a(NewGlyph('e')), b(NewGlyph('e'));
    ASSERT_TRUE(a && b);
    const std::vector<double> built = BuiltState(*a);
    b->m_PathList.GetSubPath(0)->GetPoint(0)->x += 5;
    b->m_PathList.Translate(2, 3);
    std::unique_ptr<CQV_MivoObjectGlyph> c(NewGlyph('e')), d(NewGlyph('e'));
    ASSERT_TRUE(c && d);
    EXPECT_EQ(BuiltState(*c), built);
    EXPECT_NE(BuiltState(*b), built);
    EXPECT_TRUE(d->m_PathList.IsShared());
    Mivo_GetFontFaceCache()->Clear();
    EXPECT_EQ(BuiltState(*d), built);
}
