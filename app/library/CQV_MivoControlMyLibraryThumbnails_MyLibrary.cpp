#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"

CQV_MivoControlMyLibraryThumbnails_MyLibrary::CQV_MivoControlMyLibraryThumbnails_MyLibrary(
    CQV_MivoMyLibraryViewUI* pOwner)
    : CQV_MivoControlMyLibraryThumbnails(pOwner)
{
    m_bBundles = true;
    m_bCellArgb = true;
}

bool CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnLButtonDown(long x, long y, uint64_t modifiers)
{
    if (!CQV_MivoControlMyLibraryThumbnails::OnLButtonDown(x, y, modifiers))
        return false;
    return OnLButtonDownSelect(x, y);
}

bool CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnLButtonUp(long x, long y, uint64_t modifiers)
{
    CQV_MivoControlMyLibraryThumbnails::OnLButtonUp(x, y, modifiers);
    if (m_nMode == 4)
        return false;
    OnLButtonUpSelect(x, y);
    if (m_bBundleToggle)
        OnBundleToggle();
    return true;
}

bool CQV_MivoControlMyLibraryThumbnails_MyLibrary::OnLButtonDblClk(long x, long y, uint64_t modifiers)
{
    if (m_nMode == 4)
        return false;
    return CQV_MivoControlMyLibraryThumbnails::OnLButtonDblClk(x, y, modifiers);
}
