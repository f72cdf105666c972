/*
 * Turns a press on a pattern grid into a choice in the page's thumbnail pane. The grid finds the
 * entry under the point, and ChooseEntry hands it through the page to the pane; grids and list
 * share that route.
 */
#include "app/library/CQV_MivoControlMyPatternsThumbnails.h"

#include "app/library/CQVNS_MivoMyCanvasViews.h"
#include "app/library/CQV_MivoMyPatternsViews.h"

void CQV_MivoControlMyPatternsThumbView::ChooseEntry(CQV_MivoFileEntry* pEntry)
{
    CQV_MivoMyCanvasThumbView* pane = m_pPatternView ? m_pPatternView->GetCanvasThumbView() : nullptr;
    // Without a page, or with a pane of another type, the choice is dropped silently.
    if (auto* patterns = dynamic_cast<CQV_MivoMyPatternsThumbView*>(pane))
        patterns->ChooseEntry(pEntry);
}

CQV_MivoControlMyPatternsThumbnails::CQV_MivoControlMyPatternsThumbnails(CQV_MivoMyPatternsViewUI* pView)
    : CQV_MivoControlMyCanvasThumbnails(pView), CQV_MivoControlMyPatternsThumbnailsUI(pView)
{
}

int CQV_MivoControlMyPatternsThumbnails::OnLButtonDown(int64_t x, int64_t y, uint64_t)
{
    const int64_t index = FindEntry(x, y, nullptr, nullptr);
    m_nPressIndex = index;
    // A press that hits no entry is passed on too.
    PressEntry(GetEntry(index));
    return 1;
}

bool CQV_MivoControlMyPatternsThumbnails_MyPatterns::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyPatternsGridView(this, view, false);
}

bool CQV_MivoControlMyPatternsThumbnails_Image::Attach(QV_NATIVE_VIEW view)
{
    // This last argument is all that separates the two pages' grids here.
    return QV_AttachMyPatternsGridView(this, view, true);
}

CQV_MivoControlMyPatternsThumbListView::CQV_MivoControlMyPatternsThumbListView(CQV_MivoMyPatternsViewUI* pView)
    : CQV_MivoControlMyCanvasThumbListView(pView), CQV_MivoControlMyPatternsThumbView(pView)
{
}
