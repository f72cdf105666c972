// Files imported by their extension through File > Import and by dropping them on
// the window: each lands on the current page as one undo step, and a file of the
// wrong kind is refused with a message and leaves the page as it was.

#include <gtest/gtest.h>

#include <cairo.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/files/export/CQV_MivoObjectExporter.h"
#include "app/files/export/CQV_MivoObjectExporterPlt.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "tests/app/ui/WorkspacePageTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/ScriptedFileDialogs.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::ScriptedFileDialogs;
using mivora_test::ScriptedMessageBoxes;

using mivora_test::FolderNames;

namespace {

// Drives the workspace's import, export and unpack calls in the test process and compares the
// page, the undo steps, the message boxes and the files on disk before and after. This subclass
// replaces dialogs with recorded answers and can hold a worker back, so that a progress window is
// certain to appear. The fixtures add file helpers and a queued action that plays the user while a
// call blocks. That action must be posted before the call, and a worker told to wait for Cancel
// needs one that cancels. Message boxes are scripted for the scope in which they are counted.
class ImportingWorkspace : public CQV_MivoWorkspaceDialog {
public:
    // The body runs before the base destructor, so the data list is deleted while the workspace it
    // belongs to is still whole.
    ~ImportingWorkspace() override { Mivo_DeleteDataList(nullptr); }
    int64_t RunImportPdfDialog(const CQV_Path& path, int64_t pageCount) override
    {
        // Notes the path and page count in place of opening the window. Nothing is placed, so a
        // test can tell this route from a direct import by the page staying empty.
        m_PdfDialogs.push_back({path.GetPathString(), pageCount});
        return 0;
    }
    int64_t RunExportPltOptions(CQV_MivoObjectExporterOptions* pOptions) override
    {
        // One test fills in the real dialog; the others take the prepared answer and look at the
        // count of runs.
        if (m_bShippedPltOptions)
            return CQV_MivoWorkspaceDialog::RunExportPltOptions(pOptions);
        m_nPltOptionRuns += pOptions ? 1 : 0;
        return int64_t(m_nPltAnswer);
    }
    // Stands for a reader busy with a large file: it gives its tree only once the
    // user has cancelled, or after a while.
    CQV_MivoObject* ReadImportTree(const CQV_Path& path, MIVO_IMPORTER_KIND kind, bool* pMissing,
                                   CQV_MivoProgress& progress) override
    {
        if (m_bReadUntilCancelled) {
            // Looks at the flag every 5 ms and has no time limit, so a test that sets the switch
            // has to make sure that Cancel is pressed.
            while (!progress.m_bCancelled)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (m_nSlowReadMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_nSlowReadMs));
        }
        // The shipped reader still runs after the wait, with the same progress object. In a
        // cancelled run it therefore starts with the flag already set.
        CQV_MivoObject* tree = CQV_MivoWorkspaceDialog::ReadImportTree(path, kind, pMissing, progress);
        // Noted after the reader returns, so the time until the import call comes back can be
        // measured without the reading itself.
        m_ReadEnded = std::chrono::steady_clock::now();
        return tree;
    }
    // The same for the plotter writer and the zip unpacker; the unpacker leaves a
    // half-written file behind before it gives up, as a real one would.
    bool WritePltOnWorker(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                          CQV_MivoObjectExporterOptions* pOptions, CQV_MivoProgress& progress) override
    {
        WaitLikeABusyWorker(progress);
        return CQV_MivoWorkspaceDialog::WritePltOnWorker(pDocument, pPage, path, pOptions, progress);
    }
    bool UnpackZipOnWorker(const CQV_Path& path, const std::string& root, uint64_t listedBytes,
                           CQV_MivoProgress& progress) override
    {
        if (m_bReadUntilCancelled) {
            std::filesystem::create_directories(root);
            // The stream is a temporary that is closed at the end of the statement, so the partial
            // file is on disk before the wait begins and a cancelled unpack has something to clear
            // away.
            std::ofstream(root + "/partial.svg") << "<svg";
        }
        WaitLikeABusyWorker(progress);
        return CQV_MivoWorkspaceDialog::UnpackZipOnWorker(path, root, listedBytes, progress);
    }
    // Delays a worker before its real work. Waiting for Cancel goes before the fixed delay, and
    // with neither switch set it returns at once.
    void WaitLikeABusyWorker(CQV_MivoProgress& progress)
    {
        if (m_bReadUntilCancelled) {
            while (!progress.m_bCancelled)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (m_nSlowReadMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_nSlowReadMs));
        }
    }
    // Applies to reading, plotter writing and unpacking alike. It has to be cleared before a run
    // that is meant to finish.
    bool m_bReadUntilCancelled = false;
    // Milliseconds to wait before the real work; ignored while m_bReadUntilCancelled is set.
    int m_nSlowReadMs = 0;
    std::chrono::steady_clock::time_point m_ReadEnded;
    // Path and page count of each PDF handed to the page window, in the order of the calls.
    std::vector<std::pair<std::string, int64_t>> m_PdfDialogs;
    int64_t m_nPltOptionRuns = 0;
    uint64_t m_nPltAnswer = QV_RESULT_OK;
    // The options dialog itself runs, for the user to fill.
    bool m_bShippedPltOptions = false;
};

std::string Fixture(const char* pRelative) { return MivoraTestPath(pRelative); }
CQV_MivoObject* NewRectangle(double w, double h);

class WorkspaceImportTest : public mivora_test::WorkspacePageTest<ImportingWorkspace> {
protected:
    // Direct children of the page's root, so a group with many shapes counts as one.
    size_t Layers() const { return m_pPage->m_pRoot->m_Children.size(); }
    int64_t UndoSteps() { return m_Workspace.GetCurrentUndoManager()->GetActionCount(); }
    // A copy of a fixture under another name.
    std::string CopyAs(const std::string& from, const char* pName)
    {
        const std::string to = m_Home.path + "/" + pName;
        // Overwrites, because the same name is used again when a test goes from importing to
        // dropping.
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }

    // The user, once the progress window is up: does what is asked and maybe cancels.
    // Answers whether the window was seen.
    std::shared_ptr<bool> WhenProgressShows(bool cancel, std::function<void()> meanwhile = {})
    {
        // Shared with the queued action, so the flag stays valid for whichever of the two lives
        // longer.
        auto saw = std::make_shared<bool>(false);
        // Only posts the action. It runs when the import or export that follows turns the event
        // loop, which is while its progress window should be up. If there is no window at that
        // moment the answer stays false, and neither the extra work nor Cancel is done.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, saw, cancel, meanwhile] {
                *saw = m_Workspace.m_pWorkerProgress != nullptr;
                // Comes before Cancel, so a time noted here is the start of the cancellation.
                if (*saw && meanwhile)
                    meanwhile();
                // The same command the window gets for its Cancel button, sent without a click.
                if (*saw && cancel)
                    m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
            },
            Qt::QueuedConnection);
        return saw;
    }
    static std::string ReadAll(const std::string& path)
    {
        // Read as bytes, so files can be compared exactly. A file that cannot be opened gives an
        // empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

};

struct ImportCase {
    // Path of the source file, relative to what MivoraTestPath resolves.
    const char* fixture;
    const char* name; // the name it is imported under (extension in any case)
};

// One fixture of every kind the import reads.
const ImportCase kReadableImports[] = {
    {"tests/app/files/data/svg/shapes.svg", "shapes.svg"},
    {"tests/app/files/data/svg/paths.svg", "PATHS.SVG"},
    {"tests/fuzz/corpus/pdf/forms_shading_image.pdf", "one_page.pdf"},
    {"tests/app/files/data/eps/cairo_shapes.eps", "shapes.eps"},
    {"tests/app/files/data/eps/ai_compound.ai", "compound.Ai"},
    {"tests/fuzz/corpus/dxf/seed-entities.dxf", "entities.dxf"},
    {"tests/fuzz/corpus/plt/seed-triangle.plt", "triangle.plt"},
    {"tests/fuzz/corpus/gsd/seed-mixed.gsd", "mixed.gsd"},
    {"tests/fuzz/corpus/wpc/seed-group.wpc", "group.WPC"},
    {"tests/fuzz/corpus/pes/seed-two-colours.pes", "two.pes"},
    {"tests/fuzz/corpus/dst/seed-two-blocks.dst", "two.dst"},
    {"tests/fuzz/corpus/jef/seed-two-colours.jef", "two.jef"},
    {"tests/fuzz/corpus/exp/seed-mixed.exp", "mixed.exp"},
    {"tests/fuzz/corpus/sew/seed-two-colours.sew", "two.sew"},
    {"tests/fuzz/corpus/hus/seed-two-colours.hus", "two.hus"},
    {"tests/fuzz/corpus/vip/seed-two-colours.vip", "two.vip"},
    {"tests/fuzz/corpus/xxx/seed-control-pairs.xxx", "pairs.xxx"},
    {"tests/fuzz/corpus/pes/seed-pec.pes", "bare.pec"},
    {"tests/fuzz/corpus/package/seed-objects.mivo", "squares.mivo"},
    // Long zigzag stitches, and a header past the old 500-byte scan (refused before).
    {"tests/app/files/data/corpus/stitches/long_zigzag.pes", "zigzag.pes"},
    {"tests/app/files/data/corpus/stitches/long_header.pes", "long_header.pes"},
    {"tests/app/ui/data/mat_page.png", "mat_page.png"},
};

// The page is not emptied between files, so the 22 fixtures, imported and then dropped, pile up to
// 44 objects. Each round is compared with the counts taken just before it.
TEST_F(WorkspaceImportTest, EachReadableKindLandsOnThePageAsOneUndoStep)
{
    const auto& cases = kReadableImports;
    ScriptedMessageBoxes boxes;
    for (const bool dropped : {false, true}) {
        for (const ImportCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dropped ? " dropped" : " imported"));
            const std::string path = CopyAs(Fixture(c.fixture), c.name);
            const size_t layers = Layers();
            const int64_t steps = UndoSteps();
            // The two entry points under test: a drop on the window and a file picked in the menu.
            // Both have to give the same result for a file of the table.
            const bool done = dropped ? m_Workspace.OpenDroppedFile(CQV_Path(path.c_str()))
                                      : m_Workspace.DispatchChosenImport(CQV_Path(path.c_str()));
            EXPECT_TRUE(done);
            // Stops here on failure, since the lines below take the last child.
            ASSERT_EQ(Layers(), layers + 1);
            EXPECT_EQ(UndoSteps(), steps + 1);
            // The new object is the selection.
            EXPECT_TRUE(m_pPage->m_pRoot->m_Children.back()->m_Selected);
            // The object added in the round before must have lost its selection. In the very first
            // round there is none to look at.
            if (layers > 0) {
                EXPECT_FALSE(m_pPage->m_pRoot->m_Children[layers - 1]->m_Selected);
            }
        }
    }
    // One scripted set of boxes spans both rounds, so a message for any file of the table shows
    // here.
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// Takes each import back and brings it again, then compares the object with what it was. The
// objects stay on the page after the redo, so the closing loop has a long history to walk back
// through.
TEST_F(WorkspaceImportTest, EachImportIsUndoneAndRedoneAsItWas)
{
    ScriptedMessageBoxes boxes;
    for (const bool dropped : {false, true}) {
        for (const ImportCase& c : kReadableImports) {
            SCOPED_TRACE(std::string(c.name) + (dropped ? " dropped" : " imported"));
            const std::string path = CopyAs(Fixture(c.fixture), c.name);
            const size_t layers = Layers();
            ASSERT_TRUE(dropped ? m_Workspace.OpenDroppedFile(CQV_Path(path.c_str()))
                                : m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
            ASSERT_EQ(Layers(), layers + 1);
            // Copied by value, and the part count with it, because the object itself is taken off
            // the page by the undo.
            const CQV_Rect<double> bounds = m_pPage->m_pRoot->m_Children.back()->m_Bounds;
            const size_t parts = m_pPage->m_pRoot->m_Children.back()->m_Children.size();

            m_Workspace.Undo();
            EXPECT_EQ(Layers(), layers);
            m_Workspace.Redo();
            ASSERT_EQ(Layers(), layers + 1);
            // Fetched again from the page: the redo may have built another object, so a pointer
            // from before the undo must not be used.
            const CQV_MivoObject* back = m_pPage->m_pRoot->m_Children.back();
            EXPECT_NEAR(back->m_Bounds.left, bounds.left, 1e-6);
            EXPECT_NEAR(back->m_Bounds.top, bounds.top, 1e-6);
            EXPECT_NEAR(back->m_Bounds.right, bounds.right, 1e-6);
            EXPECT_NEAR(back->m_Bounds.bottom, bounds.bottom, 1e-6);
            EXPECT_EQ(back->m_Children.size(), parts);
        }
    }
    // Every step goes back to an empty page.
    while (m_Workspace.GetCurrentUndoManager()->GetUndoAction())
        m_Workspace.Undo();
    // The loop ends when no action is left to undo, so an object still here would be one that no
    // step accounts for.
    EXPECT_EQ(Layers(), 0u);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(WorkspaceImportTest, AStepThatCannotBeReadBackIsReportedOnUndo)
{
    // Without the undo format the step's record stays empty.
    g_MivoNewUndoFormat = nullptr;
    const std::string path = CopyAs(Fixture("tests/app/files/data/svg/shapes.svg"), "shapes.svg");
    // The import itself succeeds and its step is counted. The lack of a record shows only when the
    // step is to be undone.
    ASSERT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
    ASSERT_EQ(UndoSteps(), 1);
    ScriptedMessageBoxes boxes;
    m_Workspace.Undo();
    // The failed undo leaves the design on the page, so the user loses nothing by trying.
    EXPECT_EQ(Layers(), 1u);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, "The change could not be undone.");
    // Nothing to undo says nothing.
    m_Workspace.Redo();
    EXPECT_EQ(boxes.GetCount(), 1u);
}

TEST_F(WorkspaceImportTest, WrongKindIsRefusedWithAMessageAndNothingChanges)
{
    const std::string svg = Fixture("tests/app/files/data/svg/shapes.svg");
    struct RefusedCase {
        std::string path;
        const char* expectedText;
    };
    // Most rows are the same SVG under another extension. The reader is chosen by the name, so a
    // valid drawing reaches a reader that cannot make sense of it. The expected text tells an
    // unknown kind from a file that was read and refused.
    const RefusedCase cases[] = {
        {CopyAs(svg, "drawing.pdf"), "could not be imported"},
        {CopyAs(svg, "drawing.dxf"), "could not be imported"},
        {CopyAs(svg, "drawing.pes"), "could not be imported"},
        {CopyAs(Fixture("tests/fuzz/corpus/pdf/truncated.pdf"), "truncated.pdf"), "could not be imported"},
        {CopyAs(svg, "drawing.xyz"), "cannot open this kind of file yet"},
        {CopyAs(svg, "drawing.wpc"), "could not be imported"},
        {CopyAs(svg, "drawing.gsd"), "could not be imported"},
        {CopyAs(svg, "drawing.jpg"), "could not be read"},
        {CopyAs(Fixture("tests/fuzz/corpus/package/seed-pattern.mivopat"), "pattern.mivo"), "is damaged"},
    };
    for (const bool dropped : {false, true}) {
        for (const RefusedCase& c : cases) {
            SCOPED_TRACE(c.path + (dropped ? " dropped" : " imported"));
            // New in each round, so the count of one belongs to this file alone.
            ScriptedMessageBoxes boxes;
            const bool done = dropped ? m_Workspace.OpenDroppedFile(CQV_Path(c.path.c_str()))
                                      : m_Workspace.DispatchChosenImport(CQV_Path(c.path.c_str()));
            EXPECT_FALSE(done);
            // Nothing in this test ever succeeds, so the page and the undo list can be compared
            // with zero throughout.
            EXPECT_EQ(Layers(), 0u);
            EXPECT_EQ(UndoSteps(), 0);
            ASSERT_EQ(boxes.GetCount(), 1u);
            EXPECT_EQ(boxes.GetShown()[0].title, "Error");
            EXPECT_NE(boxes.GetShown()[0].text.find(c.expectedText), std::string::npos) << boxes.GetShown()[0].text;
        }
    }
}

// Cut files come in through File > Import only (a drop takes none), a broken one
// with a message and nothing on the page.
TEST_F(WorkspaceImportTest, CutFileImportIsOneUndoStepAndABrokenOneIsTold)
{
    {
        // Confined to this block: the good file must show no box, while each broken one below must
        // show exactly one.
        ScriptedMessageBoxes boxes;
        const std::string path = CopyAs(Fixture("tests/fuzz/corpus/fcm/seed-good.fcm"), "design.FCM");
        ASSERT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
        EXPECT_EQ(Layers(), 1u);
        EXPECT_EQ(UndoSteps(), 1);
        // The design is one object on the page, and its two pieces are that object's children.
        EXPECT_EQ(m_pPage->m_pRoot->m_Children.back()->m_Children.size(), 2u) << "one shape per piece";
        EXPECT_EQ(boxes.GetCount(), 0u);
    }
    for (const char* broken : {"seed-bad_kind2.fcm", "seed-bad_truncated.fcm"}) {
        SCOPED_TRACE(broken);
        ScriptedMessageBoxes boxes;
        // Both broken files are copied to the same name, which the message then has to mention.
        const std::string path = CopyAs(Fixture((std::string("tests/fuzz/corpus/fcm/") + broken).c_str()), "broken.fcm");
        EXPECT_FALSE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
        // Still the one design imported above; a broken file neither adds to it nor takes it away.
        EXPECT_EQ(Layers(), 1u);
        EXPECT_EQ(UndoSteps(), 1);
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_NE(boxes.GetShown()[0].text.find("broken.fcm"), std::string::npos) << boxes.GetShown()[0].text;
    }
}

// These names are declined without a box, unlike the unknown extension in the test before, which
// is answered with a message when dropped. The cut file is among them although the menu would try
// to import one.
TEST_F(WorkspaceImportTest, DropsThatTakeNothingSayNothing)
{
    ScriptedMessageBoxes boxes;
    const std::string svg = Fixture("tests/app/files/data/svg/shapes.svg");
    for (const char* name : {"cut.fcm", "art.art", "noextension"})
        EXPECT_FALSE(m_Workspace.OpenDroppedFile(CQV_Path(CopyAs(svg, name).c_str()))) << name;
    EXPECT_EQ(Layers(), 0u);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(WorkspaceImportTest, LongImportShowsProgressAndCancelLeavesThePageAsItWas)
{
    struct SlowCase {
        const char* fixture;
        const char* name;
        // True: the reader waits for Cancel. False: it takes a fixed time and the import
        // completes.
        bool cancel;
        bool dropped;
    };
    const SlowCase cases[] = {
        {"tests/app/files/data/svg/shapes.svg", "shapes.svg", false, false},
        {"tests/app/files/data/svg/shapes.svg", "shapes.svg", true, false},
        {"tests/app/files/data/eps/ai_compound.ai", "compound.ai", true, true},
        {"tests/fuzz/corpus/fcm/seed-good.fcm", "cut.fcm", false, false},
        {"tests/fuzz/corpus/fcm/seed-good.fcm", "cut.fcm", true, false},
    };
    for (const SlowCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.cancel ? " cancelled" : " finished"));
        ScriptedMessageBoxes boxes;
        // Exactly one of the two delays is active in a round. The 600 ms give the progress window
        // time to come up in the rounds that finish.
        m_Workspace.m_bReadUntilCancelled = c.cancel;
        m_Workspace.m_nSlowReadMs = c.cancel ? 0 : 600;
        const std::string path = CopyAs(Fixture(c.fixture), c.name);
        const size_t layers = Layers();
        const int64_t steps = UndoSteps();
        // The user, once the progress window is up: looks at it and maybe cancels.
        bool sawWindow = false;
        // Posted before the import call because that call blocks until the work is over. The
        // action refers to this round's locals, so it has to run inside the call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                sawWindow = m_Workspace.m_pWorkerProgress != nullptr;
                if (sawWindow && c.cancel)
                    m_Workspace.m_pWorkerProgress->OnCommand(QV_FourCC("not!"), nullptr);
            },
            Qt::QueuedConnection);
        const bool done = c.dropped ? m_Workspace.OpenDroppedFile(CQV_Path(path.c_str()))
                                    : m_Workspace.DispatchChosenImport(CQV_Path(path.c_str()));
        // Counts from the end of the reader and not from the start of the import, so the
        // artificial delay does not enter the one-second limit below.
        const auto closedAfter = std::chrono::steady_clock::now() - m_Workspace.m_ReadEnded;
        EXPECT_TRUE(sawWindow);
        // The pointer has to be cleared when the window closes, as it also serves as the sign that
        // a window is up.
        EXPECT_EQ(m_Workspace.m_pWorkerProgress, nullptr);
        EXPECT_EQ(done, !c.cancel);
        // A finished import adds one object and one step; a cancelled one leaves both counts where
        // they were.
        EXPECT_EQ(Layers(), layers + (c.cancel ? 0 : 1));
        EXPECT_EQ(UndoSteps(), steps + (c.cancel ? 0 : 1));
        EXPECT_LT(closedAfter, std::chrono::seconds(1));
        // Cancelling is no failure to tell.
        EXPECT_EQ(boxes.GetCount(), 0u);
    }
}

// Every failure said only "could not be imported"; each reader's reason is
// told in its words.
TEST_F(WorkspaceImportTest, FailuresSayWhy)
{
    // DXF text goes in pairs of lines, a code and its value. Here the pairs open an entities
    // section and close it at once, so the file is well formed and has nothing to draw.
    const std::string dxfGroups = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    struct FailureCase {
        const char* name;
        // A string and not a plain pointer, because two of the contents contain zero bytes and are
        // given with their lengths, 28 and 43. Built from the literal alone they would end at the
        // first zero.
        std::string text;
        const char* expectedText;
    };
    const FailureCase cases[] = {
        {"binary_cut_short.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECT", 28), "is damaged"},
        {"not_a_drawing.dxf", "<svg xmlns='http://www.w3.org/2000/svg'/>", "is damaged"},
        {"empty.dxf", dxfGroups, "holds nothing that can be imported"},
        {"pen_up_only.plt", "IN;SP1;PU100,100;", "holds nothing that can be imported"},
        {"not_a_design.pes", "#PEQ0001 and nothing else", "is damaged"},
        {"cut_short.mivo", "DMIVO\x01\x00", "is damaged"},
        {"no_design.mivo", std::string("DMIVO\1\0\0\0" "\0\0\0\0\0\0\0\0\0\0\0\0" "\0\0\0\0\0\0" "\0\0\0\0\0\0\0\0\0\0\0\0" "\2\0\0\0", 43),
         "holds nothing that can be imported"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_Home.path + "/" + c.name;
        // Writes the string's full length, zero bytes included, and closes the file before the
        // import opens it.
        std::ofstream(path, std::ios::binary) << c.text;
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
        EXPECT_EQ(Layers(), 0u);
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].title, "Error");
        EXPECT_NE(boxes.GetShown()[0].text.find(c.expectedText), std::string::npos) << boxes.GetShown()[0].text;
        // The reason alone is not enough: the message also has to say which file it is about.
        EXPECT_NE(boxes.GetShown()[0].text.find(c.name), std::string::npos) << boxes.GetShown()[0].text;
    }
}

// What a reader left out was never told: the rest comes in and one message
// says what is missing.
TEST_F(WorkspaceImportTest, PartialImportTellsOnceWhatWasLeftOut)
{
    // One text entity as code and value pairs: layer 0, placed at 0,0, height 1, with the content
    // "label".
    const std::string text = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nlabel\n";
    // The text goes in twice, which is where the count of 2 in the message comes from. The circle
    // gives the import something to place, so the result is partial and not empty.
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n" + text + text +
                            "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n2\n0\nENDSEC\n0\nEOF\n";
    const std::string path = m_Home.path + "/labels.dxf";
    std::ofstream(path, std::ios::binary) << dxf;
    ScriptedMessageBoxes boxes;
    EXPECT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
    EXPECT_EQ(Layers(), 1u);
    EXPECT_EQ(UndoSteps(), 1);
    // One box for two texts: what was left out is added up and not told piece by piece.
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, "Import");
    EXPECT_NE(boxes.GetShown()[0].text.find("2 text runs were not imported."), std::string::npos)
        << boxes.GetShown()[0].text;
    // A file that lacks nothing says nothing.
    const std::string whole = CopyAs(Fixture("tests/fuzz/corpus/dxf/seed-entities.dxf"), "whole.dxf");
    // The same scripted boxes are still in use, so an unchanged count of 1 means that this import
    // added no message.
    EXPECT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(whole.c_str())));
    EXPECT_EQ(boxes.GetCount(), 1u);
}

// Linked pictures an SVG may not reach (outside its folder) and texts were left out in
// silence: the drawing comes in and the message names the picture.
TEST_F(WorkspaceImportTest, SvgImportNamesThePictureItLeftOut)
{
    // The rectangle is the part that can be drawn. The picture is linked from outside the
    // drawing's folder and the text is a second kind of omission, so one message has to report
    // both.
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
        "height='100'><rect width='50' height='50'/><image x='0' y='0' width='10' height='10' "
        "xlink:href='file:///etc/private.png'/><text x='5' y='80'>hi</text></svg>";
    const std::string path = m_Home.path + "/linked.svg";
    std::ofstream(path, std::ios::binary) << svg;
    ScriptedMessageBoxes boxes;
    EXPECT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
    EXPECT_EQ(Layers(), 1u);
    ASSERT_EQ(boxes.GetCount(), 1u);
    const std::string& text = boxes.GetShown()[0].text;
    EXPECT_NE(text.find("1 picture (file:///etc/private.png)"), std::string::npos) << text;
    EXPECT_NE(text.find("1 text run"), std::string::npos) << text;
}

// The PostScript interpreter watched only its own flag, which the progress window's
// Cancel never set: a program that loops held the window for its whole time budget.
TEST_F(WorkspaceImportTest, CancelStopsALoopingPostScriptProgram)
{
    // Draws one line and then enters a loop without an exit. The program cannot end by itself, so
    // it takes Cancel to end it early.
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                            "0 0 moveto 10 10 lineto stroke\n{ 1 pop } loop\n";
    const std::string path = m_Home.path + "/loop.eps";
    std::ofstream(path, std::ios::binary) << eps;
    ScriptedMessageBoxes boxes;
    // Held by a shared pointer because the queued action keeps its own copy. If the window never
    // shows, the time stays at the clock's start and the one-second check fails as well.
    auto cancelledAt = std::make_shared<std::chrono::steady_clock::time_point>();
    auto saw = WhenProgressShows(true, [cancelledAt] { *cancelledAt = std::chrono::steady_clock::now(); });
    m_Workspace.DispatchChosenImport(CQV_Path(path.c_str()));
    const auto closedAfter = std::chrono::steady_clock::now() - *cancelledAt;
    EXPECT_TRUE(*saw);
    // Tells a cancelled run from one that ended for a reason of its own, such as an error in the
    // program.
    EXPECT_TRUE(m_Workspace.m_bWorkerCancelled);
    EXPECT_LT(closedAfter, std::chrono::seconds(1));
}

// Texts an EPS shows were dropped in silence: the drawing comes in and one message
// says how many text runs were left out.
TEST_F(WorkspaceImportTest, EpsImportTellsOfItsTexts)
{
    // One stroked line to place and two strings shown, which the message has to count as two text
    // runs.
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                            "0 0 moveto 50 50 lineto stroke\n/Helvetica findfont 12 scalefont setfont\n"
                            "10 10 moveto (one) show 10 30 moveto (two) show\n";
    const std::string path = m_Home.path + "/texts.eps";
    std::ofstream(path, std::ios::binary) << eps;
    ScriptedMessageBoxes boxes;
    EXPECT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
    EXPECT_EQ(Layers(), 1u);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("2 text runs were not imported."), std::string::npos)
        << boxes.GetShown()[0].text;
}

// Cancel reached no importer: the reader went on to the end of a large file
// while the window waited. The real DXF reader stops, and the window closes
// within a second of Cancel.
TEST_F(WorkspaceImportTest, CancelReachesTheReaderOfALargeFile)
{
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    // Neither artificial delay is set here. The sheer number of lines keeps the shipped reader
    // busy long enough for the window to show. Entity k is an upright line at x = k from y = 0 to
    // y = 1.
    for (int k = 0; k < 400000; ++k)
        dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(k) + "\n20\n0\n11\n" + std::to_string(k) + "\n21\n1\n";
    dxf += "0\nENDSEC\n0\nEOF\n";
    const std::string path = m_Home.path + "/large.dxf";
    std::ofstream(path, std::ios::binary) << dxf;
    ScriptedMessageBoxes boxes;
    auto cancelledAt = std::make_shared<std::chrono::steady_clock::time_point>();
    auto saw = WhenProgressShows(true, [cancelledAt] { *cancelledAt = std::chrono::steady_clock::now(); });
    // False, since cancelling places nothing, yet no message may follow.
    EXPECT_FALSE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
    const auto closedAfter = std::chrono::steady_clock::now() - *cancelledAt;
    EXPECT_TRUE(*saw);
    EXPECT_TRUE(m_Workspace.m_bWorkerCancelled);
    // Measured from the moment just before Cancel was sent, so it covers both the reader stopping
    // and the window closing.
    EXPECT_LT(closedAfter, std::chrono::seconds(1));
    EXPECT_EQ(Layers(), 0u);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// The call answers true although nothing lands on the page: handing the file to the page window is
// the whole of its work.
TEST_F(WorkspaceImportTest, PdfOfSeveralPagesGoesToThePageWindow)
{
    const std::string path = Fixture("tests/fuzz/corpus/pdf/cairo_pages.pdf");
    EXPECT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(path.c_str())));
    ASSERT_EQ(m_Workspace.m_PdfDialogs.size(), 1u);
    // The page count of the fixture, which the window receives together with the path.
    EXPECT_EQ(m_Workspace.m_PdfDialogs[0].second, 2);
    EXPECT_EQ(Layers(), 0u);
}

TEST_F(WorkspaceImportTest, ImportCommandAsksForAFileAndImportsIt)
{
    ScriptedFileDialogs panels;
    ScriptedMessageBoxes boxes;
    const std::string svg = Fixture("tests/app/files/data/svg/shapes.svg");
    // One answer for each of the three calls below, in order; the empty one stands for a panel the
    // user cancelled.
    panels.Queue({svg, "", svg});
    // A non-zero answer means that the command was handled.
    EXPECT_NE(m_Workspace.OnCommand(QV_FourCC("mImp"), nullptr), 0);
    EXPECT_EQ(Layers(), 1u);
    // Cancelled: nothing.
    EXPECT_FALSE(m_Workspace.ImportFile(nullptr, 0));
    EXPECT_EQ(Layers(), 1u);
    // With an out path the choice is only handed back.
    CQV_Path chosen;
    EXPECT_TRUE(m_Workspace.ImportFile(&chosen, 0));
    EXPECT_EQ(chosen.GetPathString(), svg);
    EXPECT_EQ(Layers(), 1u);
    // The cancelled panel counts too, as does the one whose choice was only handed back.
    ASSERT_EQ(panels.GetAsked().size(), 3u);
    EXPECT_EQ(panels.GetAsked()[0].mode, CQV_FileDialog::kModeOpen);
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(WorkspaceImportTest, ChooseFilesOffersThePatternsOfItsFlags)
{
    ScriptedFileDialogs panels;
    CQV_PathList chosen;
    // No answer is queued, so the choice fails. What the test looks at is the filter list the
    // panel was asked to show.
    EXPECT_FALSE(m_Workspace.ChooseFiles(&chosen, 2));
    EXPECT_FALSE(m_Workspace.ChooseFiles(&chosen, 2 | 4 | 8));
    ASSERT_EQ(panels.GetAsked().size(), 2u);
    EXPECT_EQ(panels.GetAsked()[0].filterNames,
              (std::vector<std::string>{"All Readable Files", "All Scalable Vector Graphic (*.svg, *.svgz)"}));
    // The general entry comes first and is followed by one for each flag: two names for a single
    // flag, four for three flags.
    EXPECT_EQ(panels.GetAsked()[1].filterNames.size(), 4u);
}

// A w x h inch rectangle at the origin.
CQV_MivoObject* NewRectangle(double w, double h)
{
    auto* shape = new CQV_MivoObjectShape();
    // Inches become units at 96 to the inch, so a 3 x 4 rectangle is 288 x 384. The bounds are
    // brought up to date afterwards because the path was changed directly.
    shape->m_PathList.AddRect(CQV_Rect<double>(0, 0, w * 96.0, h * 96.0));
    shape->UpdateBounds();
    return shape;
}

TEST_F(WorkspaceImportTest, RowPlacementGrowsThePasteRectangle)
{
    CQV_MivoObject* first = NewRectangle(3, 4);
    ASSERT_TRUE(m_Workspace.AddObjectToPage(first, CQV_MivoWorkspaceUI::kAddAtPointStartRow, 1, 2));
    EXPECT_DOUBLE_EQ(first->GetX(), 1);
    EXPECT_DOUBLE_EQ(first->GetY(), 2);
    // The row starts as the first object's own area: 3 x 4 inches placed at (1, 2) reaches to (4,
    // 6).
    EXPECT_EQ(m_Workspace.m_PasteRect, CQV_Rect<double>(1, 2, 4, 6));
    CQV_MivoObject* second = NewRectangle(2, 1);
    ASSERT_TRUE(m_Workspace.AddObjectToPage(second, CQV_MivoWorkspaceUI::kAddNextInRow));
    EXPECT_DOUBLE_EQ(second->GetX(), 4);
    EXPECT_DOUBLE_EQ(second->GetY(), 2);
    // The second object begins at the old right edge, x = 4, and is 2 wide, so the right edge
    // moves to 6. It ends at y = 3, above the row's bottom, so the bottom stays at 6.
    EXPECT_EQ(m_Workspace.m_PasteRect, CQV_Rect<double>(1, 2, 6, 6));
    EXPECT_EQ(UndoSteps(), 2);
    // The caller's own step: none recorded here.
    ASSERT_TRUE(m_Workspace.AddObjectToPage(NewRectangle(1, 1), CQV_MivoWorkspaceUI::kAddNoUndo));
    // The object is placed, but the step count stays as it was, since the caller is to record a
    // step of its own.
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(Layers(), 3u);
    // Without a page the object is not taken.
    std::unique_ptr<CQV_MivoObject> orphan(NewRectangle(1, 1));
    // Takes the current page away for a single call. The pointer is put back right after it, so
    // the document is whole again when the test ends.
    m_Workspace.GetCurrentData()->m_pCurrentPage = nullptr;
    // The object is passed without giving it up: a refused object stays with the caller, and the
    // unique pointer deletes it.
    EXPECT_FALSE(m_Workspace.AddObjectToPage(orphan.get(), 0));
    m_Workspace.GetCurrentData()->m_pCurrentPage = m_pPage;
}

TEST_F(WorkspaceImportTest, PltExportAsksForItsOptionsFirst)
{
    m_pPage->AddObject(NewRectangle(2, 1), 1, nullptr);
    const std::string plt = m_Home.path + "/page.plt";
    // Declining the options is the user's choice and no failure, so the export answers true while
    // no file appears.
    m_Workspace.m_nPltAnswer = QV_RESULT_NOT;
    EXPECT_TRUE(m_Workspace.ExportPlt(CQV_Path(plt.c_str())));
    EXPECT_FALSE(std::filesystem::exists(plt));
    m_Workspace.m_nPltAnswer = QV_RESULT_OK;
    EXPECT_TRUE(m_Workspace.ExportPlt(CQV_Path(plt.c_str())));
    EXPECT_GT(std::filesystem::file_size(plt), 0u);
    // Both exports asked, the declined one included.
    EXPECT_EQ(m_Workspace.m_nPltOptionRuns, 2);
    // A folder that does not exist: the export fails and says so, in its answer and in words.
    ScriptedMessageBoxes boxes;
    // The folder "none" is never created, so the writer has nowhere to put its file.
    EXPECT_FALSE(m_Workspace.ExportPlt(CQV_Path((m_Home.path + "/none/page.plt").c_str())));
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("page.plt"), std::string::npos) << boxes.GetShown()[0].text;
}

// Compares the worker's file byte for byte with one written directly beforehand, while the page is
// edited in between.
TEST_F(WorkspaceImportTest, PltExportOnTheWorkerWritesWhatTheDirectWriterWrites)
{
    m_pPage->AddObject(NewRectangle(2, 1), 1, nullptr);
    CQV_MivoObject* second = NewRectangle(1, 3);
    second->SetPosition(4, 2);
    m_pPage->AddObject(second, 1, nullptr);
    CQV_MivoData* document = m_Workspace.GetCurrentData();
    // Set before either file is written, so both are made with the same orientation.
    document->m_Orientation = 0;

    // What the writer gives when it is called directly on the page, before any edit.
    CQV_MivoObjectExporterOptions direct;
    double width = 0, height = 0;
    document->GetMatSizeInches(&width, &height);
    // The byte comparison holds only if these values match the ones the export fills in itself:
    // the mat size in inches and 72 dots to the inch.
    direct.fWidth = width;
    direct.fHeight = height;
    direct.fDpi = 72.0;
    const std::string expected = m_Home.path + "/direct.plt";
    CQV_MivoObjectExporterPlt writer;
    ASSERT_TRUE(writer.ExportFile(document, m_pPage, CQV_Path(expected.c_str()), &direct));

    const std::string folder = m_Home.path + "/out";
    std::filesystem::create_directories(folder);
    const std::string plt = folder + "/page.plt";
    // The delay lies before the real writer starts, so the edit made in the meantime is on the
    // page by the time writing begins. A worker that read the live page would therefore put the
    // third rectangle into the file.
    m_Workspace.m_nSlowReadMs = 600;
    // An edit while the worker writes reaches neither the worker nor the file.
    auto saw = WhenProgressShows(false, [&] { m_pPage->AddObject(NewRectangle(5, 5), 1, nullptr); });
    EXPECT_TRUE(m_Workspace.ExportPlt(CQV_Path(plt.c_str())));
    EXPECT_TRUE(*saw);
    // The edit itself stands: two rectangles from the start and the one added during the export.
    EXPECT_EQ(Layers(), 3u);
    EXPECT_EQ(ReadAll(plt), ReadAll(expected));
    // The target is the folder's sole entry, so no temporary file was left beside it.
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.plt"});
}

TEST_F(WorkspaceImportTest, CancelledPltExportLeavesNoFileAndKeepsTheOldOne)
{
    m_pPage->AddObject(NewRectangle(2, 1), 1, nullptr);
    const std::string folder = m_Home.path + "/out";
    std::filesystem::create_directories(folder);
    const std::string kept = folder + "/kept.plt";
    std::ofstream(kept) << "IN;old;";
    // The plotter worker now waits for Cancel, so both rounds below need the cancelling action.
    m_Workspace.m_bReadUntilCancelled = true;
    // First a target that does not exist yet, then one with earlier content that has to survive.
    for (const std::string& target : {folder + "/new.plt", kept}) {
        SCOPED_TRACE(target);
        ScriptedMessageBoxes boxes;
        auto saw = WhenProgressShows(true);
        EXPECT_FALSE(m_Workspace.ExportPlt(CQV_Path(target.c_str())));
        EXPECT_TRUE(*saw);
        EXPECT_TRUE(m_Workspace.m_bWorkerCancelled);
        EXPECT_EQ(boxes.GetCount(), 0u);
        // No new file, no temporary file, the old file as it was.
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"kept.plt"});
        EXPECT_EQ(ReadAll(kept), "IN;old;");
    }
}

// The polylines hp2xx draws of a plotter file, in millimetres.
std::vector<std::vector<std::pair<double, double>>> Hp2xxPolylines(const std::string& plt)
{
    // The drawing is written beside the plotter file, in a form whose lines are either pen marks
    // or pairs of coordinates. The paths stand in single quotes for the shell, so they must not
    // contain one.
    const std::string out = plt + ".gpt";
    const std::string command = "hp2xx -q -t -m gpt -f '" + out + "' '" + plt + "' >/dev/null 2>&1";
    std::vector<std::vector<std::pair<double, double>>> lines;
    // If the program is missing or fails, the list is empty and the caller's check of the polyline
    // count fails.
    if (std::system(command.c_str()) != 0)
        return lines;
    std::ifstream in(out);
    // True while the next point is reached with the pen up, and also at the start, as no line is
    // open yet.
    bool bMove = true;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#PU", 0) == 0) {
            bMove = true;
        } else if (line.rfind("#PD", 0) == 0) {
            bMove = false;
        } else if (!line.empty() && line[0] != '#') {
            double x = 0, y = 0;
            // Lines that are not two numbers are passed over without touching the pen state.
            if (std::sscanf(line.c_str(), "%lf %lf", &x, &y) != 2)
                continue;
            // hp2xx breaks a long polyline with a pen-up at the point reached: it goes on.
            const bool bGoesOn = bMove && !lines.empty() && lines.back().back() == std::make_pair(x, y);
            // A point reached with the pen up opens a new polyline unless it repeats the last
            // one's end. After a line ending at (10, 0), a pen-up and (10, 0) again go on with the
            // same line, and the point is not stored twice.
            if ((bMove && !bGoesOn) || lines.empty())
                lines.emplace_back();
            if (!bGoesOn)
                lines.back().emplace_back(x, y);
            // Points that follow one another are joined even without a pen-down mark between them.
            bMove = false;
        }
    }
    // A pen-up move alone draws nothing.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const auto& l) { return l.size() < 2; }), lines.end());
    return lines;
}

// The options dialog was only ever stood in for: nothing showed that what the
// user picks in it reaches the plotter file as another reader sees it.
TEST_F(WorkspaceImportTest, PltOptionsPickedInTheDialogReachTheFile)
{
    // The page holds a 2 x 1 inch rectangle at the top and a circle one inch across, from 2 to 3
    // inches down. They come back in this order as the first and second polylines of a reading.
    m_pPage->AddObject(NewRectangle(2, 1), 1, nullptr);
    auto* circle = new CQV_MivoObjectShape();
    circle->m_PathList.AddEllipse(CQV_Rect<double>(0, 2 * 96, 96, 3 * 96));
    circle->UpdateBounds();
    m_pPage->AddObject(circle, 1, nullptr);
    // From here on the shipped dialog runs, so each export needs someone to fill it in.
    m_Workspace.m_bShippedPltOptions = true;
    struct Pick {
        // Positions in the dialog's two lists, not values. The checks below tell what they stand
        // for: 0 gives top left or the low resolution, 2 gives bottom left or the high one.
        int origin;
        int resolution;
        const char* file;
    };
    const Pick picks[] = {{0, 0, "/top_low.plt"}, {2, 2, "/bottom_high.plt"}};
    std::vector<std::vector<std::vector<std::pair<double, double>>>> readings;
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.file);
        const std::string plt = m_Home.path + pick.file;
        // Set before the export, because the dialog blocks there. The timer fires in the dialog's
        // own event loop, when it is the active modal window. The assertion inside ends just this
        // action and not the test.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            w->findChild<QComboBox*>("mOri")->setCurrentIndex(pick.origin);
            w->findChild<QComboBox*>("mRes")->setCurrentIndex(pick.resolution);
            w->findChild<QLineEdit*>("eUni")->setText("400");
            w->findChild<QLineEdit*>("ePnw")->setText("0.5");
            w->findChild<QLineEdit*>("ePnv")->setText("20");
            // Pressing OK is what lets the blocked export continue with the values typed above.
            w->findChild<QPushButton*>("bOk")->click();
        });
        ASSERT_TRUE(m_Workspace.ExportPlt(CQV_Path(plt.c_str())));
        const std::string text = ReadAll(plt);
        // The start of the file repeats what was typed: 20 from the speed field after VS and 0.5
        // from the width field after PW.
        EXPECT_EQ(text.rfind("IN;VS20,1;PW0.500,1;P0;", 0), 0u) << text.substr(0, 40);
        readings.push_back(Hp2xxPolylines(plt));
        // One polyline for the rectangle and one for the circle. Fewer or more would make the
        // indexes used below meaningless.
        ASSERT_EQ(readings.back().size(), 2u) << "hp2xx read " << readings.back().size() << " polylines";
    }
    // Smallest and largest x, or y when the second argument is true. The starting values lie far
    // outside any drawing, so the first point replaces both.
    auto extent = [](const std::vector<std::pair<double, double>>& line, bool y) {
        double lo = 1e300, hi = -1e300;
        for (const auto& p : line)
            lo = std::min(lo, y ? p.second : p.first), hi = std::max(hi, y ? p.second : p.first);
        return std::make_pair(lo, hi);
    };
    for (const auto& lines : readings) {
        // 400 units to the inch where hp2xx counts 40 to the millimetre: 2 inches are 20 mm.
        const auto [x0, x1] = extent(lines[0], false);
        const auto [y0, y1] = extent(lines[0], true);
        // The width is 2 * 400 = 800 units, and 800 / 40 = 20 mm. The one-inch height comes to 10
        // mm in the same way.
        EXPECT_NEAR(x1 - x0, 20.0, 0.1);
        EXPECT_NEAR(y1 - y0, 10.0, 0.1);
        const auto [cx0, cx1] = extent(lines[1], false);
        EXPECT_NEAR(cx1 - cx0, 10.0, 0.2);
    }
    // Top left keeps the page's downward y, so hp2xx shows the circle above the
    // rectangle; bottom left turns it upright.
    EXPECT_GT(extent(readings[0][1], true).first, extent(readings[0][0], true).second);
    // With the other origin the order is reversed: the circle's highest point lies below the
    // rectangle's lowest.
    EXPECT_LT(extent(readings[1][1], true).second, extent(readings[1][0], true).first);
    // Chords of 40 units (low) and 10 (high) over quarter circles 314 units long.
    EXPECT_EQ(readings[0][1].size(), 1u + 4 * 7);
    // A quarter circle has a radius of 200 units and a length of about 314. That gives 7 whole
    // chords of 40 or 31 of 10, so four quarters and the starting point make 29 and 125 points.
    EXPECT_EQ(readings[1][1].size(), 1u + 4 * 31);
}

TEST_F(WorkspaceImportTest, SendToReceiverFindsNoReceiver)
{
    ScriptedMessageBoxes boxes;
    // The command counts as handled even when there is nobody to send to; the message is its whole
    // effect.
    EXPECT_NE(m_Workspace.OnCommand(QV_FourCC("m2s2"), nullptr), 0);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].text, "The receiving program is not running.");
}

// Distinct pixel values of the surface.
size_t PictureColours(CQV_MivoGfxContext& context)
{
    cairo_surface_t* surface = context.GetSurface();
    // Drawing may still be pending in cairo, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    // In bytes, and possibly more than the width needs, so a row is found by bytes first and read
    // as 32-bit pixels after that.
    const int stride = cairo_image_surface_get_stride(surface);
    std::set<uint32_t> colours;
    for (long y = 0; y < context.GetHeight(); ++y)
        for (long x = 0; x < context.GetWidth(); ++x)
            colours.insert(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return colours.size();
}

TEST_F(WorkspaceImportTest, FilePicturesAreDrawnIntoTheContext)
{
    struct PictureCase {
        std::string path;
        // Whether a picture is expected. It is compared both with the call's answer and with what
        // is on the surface.
        bool drawn;
    };
    const PictureCase cases[] = {
        {Fixture("tests/app/files/data/svg/shapes.svg"), true},
        {Fixture("tests/app/ui/data/mat_page.png"), true},
        {Fixture("tests/fuzz/corpus/pdf/truncated.pdf"), false},
        {m_Home.path + "/missing.vesk5", false},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.path);
        CQV_MivoGfxContext context;
        ASSERT_TRUE(context.Create(64, 48, 1));
        // One plain colour to start from: more than one colour afterwards means that something was
        // drawn, and a refused file has to leave the surface plain.
        context.Clear(0xFFFFFF);
        EXPECT_EQ(m_Workspace.DrawFilePicture(CQV_Path(c.path.c_str()), &context), c.drawn);
        EXPECT_EQ(PictureColours(context) > 1, c.drawn);
    }
    // A readable file, but nowhere to draw it: the answer is false.
    EXPECT_FALSE(m_Workspace.DrawFilePicture(CQV_Path(cases[0].path.c_str()), nullptr));
}

// A zip archive written by Python: entries are (name, text), a name starting with
// "@" is a link to the text.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Names and texts are pasted into the script between single quotes, so they must not contain
    // one. An entry name that ends in a slash becomes a folder in the archive.
    std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    for (const auto& [name, text] : entries) {
        // The marker is cut off the name. The attributes then give the entry the Unix mode of a
        // symbolic link, and its text is the link's target.
        if (!name.empty() && name[0] == '@')
            script += "i = zipfile.ZipInfo('" + name.substr(1) + "'); i.create_system = 3; i.external_attr = 0o120777 << 16; z.writestr(i, '" + text + "')\n";
        else
            script += "z.writestr('" + name + "', '" + text + "')\n";
    }
    script += "z.close()\n";
    const std::string scriptPath = path + ".py";
    std::ofstream(scriptPath) << script;
    // True when the script ended without an error. The script stays beside the archive.
    return std::system(("/usr/bin/python3 " + scriptPath + " " + path).c_str()) == 0;
}

class WorkspaceZipTest : public WorkspaceImportTest {
protected:
    void SetUp() override
    {
        WorkspaceImportTest::SetUp();
        // The library folders have to be made first, as their paths are read from the
        // application's context on the next lines.
        ASSERT_TRUE(m_Workspace.CreateUserFolders(nullptr));
        m_Kind1 = Mivo_GetMainAppContext()->folders[kMivo_FolderPartnerDownloads1].GetPathString();
        m_Kind2 = Mivo_GetMainAppContext()->folders[kMivo_FolderPartnerDownloads2].GetPathString();
    }
    std::string Zip(const char* pName, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        const std::string path = m_Home.path + "/" + pName;
        EXPECT_TRUE(WriteZip(path, entries));
        return path;
    }
    static size_t Files(const std::string& folder)
    {
        // With an error code a missing folder counts as empty and does not throw. Folders are
        // counted as well as files, so zero means that not even an empty folder was left.
        std::error_code error;
        size_t count = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); ++it)
            ++count;
        return count;
    }
    // The two library folders a collection can go to, depending on the kind its name or an entry
    // gives away.
    std::string m_Kind1, m_Kind2;
};

TEST_F(WorkspaceZipTest, CollectionsUnpackIntoTheirLibraryFolder)
{
    ScriptedMessageBoxes boxes;
    // One top-level folder: no extra folder; the archive's name decides the kind.
    const std::string single = Zip("SvgCuts_Flowers.zip", {{"Flowers/", ""}, {"Flowers/a.svg", "<svg/>"}});
    EXPECT_TRUE(m_Workspace.OpenDroppedFile(CQV_Path(single.c_str())));
    // The archive's own top folder sits directly in the library, with nothing named after the
    // archive around it.
    EXPECT_TRUE(std::filesystem::exists(m_Kind1 + "/Flowers/a.svg"));
    // Several top-level names: a folder named after the archive; an entry decides the kind.
    const std::string loose = Zip("pack.zip", {{"3DSVG-box/b.svg", "<svg/>"}, {"readme.txt", "hi"}});
    EXPECT_TRUE(m_Workspace.ImportZip(CQV_Path(loose.c_str())));
    // Two names at the top level would scatter over the library, so both are kept together under
    // "pack", the archive's name without its extension.
    EXPECT_TRUE(std::filesystem::exists(m_Kind2 + "/pack/3DSVG-box/b.svg"));
    EXPECT_TRUE(std::filesystem::exists(m_Kind2 + "/pack/readme.txt"));
    EXPECT_EQ(boxes.GetCount(), 0u);
    // The same collection again leaves the first copy alone.
    EXPECT_FALSE(m_Workspace.ImportZip(CQV_Path(single.c_str())));
    // The folder is already there, so the second unpack is refused, with one message.
    EXPECT_EQ(boxes.GetCount(), 1u);
}

// An unpacked collection was left out of the design index until a view opened it.
TEST_F(WorkspaceZipTest, AnUnpackedCollectionIsIndexedAndFoundBySearch)
{
    ScriptedMessageBoxes boxes;
    // Indexes of their own in this test's data folder: the application's may have been
    // opened by an earlier test in a folder gone by now.
    static char s_ZipIndexOwner;
    // The indexes are found by the address of the static variable, which is unique in the process.
    // They are created only once, even when the test is repeated in one run.
    if (!Mivo_FindFileDatabases(&s_ZipIndexOwner))
        Mivo_CreateFileDatabases(&s_ZipIndexOwner);
    // The owner has to be set before loading, since the manager then works on this test's indexes.
    m_Workspace.m_LibraryManager.m_pDatabasesOwner = &s_ZipIndexOwner;
    m_Workspace.m_LibraryManager.Load();
    ASSERT_NE(m_Workspace.m_LibraryManager.m_pDatabase, nullptr);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                            "<mivo_meta title=\"Zip Tulip Sample\" category=\"\"><keywords/></mivo_meta>"
                            "<rect width=\"4\" height=\"4\"/></svg>";
    // The design lies two folders deep, so finding it shows that indexing goes below the top
    // folder of the collection.
    const std::string path = Zip("svgcuts_tulips.zip", {{"Tulips/", ""}, {"Tulips/Nested/tulip.svg", svg}});
    ASSERT_TRUE(m_Workspace.ImportZip(CQV_Path(path.c_str())));
    CQV_MivoFileEntryFolder* found = m_Workspace.m_LibraryManager.Search(CQV_String("Zip Tulip Sample"));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->m_Files.size(), 1u);
    // The search has to give the final place in the library and not a path from the time of
    // unpacking.
    EXPECT_EQ(found->m_Files[0]->m_Path.GetPathString(), m_Kind1 + "/Tulips/Nested/tulip.svg");
    EXPECT_EQ(boxes.GetCount(), 0u);
}

TEST_F(WorkspaceZipTest, CancelledUnpackLeavesNothingInTheLibrary)
{
    ScriptedMessageBoxes boxes;
    m_Workspace.m_bReadUntilCancelled = true;
    for (const char* name : {"svgcuts_one.zip", "svgcuts_loose.zip"}) {
        SCOPED_TRACE(name);
        // One archive has a single top folder and the other has loose files, since the two are
        // laid out differently in the library. Both must leave it empty when cancelled.
        const std::string path = std::string(name) == "svgcuts_one.zip"
                                     ? Zip(name, {{"One/", ""}, {"One/a.svg", "<svg/>"}})
                                     : Zip(name, {{"a.svg", "<svg/>"}, {"b.svg", "<svg/>"}});
        auto saw = WhenProgressShows(true);
        EXPECT_FALSE(m_Workspace.ImportZip(CQV_Path(path.c_str())));
        EXPECT_TRUE(*saw);
        EXPECT_TRUE(m_Workspace.m_bWorkerCancelled);
        // Neither the collection nor the half-unpacked staging folder is left.
        EXPECT_EQ(Files(m_Kind1), 0u);
    }
    EXPECT_EQ(boxes.GetCount(), 0u);
    // Unhindered, the same archive goes in.
    m_Workspace.m_bReadUntilCancelled = false;
    // Possible only with the switch cleared above, as no Cancel follows this time and the worker
    // would wait without end.
    const std::string again = Zip("svgcuts_two.zip", {{"Two/", ""}, {"Two/a.svg", "<svg/>"}});
    EXPECT_TRUE(m_Workspace.ImportZip(CQV_Path(again.c_str())));
    EXPECT_EQ(ReadAll(m_Kind1 + "/Two/a.svg"), "<svg/>");
}

TEST_F(WorkspaceZipTest, UnsafeOrForeignArchivesAreRefusedWhole)
{
    // The first archive has no name that tells its kind. The others do, so their entries alone are
    // the reason for refusing: a path that climbs out, an absolute path, backslashes as separators
    // and a symbolic link.
    const std::string cases[] = {
        Zip("other.zip", {{"x/a.svg", "<svg/>"}}),
        Zip("svgcuts_up.zip", {{"ok/a.svg", "<svg/>"}, {"ok/../../escape.svg", "<svg/>"}}),
        Zip("svgcuts_abs.zip", {{"/tmp/mivora_abs_entry.svg", "<svg/>"}}),
        Zip("svgcuts_back.zip", {{"ok\\..\\..\\escape2.svg", "<svg/>"}}),
        Zip("svgcuts_link.zip", {{"ok/a.svg", "<svg/>"}, {"@ok/link", "/etc/passwd"}}),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(m_Workspace.ImportZip(CQV_Path(path.c_str())));
        EXPECT_EQ(boxes.GetCount(), 1u);
    }
    // Two of the archives also hold an ordinary file, ok/a.svg. It must not be there either, so
    // the whole archive was turned down and not just one entry.
    EXPECT_EQ(Files(m_Kind1), 0u);
    EXPECT_EQ(Files(m_Kind2), 0u);
    // Where the climbing entry would land if it were unpacked into the first library folder: from
    // ok, two steps up lead to the parent of that folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_Kind1).parent_path() / "escape.svg"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/mivora_abs_entry.svg"));
}

} // namespace

// File > Import of a PNG placed the picture untraced; now it places the picture
// and its traced cut line, the line on the picture's ink.
TEST_F(WorkspaceImportTest, PngImportPlacesThePictureWithItsTracedCutLine)
{
    ScriptedMessageBoxes boxes;
    mivora_test::TempDir pictures;
    int status = 0;
    // The script draws the pictures and prints what the test needs to know about them, so the
    // expected edges come from the picture's maker and not from the tracer under test.
    std::istringstream measured(mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                                            "/tests/app/ui/pngcut/make_pictures.py' '" +
                                                            pictures.path + "'",
                                                        &status));
    ASSERT_EQ(status, 0);
    std::string name;
    double left = 0, top = 0, right = 0, bottom = 0, w = 0, h = 0, dpi = 0;
    // The order must match the script's output: name, the four edges of the ink in pixels, then
    // the size and the resolution.
    ASSERT_TRUE(measured >> name >> left >> top >> right >> bottom >> w >> h >> dpi);
    ASSERT_EQ(name, "shapes.png");
    ASSERT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(pictures.File("shapes.png"))));
    ASSERT_EQ(Layers(), 1u);
    EXPECT_EQ(UndoSteps(), 1);
    CQV_MivoObject* pair = m_pPage->m_pRoot->m_Children.back();
    // The import is one object with two children, the picture first and its cut line second.
    ASSERT_EQ(pair->m_Children.size(), 2u);
    CQV_MivoObject* print = pair->m_Children[0];
    CQV_MivoObject* cut = pair->m_Children[1];
    EXPECT_STREQ(print->m_Name.GetString(), "Print");
    EXPECT_STREQ(cut->m_Name.GetString(), "Cut");
    double px = 0, py = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    print->GetPosition(&px, &py);
    cut->GetPosition(&cx, &cy);
    cut->GetSize(&cw, &ch);
    // Positions are in inches, and the picture's own place on the mat is subtracted first. An
    // offset of half an inch at 300 dots to the inch would be pixel 150. One pixel of difference
    // is allowed at each edge.
    EXPECT_NEAR((cx - px) * dpi, left, 1.0);
    EXPECT_NEAR((cy - py) * dpi, top, 1.0);
    EXPECT_NEAR((cx - px + cw) * dpi, right, 1.0);
    EXPECT_NEAR((cy - py + ch) * dpi, bottom, 1.0);
    // A picture with no ink has no cut line: told, and nothing placed.
    EXPECT_FALSE(m_Workspace.DispatchChosenImport(CQV_Path(pictures.File("blank.png"))));
    // Still the pair from the first picture; the blank one added neither an object nor a step.
    EXPECT_EQ(Layers(), 1u);
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_NE(boxes.GetShown()[0].text.find("blank.png"), std::string::npos) << boxes.GetShown()[0].text;
}

// Project archives had no dispatch row; they come in as one step, what was left
// out is told, and a cancelled import leaves the page as it was.
TEST_F(WorkspaceImportTest, VelmoraProjectsComeInAsOneStepAndTellWhatWasLeftOut)
{
    mivora_test::TempDir projects, data;
    // Both data folders lead into the test's own directory, so nothing installed on the machine
    // can supply a shape and change what counts as left out.
    setenv("XDG_DATA_HOME", data.File("home").c_str(), 1);
    setenv("XDG_DATA_DIRS", data.File("system").c_str(), 1);
    int status = 0;
    const std::string made = mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                                         "/tests/app/ui/vlm/make_projects.py' '" + projects.path + "'",
                                                     &status);
    // The script's output is shown on failure, since nothing below can work without its projects.
    ASSERT_EQ(status, 0) << made;
    {
        ScriptedMessageBoxes boxes;
        ASSERT_TRUE(m_Workspace.DispatchChosenImport(CQV_Path(projects.File("card.vlm"))));
        ASSERT_EQ(Layers(), 1u);
        EXPECT_EQ(UndoSteps(), 1);
        // The object takes its name from the project inside the archive and not from the file,
        // which is called card.vlm.
        EXPECT_STREQ(m_pPage->m_pRoot->m_Children.back()->m_Name.GetString(), "Garden Card");
        EXPECT_EQ(m_pPage->m_pRoot->m_Children.back()->m_Children.size(), 2u);
        // The project came in, and the one message is about the text that did not.
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_NE(boxes.GetShown()[0].text.find("1 project text"), std::string::npos) << boxes.GetShown()[0].text;
    }
    {
        ScriptedMessageBoxes boxes;
        // This one comes by drop, to show that both ways accept the kind. It lands beside the
        // first project, hence two objects and two steps.
        ASSERT_TRUE(m_Workspace.OpenDroppedFile(CQV_Path(projects.File("shapes.vlm"))));
        EXPECT_EQ(Layers(), 2u);
        EXPECT_EQ(UndoSteps(), 2);
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_NE(boxes.GetShown()[0].text.find("2 shapes of the Velmora component library"), std::string::npos)
            << boxes.GetShown()[0].text;
    }
    {
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(m_Workspace.DispatchChosenImport(CQV_Path(projects.File("truncated.vlm"))));
        // The two projects from before stay, and the damaged archive adds nothing to them.
        EXPECT_EQ(Layers(), 2u);
        EXPECT_EQ(UndoSteps(), 2);
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_NE(boxes.GetShown()[0].text.find("truncated.vlm"), std::string::npos) << boxes.GetShown()[0].text;
    }
    {
        ScriptedMessageBoxes boxes;
        // The reader now waits, so Cancel has to be posted before the import starts.
        m_Workspace.m_bReadUntilCancelled = true;
        auto saw = WhenProgressShows(true);
        EXPECT_FALSE(m_Workspace.DispatchChosenImport(CQV_Path(projects.File("card.vlm"))));
        // Cleared right after the call, so the waiting is confined to this one import.
        m_Workspace.m_bReadUntilCancelled = false;
        EXPECT_TRUE(*saw);
        EXPECT_EQ(Layers(), 2u);
        EXPECT_EQ(UndoSteps(), 2);
        EXPECT_EQ(boxes.GetCount(), 0u);
    }
    // The variables belong to the whole process, so they are removed for the tests that run later.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}
