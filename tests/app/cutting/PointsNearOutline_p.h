#pragma once
// Shapely's measure of a brand's blade compensation: the pen's stream gives the outlines,
// the blade's stream the points.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BrandJobFixture_p.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

// A job whose tool record holds a blade offset goes through the driver's cut with the
// blade compensation: every point lies within the offset (and one unit) of the outline
// the pen draws, as shapely measures it. The GCC compensates in the cutter, so its
// points stay on the outline.
template <class Model, class Driver>
inline void PointsNearTheOutline(BrandJobTest<Model>& t, double offsetUnits, double expectedMax)
{
    mivora_test::TempDir dir;
    // A circle beside the square: its arcs are compensated too.
    CQV_MivoObjectShape circle;
    circle.m_PathList.AddCircle(CQV_Rect<double>(240, 96, 336, 192));
    circle.m_Bounds = CQV_Rect<double>(240, 96, 336, 192);
    t.Job()->m_Objects.push_back(&circle);
    std::string streams[2];
    for (int blade = 0; blade < 2; ++blade) {
        CQV_MivoCutterSettings& s = t.Settings();
        s.m_Tool0.m_nHolder = blade ? QV_HOLDER_BLADE : QV_HOLDER_PEN;
        s.m_Tool0.m_dBladeOffset = blade ? offsetUnits : 0.0;
        s.m_Tool0.m_dOvercut = 0.0;
        CQV_MivoCutterSettingsToolData& jt = t.Job()->GetToolData(0);
        jt.m_nHolder = s.m_Tool0.m_nHolder;
        jt.m_bBladePrompt = false;
        jt.m_dBladeOffset = s.m_Tool0.m_dBladeOffset;
        OnMemory<Driver> d(&t.m_Model);
        EXPECT_TRUE(d.CutJob(&s, &t.m_Progress));
        streams[blade] = d.m_Memory.m_LastSent;
    }
    t.Job()->m_Objects.pop_back();
    const std::string outline = dir.Write("outline.txt", streams[0]);
    const std::string points = dir.Write("points.txt", streams[1]);
    const std::string script = MivoraTestPath("tests/app/cutting/points_near_outline.py");
    std::string report;
    ASSERT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + script + "' '" + outline + "' '" + points + "'", report), 0)
        << report;
    double max = -1;
    int count = 0;
    ASSERT_EQ(sscanf(report.c_str(), "max %lf points %d", &max, &count), 2) << report;
    EXPECT_GT(count, 20) << report;
    EXPECT_LE(max, expectedMax + 1.0) << report;
    // The blade compensation did move the points off the outline where it applies.
    if (expectedMax > 0) {
        EXPECT_GT(max, expectedMax / 2) << report;
    }
}
