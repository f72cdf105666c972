// The batch FCM window of the running program, opened by its command: SVG files
// written by cairo and by hand, dropped as a folder, become FCM files that the
// program's own FCM reader and an independent reader of the layout read back with
// the source's outlines; a cancel mid-batch leaves only whole files; an archive entry
// leading outside its folder writes nothing outside; equal output names are listed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/files/machine/CQV_MivoObjectImporterFcm.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MainWindowSteps_p.h"
#include "tests/app/ui/ProgressWindow_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace main_window_batch_fcm {

namespace fs = std::filesystem;

// RunWindow looks the window up by this name twice: to wait for it to open and to tell when it has
// gone.
constexpr const char* kBatchWindow = "CQVNS_MivoBatchFcmWindowController";

// The Python scripts are read from the source tree, so the tests do not depend on the folder they
// are started in.
std::string Script(const char* name)
{
    return std::string(MIVORA_SOURCE_DIR) + "/tests/app/ui/" + name;
}

// Gives the paths relative to the folder, with subfolders included. Directory iteration has no
// fixed order, so the list is sorted and can be compared with a written-out one. A folder that
// cannot be opened gives an empty list, and empty folders do not show.
std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file())
            out.push_back(fs::relative(e.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

// Drag enter, then drop, of the paths on the window's drop view.
void Drop(QWidget* window, const std::vector<std::string>& paths)
{
    QWidget* view = window->findChild<QWidget*>("uDrp");
    // A failed ASSERT leaves only this function; the caller's act goes on and fails at its next
    // check.
    ASSERT_NE(view, nullptr);
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
    // The events keep just a pointer to this data. It may live on the stack because sendEvent
    // returns after the view has handled the event.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(view->width() / 2, view->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    // A view that refuses the drag gets no drop, as with a real drag.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
}

void SetCheck(QWidget* w, const char* name, bool on)
{
    auto* box = w->findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    // A click toggles the box and emits its signals as a user's would, so it is made only when the
    // state differs from the one wanted.
    if (box->isChecked() != on)
        box->click();
}

// What both readers make of one result.
struct Outline {
    // True only when the script ended with status 0 and all seven numbers were read; until then
    // the numbers mean nothing.
    bool read = false;
    int paths = 0;
    double width = 0, height = 0, pointsWidth = 0, pointsHeight = 0, sourceWidth = 0, sourceHeight = 0;
    std::string said;
};

// The script answers with seven numbers in the order they are extracted below. Whatever it printed
// stays in `said`, so a failed run can show its own words in the test's message.
Outline ReadIndependently(const std::string& source, const std::string& result)
{
    Outline o;
    int status = 0;
    o.said = mivora_test::RunCommand(
        "/usr/bin/python3 '" + Script("batch_fcm_read.py") + "' '" + source + "' '" + result + "'", &status);
    std::istringstream in(o.said);
    in >> o.paths >> o.width >> o.height >> o.pointsWidth >> o.pointsHeight >> o.sourceWidth >> o.sourceHeight;
    // A failed extraction leaves the stream failed, so one check after the last number covers all
    // seven.
    o.read = status == 0 && !in.fail();
    return o;
}

class MainWindowBatchFcm : public mivora_test::MainWindowDesignTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The output folder must exist before a test queues it
        // as the panel's answer.
        MainWindowDesignTest::SetUp();
        m_Out = m_Dir.File("out");
        fs::create_directories(m_Out);
    }
    // 'mFCM', then `act` in the window, then Close.
    void RunWindow(const std::function<void(QWidget*)>& act, mivora_test::WindowSteps* pMore = nullptr)
    {
        mivora_test::WindowSteps own;
        // A test that needs further steps while the window is open passes its own object, so that
        // its act can add to it.
        mivora_test::WindowSteps& steps = pMore ? *pMore : own;
        bool acted = false;
        steps.Add(kBatchWindow, [] { return mivora_test::VisibleWindowNamed(kBatchWindow); }, [&](QWidget* w) {
            act(w);
            // Without this flag the wait below would end at once, because before the window opens
            // there is no visible window either.
            acted = true;
            mivora_test::ClickShown(w, "bCancel");
        });
        QV_SendMainMenuCommand(QV_FourCC("mFCM"));
        EXPECT_TRUE(mivora_test::PumpUntil([&] { return acted && !mivora_test::VisibleWindowNamed(kBatchWindow); }))
            << steps.Waiting();
        // The steps hold references to act and acted, and a caller's object outlives this call, so
        // they are stopped before those locals go.
        steps.Stop();
    }
    // The output folder chosen with its button, then the drop.
    void ChooseAndDrop(QWidget* w, const std::vector<std::string>& paths)
    {
        // The answer is queued before the click, since the panel takes it when the button opens
        // it.
        m_Panels.Queue({m_Out});
        mivora_test::ClickShown(w, "bOut");
        Drop(w, paths);
    }
    // Returns the folder even when the script fails: ASSERT cannot be used in a function that
    // returns a value, so the failure is recorded and the test goes on.
    std::string Sources()
    {
        const std::string folder = m_Dir.File("src");
        int status = 0;
        const std::string said = mivora_test::RunCommand(
            "/usr/bin/python3 '" + Script("batch_fcm_sources.py") + "' '" + folder + "'", &status);
        EXPECT_EQ(status, 0) << said;
        return folder;
    }

    // Each test gets a new fixture and so its own folder; no test sees another's results.
    mivora_test::TempDir m_Dir;
    std::string m_Out;
};

TEST_F(MainWindowBatchFcm, WindowShowsItsControlsInWordsAndRemembersTheChecks)
{
    StartRunningApp();
    std::string shot;
    RunWindow([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Batch Export FCM");
        EXPECT_FALSE(w->findChild<QCheckBox*>("cSub")->isChecked());
        EXPECT_FALSE(w->findChild<QCheckBox*>("cStr")->isChecked());
        EXPECT_FALSE(w->findChild<QProgressBar*>("pbEx")->isVisible());
        EXPECT_FALSE(w->findChild<QLabel*>("sSta")->isVisible());
        EXPECT_FALSE(w->findChild<QLabel*>("sNum")->isVisible());
        // The output folder starts as the Desktop folder.
        EXPECT_NE(w->findChild<QLabel*>("sOut")->text().toStdString().find("Desktop"), std::string::npos);
        // Hidden labels may be empty, and sOut is left out because its text is checked above.
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->isVisible() && label->objectName() != "sOut")
                EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        // Four characters at least, so a button with an empty caption or a lone symbol fails.
        for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
            EXPECT_GE(button->text().size(), 4) << button->objectName().toStdString();
        shot = m_Dir.File("batch.png");
        EXPECT_TRUE(w->grab().save(QString::fromStdString(shot)));
        // The extra picture is written only when the variable names a folder.
        if (const char* keep = std::getenv("MIVORA_TEST_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(keep) + "/batch_fcm_window.png"));
        SetCheck(w, "cSub", true);
        SetCheck(w, "cStr", true);
    });
    EXPECT_TRUE(fs::file_size(shot) > 1000);
    // Opened again, the window shows the checks as they were left.
    RunWindow([&](QWidget* w) {
        EXPECT_TRUE(w->findChild<QCheckBox*>("cSub")->isChecked());
        EXPECT_TRUE(w->findChild<QCheckBox*>("cStr")->isChecked());
        // Both checks are switched off again, which leaves the remembered state as the first
        // opening found it.
        SetCheck(w, "cSub", false);
        SetCheck(w, "cStr", false);
    });
}

TEST_F(MainWindowBatchFcm, TwentySvgFilesBecomeFcmFilesWithTheirOutlines)
{
    StartRunningApp();
    const std::string src = Sources();
    RunWindow([&](QWidget* w) {
        SetCheck(w, "cStr", false);
        ChooseAndDrop(w, {src});
        EXPECT_TRUE(w->findChild<QProgressBar*>("pbEx")->isVisible());
        // Read straight after the drop with no pumping between, so the test relies on the whole
        // batch running inside the drop event.
        EXPECT_EQ(w->findChild<QLabel*>("sSta")->text().toStdString(), "Done");
    });
    ExpectNoMessages();
    std::vector<std::string> expected;
    // Only the last extension is replaced, so a.b.svg gives a.b.fcm. The list keeps the order of
    // the source names, which must also be the order of the results: a.k.svg beside a.svg would
    // break that, as a.k.svg sorts before a.svg but a.fcm before a.k.fcm.
    for (const std::string& name : FilesBelow(src))
        expected.push_back(fs::path(name).replace_extension(".fcm").string());
    // Also keeps the comparison below from passing with two empty lists.
    ASSERT_EQ(expected.size(), 20u);
    EXPECT_EQ(FilesBelow(m_Out), expected);
    // The name with two dots keeps its first one.
    EXPECT_TRUE(fs::exists(m_Out + "/a.b.fcm"));
    for (const std::string& name : FilesBelow(src)) {
        SCOPED_TRACE(name);
        const std::string result = m_Out + "/" + fs::path(name).replace_extension(".fcm").string();
        const Outline seen = ReadIndependently(src + "/" + name, result);
        ASSERT_TRUE(seen.read) << seen.said;
        CQV_MivoObjectImporterFcm importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(result.c_str()), 0));
        ASSERT_TRUE(tree);
        int paths = 0;
        // The limits start inverted, so the first point visited replaces all four.
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        // A std::function because the walk calls itself by name. It counts the sub-paths of groups
        // as well as leaves.
        std::function<void(const CQV_MivoObject*)> walk = [&](const CQV_MivoObject* o) {
            for (int64_t i = 0; i < o->m_PathList.GetSubPathCount(); ++i) {
                ++paths;
                for (const CQV_MivoPoint* p : o->m_PathList.GetSubPath(i)->m_Points) {
                    minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
                    minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
                }
            }
            for (const CQV_MivoObject* c : o->m_Children)
                walk(c);
        };
        walk(tree.get());
        // Both readers see the same paths, and the piece has the source's proportions.
        EXPECT_EQ(paths, seen.paths);
        ASSERT_GT(seen.height, 0);
        ASSERT_GT(seen.sourceHeight, 0);
        // Proportions are compared, not sizes, with a tolerance of 3 percent of the source's: for
        // a 100 by 50 source the ratio is 2 and 1.94 to 2.06 passes.
        EXPECT_NEAR(seen.width / seen.height, seen.sourceWidth / seen.sourceHeight,
                    0.03 * seen.sourceWidth / seen.sourceHeight);
        // The program's reader finds the points where the independent one does.
        ASSERT_GT(seen.pointsHeight, 0);
        // Dividing width by height cancels scale and offset, so the two readers may use different
        // units and origins. The tolerance here is 1 percent.
        const double ratio = seen.pointsWidth / seen.pointsHeight;
        EXPECT_NEAR((maxX - minX) / (maxY - minY), ratio, 0.01 * ratio);
    }
}

TEST_F(MainWindowBatchFcm, FolderChoicesMirrorAndAnEqualNameIsListedNotWrittenOver)
{
    StartRunningApp();
    const std::string src = m_Dir.File("tree");
    // The page stays 100 by 50 and only the rectangle's width varies, so a result's proportions
    // tell which source it came from: width 100 gives 2.0, width 40 gives 0.8.
    const char* kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect x="0" y="0" width="%d" height="50"/></svg>)";
    auto write = [&](const std::string& rel, int width) {
        fs::create_directories(fs::path(src + "/" + rel).parent_path());
        char text[256];
        snprintf(text, sizeof text, kDrawing, width);
        std::ofstream(src + "/" + rel) << text;
    };
    write("top.svg", 100);
    write("x/a.svg", 100);
    write("x/y/z.svg", 80);
    write("y/a.svg", 40);
    // `subfolders` sets cSub and `keep` sets cStr. `written` must be in sorted order, as
    // FilesBelow returns it. `listed` counts message boxes, not files.
    struct Case {
        const char* name;
        bool subfolders, keep;
        std::vector<std::string> written;
        size_t listed;
    };
    const Case cases[] = {
        {"own files only", false, false, {"top.fcm"}, 0},
        {"subfolders mirrored", true, true, {"top.fcm", "x/a.fcm", "x/y/z.fcm", "y/a.fcm"}, 0},
        {"subfolders flat, second a.svg listed", true, false, {"a.fcm", "top.fcm", "z.fcm"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so files and messages of the case before would otherwise be
        // counted in this one.
        fs::remove_all(m_Out);
        fs::create_directories(m_Out);
        m_Boxes.ClearShown();
        RunWindow([&](QWidget* w) {
            SetCheck(w, "cSub", c.subfolders);
            SetCheck(w, "cStr", c.keep);
            ChooseAndDrop(w, {src});
        });
        EXPECT_EQ(FilesBelow(m_Out), c.written);
        EXPECT_EQ(m_Boxes.GetCount(), c.listed);
        if (c.listed) {
            const std::string text = m_Boxes.GetShown()[0].text;
            EXPECT_NE(text.find("3 of 4 files were converted"), std::string::npos) << text;
            EXPECT_NE(text.find("a.svg: an earlier file of this batch already has that FCM name"), std::string::npos)
                << text;
            // The first a.svg's result stays: the x/a.svg drawing is the wider one.
            const Outline first = ReadIndependently(src + "/x/a.svg", m_Out + "/a.fcm");
            ASSERT_TRUE(first.read) << first.said;
            // The later y/a.svg would give 40 / 50 = 0.8, far outside the tolerance.
            EXPECT_NEAR(first.width / first.height, 2.0, 0.05);
        }
    }
}

TEST_F(MainWindowBatchFcm, CancelMidBatchLeavesOnlyWholeFiles)
{
    StartRunningApp();
    const std::string src = Sources();
    // A drawing large enough that the run is still in it when Cancel is clicked.
    {
        // The name places the drawing: '.' sorts before '0', so a.b.svg comes ahead of it. The
        // enclosing block closes the stream, so the file is complete before the drop.
        std::ofstream big(src + "/a0big.svg");
        big << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">)";
        // The rectangles stay on the page, reaching at most 996 + 3 = 999 across and 990 + 2 = 992
        // down. No two coincide, because the pair of remainders repeats only after 997 * 991
        // steps, far more than 60000.
        for (int i = 0; i < 60000; ++i)
            big << "<rect x=\"" << (i % 997) << "\" y=\"" << (i * 7 % 991) << "\" width=\"3\" height=\"2\"/>";
        big << "</svg>";
    }
    bool cancelled = false;
    mivora_test::WindowSteps steps;
    RunWindow(
        [&](QWidget* w) {
            // Added before the drop, because the drop returns only when the batch has ended; the
            // step has to be waiting already to click Cancel during the run.
            steps.Add("progress", [] { return static_cast<QWidget*>(mivora_test::ProgressWindowCancel()); },
                      [&](QWidget* cancel) {
                          static_cast<QPushButton*>(cancel)->click();
                          cancelled = true;
                      });
            SetCheck(w, "cStr", false);
            ChooseAndDrop(w, {src});
        },
        &steps);
    // Shows that the click really happened; otherwise the checks below would say nothing about
    // cancelling.
    EXPECT_TRUE(cancelled);
    const std::vector<std::string> written = FilesBelow(m_Out);
    // The big drawing comes second and stops the run: at most the first file is there.
    EXPECT_LE(written.size(), 1u);
    for (const std::string& name : written) {
        EXPECT_EQ(fs::path(name).extension(), ".fcm") << name;
        // A result cut short would not read back, so a successful read is the test of a whole
        // file.
        const Outline seen = ReadIndependently(src + "/" + fs::path(name).replace_extension(".svg").string(),
                                               m_Out + "/" + name);
        EXPECT_TRUE(seen.read) << name << ": " << seen.said;
    }
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("The batch was cancelled"), std::string::npos);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("hand09.svg: the batch was cancelled before it."), std::string::npos);
}

TEST_F(MainWindowBatchFcm, ArchiveEntriesLeadingOutsideAreRefusedAndEachDropUnpacksAfresh)
{
    StartRunningApp();
    const std::string zip = m_Dir.File("designs.zip");
    // Rewrites the archive at the same path with a rectangle of the given width. The entry names
    // are stored as written: one climbs out from behind an ordinary folder name, the other starts
    // with "..", so looking at the start of a name alone would not catch both.
    auto pack = [&](int width) {
        std::ostringstream py;
        py << "import zipfile\n"
           << "z = zipfile.ZipFile('" << zip << "', 'w')\n"
           << "d = '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
           << "<rect width=\"" << width << "\" height=\"50\"/></svg>'\n"
           << "z.writestr('svgcuts_set/ok.svg', d)\n"
           << "z.writestr('svgcuts_set/../../x.svg', d)\n"
           << "z.writestr('../x.svg', d)\n"
           << "z.close()\n";
        // The temporary stream closes at the end of this statement, so the script is complete when
        // Python runs it.
        std::ofstream(m_Dir.File("pack.py")) << py.str();
        int status = 0;
        const std::string said = mivora_test::RunCommand("/usr/bin/python3 '" + m_Dir.File("pack.py") + "'", &status);
        ASSERT_EQ(status, 0) << said;
    };
    pack(100);
    RunWindow([&](QWidget* w) {
        SetCheck(w, "cStr", false);
        ChooseAndDrop(w, {zip});
    });
    // The exact list also shows that neither x.svg entry was converted into the output folder.
    EXPECT_EQ(FilesBelow(m_Out), std::vector<std::string>{"ok.fcm"});
    // Nothing reached the folders around the output or the archive.
    EXPECT_FALSE(fs::exists(m_Dir.File("x.svg")));
    EXPECT_FALSE(fs::exists(m_Dir.File("x.fcm")));
    EXPECT_FALSE(fs::exists(m_Home.path + "/x.svg"));
    ASSERT_EQ(m_Boxes.GetCount(), 1u);
    EXPECT_NE(m_Boxes.GetShown()[0].text.find("left out because their names lead outside"), std::string::npos)
        << m_Boxes.GetShown()[0].text;
    // A second drop of the changed archive converts its new contents.
    pack(25);
    m_Boxes.ClearShown();
    RunWindow([&](QWidget* w) {
        SetCheck(w, "cStr", false);
        ChooseAndDrop(w, {zip});
    });
    // The reader script needs a source file on disk, so the drawing packed the second time is
    // written out once more here.
    std::ofstream(m_Dir.File("narrow.svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="25" height="50"/></svg>)";
    const Outline second = ReadIndependently(m_Dir.File("narrow.svg"), m_Out + "/ok.fcm");
    ASSERT_TRUE(second.read) << second.said;
    // 25 / 50 = 0.5, where the first drop's drawing gave 100 / 50 = 2. The first ok.fcm was still
    // in the folder, so this also shows that a later batch replaces an earlier batch's file.
    EXPECT_NEAR(second.width / second.height, 0.5, 0.03);
}

} // namespace main_window_batch_fcm
