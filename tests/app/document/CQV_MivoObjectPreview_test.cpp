#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectPreview.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

TEST(ObjectPreview, FitCentresAndMapsBothWays)
{
    // A 2 x 1 inch design in a 200 x 200 pixel rectangle at (10, 10): 200 x 100 pixels
    // with a vertical margin of 50.
    std::unique_ptr<CQV_MivoObject> square(Mivo_TestSquareInches(3, 4, 2, 1));
    CQV_MivoObjectPreview list;
    list.m_Objects.push_back(square.get());
    CQV_MivoGfxContext gfx;
    ASSERT_TRUE(gfx.Create(220, 220, QV_GFX_KIND_ARGB32));
    list.Draw(gfx, CQV_Rect<long>(10, 10, 210, 210), 0);
    EXPECT_DOUBLE_EQ(list.m_Scale, 200.0 / 192.0);
    EXPECT_EQ(list.m_MarginX, 0);
    EXPECT_EQ(list.m_MarginY, 50);
    long vx = 0, vy = 0;
    list.DocumentToView(3, 4, &vx, &vy);
    EXPECT_EQ(vx, 10);
    EXPECT_EQ(vy, 60);
    list.DocumentToView(5, 5, &vx, &vy);
    EXPECT_EQ(vx, 210);
    EXPECT_EQ(vy, 160);
    double x = 0, y = 0;
    list.ViewToDocument(110, 110, &x, &y);
    EXPECT_NEAR(x, 4.0, 1e-9);
    EXPECT_NEAR(y, 4.5, 1e-9);
}
