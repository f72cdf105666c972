/*
 * Passes the workspace's library-wide requests on to the views they concern, either to one page or
 * to each view in the list. The views are not owned, and nothing here fills the list or the page
 * pointers, so single pages are tested for null before use. The loops make no such test, so the
 * list must hold no null.
 */
#include "app/library/CQV_MivoMyLibraryUI.h"

#include <string>

#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "app/library/CQV_MivoMyLibraryView_MyLibrary.h"
#include "toolkit/core/CQV_Path.h"

namespace {

// Only A to Z are folded, independent of the locale: "Fox.MIVO" gives "mivo", without the dot. A
// null path is read as an empty one.
std::string LowerExtensionOf(const char* pPath)
{
    std::string ext = CQV_Path(pPath ? pPath : "").GetExtension(false);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ext;
}

} // namespace

void CQV_MivoMyLibraryUI::OnMenuCommand(uint64_t code)
{
    if (m_pCurView)
        m_pCurView->OnBarMenuCommand(code);
}

// A file of another type, or one whose page is absent, is passed over. The result is 0 in each
// case, so it does not tell whether a page took the file.
int CQV_MivoMyLibraryUI::AddFile(const char* pPath, uint64_t flags)
{
    const std::string ext = LowerExtensionOf(pPath);
    if (ext == "mivo") {
        if (m_pMyLibraryView)
            m_pMyLibraryView->AddFile(CQV_Path(pPath), flags);
    } else if (ext == "vesk3" || ext == "vesk4" || ext == "vesk5") {
        if (m_pProjectsView)
            m_pProjectsView->AddFile(CQV_Path(pPath), flags);
    }
    return 0;
}

bool CQV_MivoMyLibraryUI::RefreshDownloads()
{
    return m_pMyLibraryView && m_pMyLibraryView->RefreshDownloads();
}

bool CQV_MivoMyLibraryUI::SelectView(int64_t index)
{
    // With three views, 0 to 2 pass. Negative values are turned away before the cast to size_t,
    // which would make them huge.
    if (index < 0 || index >= int64_t(m_Views.size()))
        return false;
    m_pCurView = m_Views[size_t(index)];
    return true;
}

bool CQV_MivoMyLibraryUI::ReloadAll(uint64_t flags)
{
    for (CQV_MivoMyLibraryViewUI* view : m_Views) {
        if (flags & 1)
            view->SetUpdateFlag(0);
        // The result of a single reload is not looked at, so one failing view does not stop the
        // rest.
        view->Reload();
        if (flags & 1)
            view->SetUpdateFlag(1);
    }
    return true;
}

bool CQV_MivoMyLibraryUI::ReloadFavorites()
{
    for (CQV_MivoMyLibraryViewUI* view : m_Views)
        view->ReloadFavorites();
    return true;
}

bool CQV_MivoMyLibraryUI::UnloadAll()
{
    for (CQV_MivoMyLibraryViewUI* view : m_Views)
        view->Unload();
    return true;
}

bool CQV_MivoMyLibraryUI::UnloadFonts()
{
    return m_pFontsView && m_pFontsView->Unload();
}

bool CQV_MivoMyLibraryUI::ReloadFonts()
{
    if (!m_pFontsView)
        return false;
    // The font page that selects the default font again comes with its panes.
    m_pFontsView->Reload();
    return true;
}

bool CQV_MivoMyLibraryUI::GetDesignFileIds(std::vector<long>& ids)
{
    // The cast gives null both for a missing page and for a page of another class, so one test
    // covers the two.
    auto* design = dynamic_cast<CQV_MivoMyLibraryViewUI_MyLibrary*>(m_pMyLibraryView);
    return design && design->GetDesignFileIds(ids);
}

bool CQV_MivoMyLibraryUI::GetFontFileIds(std::vector<long>&)
{
    // No ids are supplied here; the caller's list is left as it was.
    return false;
}

bool CQV_MivoMyLibraryUI::ReloadProjects()
{
    return m_pProjectsView && m_pProjectsView->Reload();
}

bool CQV_MivoMyLibraryUI::SelectFont(void*)
{
    return false;
}
