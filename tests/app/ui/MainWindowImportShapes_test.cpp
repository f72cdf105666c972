// Import Shapes from the design library's bar menu in the running program: SVG, PDF
// and EPS files drawn by cairo land as design packages in the user's designs folder,
// each holding the drawing with the source's proportions; two titles equal but for
// letter case are refused in words and the window stays open.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObject.h"
#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"

namespace main_window_import_shapes {

namespace fs = std::filesystem;

constexpr const char* kShapesWindow = "IDD_IMPORT_SHAPES";

// The same drawing, 200 by 100 points, in the three kinds of file.
constexpr const char* kMakeSources = R"(import cairo, sys
d = sys.argv[1]
def draw(surface):
    c = cairo.Context(surface)
    c.rectangle(0, 0, 120, 100)
    c.fill()
    c.arc(160, 50, 40, 0, 6.283185307)
    c.fill()
    surface.finish()
draw(cairo.SVGSurface(d + '/Badge.svg', 200, 100))
draw(cairo.PDFSurface(d + '/Ticket.pdf', 200, 100))
s = cairo.PSSurface(d + '/Label.eps', 200, 100)
s.set_eps(True)
draw(s)
for name in ('Star', 'STAR'):
    draw(cairo.SVGSurface(d + '/%s.svg' % name, 200, 100))
)";

class MainWindowImportShapes : public mivora_test::MainWindowDesignTest {
protected:
    void MakeSources()
    {
        std::ofstream(m_Dir.File("make.py")) << kMakeSources;
        int status = 0;
        const std::string said = mivora_test::RunCommand(
            "/usr/bin/python3 '" + m_Dir.File("make.py") + "' '" + m_Dir.path + "'", &status);
        ASSERT_EQ(status, 0) << said;
    }
    // The design page's bar menu item, then `act` in the window.
    void RunWindow(const std::function<void(QWidget*)>& act)
    {
        bool acted = false;
        mivora_test::WindowSteps steps;
        steps.Add(kShapesWindow, [] { return mivora_test::VisibleWindowNamed(kShapesWindow); }, [&](QWidget* w) {
            act(w);
            acted = true;
        });
        CQV_MivoMyLibraryDialog* library = m_pWorkspace->GetLibraryWindow();
        ASSERT_NE(library, nullptr);
        library->OnMenuCommand(QV_FourCC("mLIm"));
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return acted && !mivora_test::VisibleWindowNamed(kShapesWindow); }))
            << steps.Waiting();
        steps.Stop();
    }
    int Rows(QWidget* w) { return w->findChild<QTreeView*>("lvFl")->model()->rowCount(); }
    // The first category after the "no category" entry, for every selected item.
    static void ChooseCategory(QWidget* w)
    {
        auto* list = w->findChild<QComboBox*>("mCat");
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 1);
        list->setCurrentIndex(1);
        Q_EMIT list->activated(1);
    }

    mivora_test::TempDir m_Dir;
};

TEST_F(MainWindowImportShapes, SvgPdfAndEpsBecomeDesignsOfTheLibrary)
{
    StartRunningApp();
    MakeSources();
    std::string shot;
    RunWindow([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Import Shapes");
        m_Panels.QueueSeveral({m_Dir.File("Ticket.pdf"), m_Dir.File("Badge.svg"), m_Dir.File("Label.eps")});
        mivora_test::ClickShown(w, "bAdf");
        EXPECT_EQ(Rows(w), 3);
        ChooseCategory(w);
        if (const char* keep = std::getenv("MIVORA_TEST_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(keep) + "/import_shapes_window.png"));
        mivora_test::ClickShown(w, "bOk");
    });
    ExpectNoMessages();
    ASSERT_FALSE(m_Panels.GetAsked().empty());
    EXPECT_EQ(m_Panels.GetAsked()[0].filterNames.front(), "All Readable Files");
    const std::string folder = Mivo_GetAppSettings().m_MyDesignsPath.GetPathString();
    for (const char* title : {"Badge", "Ticket", "Label"}) {
        SCOPED_TRACE(title);
        const std::string path = folder + "/" + title + ".mivo";
        ASSERT_TRUE(fs::is_regular_file(path));
        CQV_MivoDigiFile package;
        ASSERT_TRUE(package.Load(CQV_Path(path.c_str()), kMivoDigiReadObjects));
        ASSERT_NE(package.GetHeader(), nullptr);
        EXPECT_STREQ(package.GetHeader()->m_Title.GetString(), title);
        ASSERT_NE(package.GetContents(), nullptr);
        CQV_MivoObject* design = package.GetContents()->GetObject();
        ASSERT_NE(design, nullptr);
        design->RecomputeBounds();
        const CQV_Rect<double> box = design->m_Bounds;
        ASSERT_GT(box.Height(), 0);
        // cairo drew 200 by 100.
        EXPECT_NEAR(box.Width() / box.Height(), 2.0, 0.06);
    }
}

TEST_F(MainWindowImportShapes, TitlesEqualButForLetterCaseAreRefusedAndTheWindowStays)
{
    StartRunningApp();
    MakeSources();
    RunWindow([&](QWidget* w) {
        m_Panels.QueueSeveral({m_Dir.File("Star.svg"), m_Dir.File("STAR.svg")});
        mivora_test::ClickShown(w, "bAdf");
        EXPECT_EQ(Rows(w), 2);
        ChooseCategory(w);
        mivora_test::ClickShown(w, "bOk");
        EXPECT_TRUE(w->isVisible());
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_EQ(m_Boxes.GetShown()[0].title, "Value Out of Range");
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("no two items may share a title"), std::string::npos);
    const std::string folder = Mivo_GetAppSettings().m_MyDesignsPath.GetPathString();
    EXPECT_FALSE(fs::exists(folder + "/Star.mivo"));
    EXPECT_FALSE(fs::exists(folder + "/STAR.mivo"));
}

} // namespace main_window_import_shapes
