// The Roland's print-and-cut origin and test move per model, and the Redsail's
// print-and-cut placement by the pointer and the resume point.
#include "app/cutting/drivers/CQV_MivoDeviceRoland.h"

#include <gtest/gtest.h>

#include <string>

#include "BrandJobFixture_p.h"
#include "app/cutting/models/CQV_MivoCutter_Redsail.h"
#include "app/cutting/models/CQV_MivoCutter_Roland.h"
#include "app/cutting/drivers/CQV_MivoDeviceRedsail.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "toolkit/ui/QV_CutOffsets.h"

namespace {

using RolandPlacementTest = BrandJobTest<CQV_MivoCutter_Roland>;
using RedsailPlacementTest = BrandJobTest<CQV_MivoCutter_Redsail>;

struct CutRotationGuard {
    ~CutRotationGuard() { Mivo_SetCutRotation(0, 6.0, 6.0); }
};

TEST_F(RolandPlacementTest, PrintAndCutOriginIsTheMarkAreasCornerOnTheCutter)
{
    CutRotationGuard guard;
    struct Case {
        const char* name;
        int64_t model;
        int orientation;  // of the document
        int64_t x, y;
    };
    // Marks from (1, 1) to (5, 4) inches on a 12-inch turned cut area, 1016 units an inch:
    // the corner taken is (right, bottom), or (left, bottom) on a vertical document.
    const Case cases[] = {
        // Corner 2: y runs back from the far edge, 12192 - 1016 y.
        {"CX, horizontal", 0, 0, -5080, -(12192 - 4064)},
        {"CX, vertical", 0, 1, -1016, -(12192 - 4064)},
        // The STIKA's corner 0 keeps the point.
        {"STIKA, horizontal", 4, 0, -5080, -4064},
        {"STIKA, vertical", 4, 1, -1016, -4064},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        CQV_MivoRegMarksBase* marks = m_Model.GetRegMarks();
        ASSERT_NE(marks, nullptr);
        marks->m_fMarkLeft = 1.0;
        marks->m_fMarkTop = 1.0;
        marks->m_fMarkRight = 5.0;
        marks->m_fMarkBottom = 4.0;
        Mivo_SetCutRotation(90, 12.0, 12.0);
        OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
        d.m_nOrientation = c.orientation;
        d.SetPrintAndCut(true);
        d.AdjustPrintAndCutOrigin();
        EXPECT_EQ(d.m_nOriginX, c.x);
        EXPECT_EQ(d.m_nOriginY, c.y);
    }
}

TEST_F(RolandPlacementTest, TestMoveGoesAlongTheCuttersFirstAxis)
{
    struct Case {
        const char* name;
        int64_t model;
        const char* bytes;
    };
    const Case cases[] = {
        {"CX", 0, "IN;PA;PU2000,0;PU0,0;!PG0;"},
        // The STIKA writes y first: its move along x reads as (0, 2000).
        {"STIKA", 4, "IN;PA;PU0,2000;PU0,0;!PG0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.SetModelIndex(c.model);
        OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
        EXPECT_TRUE(d.TestMove(&m_Document));
        EXPECT_EQ(d.m_Memory.m_LastSent, c.bytes);
        EXPECT_EQ(d.m_bSwapAxes, c.model == 4);
    }
    // No cutter found: the open error, nothing sent.
    OnMemory<CQV_MivoDeviceRoland> d(&m_Model);
    d.m_Memory.m_bPresent = false;
    EXPECT_FALSE(d.TestMove(&m_Document));
    EXPECT_EQ(d.GetError(), MIVO_DEVICE_ERR_OPEN);
}

TEST_F(RedsailPlacementTest, PrintAndCutOriginTakesThePointerOffset)
{
    OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
    Mivo_SetPointerOffsetX(30);
    Mivo_SetPointerOffsetY(40);
    d.m_nOriginX = 100;
    d.m_nOriginY = 200;
    // Without print and cut the origin stays.
    d.AdjustPrintAndCutOrigin();
    EXPECT_EQ(d.m_nOriginX, 100);
    EXPECT_EQ(d.m_nOriginY, 200);
    d.SetPrintAndCut(true);
    d.AdjustPrintAndCutOrigin();
    Mivo_SetPointerOffsetX(0);
    Mivo_SetPointerOffsetY(0);
    EXPECT_EQ(d.m_nOriginX, 70);
    EXPECT_EQ(d.m_nOriginY, 160);
}

TEST_F(RedsailPlacementTest, PrintAndCutJobStandsAtTheResumePoint)
{
    Settings().m_nAfterCut = 0;
    Settings().m_Tool0.m_dOvercut = 0.0;
    auto firstMove = [](const std::string& bytes) {
        const size_t at = bytes.find("PU", 9);  // past the opening "IN;PA;PU;"
        return bytes.substr(at, bytes.find(';', at) - at);
    };
    std::string plain, resumed;
    {
        OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
        d.SetPrintAndCut(true);
        ASSERT_TRUE(Cut(d));
        plain = firstMove(d.m_Memory.m_LastSent);
    }
    {
        OnMemory<CQV_MivoDeviceRedsail> d(&m_Model);
        ASSERT_TRUE(d.Open());
        ASSERT_TRUE(d.GetPort()->OpenPort(&Settings().m_Serial));
        ASSERT_TRUE(d.BeginJob());
        d.MoveHeadTo(300, 400);
        ASSERT_TRUE(d.EndJob(2));
        EXPECT_EQ(d.m_nResumeX, 300);
        EXPECT_EQ(d.m_nResumeY, 400);
        d.CloseJob();
        d.SetPrintAndCut(true);
        ASSERT_TRUE(Cut(d));
        resumed = firstMove(d.m_Memory.m_LastSent);
    }
    int px = 0, py = 0, rx = 0, ry = 0;
    ASSERT_EQ(sscanf(plain.c_str(), "PU%d,%d", &px, &py), 2) << plain;
    ASSERT_EQ(sscanf(resumed.c_str(), "PU%d,%d", &rx, &ry), 2) << resumed;
    EXPECT_EQ(px - rx, 300);
    EXPECT_EQ(py - ry, 400);
}

}  // namespace
