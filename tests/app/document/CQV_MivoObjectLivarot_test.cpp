#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectLivarot.h"
#include "MivoTestShapes_p.h"

TEST(LivarotShape, SquareComesBackAsLines)
{
    std::unique_ptr<CQV_MivoObjectShape> square(Mivo_TestSquare(0, 0, 100, 100));
    CQV_MivoObjectLivarot simple;
    ASSERT_TRUE(simple.SimplifySubPaths(square.get(), 0));
    ASSERT_EQ(simple.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = simple.m_PathList.GetSubPath(0);
    for (const CQV_MivoPoint* p : sp->m_Points)
        EXPECT_TRUE(p->IsAnchor());
    EXPECT_NEAR(sp->m_ControlBounds.right, 100, 0.5);
    EXPECT_NEAR(sp->m_ControlBounds.bottom, 100, 0.5);
    EXPECT_EQ(simple.m_Type, kMivoTypeShape);
}

TEST(LivarotShape, CubicOnItsChordBecomesALine)
{
    CQV_MivoObjectShape source;
    source.m_PathList.MoveTo(0, 0, 0);
    source.m_PathList.CurveTo(30, 0, 60, 0, 90, 0);
    source.m_PathList.EndPath(0);
    CQV_MivoObjectLivarot simple;
    simple.SimplifySubPaths(&source, 0.5);
    ASSERT_EQ(simple.GetSubPathCount(), 1);
    for (const CQV_MivoPoint* p : simple.m_PathList.GetSubPath(0)->m_Points)
        EXPECT_TRUE(p->IsAnchor());
}

TEST(LivarotShape, EnclosedPathOfABlackoutIsLeftOut)
{
    std::unique_ptr<CQV_MivoObjectShape> square(Mivo_TestSquare(0, 0, 10, 10));
    square->m_PathList.GetSubPath(0)->m_State = 2;
    square->m_Style = 2;
    CQV_MivoObjectLivarot simple;
    EXPECT_TRUE(simple.SimplifySubPaths(square.get(), 1));
    EXPECT_EQ(simple.GetSubPathCount(), 0);
}
