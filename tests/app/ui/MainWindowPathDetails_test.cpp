// Object > Path Details in the running program: the window lists exactly the commands of
// the selected paths as another program reads them from the exported drawing, starts a
// path at its first on-curve node, shows the chosen row's command in red, and follows a
// larger window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/export/CQV_MivoObjectExporterSvg.h"
#include "app/ui/effects/CQV_MivoPathDetailDialog.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_path_details {

constexpr const char* kWindow = CQV_MivoPathDetailDialog::kController;

std::vector<std::string> Rows(QWidget* w)
{
    std::vector<std::string> rows;
    if (auto* view = w->findChild<QTreeView*>("lvFl"))
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
    return rows;
}

// The rows the window should show for each path of the exported drawing, from
// svgelements' reading of it at 96 user units an inch; one block a path, in file order.
std::vector<std::vector<std::string>> RowsOfExport(const std::string& svg)
{
    const std::string command = std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/ui/check_pen_svg.py") +
                                "' '" + svg + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::vector<std::string>> paths;
    if (!pipe)
        return paths;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        std::string op;
        in >> op;
        if (op == "PATH") {
            paths.emplace_back();
            continue;
        }
        if (paths.empty())
            continue;
        std::vector<std::string>& rows = paths.back();
        std::vector<double> v;
        double d = 0;
        while (in >> d)
            v.push_back(d / 96.0);
        char text[200];
        if (op == "M" && v.size() == 2) {
            std::snprintf(text, sizeof text, "M (%.04f, %.04f)", v[0], v[1]);
            rows.push_back(text);
        } else if (op == "L" && v.size() == 2) {
            std::snprintf(text, sizeof text, "L (%.04f, %.04f)", v[0], v[1]);
            rows.push_back(text);
        } else if (op == "C" && v.size() == 6) {
            std::snprintf(text, sizeof text, "C (%.04f, %.04f), (%.04f, %.04f), (%.04f, %.04f)", v[0], v[1], v[2], v[3],
                          v[4], v[5]);
            rows.push_back(text);
        } else if (op == "Z" && !rows.empty()) {
            rows.back() += " close";
        } else {
            rows.push_back("? " + std::string(line));
        }
    }
    EXPECT_EQ(pclose(pipe), 0) << "python3-svgelements";
    return paths;
}

class MainWindowPathDetails : public mivora_test::MainWindowDesignTest {
protected:
    bool InWindow(const std::function<void(QWidget*)>& act)
    {
        WindowSteps steps;
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, act);
        return PickAndAnswer("mNdt", steps);
    }
};

TEST_F(MainWindowPathDetails, ListsTheCommandsOfTheSelectedPaths)
{
    StartWithShapes(false);
    // The drawing as exported, read by svgelements: what the rows must say.
    mivora_test::TempDir dir;
    const std::string svg = dir.File("shapes.svg");
    CQV_MivoObjectExporterSvg::InstallSvgExportHooks();
    CQV_MivoObjectExporterOptions options;
    options.fDpi = 96;
    CQV_MivoObjectExporterSvg exporter;
    ASSERT_TRUE(exporter.ExportFile(Document(), Page(), CQV_Path(svg), &options));
    const std::vector<std::vector<std::string>> exported = RowsOfExport(svg);
    ASSERT_EQ(exported.size(), 7u);

    // A closed path of four corners: one move, three lines, the last marked close.
    auto* square = new CQV_MivoObjectShape();
    auto* corners = new CQV_MivoSubPath(0);
    for (const auto& [x, y] : {std::pair{96.0, 96.0}, {192.0, 96.0}, {192.0, 192.0}, {96.0, 192.0}})
        corners->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, x, y));
    corners->m_Closed = true;
    square->m_PathList.AddSubPath(corners);
    square->m_PathList.UpdateBounds();
    square->RecomputeBounds();
    Page()->AddObject(square, 0, nullptr);
    ASSERT_EQ(square->m_PathList.GetSubPath(0)->m_Points.size(), 4u);
    // A path whose nodes start with a control node: its rows start at the first anchor.
    auto* leading = new CQV_MivoObjectShape();
    auto* sp = new CQV_MivoSubPath(0);
    sp->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kControl, 0, 96, 96));
    sp->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 192, 96));
    sp->AppendPoint(new CQV_MivoPoint(CQV_MivoPoint::kAnchor, 0, 192, 288));
    leading->m_PathList.AddSubPath(sp);
    leading->m_PathList.UpdateBounds();
    leading->RecomputeBounds();
    Page()->AddObject(leading, 0, nullptr);
    Pick("sall");
    // Select All holds the objects from the top of the page down, the new path first; the
    // rows follow the selection, each group's paths depth first.
    std::vector<std::string> want{"M (2.0000, 1.0000)", "L (2.0000, 3.0000)",
                                  "M (1.0000, 1.0000)", "L (2.0000, 1.0000)", "L (2.0000, 2.0000)",
                                  "L (1.0000, 2.0000) close"};
    for (auto block = exported.rbegin(); block != exported.rend(); ++block)
        want.insert(want.end(), block->begin(), block->end());
    ASSERT_EQ(Page()->m_Selection.m_Objects.front(), leading);
    ASSERT_GT(Page()->m_Selection.GetCount(), 1);
    std::vector<std::string> rows;
    int redBefore = -1, redAfter = -1;
    std::string info = "(none)";
    QSize grown, listGrown, previewGrown;
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        rows = Rows(w);
        auto* label = w->findChild<QWidget*>("sInf");
        info = label ? label->property("text").toString().toStdString() : "(none)";
        auto* preview = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(preview, nullptr);
        auto countRed = [&] {
            QCoreApplication::processEvents();
            const QImage image = preview->grab().toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                }
            return red;
        };
        redBefore = countRed();
        // The second row (the new path's line): red over the preview.
        auto* view = w->findChild<QTreeView*>("lvFl");
        ASSERT_NE(view, nullptr);
        const QRect cell = view->visualRect(view->model()->index(1, 0));
        const QPointF at(cell.center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
        redAfter = countRed();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        const std::filesystem::path shots =
            folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "mivora_path_details_shots";
        std::filesystem::create_directories(shots);
        w->grab().save(QString::fromStdString((shots / "path-details.png").string()));
        std::printf("path details picture: %s\n", (shots / "path-details.png").c_str());
        // A larger window: the preview grows both ways, the list grows down, Close and
        // the label keep their distance from the corner.
        const QSize list0 = view->size(), preview0 = preview->size();
        const QPoint close0 = w->findChild<QWidget*>("bClose")->pos();
        w->resize(w->width() + 100, w->height() + 60);
        QCoreApplication::processEvents();
        listGrown = view->size() - list0;
        previewGrown = preview->size() - preview0;
        const QPoint moved = w->findChild<QWidget*>("bClose")->pos() - close0;
        grown = QSize(moved.x(), moved.y());
        mivora_test::ClickShown(w, "bClose");
    }));
    EXPECT_EQ(rows, want);
    EXPECT_EQ(info, "");
    EXPECT_EQ(redBefore, 0);
    EXPECT_GT(redAfter, 20) << "the chosen command is drawn in red";
    EXPECT_EQ(previewGrown, QSize(100, 60));
    EXPECT_EQ(listGrown, QSize(0, 60));
    EXPECT_EQ(grown, QSize(100, 60));

    // An empty selection: an empty list.
    Page()->m_Selection.Clear();
    ASSERT_TRUE(InWindow([&](QWidget* w) {
        EXPECT_TRUE(Rows(w).empty());
        mivora_test::ClickShown(w, "bClose");
    }));
    ExpectNoMessages();
}

} // namespace main_window_path_details
