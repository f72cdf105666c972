// File > Open through the real main window with Qt's own dialog: every filter of the panel
// opens a sample of its kind (projects as projects, the rest through their importers), the
// panel shows a project's picture or a vector file's objects beside the list, Cancel
// opens nothing, and cut files that do not decode are refused in words.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/ui/CQV_MivoOpenFileAccessory.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/ui/QtFileDialogsScope.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace open_types {

using mivora_test::WindowSteps;

// The helpers split one visit to the panel: ShownFileDialog and ListingDialog answer whether it is
// up, ClickFile and OpenNamed act on it, and Documents and Objects measure what the visit changed.
// Copy and WriteProject put the samples in m_Files beforehand.
class MainWindowOpenTypes : public mivora_test::RunningAppTest {
protected:
    // Null both when no modal window is up and when the one on top is of another kind, so a null
    // result can mean "not yet" and be asked again.
    static QFileDialog* ShownFileDialog() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }
    // The panel once it lists the folder's files.
    static QFileDialog* ListingDialog(const std::string& folder)
    {
        QFileDialog* d = ShownFileDialog();
        if (!d)
            return nullptr;
        // The folder is set only when it differs, so that asking repeatedly does not restart the
        // listing. The comparison is of plain text: the folder must be spelled as Qt gives an
        // absolute path.
        if (d->directory().absolutePath().toStdString() != folder)
            d->setDirectory(QString::fromStdString(folder));
        // "listView" is the object name inside Qt's own dialog widget; a native panel has no such
        // child, and the result would stay null.
        auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
        // Qt's file system model fills in the background, so the panel can be up with no rows yet.
        // Rows are counted under the root index, which stands for the folder shown.
        return list && list->model() && list->model()->rowCount(list->rootIndex()) > 0 ? d : nullptr;
    }
    // Clicks the file in the panel's list, as the user does.
    static bool ClickFile(QFileDialog* d, const std::string& name)
    {
        // The list is used without a null check: call this only on a dialog whose list exists,
        // such as one ListingDialog returned.
        auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            // The row is found by its displayed text, with upper and lower case distinct, so
            // neither the sort order nor files added to the folder meanwhile matter. False means
            // no row has that name.
            if (index.data().toString().toStdString() == name) {
                // Making the row current is what tells the panel that the selection changed, and
                // so what starts the preview; nothing is opened by it.
                list->setCurrentIndex(index);
                return true;
            }
        }
        return false;
    }
    // Types the name and presses Open.
    static void OpenNamed(QFileDialog* d, const std::string& path)
    {
        // The folder goes first because the bare name is looked up in the panel's current folder:
        // "/tmp/x/one.vesk" becomes folder "/tmp/x" and name "one.vesk".
        d->setDirectory(QString::fromStdString(std::filesystem::path(path).parent_path().string()));
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(std::filesystem::path(path).filename().string()));
        // QFileDialog declares accept() protected, but it is a slot of QDialog, so the meta-object
        // can call it by name. The call is virtual and still runs the file dialog's own version.
        QMetaObject::invokeMethod(d, "accept");
    }
    std::string Copy(const char* fixture, const std::string& name)
    {
        // The copy may take another name or extension than the fixture, as shapes.svg does when it
        // becomes b.SVG. An earlier copy of the same name is replaced, and a fixture that is not
        // there throws.
        const std::string to = m_Files.File(name);
        std::filesystem::copy_file(MivoraTestPath(fixture), to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    // A version-5 project with its picture, written by the program.
    std::string WriteProject(const std::string& name)
    {
        CQV_MivoData doc(nullptr);
        // The page and the shape are made with new and not deleted here: they are handed to the
        // document and to the page's root.
        auto* page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 480, 300));
        shape->SetFillColor(CQV_Color(0.0, 0.0, 1.0));
        page->m_pRoot->AddChild(shape);
        shape->RefreshTransform(0);
        const std::string path = m_Files.File(name);
        // The flag stores the page's picture, which the panel test waits to see. EXPECT is used
        // because ASSERT cannot return from a function with a result, so the path comes back even
        // after a failed save.
        EXPECT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(path), &doc, kMivoVeskSavePagePreview));
        return path;
    }
    size_t Documents() const { return size_t(m_pWorkspace->GetDataList()->GetDocumentCount()); }
    // Counts the root's direct children, so a group counts as one however much it holds. With no
    // current page the count is 0, which lets callers take a count before a page exists.
    size_t Objects() const
    {
        CQV_MivoPage* page = m_pWorkspace->GetCurrentPage();
        return page ? page->m_pRoot->m_Children.size() : 0;
    }

    // Holds the samples and also the pictures taken of the panel, in the same folder that the
    // panel lists.
    mivora_test::TempDir m_Files;
    // The panels as the user sees them, driven through their widgets.
    mivora_test::QtFileDialogsScope m_QtDialogs;
};

struct Sample {
    const char* filter;  // the filter's name begins so
    std::string path;
    // Chooses what the test waits for: true for one more document, false for more objects on the
    // current page.
    bool project;
};

TEST_F(MainWindowOpenTypes, EveryFilterOpensASampleOfItsKind)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    mivora_test::ScriptedMessageBoxes boxes;
    // A prefix has to be long enough to tell filters apart: "Janome" and "Brother" each begin two
    // of them, so these carry the extension as well. File names differ because the samples share
    // one folder and a later copy would replace an earlier one.
    const std::vector<Sample> samples = {
        {"All Readable Files", WriteProject("any.vesk5"), true},
        {"Scalable Vector Graphic", Copy("tests/app/files/data/svg/shapes.svg", "shapes.svg"), false},
        {"Scalable Vector Graphic", Copy("tests/fuzz/corpus/svg/shapes.svgz", "shapes.svgz"), false},
        {"Mivora Project", Copy("tests/fuzz/corpus/vesk/seed-v1-styles_24x12.vesk", "one.vesk"), true},
        {"Mivora Project", Copy("tests/fuzz/corpus/vesk2/seed-layered.vesk2", "two.vesk2"), true},
        {"Mivora Project", Copy("tests/fuzz/corpus/vesk3/seed-objects.vesk3", "three.vesk3"), true},
        {"Mivora Project", Copy("tests/fuzz/corpus/vesk4/seed-rich.vesk4", "four.vesk4"), true},
        {"Mivora Project", WriteProject("five.vesk5"), true},
        {"Adobe Illustrator", Copy("tests/app/files/data/eps/ai_compound.ai", "compound.ai"), false},
        {"Tajima", Copy("tests/fuzz/corpus/dst/seed-two-blocks.dst", "two.dst"), false},
        {"EPS", Copy("tests/app/files/data/eps/cairo_shapes.eps", "shapes.eps"), false},
        {"Melco", Copy("tests/fuzz/corpus/exp/seed-mixed.exp", "mixed.exp"), false},
        {"ScanNCut FCM", Copy("tests/fuzz/corpus/fcm/seed-mat.fcm", "mat.fcm"), false},
        {"GSD", Copy("tests/fuzz/corpus/gsd/seed-mixed.gsd", "mixed.gsd"), false},
        {"Husqvarna", Copy("tests/fuzz/corpus/hus/seed-two-colours.hus", "two.hus"), false},
        {"Janome (*.jef)", Copy("tests/fuzz/corpus/jef/seed-two-colours.jef", "two.jef"), false},
        {"PDF", Copy("tests/fuzz/corpus/pdf/forms_shading_image.pdf", "one.pdf"), false},
        {"Brother (*.pec)", Copy("tests/fuzz/corpus/pes/seed-pec.pes", "bare.pec"), false},
        {"Brother (*.pes)", Copy("tests/fuzz/corpus/pes/seed-two-colours.pes", "two.pes"), false},
        {"PNG", Copy("tests/app/ui/data/mat_page.png", "mat_page.png"), false},
        {"Janome (*.sew)", Copy("tests/fuzz/corpus/sew/seed-two-colours.sew", "two.sew"), false},
        {"Viking", Copy("tests/fuzz/corpus/vip/seed-two-colours.vip", "two.vip"), false},
        {"WPC", Copy("tests/fuzz/corpus/wpc/seed-group.wpc", "group.wpc"), false},
        {"Singer", Copy("tests/fuzz/corpus/xxx/seed-control-pairs.xxx", "pairs.xxx"), false},
    };
    // The list the program fills its panel from serves as the expectation: its length is compared
    // with the dialog's, and it gives one flag per filter for the check after the loop.
    CQV_FileFilter listed;
    CQV_MivoOpenFileAccessory::FillFilters(listed);
    std::vector<bool> used(size_t(listed.GetFilterCount()), false);
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.path);
        // Counted anew for each sample, since all of them open in the same window and build on
        // what the earlier ones left there.
        const size_t documents = Documents(), objects = Objects();
        // Declared outside the step so that the names can still be checked after the panel has
        // closed. The step fills it by reference while SendAndAnswer runs.
        QStringList filters;
        WindowSteps steps;
        steps.Add("the open panel", [] { return static_cast<QWidget*>(ShownFileDialog()); }, [&](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            filters = dialog->nameFilters();
            // The first filter that begins with the sample's prefix is chosen, and its position is
            // marked as covered. A prefix that fits none marks nothing and leaves the dialog's
            // filter as it was.
            for (int i = 0; i < filters.size(); ++i)
                if (filters[i].startsWith(QString::fromUtf8(sample.filter))) {
                    dialog->selectNameFilter(filters[i]);
                    used[size_t(i)] = true;
                    break;
                }
            OpenNamed(dialog, sample.path);
        });
        ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("open"), steps));
        // Comes before filters[0] is read: had the step not run, the list would be empty and this
        // stops the test first.
        ASSERT_EQ(filters.size(), listed.GetFilterCount());
        EXPECT_TRUE(filters[0].startsWith("All Readable Files"));
        // The reading runs on a worker: its end is waited for.
        if (sample.project) {
            // Exactly one more document, not merely some; the path below then shows that the new
            // document is also the current one.
            EXPECT_TRUE(mivora_test::PumpUntil([&] { return Documents() == documents + 1; }, 10000));
            ASSERT_NE(m_pWorkspace->GetCurrentData(), nullptr);
            EXPECT_EQ(m_pWorkspace->GetCurrentData()->m_FilePath.GetPathString(), sample.path);
        } else {
            // An import may add one group or several objects, so growth is enough here.
            EXPECT_TRUE(mivora_test::PumpUntil([&] { return Objects() > objects; }, 10000)) << "nothing imported";
        }
        EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown().back().text : "");
        // Without this, a message shown for one sample would count against the next ones too.
        boxes.ClearShown();
    }
    // A filter added to FillFilters with no sample in the table fails here, so the table has to
    // grow along with the list.
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_TRUE(used[i]) << "no sample for filter " << i;
}

TEST_F(MainWindowOpenTypes, PanelShowsPictureOrObjectsAndCancelOpensNothing)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    // The upper-case extensions of this file and the next make the panel show that it picks the
    // preview without regard to case.
    const std::string project = WriteProject("A.VESK5");
    const std::string svg = Copy("tests/app/files/data/svg/shapes.svg", "b.SVG");
    const std::string png = Copy("tests/app/ui/data/mat_page.png", "c.png");
    const size_t documents = Documents();
    // A preview counts as shown when its label is visible and holds a picture. Visibility alone
    // would accept a label whose picture has not been made yet.
    auto shown = [](QFileDialog* d, const char* name) -> QLabel* {
        auto* label = d->findChild<QLabel*>(name);
        return label && label->isVisible() && !label->pixmap().isNull() ? label : nullptr;
    };
    // Set inside the steps and checked once the panel is closed. They begin false, so a step that
    // did not get its turn cannot pass.
    bool picture = false, objects = false, pngKeeps = false;
    const std::string folder = m_Files.path;
    WindowSteps steps;
    // The first step needs the rows to be there, so it waits on ListingDialog rather than on the
    // bare dialog.
    steps.Add("the open panel listing the files", [&] { return static_cast<QWidget*>(ListingDialog(folder)); },
              [&](QWidget* w) { EXPECT_TRUE(ClickFile(static_cast<QFileDialog*>(w), "A.VESK5")); });
    steps.Add("the project's picture",
              [&]() -> QWidget* {
                  QFileDialog* d = ShownFileDialog();
                  return d && shown(d, "openPicturePreview") ? d : nullptr;
              },
              [&](QWidget* w) {
                  auto* d = static_cast<QFileDialog*>(w);
                  // The other label must exist even while hidden, as it is looked up and asked
                  // directly. The two previews take turns in the same panel.
                  picture = !d->findChild<QLabel*>("openObjectPreview")->isVisible();
                  // This picture lands in the folder being listed and may appear as a new row;
                  // ClickFile goes by name and is not put off by that.
                  d->grab().save(QString::fromStdString(m_Files.File("picture.png")));
                  EXPECT_TRUE(ClickFile(d, "b.SVG"));
              });
    steps.Add("the file's objects",
              [&]() -> QWidget* {
                  QFileDialog* d = ShownFileDialog();
                  return d && shown(d, "openObjectPreview") ? d : nullptr;
              },
              [&](QWidget* w) {
                  auto* d = static_cast<QFileDialog*>(w);
                  objects = !d->findChild<QLabel*>("openPicturePreview")->isVisible();
                  d->grab().save(QString::fromStdString(m_Files.File("objects.png")));
                  // A picture file changes nothing: the object preview stays.
                  EXPECT_TRUE(ClickFile(d, "c.png"));
                  // Lets whatever the click set off be handled first. Checked at once, the old
                  // preview would still be there whatever the panel was about to do.
                  QCoreApplication::processEvents();
                  pngKeeps = shown(d, "openObjectPreview") != nullptr;
                  // Closes the panel as Cancel does, with c.png still selected, so that a
                  // selection left behind would show up as something opened.
                  static_cast<QDialog*>(d)->reject();
              });
    ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("open"), steps));
    EXPECT_TRUE(picture);
    EXPECT_TRUE(objects);
    EXPECT_TRUE(pngKeeps);
    EXPECT_EQ(Documents(), documents);
    // Asks whether the variable is set, whatever its value. The two pictures then outlive the test
    // in /tmp, replacing those of an earlier run.
    if (getenv("MIVORA_KEEP_SHOTS")) {
        std::filesystem::copy_file(m_Files.File("picture.png"), "/tmp/open-picture.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(m_Files.File("objects.png"), "/tmp/open-objects.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST(CQV_MivoOpenFileAccessory, ExtensionsSwitchThePreviewsAndACancelledPanelGivesNoPaths)
{
    CQV_MivoOpenFileAccessory accessory(nullptr);
    // The files under /none need not exist: the extension decides the preview. True means that the
    // selection has a preview of its own.
    EXPECT_TRUE(accessory.OnSelectionChanged(CQV_Path("/none/A.VESK5")));
    EXPECT_EQ(accessory.GetShownControl(), CQV_FileDialogAccessory::kShowPicture);
    EXPECT_TRUE(accessory.OnSelectionChanged(CQV_Path("/none/b.SVG")));
    EXPECT_EQ(accessory.GetShownControl(), CQV_FileDialogAccessory::kShowObjects);
    // False for a kind without a preview, and the control chosen before stays as it was, here the
    // objects of b.SVG.
    EXPECT_FALSE(accessory.OnSelectionChanged(CQV_Path("/none/c.png")));
    EXPECT_EQ(accessory.GetShownControl(), CQV_FileDialogAccessory::kShowObjects);
    CQV_PathList paths;
    // A path is put in beforehand to show that GetPaths empties the list it is given, rather than
    // adding to it, when no file was chosen.
    paths.AddPath(CQV_Path("/left/over"));
    accessory.GetPaths(&paths);
    EXPECT_EQ(paths.GetCount(), 0);
}

// Filled shapes of the current page, the groups an import makes searched too.
void FilledShapes(CQV_MivoObject* pObject, std::vector<CQV_MivoObject*>& out)
{
    for (CQV_MivoObject* pChild : pObject->m_Children) {
        // Starts at 0 so that a call which writes nothing leaves the object counted as not filled.
        int32_t nFill = 0;
        pChild->GetFillType(nFill);
        if (nFill == 1 && pChild->m_PathList.GetSubPathCount() > 0)
            out.push_back(pChild);
        // The search goes on below an object whether or not it was taken itself. The object first
        // passed in is not tested, and results are added to what the vector already holds.
        FilledShapes(pChild, out);
    }
}

// EPS pages that other programs wrote come in through File > Open as Ghostscript
// draws them: the ring of an eps2write page keeps its hole (its even-odd fill), and
// "clippath fill" paints the area of the clip.
TEST_F(MainWindowOpenTypes, EpsPagesComeInAsGhostscriptDrawsThem)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    mivora_test::ScriptedMessageBoxes boxes;
    // Points to page units, 4/3: the 60 point ring is 80 units wide, and 80 points become about
    // 106.7.
    const double k = 96.0 / 72.0;
    struct Case {
        const char* name;
        const char* fixture;
        // A filled shape of this size in points, with this many outlines.
        double fWidth, fHeight;
        // A ring has two, its outer edge and its hole; a ring that lost its hole would have one.
        int64_t nSubPaths;
    };
    const Case cases[] = {
        {"the ring of an eps2write page", "tests/app/files/data/eps/corpus/gs_eps2write_strokes.eps", 60, 60, 2},
        {"clippath fill", "tests/app/files/data/eps/corpus/hand_clip_nested.eps", 80, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Copy(c.fixture, std::filesystem::path(c.fixture).filename().string());
        const size_t objects = Objects();
        WindowSteps steps;
        steps.Add("the open panel", [] { return static_cast<QWidget*>(ShownFileDialog()); }, [&](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            for (const QString& filter : dialog->nameFilters())
                if (filter.startsWith(QStringLiteral("EPS")))
                    dialog->selectNameFilter(filter);
            OpenNamed(dialog, path);
        });
        ASSERT_TRUE(mivora_test::SendAndAnswer(QV_FourCC("open"), steps));
        ASSERT_TRUE(mivora_test::PumpUntil([&] { return Objects() > objects; }, 10000)) << "nothing imported";
        EXPECT_EQ(boxes.GetCount(), 0u) << (boxes.GetCount() ? boxes.GetShown().back().text : "");
        boxes.ClearShown();
        std::vector<CQV_MivoObject*> filled;
        // The whole page is searched, the first case's shapes included. Its ring cannot stand in
        // for the second case, being 80 units wide against 106.7 and having two outlines against
        // one.
        FilledShapes(m_pWorkspace->GetCurrentPage()->m_pRoot, filled);
        bool found = false;
        for (CQV_MivoObject* pShape : filled) {
            const CQV_Rect<double>& b = pShape->m_Bounds;
            // Size and outlines are compared, not position. The tolerance of 1.5 units is a little
            // over one point.
            if (std::fabs(b.right - b.left - c.fWidth * k) < 1.5 && std::fabs(b.bottom - b.top - c.fHeight * k) < 1.5 &&
                pShape->m_PathList.GetSubPathCount() == c.nSubPaths)
                found = true;
        }
        EXPECT_TRUE(found) << filled.size() << " filled shapes, none " << c.fWidth << " by " << c.fHeight
                           << " points with " << c.nSubPaths << " outlines";
    }
}

// Cutting-machine files opened from File > Open, written by the independent writers
// made from the layouts (Python struct): what does not decode is refused in words and
// adds nothing, a plotter file with a spline of degree 3 on three control points
// brings in its other elements and says which one it left out, and an embroidery file
// of three colour blocks keeps each block's first stitch and no point at the origin.

// Writes the files: the writers' own fixtures, and plotter files built with gsd_writer.
constexpr const char* kMakeFiles = R"(import os, subprocess, sys
out, data = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(data, 'gsd'))
import gsd_writer as g
square = [(10, 10), (60, 10), (60, 50), (10, 50)]
# Degree 3 needs four control points: seven knots over three points is no curve.
s = g.Gsd().polyline(square, True).spline([(70, 10), (80, 40), (90, 10)], [0, 0, 0, 0, 1, 1, 1]) \
    .polyline([(100, 10), (150, 10), (150, 50)], True).end()
open(os.path.join(out, 'spline.gsd'), 'wb').write(s.data())
bad = bytearray(g.Gsd().polyline(square, True).end().data())
bad[0:16] = b'PLOTTER DRAWING '
open(os.path.join(out, 'signature.gsd'), 'wb').write(bytes(bad))
subprocess.check_call([sys.executable, os.path.join(data, 'fcm', 'fcm_writer.py'), os.path.join(out, 'fcm')])
subprocess.check_call([sys.executable, os.path.join(data, 'wpc', 'wpc_writer.py'), os.path.join(out, 'wpc')])
# A file of another kind under a cut file's name.
open(os.path.join(out, 'notes.fcm'), 'w').write('<svg xmlns="http://www.w3.org/2000/svg"/>\n')
# Three colour blocks of stitches, the first reached by a jump from the origin.
sys.path.insert(0, os.path.join(data, 'corpus'))
import make_stitches as st
block = [(10, 0, True), (0, 10, True), (-10, 0, True)]
open(os.path.join(out, 'blocks.dst'), 'wb').write(st.write_dst([[(100, 100, False)] + block, block, block]))
# An embroidery design in compressed streams, whole; its header counting 40 stitches more
# than it holds; and cut inside its last stream.
import struct
walk = [(i % 7 - 3, (i * 5) % 11 - 5, True) for i in range(300)]
hus = st.write_hus_like([[(100, 100, False)] + walk, block * 3], False, 65535)
open(os.path.join(out, 'whole.hus'), 'wb').write(hus)
counted = bytearray(hus)
struct.pack_into('<I', counted, 4, struct.unpack_from('<I', hus, 4)[0] + 40)
open(os.path.join(out, 'counted.hus'), 'wb').write(bytes(counted))
y = struct.unpack_from('<I', hus, 28)[0]
open(os.path.join(out, 'cut.hus'), 'wb').write(hus[:y + (len(hus) - y) * 3 // 4])
# The group archive cut inside its last object.
w = open(os.path.join(out, 'wpc', 'group.wpc'), 'rb').read()
open(os.path.join(out, 'cut.wpc'), 'wb').write(w[:len(w) - 12])
)";

// A test calls MakeFiles once to write its inputs into m_Dir, then passes them one at a time to
// Open, which returns the words shown. Objects() before and after tells whether anything came in.
class MainWindowCuttingFormats : public mivora_test::MainWindowDesignTest {
protected:
    void MakeFiles()
    {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before Python reads it.
        std::ofstream(m_Dir.File("make.py")) << kMakeFiles;
        int status = 0;
        // The script takes the output folder first and the test data folder second; the quotes
        // keep a path with spaces in one piece.
        const std::string said = mivora_test::RunCommand("/usr/bin/python3 '" + m_Dir.File("make.py") + "' '" +
                                                             m_Dir.path + "' '" +
                                                             MivoraTestPath("tests/app/files/data") + "'",
                                                         &status);
        ASSERT_EQ(status, 0) << said;
    }
    size_t Objects() const { return Page() ? Page()->m_pRoot->m_Children.size() : 0; }
    // File > Open on the file; the first message it shows, or "" when it shows none.
    std::string Open(const std::string& path)
    {
        // Clearing first makes the message returned below this file's own. The answer and the path
        // are queued before Send, because the panel and the box take them while the command runs.
        m_Boxes.ClearShown();
        m_Boxes.Queue({1});
        m_Panels.Queue({path});
        const size_t before = Objects();
        Send("open");
        // The reading runs on a worker: a refusal, or the objects, end it.
        mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0 || Objects() > before; }, 10000);
        // What an import left out is told once its objects are in.
        if (Objects() > before)
            mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 300);
        return m_Boxes.GetCount() ? m_Boxes.GetShown()[0].text : std::string();
    }

    mivora_test::TempDir m_Dir;
};

struct Refused {
    const char* name;
    const char* file;  // under the folder the writers wrote into
};

TEST_F(MainWindowCuttingFormats, FilesThatDoNotDecodeAreRefusedInWordsAndAddNothing)
{
    StartRunningApp();
    MakeFiles();
    // Gives the page that objects are counted on. The command code has four characters, so the
    // space belongs to it.
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    const std::vector<Refused> cases = {
        {"plotter file with another signature", "signature.gsd"},
        {"no cut file, under a cut file's name", "notes.fcm"},
        {"cut file without its marker", "fcm/bad_magic.fcm"},
        {"cut file whose pieces run past its end", "fcm/bad_pieces_past_end.fcm"},
        {"cut file whose points run past its end", "fcm/bad_points_past_end.fcm"},
        {"cut file cut short", "fcm/bad_truncated.fcm"},
        {"design archive cut inside an object", "cut.wpc"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_Dir.File(c.file);
        // Makes sure the writers produced the file, so that a refusal is about its content and not
        // about a file that is absent.
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        const size_t before = Objects();
        const std::string said = Open(path);
        ASSERT_EQ(m_Boxes.GetCount(), 1u);
        // The message is expected to name the file without its folder: "bad_magic.fcm" for
        // fcm/bad_magic.fcm.
        EXPECT_NE(said.find(std::filesystem::path(path).filename().string()), std::string::npos) << said;
        EXPECT_NE(said.find("is damaged or is not the kind of file its name says"), std::string::npos) << said;
        EXPECT_EQ(Objects(), before);
    }
}

TEST_F(MainWindowCuttingFormats, APlotterSplineThatIsNoCurveIsNamedAndTheRestComesIn)
{
    StartRunningApp();
    MakeFiles();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    const std::string said = Open(m_Dir.File("spline.gsd"));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(said.find("was imported without some of its content"), std::string::npos) << said;
    EXPECT_NE(said.find("1 spline whose points and knots do not make a curve"), std::string::npos) << said;
    // The file arrives as one object on the page, with its elements below it.
    ASSERT_EQ(Objects(), 1u);
    // The square (10 to 60 mm) and the triangle (100 to 150 mm), side by side, and
    // nothing between them where the spline (70 to 90 mm) would be.
    CQV_MivoObject* design = Page()->m_pRoot->m_Children[0];
    std::vector<std::pair<double, double>> spans;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(CQV_MivoObject*)> collect = [&](CQV_MivoObject* o) {
        // Only objects without children are measured; a group's extents would span its shapes and
        // close the gap looked for below.
        if (o->m_Children.empty() && o->m_PathList.GetSubPathCount() > 0) {
            double l = 0, r = 0, t = 0, b = 0;
            o->GetExtents(&l, &r, &t, &b);
            spans.emplace_back(l, r);
        }
        for (CQV_MivoObject* child : o->m_Children)
            collect(child);
    };
    collect(design);
    ASSERT_EQ(spans.size(), 2u) << Design(true);
    // Pairs sort by their left edge, so the square comes first whatever order the shapes were
    // added in.
    std::sort(spans.begin(), spans.end());
    // The square's width stands for 50 mm, so the checks need no page scale: the triangle is 50 mm
    // wide too, and the gap of 100 - 60 = 40 mm is 0.8 of that.
    const double width = spans[0].second - spans[0].first;
    ASSERT_GT(width, 0);
    EXPECT_NEAR(spans[1].second - spans[1].first, width, 1e-3 * width);
    EXPECT_NEAR(spans[1].first - spans[0].second, 0.8 * width, 1e-3 * width) << "the gap of 40 mm";
}

TEST_F(MainWindowCuttingFormats, ThreeColourBlocksKeepTheirFirstStitchesAndNoPointAtTheOrigin)
{
    StartRunningApp();
    MakeFiles();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Open(m_Dir.File("blocks.dst")), "");
    ASSERT_EQ(Objects(), 1u);
    // Each block a shape in its thread's colour, as the header names them.
    std::vector<uint32_t> colours;
    int points = 0;
    // The limits start inside out, so the first shape found sets all four.
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    std::function<void(CQV_MivoObject*)> collect = [&](CQV_MivoObject* o) {
        if (o->m_Children.empty() && o->m_PathList.GetSubPathCount() > 0) {
            const uint32_t bgr = o->m_StrokeColor.GetPackedRgb();
            // Swaps the lowest and the third byte to compare with colours written red first:
            // 0x5A28C8 becomes 0xC8285A.
            colours.push_back((bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu));
            points += int(o->CountPoints(false));
            double l = 0, r = 0, t = 0, b = 0;
            o->GetExtents(&l, &r, &t, &b);
            left = std::min(left, l), right = std::max(right, r), top = std::min(top, t), bottom = std::max(bottom, b);
        }
        for (CQV_MivoObject* child : o->m_Children)
            collect(child);
    };
    collect(Page()->m_pRoot->m_Children[0]);
    // Sorted to match the ascending list below, so the colours are checked as a set and not by
    // block.
    std::sort(colours.begin(), colours.end());
    // make_stitches.py's thread colours of blocks 0, 1 and 2.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x12DE88u, 0xC8285Au, 0xED83F1u})) << Design(true);
    // The first block runs from its first stitch (3 points), the others from where the
    // needle stands (4 each): no stitch was taken for a jump.
    EXPECT_EQ(points, 3 + 4 + 4) << Design(true);
    // The stitches cover 1 by 3 mm: a point at the origin, 10 mm off, would widen it.
    const double mm = 96.0 / 25.4;
    // From (100, 100) in tenths of a millimetre a block steps 10 across, 10 along and 10 back,
    // ending 10 further on. Three blocks therefore span 100 to 110 one way and 100 to 130 the
    // other.
    EXPECT_NEAR(right - left, 1 * mm, 0.01 * mm) << Design(true);
    EXPECT_NEAR(bottom - top, 3 * mm, 0.01 * mm) << Design(true);
}

// A design whose header counts more stitches than its data holds, as a file cut short
// is: the stitches it holds come in, and the message says how many were not there.
TEST_F(MainWindowCuttingFormats, AStitchFileCutShortBringsInTheStitchesItHoldsAndSaysSo)
{
    StartRunningApp();
    MakeFiles();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    // Counts a single design, because the three files opened below pile up on one page as children
    // 0, 1 and 2.
    auto points = [&](CQV_MivoObject* design) {
        int n = 0;
        std::function<void(CQV_MivoObject*)> collect = [&](CQV_MivoObject* o) {
            if (o->m_Children.empty() && o->m_PathList.GetSubPathCount() > 0)
                n += int(o->CountPoints(false));
            for (CQV_MivoObject* child : o->m_Children)
                collect(child);
        };
        collect(design);
        return n;
    };
    // The undamaged file opens without a message, and its point count is the measure for the two
    // damaged ones.
    EXPECT_EQ(Open(m_Dir.File("whole.hus")), "");
    ASSERT_EQ(Objects(), 1u);
    const int whole = points(Page()->m_pRoot->m_Children[0]);
    // The design has 300 stitches in its first block and 9 in its second; a lower count would make
    // the comparisons below mean little.
    ASSERT_GT(whole, 300);

    std::string said = Open(m_Dir.File("counted.hus"));
    ASSERT_EQ(Objects(), 2u);
    EXPECT_NE(said.find("counted.hus\" was imported without some of its content"), std::string::npos) << said;
    // The header was raised by 40 and the streams left alone, so the number in the message is
    // known exactly.
    EXPECT_NE(said.find("40 stitches the header counts past where the file ends (it is cut short"), std::string::npos)
        << said;
    // Every stitch the streams hold, and none made of the zeros past their end.
    EXPECT_EQ(points(Page()->m_pRoot->m_Children[1]), whole) << Design(true);

    said = Open(m_Dir.File("cut.hus"));
    ASSERT_EQ(Objects(), 3u) << said;
    // No number is expected here: the cut leaves three quarters of the last compressed stream, and
    // how many stitches that yields is not worked out by the test. Hence also the loose range,
    // more than none and fewer than the whole.
    EXPECT_NE(said.find("past where the file ends (it is cut short"), std::string::npos) << said;
    const int cut = points(Page()->m_pRoot->m_Children[2]);
    EXPECT_GT(cut, 0);
    EXPECT_LT(cut, whole);
}

}  // namespace open_types
