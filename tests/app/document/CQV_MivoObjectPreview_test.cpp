#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectPreview.h"

TEST(ObjectPreview, MapsViewAndDocumentThroughTheLastFit)
{
    CQV_MivoObjectPreview list;
    // A design at (3, 4) inches drawn at half size with its corner at pixel (10, 60).
    list.m_Scale = 0.5;
    list.m_OffsetX = 20.0 - 3 * 96.0;
    list.m_OffsetY = 120.0 - 4 * 96.0;
    struct Case {
        const char* name;
        double x, y;
        long vx, vy;
    };
    const Case cases[] = {
        {"top-left of the design", 3.0, 4.0, 10, 60},
        {"two inches on", 5.0, 5.0, 106, 108},
        {"half a pixel is cut off", 3.0 + 1.0 / 96.0, 4.0, 10, 60},
        {"left of the design", 2.0, 4.0, -38, 60},
    };
    for (const Case& c : cases) {
        long vx = 0, vy = 0;
        list.DocumentToView(c.x, c.y, &vx, &vy);
        EXPECT_EQ(vx, c.vx) << c.name;
        EXPECT_EQ(vy, c.vy) << c.name;
    }
    double x = 0, y = 0;
    list.ViewToDocument(106, 108, &x, &y);
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
}
