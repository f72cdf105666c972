/*
 * Checks that a new base command builder has zero extents and no commands, accepts Begin, refuses
 * a path option and remembers its tool.
 */
#include <gtest/gtest.h>

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"

TEST(CQV_MivoCommandBuilderBase, DoesNothingButKeepState)
{
    CQV_MivoCommandBuilderBase b;
    const double* e = b.GetExtents();
    EXPECT_EQ(e[0], 0.0);
    EXPECT_EQ(e[3], 0.0);
    EXPECT_EQ(b.GetCommandCount(), 0);
    EXPECT_TRUE(b.Begin());
    EXPECT_FALSE(b.SetPathOption(1));
    b.MirrorAboutCentre(false, false);
    b.ToolIndex(1);
    EXPECT_EQ(b.GetCurrentTool(), 1);
}
