// The batch FCM worker on its own: the callbacks in their order, which sources are
// skipped, the mirrored output path and its refusal of sources outside the root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/export/CQV_MivoBatchFcmWorker.h"
#include "tests/support/TestTempDir.h"

namespace batch_fcm_worker {

namespace fs = std::filesystem;

// Default text for Add, a complete SVG, so a source using it is not refused for its content.
constexpr const char* kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="60" height="40"/></svg>)";

// The three callbacks append to one vector, so a single comparison checks their order as well as
// their arguments. They are static and get their object through the user pointer, which must
// therefore point to a Calls.
struct Calls {
    std::vector<std::string> seen;
    static void Start(long count, void* p) { static_cast<Calls*>(p)->seen.push_back("start " + std::to_string(count)); }
    static void End(void* p) { static_cast<Calls*>(p)->seen.push_back("end"); }
    // Keeps the file name without its folder, so the expected text, such as "0 Drawing.SVG", does
    // not depend on the temporary folder.
    static void File(long index, const CQV_Path& path, void* p)
    {
        static_cast<Calls*>(p)->seen.push_back(std::to_string(index) + " " + path.GetFilenameString());
    }
};

// dir must be declared before src and out, whose initialisers call it. params holds the address of
// calls, so a copied fixture would still report to the original one.
struct WorkerFixture {
    mivora_test::TempDir dir;
    std::string src = dir.File("src"), out = dir.File("out");
    Calls calls;
    QV_BATCH_FCM_PARAMS params;
    CQV_PathList list;
    WorkerFixture()
    {
        fs::create_directories(src);
        fs::create_directories(out);
        params.sourceRoot.SetPath(src);
        params.pfnStart = &Calls::Start;
        params.pfnEnd = &Calls::End;
        params.pfnFile = &Calls::File;
        params.pUser = &calls;
    }
    void Add(const std::string& rel, const char* text = kDrawing)
    {
        fs::create_directories(fs::path(src + "/" + rel).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the path is listed.
        std::ofstream(src + "/" + rel) << text;
        list.AddPath(CQV_Path(src + "/" + rel));
    }
};

TEST(BatchFcmWorker, EmptyListStillStartsAndEnds)
{
    WorkerFixture f;
    CQV_MivoBatchFcmWorker worker;
    EXPECT_TRUE(worker.Run(f.list, CQV_Path(f.out), &f.params));
    EXPECT_EQ(f.calls.seen, (std::vector<std::string>{"start 0", "end"}));
}

TEST(BatchFcmWorker, MissingOutputFolderAnswersFalseWithoutCallbacks)
{
    WorkerFixture f;
    f.Add("a.svg");
    CQV_MivoBatchFcmWorker worker;
    // The list holds one source and "gone" is never created, so the false answer comes from the
    // folder and not from an empty list.
    EXPECT_FALSE(worker.Run(f.list, CQV_Path(f.dir.File("gone")), &f.params));
    EXPECT_TRUE(f.calls.seen.empty());
}

TEST(BatchFcmWorker, OnlySvgExtensionsAreConvertedEachAfterItsCallback)
{
    WorkerFixture f;
    f.params.bKeepFolders = false;
    f.Add("Drawing.SVG");
    f.Add("drawing.svg.bak");
    f.Add("drawing.pdf");
    // An unfinished tag under a valid extension: it passes the name check and fails only on
    // reading, hence kNotRead below.
    f.Add("broken.svg", "<svg");
    CQV_MivoBatchFcmWorker worker;
    ASSERT_TRUE(worker.Run(f.list, CQV_Path(f.out), &f.params));
    // The start count is the length of the list, and sources that end up skipped get their
    // callback too.
    EXPECT_EQ(f.calls.seen, (std::vector<std::string>{"start 4", "0 Drawing.SVG", "1 drawing.svg.bak",
                                                      "2 drawing.pdf", "3 broken.svg", "end"}));
    EXPECT_TRUE(fs::is_regular_file(f.out + "/Drawing.fcm"));
    ASSERT_EQ(worker.GetSkipped().size(), 3u);
    EXPECT_EQ(worker.GetSkipped()[0].reason, Mivo_BatchFcmSkip::kNotSvg);
    EXPECT_EQ(worker.GetSkipped()[1].reason, Mivo_BatchFcmSkip::kNotSvg);
    EXPECT_EQ(worker.GetSkipped()[2].reason, Mivo_BatchFcmSkip::kNotRead);
    // Nothing but the one result, and no temporary file, is left in the output folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.out), fs::directory_iterator()), 1);
}

TEST(BatchFcmWorker, MirroredPathsKeepTheFoldersAndStayInsideTheOutput)
{
    struct Case {
        const char* name;
        std::string root, source;
        bool made;
        std::string expected;  // below the output folder
    };
    WorkerFixture f;
    // The last two sources both begin with the root's own characters, so comparing text alone
    // would accept them: one climbs out through "..", the other lies in a sibling folder whose
    // name is the root's plus "x".
    const Case cases[] = {
        {"one level", f.src, f.src + "/sub/a.svgz", true, "sub/a.svgz"},
        {"two new levels", f.src, f.src + "/p/q/b.svg", true, "p/q/b.svg"},
        {"root with a slash", f.src + "/", f.src + "/c.svg", true, "c.svg"},
        {"outside the root", f.src, f.dir.File("elsewhere/d.svg"), false, ""},
        {"dot-dot out of the root", f.src, f.src + "/../e.svg", false, ""},
        {"a root that only shares a prefix", f.src, f.src + "x/f.svg", false, ""},
    };
    CQV_MivoBatchFcmWorker worker;
    CQV_PathList none;
    // BuildMirroredPath takes no output folder, so this run over an empty list is what gives the
    // worker one.
    ASSERT_TRUE(worker.Run(none, CQV_Path(f.out), &f.params));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_Path out;
        // The sources were never written to disk; the answer rests on the paths alone. The
        // source's extension is kept, so a.svgz stays a.svgz.
        EXPECT_EQ(worker.BuildMirroredPath(CQV_Path(c.root), CQV_Path(c.source), &out), c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(out.GetPathString(), f.out + "/" + c.expected);
        // The missing folders are made along with the path, here both p and q for "p/q/b.svg".
        EXPECT_TRUE(fs::is_directory(fs::path(out.GetPathString()).parent_path()));
    }
    EXPECT_FALSE(fs::exists(f.dir.File("e.svg")));
}

TEST(BatchFcmWorker, CancelStopsBeforeTheNextFile)
{
    WorkerFixture f;
    f.Add("a.svg");
    f.Add("b.svg");
    std::atomic<bool> cancel{false};
    f.params.pCancel = &cancel;
    // The first file's callback asks for the cancel, as the window's button would.
    f.params.pfnFile = [](long index, const CQV_Path&, void* p) {
        if (index == 0)
            static_cast<std::atomic<bool>*>(p)->store(true);
    };
    f.params.pUser = &cancel;
    // The user pointer is now the flag, and Calls::Start and Calls::End would cast it to a Calls,
    // so both are cleared.
    f.params.pfnStart = nullptr;
    f.params.pfnEnd = nullptr;
    CQV_MivoBatchFcmWorker worker;
    // A cancelled run still answers true; only WasCancelled tells it apart from a complete one.
    ASSERT_TRUE(worker.Run(f.list, CQV_Path(f.out), &f.params));
    EXPECT_TRUE(worker.WasCancelled());
    EXPECT_TRUE(worker.GetWritten().empty());
    // The flag is set in the callback of a.svg, before its conversion, so that file counts as
    // skipped along with b.svg.
    ASSERT_EQ(worker.GetSkipped().size(), 2u);
    EXPECT_EQ(worker.GetSkipped()[1].reason, Mivo_BatchFcmSkip::kCancelled);
    EXPECT_TRUE(fs::is_empty(f.out));
}

} // namespace batch_fcm_worker
