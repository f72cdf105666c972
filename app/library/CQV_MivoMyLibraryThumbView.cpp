#include "app/library/CQV_MivoMyLibraryThumbView.h"

namespace {
constexpr uint64_t kNoteTag = QV_FourCC("tNot");
constexpr unsigned long kGridNotYet = 3197;
} // namespace

bool CQV_MivoMyLibraryThumbView::OnInitDialog()
{
    AttachControl(kNoteTag, &m_Note);
    m_Note.SetTextId(kGridNotYet);
    return true;
}

int CQV_MivoMyLibraryThumbView::OnSize(int64_t width, int64_t height)
{
    if (!m_Note.IsNotAttached())
        m_Note.MoveWindow(QV_RECT(10, 10, width > 20 ? width - 10 : 10, height > 20 ? height - 10 : 10));
    return 0;
}
