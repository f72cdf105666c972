#pragma once
// What the library hands to the package readers on every read. The workspace holds
// one for its whole life; the managers and their entries pass it on unchanged and
// never look inside, so a reader may keep what it needs across reads.

class CQV_MivoWorkspaceHost;

class CQV_MivoLibraryContext {
public:
    explicit CQV_MivoLibraryContext(CQV_MivoWorkspaceHost* pWorkspace = nullptr) : m_pWorkspace(pWorkspace) {}
    CQV_MivoLibraryContext(const CQV_MivoLibraryContext&) = delete;
    CQV_MivoLibraryContext& operator=(const CQV_MivoLibraryContext&) = delete;

    // The workspace that holds the context; not owned.
    CQV_MivoWorkspaceHost* GetWorkspace() const { return m_pWorkspace; }

private:
    CQV_MivoWorkspaceHost* m_pWorkspace;
};
