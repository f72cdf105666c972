/*
 * Drives moves, turns, skews, resizing, perspective and matrix composition on small shapes and
 * compares nodes, bounds and matrices with numbers worked out by hand. An object carries saved
 * node positions beside the current ones: a stored transform collects in m_Transform and shows in
 * the current nodes, while a commit or bake writes it into the saved nodes and resets the matrix.
 * Moves and sizes are given in inches and nodes lie in pixels, at 96 to the inch. Matrices hold
 * nine doubles, with the translation in elements 6 and 7. Spare matrices, group bounds and
 * gradients are followed through the same kind of calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_Matrix.h"
#include "tests/app/document/MivoTestShapes_p.h"

namespace {

// Reads the current x and y of the nodes, not savedX, so two snapshots show what a transform did
// to the geometry. Subpaths and points keep their order, which lets the tests compare by index.
std::vector<std::pair<double, double>> Positions(const CQV_MivoObject& o)
{
    std::vector<std::pair<double, double>> v;
    for (const CQV_MivoSubPath* sp : o.m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            v.emplace_back(p->x, p->y);
    return v;
}

}  // namespace

TEST(ObjectTransform, TranslateInInches)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    s->Translate(36, 1, 0);
    EXPECT_EQ(s->m_Bounds.left, 96);
    EXPECT_DOUBLE_EQ(s->GetX(), 1.0);
    EXPECT_EQ(s->m_PathList.GetSubPath(0)->m_Points[0]->savedX, 0);
    // SetPosition is absolute: from x = 1 it gives 3, not 4. The centre is then 3 plus half of the
    // one-inch width, 3.5.
    s->SetPosition(3, 2);
    EXPECT_DOUBLE_EQ(s->GetX(), 3.0);
    EXPECT_DOUBLE_EQ(s->GetY(), 2.0);
    double cx, cy;
    s->GetCenter(&cx, &cy);
    EXPECT_DOUBLE_EQ(cx, 3.5);
}

TEST(ObjectTransform, AThousandMovesAndRotationsAndBackLeaveNoDrift)
{
    auto s = std::make_unique<CQV_MivoObjectShape>();
    s->m_PathList.AddCircle(CQV_Rect<double>(10, 20, 110, 120));
    s->m_PathList.AddRect(CQV_Rect<double>(0, 0, 37, 53));
    const auto before = Positions(*s);
    const CQV_Rect<double> bounds = s->m_Bounds;
    s->SetRotationCenter(0.7, 0.3);
    for (int i = 0; i < 1000; ++i) {
        s->Translate(36, 0.013 * (i % 7), -0.021 * (i % 5));
        s->RotateBy(7.3);
    }
    // Moves and turns do not commute, so the way back runs from i = 999 down and undoes the turn
    // before the move of the same step. The forward pass turns by 7300 degrees, 100 past twenty
    // full turns, so the shape does not come back by itself.
    for (int i = 999; i >= 0; --i) {
        s->RotateBy(-7.3);
        s->Translate(36, -0.013 * (i % 7), 0.021 * (i % 5));
    }
    const auto after = Positions(*s);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first, 1e-8);
        EXPECT_NEAR(after[i].second, before[i].second, 1e-8);
    }
    EXPECT_NEAR(s->m_Bounds.left, bounds.left, 1e-8);
    EXPECT_NEAR(s->m_Bounds.bottom, bounds.bottom, 1e-8);
    // Saved positions were never touched.
    EXPECT_EQ(s->m_PathList.GetSubPath(1)->m_Points[2]->savedX, 37);
}

TEST(ObjectTransform, TwoRotationsEqualOne)
{
    auto a = Mivo_TestOwnedSquare(0, 0, 96, 48);
    auto b = Mivo_TestOwnedSquare(0, 0, 96, 48);
    for (auto* s : {a.get(), b.get()})
        s->SetRotationCenter(0.5, 0.25);
    // Equal angles give a plain turn. Twice 45 degrees must compose to the same nine matrix
    // elements as 90 at once, the translation that comes from the pivot included.
    a->Rotate(4, 45, 45);
    a->Rotate(4, 45, 45);
    b->Rotate(4, 90, 90);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a->m_Transform[i], b->m_Transform[i], 1e-12);
    const auto pa = Positions(*a), pb = Positions(*b);
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_NEAR(pa[i].first, pb[i].first, 1e-9);
        EXPECT_NEAR(pa[i].second, pb[i].second, 1e-9);
    }
}

TEST(ObjectTransform, SkewKeepsYPositions)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 48);
    // Unequal angles skew. With 30 and 0 the corner (96, 48) goes to x = 96 * 0.866 + 48 * 0.5,
    // about 107.1, and y stays 48.
    s->Rotate(4, 30, 0);
    const auto p = Positions(*s);
    EXPECT_NEAR(p[2].second, 48, 1e-12);
    const double a = 30 * std::acos(-1.0) / 180;
    EXPECT_NEAR(p[2].first, 96 * std::cos(a) + 48 * std::sin(a), 1e-9);
    auto r = Mivo_TestOwnedSquare(0, 0, 96, 48);
    // Rotate type 1 makes RotateBy skew as well; a plain turn by 30 degrees would take the
    // corner's y off 48.
    r->SetRotateType(1);
    r->RotateBy(30);
    EXPECT_NEAR(Positions(*r)[2].second, 48, 1e-12);
}

TEST(ObjectTransform, SetSize)
{
    struct Case {
        const char* name;
        bool keep;
        double w, h;
        double expectW, expectH;
        bool mirrored;
    };
    // The start is a one-inch square. With the aspect ratio kept the width leads, so 2 x 1 becomes
    // 2 x 2. A negative width still reads back as 1 and shows as a negative m_Transform[0].
    const Case cases[] = {
        {"keep aspect ratio", true, 2, 1, 2, 2, false},
        {"free", false, 2, 1, 2, 1, false},
        {"negative width mirrors", false, -1, 1, 1, 1, true},
        {"zero width keeps the width", false, 0, 3, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
        s->SetKeepAspectRatio(c.keep);
        s->SetSize(c.w, c.h);
        EXPECT_NEAR(s->GetWidth(), c.expectW, 1e-12);
        EXPECT_NEAR(s->GetHeight(), c.expectH, 1e-12);
        EXPECT_EQ(s->m_Transform[0] < 0, c.mirrored);
    }
}

TEST(ObjectTransform, ComposeWithCommitBakesAndResets)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    s->Translate(36, 1, 1);
    double m[9];
    Mivo_MatrixIdentity(m);
    m[6] = 500;
    // With flag 2 the stored one-inch move is baked and the matrix passed in has no effect on the
    // result: left stays at 96 rather than 596.
    s->ComposeTransform(m, 2);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(s->m_Transform));
    EXPECT_EQ(s->m_PathList.GetSubPath(0)->m_Points[0]->savedX, 96);
    EXPECT_EQ(s->m_Bounds.left, 96);
    // Mapping the saved nodes again must change nothing. They already include the move, so a
    // matrix that was not reset would bring left to 192.
    s->RefreshGeometry(0);
    EXPECT_EQ(s->m_Bounds.left, 96);
}

TEST(ObjectTransform, RestoreAfterSaveReturnsTheNodes)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    s->Translate(36, 0.5, 0);
    const auto before = Positions(*s);
    // The half-inch move comes before the save, so the restore has to return to the moved nodes
    // and not to the untouched square.
    s->SaveTransform();
    s->RotateBy(33);
    s->RestoreTransform(0);
    const auto after = Positions(*s);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first, 1e-12);
        EXPECT_NEAR(after[i].second, before[i].second, 1e-12);
    }
}

TEST(ObjectTransform, PerspectiveAndBake)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 2};
    // Element 8 makes the divisor 2, so the side at 10 lands on 5. The saved node changes too,
    // which keeps the division in the geometry.
    s->ApplyPerspective(m, 0x10);
    EXPECT_EQ(s->m_Bounds.right, 5);
    EXPECT_EQ(s->m_PathList.GetSubPath(0)->m_Points[1]->savedX, 5);

    auto b = Mivo_TestOwnedSquare(0, 0, 10, 10);
    b->Scale(4, 2, 2);
    double id[9];
    Mivo_MatrixIdentity(id);
    // The identity adds nothing, so what is baked is the earlier scale: the corner at 10 is saved
    // as 20.
    b->BakeTransform(id, 2);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(b->m_Transform));
    EXPECT_EQ(b->m_PathList.GetSubPath(0)->m_Points[2]->savedX, 20);
}

TEST(ObjectTransform, ComposedPathUsesPreAndPostMatrices)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
    s->m_PreTransform[0] = 2;  // pre-scale x by 2
    s->m_PostTransform[7] = 100;  // then move down
    // The order is pre, own, post: x = 10 doubles to 20 and moves by 96 to 116, then post adds 100
    // to y. Scaling after the move would give 212.
    s->TranslateComposed(4, 1, 0);
    EXPECT_EQ(s->m_Transform[6], 96);
    EXPECT_EQ(s->m_Bounds.left, 96);
    EXPECT_EQ(s->m_Bounds.right, 116);
    EXPECT_EQ(s->m_Bounds.top, 100);
}

// The rarely used matrices took 360 bytes of every object, a text's characters included;
// reading them while mapping an object must not make them.
TEST(ObjectTransform, SpareMatricesReadAsIdentityUntilWritten)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 10, 10);
    auto spares = [&] {
        return std::vector<CQV_MivoSpareMatrix*>{&s->m_PreTransform, &s->m_PreTransform2, &s->m_LayoutTransform,
                                                 &s->m_PostTransform, &s->m_SavedTransform};
    };
    s->TranslateComposed(4, 1, 0);
    // No save came before this restore, so it has to cope with a saved matrix that was not made.
    s->RestoreTransform(0);
    double out[9];
    s->GetComposedPreMatrix(out);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(out));
    for (CQV_MivoSpareMatrix* m : spares()) {
        EXPECT_FALSE(m->IsMade());
        EXPECT_TRUE(Mivo_MatrixIsIdentity(m->Get()));
    }
    // Writing through the index makes the matrix, and it starts as the identity: element 0 reads 1
    // although just element 6 was set.
    s->m_LayoutTransform[6] = 5;
    EXPECT_TRUE(s->m_LayoutTransform.IsMade());
    EXPECT_EQ(s->m_LayoutTransform.Get()[6], 5);
    EXPECT_EQ(s->m_LayoutTransform.Get()[0], 1);
    s->SaveTransform();
    EXPECT_TRUE(s->m_SavedTransform.IsMade());
    // The commit gives the layout matrix up again, so the 5 written above must not be read back.
    s->ComposeTransform(out, kMivoXfCommit);
    EXPECT_FALSE(s->m_LayoutTransform.IsMade());
    EXPECT_TRUE(Mivo_MatrixIsIdentity(s->m_LayoutTransform.Get()));
}

TEST(ObjectBounds, InchesAndEmptyGroups)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 96);
    CQV_Rect<double> r;
    EXPECT_FALSE(s->GetBoundsInches(r));
    EXPECT_EQ(r, CQV_Rect<double>());

    CQV_MivoObject group;
    group.m_Type = 1;
    CQV_MivoObject empty;
    empty.m_Type = 1;
    group.AddChild(&empty);
    EXPECT_EQ(group.m_Bounds, CQV_Rect<double>());
    group.AddChild(s.get());
    EXPECT_EQ(group.m_Bounds, CQV_Rect<double>(0, 0, 96, 96));
    auto t = Mivo_TestOwnedSquare(100, 100, 196, 196);
    group.AddChild(t.get());
    EXPECT_EQ(group.m_Bounds, CQV_Rect<double>(0, 0, 196, 196));
    t->Translate(4, 1, 0);  // without 0x20 the parents follow at once
    EXPECT_EQ(group.m_Bounds.right, 292);
    // Taking the far square out has to shrink the group from 292 back to 96, so the union must be
    // worked out again and not merely widened.
    t->RemoveFromParent();
    EXPECT_EQ(group.m_Bounds, CQV_Rect<double>(0, 0, 96, 96));
    s->RemoveFromParent();
    empty.RemoveFromParent();
    EXPECT_EQ(group.m_Bounds, CQV_Rect<double>());
}

#include "toolkit/graphics/CQV_MivoGradient.h"

TEST(ObjectTransform, GradientFollowsTheObject)
{
    auto s = Mivo_TestOwnedSquare(0, 0, 96, 48);
    s->RecomputeBounds();
    CQV_MivoGradient g;
    const CQV_Rect<double> rect(0, 0, 96, 48);
    ASSERT_TRUE(s->SetGradient(&g, &rect));
    // sg is read once and used to the end, so the checks also rely on the object keeping the same
    // gradient through the transforms.
    CQV_MivoGradient* sg = s->m_pGradient;
    ASSERT_NE(sg, nullptr);
    EXPECT_DOUBLE_EQ(sg->m_ptStart.x, 0.0);
    EXPECT_DOUBLE_EQ(sg->m_ptEnd.x, 96.0);

    // A drag preview moves the drawn points only; the stored move keeps them.
    s->Translate(0, 0.5, 0);
    EXPECT_DOUBLE_EQ(sg->m_ptStart.x, 48.0);
    EXPECT_DOUBLE_EQ(sg->m_Matrix[6], 0.0);
    // The stored move counts from the matrix and not from the preview, so the start is at 96 and
    // not at 48 + 96 = 144.
    s->Translate(kMivoXfStore, 1, 0);
    EXPECT_DOUBLE_EQ(sg->m_ptStart.x, 96.0);
    EXPECT_DOUBLE_EQ(sg->m_ptEnd.x, 192.0);
    EXPECT_DOUBLE_EQ(sg->m_Matrix[6], 96.0);

    // A tried transform that is taken back leaves the gradient where it was.
    s->SaveTransform();
    s->Scale(kMivoXfStore, 2, 2);
    EXPECT_DOUBLE_EQ(sg->m_ptEnd.x, 384.0);
    s->RestoreTransform(0);
    EXPECT_DOUBLE_EQ(sg->m_ptStart.x, 96.0);
    EXPECT_DOUBLE_EQ(sg->m_ptEnd.x, 192.0);

    // Composing keeps the matrix; baking the transform into the geometry commits it.
    double m[9];
    Mivo_MatrixIdentity(m);
    m[7] = 10;
    s->ComposeTransform(m, 0);
    EXPECT_DOUBLE_EQ(sg->m_ptStart.y, 24.0 + 10.0);
    EXPECT_DOUBLE_EQ(sg->m_Matrix[7], 10.0);
    // The matrix is passed a second time, but its 10 counts once: the default start becomes (96,
    // 24 + 10), not y = 44.
    s->ComposeTransform(m, kMivoXfCommit);
    EXPECT_DOUBLE_EQ(sg->m_Matrix[6], 0.0);
    EXPECT_DOUBLE_EQ(sg->m_Matrix[7], 0.0);
    EXPECT_DOUBLE_EQ(sg->m_ptDefStart.x, 96.0);
    EXPECT_DOUBLE_EQ(sg->m_ptDefStart.y, 34.0);
    // After the commit a stored move starts from the committed points.
    s->Translate(kMivoXfStore, 0, 1);
    EXPECT_DOUBLE_EQ(sg->m_ptStart.y, 34.0 + 96.0);
}
