// The cutter plug-in: descriptions read from a private plug-in folder, and the driver
// against a stand-in plug-in library that logs each call it gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/cutting/models/CQV_MivoCutPluginLibrary.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/models/CQV_MivoCutter_CutPlugin.h"
#include "app/cutting/models/CQV_MivoDeviceCutPlugin.h"
#include "app/cutting/commands/CQV_MivoGraphtecCommandBuilder.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CUT_JOB.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"

namespace fs = std::filesystem;

namespace {

// Catches what the process log says while it lives.
struct CutPluginLogCapture {
    // Members are built in the order they are declared, not in the order written here, so m_Text
    // exists before the sink that keeps a reference to it.
    CutPluginLogCapture()
        : m_Old(spdlog::default_logger()),
          m_Logger(std::make_shared<spdlog::logger>("cutplugin-test",
                                                    std::make_shared<spdlog::sinks::ostream_sink_mt>(m_Text)))
    {
        spdlog::set_default_logger(m_Logger);
    }
    // The old logger has to come back before m_Text is destroyed, since the process log would
    // otherwise go on writing into a stream that is gone.
    ~CutPluginLogCapture() { spdlog::set_default_logger(m_Old); }
    std::string Text() const { return m_Text.str(); }

    std::ostringstream m_Text;
    std::shared_ptr<spdlog::logger> m_Old;
    std::shared_ptr<spdlog::logger> m_Logger;
};

class CutPluginTest : public ::testing::Test {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "cutplugin-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself and creates the folder for its
        // owner alone. That matters here because discovery refuses a folder that others may write
        // to.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        m_Document.SetMatSize(12.0, 24.0);
    }
    void TearDown() override
    {
        // The cutters are cleared before their folder disappears. Tests keep their devices as
        // locals, so those are already gone by now and none is left pointing at a deleted cutter.
        m_List.Clear(true);
        std::error_code ec;
        // Some tests open the folder to everyone, so the rights are reset before removal. The
        // error_code forms keep a failed clean-up from throwing.
        fs::permissions(m_Folder, fs::perms::owner_all, ec);
        fs::remove_all(m_Folder, ec);
    }

    void CopyLibrary(const char* from, const char* name = "libtestplug.so")
    {
        const fs::path to = m_Folder / name;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        // The copy may carry over the rights of the built file, so they are set outright: group
        // and others can read and run it but not write. A library others may change would be
        // refused before the point under test is reached.
        fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    }
    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Folder / name) << text;
        // Owner read and write plus group read, which passes the check on descriptions. Tests that
        // want a refusal add the write rights afterwards.
        fs::permissions(m_Folder / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    void Describe(const std::string& file, const std::string& attributes, const std::string& children = "")
    {
        // Attributes and children go into the text as given, so a caller has to supply its own
        // quotes and well-formed child elements.
        WriteFile(file, "<?xml version=\"1.0\"?>\n<mivo_cut_plugin " + attributes + ">" + children +
                            "</mivo_cut_plugin>\n");
    }
    // The one plug-in cutter of a folder with the whole library.
    CQV_MivoCutter_CutPlugin* Discover(const std::string& origin = "TL",
                                      const char* library = MIVORA_CUTPLUGIN_TEST_LIBRARY)
    {
        CopyLibrary(library);
        Describe("plug.xml", "name=\"Testplug\" model=\"T1\" origin=\"" + origin + "\" dll=\"libtestplug.so\"");
        Mivo_AddCutPluginCutters(&m_List, CQV_Path(m_Folder.string().c_str()));
        // Discovery adds to the list, so a test calling this twice must clear the list in between,
        // or the count is 2 and the answer is null. The cutter belongs to the list, not to the
        // caller.
        return m_List.GetCount() == 1 ? dynamic_cast<CQV_MivoCutter_CutPlugin*>(m_List.GetAt(0)) : nullptr;
    }
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        // Without a log file the result is empty. The tests use that as proof that the library was
        // not called at all, not even to allocate.
        std::ifstream in(m_Folder / "calls.log");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The calls between the plug-in's begin and end, without them.
    std::vector<std::string> CuttingCalls() const
    {
        std::vector<std::string> all = Calls(), between;
        bool in = false;
        // The order of the three steps leaves both markers out: "End" stops before it can be
        // stored, and "Begin" switches storing on after its own turn has passed. Allocate, Begin,
        // MoveTo, End thus gives just MoveTo. Reading stops at the first "End", so a log holding
        // two runs shows the first one.
        for (const std::string& line : all) {
            if (line == "End")
                break;
            if (in)
                between.push_back(line);
            in = in || line == "Begin";
        }
        return between;
    }
    bool CutSquare(CQV_MivoDevice& device, CQV_MivoCutter& cutter, CQV_MivoProgress* progress)
    {
        // A one-inch square, one inch from the left and from the top. The path is added to, not
        // replaced, so a second call in one test would cut the square twice.
        m_Square.m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 192));
        m_Square.m_Bounds = CQV_Rect<double>(96, 96, 192, 192);
        auto* job = new CUT_JOB(0);
        job->m_Objects = {&m_Square};
        m_JobList.Add(job);
        // The device reads its job through these settings, so the cutter passed in should be the
        // one the device was made for.
        CQV_MivoCutterSettings& s = *cutter.GetSettings();
        s.m_pJobDocument = &m_Document;
        s.m_pJob = job;
        s.m_pJobList = &m_JobList;
        return device.CutJob(&s, progress);
    }

    fs::path m_Folder;
    CQV_MivoCutterList m_List{9101};
    CQV_MivoData m_Document{nullptr};
    CQV_MivoObjectShape m_Square;
    CUT_JOB_LIST m_JobList;
};

TEST_F(CutPluginTest, PointsReachThePluginInInchesMirroredByTheOriginCorner)
{
    // The builder counts 404 units to the inch, so (404, 808) is 1 inch by 2. The first coordinate
    // is mirrored across the 24-inch side of the mat and the second across the 12-inch side: a
    // right-hand origin gives 24 - 1 = 23 and a bottom one 12 - 2 = 10.
    const struct {
        const char* origin;
        int corner;
        const char* move;
    } cases[] = {{"TL", 0, "MoveTo 1.0000 2.0000"},
                 {"TR", 1, "MoveTo 23.0000 2.0000"},
                 {"BL", 2, "MoveTo 1.0000 10.0000"},
                 {"BR", 3, "MoveTo 23.0000 10.0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        m_List.Clear(true);
        // CuttingCalls stops at the first "End", so lines left from the previous corner would be
        // read in place of the new ones.
        fs::remove(m_Folder / "calls.log");
        CQV_MivoCutter_CutPlugin* cutter = Discover(c.origin);
        ASSERT_NE(cutter, nullptr);
        EXPECT_EQ(cutter->GetOriginCorner(), c.corner);
        // The device lives for one pass of the loop and is destroyed before the next pass clears
        // the list that owns its cutter.
        std::unique_ptr<CQV_MivoDevice> device(cutter->CreateDevice());
        auto* plugin = dynamic_cast<CQV_MivoDeviceCutPlugin*>(device.get());
        ASSERT_NE(plugin, nullptr);
        plugin->BindJob(&m_Document, nullptr, nullptr);
        // The builder is used straight after this, so a failed Prepare has to end the test here.
        ASSERT_TRUE(plugin->Prepare());
        plugin->GetBuilder()->MoveTo(404, 808);
        EXPECT_TRUE(plugin->SendCommands(nullptr));
        plugin->CloseJob();
        EXPECT_EQ(CuttingCalls(), std::vector<std::string>{c.move});
    }
}

TEST_F(CutPluginTest, CurveCarriesBothControlPointsAndTheEndLineOnlyItsEnd)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    CQV_MivoDeviceCutPlugin device(cutter);
    device.BindJob(&m_Document, nullptr, nullptr);
    ASSERT_TRUE(device.Prepare());
    // The first pair is the starting point, which the plug-in is not sent: it gets two control
    // points and an end point, three pairs in inches. CutLine likewise passes on just its end,
    // (1212, 404) as 3 by 1. No MoveTo is added for either start.
    device.GetBuilder()->CutCurve(0, 0, 404, 0, 808, 404, 808, 808);
    device.GetBuilder()->CutLine(808, 808, 1212, 404);
    EXPECT_TRUE(device.SendCommands(nullptr));
    device.CloseJob();
    EXPECT_EQ(CuttingCalls(), (std::vector<std::string>{"CurveTo 1.0000 0.0000 2.0000 1.0000 2.0000 2.0000",
                                                        "LineTo 3.0000 1.0000"}));
    EXPECT_EQ(Calls().back(), "Deallocate");
}

TEST_F(CutPluginTest, EmptyJobStillBeginsAndEnds)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    CQV_MivoDeviceCutPlugin device(cutter);
    auto* job = new CUT_JOB(0);
    m_JobList.Add(job);
    CQV_MivoCutterSettings& s = *cutter->GetSettings();
    s.m_pJobDocument = &m_Document;
    s.m_pJob = job;
    s.m_pJobList = &m_JobList;
    // A job without objects is no error. The plug-in still gets a matched Begin and End, and a
    // null progress is accepted.
    EXPECT_TRUE(device.CutJob(&s, nullptr));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Allocate", "FindDevice", "OpenDevice", "Begin", "End",
                                                 "Deallocate"}));
}

TEST_F(CutPluginTest, LibraryLackingAnEntryPointIsNotUsed)
{
    CutPluginLogCapture log;
    CQV_MivoCutter_CutPlugin* cutter = Discover("TL", MIVORA_CUTPLUGIN_TEST_LIBRARY_NOCLOSE);
    // The cutter is listed even though its library is incomplete. The entry points are checked
    // when the library is loaded for a cut, not during discovery.
    ASSERT_NE(cutter, nullptr);
    CQV_MivoDeviceCutPlugin device(cutter);
    EXPECT_FALSE(CutSquare(device, *cutter, nullptr));
    EXPECT_EQ(device.GetError(), MIVO_DEVICE_ERR_OPEN);
    // Not even Allocate was called: all entry points have to be found before the first of them is
    // used.
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(log.Text().find("MCP_CloseDevice"), std::string::npos);
}

// The library record on its own: a library without the capability entry point (never
// called, still required), a file that is no library and a library in a folder others
// may change are each refused with the reason in words, and nothing stays loaded; a
// sound one forwards its calls to the instance, and unloading twice is harmless.
TEST_F(CutPluginTest, TheLibraryRecordRefusesInWordsAndUnloadsTwiceHarmlessly)
{
    CopyLibrary(MIVORA_CUTPLUGIN_TEST_LIBRARY_NOCAPS, "libnocaps.so");
    WriteFile("notalibrary.so", "this is text, not a shared library\n");
    const fs::path open = m_Folder / "open";
    fs::create_directory(open);
    fs::copy_file(MIVORA_CUTPLUGIN_TEST_LIBRARY, open / "libtestplug.so");
    // Just the inner folder is opened to everyone, so this refusal comes from the rights of the
    // library's own folder while the one above it stays private.
    fs::permissions(open, fs::perms::all);
    const struct {
        fs::path library;
        const char* reason;
    } refusals[] = {
        {m_Folder / "libnocaps.so", "lacks the entry point MCP_GetCapabilities"},
        {m_Folder / "notalibrary.so", "does not load"},
        {open / "libtestplug.so", "others may change it"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.library.string());
        CutPluginLogCapture log;
        CQV_MivoCutPluginLibrary library;
        // The record is cleared before Load, here and for the sound library below, so that its
        // handle and instance start out empty.
        library.Clear();
        EXPECT_FALSE(library.Load(r.library.string(), nullptr));
        EXPECT_NE(library.GetReason().find(r.reason), std::string::npos) << library.GetReason();
        EXPECT_NE(log.Text().find(r.reason), std::string::npos) << log.Text();
        EXPECT_EQ(library.m_pHandle, nullptr);
        EXPECT_EQ(library.m_pInstance, nullptr);
        // The forwarding calls can be made without a loaded library. They answer 0, the same value
        // as a refusal, and do not reach through an empty instance.
        EXPECT_EQ(library.FindDevice(), 0) << "nothing loaded answers no";
    }

    CopyLibrary(MIVORA_CUTPLUGIN_TEST_LIBRARY);
    CQV_MivoCutPluginLibrary library;
    library.Clear();
    ASSERT_TRUE(library.Load((m_Folder / "libtestplug.so").string(), nullptr)) << library.GetReason();
    EXPECT_NE(library.FindDevice(), 0);
    EXPECT_NE(library.OpenDevice(), 0);
    EXPECT_NE(library.BeginCutting(), 0);
    EXPECT_NE(library.MoveTo(1, 2), 0);
    EXPECT_NE(library.LineTo(3, 4), 0);
    EXPECT_NE(library.CurveTo(5, 6, 7, 8, 9, 10), 0);
    EXPECT_NE(library.EndCutting(), 0);
    EXPECT_NE(library.CloseDevice(), 0);
    EXPECT_TRUE(library.Unload());
    // The second unload finds nothing to release and still answers true, so cleaning up on several
    // paths needs no check beforehand.
    EXPECT_TRUE(library.Unload());
    EXPECT_EQ(library.m_pHandle, nullptr);
    EXPECT_EQ(library.MoveTo(1, 2), 0);
    const std::vector<std::string> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Begin"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "End"), calls.end());
}

// Pins the plug-in's refusal being ignored: the job reported success.
TEST_F(CutPluginTest, RefusedCuttingCallFailsTheJobAndStillEnds)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    WriteFile("refuse_line", "");
    CQV_MivoDeviceCutPlugin device(cutter);
    CQV_MivoProgress progress;
    EXPECT_FALSE(CutSquare(device, *cutter, &progress));
    EXPECT_EQ(device.GetError(), kMivoCutPluginRefused);
    const std::vector<std::string> calls = CuttingCalls();
    ASSERT_EQ(calls.size(), 2u);  // the move, then the refused line: nothing after it
    EXPECT_EQ(calls[0].rfind("MoveTo", 0), 0u);
    EXPECT_EQ(calls[1].rfind("LineTo", 0), 0u);
    const std::vector<std::string> all = Calls();
    // The last entry is Deallocate, so the one before it has to be End: the plug-in is told to
    // finish even after it refused a line. The size check above makes sure the log is long enough
    // for this index.
    EXPECT_EQ(all[all.size() - 2], "End");
}

// Pins Cancel being ignored while the plug-in cut.
TEST_F(CutPluginTest, CancelStopsBetweenCommandsAndStillEnds)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    CQV_MivoDeviceCutPlugin device(cutter);
    CQV_MivoProgress progress;
    // Cancelled before the cut begins, so the check made ahead of the first command already stops
    // it. Begin and End are still sent as a pair, and the cut answers false with its own error
    // code.
    progress.m_bCancelled = true;
    EXPECT_FALSE(CutSquare(device, *cutter, &progress));
    EXPECT_EQ(device.GetError(), kMivoCutPluginCancelled);
    EXPECT_TRUE(CuttingCalls().empty());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Allocate", "FindDevice", "OpenDevice", "Begin", "End",
                                                 "Deallocate"}));
}

TEST_F(CutPluginTest, SquareIsCutAsFourLines)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    CQV_MivoDeviceCutPlugin device(cutter);
    CQV_MivoProgress progress;
    EXPECT_TRUE(CutSquare(device, *cutter, &progress));
    EXPECT_EQ(device.GetError(), 0);
    const std::vector<std::string> calls = CuttingCalls();
    int moves = 0, lines = 0;
    for (const std::string& c : calls) {
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix. The comparison adds 1 or 0.
        moves += c.rfind("MoveTo", 0) == 0;
        lines += c.rfind("LineTo", 0) == 0;
    }
    EXPECT_EQ(moves, 1);
    // Four sides need four lines. The count is a lower bound because an overcut past the starting
    // corner would add another.
    EXPECT_GE(lines, 4);
}

TEST_F(CutPluginTest, WorldWritableFolderIsRefusedWithALogLine)
{
    CopyLibrary(MIVORA_CUTPLUGIN_TEST_LIBRARY);
    Describe("plug.xml", "name=\"Testplug\" dll=\"libtestplug.so\"");
    // The rights are opened last, after the library and description are in place, so the folder
    // itself is the one thing wrong and a count of 0 can be put down to it.
    fs::permissions(m_Folder, fs::perms::all);
    CutPluginLogCapture log;
    Mivo_AddCutPluginCutters(&m_List, CQV_Path(m_Folder.string().c_str()));
    EXPECT_EQ(m_List.GetCount(), 0);
    EXPECT_NE(log.Text().find("refused"), std::string::npos);
    EXPECT_NE(log.Text().find(m_Folder.string()), std::string::npos);
}

// A folder that became writable after discovery is refused again when the library loads.
TEST_F(CutPluginTest, LibraryInAFolderOthersMayChangeIsNotLoaded)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    // Discovery has already accepted the folder at this point. Checking again at load time matters
    // because the cutter may stay in the list long after the folder was first looked at.
    fs::permissions(m_Folder, fs::perms::all);
    CutPluginLogCapture log;
    CQV_MivoDeviceCutPlugin device(cutter);
    EXPECT_FALSE(CutSquare(device, *cutter, nullptr));
    EXPECT_EQ(device.GetError(), MIVO_DEVICE_ERR_OPEN);
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(log.Text().find("refused"), std::string::npos);
}

TEST_F(CutPluginTest, LoadedLibraryPathIsLogged)
{
    CQV_MivoCutter_CutPlugin* cutter = Discover();
    ASSERT_NE(cutter, nullptr);
    CutPluginLogCapture log;
    CQV_MivoDeviceCutPlugin device(cutter);
    EXPECT_TRUE(CutSquare(device, *cutter, nullptr));
    // The full path is expected, not just the file name, so the log tells which copy of a library
    // was loaded.
    EXPECT_NE(log.Text().find((m_Folder / "libtestplug.so").string()), std::string::npos);
}

TEST_F(CutPluginTest, LibraryNameWithAPathIsRefused)
{
    const struct {
        const char* name;
        // The third name contains no slash, so looking for slashes alone would let it through,
        // although it leads out of the plug-in folder.
        const char* dll;
    } cases[] = {{"parent", "../libtestplug.so"}, {"slash", "sub/libtestplug.so"}, {"dotdot", ".."}};
    // A valid library is present in the folder, so the refusals below come from the name in the
    // description.
    CopyLibrary(MIVORA_CUTPLUGIN_TEST_LIBRARY);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_List.Clear(true);
        Describe("plug.xml", std::string("name=\"Testplug\" dll=\"") + c.dll + "\"");
        CutPluginLogCapture log;
        Mivo_AddCutPluginCutters(&m_List, CQV_Path(m_Folder.string().c_str()));
        EXPECT_EQ(m_List.GetCount(), 0);
        EXPECT_NE(log.Text().find("refused"), std::string::npos);
    }
}

TEST_F(CutPluginTest, DiscoveryTakesXmlInAnyCaseOnly)
{
    // Five files, two cutters: the ending counts in either case, a further ending after it does
    // not, and a file with another root element or broken XML is passed over without stopping the
    // rest. The accepted ones name no library and are listed all the same.
    Describe("X.XML", "name=\"Upper\"");
    Describe("x.xml.bak", "name=\"Backup\"");
    Describe("b.xml", "name=\"alpha\"");
    WriteFile("other.xml", "<?xml version=\"1.0\"?><something name=\"Other\"/>");
    WriteFile("broken.xml", "<mivo_cut_plugin");
    Mivo_AddCutPluginCutters(&m_List, CQV_Path(m_Folder.string().c_str()));
    ASSERT_EQ(m_List.GetCount(), 2);
    CQV_String first, second;
    m_List.GetAt(0)->GetDisplayName(first);
    m_List.GetAt(1)->GetDisplayName(second);
    // The order disregards case. Compared byte by byte, "Upper" would come before "alpha", and
    // X.XML before b.xml.
    EXPECT_STREQ(first.GetString(), "alpha");
    EXPECT_STREQ(second.GetString(), "Upper");
}

TEST_F(CutPluginTest, DescriptionFillsTheModel)
{
    // None of these descriptions has a name, so each one also checks the fallback brand and key.
    // An origin that is not recognised is no failure: it falls back to corner 0, the top left.
    const struct {
        const char* name;
        const char* attributes;
        int corner;
    } cases[] = {{"lower-case origin is left", "origin=\"tl\"", 0},
                 {"BR", "origin=\"BR\"", 3},
                 {"unknown origin is left", "origin=\"XX\"", 0},
                 {"BL", "origin=\"BL\"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Describe("d.xml", c.attributes);
        CQV_MivoCutter_CutPlugin model;
        ASSERT_TRUE(model.LoadDescription(CQV_Path((m_Folder / "d.xml").string().c_str())));
        EXPECT_EQ(model.GetOriginCorner(), c.corner);
        EXPECT_STREQ(model.m_Brand.GetString(), "Plugin");
        EXPECT_STREQ(model.m_Key.GetString(), "plugin");
    }
    Describe("c.xml", "name=\"Acme\" model=\"M 2\" dll=\"libacme.so\"",
             "<connection type=\"usb\"/><connection type=\"printer\"/><connection type=\"wifi\"/><other type=\"serial\"/>");
    CQV_MivoCutter_CutPlugin model;
    ASSERT_TRUE(model.LoadDescription(CQV_Path((m_Folder / "c.xml").string().c_str())));
    // Four child elements give a mask with two bits set, so a child that is not a known connection
    // is ignored and does not make the description fail.
    EXPECT_EQ(model.m_Settings.m_ConnectionMask, 0x41);
    EXPECT_STREQ(model.m_Brand.GetString(), "Acme");
    EXPECT_STREQ(model.m_Key.GetString(), "Acme");
    EXPECT_STREQ(model.m_ModelText.GetString(), "M 2");
    // The library name is joined to the description's own folder. No such file exists here, so
    // reading a description does not depend on the library being present.
    EXPECT_EQ(model.m_LibraryPath.GetPathString(), (m_Folder / "libacme.so").string());
    EXPECT_STREQ(model.GetMaterialPresetManager()->GetName().GetString(), "M 2");
    // The model name becomes part of the file name with its space kept.
    EXPECT_STREQ(model.m_Settings.GetMaterialPresetFileName().GetString(), "Cut_M 2.xml");
    EXPECT_EQ(model.m_Kind, 71);
    EXPECT_EQ(model.GetMatBrandCode(), 15);
}

// Pins names from a description reaching file paths: a name with "/" or ".." became
// the preferences file and preset file names as it stood.
TEST_F(CutPluginTest, NamesBecomeOneSafeFileNameComponent)
{
    // Unlike a library name with a path in it, such a name does not get the description refused.
    // It loads, and the name is altered before it is used.
    Describe("n.xml", "name=\"../../evil\" model=\"a/../b\"");
    CQV_MivoCutter_CutPlugin model;
    ASSERT_TRUE(model.LoadDescription(CQV_Path((m_Folder / "n.xml").string().c_str())));
    EXPECT_EQ(std::string(model.m_Brand.GetString()).find('/'), std::string::npos);
    EXPECT_EQ(std::string(model.m_Key.GetString()).find('/'), std::string::npos);
    EXPECT_EQ(std::string(model.m_Settings.GetMaterialPresetFileName().GetString()).find('/'), std::string::npos);
    EXPECT_EQ(std::string(model.m_Settings.GetBladePresetFileName().GetString()).find('/'), std::string::npos);
    // This is a complete path, so slashes are expected in it. What must not appear is a step up to
    // a parent folder brought in by the name.
    EXPECT_EQ(model.GetPrefsFilePath().GetPathString().find("/../"), std::string::npos);
}

TEST_F(CutPluginTest, DescriptionOthersMayChangeIsSkipped)
{
    Describe("good.xml", "name=\"Good\"");
    Describe("open.xml", "name=\"Open\"");
    // The rights are added to those the file already has: 0640 becomes 0662. The folder stays
    // private, so the one file is skipped and its neighbour is still taken.
    fs::permissions(m_Folder / "open.xml", fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
    CutPluginLogCapture log;
    Mivo_AddCutPluginCutters(&m_List, CQV_Path(m_Folder.string().c_str()));
    ASSERT_EQ(m_List.GetCount(), 1);
    EXPECT_NE(log.Text().find("open.xml"), std::string::npos);
}

} // namespace
