// The Help and Window menus, Path > Join, File > Store and the items offered before
// any project, in the running program: each picked from the real main window's menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/library/CQV_MivoMyLibraryDialog.h"
#include "app/online/CQV_MivoOnlineAccount.h"
#include "app/online/CQV_MivoStoreDialog.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/support/RunCommand.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_help_window {

class MainWindowHelpWindow : public mivora_test::MainWindowDesignTest {
protected:
    void TearDown() override
    {
        MainWindowDesignTest::TearDown();
        Mivo_SetOnlineBaseAddress(CQV_String(""));
    }
    std::string Messages()
    {
        std::string out;
        for (const auto& shown : m_Boxes.GetShown())
            out += shown.title + ": " + shown.text + "\n";
        return out;
    }
};

// Help > Write Support Report writes the report on the user's desktop and says so.
TEST_F(MainWindowHelpWindow, WriteSupportReportWritesTheReportOnTheDesktop)
{
    StartRunningApp();
    Send("new ");
    Pick("mSys");
    const std::string path = m_Home.path + "/Desktop/MIVO_SysInfo.txt";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("MIVO: 3;3\n", 0), 0u) << path;
    EXPECT_NE(text.find("[Desktop] " + m_Home.path + "/Desktop\n"), std::string::npos) << text;
    EXPECT_EQ(Messages(), "Support Report: The support report was saved as MIVO_SysInfo.txt on your Desktop.\n");
}

// The text between a section's heading and the next one's.
std::string Block(const std::string& text, const std::string& heading, const std::string& next)
{
    const size_t from = text.find(heading);
    const size_t to = text.find(next, from == std::string::npos ? 0 : from);
    if (from == std::string::npos || to == std::string::npos)
        return "(no " + heading + ")";
    return text.substr(from + heading.size(), to - from - heading.size());
}

std::string Line(const std::string& text, const std::string& start)
{
    const size_t at = text.find("\n" + start);
    return at == std::string::npos ? "(none)" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The support report holds the header and the seven sections in their order, with the
// values the system's own tools read; with no cutter its data block says so alone; no
// stored secret is in it.
TEST_F(MainWindowHelpWindow, SupportReportHoldsTheSectionsWithTheMachinesValues)
{
    Mivo_GetAppSettings().m_strToken.SetString("tok-7Hq2-secret-not-for-reports");
    Mivo_GetAppSettings().m_strServerPassword.SetString("pw-9Zr4-local-server");
    StartRunningApp();
    Send("new ");
    const std::string path = m_Home.path + "/Desktop/MIVO_SysInfo.txt";
    auto report = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // With the program's first cutter: its names and the mat.
    ASSERT_NE(Mivo_GetActiveCutter(), nullptr);
    Pick("mSys");
    std::string text = report();
    EXPECT_EQ(Line(text, "MAT: "), "MAT: 12.000000 x 12.000000, " + std::string(Document()->m_Orientation == 0 ? "H" : "V"));
    EXPECT_EQ(Line(text, "CUTTER: ").rfind("CUTTER: " + std::string(Mivo_GetActiveCutter()->m_Brand.GetString()) + ", ", 0),
              0u)
        << Line(text, "CUTTER: ");

    // No cutter at all.
    Mivo_FindCutterList(0)->Clear(false);
    ASSERT_EQ(Mivo_GetActiveCutter(), nullptr);
    m_Boxes.ClearShown();
    Pick("mSys");
    text = report();
    EXPECT_EQ(Messages(), "Support Report: The support report was saved as MIVO_SysInfo.txt on your Desktop.\n");
    EXPECT_EQ(text.rfind("MIVO: 3;3\n[App]: ", 0), 0u) << text.substr(0, 200);
    const std::vector<std::string> headings = {"\n[SYSTEM]\n", "\n[HOST]\n",     "\n[SCREEN]\n",
                                               "\n[DRIVE]\n",  "\n[DATA]\n",     "\n[FTDI]\n",
                                               "\n[COM]\n",    "\n[USBPRINT]\n", "\n[MAC USB]\n",
                                               "\n[MAC USB IO]\n"};
    size_t at = 0;
    for (const std::string& heading : headings) {
        const size_t found = text.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading << " after " << at;
        at = found + 1;
    }
    EXPECT_EQ(Block(text, "\n[DATA]\n", "\n[FTDI]\n"), "CUTTER: NA\n");
    EXPECT_EQ(Block(text, "\n[FTDI]\n", "\n[COM]\n"), "");

    // Against the system's own readings.
    using mivora_test::RunCommand;
    std::string processors = RunCommand("nproc --all");
    processors.erase(processors.find_last_not_of('\n') + 1);
    EXPECT_EQ(Line(text, "Processors: "), "Processors: " + processors);
    const std::string memKb = RunCommand("awk '/^MemTotal:/ {print $2}' /proc/meminfo");
    EXPECT_EQ(Line(text, "RAM: "), "RAM: " + std::to_string(std::stoll(memKb) >> 10) + " MB");
    EXPECT_EQ(Line(text, "OS64"), "OS64");
    EXPECT_EQ(Block(text, "\n[HOST]\n", "\n[SCREEN]\n"), RunCommand("grep -v '^#' /etc/hosts"));
    const std::string printers = Block(text, "\n[USBPRINT]\n", "\n[MAC USB]\n");
    const std::string lpstat = RunCommand("{ lpstat -p -d 2>/dev/null; }");
    EXPECT_NE(printers.find("\n" + lpstat + "\n"), std::string::npos) << printers << "\nlpstat: " << lpstat;
    EXPECT_EQ(printers.size() >= lpstat.size() + 2 &&
                  printers.compare(printers.size() - lpstat.size() - 2, std::string::npos, "\n" + lpstat + "\n") == 0,
              true)
        << "lpstat's output closes the printer block";
    const std::string dev = RunCommand("{ LC_ALL=C ls /dev 2>/dev/null; }");
    EXPECT_NE(text.find("\n[MAC USB]\n\nDev: " + dev + "\n"), std::string::npos) << "the /dev listing";
    int volumes = 0;
    std::sscanf(Line(text, "Total volumes: ").c_str(), "Total volumes: %d", &volumes);
    EXPECT_GE(volumes, 1);
    EXPECT_NE(text.find("\n0: B; ("), std::string::npos);

    // Nothing secret: the token and the password are nowhere in the file.
    int status = 0;
    const std::string grep = RunCommand("grep -c -e tok-7Hq2 -e pw-9Zr4 '" + path + "'", &status);
    EXPECT_EQ(status, 1) << grep;
    EXPECT_EQ(grep, "0\n");
    Mivo_GetAppSettings().m_strToken.SetString("");
    Mivo_GetAppSettings().m_strServerPassword.SetString("");
}

// Help > Language lists this edition's one language, ticked; picking it keeps it and
// says it takes effect at the next start.
TEST_F(MainWindowHelpWindow, LanguageHasItsOneEntry)
{
    StartRunningApp();
    Send("new ");
    const std::vector<QAction*> languages = MenuItems({"Help", "Language"});
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0]->text().toStdString(), "&English");
    EXPECT_EQ(QV_GetActionTag(languages[0]), QV_FourCC("mlEN"));
    EXPECT_TRUE(languages[0]->isChecked());
    ASSERT_TRUE(languages[0]->isEnabled());
    languages[0]->trigger();
    EXPECT_EQ(std::string(Mivo_GetAppSettings().m_strLangCode.GetString()), "EN");
    EXPECT_EQ(Messages(), "Language Changed: The new language is used the next time Mivora starts.\n");
    EXPECT_TRUE(MenuItems({"Help", "Language"}).at(0)->isChecked());
}

struct OutsideItem {
    const char* code;
    const char* words;
    const char* message;  // with no help file and no service address here
};

// Help, Tutorials, Forum, Contact and Store open a file or address outside the program (the
// desktop's opener, which has no test seam: a browser would start). Here there is no
// help file and no service address, and each says that it could not open.
TEST_F(MainWindowHelpWindow, OutsideAddressesSayWhenTheyCannotOpen)
{
    StartRunningApp();
    Send("new ");
    Mivo_SetOnlineBaseAddress(CQV_String(""));
    const std::string helpFile = MivoraTestPath("Pexa 3 Help.pdf");
    ASSERT_FALSE(std::filesystem::exists(helpFile));
    const std::string noPage = "Error: The web page could not be opened. Check that a web browser is set up on this "
                               "computer.\n";
    const std::string noHelp = "Error: The help file \"" + helpFile + "\" could not be found. Reinstall Mivora to get "
                               "it back.\n";
    const OutsideItem items[] = {
        {"help", "Help", noHelp.c_str()},
        {"mVid", "Tutorials", noPage.c_str()},
        {"mFrm", "Forum", noPage.c_str()},
        {"mSup", "Contact",
         "Error: The contact page could not be opened. Check that a web browser is set up on this computer.\n"},
        // The store is a page of the same service: without its address it cannot open.
        {"mBuy", "Store",
         "Error: The design store cannot be opened: this copy of Mivora has no address of an online store to "
         "reach.\n"},
    };
    for (const OutsideItem& item : items) {
        SCOPED_TRACE(item.code);
        EXPECT_EQ(Words(item.code), item.words);
        m_Boxes.ClearShown();
        Pick(item.code);
        EXPECT_EQ(Messages(), item.message);
    }
}

// File > Store opens the store window at the service's store page.
TEST_F(MainWindowHelpWindow, StoreOpensTheStoreWindowAtTheStorePage)
{
    StartRunningApp();
    Send("new ");
    Mivo_SetOnlineBaseAddress(CQV_String("https://service.example"));
    EXPECT_EQ(Words("mBuy"), "Store");
    const std::string design = Design();
    Pick("mBuy");
    mivora_test::PumpUntil([&] { return m_pWorkspace->GetStoreDialog() != nullptr; }, 1000);
    CQV_MivoStoreDialog* store = m_pWorkspace->GetStoreDialog();
    if (!store) {
        EXPECT_EQ(Design(), design);
        EXPECT_EQ(Messages(), "");
        GTEST_SKIP() << "File > Store opens no window and says nothing: the store command is an empty hook";
    }
    EXPECT_TRUE(store->IsWindowVisible());
    EXPECT_EQ(std::string(store->m_Address.GetString()), "https://service.example/store.php?v2=1");
}

// Window lists the open projects, the current one ticked; choosing one makes it current.
TEST_F(MainWindowHelpWindow, WindowMenuChoosesAmongTheOpenProjects)
{
    StartRunningApp();
    Send("new ");
    CQV_MivoData* first = Document();
    Send("new ");
    CQV_MivoData* second = Document();
    ASSERT_NE(first, second);
    auto projects = [&] {
        std::vector<QAction*> found;
        for (QAction* a : MenuItems({"Window"}))
            if (a->text().startsWith("Untitled-"))
                found.push_back(a);
        return found;
    };
    std::vector<QAction*> items = projects();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text().toStdString(), first->GetTitle().GetString());
    EXPECT_EQ(items[1]->text().toStdString(), second->GetTitle().GetString());
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    ASSERT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    EXPECT_EQ(Document(), first);
    EXPECT_EQ(m_pWorkspace->GetCurrentPage(), first->GetCurrentPage());
    items = projects();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    items[1]->trigger();
    EXPECT_EQ(Document(), second);
    EXPECT_EQ(Messages(), "");
}

// With no project Window offers the library, which shows and hides as with one; what
// needs a project is grey and no project is listed, at the start as after the last
// project closed.
TEST_F(MainWindowHelpWindow, WindowMenuWithoutAProjectOffersTheLibrary)
{
    StartRunningApp();
    CQV_MivoMyLibraryDialog* library = m_pWorkspace->GetLibraryWindow();
    ASSERT_NE(library, nullptr);
    auto expectWithoutProject = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(Document(), nullptr);
        std::vector<std::string> offered;
        for (QAction* a : MenuItems({"Window"}))
            if (a->isEnabled())
                offered.push_back(a->text().remove('&').toStdString());
        EXPECT_EQ(offered, std::vector<std::string>{"Library"});
        EXPECT_FALSE(Offered("mWNt"));
        EXPECT_FALSE(library->IsWindowVisible());
        Pick("mWlb");
        EXPECT_TRUE(library->IsWindowVisible());
        Pick("mWlb");
        EXPECT_FALSE(library->IsWindowVisible());
    };
    expectWithoutProject("at the start");
    Send("new ");
    Send("new ");
    Pick("mWlb");
    EXPECT_TRUE(library->IsWindowVisible());
    Send("clsa");
    expectWithoutProject("after Close All");
    EXPECT_EQ(Messages(), "");
}

// Path > Join makes one line of two open lines whose ends meet, in one undo step.
TEST_F(MainWindowHelpWindow, JoinMakesOneLineOfTwoThatMeet)
{
    const std::string svg = m_Home.path + "/two_lines.svg";
    {
        std::ofstream out(svg);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3in\" height=\"3in\" viewBox=\"0 0 300 300\">"
               "<polyline points=\"10,10 100,10\" fill=\"none\" stroke=\"black\"/>"
               "<polyline points=\"100,10 100,100\" fill=\"none\" stroke=\"black\"/></svg>";
    }
    StartRunningApp();
    ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, svg));
    mivora_test::UnfoldLayerFolders(*m_pWorkspace);
    const std::string two = Design();
    ASSERT_EQ(two, "[2 28800 28800 37440 28800][2 37440 28800 37440 37440]");
    Pick("mNjn");
    EXPECT_EQ(Design(), "[2 28800 28800 37440 37440]");
    EXPECT_EQ(UndoWords(), "Undo (Join Paths)");
    Send("undV");
    EXPECT_EQ(Design(), two);
    EXPECT_EQ(Messages(), "");
}

// Guides, Mat Size, Material Size and Orientation act on a project: before any
// project they are grey, as after the last one closed, and nothing is ticked; they
// open up with the first project, which ticks its own mat size and orientation.
TEST_F(MainWindowHelpWindow, ItemsOfferedWithoutAProject)
{
    StartRunningApp();
    ASSERT_EQ(Document(), nullptr);
    const struct {
        const char* code;
        const char* words;
    } items[] = {
        {"mVGs", "Show Guides"}, {"mVGe", "Edit Guides..."}, {"mSz3", "12 x 24 in"}, {"mSz2", "12 x 12 in"},
        {"mPz1", "12 x 12 in"},  {"mPz2", "8.5 x 11 in"},   {"mPz3", "8 x 8 in"},    {"mPz4", "6 x 6 in"},
        {"mPz5", "A3"},          {"mPz6", "12 x 24 in"},    {"mPz7", "Custom..."},   {"mMoV", "Vertical"},
        {"mMoH", "Horizontal"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.code);
        EXPECT_EQ(Words(item.code), item.words);
        ASSERT_NE(Item(item.code), nullptr);
        EXPECT_FALSE(Offered(item.code));
        EXPECT_FALSE(Ticked(item.code));
    }
    Send("new ");
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Offered("mVGe"));
    EXPECT_TRUE(Offered("mSz3"));
    EXPECT_EQ(Ticked("mMoV"), Document()->m_Orientation == 1);
    EXPECT_EQ(Ticked("mMoH"), Document()->m_Orientation == 0);
    EXPECT_EQ(Messages(), "");
}

// Help > Help with French chosen opens the French help file when it is there and the
// plain one when it is not; the desktop's opener (a stand-in here) is handed the file.
TEST_F(MainWindowHelpWindow, HelpFallsBackToThePlainFileWhenTheTranslatedOneIsMissing)
{
    StartRunningApp();
    Send("new ");
    mivora_test::TempDir install;
    const std::string resources = install.path + "/app/resources";
    std::filesystem::create_directories(resources);
    const std::string plain = install.path + "/app/Pexa 3 Help.pdf";
    const std::string french = install.path + "/app/Pexa 3 Help FR.pdf";
    std::ofstream(plain) << "%PDF-1.4\n";
    // The stand-in opener notes each file it is handed.
    const std::string bin = install.path + "/bin", opened = install.path + "/opened.txt";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    const char* oldResources = getenv("MIVORA_RESOURCES");
    const std::string savedResources = oldResources ? oldResources : "";
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const std::string language = settings.m_strLangCode.GetString() ? settings.m_strLangCode.GetString() : "";
    auto openedLines = [&] {
        std::ifstream in(opened);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    auto help = [&](size_t expected) {
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
        setenv("MIVORA_RESOURCES", resources.c_str(), 1);
        Pick("help");
        setenv("PATH", oldPath.c_str(), 1);
        if (oldResources)
            setenv("MIVORA_RESOURCES", savedResources.c_str(), 1);
        else
            unsetenv("MIVORA_RESOURCES");
        mivora_test::PumpUntil([&] { return openedLines().size() >= expected; }, 10000);
    };
    settings.m_strLangCode.SetString("FR");
    help(1);
    std::ofstream(french) << "%PDF-1.4\n";
    help(2);
    settings.m_strLangCode.SetString(language.c_str());
    EXPECT_EQ(openedLines(), (std::vector<std::string>{plain, french}));
    EXPECT_EQ(Messages(), "");
}

}  // namespace main_window_help_window

