#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/printcut/CQV_MivoDovrelKartoReading.h"
#include "tests/support/RunCommand.h"

namespace {

// The designed marks of a 4 x 3 inch rectangle at (1, 2), 1016 units per inch, in the
// order top-left, top-right, bottom-left, bottom-right.
const double kKartoDesigned[8] = {1016, 2032, 5080, 2032, 1016, 5080, 5080, 5080};

// A sheet laid shifted, turned by 1 degree and stretched by 0.5 %.
void KartoSheetMap(double x, double y, double* mx, double* my)
{
    const double t = 1.0 * 3.14159265358979323846 / 180.0, s = 1.005;
    *mx = s * (std::cos(t) * x - std::sin(t) * y) + 120;
    *my = s * (std::sin(t) * x + std::cos(t) * y) - 75;
}

} // namespace

TEST(KartoReading, HeadAndPageFramesPerGenerationAndOrientation)
{
    struct Case {
        const char* name;
        int generation, orientation;
        double hx, hy, px, py;
    };
    const double W = 6096;
    const Case cases[] = {
        {"first, vertical: the same", 1, 1, 100, 200, 100, 200},
        {"first, horizontal: turned", 1, 0, 100, 200, 200, W - 100},
        {"second, vertical: swapped", 2, 1, 100, 200, 200, 100},
        {"second, horizontal: y from the far side", 2, 0, 100, 200, 100, W - 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double px = 0, py = 0, hx = 0, hy = 0;
        Mivo_KartoPageFromHead(c.generation, c.orientation, W, c.hx, c.hy, &px, &py);
        EXPECT_DOUBLE_EQ(px, c.px);
        EXPECT_DOUBLE_EQ(py, c.py);
        Mivo_KartoHeadFromPage(c.generation, c.orientation, W, px, py, &hx, &hy);
        EXPECT_DOUBLE_EQ(hx, c.hx);
        EXPECT_DOUBLE_EQ(hy, c.hy);
    }
    // The frame width follows the cut area the orientation record holds, which
    // other tests of the run change: a 6-inch area is set here.
    const QV_CUT_ORIENTATION saved = g_MivoCutOrientation;
    g_MivoCutOrientation.areaHeight = 6.0;
    EXPECT_NEAR(Mivo_KartoHeadFrameWidth(nullptr), 6.0 * 1016, 1e-9);
    g_MivoCutOrientation = saved;
}

// The second generation divided y by the units per inch of x, so a cutter of 1016 by
// 2032 units showed a head at (2032, 2032) as 2.00, 2.00 inches.
TEST(KartoReading, TextDividesEachAxisByItsOwnUnits)
{
    EXPECT_EQ(Mivo_KartoReadingText(2032, 2032, 1016, 2032), "2.00, 1.00");
    EXPECT_EQ(Mivo_KartoReadingText(1016, 508, 1016, 1016), "1.00, 0.50");
    EXPECT_EQ(Mivo_KartoReadingText(-254, 0, 1016, 1016), "-0.25, 0.00");
}

TEST(KartoReading, StepsFillTheSlotsOfTheKeptMarks)
{
    struct Case {
        int step, orientation, slot;
    };
    const Case cases[] = {{1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 1, 3}, {1, 0, 2}, {2, 0, 0},
                          {3, 0, 3}, {4, 0, 1}, {0, 1, -1}, {5, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Mivo_KartoMeasuredSlot(c.step, c.orientation), c.slot) << c.step << "/" << c.orientation;
}

// After the first mark is found, the pointer goes to where each further mark should
// lie: the first mark's reading plus the designed distance.
TEST(KartoReading, StepTargetsFollowTheFirstMarkFound)
{
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        const int first = orientation == 1 ? 0 : 2;
        double measured[8] = {};
        measured[2 * first] = kKartoDesigned[2 * first] + 50;
        measured[2 * first + 1] = kKartoDesigned[2 * first + 1] - 30;
        double x = 0, y = 0;
        Mivo_KartoStepTarget(1, orientation, kKartoDesigned, measured, &x, &y);
        EXPECT_DOUBLE_EQ(x, kKartoDesigned[2 * first]);
        EXPECT_DOUBLE_EQ(y, kKartoDesigned[2 * first + 1]);
        for (int step = 2; step <= 4; ++step) {
            const int slot = Mivo_KartoMeasuredSlot(step, orientation);
            Mivo_KartoStepTarget(step, orientation, kKartoDesigned, measured, &x, &y);
            EXPECT_DOUBLE_EQ(x, kKartoDesigned[2 * slot] + 50) << step;
            EXPECT_DOUBLE_EQ(y, kKartoDesigned[2 * slot + 1] - 30) << step;
        }
    }
}

// A sheet moved by an affine map keeps parallelograms: the corner a three-mark type does
// not read is where the map puts the designed corner.
TEST(KartoReading, MissingCornerIsWhereTheSheetPutsIt)
{
    struct Case {
        const char* name;
        int type, orientation, missing;
    };
    const Case cases[] = {
        {"three at the top, vertical", 1, 1, 2},   {"three at the top, horizontal", 1, 0, 3},
        {"three at the bottom, vertical", 2, 1, 1}, {"three at the bottom, horizontal", 2, 0, 0},
        {"two marks: nothing filled", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double measured[8];
        for (int i = 0; i < 4; ++i)
            KartoSheetMap(kKartoDesigned[2 * i], kKartoDesigned[2 * i + 1], &measured[2 * i], &measured[2 * i + 1]);
        double want[8];
        std::copy(measured, measured + 8, want);
        if (c.missing >= 0)
            measured[2 * c.missing] = measured[2 * c.missing + 1] = -1;
        Mivo_KartoCompleteCorner(c.type, c.orientation, measured);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(measured[i], want[i], 1e-6) << i;
    }
}

// The whole reading on a moved sheet: the marks read where the sheet put them, the
// missing corner completed and the positions handed over as the window does, so that
// the correction takes every designed mark onto the sheet.
TEST(KartoReading, CorrectionTakesTheDesignOntoTheMovedSheet)
{
    // Up to 2 units of reading noise per coordinate, the same every run.
    const double noise[8] = {1.7, -2.0, -0.6, 1.3, 2.0, -1.1, -1.8, 0.4};
    for (int type : {0, 1, 2}) {
        for (int orientation : {0, 1}) {
            SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(orientation));
            Mivo_ResetRegMarksTransform();
            CQV_MivoData doc(nullptr);
            doc.m_Orientation = orientation;
            auto* page = new CQV_MivoPage(&doc);
            doc.AddPage(page);
            doc.SetCurrentPageObject(page);
            CQV_MivoObjectShape* shape = Mivo_TestSquare(2 * 96, 3 * 96, 6 * 96, 5 * 96);
            shape->UpdateBounds();
            page->AddObject(shape, 0, nullptr);
            CQV_MivoRegMarksDovrelKarto set(nullptr);
            set.ResetDefaults();
            set.SetType(type);
            ASSERT_TRUE(set.BuildMarks(&doc, page));
            double designed[8], measured[8];
            set.GetDesignedPositions(designed);
            for (int i = 0; i < 4; ++i)
                KartoSheetMap(designed[2 * i], designed[2 * i + 1], &measured[2 * i], &measured[2 * i + 1]);
            double sheet[8];
            std::copy(measured, measured + 8, sheet);
            for (int i = 0; i < 8; ++i)
                measured[i] += noise[i];
            Mivo_KartoCompleteCorner(type, orientation, measured);
            // An independent least-squares fit of the marks this type reads.
            const int twoVertical[2] = {0, 3}, twoHorizontal[2] = {2, 1};
            const int* read = type == 0 ? (orientation == 1 ? twoVertical : twoHorizontal) : nullptr;
            std::string command = "/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                  "/tests/app/ui/data/karto_reading_fit.py'";
            for (int k = 0; k < (read ? 2 : 4); ++k) {
                const int i = read ? read[k] : k;
                for (double v : {designed[2 * i], designed[2 * i + 1], measured[2 * i], measured[2 * i + 1]})
                    command += " " + std::to_string(v);
            }
            command += " --";
            for (double v : designed)
                command += " " + std::to_string(v);
            std::istringstream fitted(mivora_test::RunCommand(command));
            set.SetReadPosition1(measured[0], measured[1]);
            set.SetReadPosition2(measured[2], measured[3]);
            set.SetReadPosition4(measured[4], measured[5]);
            set.SetReadPosition3(measured[6], measured[7]);
            ASSERT_TRUE(set.ComputeTransform(&doc));
            // Within what 2 units of noise allow over marks 3 to 5 inches apart: the map
            // and the numpy fit agree with the correction to a few units.
            for (int i = 0; i < 4; ++i) {
                double x = designed[2 * i], y = designed[2 * i + 1];
                Mivo_ApplyRegMarksTransform(x, y, 1016, 1016);
                EXPECT_NEAR(x, sheet[2 * i], 8.0) << i;
                EXPECT_NEAR(y, sheet[2 * i + 1], 8.0) << i;
                double fx = 0, fy = 0;
                ASSERT_TRUE(fitted >> fx >> fy) << command;
                EXPECT_NEAR(x, fx, 8.0) << i;
                EXPECT_NEAR(y, fy, 8.0) << i;
            }
        }
    }
    Mivo_ResetRegMarksTransform();
}
