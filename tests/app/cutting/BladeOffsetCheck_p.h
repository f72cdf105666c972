#pragma once
// A job whose tool record holds a blade offset, sent through a brand's shipped driver,
// measured against the same job drawn with a pen: every pen-down point must lie within
// the offset (and one unit) of the pen's outline, as shapely measures it.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "BrandJobFixture_p.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

// The pen moves of a stream as plain "PUx,y;" / "PDx,y;" text: HP-GL commands as they
// stand, the DMPL words ("Ux,y", "Dx,y" with chained ",x,y") turned into them.
inline std::string Mivo_TestPlainPenMoves(const std::string& stream)
{
    static const std::regex hpgl("(PU|PD)(-?\\d+),(-?\\d+)");
    static const std::regex dmpl("(^|[\\s;])([UD])(-?\\d+,-?\\d+(?:,-?\\d+,-?\\d+)*)");
    std::string out;
    const bool isHpgl = std::regex_search(stream, hpgl);
    if (isHpgl) {
        for (std::sregex_iterator i(stream.begin(), stream.end(), hpgl), end; i != end; ++i)
            out += (*i)[1].str() + (*i)[2].str() + "," + (*i)[3].str() + ";";
        return out;
    }
    for (std::sregex_iterator i(stream.begin(), stream.end(), dmpl), end; i != end; ++i) {
        const std::string op = (*i)[2].str() == "U" ? "PU" : "PD";
        const std::string numbers = (*i)[3].str();
        size_t at = 0;
        while (at < numbers.size()) {
            const size_t comma = numbers.find(',', at);
            size_t next = numbers.find(',', comma + 1);
            if (next == std::string::npos)
                next = numbers.size();
            out += op + numbers.substr(at, next - at) + ";";
            at = next + 1;
        }
    }
    return out;
}

// A circle beside the fixture's square, cut with a pen and then with a blade of the given
// offset (in cutter units). `expectedMax` is the farthest a point may stand from the pen's
// outline (0 where the cutter compensates itself).
template <class Model, class Driver>
void PointsNearTheOutline(BrandJobTest<Model>& t, double offsetUnits, double expectedMax)
{
    mivora_test::TempDir dir;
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
        streams[blade] = Mivo_TestPlainPenMoves(d.m_Memory.m_LastSent);
    }
    t.Job()->m_Objects.pop_back();
    const std::string outline = dir.Write("outline.txt", streams[0]);
    const std::string points = dir.Write("points.txt", streams[1]);
    const std::string script = MivoraTestPath("tests/app/cutting/points_near_outline.py");
    std::string report;
    const std::string command = "/usr/bin/python3 '" + script + "' '" + outline + "' '" + points + "'";
    ASSERT_EQ(mivora_test::RunAndRead(command, report), 0) << report;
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
