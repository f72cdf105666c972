/*
 * Gives pattern library tests two redirected folders, helpers that make pattern packages in them,
 * and a manager loaded on request. SetUp only swaps the folder entries, so a test first writes its
 * packages and then calls LoadManager. WritePackage draws a picture with Convert, wraps it in a
 * package with a title and saves it. TearDown drops the manager before it restores the folder
 * entries it had saved.
 */
#pragma once
// A pattern library test: "My Patterns" and the pattern downloads in the test's user
// folder, pattern packages of pictures ImageMagick draws, and the pattern manager over
// them with index databases of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "tests/app/library/LibraryTreeTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/core/QV_Resources.h"

namespace mivora_test {

class PatternLibraryTest : public LibraryTreeTest {
protected:
    void SetUp() override
    {
        LibraryTreeTest::SetUp();
        QV_TestQtApp();
        // Loaded once per process; later tests only check the stored result.
        static const bool s_TextsLoaded = QV_LoadDefaultStringBundle();
        ASSERT_TRUE(s_TextsLoaded);
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        // The folder table belongs to the application context and outlives the test, so the old
        // entries are kept for TearDown before they are overwritten.
        m_OldMine = folders[kMivo_FolderMyPatterns];
        m_OldDownloads = folders[kMivo_FolderPatternDownloads];
        std::filesystem::create_directories(m_User.File("My Patterns"));
        std::filesystem::create_directories(m_User.File("Pattern Downloads"));
        folders[kMivo_FolderMyPatterns] = CQV_Path(m_User.File("My Patterns"));
        folders[kMivo_FolderPatternDownloads] = CQV_Path(m_User.File("Pattern Downloads"));
    }
    void TearDown() override
    {
        m_pManager.reset();
        CQV_Path* folders = Mivo_GetMainAppContext()->folders;
        folders[kMivo_FolderMyPatterns] = m_OldMine;
        folders[kMivo_FolderPatternDownloads] = m_OldDownloads;
        LibraryTreeTest::TearDown();
    }
    // The manager reads the folders as they are now.
    void LoadManager()
    {
        // Calling this again replaces the manager: the new one is constructed first, then the
        // assignment destroys the old one. The databases get a new owner key each time, handed to
        // the manager before Load.
        m_pManager = std::make_unique<CQV_MivoMyLibraryManager_Patterns>(nullptr);
        const void* owner = DatabasesTestOwner();
        ASSERT_NE(Mivo_CreateFileDatabases(owner), nullptr);
        m_pManager->m_pDatabasesOwner = owner;
        ASSERT_TRUE(m_pManager->Load());
    }
    static void Convert(const std::string& look, const std::string& path)
    {
        // Starts as a failure, so a command that reports no status does not pass for a success.
        int status = -1;
        // look goes in unquoted so that the shell splits it into several arguments; the path is
        // quoted because folder names here contain spaces.
        RunCommand("convert " + look + " '" + path + "'", &status);
        ASSERT_EQ(status, 0) << path;
    }
    // A pattern package whose picture ImageMagick drew from the arguments in look.
    void WritePackage(const std::string& path, const char* title,
                      const std::string& look = "-size 120x80 pattern:checkerboard")
    {
        // The picture is named after the title, so two packages with the same title overwrite each
        // other's picture file. It lies in m_Data, apart from the package's own path.
        const std::string picture = m_Data.File(std::string(title) + ".jpg");
        Convert(look, picture);
        CQV_MivoDigiPattern package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String(title));
        package.SetHeader(header);
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        // A failed assertion returns from this helper only; the calling test continues without the
        // package unless it checks for the failure.
        ASSERT_TRUE(tag->SetImageFile(CQV_Path(picture.c_str())));
        package.SetContentPattern(tag);
        ASSERT_TRUE(package.Save(CQV_Path(path.c_str()), 0)) << package.GetErrorText();
    }

    std::unique_ptr<CQV_MivoMyLibraryManager_Patterns> m_pManager;
    CQV_Path m_OldMine, m_OldDownloads;
};

} // namespace mivora_test
