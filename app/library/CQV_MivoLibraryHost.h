#pragma once
// What the library window's pages ask of the workspace. The workspace sits above the
// library and implements this; the window hands it to its pages. Every call may be
// made without one installed: the page then does nothing.

#include <cstdint>
#include <string>
#include <vector>

class CQV_MivoFontList;
class CQV_MivoFontRef;
class CQV_MivoLibraryContext;
class CQV_MivoObject;
class CQV_Path;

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
};
