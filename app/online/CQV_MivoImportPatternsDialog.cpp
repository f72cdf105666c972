#include "app/online/CQV_MivoImportPatternsDialog.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"
#include "app/online/CQV_MivoOnlineAccountErrorHandler.h"
#include "app/online/CQV_MivoPublishProgressDialog.h"
#include "app/online/CQV_MivoPublishReplaceDialog.h"

namespace {

// Keyword k (0 to 3) of the selection differs between its items.
bool KeywordDiffers(const CQV_MivoPublishItemSelection& selection, int k)
{
    switch (k) {
    case 0: return selection.Keyword1Differs();
    case 1: return selection.Keyword2Differs();
    case 2: return selection.Keyword3Differs();
    default: return selection.Keyword4Differs();
    }
}

constexpr unsigned long kImportErrorTitle = 10000;
constexpr unsigned long kImportCheckTitle = 10001;
constexpr unsigned long kImportNoItems = 3115;
constexpr unsigned long kImportNoTitle = 3100;
constexpr unsigned long kImportWriting = 1083;
constexpr uint64_t kImportBoxFlags = 528;

const uint64_t kImportKeywordTags[4] = {QV_FourCC("eKy1"), QV_FourCC("eKy2"), QV_FourCC("eKy3"),
                                        QV_FourCC("eKy4")};

QV_LVCOLUMN ImportColumn(unsigned long textId, int64_t width)
{
    QV_LVCOLUMN column;
    column.mask = 0x10;  // the title is the header's
    column.width = width;
    column.title = CQV_String(textId);
    return column;
}

const char* ImportText(const CQV_String& text)
{
    return text.GetString() ? text.GetString() : "";
}

} // namespace

CQV_MivoImportPatternsDialog::CQV_MivoImportPatternsDialog(CQV_MivoOnlineHost* pHost) : m_pHost(pHost) {}

CQV_MivoImportPatternsDialog::~CQV_MivoImportPatternsDialog()
{
    if (m_pSelectionDelegate)
        m_lvFiles.m_OnListEvent.RemoveHandler(m_pSelectionDelegate);
    for (CQV_String* text : m_Categories)
        delete text;
    m_Categories.clear();
    std::error_code ec;
    if (m_PreviewPath.GetPathString().size())
        std::filesystem::remove(m_PreviewPath.GetPathString(), ec);
}

bool CQV_MivoImportPatternsDialog::OnInitDialog()
{
    // Both live in the process's own private temporary folder, so no other program or
    // running instance can put a link or a file of its own in their place.
    QV_GetProcessTempFilePath(&m_TestFolder, "_test_publish");
    QV_GetProcessTempFilePath(&m_PreviewPath, "pubpreview.png");
    std::error_code ec;
    if (m_TestFolder.GetPathString().size() && !std::filesystem::is_directory(m_TestFolder.GetPathString(), ec))
        std::filesystem::create_directory(m_TestFolder.GetPathString(), ec);

    AttachControl(QV_FourCC("lvFl"), &m_lvFiles);
    m_lvFiles.InsertColumn(0, ImportColumn(1216, 280));
    m_lvFiles.InsertColumn(1, ImportColumn(1221, 120));
    m_lvFiles.InsertColumn(2, ImportColumn(1219, 280));
    m_pSelectionDelegate = QV_NewDelegate(this, &CQV_MivoImportPatternsDialog::OnSelectionChanged);
    m_lvFiles.m_OnListEvent.AddHandler(m_pSelectionDelegate);
    AttachControl(QV_FourCC("bAdf"), &m_buttonAddFiles);
    AttachControl(QV_FourCC("bRem"), &m_buttonRemove);
    AttachControl(QV_FourCC("bRma"), &m_buttonRemoveAll);

    if (m_pHost)
        m_pHost->FillDesignCategories(m_Categories);
    AttachControl(QV_FourCC("sSrc"), &m_staticSource);
    m_staticSource.Clear();
    AttachControl(QV_FourCC("mCat"), &m_dropCategory);
    m_dropCategory.ResetContent();
    for (const CQV_String* text : m_Categories)
        m_dropCategory.AddString(ImportText(*text));
    m_dropCategory.SetCurSel(0);
    AttachControl(QV_FourCC("eTit"), &m_editTitle);
    m_editTitle.SetNotifyDialog(this, int64_t(QV_FourCC("eTit")));
    for (int i = 0; i < 4; ++i)
        AttachControl(kImportKeywordTags[i], &m_editKeywords[i]);
    AttachControl(QV_FourCC("eDes"), &m_editDescription);
    AttachControl(QV_FourCC("uPrv"), &m_imagePreview);
    m_imagePreview.SetBackground(CQV_Color(uint32_t(0xFFFFFF)));
    LoadData();
    return true;
}

void CQV_MivoImportPatternsDialog::LoadData()
{
    RebuildList();
    UpdateFields();
    m_buttonRemove.Enable(m_Selection.GetCount() > 0);
    m_buttonRemoveAll.Enable(m_lvFiles.GetRowCount() > 0);
}

void CQV_MivoImportPatternsDialog::RebuildList()
{
    const bool quiet = m_bQuietList;
    m_bQuietList = true;
    m_lvFiles.DeleteAllItems();
    for (size_t i = 0; i < m_Data.GetItemCount(); ++i) {
        CQV_MivoPublishItem* item = m_Data.GetItem(i);
        QV_LVITEM row;
        row.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
        row.row = int64_t(i);
        row.data = uint64_t(reinterpret_cast<uintptr_t>(item));
        row.pText = ImportText(item->m_Title);
        m_lvFiles.InsertItem(row);
        m_lvFiles.SetItemText(int64_t(i), 1, CQV_MivoPublishItem::CutTypeWord(item->m_nCutType));
        m_lvFiles.SetItemText(int64_t(i), 2, ImportText(item->m_Category));
    }
    m_lvFiles.Reload();
    m_bQuietList = quiet;
    m_buttonRemoveAll.Enable(m_Data.GetItemCount() > 0);
}

void CQV_MivoImportPatternsDialog::UpdateFields()
{
    std::error_code ec;
    if (m_Selection.GetCount() != 1 && m_PreviewPath.GetPathString().size() &&
        std::filesystem::exists(m_PreviewPath.GetPathString(), ec))
        std::filesystem::remove(m_PreviewPath.GetPathString(), ec);
    ShowSelection();
}

void CQV_MivoImportPatternsDialog::EnableFields(bool enable)
{
    m_editTitle.Enable(enable);
    m_dropCategory.Enable(enable);
    for (CQV_ControlEditBox& box : m_editKeywords)
        box.Enable(enable);
    m_editDescription.Enable(enable);
}

void CQV_MivoImportPatternsDialog::ClearPreview()
{
    m_imagePreview.SetImage(CQV_Image(), 0);
}

bool CQV_MivoImportPatternsDialog::RenderItemPicture(const CQV_MivoPublishItem& item, CQV_Image* pImage)
{
    std::unique_ptr<CQV_MediaImporter> importer = QV_FindMediaImporter(item.m_SourcePath);
    return importer && importer->Load(item.m_SourcePath) && importer->GetImage(0, pImage, nullptr, 24);
}

void CQV_MivoImportPatternsDialog::ShowPreview(const CQV_MivoPublishItem& item)
{
    if (!RenderItemPicture(item, &m_WorkImage)) {
        ClearPreview();
        return;
    }
    m_imagePreview.SetImage(m_WorkImage, 0);
    // The single item's picture as the preview file the publishing steps read.
    size_t size = 0;
    std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(m_WorkImage, &size));
    if (png && m_PreviewPath.GetPathString().size()) {
        // A preview that cannot be written leaves the last one: the publishing steps say so.
        std::error_code ec;
        qv_safe::WriteFileAtomically(m_PreviewPath.GetPathString(), png.get(), size, ec);
    }
}

void CQV_MivoImportPatternsDialog::ShowSelection()
{
    if (m_Selection.GetCount() == 0) {
        m_staticSource.Clear();
        ClearPreview();
        EnableFields(false);
        return;
    }
    EnableFields(true);
    const CQV_MivoPublishItem* first = m_Selection.GetFirst();
    if (m_Selection.GetCount() == 1) {
        m_editTitle.SetTextString(first->m_Title, false);
        if (first->IsCollection()) {
            m_staticSource.SetText("<collection>", false);
        } else if (first->m_nSourceKind == CQV_MivoPublishItem::kSourceSelection) {
            m_staticSource.SetText("<selection>", false);
        } else {
            const std::string name = first->m_SourcePath.GetFilenameString(false);
            m_staticSource.SetText(name.c_str(), false);
        }
        if (first->m_nSourceKind == CQV_MivoPublishItem::kSourceImage ||
            first->m_nSourceKind == CQV_MivoPublishItem::kSourceSvg)
            ShowPreview(*first);
        else
            ClearPreview();
    } else {
        m_staticSource.SetText("<Multiple Items>", false);
        m_editTitle.Enable(false);
        ClearPreview();
    }
    m_dropCategory.SetCurSel(m_Selection.CategoryDiffers() ? 0 : FindCategory(first->m_Category));
    // A box whose values differ among the selected items is emptied: it would otherwise
    // keep the text shown before and give it to every item on the next apply.
    for (int k = 0; k < 4; ++k)
        m_editKeywords[k].SetTextString(KeywordDiffers(m_Selection, k) ? CQV_String("") : first->m_Keywords[k],
                                        false);
    m_editDescription.SetTextString(m_Selection.DescriptionDiffers() ? CQV_String("") : first->m_Description,
                                    false);
}

long CQV_MivoImportPatternsDialog::FindCategory(const CQV_String& text) const
{
    for (size_t i = 0; i < m_Categories.size(); ++i)
        if (std::string(ImportText(*m_Categories[i])) == ImportText(text))
            return long(i);
    return 0;
}

bool CQV_MivoImportPatternsDialog::ApplyFields(bool report)
{
    if (m_Selection.GetCount() == 0)
        return true;
    if (m_Selection.GetCount() == 1) {
        CQV_String title;
        m_editTitle.GetTextString(&title);
        if (title.GetLength() == 0) {
            if (report)
                ShowBox(kImportCheckTitle, kImportNoTitle);
            return false;
        }
        m_Selection.SetSingleItemText(title);
    }
    CQV_String category;
    const int64_t index = m_dropCategory.GetCurSel(&category);
    if (index > 0 && size_t(index) < m_Categories.size())
        m_Selection.SetAllItemsText2(*m_Categories[size_t(index)]);
    for (int k = 0; k < 4; ++k) {
        CQV_String keyword;
        m_editKeywords[k].GetTextString(&keyword);
        if (keyword.GetLength() > 0)
            m_Selection.SetAllItemsKeyword(k, keyword);
    }
    CQV_String description;
    m_editDescription.GetTextString(&description);
    if (description.GetLength() > 0)
        m_Selection.SetAllItemsText8(description);
    return true;
}

void CQV_MivoImportPatternsDialog::OnSelectionChanged(CQV_ControlListView*)
{
    if (m_bQuietList)
        return;
    ApplyFields(false);
    std::vector<int64_t> rows;
    m_lvFiles.GetSelectedRows(&rows);
    if (rows.size() > kMaxSelectedRows)
        rows.resize(kMaxSelectedRows);
    m_buttonRemove.Enable(!rows.empty());
    m_Selection.Clear();
    for (int64_t row : rows)
        m_Selection.AddItem(m_Data.GetItem(size_t(row)));
    UpdateFields();
}

int CQV_MivoImportPatternsDialog::OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl*, CQV_Control* pControl)
{
    if (pControl != &m_editTitle || m_Selection.GetCount() != 1)
        return 0;
    CQV_String title;
    m_editTitle.GetTextString(&title);
    m_Selection.SetSingleItemText(title);
    RefreshRows();
    return 1;
}

void CQV_MivoImportPatternsDialog::OnCategoryChanged()
{
    const int64_t index = m_dropCategory.GetCurSel();
    if (index > 0 && size_t(index) < m_Categories.size())
        m_Selection.SetAllItemsText2(*m_Categories[size_t(index)]);
    RefreshRows();
}

void CQV_MivoImportPatternsDialog::SelectRowsQuietly(const std::vector<int64_t>& rows)
{
    const bool quiet = m_bQuietList;
    m_bQuietList = true;
    m_lvFiles.DeselectAll();
    if (!rows.empty())
        m_lvFiles.SelectRows(rows.data(), int64_t(rows.size()), true);
    m_bQuietList = quiet;
}

void CQV_MivoImportPatternsDialog::RefreshRows()
{
    std::vector<int64_t> rows;
    m_lvFiles.GetSelectedRows(&rows);
    RebuildList();
    SelectRowsQuietly(rows);
}

void CQV_MivoImportPatternsDialog::AddFileFilters(CQV_FileDialogSettings& settings)
{
    const char* const images[] = {"*.bmp", "*.gif", "*.jpg", "*.png", "*.tiff"};
    settings.m_Filters.AddFilter("All Images", 5, images, kQV_FilterAppend);
    for (const char* pattern : {"*.bmp", "*.gif", "*.jpg", "*.png"})
        settings.m_Filters.AddExtension(pattern);
}

bool CQV_MivoImportPatternsDialog::GetTargetFolder(CQV_Path* pFolder)
{
    return m_pHost && m_pHost->GetMyPatternsFolder(pFolder);
}

void CQV_MivoImportPatternsDialog::AddFiles()
{
    CQV_FileDialogSettings settings;
    settings.m_Flags = QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_MULTIPLE;
    AddFileFilters(settings);
    settings.m_Filters.AddAllFiles();
    CQV_FileDialogResult result;
    CQV_FileDialogOpen panel;
    panel.DoModal(&settings, &result);
    if (!result.m_bValid)
        return;
    CQV_PathList chosen;
    result.GetPaths(&chosen);
    AddPaths(chosen);
}

void CQV_MivoImportPatternsDialog::AddPaths(const CQV_PathList& chosen)
{
    ApplyFields(false);
    CQV_PathList sorted;
    for (long i = 0; i < chosen.GetCount(); ++i)
        sorted.AddPath(*chosen.GetAt(i));
    sorted.Sort();
    std::vector<CQV_MivoPublishItem*> created;
    bool lastAdded = false;
    for (long i = 0; i < sorted.GetCount(); ++i) {
        m_Selection.Clear();
        CQV_MivoPublishItem* item = m_Data.AddFileItem(*sorted.GetAt(i));
        lastAdded = item != nullptr;
        if (!item)
            continue;  // a file that does not load is left out without a word
        item->SetPrice(0);
        item->SetCutType(NewItemCutType());
        created.push_back(item);
    }
    RefreshHeader();
    RebuildList();
    m_Selection.Clear();
    for (CQV_MivoPublishItem* item : created)
        m_Selection.AddItem(item);
    if (lastAdded) {
        SelectRowsQuietly({int64_t(m_Data.IndexOf(created.back()))});
        m_buttonRemove.Enable(true);
    } else {
        SelectRowsQuietly({});
        m_buttonRemove.Enable(false);
    }
    UpdateFields();
}

void CQV_MivoImportPatternsDialog::AskRemoveSelected()
{
    std::vector<int64_t> rows;
    m_lvFiles.GetSelectedRows(&rows);
    if (rows.empty())
        return;
    CQV_String text;
    text.Format("Are you sure you want to Remove %d Files", int(rows.size()));
    CQV_MessageBoxOptions box(this, kImportBoxFlags, nullptr, nullptr);
    box.Show("Remove", text.GetString());
    OnRemoveSelectedAnswer(box.m_Result, rows);
}

void CQV_MivoImportPatternsDialog::OnRemoveSelectedAnswer(uint64_t answer, const std::vector<int64_t>& rows)
{
    if (answer != QV_FourCC("ok  "))
        return;
    m_Selection.Clear();
    UpdateFields();
    std::vector<size_t> indices(rows.begin(), rows.end());
    m_Data.RemoveItems(indices.size(), indices.data());
    RefreshHeader();
    RebuildList();
    if (m_Data.GetItemCount() > 0) {
        m_Selection.AddItem(m_Data.GetItem(0));
        SelectRowsQuietly({0});
    } else {
        SelectRowsQuietly({});
    }
    m_buttonRemove.Enable(m_Selection.GetCount() > 0);
    UpdateFields();
}

void CQV_MivoImportPatternsDialog::AskRemoveAll()
{
    CQV_MessageBoxOptions box(this, kImportBoxFlags, nullptr, nullptr);
    box.Show("Remove All", "Are you sure you want to Remove All Files");
    OnRemoveAllAnswer(box.m_Result);
}

void CQV_MivoImportPatternsDialog::OnRemoveAllAnswer(uint64_t answer)
{
    if (answer != QV_FourCC("ok  "))
        return;
    m_Selection.Clear();
    m_Data.RemoveAll();
    RebuildList();
    m_buttonRemove.Enable(false);
    UpdateFields();
}

void CQV_MivoImportPatternsDialog::ShowBox(unsigned long titleId, unsigned long textId)
{
    CQV_String title(titleId), text(textId);
    CQV_MessageBoxOptions box(this, QV_MB_OK | QV_MB_CRITICAL, nullptr, nullptr);
    box.Show(title.GetString(), text.GetString());
}

void CQV_MivoImportPatternsDialog::ShowItemError(int error)
{
    ShowBox(kImportCheckTitle, CQV_MivoPublishData::ErrorTextId(error));
}

bool CQV_MivoImportPatternsDialog::CheckItems()
{
    if (!m_Data.IsReady()) {
        ShowBox(kImportErrorTitle, kImportNoItems);
        return false;
    }
    if (!ValidateData()) {
        ShowItemError(m_Data.GetError());
        return false;
    }
    m_ThreadParams.replaced.clear();
    m_ThreadParams.targetFolder = CQV_Path();
    // Without the folder no name can be checked, and nothing may land elsewhere.
    if (!GetTargetFolder(&m_ThreadParams.targetFolder) ||
        m_ThreadParams.targetFolder.GetPathString().empty()) {
        ShowItemError(CQV_MivoPublishItem::kErrorNotWritten);
        return false;
    }
    for (size_t i = 0; i < m_Data.GetItemCount(); ++i) {
        const CQV_String name = m_Data.GetItem(i)->GetPackageFileName();
        CQV_Path target;
        target.SetPathInFolder(m_ThreadParams.targetFolder, name.GetString());
        std::error_code ec;
        if (std::filesystem::exists(target.GetPathString(), ec))
            m_ThreadParams.replaced.push_back(i);
    }
    if (m_ThreadParams.replaced.empty())
        return true;
    CQV_MivoPublishReplaceDialog replace(&m_Data, m_ThreadParams.replaced,
                                         m_pHost ? m_pHost->GetOnlineAccount() : nullptr);
    const int64_t answer = replace.DoModal(GetAppInstance(), CQV_MivoPublishReplaceDialog::kControllerClass, this,
                                           CQV_MivoPublishReplaceDialog::kDialogId, nullptr);
    return answer == int64_t(QV_FourCC("ok  "));
}

bool CQV_MivoImportPatternsDialog::OnOK()
{
    if (!ApplyFields(true))
        return false;
    MarkAllForWriting();
    if (!CheckItems())
        return false;
    m_Data.SetArtist(CQV_String("Me"));
    return RunImport();
}

void CQV_MivoImportPatternsDialog::ThreadProc(IMPORT_THREAD_PARAMS* pParams)
{
    pParams->nResult = 0;
    pParams->nError = 0;
    if (pParams->pProgress)
        pParams->pProgress->SetStatusId(kImportWriting);
    pParams->bStarted = true;
    if (!pParams->pData->WritePackage(pParams->targetFolder, pParams->nFlags, nullptr, pParams->pProgress)) {
        pParams->nResult = 1;
        pParams->nError = pParams->pData->GetError();
    }
    // The progress window's worker reports the end, which closes the window.
}

CQV_MivoImportShapesProgressDialog* CQV_MivoImportPatternsDialog::NewProgressDialog()
{
    return new CQV_MivoImportPatternsProgressDialog(CQV_MivoImportShapesProgressDialog::Start{
        [this](CQV_MivoImportShapesProgressDialog* pWindow) { StartImportThread(pWindow); }});
}

void CQV_MivoImportPatternsDialog::StartImportThread(CQV_MivoImportShapesProgressDialog* pWindow)
{
    IMPORT_THREAD_PARAMS* job = &m_ThreadParams;
    job->pProgress = pWindow;
    pWindow->StartWorker([job] { ThreadProc(job); });
}

bool CQV_MivoImportPatternsDialog::RunImport()
{
    IMPORT_THREAD_PARAMS& job = m_ThreadParams;
    job.pData = &m_Data;
    job.nReserved = 0;
    job.nFlags = WriteFlags();
    job.pAccount = m_pHost ? m_pHost->GetOnlineAccount() : nullptr;
    job.bStarted = false;
    job.nError = 0;
    job.nResult = 0;
    if (job.targetFolder.GetPathString().empty()) {
        job.nResult = 1;
        job.nError = CQV_MivoPublishItem::kErrorNotWritten;
    } else {
        m_pProgressDialog = NewProgressDialog();
        const int64_t ran =
            m_pProgressDialog->DoModal(GetAppInstance(), CQV_MivoPublishProgressDialogBase::kControllerClass, nullptr,
                                       CQV_MivoPublishProgressDialogBase::kDialogId, nullptr);
        // Deleting the window joins its worker: the job record is ours again.
        delete m_pProgressDialog;
        m_pProgressDialog = nullptr;
        job.pProgress = nullptr;
        if (ran < 0 && !job.bStarted) {
            job.nResult = 1;
            job.nError = CQV_MivoPublishItem::kErrorNotWritten;
        }
    }
    if (job.nResult == 0)
        return true;
    ShowItemError(job.nError);
    return false;
}

int CQV_MivoImportPatternsDialog::OnCommand(uint64_t command, int64_t*)
{
    switch (command) {
    case QV_FourCC("bAdf"):
        AddFiles();
        return 1;
    case QV_FourCC("bRem"):
        AskRemoveSelected();
        return 1;
    case QV_FourCC("bRma"):
        AskRemoveAll();
        return 1;
    case QV_FourCC("mCat"):
        OnCategoryChanged();
        return 1;
    case QV_FourCC("not!"):
        EndDialog(int64_t(QV_FourCC("not!")));
        return 1;
    case QV_FourCC("ok  "):
        if (OnOK())
            EndDialog(int64_t(QV_FourCC("ok  ")));
        return 1;
    default:
        return 0;
    }
}
