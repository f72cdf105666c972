/*
 * Forwards the library window's requests to the workspace and turns pictures into pattern
 * packages. Requests that put an object or a glyph on a page first make sure there is a project.
 * The pattern path runs from WritePatternPackages, which opens a modal progress window, to
 * WritePatternItems on that window's worker, which reads, checks and writes. Both use one status
 * vector with an entry per picture, in the same order, and the caller reads it again only once the
 * window is destroyed.
 */
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/CQV_MivoWorkspaceLibraryHost.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "app/online/CQV_MivoImportPatternsDialog.h"
#include "app/online/CQV_MivoPublishData.h"
#include "app/online/CQV_MivoPublishProgressDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

namespace {

constexpr unsigned long kPatternWritingStatus = 1083;

// A code without a case of its own reads as not written, so an error added later still gets a
// status.
int PatternStatusOf(int itemError)
{
    switch (itemError) {
    case CQV_MivoPublishItem::kOk:
        return kMivo_PatternWritten;
    case CQV_MivoPublishItem::kErrorNoTitle:
        return kMivo_PatternNoTitle;
    case CQV_MivoPublishItem::kErrorTitleTooLong:
        return kMivo_PatternTitleTooLong;
    case CQV_MivoPublishItem::kErrorTitleNotAName:
        return kMivo_PatternTitleNotAName;
    case CQV_MivoPublishItem::kErrorSameTitle:
        return kMivo_PatternSameTitle;
    default:
        return kMivo_PatternNotWritten;
    }
}

// Used before the writing to refuse names already taken and after it to see what was made. An item
// without a file name never counts as existing, and a lookup that fails reads as not there instead
// of throwing on the worker.
bool PatternFileExists(const CQV_Path& folder, const CQV_MivoPublishItem& item)
{
    const CQV_String name = item.GetPackageFileName();
    CQV_Path target;
    target.SetPathInFolder(folder, name.GetString());
    std::error_code ec;
    return name.GetLength() > 0 && std::filesystem::exists(target.GetPathString(), ec);
}

// What the worker does: items made from the pictures, the import window's title checks,
// and the packages written. Touches only what it is given.
void WritePatternItems(const std::vector<CQV_Path>& pictures, const CQV_Path& folder, const CQV_String& artist,
                       std::vector<int>& status, CQV_MivoPublishProgress* pProgress)
{
    if (pProgress)
        pProgress->SetStatusId(kPatternWritingStatus);
    CQV_MivoPublishData data;
    // Runs parallel to pictures and status, so one index serves all three. An entry stays null
    // when its picture cannot be used, and the later loops skip it.
    std::vector<CQV_MivoPublishItem*> items(pictures.size(), nullptr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // A cancel here ends the work before anything is written: pictures already found
        // unreadable keep that status, the others keep the one the caller filled in.
        if (pProgress && pProgress->IsCancelled())
            return;
        CQV_MivoPublishItem* item = data.AddFileItem(pictures[i]);
        // Only pictures become patterns: an SVG or a font is no picture here.
        if (!item || item->m_nSourceKind != CQV_MivoPublishItem::kSourceImage) {
            status[i] = kMivo_PatternUnreadable;
            // The item stays in data although items has no entry for it, so it must be marked here
            // as not to be written.
            if (item)
                item->m_bWrite = false;
            continue;
        }
        item->SetPrice(0);
        item->SetCutType(CQV_MivoPublishItem::kCutPattern);
        item->m_Category = CQV_String("Miscellaneous");
        items[i] = item;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        CQV_MivoPublishItem* item = items[i];
        if (!item)
            continue;
        // Titles are compared without regard to case, and only with earlier items still to be
        // written. With "Rose", "rose" and "ROSE" the first is kept and the other two are refused
        // as the same title. If the package for the first already exists, its flag is off, so the
        // second is not refused for its title and goes on to the file check.
        int error = item->Validate();
        // Two pictures of one title would write one file twice: the later one is refused.
        for (size_t j = 0; error == 0 && j < i; ++j)
            if (items[j] && items[j]->m_bWrite && strcasecmp(items[j]->m_Title.GetString(), item->m_Title.GetString()) == 0)
                error = CQV_MivoPublishItem::kErrorSameTitle;
        if (error != 0) {
            status[i] = PatternStatusOf(error);
        } else if (PatternFileExists(folder, *item)) {
            // A package the user has is never replaced unasked.
            status[i] = kMivo_PatternExists;
            // Only a non-zero value is needed, to clear m_bWrite below; the status is already set
            // and this number never reaches PatternStatusOf.
            error = 1;
        }
        item->m_bWrite = error == 0;
    }
    data.SetArtist(artist);
    // The result is not looked at: the loop below asks the disk instead. Names that were there
    // beforehand have lost m_bWrite, so they keep their status and are not counted as written.
    data.WritePackage(folder, CQV_MivoPublishData::kWriteIndividual, nullptr, pProgress);
    // Each package the writing made counts, whatever stopped it after that one.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->m_bWrite)
            status[i] = PatternFileExists(folder, *items[i]) ? kMivo_PatternWritten : kMivo_PatternNotWritten;
}

} // namespace

bool CQV_MivoWorkspaceLibraryHost::OpenFile(const CQV_Path& path, int64_t flags)
{
    return m_pWorkspace->OpenFile(path, flags);
}

// The order matters: a null object is turned down before a project is made for it. Only the low 32
// bits of flags are passed on.
bool CQV_MivoWorkspaceLibraryHost::AddObject(CQV_MivoObject* pObject, uint64_t flags)
{
    return pObject && m_pWorkspace->EnsureProjectForLibrary() && m_pWorkspace->AddObjectToPage(pObject, uint32_t(flags));
}

bool CQV_MivoWorkspaceLibraryHost::InsertGlyph(unsigned short character)
{
    return m_pWorkspace->EnsureProjectForLibrary() && m_pWorkspace->InsertGlyph(character, CQV_MivoToolData::Text);
}

void CQV_MivoWorkspaceLibraryHost::ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags)
{
    m_pWorkspace->ApplyFontToSelection(pFont, index, flags);
}

void CQV_MivoWorkspaceLibraryHost::AddFavoriteFont(const CQV_MivoFontRef* pFont)
{
    m_pWorkspace->m_PropertiesHost.AddFavoriteFont(pFont);
}

void CQV_MivoWorkspaceLibraryHost::RemoveFavoriteFont(const CQV_MivoFontRef* pFont)
{
    m_pWorkspace->m_PropertiesHost.RemoveFavoriteFont(pFont);
}

CQV_MivoFontList* CQV_MivoWorkspaceLibraryHost::GetFontList()
{
    return m_pWorkspace->GetFontList();
}

CQV_MivoLibraryContext* CQV_MivoWorkspaceLibraryHost::GetLibraryContext()
{
    return &m_pWorkspace->m_ReaderContext;
}

// Chosen paths are appended, so the result tells whether the list holds anything, entries from
// before included. When the choosing fails, the list is left as it was.
bool CQV_MivoWorkspaceLibraryHost::ChooseProjectFiles(std::vector<CQV_Path>* pPaths)
{
    CQV_PathList chosen;
    // Several files, project filters.
    if (!pPaths || !m_pWorkspace->ChooseFiles(&chosen, 5))
        return false;
    for (long i = 0; i < chosen.GetCount(); ++i)
        pPaths->push_back(*chosen.GetAt(i));
    return !pPaths->empty();
}

void CQV_MivoWorkspaceLibraryHost::ShowDownloadManager(int64_t flags)
{
    m_pWorkspace->ShowDownloadManager(int(flags));
}

void CQV_MivoWorkspaceLibraryHost::Login(int64_t)
{
    m_pWorkspace->RunStoreLogin(nullptr);
}

void CQV_MivoWorkspaceLibraryHost::Logout()
{
    m_pWorkspace->Logout();
}

void CQV_MivoWorkspaceLibraryHost::ShowMissingDesigns()
{
    m_pWorkspace->ShowMissingDesigns();
}

// With nobody signed in, *pName keeps its value; WritePatternPackages relies on this for an empty
// artist. A null pName just asks whether someone is signed in.
bool CQV_MivoWorkspaceLibraryHost::GetSignedInUser(std::string* pName)
{
    CQV_MivoOnlineAccount* account = m_pWorkspace->GetOnlineAccount();
    if (!account || !account->IsSignedIn())
        return false;
    // A std::string must not be assigned a null pointer, so a name without text becomes "".
    if (pName)
        *pName = account->GetUserName().GetString() ? account->GetUserName().GetString() : "";
    return true;
}

bool CQV_MivoWorkspaceLibraryHost::ChoosePictureFiles(std::vector<CQV_Path>* pPaths)
{
    CQV_PathList chosen;
    // Several files, picture filters.
    if (!pPaths || !m_pWorkspace->ChooseFiles(&chosen, 1 | 8))
        return false;
    for (long i = 0; i < chosen.GetCount(); ++i)
        pPaths->push_back(*chosen.GetAt(i));
    return !pPaths->empty();
}

// Blocks until the progress window closes. False means nothing was tried and *pStatus is
// unchanged; true means the work started, and each picture's outcome must be read from *pStatus.
bool CQV_MivoWorkspaceLibraryHost::WritePatternPackages(const std::vector<CQV_Path>& pictures, const CQV_Path& folder,
                                                        std::vector<int>* pStatus)
{
    if (!pStatus || folder.GetPathString().empty())
        return false;
    // Starting from not written gives a correct answer for pictures a cancel keeps the worker from
    // reaching.
    std::vector<int> status(pictures.size(), kMivo_PatternNotWritten);
    std::string user;
    GetSignedInUser(&user);
    const CQV_String artist(user.c_str());
    bool started = false;
    {
        // The worker uses these locals by reference, so they are declared outside the block and
        // must outlive the dialog.
        CQV_MivoImportPatternsProgressDialog progress([&](CQV_MivoPublishProgress* pProgress) {
            started = true;
            WritePatternItems(pictures, folder, artist, status, pProgress);
        });
        progress.DoModal(QV_GetAppInstance(), CQV_MivoPublishProgressDialogBase::kControllerClass,
                         m_pWorkspace->GetParentWindow(), CQV_MivoPublishProgressDialogBase::kDialogId, nullptr);
    }
    // The window is gone and has joined its worker: the statuses are ours again.
    if (!started)
        return false;
    *pStatus = status;
    return true;
}

// Any result from 0 up counts as success; only a negative one gives false.
bool CQV_MivoWorkspaceLibraryHost::RunImportPatterns(CQV_Dialog* pParent)
{
    CQV_MivoImportPatternsDialog dialog(m_pWorkspace);
    return dialog.DoModal(QV_GetAppInstance(), CQV_MivoImportPatternsDialog::kControllerClass, pParent,
                          CQV_MivoImportPatternsDialog::kDialogId, nullptr) >= 0;
}
