/*
 * Checks that the arch settings refuse a zero width and a negative height, keeping their values.
 */
#include <gtest/gtest.h>

#include "app/ui/effects/CQV_MivoFxArch.h"

TEST(MivoFxArch, SettersRefuseEmptyEllipses)
{
    CQV_MivoFxArchSettings s;
    EXPECT_FALSE(s.SetWidth(0));
    EXPECT_FALSE(s.SetHeight(-1));
    EXPECT_DOUBLE_EQ(s.m_Width, 3.0);
    EXPECT_DOUBLE_EQ(s.m_Height, 2.0);
    EXPECT_TRUE(s.SetOffset(-0.5));
}
