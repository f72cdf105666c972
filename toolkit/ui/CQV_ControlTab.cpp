/*
 * Passes page and segment calls on to a native bridge, which Attach sets up for a given view.
 * Methods that need the bridge first cast m_pImpl to its class, so with no bridge, or one of
 * another kind, they skip the call and answer a fallback. Titles that come from text ids are
 * checked for a translation before the bridge is looked up.
 */
#include "toolkit/ui/CQV_ControlTab.h"

#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_ControlTab_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// The cast gives null both for a null pointer and for a bridge of another class, so callers need
// just one test.
CQVNS_ControlTab_Impl* QV_TabBridge(CQVNS_Control_Impl* pImpl)
{
    return dynamic_cast<CQVNS_ControlTab_Impl*>(pImpl);
}

CQVNS_ControlSegmentedView_Impl* QV_SegmentBridge(CQVNS_Control_Impl* pImpl)
{
    return dynamic_cast<CQVNS_ControlSegmentedView_Impl*>(pImpl);
}

// A text id without a translation loads as its own number: no title.
bool QV_LoadTabTitle(unsigned long titleId, CQV_String* pTitle)
{
    return pTitle->LoadString(titleId) && !pTitle->IsEqual(std::to_string(titleId).c_str());
}

} // namespace

bool CQV_ControlTab::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlTab_Impl>(this, view);
}

int64_t CQV_ControlTab::AddPage(CQV_Dialog* pChild, const char*, unsigned long titleId)
{
    CQV_String title;
    // A missing translation ends here, before the bridge is touched, so the bare number never
    // becomes a tab title.
    if (!QV_LoadTabTitle(titleId, &title))
        return -1;
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    // Here -1 means that there is no tab bridge; the caller can't tell this from a missing title.
    return pBridge ? pBridge->AddTab(pChild, title) : -1;
}

int64_t CQV_ControlTab::AddPageTitled(CQV_Dialog* pChild, const char* pTitle)
{
    CQV_String title;
    // A null title becomes an empty one and the page is still added; no translation check is made
    // on this path.
    title.SetString(pTitle ? pTitle : "");
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    return pBridge ? pBridge->AddTab(pChild, title) : -1;
}

// The same title test as AddPage without adding a page: 0 when the id has a text, -1 when not. The
// three numbers are ignored.
int64_t CQV_ControlTab::CheckPageTitle(int64_t, int64_t, int64_t, unsigned long titleId)
{
    CQV_String title;
    return QV_LoadTabTitle(titleId, &title) ? 0 : -1;
}

bool CQV_ControlTab::RemoveAllPages()
{
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    return pBridge ? pBridge->RemoveAllTabs() : false;
}

bool CQV_ControlTab::DeletePage(int64_t index)
{
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    return pBridge ? pBridge->DeleteTab(index) : false;
}

int64_t CQV_ControlTab::GetCurPage()
{
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    return pBridge ? pBridge->GetSelectedTab() : -1;
}

bool CQV_ControlTab::SelectPage(int64_t index)
{
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    return pBridge ? pBridge->SelectTab(index) : false;
}

int64_t CQV_ControlTab::GetPageCount()
{
    CQVNS_ControlTab_Impl* pBridge = QV_TabBridge(m_pImpl);
    return pBridge ? pBridge->GetTabCount() : 0;
}

bool CQV_ControlSegmentedView::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlSegmentedView_Impl>(this, view);
}

bool CQV_ControlSegmentedView::SetSegmentImage(int64_t segment, const char* pImageName, bool)
{
    if (CQVNS_ControlSegmentedView_Impl* pBridge = QV_SegmentBridge(m_pImpl))
        pBridge->SetSegmentImage(segment, pImageName);
    // The answer is true with or without a bridge, so it does not tell whether an image was set.
    return true;
}

int64_t CQV_ControlSegmentedView::GetSelectedSegment()
{
    CQVNS_ControlSegmentedView_Impl* pBridge = QV_SegmentBridge(m_pImpl);
    // The fallback is 0 here, not the -1 of GetCurPage.
    return pBridge ? pBridge->GetSelectedSegment() : 0;
}

bool CQV_ControlSegmentedView::SetSelectedSegment(int64_t index)
{
    CQVNS_ControlSegmentedView_Impl* pBridge = QV_SegmentBridge(m_pImpl);
    if (!pBridge)
        return false;
    // A true result says that the index was passed on, not that it was in range.
    pBridge->SetSelectedSegment(index);
    return true;
}
