/*
 * Sends four-letter codes and numeric menu ids to a workspace window and checks which operation
 * they end in. The workspace under test overrides the operations so that they append to lists of
 * strings, which the tests compare whole, order included. Most tests enter through OnCommand by
 * way of the fixture's Run; the range test calls the select handlers directly as well. App
 * settings, the mat size list, the resource variable and the online address are shared by the
 * whole process, so the fixture or the test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceDialog.h"
#include "tests/app/ui/AppHomeTest_p.h"
#include "toolkit/core/QV_Resources.h"
#include "tests/support/ui/TestQtApp.h"

namespace {

// A workspace whose operations only record that they were reached.
class CommandWorkspace : public CQV_MivoWorkspaceDialog {
public:
    // This body runs before the base class destructor, so the document list is dropped while the
    // dialog part still exists. Documents that a test added with plain new are thus not carried
    // into the next test.
    ~CommandWorkspace() override { Mivo_DeleteDataList(nullptr); }

    void ShowNewProjectDialog() override { m_Calls.push_back("ShowNewProjectDialog"); }
    void OnCloseAll() override { m_Calls.push_back("OnCloseAll"); }
    // The path is noted as present or null and not by its text, so the expected "ImportFile null
    // 0" shows that the menu code passes no path and no flags.
    bool ImportFile(CQV_Path* pPath, uint32_t flags) override
    {
        m_Calls.push_back(std::string("ImportFile ") + (pPath ? "path " : "null ") + std::to_string(flags));
        return true;
    }
    void Paste() override { m_Calls.push_back("Paste"); }
    void BringObjectsToFront() override { m_Calls.push_back("BringObjectsToFront"); }
    void ShowLatticeDialog() override { m_Calls.push_back("ShowLatticeDialog"); }
    // Not recorded, because it is a question and not an operation; an entry here would break the
    // exact comparison of m_Calls.
    int64_t CountSelected() override { return m_nSelected; }
    void MakeClipMask(int64_t mode) override { m_Calls.push_back("MakeClipMask " + std::to_string(mode)); }
    void RefreshPropertiesSection(int64_t section) override
    {
        m_Calls.push_back("RefreshPropertiesSection " + std::to_string(section));
    }
    void JoinPaths() override { m_Calls.push_back("JoinPaths"); }
    void ShowEffect(uint64_t command) override { m_Calls.push_back("ShowEffect " + Code(command)); }
    void ShowQRCodeGenerator() override { m_Calls.push_back("ShowQRCodeGenerator"); }
    void ShowPuzzleGenerator() override { m_Calls.push_back("ShowPuzzleGenerator"); }
    int64_t LoadMat(int64_t load) override
    {
        m_Calls.push_back("LoadMat " + std::to_string(load));
        return 1;
    }
    void ShowGuides(bool show) override { m_Calls.push_back(std::string("ShowGuides ") + (show ? "1" : "0")); }
    void SetUnits(uint64_t command) override { m_Calls.push_back("SetUnits " + Code(command)); }
    void ShowPublishLogin(void*) override { m_Calls.push_back("ShowPublishLogin"); }
    void DeletePage() override { m_Calls.push_back("DeletePage"); }
    void SelectPage(int64_t index) override { m_Calls.push_back("SelectPage " + std::to_string(index)); }
    void SetMatSize(int64_t width, int64_t height) override
    {
        m_Calls.push_back("SetMatSize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void ShowCurrentDocument(int flags) override { m_Calls.push_back("ShowCurrentDocument " + std::to_string(flags)); }
    bool OpenFile(const CQV_Path& path, int64_t flags) override
    {
        m_Calls.push_back("OpenFile " + path.GetPathString() + " " + std::to_string(flags));
        return true;
    }
    void SetFont(CQV_MivoFontRef*, int64_t mode) override { m_Calls.push_back("SetFont " + std::to_string(mode)); }
    // Answers false, as a close that did not go through would. The quit test still expects the
    // command to count as handled, so this answer must not leak into the result of OnCommand.
    bool CloseProject(int action, const CQV_Path* pPath, int64_t) override
    {
        m_Calls.push_back("CloseProject " + std::to_string(action) + (pPath ? " path" : ""));
        return false;
    }

    // The settings are copied into the list, so a test can look at them after the command has
    // returned.
    int64_t RunAboutBox(const CQV_XAppAboutBoxSettings& settings) override
    {
        m_About.push_back(settings);
        return 0;
    }
    // Keeps the two ids as "title/text", for example "3192/3193"; the last two arguments are
    // dropped.
    void ShowCommandMessage(unsigned long titleId, unsigned long textId, uint64_t, const char*) override
    {
        m_Messages.push_back(std::to_string(titleId) + "/" + std::to_string(textId));
    }
    // The address is noted before the answer is given, so an attempt that fails is recorded too.
    // Setting m_bOpenAnswer to false plays a system that cannot open it.
    bool OpenExternalAddress(const char* pAddress) override
    {
        m_Opened.push_back(pAddress);
        return m_bOpenAnswer;
    }
    bool OpenExternalFile(const CQV_Path& path) override
    {
        m_Opened.push_back(path.GetPathString());
        return m_bOpenAnswer;
    }

    // Unpacks a command into its letters, top byte first: 0x6D527532 gives "mRu2". The list
    // constructor of std::string keeps the length at four even if a byte is zero, and bits above
    // the lowest 32 are dropped.
    static std::string Code(uint64_t command)
    {
        return {char(command >> 24), char(command >> 16), char(command >> 8), char(command)};
    }

    // Grows over the life of the workspace; a test that runs several commands either clears it in
    // between or compares the whole sequence at the end.
    std::vector<std::string> m_Calls;
    std::vector<CQV_XAppAboutBoxSettings> m_About;
    std::vector<std::string> m_Messages;
    std::vector<std::string> m_Opened;
    // Stands in for the selection and decides whether 'mOLt' may open the lattice window.
    int64_t m_nSelected = 0;
    bool m_bOpenAnswer = true;
};

class WorkspaceCommandsTest : public mivora_test::AppHomeTest {
protected:
    // The base goes first, and the Qt application is asked for before a test body builds its
    // workspace, since Qt needs its application object before any widget.
    void SetUp() override
    {
        AppHomeTest::SetUp();
        QV_TestQtApp();
    }
    // The workspace is a local of the test body and is already gone here. Without these resets a
    // custom mat name or a language chosen by one test would be seen by the next.
    void TearDown() override
    {
        Mivo_GetAppSettings().Reset();
        CQV_MivoMatSizeList::Destroy(nullptr);
        AppHomeTest::TearDown();
    }
    // True means that some handler took the command. It does not tell whether the operation
    // succeeded; that is read from the lists.
    bool Run(CommandWorkspace& workspace, uint64_t command)
    {
        int64_t param = 0;
        return workspace.OnCommand(command, &param) != 0;
    }
};

TEST_F(WorkspaceCommandsTest, TableCodesReachTheirOperations)
{
    struct Case {
        const char* code;
        std::vector<std::string> calls;
    };
    // Two codes may share one operation, as 'mOaF' and 'mLy0' do, and one code may run two, as
    // 'mCMm' does with the mask first and the properties refresh second. An empty list demands
    // that the code is taken and nothing is called.
    const Case cases[] = {
        {"new ", {"ShowNewProjectDialog"}},
        {"clsa", {"OnCloseAll"}},
        {"mImp", {"ImportFile null 0"}},
        {"past", {"Paste"}},
        {"mOaF", {"BringObjectsToFront"}},
        {"mLy0", {"BringObjectsToFront"}},
        {"mCMm", {"MakeClipMask 1", "RefreshPropertiesSection 3"}},
        {"mNjn", {"JoinPaths"}},
        {"mOQR", {"ShowQRCodeGenerator"}},
        {"mOPz", {"ShowPuzzleGenerator"}},
        {"mOBr", {"ShowEffect mOBr"}},
        {"mMTu", {"LoadMat 0"}},
        {"mVGh", {"ShowGuides 0"}},
        {"mRu2", {"SetUnits mRu2"}},
        {"mLgI", {"ShowPublishLogin"}},
        {"mPgd", {"DeletePage"}},
        // Empty in the Layers section and an empty effect hook: handled, nothing runs.
        {"mLyh", {}},
        {"mIsp", {}},
        // No selection: the lattice window stays closed.
        {"mOLt", {}},
    };
    CommandWorkspace workspace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        workspace.m_Calls.clear();
        // QV_FourCC takes an array of five chars, four letters and the terminator, while the table
        // holds plain pointers; the cast restores the array type. A code in the table must
        // therefore be exactly four characters long, hence the space in "new ".
        EXPECT_TRUE(Run(workspace, QV_FourCC(*reinterpret_cast<const char(*)[5]>(c.code))));
        EXPECT_EQ(workspace.m_Calls, c.calls);
    }
    // The same code with two objects selected now opens the window, so the empty list in the table
    // came from the selection count and not from an entry that does nothing.
    workspace.m_nSelected = 2;
    workspace.m_Calls.clear();
    EXPECT_TRUE(Run(workspace, QV_FourCC("mOLt")));
    EXPECT_EQ(workspace.m_Calls, std::vector<std::string>{"ShowLatticeDialog"});
}

TEST_F(WorkspaceCommandsTest, TheMatHearsOfEveryTableCommandOnly)
{
    CommandWorkspace workspace;
    // The step count serves as a probe. 'mLyh' runs no operation of its own, so when 3 turns into
    // 0 the reset must come from the dispatch.
    CQV_MivoMouseTrackState& track = workspace.GetMatControl()->GetTrackState();
    track.m_nSteps = 3;
    EXPECT_TRUE(Run(workspace, QV_FourCC("mLyh")));
    EXPECT_EQ(track.m_nSteps, 0);
    // A window command is not a table command of the logic.
    track.m_nSteps = 3;
    EXPECT_TRUE(Run(workspace, QV_FourCC("mUpd")));
    EXPECT_EQ(track.m_nSteps, 3);
}

TEST_F(WorkspaceCommandsTest, RangeHandlersTakeTheirBoundsOnly)
{
    CommandWorkspace workspace;
    // Pages: 6500 .. 6500 + count - 1.
    workspace.m_nPageMenuCount = 2;
    // The page index is the id minus 6500, so 6501 selects page 1. With a count of 2, the ids 6502
    // and 6499 lie just outside on either side.
    EXPECT_TRUE(workspace.SelectPageItem(6500, nullptr));
    EXPECT_TRUE(workspace.SelectPageItem(6501, nullptr));
    EXPECT_FALSE(workspace.SelectPageItem(6502, nullptr));
    EXPECT_FALSE(workspace.SelectPageItem(6499, nullptr));
    // One past the pages is in no range and no table: not handled.
    EXPECT_FALSE(Run(workspace, 6502));

    // Custom mat sizes: 6900 .. 6900 + entries - 1.
    CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Create(nullptr);
    ASSERT_NE(sizes, nullptr);
    // A default entry goes in first to fill index 0, so that 6901 - 6900 = 1 has to pick this one.
    // With a single entry a handler that ignored the index would pass.
    auto* wide = new CQV_MivoMatSize;
    wide->nWidth = 24000;
    wide->nHeight = 12000;
    wide->strName = CQV_String("Wide");
    sizes->Add(new CQV_MivoMatSize);
    sizes->Add(wide);
    EXPECT_FALSE(workspace.SelectMatSizeItem(6899));
    EXPECT_TRUE(workspace.SelectMatSizeItem(6901));
    EXPECT_FALSE(workspace.SelectMatSizeItem(6902));
    // Choosing a custom size also stores its name in the settings, besides setting the mat to
    // 24000x12000.
    EXPECT_STREQ(Mivo_GetAppSettings().m_strLastMatCustom.GetString(), "Wide");

    // Open documents: 4000 .. 4000 + documents - 1.
    CQV_MivoDataList* list = workspace.GetDataList();
    // Two documents make 4000 and 4001 the valid ids. Id 4000 must bring back the first one,
    // although the second was added after it.
    auto* first = new CQV_MivoData(list);
    auto* second = new CQV_MivoData(list);
    ASSERT_TRUE(list->AddDocument(first, true));
    ASSERT_TRUE(list->AddDocument(second, true));
    EXPECT_FALSE(workspace.SelectOpenDocument(3999));
    EXPECT_TRUE(workspace.SelectOpenDocument(4000));
    EXPECT_EQ(workspace.GetCurrentData(), first);
    EXPECT_FALSE(workspace.SelectOpenDocument(4002));

    // Compared once for the whole test, so the refused ids are covered too: had one of them
    // reached an operation, it would show up here as an extra entry.
    EXPECT_EQ(workspace.m_Calls, (std::vector<std::string>{"SelectPage 0", "SelectPage 1",
                                                           "SetMatSize 24000x12000", "ShowCurrentDocument 2"}));
}

TEST_F(WorkspaceCommandsTest, UnknownCodesAreNotHandled)
{
    CommandWorkspace workspace;
    EXPECT_FALSE(Run(workspace, QV_FourCC("zzzz")));
    EXPECT_FALSE(Run(workspace, 0));
    // Calling RunCommand directly leaves out the window's own table. The about list must still be
    // empty afterwards, before the same code goes through OnCommand and is taken.
    EXPECT_FALSE(workspace.RunCommand(QV_FourCC("abou"), nullptr)) << "a window command is not the logic's";
    EXPECT_TRUE(workspace.m_About.empty());
    EXPECT_TRUE(Run(workspace, QV_FourCC("abou"))) << "the window table takes it after the logic";
    EXPECT_EQ(workspace.m_About.size(), 1u);
}

TEST_F(WorkspaceCommandsTest, AboutBoxSettings)
{
    CommandWorkspace workspace;
    ASSERT_TRUE(Run(workspace, QV_FourCC("abou")));
    // Asserted and not merely expected, because the next statement indexes the list.
    ASSERT_EQ(workspace.m_About.size(), 1u);
    const CQV_XAppAboutBoxSettings& about = workspace.m_About[0];
    EXPECT_EQ(about.nImageResourceId, 130);
    EXPECT_EQ(about.nMajorVersion, 3);
    EXPECT_EQ(about.nMinorVersion, 3);
    EXPECT_EQ(about.nTextX, 20);
    EXPECT_EQ(about.strImageName, "splash_pexa.png");
}

TEST_F(WorkspaceCommandsTest, RecentFileIdOpensThatFile)
{
    CommandWorkspace workspace;
    CQV_RecentMenuData recent;
    recent.AddFile(CQV_Path("/tmp/b.vesk5"));
    recent.AddFile(CQV_Path("/tmp/a.vesk5"));
    workspace.GetRecentMenu()->SetList(recent);
    // Run after SetList and before the menu is asked for a path, so that the ids refer to the two
    // files just added.
    workspace.GetRecentMenu()->Rebuild();
    CQV_Path* expected = workspace.GetRecentMenu()->GetPathForCommand(5001);
    ASSERT_NE(expected, nullptr);
    // Copied before the command runs, so the comparison does not depend on the menu's pointer if
    // opening a file changes the menu. Taking the path from the menu also spares the test from
    // assuming an order of the two files.
    const std::string path = expected->GetPathString();
    EXPECT_TRUE(Run(workspace, 5001));
    // Past the shown items: no recent file, and no other handler takes it.
    EXPECT_FALSE(Run(workspace, 5002));
    EXPECT_EQ(workspace.m_Calls, std::vector<std::string>{"OpenFile " + path + " 0"});
}

TEST_F(WorkspaceCommandsTest, LanguageCommands)
{
    CommandWorkspace workspace;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The English folder ships; choosing it twice tells the user twice.
    EXPECT_TRUE(Run(workspace, QV_FourCC("mlEN")));
    EXPECT_TRUE(Run(workspace, QV_FourCC("mlEN")));
    EXPECT_STREQ(settings.m_strLangCode.GetString(), "EN");
    EXPECT_EQ(workspace.m_Messages, (std::vector<std::string>{"3192/3193", "3192/3193"}));
    // A language without its folder and 'mlD1' are handled and change nothing.
    workspace.m_Messages.clear();
    EXPECT_TRUE(Run(workspace, QV_FourCC("mlZH")));
    EXPECT_TRUE(Run(workspace, QV_FourCC("mlD1")));
    // "EN" is what the first two commands left behind, so a refused language shows both in the
    // unchanged code and in the missing message.
    EXPECT_STREQ(settings.m_strLangCode.GetString(), "EN");
    EXPECT_TRUE(workspace.m_Messages.empty());
}

// Help with no help file installed asked the system to open a missing file and
// said nothing; now the user is told in words, as the links do.
TEST_F(WorkspaceCommandsTest, HelpFileByLanguageAndItsFailures)
{
    // The value is copied at once, because a later setenv may invalidate the returned pointer.
    // Afterwards the pointer is used just as a flag for whether the variable was set at all.
    const char* before = std::getenv("MIVORA_RESOURCES");
    const std::string saved = before ? before : "";
    // The help files live beside the resource folder.
    std::filesystem::create_directories(m_Home.path + "/app/resources");
    setenv("MIVORA_RESOURCES", (m_Home.path + "/app/resources").c_str(), 1);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const std::string language = settings.m_strLangCode.GetString();
    // The variable names app/resources, so beside that folder means app itself, where both file
    // names are placed.
    const std::string plain = m_Home.path + "/app/Pexa 3 Help.pdf";
    const std::string french = m_Home.path + "/app/Pexa 3 Help FR.pdf";
    CommandWorkspace workspace;

    settings.m_strLangCode.SetString("FR");
    // Neither file exists yet, so nothing may be handed to the system and text 3034 is shown.
    EXPECT_TRUE(Run(workspace, QV_FourCC("help")));
    EXPECT_TRUE(workspace.m_Opened.empty());
    EXPECT_EQ(workspace.m_Messages, std::vector<std::string>{"10000/3034"});

    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the command looks for it. French is still the language, and with just the plain file
    // present the help falls back to it.
    std::ofstream(plain) << "%PDF-1.4";
    workspace.m_Messages.clear();
    EXPECT_TRUE(Run(workspace, QV_FourCC("help")));
    EXPECT_EQ(workspace.m_Opened, std::vector<std::string>{plain});
    std::ofstream(french) << "%PDF-1.4";
    // Now that both files exist, the one for the language wins over the plain one.
    EXPECT_TRUE(Run(workspace, QV_FourCC("help")));
    EXPECT_EQ(workspace.m_Opened.back(), french);
    // English has no translated file.
    settings.m_strLangCode.SetString("EN");
    EXPECT_TRUE(Run(workspace, QV_FourCC("help")));
    EXPECT_EQ(workspace.m_Opened.back(), plain);
    EXPECT_TRUE(workspace.m_Messages.empty());
    // No program opens it.
    workspace.m_bOpenAnswer = false;
    // The file is there but opening it fails, which gives text 3033 and not the 3034 of a missing
    // file.
    EXPECT_TRUE(Run(workspace, QV_FourCC("help")));
    EXPECT_EQ(workspace.m_Messages, std::vector<std::string>{"10000/3033"});

    // Nothing above leaves the test early, since the checks are EXPECT and not ASSERT, so this
    // restore is reached after a failure too. An unset variable is unset again, which is not the
    // same as setting it to an empty value.
    settings.m_strLangCode.SetString(language.c_str());
    if (before)
        setenv("MIVORA_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("MIVORA_RESOURCES");
}

TEST_F(WorkspaceCommandsTest, WebLinksAndTheirFailures)
{
    CommandWorkspace workspace;
    // The address is shared by the process and must be set before the command, which appends its
    // own part: 'mFrm' opens the base followed by "/forum".
    Mivo_SetOnlineBaseAddress(CQV_String("https://service.example"));
    EXPECT_TRUE(Run(workspace, QV_FourCC("mFrm")));
    EXPECT_EQ(workspace.m_Opened, std::vector<std::string>{"https://service.example/forum"});
    EXPECT_TRUE(workspace.m_Messages.empty());
    workspace.m_bOpenAnswer = false;
    EXPECT_TRUE(Run(workspace, QV_FourCC("mSup")));
    EXPECT_EQ(workspace.m_Messages, std::vector<std::string>{"10000/3097"});
    Mivo_SetOnlineBaseAddress(CQV_String(""));
}

TEST_F(WorkspaceCommandsTest, QuitClosesWithActionThree)
{
    CommandWorkspace workspace;
    EXPECT_TRUE(Run(workspace, QV_FourCC("quit")));
    // No " path" follows the number, so quitting passes a null path along with action 3.
    EXPECT_EQ(workspace.m_Calls, std::vector<std::string>{"CloseProject 3"});
}

TEST_F(WorkspaceCommandsTest, SupportReportIsWrittenOnTheDesktop)
{
    const std::string desktop = m_Home.path + "/Desktop";
    std::filesystem::create_directories(desktop);
    CommandWorkspace workspace;
    EXPECT_TRUE(Run(workspace, QV_FourCC("mSys")));
    EXPECT_EQ(workspace.m_Messages, std::vector<std::string>{"3048/3049"});
    CQV_Path report;
    // The path comes from the toolkit's own helper, so the test looks where that helper points and
    // does not build the file name a second time.
    ASSERT_TRUE(QV_GetDesktopFilePath(&report, "MIVO_SysInfo.txt"));
    std::ifstream in(report.GetPathString());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "MIVO: 3;3");
    // No file with the added ".tmp" may remain beside the report once the command is done.
    EXPECT_FALSE(std::filesystem::exists(report.GetPathString() + ".tmp"));
}

} // namespace
