/*
 * Lets the user step through the pages of a PDF file, previews the current one and imports it on
 * OK. The page buttons and the end of an edit both lead to a new m_nPage, and with the preview on
 * to UpdatePreview, which takes the page from the m_Previews cache or has it read on the worker.
 * Page numbers are 1-based here and in the cache; the import calls take a 0-based index, hence the
 * m_nPage - 1.
 */
#include "app/ui/CQV_MivoImportPdfDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoObject.h"
#include "app/files/pdf/Mivo_PdfReadsUnlessCancelled.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {

constexpr uint64_t kPdfChooserFirst = QV_FourCC("bBeg");
constexpr uint64_t kPdfChooserPrevious = QV_FourCC("bPrv");
constexpr uint64_t kPdfChooserNext = QV_FourCC("bNxt");
constexpr uint64_t kPdfChooserLast = QV_FourCC("bLst");
constexpr uint64_t kPdfChooserPageBox = QV_FourCC("ePag");
constexpr uint64_t kPdfChooserPageLabel = QV_FourCC("sPag");
constexpr uint64_t kPdfChooserPreviewCheck = QV_FourCC("cPrv");
constexpr uint64_t kPdfChooserPreviewView = QV_FourCC("uPrv");
constexpr uint64_t kPdfChooserOk = QV_FourCC("ok  ");
constexpr uint64_t kPdfChooserCancel = QV_FourCC("not!");
// Where the workspace places an imported page.
constexpr uint32_t kPdfChooserImportPlacement = 0x50;
// The page is previewed as drawn: outlines and fills.
constexpr uint64_t kPdfChooserPreviewDrawFlags = 0x3;

} // namespace

CQV_MivoImportPdfDialog::CQV_MivoImportPdfDialog(CQV_MivoWorkspaceHost* pWorkspace, const CQV_Path& path,
                                                 int64_t nPageCount)
    : m_pWorkspace(pWorkspace), m_Path(path), m_nPageCount(nPageCount)
{
}

CQV_MivoImportPdfDialog::~CQV_MivoImportPdfDialog() = default;

bool CQV_MivoImportPdfDialog::AttachControls()
{
    AttachControl(kPdfChooserFirst, &m_ButtonFirst);
    AttachControl(kPdfChooserPrevious, &m_ButtonPrevious);
    AttachControl(kPdfChooserNext, &m_ButtonNext);
    AttachControl(kPdfChooserLast, &m_ButtonLast);
    AttachControl(kPdfChooserPageBox, &m_EditPage);
    AttachControl(kPdfChooserPageLabel, &m_StaticPage);
    AttachControl(kPdfChooserPreviewCheck, &m_CheckPreview);
    AttachControl(kPdfChooserPreviewView, &m_Preview);
    return true;
}

bool CQV_MivoImportPdfDialog::SetupControls()
{
    m_EditPage.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    m_EditPage.SetNotifyDialog(this, static_cast<int64_t>(kPdfChooserPageBox));
    return true;
}

void CQV_MivoImportPdfDialog::InitValues()
{
    m_StaticPage.SetTextFormat(false, "of %lld", static_cast<long long>(m_nPageCount));
    m_EditPage.SetInt(1, false);
    m_nPage = 1;
    m_CheckPreview.SetCheck(m_bPreview);
    if (m_bPreview)
        UpdatePreview();
}

bool CQV_MivoImportPdfDialog::ReadPageNumber()
{
    int64_t n = 0;
    // The inner max keeps the upper limit at 1 or more, since std::clamp needs low <= high even
    // for a page count of 0. Text that is not a number leaves m_nPage as it was.
    if (m_EditPage.GetIntChecked(&n))
        m_nPage = std::clamp<int64_t>(n, 1, std::max<int64_t>(1, m_nPageCount));
    return true;
}

bool CQV_MivoImportPdfDialog::OnInitDialog()
{
    AttachControls();
    SetupControls();
    InitValues();
    return true;
}

void CQV_MivoImportPdfDialog::GoToPage(int64_t nPage)
{
    // The box is rewritten even if the page stays the same, because it may show a typed number
    // that was not taken over yet.
    m_EditPage.SetInt(nPage, false);
    if (nPage == m_nPage)
        return;
    m_nPage = nPage;
    if (m_bPreview)
        UpdatePreview();
}

int CQV_MivoImportPdfDialog::OnCommand(uint64_t command, int64_t* pResult)
{
    int64_t n = 0;
    switch (command) {
    case kPdfChooserFirst:
        GoToPage(1);
        return 1;
    case kPdfChooserPrevious:
        if (m_EditPage.GetIntChecked(&n))
            GoToPage(n < 2 ? 1 : n - 1);
        return 1;
    case kPdfChooserNext:
        // Steps from the number in the box, not from m_nPage. With 10 pages, 9 leads to 10, and 10
        // or more leads to 10.
        if (m_EditPage.GetIntChecked(&n))
            GoToPage(n >= m_nPageCount ? m_nPageCount : n + 1);
        return 1;
    case kPdfChooserLast:
        GoToPage(m_nPageCount);
        return 1;
    case kPdfChooserPreviewCheck:
        m_bPreview = m_CheckPreview.GetCheck();
        // The current page may have changed while the preview was off, so switching it on draws it
        // anew.
        if (m_bPreview)
            UpdatePreview();
        return 1;
    case kPdfChooserOk:
        if (OnOK())
            EndDialog(static_cast<int64_t>(kPdfChooserOk));
        return 1;
    case kPdfChooserCancel:
        EndDialog(static_cast<int64_t>(kPdfChooserCancel));
        return 1;
    default:
        return CQV_Dialog::OnCommand(command, pResult);
    }
}

int CQV_MivoImportPdfDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_EditPage)
        return 0;
    int64_t n = 0;
    if (!m_EditPage.GetIntChecked(&n))
        return 0;
    const int64_t page = std::clamp<int64_t>(n, 1, std::max<int64_t>(1, m_nPageCount));
    // A number out of range is replaced in the box too: 99 typed for a 10-page file shows 10 and
    // makes page 10 current.
    if (page != n)
        m_EditPage.SetInt(page, false);
    if (page != m_nPage) {
        m_nPage = page;
        if (m_bPreview)
            UpdatePreview();
    }
    return 1;
}

CQV_MivoObject* CQV_MivoImportPdfDialog::GetPagePreview()
{
    // Pages already read are served from the cache, so going back to one does not start the worker
    // again.
    auto it = m_Previews.find(m_nPage);
    if (it != m_Previews.end())
        return it->second.get();
    if (!m_pWorkspace)
        return nullptr;
    // A large page takes a while: it is read on the worker, and Cancel leaves the
    // preview empty (it is read again when the page is shown again) at once, the
    // reader's load of the file ending by itself.
    std::unique_ptr<CQV_MivoObject> page;
    auto read = [&](CQV_MivoProgress& progress) {
        page.reset(Mivo_ImportPdfPageUnlessCancelled(m_Path, m_nPage - 1, progress.m_bCancelled, nullptr));
    };
    // Only a page that was really read goes on to the cache; a cancelled or failed read stores
    // nothing.
    if (!m_pWorkspace->RunOnWorker(CQV_MivoWorkspaceHost::ImportStatusText(m_Path), read) || !page)
        return nullptr;
    CQV_MivoObject* pPage = page.get();
    // The map owns the page from here on. Moving the unique_ptr does not move the object, so pPage
    // stays valid as long as its map entry does.
    m_Previews[m_nPage] = std::move(page);
    return pPage;
}

void CQV_MivoImportPdfDialog::UpdatePreview()
{
    // The preview holds a pointer to m_PreviewObjects, so it is detached before the vector
    // changes, and it stays empty if no page can be had.
    m_Preview.Draw(nullptr, 0);
    m_PreviewObjects.clear();
    if (CQV_MivoObject* pPage = GetPagePreview()) {
        m_PreviewObjects.push_back(pPage);
        m_Preview.Draw(&m_PreviewObjects, kPdfChooserPreviewDrawFlags);
    }
}

bool CQV_MivoImportPdfDialog::OnOK()
{
    // The box is read once more, so a number typed just before OK counts even if OnEditEnd has not
    // taken it over.
    ReadPageNumber();
    // Read on the worker like every other import: the progress window's Cancel
    // stops it, and what the page left out or why it failed is told.
    return m_pWorkspace && m_pWorkspace->ImportPdfPage(m_Path, m_nPage - 1, kPdfChooserImportPlacement);
}
