/*
 * Checks the tree of library entries: where children are placed, who owns them, how paths are
 * found, and which limits the text fields keep. A folder deletes the entries it owns, while
 * favourites and recent downloads merely refer to entries owned elsewhere. The tests show this by
 * counting deletions. The second argument of AddChild decides the filing: 2 inserts by title, and
 * 1 lists an entry while its parent stays the same. Small cases sit in a table run by one test;
 * longer scenarios, bulk filing, dates and the fixed folders have tests of their own.
 */
#include "app/library/CQV_MivoFileEntry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntryFolder.h"
#include "tests/support/TestTempDir.h"

namespace {

// A file entry that counts its deletions, so ownership shows in the tests.
class CountedFile : public CQV_MivoFileEntry {
public:
    // The counter belongs to the test and must outlive the entry, since the destructor writes to
    // it. The SVG kind makes folders file the entry under m_Files.
    CountedFile(const char* title, int* deletions) : m_pDeletions(deletions)
    {
        m_nKind = FILEENTRY_SVG;
        m_Title.SetString(title);
    }
    ~CountedFile() override { ++*m_pDeletions; }
    int* m_pDeletions;
};

// Copies the titles into strings, so lists compare by text and a failed check prints readable
// names.
std::vector<std::string> Titles(const std::vector<CQV_MivoFileEntry*>& list)
{
    std::vector<std::string> out;
    for (const CQV_MivoFileEntry* entry : list)
        out.push_back(entry->m_Title.GetString());
    return out;
}

struct TreeCase {
    std::string name;
    std::function<void()> run;
};

// An entry pairs a name, shown when a check fails, with a function that builds its own tree, so no
// state passes from one case to the next.
const std::vector<TreeCase> kTreeCases = {
    {"title-ordered insert among b, C, d",
     [] {
         int deleted = 0;
         CQV_MivoFileEntryFolder folder("f");
         for (const char* title : {"b", "C", "d"})
             folder.AddChild(new CountedFile(title, &deleted), 2);
         auto* c = new CountedFile("c", &deleted);
         auto* secondC = new CountedFile("C", &deleted);
         EXPECT_TRUE(folder.AddChild(c, 2));
         EXPECT_TRUE(folder.AddChild(secondC, 2));
         // Titles compare without regard to case, and a new one goes after its equals. From b, C,
         // d the first insert gives b, C, c, d and the second b, C, c, C, d, which puts secondC at
         // index 3.
         EXPECT_EQ(Titles(folder.m_Files), (std::vector<std::string>{"b", "C", "c", "C", "d"}));
         EXPECT_EQ(folder.m_Files[3], secondC);
         EXPECT_EQ(c->m_pParent, &folder);
     }},
    {"folders below downloads become kind 7, files keep their kind",
     [] {
         int deleted = 0;  // outlives the folder, whose end deletes the counted file
         CQV_MivoFileEntryFolderDownloads downloads("Downloads");
         auto* child = new CQV_MivoFileEntryFolder("a");
         auto* grandchild = new CQV_MivoFileEntryFolder("b");
         EXPECT_TRUE(downloads.AddChild(child, 0));
         // The grandchild is added to child, not to downloads itself, so the kind has to pass down
         // from a folder that received it earlier.
         EXPECT_TRUE(child->AddChild(grandchild, 0));
         EXPECT_EQ(child->m_nFolderKind, FOLDER_DOWNLOADS_CHILD);
         EXPECT_EQ(grandchild->m_nFolderKind, FOLDER_DOWNLOADS_CHILD);
         auto* file = new CountedFile("x", &deleted);
         EXPECT_TRUE(downloads.AddChild(file, 0));
         EXPECT_EQ(file->m_nKind, FILEENTRY_SVG);
         EXPECT_EQ(file->m_nFolderKind, 0);
     }},
    {"a second AddChild of one entry is refused",
     [] {
         int deleted = 0;
         CQV_MivoFileEntryFolder folder;
         auto* file = new CountedFile("x", &deleted);
         EXPECT_TRUE(folder.AddChild(file, 0));
         EXPECT_FALSE(folder.AddChild(file, 0));
         EXPECT_EQ(folder.m_Files.size(), 1u);
         EXPECT_FALSE(folder.AddChild(nullptr, 0));
     }},
    {"RemoveChild of a stranger changes nothing",
     [] {
         int deleted = 0;
         CQV_MivoFileEntryFolder folder;
         folder.AddChild(new CountedFile("x", &deleted), 0);
         // The stranger lives on the stack, so a folder that deleted or adopted it would break the
         // program.
         CountedFile stranger("y", &deleted);
         EXPECT_FALSE(folder.RemoveChild(&stranger, 0));
         EXPECT_EQ(folder.m_Files.size(), 1u);
     }},
    {"DeleteChildren 0x101 empties the files and deletes nothing",
     [] {
         int deleted = 0;
         // Both entries are on the stack and outlive the folder. The list must be empty before the
         // inner block ends, because the folder's destructor would otherwise delete objects that
         // were not made with new.
         CountedFile a("a", &deleted), b("b", &deleted);
         {
             CQV_MivoFileEntryFolder folder;
             folder.AddChild(&a, 0);
             folder.AddChild(&b, 0);
             folder.DeleteChildren(0x101);
             EXPECT_TRUE(folder.m_Files.empty());
         }
         EXPECT_EQ(deleted, 0);
     }},
    {"DeleteChildren 1 deletes the files and keeps the folders",
     [] {
         int deleted = 0;
         CQV_MivoFileEntryFolder folder;
         folder.AddChild(new CountedFile("a", &deleted), 0);
         folder.AddChild(new CQV_MivoFileEntryFolder("sub"), 0);
         folder.DeleteChildren(1);
         EXPECT_EQ(deleted, 1);
         // The sub-folder remains listed and is released with its parent.
         EXPECT_EQ(folder.m_Folders.size(), 1u);
     }},
    {"FindFolderByPath never answers favourites or recent downloads",
     [] {
         CQV_MivoFileEntryRoot root;
         auto* favorites = new CQV_MivoFileEntryFolderFavorites;
         auto* recent = new CQV_MivoFileEntryFolderRecentDownloads;
         auto* plain = new CQV_MivoFileEntryFolder("p");
         favorites->m_Path = CQV_Path("/lib/a");
         recent->m_Path = CQV_Path("/lib/a");
         plain->m_Path = CQV_Path("/lib/a");
         root.AddChild(favorites, 0);
         root.AddChild(recent, 0);
         // Two folders already match the path here, yet neither may be returned. Once the plain
         // folder joins them, it is found although it was added last.
         EXPECT_EQ(root.FindFolderByPath(CQV_Path("/lib/a")), nullptr);
         root.AddChild(plain, 0);
         EXPECT_EQ(root.FindFolderByPath(CQV_Path("/lib/a")), plain);
     }},
    {"paths compare without regard to case",
     [] {
         int deleted = 0;
         CQV_MivoFileEntryRoot root;
         auto* folder = new CQV_MivoFileEntryFolder("f");
         auto* file = new CountedFile("x", &deleted);
         file->m_Path = CQV_Path("/Lib/Heart.svg");
         root.AddChild(folder, 0);
         folder->AddChild(file, 0);
         // The search has to go down one level and ignore case in both the folder and the file
         // name.
         EXPECT_EQ(root.FindEntryByPath(CQV_Path("/lib/heart.SVG")), file);
         EXPECT_EQ(root.FindParentOf(file), folder);
         EXPECT_EQ(root.FindParentOf(folder), &root);
         // GetRoot climbs from the file through its folder to the top of the tree.
         EXPECT_EQ(file->GetRoot(), &root);
     }},
    {"SetTitle counts bytes, SetDescription takes 255",
     [] {
         CQV_MivoFileEntry entry;
         entry.m_Title.SetString("old");
         // The limit is 64 bytes: 65 are refused and the old title stays.
         EXPECT_FALSE(entry.SetTitle(CQV_String(std::string(65, 'a').c_str())));
         // 33 characters, 65 bytes.
         std::string wide;
         // Each é takes two bytes in UTF-8, so 32 of them and one a make 65 bytes. Counting
         // characters would give 33 and wrongly accept the title.
         for (int i = 0; i < 32; ++i)
             wide += "\xC3\xA9";
         wide += "a";
         EXPECT_FALSE(entry.SetTitle(CQV_String(wide.c_str())));
         EXPECT_STREQ(entry.m_Title.GetString(), "old");
         EXPECT_TRUE(entry.SetTitle(CQV_String(std::string(64, 'a').c_str())));
         // An empty title is refused too, although it is within the limit.
         EXPECT_FALSE(entry.SetTitle(CQV_String("")));
         EXPECT_TRUE(entry.SetDescription(CQV_String(std::string(255, 'd').c_str())));
         EXPECT_FALSE(entry.SetDescription(CQV_String(std::string(256, 'd').c_str())));
         EXPECT_FALSE(entry.SetArtist(CQV_String(std::string(65, 'r').c_str())));
         EXPECT_FALSE(entry.SetCategory(CQV_String(std::string(65, 'k').c_str())));
     }},
    {"GetLibraryLocation gives markers only for library package kinds",
     [] {
         struct Row {
             int32_t kind;
             bool library;
             const char* expected;
         };
         // Both the kind and the library flag count. An SVG with the flag set, and a MIVO package
         // without it, show the folder of their path, /lib/designs.
         const Row rows[] = {
             {FILEENTRY_PATTERN, true, "<pat>"},   {FILEENTRY_MIVOPATTERN, true, "<pat>"},
             {FILEENTRY_MIVOCANVAS, true, "<mat>"}, {FILEENTRY_MIVO, true, "<lib>"},
             {FILEENTRY_SVG, true, "/lib/designs"}, {FILEENTRY_MIVO, false, "/lib/designs"},
         };
         for (const Row& row : rows) {
             CQV_MivoFileEntry entry;
             entry.m_nKind = row.kind;
             entry.m_bLibraryItem = row.library;
             entry.m_Path = CQV_Path("/lib/designs/a.mivo");
             CQV_String out;
             entry.GetLibraryLocation(out);
             EXPECT_STREQ(out.GetString(), row.expected) << row.kind << " " << row.library;
         }
     }},
    {"keywords: null and empty refused, joined by blanks, out of range null",
     [] {
         CQV_MivoFileEntry entry;
         EXPECT_FALSE(entry.AddKeyword(nullptr));
         EXPECT_FALSE(entry.AddKeyword(new CQV_String("")));
         EXPECT_TRUE(entry.AddKeyword(new CQV_String("heart")));
         EXPECT_TRUE(entry.AddKeyword(new CQV_String("love")));
         CQV_String text;
         entry.GetKeywordsText(text);
         EXPECT_STREQ(text.GetString(), "heart love");
         // With two keywords the valid indexes are 0 and 1; those just outside give null instead
         // of reading past the list.
         EXPECT_EQ(entry.GetKeyword(-1), nullptr);
         EXPECT_EQ(entry.GetKeyword(2), nullptr);
         EXPECT_STREQ(entry.GetKeyword(1)->GetString(), "love");
     }},
    {"the selection adds, replaces and counts",
     [] {
         // The entries are declared before the selection and live on the stack; the selection
         // refers to them and doesn't own them.
         CQV_MivoFileEntry a, b, c;
         CQV_MivoFileEntrySelection selection;
         EXPECT_FALSE(selection.Add(-1, &a));
         EXPECT_FALSE(selection.Add(0, nullptr));
         EXPECT_TRUE(selection.Add(7, &a));
         EXPECT_TRUE(selection.Add(3, &b));
         EXPECT_EQ(selection.GetCount(), 2);
         // m_nLastIndex follows the latest Add, not the highest index: after 7 and then 3 it is 3.
         EXPECT_EQ(selection.m_nLastIndex, 3);
         // An index holds one entry, so adding at 3 again replaces b by c and the count stays at
         // 2.
         EXPECT_TRUE(selection.Add(3, &c));
         EXPECT_EQ(selection.GetCount(), 2);
         EXPECT_EQ(selection.GetEntry(3), &c);
         EXPECT_EQ(selection.GetEntry(4), nullptr);
         EXPECT_TRUE(selection.Remove(7));
         EXPECT_FALSE(selection.Remove(7));
         selection.Clear();
         EXPECT_EQ(selection.GetCount(), 0);
         // An empty selection is marked by -1, which Add refuses as an index.
         EXPECT_EQ(selection.m_nLastIndex, -1);
     }},
    {"Detach unlinks from the parent",
     [] {
         int deleted = 0;
         CQV_MivoFileEntryFolder folder;
         auto* file = new CountedFile("x", &deleted);
         folder.AddChild(file, 0);
         EXPECT_TRUE(file->Detach());
         EXPECT_EQ(file->m_pParent, nullptr);
         EXPECT_TRUE(folder.m_Files.empty());
         // After Detach no folder owns the file, so the test has to delete it.
         delete file;
     }},
};

TEST(CQV_MivoFileEntry, TreeEdgeCases)
{
    for (const TreeCase& item : kTreeCases) {
        SCOPED_TRACE(item.name);
        // An ASSERT inside a case would leave only its own function, and the loop would go on with
        // the next one.
        item.run();
    }
}

// Deleting a referencing folder must never delete the entries it shows.
TEST(CQV_MivoFileEntry, DeletingFavoritesKeepsItsEntries)
{
    int deleted = 0;
    CQV_MivoFileEntryRoot root;
    auto* library = new CQV_MivoFileEntryFolderMyLibrary;
    auto* favorites = new CQV_MivoFileEntryFolderFavorites;
    auto* recent = new CQV_MivoFileEntryFolderRecentDownloads;
    root.AddChild(library, 0);
    root.AddChild(favorites, 0);
    root.AddChild(recent, 0);
    auto* heart = new CountedFile("heart", &deleted);
    auto* star = new CountedFile("star", &deleted);
    heart->m_Path = CQV_Path("/lib/heart.svg");
    library->AddChild(heart, 2);
    library->AddChild(star, 2);
    // Listing with 1 leaves m_pParent pointing at the library, which remains the owner. The same
    // star can therefore appear in favourites and recent downloads at once.
    favorites->AddChild(heart, 1);
    favorites->AddChild(star, 1);
    recent->AddChild(star, 1);
    // A real sub-folder of recent downloads is deleted by DeleteChildren 2.
    auto* sub = new CQV_MivoFileEntryFolder("sub");
    recent->AddChild(sub, 0);
    recent->DeleteChildren(2);
    EXPECT_TRUE(recent->m_Folders.empty());
    EXPECT_EQ(heart->m_pParent, library);

    favorites->DeleteChildren(0x101);
    // The heart is listed again after the list was emptied, so that favourites is deleted while it
    // still shows an entry.
    favorites->AddChild(heart, 1);
    // The folder leaves the root's list before it is deleted; otherwise the root would later
    // delete it a second time.
    root.RemoveChild(favorites, 0);
    delete favorites;
    root.RemoveChild(recent, 0);
    delete recent;
    // The count is read while the root is still alive, because its end releases the library
    // together with both files.
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(root.FindEntryByPath(CQV_Path("/lib/heart.svg")), heart);
    // Reading the title also shows that the star is still a usable object.
    EXPECT_STREQ(star->m_Title.GetString(), "star");
}

// A folder's files filed in one pass land where filing them one at a time puts them:
// after equal titles (case aside), the earlier of equal new ones first; a list out of
// title order takes them one at a time as before.
TEST(CQV_MivoFileEntry, FilingManyAtOnceOrdersAsFilingOneAtATime)
{
    struct Case {
        const char* name;
        std::vector<const char*> listed, added;
    };
    // In the second case the result is a, b, B, C, c, c, d, e: B lands after b, and both new c
    // after the listed C.
    const std::vector<Case> cases = {
        {"into an empty folder", {}, {"pear", "Apple", "fig", "apple"}},
        {"among sorted titles with ties", {"b", "C", "d"}, {"c", "B", "a", "e", "c"}},
        {"into a list out of order", {"m", "b", "z"}, {"c", "a", "n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int deletions = 0;
        CQV_MivoFileEntryFolder oneByOne, atOnce;
        // The starting files go straight into m_Files, because a sorted insert would put the third
        // list in order and defeat that case. The two folders get separate objects, since each
        // deletes its own.
        for (CQV_MivoFileEntryFolder* folder : {&oneByOne, &atOnce})
            for (const char* title : c.listed)
                folder->m_Files.push_back(new CountedFile(title, &deletions));
        std::vector<CQV_MivoFileEntry*> made;
        for (const char* title : c.added) {
            oneByOne.AddChild(new CountedFile(title, &deletions), 2);
            made.push_back(new CountedFile(title, &deletions));
        }
        atOnce.AddChildrenSorted(made);
        // Titles alone can't tell the two added c apart, so the pointer order is checked as well.
        EXPECT_EQ(Titles(atOnce.m_Files), Titles(oneByOne.m_Files));
        std::vector<const void*> order;
        for (CQV_MivoFileEntry* file : atOnce.m_Files)
            order.push_back(file);
        for (CQV_MivoFileEntry* file : made)
            EXPECT_EQ(file->m_pParent, &atOnce);
        // Equal titles keep the order they were made in.
        for (size_t i = 0; i < made.size(); ++i)
            for (size_t j = i + 1; j < made.size(); ++j)
                if (strcasecmp(made[i]->m_Title.GetString(), made[j]->m_Title.GetString()) == 0) {
                    // The earlier of two equal titles in made must also be found earlier in the
                    // folder's list.
                    EXPECT_LT(std::find(order.begin(), order.end(), made[i]),
                              std::find(order.begin(), order.end(), made[j]));
                }
    }
}

TEST(CQV_MivoFileEntry, SetPathFillsNameExtensionAndLocalDate)
{
    mivora_test::TempDir dir;
    const std::string file = dir.File("Heart Shape.SVG");
    std::ofstream(file) << "<svg/>";
    // Noon local time, so no time zone moves the day.
    std::tm when{};
    // Years count from 1900 and months from 0, so 2 means March. A tm_isdst of -1 lets mktime work
    // out daylight saving time.
    when.tm_year = 2021 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    const time_t stamp = std::mktime(&when);
    // The two values set the access time and the modification time.
    struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    CQV_MivoFileEntry entry;
    EXPECT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 1));
    // The extension is cut from name and title but stored apart, without its dot and in lower
    // case.
    EXPECT_STREQ(entry.m_Name.GetString(), "Heart Shape");
    EXPECT_STREQ(entry.m_Title.GetString(), "Heart Shape");
    EXPECT_STREQ(entry.m_Extension.GetString(), "svg");
    EXPECT_STREQ(entry.m_Date.GetString(), "2021-03-04");

    CQV_MivoFileEntry missing;
    // A missing file still binds and gets its extension from the path; only the date, which needs
    // the file, stays empty.
    EXPECT_TRUE(missing.SetPath(CQV_Path(dir.File("gone.mivo").c_str()), 0));
    EXPECT_STREQ(missing.m_Extension.GetString(), "mivo");
    EXPECT_STREQ(missing.m_Date.GetString(), "");
}

TEST(CQV_MivoFileEntry, FixedFoldersCarryTheirKindsAndNames)
{
    struct Row {
        std::function<CQV_MivoFileEntry*()> make;
        int32_t folderKind;
        const char* name;
        bool isVirtual;
    };
    // Two of the rows are virtual: favourites and recent downloads, the folders that only refer to
    // entries. The shortcut and font folders start without a name, so name and title must both be
    // empty there.
    const Row rows[] = {
        {[] { return new CQV_MivoFileEntryFolder("Plain"); }, FOLDER_PLAIN, "Plain", false},
        {[] { return new CQV_MivoFileEntryFolderMivoLibrary; }, FOLDER_MIVO_LIBRARY, "MIVO Library", false},
        {[] { return new CQV_MivoFileEntryFolderMyLibrary; }, FOLDER_MY_LIBRARY, "My Library", false},
        {[] { return new CQV_MivoFileEntryFolderFavorites; }, FOLDER_FAVORITES, "Favorites", true},
        {[] { return new CQV_MivoFileEntryFolderDownloads("Dl"); }, FOLDER_DOWNLOADS, "Dl", false},
        {[] { return new CQV_MivoFileEntryFolderDownloadsChild("Sub"); }, FOLDER_DOWNLOADS_CHILD, "Sub", false},
        {[] { return new CQV_MivoFileEntryFolderRecentDownloads; }, FOLDER_RECENT_DOWNLOADS, "Recent Downloads",
         true},
        {[] { return new CQV_MivoFileEntryFolderSvgCuts; }, FOLDER_SVGCUTS, "SVGCuts", false},
        {[] { return new CQV_MivoFileEntryFolderTest; }, FOLDER_TEST, "** Testing **", false},
        {[] { return new CQV_MivoFileEntryFolderShortcut; }, FOLDER_SHORTCUT, "", false},
        {[] { return new CQV_MivoFileEntryFolderFont; }, FOLDER_FONT, "", false},
        {[] { return new CQV_MivoFileEntryFolderMyPatterns; }, FOLDER_MY_PATTERNS, "My Patterns", false},
        {[] { return new CQV_MivoFileEntryFolderMyCanvas; }, FOLDER_MY_CANVAS, "My Mat Templates", false},
    };
    for (const Row& row : rows) {
        // The object is handled through the base type, as in the tree, so the checks and the
        // delete below rely on the fields and the virtual destructor of CQV_MivoFileEntry.
        CQV_MivoFileEntry* folder = row.make();
        SCOPED_TRACE(row.name);
        EXPECT_EQ(folder->m_nKind, FILEENTRY_FOLDER);
        EXPECT_EQ(folder->m_nFolderKind, row.folderKind);
        EXPECT_STREQ(folder->m_Name.GetString(), row.name);
        EXPECT_STREQ(folder->m_Title.GetString(), row.name);
        EXPECT_EQ(folder->IsVirtualFolder(), row.isVirtual);
        delete folder;
    }
    CQV_MivoFileEntryRoot root("Designs");
    // The root has a kind of its own and doesn't count as an ordinary folder kind.
    EXPECT_EQ(root.m_nKind, FILEENTRY_ROOT);
    EXPECT_STREQ(root.m_Title.GetString(), "Designs");
}

} // namespace
