#pragma once
// A library test with a tree to resolve rows into: an install folder of its own
// (with "Library", "Patterns" and "Mats"), a user designs folder, the favourites
// folder inside the data folder, and the sqlite3 command-line tool to read the files
// back as another program would.

#include <filesystem>
#include <memory>
#include <string>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryMivoBundle.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "tests/app/library/DesignBundle_p.h"
#include "tests/app/library/LibraryDataTest_p.h"
#include "tests/support/RunCommand.h"

namespace mivora_test {

// A folder of an entry tree by its name, searched depth first; null when none.
inline CQV_MivoFileEntry* FolderNamed(CQV_MivoFileEntry* folder, const std::string& name)
{
    for (CQV_MivoFileEntry* child : folder->m_Folders) {
        if (child->m_Name.GetString() && name == child->m_Name.GetString())
            return child;
        if (CQV_MivoFileEntry* found = FolderNamed(child, name))
            return found;
    }
    return nullptr;
}

// What the databases need of a design library manager: its tree, and SVG files made
// into entries.
class SvgLibraryManager : public CQV_MivoFileEntryMaker {
public:
    CQV_MivoFileEntry* CreateFileEntry(const CQV_Path& path) override
    {
        ++m_nMade;
        if (path.GetExtension(false) != "svg" || !path.FileExists())
            return nullptr;
        auto* entry = new CQV_MivoFileEntrySvg();
        entry->SetPath(path, 1);
        return entry;
    }
    CQV_MivoFileEntry* GetTreeRoot() override { return m_pRoot.get(); }
    // A folder of the tree over a disk folder.
    CQV_MivoFileEntry* AddFolder(CQV_MivoFileEntry* folder, const std::string& path)
    {
        folder->SetPath(CQV_Path(path), 255);
        m_pRoot->AddChild(folder, 0);
        return folder;
    }
    std::unique_ptr<CQV_MivoFileEntryRoot> m_pRoot = std::make_unique<CQV_MivoFileEntryRoot>();
    int m_nMade = 0;
};

// A distinct owner key for each window's index databases, reused after 64 windows.
inline const void* DatabasesTestOwner()
{
    static char s_Owners[64];
    static int s_Next = 0;
    return &s_Owners[s_Next++ % 64];
}

class LibraryTreeTest : public LibraryDataTest {
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        m_OldFavorites = folders[kMivo_FolderFavorites];
        m_OldInstall = folders[kMivo_FolderApplication];
        folders[kMivo_FolderFavorites] = CQV_Path(m_Data.File("Favorites"));
        folders[kMivo_FolderApplication] = CQV_Path(m_Install.path);
        std::filesystem::create_directory(m_Data.File("Favorites"));
        for (const char* name : {"Library", "Patterns", "Mats"})
            std::filesystem::create_directory(m_Install.File(name));
    }
    void TearDown() override
    {
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        folders[kMivo_FolderFavorites] = m_OldFavorites;
        folders[kMivo_FolderApplication] = m_OldInstall;
        LibraryDataTest::TearDown();
    }

    static std::string XmlEscaped(const std::string& text)
    {
        std::string out;
        for (char c : text) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
            }
        }
        return out;
    }
    // An SVG file with its library information, in the form the tags dialog writes.
    std::string WriteSvg(const TempDir& folder, const std::string& name, const std::string& title,
                         const std::string& keywords = "", const std::string& category = "") const
    {
        std::string kws;
        size_t start = 0;
        while (start < keywords.size()) {
            size_t end = keywords.find(' ', start);
            if (end == std::string::npos)
                end = keywords.size();
            if (end > start)
                kws += "<kw val=\"" + XmlEscaped(keywords.substr(start, end - start)) + "\"/>";
            start = end + 1;
        }
        return folder.Write(name, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                  "height=\"10\"><mivo_meta title=\"" +
                                      XmlEscaped(title) + "\" category=\"" + XmlEscaped(category) +
                                      "\"><keywords>" + kws +
                                      "</keywords></mivo_meta><rect width=\"4\" height=\"4\"/></svg>\n");
    }

    // A design bundle of the parts Circle and Square, written by the bundle writer.
    static void WriteBasicShapesBundle(const std::string& path) { WriteDesignBundle(path, {"Circle", "Square"}); }

    // A design bundle "Basic Shapes" of those parts in the installed library, shown in
    // the manager's tree.
    CQV_MivoFileEntry* AddInstalledBundle(SvgLibraryManager& manager) const
    {
        const std::string path = m_Install.File("Library/Basic Shapes.mivo");
        WriteBasicShapesBundle(path);
        CQV_MivoFileEntry* library =
            manager.AddFolder(new CQV_MivoFileEntryFolderMivoLibrary(), m_Install.File("Library"));
        auto* folder = new CQV_MivoFileEntryFolderMivoBundle();
        EXPECT_TRUE(folder->LoadPackage(CQV_Path(path), 1, nullptr));
        library->AddChild(folder, 2);
        return folder;
    }

    // What the sqlite3 tool prints for the statements, one row a line, columns split by "|".
    std::string Sqlite(const std::string& file, const std::string& sql) const
    {
        const std::string script = m_Scratch.Write("cli.sql", sql + "\n");
        int status = 0;
        const std::string out = RunCommand("sqlite3 -batch -bail '" + file + "' < '" + script + "'", &status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }
    std::string FavoritesFile(const char* name, const char* extension) const
    {
        return m_Data.File(std::string("Favorites/") + name + extension);
    }

    TempDir m_Install;
    TempDir m_User;
    TempDir m_Scratch;
    SvgLibraryManager m_Manager;
    CQV_Path m_OldFavorites;
    CQV_Path m_OldInstall;
};

} // namespace mivora_test
