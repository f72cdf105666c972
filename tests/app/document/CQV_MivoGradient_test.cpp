/*
 * Exercises gradients through the editing of their stops, their geometry, comparison and XML file
 * form. Many tests build on the state of a new gradient, a black stop at offset 0 and a white one
 * at 1, so a change to those defaults breaks more than the first test. The geometry tests follow
 * three sets of points: a transform moves the working points, flag 4 also moves the applied ones,
 * and Commit carries the result into the default points and resets the matrix. The file tests
 * write into a newly made temporary folder and read back from there.
 */
#include "app/document/CQV_MivoGradientTransform.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

CQV_Path TempFile(const char* name)
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal. If no folder can be made, the file goes straight into /tmp.
    char folder[] = "/tmp/mivo_grad_XXXXXX";
    const char* made = mkdtemp(folder);
    return CQV_Path(std::string(made ? made : "/tmp") + "/" + name);
}

// The mask drops the top byte, which is 0xFF for opaque colours in the file test below, so tests
// can compare plain colour values.
uint32_t Packed(const CQV_MivoGradient::GRADIENT_RECORD* s) { return s->color.GetPackedRgb() & 0xFFFFFFu; }

} // namespace

TEST(MivoGradient, NewGradientHasBlackAndWhiteStopsAndCountsIds)
{
    CQV_MivoGradient a, b;
    ASSERT_EQ(a.m_Stops.size(), 2u);
    EXPECT_EQ(Packed(a.m_Stops[0]), 0u);
    EXPECT_EQ(Packed(a.m_Stops[1]), 0xFFFFFFu);
    // Ids are handed out in sequence, so this holds only while no other gradient is built between
    // a and b.
    EXPECT_EQ(b.m_GradientId, a.m_GradientId + 1);
    EXPECT_EQ(a.m_nKind, 0);
}

TEST(MivoGradient, SetStopReplacesEqualOffset)
{
    CQV_MivoGradient g;
    // Offset 1 already belongs to the white stop, so its colour and opacity are replaced and the
    // count stays 2. Offset 0.25 below is free, so that stop is inserted in offset order.
    g.SetStop(CQV_Color(0x0000FFu), 1.0f, 0.5f);
    ASSERT_EQ(g.m_Stops.size(), 2u);
    EXPECT_EQ(Packed(g.m_Stops[1]), 0x0000FFu);
    EXPECT_FLOAT_EQ(g.m_Stops[1]->fOpacity, 0.5f);
    g.SetStop(CQV_Color(0x00FF00u), 0.25f, 1.0f);
    ASSERT_EQ(g.m_Stops.size(), 3u);
    EXPECT_FLOAT_EQ(g.m_Stops[1]->fOffset, 0.25f);
}

TEST(MivoGradient, AddStopAtInterpolatesPackedChannels)
{
    CQV_MivoGradient g;
    // Red is the low byte, so this runs from red to blue. Halfway, each channel is 127.5; the
    // expected 128 and 127 pin down how the interpolation rounds.
    g.SetTwoStops(CQV_Color(0x0000FFu), CQV_Color(0xFF0000u), 1.0f, 1.0f);
    const auto* s = g.AddStopAt(0.5f);
    EXPECT_EQ(Packed(s), 0x7F0080u); // red 128, green 0, blue 127
    ASSERT_EQ(g.m_Stops.size(), 3u);
    EXPECT_EQ(g.m_Stops[1], s);
}

TEST(MivoGradient, AddStopAtLastOffsetCopiesLastColour)
{
    CQV_MivoGradient g;
    // Unlike SetStop, AddStopAt does not replace a stop at a taken offset: two stops then share
    // offset 1.
    const auto* s = g.AddStopAt(1.0f);
    EXPECT_EQ(Packed(s), 0xFFFFFFu);
    ASSERT_EQ(g.m_Stops.size(), 3u);
    EXPECT_FLOAT_EQ(g.m_Stops[1]->fOffset, 1.0f);
    EXPECT_FLOAT_EQ(g.m_Stops[2]->fOffset, 1.0f);
}

TEST(MivoGradient, RemoveStopKeepsAtLeastTwo)
{
    CQV_MivoGradient g;
    // With two stops left the removal is refused. The answer is the first stop in all three calls
    // of this test, so only the size shows whether a stop went.
    EXPECT_EQ(g.RemoveStop(g.m_Stops[1]), g.m_Stops[0]);
    EXPECT_EQ(g.m_Stops.size(), 2u);
    auto* mid = g.AddStopAt(0.5f);
    EXPECT_EQ(g.RemoveStop(mid), g.m_Stops[0]);
    EXPECT_EQ(g.m_Stops.size(), 2u);
    CQV_MivoGradient::GRADIENT_RECORD stranger;
    g.AddStopAt(0.5f);
    EXPECT_EQ(g.RemoveStop(&stranger), g.m_Stops[0]);
    EXPECT_EQ(g.m_Stops.size(), 3u);
}

TEST(MivoGradient, ReverseMirrorsOffsets)
{
    CQV_MivoGradient g;
    g.SetTwoStops(CQV_Color(0u), CQV_Color(0x0000FFu), 1.0f, 1.0f);
    // Offsets 0 and 0.25 mirror to 1 and 0.75. The stops also swap places, which keeps the list in
    // ascending order.
    g.m_Stops[1]->fOffset = 0.25f;
    g.Reverse();
    EXPECT_FLOAT_EQ(g.m_Stops[0]->fOffset, 0.75f);
    EXPECT_EQ(Packed(g.m_Stops[0]), 0x0000FFu);
    EXPECT_FLOAT_EQ(g.m_Stops[1]->fOffset, 1.0f);
    EXPECT_EQ(Packed(g.m_Stops[1]), 0u);
}

TEST(MivoGradient, FitRadialToRectUsesTruncatedHalves)
{
    CQV_MivoGradient g;
    g.SetKind(1);
    // Half of 101 is 50.5 and half of 51 is 25.5, cut to 50 and 25. The end radius is the distance
    // from (50, 25) to (101, 25), which is 51.
    g.FitToRect(CQV_Rect<double>(0, 0, 101, 51));
    EXPECT_EQ(g.m_ptDefStart, (CQV_Point<double>{50, 25}));
    EXPECT_EQ(g.m_ptDefEnd, (CQV_Point<double>{50, 25}));
    EXPECT_EQ(g.m_ptDefEndRadius, (CQV_Point<double>{101, 25}));
    EXPECT_DOUBLE_EQ(g.GetEndRadius(), 51.0);
    EXPECT_DOUBLE_EQ(g.GetStartRadius(), 0.0);
}

TEST(MivoGradient, TransformPreviewsThenCommitsWithFlag4)
{
    CQV_MivoGradient g;
    g.SetLinearPoints(0, 0, 10, 0);
    // The translation sits in elements 6 and 7, so this matrix moves points by 5 and 7.
    const double move[9] = {1, 0, 0, 0, 1, 0, 5, 7, 1};
    Mivo_GradientTransform(g, move, 0);
    EXPECT_EQ(g.m_ptStart, (CQV_Point<double>{5, 7}));
    EXPECT_EQ(g.m_ptAppliedStart, (CQV_Point<double>{0, 0}));
    Mivo_GradientTransform(g, move, 4);
    // The end is 10 + 5 = 15 and not 20: the call with flag 4 starts from the applied points, so
    // the earlier preview is not added twice.
    EXPECT_EQ(g.m_ptAppliedEnd, (CQV_Point<double>{15, 7}));
    EXPECT_DOUBLE_EQ(g.m_Matrix[6], 5.0);
    // The saved matrix holds the first move only, so restoring it after a second move brings the
    // start back to (5, 7).
    g.SaveMatrix();
    Mivo_GradientTransform(g, move, 4);
    Mivo_GradientRestoreMatrix(g);
    EXPECT_EQ(g.m_ptStart, (CQV_Point<double>{5, 7}));
    g.Commit();
    EXPECT_EQ(g.m_ptDefEnd, (CQV_Point<double>{15, 7}));
    EXPECT_DOUBLE_EQ(g.m_Matrix[6], 0.0);
}

TEST(MivoGradient, EqualityIgnoresNamesAndMatrices)
{
    CQV_MivoGradient a, b;
    a.SetName("one");
    a.m_Matrix[6] = 3;
    // The two also have different ids, so the id takes no part in equality either, although Assign
    // copies it.
    EXPECT_TRUE(a == b);
    b.SetStop(CQV_Color(0x00FF00u), 0.5f, 1.0f);
    EXPECT_TRUE(a != b);
    CQV_MivoGradient c;
    c.Assign(b);
    EXPECT_TRUE(c == b);
    EXPECT_EQ(c.m_GradientId, b.m_GradientId);
}

TEST(MivoGradient, FileRoundTripKeepsStopsNameAndKind)
{
    CQV_MivoGradient g;
    g.SetKind(1);
    g.SetName("Sun & <Sky>");
    g.SetStop(CQV_Color(0x0000FFu), 0.5f, 0.25f);
    const CQV_Path path = TempFile("sun.grad");
    ASSERT_TRUE(g.WriteFile(&path));

    std::ifstream in(path.GetPathText());
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                                 "<gradient name=\"Sun &amp; &lt;Sky&gt;\" type=\"radial\" >\n"
                                 "<stop offset=\"0\" color=\"4278190080\" opacity=\"1\" />\n"
                                 "<stop offset=\"0.5\" color=\"4278190335\" opacity=\"0.25\" />\n"
                                 "<stop offset=\"1\" color=\"4294967295\" opacity=\"1\" />\n"
                                 "</gradient>\n</xml>\n";
    EXPECT_EQ(text.str(), expected);

    CQV_MivoGradient back;
    ASSERT_TRUE(back.ReadFile(path));
    // Equality ignores the name, so the name needs a check of its own.
    EXPECT_TRUE(back == g);
    EXPECT_TRUE(back.m_Name.IsEqual(g.m_Name));
    EXPECT_TRUE(back.m_File.ComparePaths(path));
}

TEST(MivoGradient, ReadAcceptsCapitalisedTypeAndHexColour)
{
    const CQV_Path path = TempFile("cap.grad");
    {
        // The inner block closes the stream, so the text is on disk before ReadFile opens it.
        std::ofstream out(path.GetPathText());
        out << "<root><gradient name=\"x\" type=\"Radial\"><stop offset=\"0.5\" color=\"0xFF\"/></gradient></root>";
    }
    CQV_MivoGradient g;
    ASSERT_TRUE(g.ReadFile(path));
    EXPECT_EQ(g.m_nKind, 1);
    // The stops read replace the two default ones, so one stop remains. It has no opacity
    // attribute and gets 1.
    ASSERT_EQ(g.m_Stops.size(), 1u);
    EXPECT_EQ(Packed(g.m_Stops[0]), 0x0000FFu);
    EXPECT_FLOAT_EQ(g.m_Stops[0]->fOpacity, 1.0f);
}

TEST(MivoGradient, ReadRefusesBrokenFile)
{
    const CQV_Path path = TempFile("broken.grad");
    {
        std::ofstream out(path.GetPathText());
        out << "<gradient name=";
    }
    CQV_MivoGradient g;
    EXPECT_FALSE(g.ReadFile(path));
    // A failed read leaves the default stops in place.
    EXPECT_EQ(g.m_Stops.size(), 2u);
}
