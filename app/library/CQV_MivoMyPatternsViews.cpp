#include "app/library/CQV_MivoMyPatternsViews.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/library/CQVNS_MivoMyCanvasViews.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoControlMyLibraryTree.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kPatternTreePaneTag = QV_FourCC("uTre");
constexpr uint64_t kPatternThumbPaneTag = QV_FourCC("vThm");
constexpr int64_t kPatternTreePaneId = 2924, kPatternThumbPaneId = 2925;

bool QV_MivoIsPatternPicture(const fs::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp";
}

void QV_MivoShowPatternError(unsigned long titleId, unsigned long textId)
{
    CQV_String title(titleId), text(textId);
    CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_CRITICAL, nullptr, nullptr);
    box.Show(title.GetString(), text.GetString());
}

} // namespace

// ---- the window's half

CQV_MivoMyPatternsUI::CQV_MivoMyPatternsUI(CQV_MivoWorkspaceUI* pWorkspace) : CQV_MivoMyCanvasUI(pWorkspace)
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
}

CQV_MivoMyPatternsUI::~CQV_MivoMyPatternsUI()
{
    m_Views.clear();
    m_Pages.clear();
    m_pCurView = nullptr;
    m_pCurPage = nullptr;
    m_pTemplate = nullptr;
    m_pImageView.reset();
    m_pLibraryView.reset();
}

void CQV_MivoMyPatternsUI::CreateViews(const char* pLibraryTitle, const char* pImageTitle)
{
    m_pLibraryView = std::make_unique<CQV_MivoMyPatternsView_MyLibrary>(this, m_pWorkspace, pLibraryTitle);
    m_pLibraryView->SetManager(m_pManager);
    m_pImageView = std::make_unique<CQV_MivoMyPatternsView_Image>(this, m_pWorkspace, pImageTitle);
    m_Views = {m_pLibraryView.get(), m_pImageView.get()};
    m_Pages = {m_pLibraryView.get(), m_pImageView.get()};
}

// ---- the pages' base

CQV_MivoMyPatternsViewUI::CQV_MivoMyPatternsViewUI(CQV_MivoMyPatternsUI* pWindow, CQV_MivoWorkspaceUI* pWorkspace,
                                                   const char* pTitle)
    : CQV_MivoMyCanvasViewUI(pWindow, pWorkspace, pTitle), m_pPatternsWindow(pWindow)
{
}

void CQV_MivoMyPatternsViewUI::OpenMatTemplate(CQV_MivoFileEntry* pEntry)
{
    if (pEntry && m_pPatternsWindow)
        m_pPatternsWindow->SetSelectedEntry(pEntry);
}

void CQV_MivoMyPatternsViewUI::RefreshHover() {}

// ---- the pattern tree pane

void CQV_MivoMyPatternsTreeView_MyPatterns::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    CQV_MivoMyCanvasTreeView::OnFolderSelected(pFolder);
    m_Buttons[2].Enable(false);
}

int CQV_MivoMyPatternsTreeView_MyPatterns::OnCommand(uint64_t command, int64_t* pResult)
{
    if (command == QV_FourCC("bAdd"))
        return 1;
    return CQV_MivoMyCanvasTreeView::OnCommand(command, pResult);
}

// ---- the pattern library page

CQV_MivoMyPatternsView_MyLibrary::CQV_MivoMyPatternsView_MyLibrary(CQV_MivoMyPatternsUI* pWindow,
                                                                   CQV_MivoWorkspaceUI* pWorkspace, const char* pTitle)
    : CQV_MivoMyPatternsViewUI_MyLibrary(pWindow, pWorkspace, pTitle), m_TreeView(this), m_ThumbView(this)
{
    m_nViewKind = 1;
    m_pTreeView = &m_TreeView;
}

CQV_MivoMyPatternsView_MyLibrary::~CQV_MivoMyPatternsView_MyLibrary() = default;

CQV_MivoMyLibraryManager* CQV_MivoMyPatternsView_MyLibrary::GetManager()
{
    return m_pManager;
}

bool CQV_MivoMyPatternsView_MyLibrary::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
    QV_RECT client;
    GetClientRect(&client);
    const int64_t h = client.Height();
    if (!m_pBarMenu)
        m_pBarMenu = new CQV_Menu();
    m_pBarMenu->LoadMenu(QV_GetAppInstance(), kBarMenu, this);
    const QV_RECT treeRect(0, 0, kTreeWidth, h);
    m_TreeView.CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsTreeView_MyPatterns::kControllerClass,
                           int64_t(kPatternTreePaneTag), &treeRect, this, kPatternTreePaneId, false);
    QV_EmbedLibraryPane(this, &m_TreeView);
    m_Splitter.Create(kTreeWidth, 0, h);
    const int64_t left = kTreeWidth + m_Splitter.GetBarWidth();
    const QV_RECT thumbRect(left, 0, std::max<int64_t>(client.Width(), left + 10), h);
    m_ThumbView.CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsThumbView_MyPatterns::kControllerClass,
                            int64_t(kPatternThumbPaneTag), &thumbRect, this, kPatternThumbPaneId, false);
    QV_EmbedLibraryPane(this, &m_ThumbView);
    m_Splitter.Finish();
    m_rcInit = client;
    BuildTree();
    if (m_pManager && m_pManager->m_pProgramLibraryFolder)
        SelectLibraryFolder();
    return true;
}

void CQV_MivoMyPatternsView_MyLibrary::BuildTree()
{
    m_TreeView.GetTreeControl()->DeleteAllFolderItems();
    m_RootItems.clear();
    m_pTestItem = nullptr;
    if (!m_pManager)
        return;
    CQV_MivoFileEntry* roots[5] = {m_pManager->m_pFavoritesFolder, m_pManager->m_pProgramLibraryFolder,
                                   m_pManager->m_pMyFolder, m_pManager->m_pDownloadsFolder,
                                   m_pManager->m_pRecentDownloadsFolder};
    for (CQV_MivoFileEntry* root : roots) {
        if (!root)
            continue;
        QV_TVITEM* item = m_TreeView.GetTreeControl()->InsertFolderItem(root, nullptr);
        m_RootItems.push_back(item);
        InsertSubFolderItems(root, item);
    }
}

void CQV_MivoMyPatternsView_MyLibrary::RenewItemText(CQV_MivoFileEntry* pFolder)
{
    QV_TVITEM* item = pFolder ? m_TreeView.GetTreeControl()->FindItemByFolder(pFolder) : nullptr;
    if (!item)
        return;
    const std::string name = pFolder->m_Name.GetString() ? pFolder->m_Name.GetString() : "";
    const std::string text =
        pFolder->m_Files.empty() ? name : name + " (" + std::to_string(pFolder->m_Files.size()) + ")";
    m_TreeView.SetItemText(item, Mivo_CutUtf8(text.c_str(), 511).c_str());
}

void CQV_MivoMyPatternsView_MyLibrary::ShowBarMenu(CQV_Control* pButton)
{
    ShowLoginBarMenu(pButton, m_AccountUser ? m_AccountUser() : std::string());
}

bool CQV_MivoMyPatternsView_MyLibrary::Unload()
{
    m_ThumbView.SetFolder(nullptr);
    m_TreeView.GetTreeControl()->DeleteAllFolderItems();
    if (m_pManager)
        m_pManager->Clear();
    m_RootItems.clear();
    m_pTestItem = nullptr;
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::Reload()
{
    Unload();
    if (m_pManager)
        m_pManager->Reload();
    BuildTree();
    return true;
}

void CQV_MivoMyPatternsView_MyLibrary::OnFolderSelected(CQV_MivoFileEntry* pFolder)
{
    if (pFolder && m_pManager && pFolder->m_nKind == FILEENTRY_FOLDER) {
        switch (pFolder->m_nFolderKind) {
        case FOLDER_MIVO_LIBRARY:
            break;
        case FOLDER_RECENT_DOWNLOADS:
            m_pManager->LoadRecentDownloads();
            break;
        case FOLDER_FAVORITES:
            m_pManager->LoadFavorites();
            break;
        default:
            if (!pFolder->IsVirtualFolder()) {
                m_pManager->ReleaseFolderFiles(pFolder);
                m_pManager->LoadFolderFiles(pFolder->m_Path, pFolder, nullptr, nullptr);
            }
            break;
        }
    }
    m_ThumbView.SetFolder(pFolder);
}

int CQV_MivoMyPatternsView_MyLibrary::CopyFileToFolder(const CQV_Path& path, CQV_MivoFileEntry* pFolder)
{
    return CopyIntoFolder(path, pFolder, m_pManager);
}

int CQV_MivoMyPatternsView_MyLibrary::AddFavorite(CQV_MivoFileEntry* pEntry, bool refresh)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pFavoritesFolder ||
        !m_pManager->m_pFavoritesFolder->AddChild(pEntry, 1))
        return 0;
    m_pManager->m_Favorites.AddFile(pEntry);
    if (refresh)
        RenewItemText(m_pManager->m_pFavoritesFolder);
    return 1;
}

int CQV_MivoMyPatternsView_MyLibrary::RemoveFavorite(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pFavoritesFolder ||
        !m_pManager->m_pFavoritesFolder->RemoveChild(pEntry, 1))
        return 0;
    m_pManager->m_Favorites.RemoveEntry(pEntry);
    RenewItemText(m_pManager->m_pFavoritesFolder);
    OnFolderSelected(m_pManager->m_pFavoritesFolder);
    return 1;
}

int CQV_MivoMyPatternsView_MyLibrary::Search(const CQV_String& text)
{
    CQV_MivoFileEntryFolder* results = m_pManager ? m_pManager->Search(text) : nullptr;
    if (!results)
        return 0;
    m_ThumbView.SetFolder(results);
    return 1;
}

bool CQV_MivoMyPatternsView_MyLibrary::AddDownloadedPattern(const CQV_Path& path)
{
    if (!m_pManager || !m_pManager->m_pDownloadsFolder)
        return false;
    CQV_MivoFileEntry* entry = m_pManager->CreateFileEntry(path);
    if (!entry)
        return false;
    if (!m_pManager->m_pDownloadsFolder->AddChild(entry, 2)) {
        delete entry;
        return false;
    }
    AddRecentDownload(entry, true);
    RenewItemText(m_pManager->m_pDownloadsFolder);
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::AddRecentDownload(CQV_MivoFileEntry* pEntry, bool refresh)
{
    if (!pEntry || !m_pManager || !m_pManager->m_pRecentDownloadsFolder ||
        !m_pManager->m_pRecentDownloadsFolder->AddChild(pEntry, 1))
        return false;
    m_pManager->m_RecentDownloads.AddFile(pEntry);
    if (refresh)
        RenewItemText(m_pManager->m_pRecentDownloadsFolder);
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::RebuildTestFolder()
{
    if (!m_pManager)
        return false;
    CQV_MivoControlMyLibraryTree* tree = m_TreeView.GetTreeControl();
    if (m_pTestItem) {
        tree->DeleteFolderItem(m_pTestItem);
        m_pTestItem = nullptr;
    }
    m_ThumbView.SetFolder(nullptr);
    m_pManager->LoadTestFolder();
    if (!m_pManager->m_pTestFolder)
        return false;
    m_pTestItem = tree->InsertFolderItem(m_pManager->m_pTestFolder, nullptr);
    tree->SelectFolderItem(nullptr);
    tree->SelectFolderItem(m_pTestItem);
    return true;
}

bool CQV_MivoMyPatternsView_MyLibrary::GetPatternFileIds(std::vector<long>& ids)
{
    return m_pManager && m_pManager->m_pDatabase &&
           m_pManager->m_pDatabase->GetDesignFileIds(ids, kMivo_FileKindPattern);
}

CQV_MivoFileEntry* CQV_MivoMyPatternsView_MyLibrary::FindEntryByPath(const CQV_Path& path)
{
    return m_pManager && m_pManager->m_pDatabase ? m_pManager->m_pDatabase->FindByPath(path, nullptr, m_pManager, true)
                                                 : nullptr;
}

void CQV_MivoMyPatternsView_MyLibrary::SelectFolder(CQV_MivoFileEntry* pFolder)
{
    m_TreeView.SelectEntry(pFolder);
}

void CQV_MivoMyPatternsView_MyLibrary::SelectLibraryFolder()
{
    if (m_pManager)
        SelectFolder(m_pManager->m_pProgramLibraryFolder);
}

// ---- the image patterns

CQV_MivoMyPatternsViewUI_Image::CQV_MivoMyPatternsViewUI_Image(CQV_MivoMyPatternsUI* pWindow,
                                                               CQV_MivoWorkspaceUI* pWorkspace, const char* pTitle)
    : CQV_MivoMyPatternsViewUI(pWindow, pWorkspace, pTitle), m_pImages(std::make_unique<CQV_MivoFileEntryFolder>())
{
    m_nViewKind = 3;
    m_pImages->m_Name = CQV_String("Patterns");
    m_pImages->m_Title = m_pImages->m_Name;
}

CQV_MivoMyPatternsViewUI_Image::~CQV_MivoMyPatternsViewUI_Image() = default;

void CQV_MivoMyPatternsViewUI_Image::AddImage(CQV_MivoFileEntry* pEntry)
{
    if (pEntry && !m_pImages->AddChild(pEntry, 0))
        delete pEntry;
}

CQV_MivoFileEntry* CQV_MivoMyPatternsViewUI_Image::FindImage(const CQV_MivoPatternFill& fill)
{
    const char* source = fill.m_Source.GetPathText();
    if (!source || !*source)
        return nullptr;
    for (CQV_MivoFileEntry* entry : m_pImages->m_Files)
        if (entry->m_Path.ComparePaths(fill.m_Source))
            return entry;
    return nullptr;
}

CQV_MivoFileEntry* CQV_MivoMyPatternsViewUI_Image::LoadImageFile(const CQV_Path& path)
{
    auto* entry = new CQV_MivoFileEntryPattern();
    // A file that is missing or no picture makes no entry.
    if (!path.FileExists() || !entry->SetPath(path, 0) || !entry->GetThumbImage(false)) {
        QV_MivoShowPatternError(3022, 3023);
        delete entry;
        return nullptr;
    }
    AddImage(entry);
    return entry;
}

CQV_MivoFileEntry* CQV_MivoMyPatternsViewUI_Image::ImportFillImage(const CQV_MivoPatternFill& fill)
{
    const char* source = fill.m_Source.GetPathText();
    if (!source || !*source)
        return nullptr;
    return LoadImageFile(fill.m_Source);
}

CQV_MivoMyPatternsView_Image::CQV_MivoMyPatternsView_Image(CQV_MivoMyPatternsUI* pWindow,
                                                           CQV_MivoWorkspaceUI* pWorkspace, const char* pTitle)
    : CQV_MivoMyPatternsViewUI_Image(pWindow, pWorkspace, pTitle), m_ThumbView(this)
{
}

void CQV_MivoMyPatternsView_Image::LoadFolder(const CQV_Path& folder)
{
    const char* text = folder.GetPathText();
    if (!text || !*text)
        return;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(fs::path(text), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && QV_MivoIsPatternPicture(it->path()))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        auto* entry = new CQV_MivoFileEntryPattern();
        if (entry->SetPath(CQV_Path(file.string()), 0) && entry->GetThumbImage(false))
            AddImage(entry);
        else
            delete entry;
    }
}

bool CQV_MivoMyPatternsView_Image::OnInitDialog()
{
    QV_RegisterMyLibraryViews();
    QV_RegisterMyCanvasViews();
    QV_RECT client;
    GetClientRect(&client);
    m_ThumbView.CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsThumbView_MyPatterns::kControllerClass,
                            int64_t(kPatternThumbPaneTag), &client, this, kPatternThumbPaneId, false);
    QV_EmbedLibraryPane(this, &m_ThumbView);
    m_rcInit = client;
    m_bLoaded = true;
    m_ThumbView.SetFolder(m_pImages.get());
    return true;
}

int CQV_MivoMyPatternsView_Image::OnSize(int64_t width, int64_t height)
{
    if (m_bLoaded)
        PlacePane(&m_ThumbView, QV_RECT(0, 0, width, height));
    return 0;
}

void CQV_MivoMyPatternsView_Image::AddImage(CQV_MivoFileEntry* pEntry)
{
    CQV_MivoMyPatternsViewUI_Image::AddImage(pEntry);
    if (m_bLoaded)
        m_ThumbView.SetFolder(m_pImages.get());
}
