/*
 * Declares the adapter through which library code calls a workspace without knowing its type. Its
 * one piece of state is the workspace pointer given at construction, and the overrides work
 * through that. A new request needs a virtual method in the base class and an override here.
 */
#pragma once
// The workspace as the library window's host: the library sits below the workspace
// and reaches it only through this.

#include "app/library/CQV_MivoLibraryHost.h"

class CQV_MivoWorkspaceUI;

class CQV_MivoWorkspaceLibraryHost : public CQV_MivoLibraryHost {
public:
    // The workspace must not be null and has to outlive this object, since the overrides use the
    // pointer without a check.
    explicit CQV_MivoWorkspaceLibraryHost(CQV_MivoWorkspaceUI* pWorkspace) : m_pWorkspace(pWorkspace) {}

    bool OpenFile(const CQV_Path& path, int64_t flags) override;
    bool AddObject(CQV_MivoObject* pObject, uint64_t flags) override;
    bool InsertGlyph(unsigned short character) override;
    void ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags) override;
    void AddFavoriteFont(const CQV_MivoFontRef* pFont) override;
    void RemoveFavoriteFont(const CQV_MivoFontRef* pFont) override;
    CQV_MivoFontList* GetFontList() override;
    CQV_MivoLibraryContext* GetLibraryContext() override;
    bool ChooseProjectFiles(std::vector<CQV_Path>* pPaths) override;
    void ShowDownloadManager(int64_t flags) override;
    void Login(int64_t flags) override;
    void Logout() override;
    void ShowMissingDesigns() override;
    bool GetSignedInUser(std::string* pName) override;
    bool ChoosePictureFiles(std::vector<CQV_Path>* pPaths) override;
    bool WritePatternPackages(const std::vector<CQV_Path>& pictures, const CQV_Path& folder,
                              std::vector<int>* pStatus) override;
    bool RunImportPatterns(CQV_Dialog* pParent) override;

private:
    // Borrowed: nothing here deletes it.
    CQV_MivoWorkspaceUI* m_pWorkspace;
};
