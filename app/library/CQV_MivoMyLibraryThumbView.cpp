#include "app/library/CQV_MivoMyLibraryThumbView.h"

#include <algorithm>

namespace {
constexpr uint64_t kNoteTag = QV_FourCC("tNot");
constexpr unsigned long kGridNotYet = 3197;
} // namespace

void QV_AttachLibraryNote(CQV_Dialog* pOwner, CQV_ControlStaticText* pNote, unsigned long textId)
{
    pOwner->AttachControl(kNoteTag, pNote);
    pNote->SetTextId(textId);
}

void QV_PlaceLibraryNote(CQV_ControlStaticText* pNote, int64_t width, int64_t height, int64_t margin)
{
    if (!pNote->IsNotAttached())
        pNote->MoveWindow(QV_RECT(margin, margin, std::max(width - margin, margin), std::max(height - margin, margin)));
}

bool CQV_MivoMyLibraryThumbView::OnInitDialog()
{
    QV_AttachLibraryNote(this, &m_Note, kGridNotYet);
    return true;
}

int CQV_MivoMyLibraryThumbView::OnSize(int64_t width, int64_t height)
{
    QV_PlaceLibraryNote(&m_Note, width, height, 10);
    return 0;
}
