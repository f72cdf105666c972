// File > Print in the running program with the registration marks of each family that
// reads its marks: the page goes into a PDF file through the print panel, and mutool's
// trace of the black marks puts every mark where the set says the cut will look for it
// (its designed corners, in inches of the page), inside the set's mark area.

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/cutting/models/CQV_MivoCutter_BlackCat.h"
#include "app/cutting/models/CQV_MivoCutter_Dovrel.h"
#include "app/cutting/models/CQV_MivoCutter_DovrelKarto2.h"
#include "app/cutting/models/CQV_MivoCutter_Foison.h"
#include "app/cutting/models/CQV_MivoCutter_KnkForce.h"
#include "app/cutting/models/CQV_MivoCutter_Silhouette.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "platform/CQVNS_MivoPrintDialog_Impl.h"
#include "platform/CQV_Printer.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace main_window_print_marks_families {

using mivora_test::PumpUntil;

// Every vertex of the black paths (stroked or filled) drawn in inch coordinates, as
// mutool traces the page.
std::vector<std::pair<double, double>> TracedBlackVertices(const std::string& pdf, const std::string& folder)
{
    std::vector<std::pair<double, double>> out;
    const std::string trace = folder + "/trace.xml";
    if (std::system(("mutool draw -F trace -o '" + trace + "' '" + pdf + "' 2>/dev/null").c_str()) != 0)
        return out;
    std::ifstream in(trace);
    std::string line;
    bool black = false;
    while (std::getline(in, line)) {
        if (line.find("<stroke_path") != std::string::npos || line.find("<fill_path") != std::string::npos)
            black = line.find("color=\"0 0 0\"") != std::string::npos &&
                    line.find("transform=\"72 0 0 72 0 0\"") != std::string::npos;
        else if (line.find("</stroke_path>") != std::string::npos || line.find("</fill_path>") != std::string::npos)
            black = false;
        else if (black && (line.find("<moveto") != std::string::npos || line.find("<lineto") != std::string::npos)) {
            double x = 0, y = 0;
            if (std::sscanf(line.c_str() + line.find("x=\""), "x=\"%lf\" y=\"%lf\"", &x, &y) == 2)
                out.emplace_back(x, y);
        }
    }
    return out;
}

class MainWindowPrintMarksFamilies : public mivora_test::RunningAppTest {
protected:
    void TearDown() override
    {
        QV_SetPrintPanelAnswer(nullptr);
        RunningAppTest::TearDown();
    }

    mivora_test::ScriptedMessageBoxes m_Boxes;
    mivora_test::ScriptedFileDialogs m_Panels;
    mivora_test::TempDir m_Dir;
};

// For each family: the marks print black where the set's designed corners are (each
// one a vertex of the printed marks, within a printer dot), and nothing black lies
// outside the mark area by more than the mark's line.
TEST_F(MainWindowPrintMarksFamilies, EachFamilysMarksPrintWhereItsCutLooksForThem)
{
    struct Case {
        const char* name;
        std::function<CQV_MivoCutter*()> make;
        size_t corners;  // designed corners the family prints a mark at
        bool crosses;    // target crosses whose outer arms reach past the mark area
    };
    const Case cases[] = {
        {"manual HPGL (Foison)", [] { return new CQV_MivoCutter_Foison(); }, 3, false},
        {"automatic HPGL (Cougar Pro)",
         [] {
             auto* c = new CQV_MivoCutter_BlackCat();
             c->SetModelIndex(CQV_MivoCutter_BlackCat::kCougarPro);
             return c;
         },
         4, false},
        {"KNK Force", [] { return new CQV_MivoCutter_KnkForce(); }, 3, false},
        {"partner line, first generation", [] { return new CQV_MivoCutter_Dovrel(); }, 2, true},
        {"partner line, second generation", [] { return new CQV_MivoCutter_DovrelKarto2(); }, 2, true},
        {"Silhouette", [] { return new CQV_MivoCutter_Silhouette(); }, 0, false},
    };
    StartRunningApp();
    Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels,
                                                  MivoraTestPath("tests/app/files/data/svg/shapes.svg")));
    // A sheet as large as the mat, without margins: every mark fits on the paper.
    CQV_Printer* printer = m_pWorkspace->GetPrinter();
    if (!printer->m_hPageFormat)
        printer->m_hPageFormat = new QV_PAGE_FORMAT;
    QV_MakePageFormat(printer->m_hPageFormat, 864, 864, 0, 0, 0, 0, 1, 300);
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        list = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
    ASSERT_NE(list, nullptr);
    const double dot = 1.0 / 300.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoCutter* cutter = c.make();
        list->Add(cutter);
        ASSERT_TRUE(list->SetCurrent(cutter));
        CQV_MivoRegMarksBase* marks = cutter->GetRegMarks();
        ASSERT_NE(marks, nullptr);
        marks->SetShow(true);
        const std::string pdf = m_Dir.path + "/" + std::to_string(&c - cases) + ".pdf";
        QV_PRINT_PANEL_ANSWER answer;
        answer.settings.pdfPath = pdf;
        answer.regMarks = 1;
        QV_SetPrintPanelAnswer(&answer);
        QV_SendMainMenuCommand(QV_FourCC("prnt"));
        EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(pdf) && !QApplication::activeModalWidget(); },
                              10000));
        QV_SetPrintPanelAnswer(nullptr);
        EXPECT_EQ(m_Boxes.GetCount(), 0u) << (m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : "");
        const auto vertices = TracedBlackVertices(pdf, m_Dir.path);
        ASSERT_FALSE(vertices.empty()) << "nothing black printed";
        // Nothing black outside the mark area but the half line of its strokes.
        double l = 0, t = 0, r = 0, b = 0;
        marks->GetMarkArea(&l, &t, &r, &b);
        const double slack = marks->GetThickness() / 25.4 + dot;
        // A cross's outer arms start 6 units from its centre and are 0.6 of half the
        // mark size long.
        const double arms = c.crosses ? (6.0 + 0.6 * marks->GetSize() / 25.4 * 96.0 * 0.5) / 96.0 : 0.0;
        size_t outside = 0, reaching = 0;
        for (const auto& [x, y] : vertices) {
            if (x < l - slack - arms || x > r + slack + arms || y < t - slack - arms || y > b + slack + arms)
                ++outside;
            if (x < l - slack || x > r + slack || y < t - slack || y > b + slack)
                ++reaching;
        }
        if (c.crosses)
            EXPECT_GT(reaching, 0u) << "the outer arms reach past the area";
        EXPECT_EQ(outside, 0u) << "mark area " << l << ", " << t << " - " << r << ", " << b;
        // Each designed corner the cut will look for is a vertex of a printed mark.
        if (auto* p = dynamic_cast<CQV_MivoRegMarkPositions*>(marks)) {
            // Designed corners are page positions in the cutter's units.
            const double perInchX = cutter->InternalToDeviceX(96.0), perInchY = cutter->InternalToDeviceY(96.0);
            const double designed[4][2] = {{p->m_fTopLeftX, p->m_fTopLeftY},
                                           {p->m_fTopRightX, p->m_fTopRightY},
                                           {p->m_fBottomLeftX, p->m_fBottomLeftY},
                                           {p->m_fBottomRightX, p->m_fBottomRightY}};
            size_t found = 0;
            for (const auto& d : designed) {
                const double x = d[0] / perInchX, y = d[1] / perInchY;
                for (const auto& [vx, vy] : vertices)
                    if (std::hypot(vx - x, vy - y) <= slack) {
                        ++found;
                        break;
                    }
            }
            EXPECT_EQ(found, c.corners);
        }
        list->Remove(cutter, true);
    }
}

}  // namespace main_window_print_marks_families
