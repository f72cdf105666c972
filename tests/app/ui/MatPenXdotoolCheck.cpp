// The pen in the real main window on an X server (Xvfb in the tests), driven by xdotool
// as a user draws: a table of clicks, drags and keys, each result judged by its nodes
// and by the exported SVG file as svgelements reads it back. Pictures are left where
// MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

struct Node {
    double x, y;  // inches
};

class PenX : public mivora_test::MatWindowXTest {
protected:
    // The window in front at the screen's corner, so that the keys reach it, and the pen chosen.
    void StartWithThePen()
    {
        Start();
        m_pWindow->move(0, 0);
        m_pWindow->raise();
        m_pWindow->activateWindow();
        m_pWorkspace->SetTool(CQV_MivoToolData::Draw);
        Pump(100);
    }
    std::vector<CQV_MivoObject*> Objects() const { return m_pPage->m_pRoot->m_Children; }
    void Clear()
    {
        m_pPage->SelectAll(true);
        m_pPage->DeleteSelectedLayers(nullptr, nullptr);
        m_pPage->ClearSelection();
        m_pMat->UpdateView(0);
        Pump(50);
    }
    // The anchors of the first sub-path.
    static std::vector<Node> Anchors(CQV_MivoObject* o)
    {
        std::vector<Node> out;
        const CQV_MivoSubPath* sp = o ? o->m_PathList.GetSubPath(0) : nullptr;
        if (sp)
            for (const CQV_MivoPoint* p : sp->m_Points)
                if (p->IsAnchor())
                    out.push_back({p->x / 96, p->y / 96});
        return out;
    }
    // "M", "L", "C" and "Z" of the exported file's paths as svgelements reads them, the
    // numbers in inches.
    std::string Exported(std::vector<double>* numbers)
    {
        const std::string svg = m_Dir.File("pen_" + std::to_string(++m_nExports) + ".svg");
        CQV_MivoObjectExporterSvg::InstallSvgExportHooks();
        CQV_MivoObjectExporterOptions options;
        options.fDpi = 96;
        CQV_MivoObjectExporterSvg exporter;
        if (!exporter.ExportFile(m_pWorkspace->GetCurrentData(), m_pPage, CQV_Path(svg), &options))
            return "export failed";
        const std::string command = std::string("/usr/bin/python3 '") +
                                    MivoraTestPath("tests/app/ui/check_pen_svg.py") + "' '" + svg + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return "no reader";
        std::string text;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        if (pclose(pipe) != 0)
            return "reader failed: " + text;
        std::istringstream in(text);
        std::string word, ops;
        while (in >> word) {
            if (word == "PATH")
                continue;
            if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0])))
                ops += (ops.empty() ? "" : " ") + word;
            else
                numbers->push_back(std::stod(word) / 96);
        }
        return ops;
    }
public:
    std::string Click(double x, double y) const { return At(x, y) + " click 1 sleep 0.15"; }

protected:
    void Shot(const std::string& name) const
    {
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            m_pView->grab().toImage().save(
                QString::fromUtf8((std::string(folder) + "/mat_pen_" + name + ".png").c_str()));
    }

    mivora_test::TempDir m_Dir;
    int m_nExports = 0;
};

TEST_F(PenX, TheCasesOfThePen)
{
    StartWithThePen();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    const double u = 1.0 / 96;
    struct Case {
        const char* name;
        const char* before;  // a path drawn first and finished with Escape: its clicks, or null
        std::function<std::string(PenX&)> input;
        bool closed;
        std::vector<Node> anchors;
        const char* ops;  // as the exported file reads back
    };
    const std::vector<Node> open3{{1, 1}, {3, 1}, {3, 3}};
    const std::vector<Case> cases = {
        {"three_clicks_and_escape", nullptr,
         [](PenX& t) { return t.Click(1, 1) + t.Click(3, 1) + t.Click(3, 3) + " key Escape"; }, false, open3,
         "M L L"},
        {"return_leaves_open", nullptr,
         [](PenX& t) { return t.Click(1, 1) + t.Click(3, 1) + t.Click(3, 3) + " key Return"; }, false, open3,
         "M L L"},
        {"shift_return_closes", nullptr,
         [](PenX& t) {
             return t.Click(1, 1) + t.Click(3, 1) + t.Click(3, 3) + " keydown shift key Return keyup shift";
         },
         true, {{1, 1}, {3, 1}, {3, 3}, {1, 1}}, "M L L L Z"},
        {"a_click_a_few_pixels_off_the_first_node_closes_on_it", nullptr,
         [u](PenX& t) { return t.Click(1, 1) + t.Click(3, 1) + t.Click(3, 3) + t.Click(1 + 2 * u, 1 - 2 * u); },
         true, {{1, 1}, {3, 1}, {3, 3}, {1, 1}}, "M L L L Z"},
        {"shift_constrains_to_45_degrees", nullptr,
         [](PenX& t) {
             return t.Click(1, 1) + " keydown shift" + t.Click(3, 1.25) + " keyup shift key Escape";
         },
         false, {{1, 1}, {1 + std::hypot(2.0, 0.25), 1}}, "M L"},
        {"with_no_path_a_press_on_an_interior_node_deletes_it", "1 1 3 1 3 3",
         [](PenX& t) { return t.Click(3, 1); }, false, {{1, 1}, {3, 3}}, "M L"},
        {"with_no_path_a_press_on_an_end_node_continues_the_path", "1 1 3 1 3 3",
         [](PenX& t) { return t.Click(3, 3) + t.Click(5, 3) + " key Escape"; }, false,
         {{1, 1}, {3, 1}, {3, 3}, {5, 3}}, "M L L L"},
        {"with_no_path_a_press_on_a_segment_inserts_a_node", "1 1 3 1 3 3",
         [](PenX& t) { return t.Click(2, 1); }, false, {{1, 1}, {2, 1}, {3, 1}, {3, 3}}, "M L L L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        m_pWorkspace->SetTool(CQV_MivoToolData::Draw);
        Pump(100);
        if (c.before) {
            std::istringstream in(c.before);
            std::string script;
            double x = 0, y = 0;
            while (in >> x >> y)
                script += Click(x, y);
            ASSERT_TRUE(X(script + " key Escape"));
            ASSERT_EQ(Objects().size(), 1u);
        }
        ASSERT_TRUE(X(c.input(*this)));
        Shot(c.name);
        ASSERT_EQ(Objects().size(), 1u);
        CQV_MivoObject* path = Objects()[0];
        const CQV_MivoSubPath* sp = path->m_PathList.GetSubPath(0);
        ASSERT_NE(sp, nullptr);
        EXPECT_EQ(sp->IsClosed(), c.closed);
        const std::vector<Node> got = Anchors(path);
        ASSERT_EQ(got.size(), c.anchors.size());
        // Clicks land on whole pixels; a closing node lands exactly on the first.
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.anchors[i].x, 1.5 * u) << "anchor " << i;
            EXPECT_NEAR(got[i].y, c.anchors[i].y, 1.5 * u) << "anchor " << i;
        }
        if (c.closed) {
            EXPECT_DOUBLE_EQ(got.back().x, got.front().x);
            EXPECT_DOUBLE_EQ(got.back().y, got.front().y);
        }
        std::vector<double> numbers;
        EXPECT_EQ(Exported(&numbers), c.ops);
    }
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// A drag pulls out the handles of the node placed, the incoming one mirroring the
// outgoing one; a press moved less than 0.02 inch stays a click.
TEST_F(PenX, ADragPullsMirroredHandles)
{
    StartWithThePen();
    ASSERT_TRUE(X(Click(1, 1) + At(3, 1) + " mousedown 1 sleep 0.1" + Through(3, 1, 3.5, 1.5, 6) +
                  " mouseup 1 sleep 0.15" + At(5, 1) + " mousedown 1 sleep 0.1" + At(5 + 1.0 / 96, 1) +
                  " mouseup 1 sleep 0.15 key Escape"));
    Shot("drag");
    ASSERT_EQ(Objects().size(), 1u);
    std::vector<double> n;
    const std::string ops = Exported(&n);
    ASSERT_EQ(ops, "M C C");
    ASSERT_EQ(n.size(), 14u);
    // M a; C c1 c2 p; C c3 c4 q: the handle into p mirrors the one out of it.
    const double px = n[6], py = n[7];
    const double inX = n[4], inY = n[5], outX = n[8], outY = n[9];
    EXPECT_NEAR(px, 3.0, 1.5 / 96);
    EXPECT_NEAR(outX, 3.5, 1.5 / 96);
    EXPECT_NEAR(outY, 1.5, 1.5 / 96);
    EXPECT_NEAR(inX, 2 * px - outX, 1e-6);
    EXPECT_NEAR(inY, 2 * py - outY, 1e-6);
    // The last press barely moved: its node has no pulled handle.
    EXPECT_NEAR(n[10], n[12], 1.5 / 96);
}

// Ctrl held while drawing brings the node tool; its release returns to the pen with the
// same unfinished path. A single click and then another tool leaves nothing.
TEST_F(PenX, CtrlBringsTheNodeToolAndAnotherToolEndsAOneNodePath)
{
    StartWithThePen();
    ASSERT_TRUE(X(Click(1, 1) + Click(3, 1) + " keydown ctrl sleep 0.2"));
    EXPECT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::ArrowNode);
    ASSERT_TRUE(X("keyup ctrl sleep 0.2"));
    EXPECT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Draw);
    ASSERT_TRUE(X(Click(3, 3) + " key Escape"));
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Anchors(Objects()[0]).size(), 3u);

    ASSERT_TRUE(X(Click(6, 6)));
    ASSERT_EQ(Objects().size(), 2u);
    m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
    Pump(100);
    EXPECT_EQ(Objects().size(), 1u);
}

// Each node placed is one undo step: Ctrl+Z in the window takes the nodes away one by
// one, newest first, the first one with the path itself; the file says the same.
TEST_F(PenX, EachUndoTakesAwayExactlyTheLastNodePlaced)
{
    StartWithThePen();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    ASSERT_TRUE(X(Click(1, 1) + Click(3, 1) + Click(3, 3) + Click(5, 2)));
    const std::vector<std::vector<Node>> want = {
        {{1, 1}, {3, 1}, {3, 3}}, {{1, 1}, {3, 1}}, {{1, 1}}, {}};
    const char* ops[] = {"M L L", "M L", "M", ""};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("undo " + std::to_string(i + 1));
        ASSERT_TRUE(X("key ctrl+z sleep 0.3"));
        Shot("undo_" + std::to_string(i + 1));
        if (want[i].empty()) {
            EXPECT_TRUE(Objects().empty());
            continue;
        }
        ASSERT_EQ(Objects().size(), 1u);
        const std::vector<Node> got = Anchors(Objects()[0]);
        ASSERT_EQ(got.size(), want[i].size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].x, want[i][k].x, 1.5 / 96) << "anchor " << k;
            EXPECT_NEAR(got[k].y, want[i][k].y, 1.5 / 96) << "anchor " << k;
        }
        if (got.size() > 1) {
            std::vector<double> numbers;
            EXPECT_EQ(Exported(&numbers), ops[i]);
        }
    }
    // Redo brings the first two nodes back, one step each.
    ASSERT_TRUE(X("key ctrl+shift+z sleep 0.3 key ctrl+shift+z sleep 0.3"));
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Anchors(Objects()[0]).size(), 2u);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
