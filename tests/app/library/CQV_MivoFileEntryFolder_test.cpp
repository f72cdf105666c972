/*
 * Checks two kinds of folder entry in the library: one bound to a symbolic link and one built from
 * a font. The shortcut tests make real links in a temporary folder, bind an entry with SetPath and
 * look at which fields come from the link and which from its target. The font test first shows the
 * answers of an entry without a font, then sets one and follows its fields into the entry.
 */
#include "app/library/CQV_MivoFileEntryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/document/CQV_MivoFontRef.h"
#include "tests/support/TestTempDir.h"

namespace {

TEST(CQV_MivoFileEntryFolderShortcut, LinkNamedDifferentlyShowsTheLinkName)
{
    mivora_test::TempDir dir;
    const std::string target = dir.File("Spring Designs");
    std::filesystem::create_directory(target);
    std::ofstream(target + "/tulip.svg") << "<svg/>";
    std::ofstream(target + "/daisy.svg") << "<svg/>";
    const std::string link = dir.File("Flowers");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    CQV_MivoFileEntryFolderShortcut shortcut;
    ASSERT_TRUE(shortcut.SetPath(CQV_Path(link.c_str()), 1));
    EXPECT_STREQ(shortcut.m_Title.GetString(), "Flowers");
    // The title follows the link while the name follows the folder it leads to, so the user sees
    // the link's name and the real one is still at hand.
    EXPECT_STREQ(shortcut.m_Name.GetString(), "Spring Designs");
    EXPECT_STREQ(shortcut.m_ShortcutPath.GetPathText(), link.c_str());
    CQV_PathList children;
    // m_Path leads to the target, so listing it finds the two files there. They go into a set
    // because a directory has no fixed order.
    ASSERT_TRUE(shortcut.m_Path.GetChildPaths(&children));
    std::set<std::string> names;
    for (long i = 0; i < children.GetCount(); ++i)
        names.insert(children.GetAt(i)->GetFilenameString());
    EXPECT_EQ(names, (std::set<std::string>{"daisy.svg", "tulip.svg"}));
}

TEST(CQV_MivoFileEntryFolderShortcut, DanglingLinkLeavesItUnbound)
{
    mivora_test::TempDir dir;
    const std::string link = dir.File("Gone");
    // symlink succeeds although the target does not exist, which gives a dangling link.
    ASSERT_EQ(symlink(dir.File("never made").c_str(), link.c_str()), 0);
    CQV_MivoFileEntryFolderShortcut shortcut;
    EXPECT_FALSE(shortcut.SetPath(CQV_Path(link.c_str()), 1));
    // The link's own path is kept even when SetPath fails; the path and title stay empty.
    EXPECT_STREQ(shortcut.m_ShortcutPath.GetPathText(), link.c_str());
    EXPECT_STREQ(shortcut.m_Path.GetPathText(), "");
    EXPECT_STREQ(shortcut.m_Title.GetString(), "");
}

TEST(CQV_MivoFileEntryFolderFont, TakesNamesFromTheFont)
{
    CQV_MivoFileEntryFolderFont folder;
    // Without a font the calls answer false, 0 or null instead of failing on the null pointer.
    EXPECT_FALSE(folder.SetFont(nullptr));
    EXPECT_FALSE(folder.LoadGlyphShapes(nullptr, false));
    EXPECT_EQ(folder.GetFileId(), 0);
    EXPECT_EQ(folder.GetGlyphShapes(), nullptr);

    CQV_MivoFontRef font;
    font.m_Name.SetString("Script One");
    font.m_Source = CQV_MivoFontRef::kSourceDigi;
    // The two header texts become the artist and the category of the entry, in that order.
    font.m_HeaderTextA.SetString("Ana");
    font.m_HeaderTextB.SetString("Script");
    font.m_LibraryItemId = 77;
    EXPECT_TRUE(folder.SetFont(&font));
    EXPECT_STREQ(folder.m_Name.GetString(), "Script One");
    EXPECT_STREQ(folder.m_Title.GetString(), "Script One");
    EXPECT_STREQ(folder.m_Artist.GetString(), "Ana");
    EXPECT_STREQ(folder.m_Category.GetString(), "Script");
    EXPECT_TRUE(folder.IsLibraryFont());
    EXPECT_EQ(folder.GetFileId(), 77);
    EXPECT_TRUE(folder.IsVirtualFolder() == false);
    EXPECT_TRUE(folder.FreePreview());
}

} // namespace
