/*
 * Checks how sub-paths are turned into drawing commands, what a fresh cut orientation holds and
 * which pixels a move command paints. The command tests build nodes, call GetPathCommands and
 * compare kinds: 1 starts the outline, 2 stands for a straight segment and 3 for a curved one. The
 * commands arrive as raw pointers that the test itself has to delete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoPathCommand.h"
#include "app/document/CQV_MivoPathList.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

std::unique_ptr<CQV_MivoPathList> Square()
{
    auto list = std::make_unique<CQV_MivoPathList>();
    list->AddRect(CQV_Rect<double>(0, 0, 96, 96));
    return list;
}

} // namespace

TEST(SubPathOutput, CommandsOfSquareAndCircle)
{
    auto list = Square();
    std::vector<CQV_MivoPathCommand*> commands;
    list->GetSubPath(0)->GetPathCommands(commands);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0]->GetKind(), 1);
    int lines = 0;
    for (auto* c : commands)
        lines += c->GetKind() == 2;
    EXPECT_EQ(lines, static_cast<int>(commands.size()) - 1);
    for (auto* c : commands)
        delete c;
    // Drops the pointers just deleted, so that neither the count nor the second delete loop can
    // meet them again.
    commands.clear();

    CQV_MivoPathList circle;
    circle.AddCircle(CQV_Rect<double>(0, 0, 96, 96));
    circle.GetSubPath(0)->GetPathCommands(commands);
    // One start command and four curves, one for each quarter of the circle.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0]->GetKind(), 1);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(commands[i]->GetKind(), 3);
    for (auto* c : commands)
        delete c;
}

TEST(SubPathOutput, StrayControlNodeEndsTheCommands)
{
    CQV_MivoSubPath sp;
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 0, 0));
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 10, 0));
    sp.AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, 15, 5));
    std::vector<CQV_MivoPathCommand*> commands;
    sp.GetPathCommands(commands);
    // Three nodes give only a start and one line, because a lone control node at the end has no
    // anchor to finish a curve with.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1]->GetKind(), 2);
    for (auto* c : commands)
        delete c;
}

TEST(SubPathOutput, DefaultOrientationIsUnturnedSixInches)
{
    QV_CUT_ORIENTATION fresh;
    EXPECT_EQ(fresh.angle, 0);
    EXPECT_EQ(fresh.areaWidth, 6.0);
    EXPECT_EQ(fresh.areaHeight, 6.0);
}

TEST(PathCommand, MoveMarkerSquare)
{
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(200, 200, 1));
    ctx.Clear(0xFFFFFF);
    ctx.SetColor(0x000000);  // the caller chooses the highlight colour
    CQV_MivoPathCommandMove move(100, 100);
    move.Draw(ctx);
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    auto red = [&](long x, long y) { return image.GetPixels()[y * image.GetRowBytes() + x * 4]; };
    // On the diagonal the marker runs from 94 to 103, that is from 6 before the point to 3 after
    // it.
    EXPECT_EQ(red(94, 94), 0);
    EXPECT_EQ(red(103, 103), 0);
    EXPECT_EQ(red(104, 104), 255);
    EXPECT_EQ(red(93, 93), 255);
}
