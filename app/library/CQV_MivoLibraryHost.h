#pragma once
// What the library window's pages ask of the workspace. The workspace sits above the
// library and implements this; the window hands it to its pages. Every call may be
// made without one installed: the page then does nothing.

#include <cstdint>
#include <string>
#include <vector>

class CQV_Dialog;
class CQV_MivoFontList;
class CQV_MivoFontRef;
class CQV_MivoLibraryContext;
class CQV_MivoObject;
class CQV_Path;

// What became of one picture handed to WritePatternPackages.
enum Mivo_PatternPictureStatus : int {
    kMivo_PatternWritten = 0,
    kMivo_PatternUnreadable,    // no picture reader takes the file
    kMivo_PatternNoTitle,       // its name, which titles the pattern, is empty
    kMivo_PatternTitleTooLong,  // more than 30 bytes
    kMivo_PatternTitleNotAName, // "/", a control character, "." or ".."
    kMivo_PatternSameTitle,     // an earlier picture has that title (letter case aside)
    kMivo_PatternExists,        // the folder holds a package of that title: kept
    kMivo_PatternNotWritten,    // writing failed, or the user stopped first
};

class CQV_MivoLibraryHost {
public:
    virtual ~CQV_MivoLibraryHost() = default;

    // Flags 0 opens the project beside the open ones; 4 replaces the current one
    // after the save prompt.
    virtual bool OpenFile(const CQV_Path& path, int64_t flags) = 0;
    // A copy of the object on the current page.
    virtual bool AddObject(CQV_MivoObject* pObject, uint64_t flags) = 0;
    // Types the character into the selected text, or a new one, as one undo step.
    virtual bool InsertGlyph(unsigned short character) = 0;
    virtual void ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags) = 0;
    virtual void AddFavoriteFont(const CQV_MivoFontRef* pFont) = 0;
    virtual void RemoveFavoriteFont(const CQV_MivoFontRef* pFont) = 0;
    virtual CQV_MivoFontList* GetFontList() = 0;
    virtual CQV_MivoLibraryContext* GetLibraryContext() = 0;
    // Several project files the user picks; false when none was picked.
    virtual bool ChooseProjectFiles(std::vector<CQV_Path>* pPaths) = 0;
    virtual void ShowDownloadManager(int64_t flags) = 0;
    virtual void Login(int64_t flags) = 0;
    virtual void Logout() = 0;
    virtual void ShowMissingDesigns() = 0;
    // True with a valid account token; the user name then goes into pName.
    virtual bool GetSignedInUser(std::string* pName) = 0;

    // Several picture files the user picks in the workspace's chooser; false when
    // none was picked.
    virtual bool ChoosePictureFiles(std::vector<CQV_Path>* pPaths)
    {
        (void)pPaths;
        return false;
    }
    // One pattern package per picture into the folder, titled by the picture's name and
    // checked as the pattern import window checks its titles; one status per picture
    // in pStatus. The writing runs on a worker behind a progress window with Stop.
    // False when this host writes no packages (nothing is written then).
    virtual bool WritePatternPackages(const std::vector<CQV_Path>& pictures, const CQV_Path& folder,
                                      std::vector<int>* pStatus)
    {
        (void)pictures;
        (void)folder;
        (void)pStatus;
        return false;
    }
    // Runs the pattern import window over the parent; false when there is none.
    virtual bool RunImportPatterns(CQV_Dialog* pParent)
    {
        (void)pParent;
        return false;
    }
};
