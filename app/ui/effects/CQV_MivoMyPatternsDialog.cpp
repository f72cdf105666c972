/*
 * Lets the user pick a pattern from the library or a picture from the image folders and fills the
 * selected objects with it. One undo action spans the whole session: OnPreview and OnOK change the
 * objects directly, and FinishEdit either files the action or undoes it. SetSelectedEntry sets
 * m_pTemplate, which SaveData needs before it reads the controls into m_Fill, and OnOK then
 * applies m_Fill. m_pTemplate points at an entry held by a view or the library, so ReloadAll and
 * UnloadAll must drop or renew it when library entries go away.
 */
#include "app/ui/effects/CQV_MivoMyPatternsDialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/cutting/drivers/CQV_MivoAppContext.h"
#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoFileEntryMivoPattern.h"
#include "app/library/CQV_MivoFileEntryPattern.h"
#include "app/library/CQV_MivoMyLibraryManager.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr uint64_t kPatternViewTag = QV_FourCC("vVew");
constexpr int64_t kPatternLibraryViewId = 2926, kPatternImageViewId = 2930;

// The entry of that file among the files a folder and its sub-folders hold now.
CQV_MivoFileEntry* QV_FindLoadedEntry(CQV_MivoFileEntry* pFolder, const CQV_Path& path)
{
    if (!pFolder)
        return nullptr;
    // The folder's own files are tried before its sub-folders, which are searched depth first, so
    // with duplicates the entry nearest the start of that walk is returned.
    for (CQV_MivoFileEntry* file : pFolder->m_Files)
        if (file->m_Path.ComparePaths(path))
            return file;
    for (CQV_MivoFileEntry* folder : pFolder->m_Folders)
        if (CQV_MivoFileEntry* found = QV_FindLoadedEntry(folder, path))
            return found;
    return nullptr;
}

} // namespace

CQV_MivoMyPatternsDialog::CQV_MivoMyPatternsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoSelection* pSelection,
                                                   CQV_MivoPropertiesSectionUI4Appearance* pSection,
                                                   CQV_UndoAction_Mivo* pAction)
    : CQV_MivoMyPatternsUI(pWorkspace), CQV_MivoSelectionWindow(pWorkspace, pSelection), m_pSection(pSection),
      m_pAction(pAction), m_Tabs(this)
{
    if (pWorkspace) {
        m_pManager = &pWorkspace->GetPatternManager();
        SetLibraryHost(&pWorkspace->GetLibraryHost());
    }
    Mivo_ResetModifyCount();
    CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr;
    // An action passed in is used as it stands: nothing is recorded into it or begun here. Either
    // way this window now owns it, since FinishEdit hands it on or deletes it.
    if (!m_pAction && host && m_pSelection) {
        m_pAction = host->NewUndoAction(kUndoTitle, 0);
        if (m_pAction) {
            // The appearances are recorded before Begin and before any preview, so that Cancel can
            // bring back the fills the objects had on opening.
            m_pSelection->RecordAppearances(m_pAction);
            m_pAction->Begin(CQV_UndoAction_Mivo::kModeItems);
        }
    }
}

CQV_MivoMyPatternsDialog::~CQV_MivoMyPatternsDialog()
{
    // A window closed without OK or Cancel ends as Cancel does.
    if (!m_bFinished)
        FinishEdit(QV_FourCC("not!"));
}

namespace {

// The order is shared by m_Edits, the values in LoadData and the indices in SaveData: 0 and 1
// origin, 2 and 3 tile size, 4 rotation, 5 skew, 6 offset. Moving one entry means changing all of
// them.
constexpr uint64_t kPatternEditTags[7] = {QV_FourCC("eOrx"), QV_FourCC("eOry"), QV_FourCC("eSzw"), QV_FourCC("eSzh"),
                                          QV_FourCC("eRot"), QV_FourCC("eSkw"), QV_FourCC("eOff")};
// Matches the first four edits, the lengths that carry a unit.
constexpr uint64_t kPatternUnitTags[4] = {QV_FourCC("sOrx"), QV_FourCC("sOry"), QV_FourCC("sSzw"), QV_FourCC("sSzh")};
// A text's position in the list is the offset type stored in the fill, 0 to 2, so the order must
// not change.
constexpr unsigned long kOffsetModeTexts[3] = {1131, 1166, 1167};

} // namespace

bool CQV_MivoMyPatternsDialog::AttachControls()
{
    AttachControl(QV_FourCC("uPrv"), &m_Sample);
    AttachControl(QV_FourCC("sNam"), &m_NameText);
    AttachControl(QV_FourCC("sSiz"), &m_SizeText);
    AttachControl(QV_FourCC("uMyb"), &m_Tabs);
    AttachControl(QV_FourCC("bMym"), &m_MenuButton);
    AttachControl(QV_FourCC("bPrv"), &m_PreviewButton);
    AttachControl(QV_FourCC("not!"), &m_CancelButton);
    AttachControl(QV_FourCC("ok  "), &m_OkButton);
    for (int i = 0; i < 7; ++i)
        AttachControl(kPatternEditTags[i], &m_Edits[i]);
    for (int i = 0; i < 4; ++i)
        AttachControl(kPatternUnitTags[i], &m_UnitLabels[i]);
    AttachControl(QV_FourCC("mOff"), &m_OffsetMode);
    AttachControl(QV_FourCC("sOff"), &m_OffsetLabel);
    AttachControl(QV_FourCC("cMir"), &m_MirrorH);
    AttachControl(QV_FourCC("cMrv"), &m_MirrorV);
    AttachControl(QV_FourCC("cTil"), &m_Tile);
    AttachControl(QV_FourCC("cTrn"), &m_TransformFill);
    return true;
}

bool CQV_MivoMyPatternsDialog::InitControls()
{
    const CQV_String libraryTitle(kLibraryTitle), imageTitle(kImageTitle);
    // Creates the two pages; m_pImageView is used right below and has no null check, so this must
    // come first.
    CreateViews(libraryTitle.GetString(), imageTitle.GetString());
    CQV_Path installed;
    // The installed pictures are loaded only when their folder is found; the user's own folder
    // follows in the same page.
    if (Mivo_GetPatternsFolder(Mivo_GetCurrentAppContext(), &installed))
        m_pImageView->LoadFolder(installed);
    m_pImageView->LoadFolder(Mivo_GetAppSettings().m_MyPatternsPath);
    m_NameText.SetText("", false);
    m_SizeText.SetText("", false);
    // OK and Preview stay off until SetSelectedEntry has an entry, because SaveData refuses to run
    // without m_pTemplate.
    m_OkButton.Enable(false);
    m_PreviewButton.Enable(false);
    for (int i = 0; i < 7; ++i) {
        m_Edits[i].SetCharFilter(QV_EDIT_FILTER_DECIMAL);
        // Rotation and skew take the limits 0 and 360 with a step of 5; the others, the offset
        // among them, take 0.001 and 99 with a step of 0.1.
        const bool angle = i == 4 || i == 5;
        m_Edits[i].AttachArrows(0, 0, angle ? 0 : 0.001, angle ? 360 : 99, angle ? 5 : 0.1);
    }
    m_OffsetMode.ResetContent();
    for (unsigned long text : kOffsetModeTexts)
        m_OffsetMode.AddStringId(text);
    m_OffsetMode.SetCurSel(0);
    return true;
}

bool CQV_MivoMyPatternsDialog::OnInitDialog()
{
    AttachControls();
    InitControls();
    QV_RECT client;
    GetClientRect(&client);
    const QV_RECT band(0, kBandTop, client.Width(), kBandTop + kBandHeight);
    struct Page {
        CQV_MivoMyPatternsViewUI* view;
        const char* controller;
        int64_t id;
    };
    const Page pages[2] = {{m_pLibraryView.get(), CQV_MivoMyPatternsView_MyLibrary::kControllerClass,
                            kPatternLibraryViewId},
                           {m_pImageView.get(), CQV_MivoMyPatternsView_Image::kControllerClass,
                            kPatternImageViewId}};
    // Both pages get the same band and start hidden; SelectView then shows one of them.
    for (const Page& page : pages) {
        page.view->CreateChild(QV_GetAppInstance(), page.controller, int64_t(kPatternViewTag), &band, this, page.id,
                               true);
        page.view->SetWindowRect(band);
        page.view->OnSize(band.Width(), band.Height());
        QV_ShowLibraryPage(page.view, false);
    }
    // Must be set before SelectView, whose OnSize measures growth against this height.
    m_rcInitClient = client;
    SelectView(0);
    m_Tabs.Redraw();
    // Runs after the first page is shown, as it may switch to the image page for the fill it
    // finds.
    LoadData();
    UpdateUnitLabels();
    return true;
}

void CQV_MivoMyPatternsDialog::LoadData()
{
    const CQV_MivoPatternFill* fill = nullptr;
    // Objects with different fills show the first one's.
    if (m_pSelection) {
        // m_Fill keeps its own starting values when the selection yields no pattern fill.
        m_pSelection->GetCommonPatternFill(fill);
        if (fill)
            m_Fill.Assign(*fill);
    }
    const double values[7] = {m_Fill.m_OriginX, m_Fill.m_OriginY, m_Fill.m_TileWidth, m_Fill.m_TileHeight,
                              m_Fill.m_Rotation, m_Fill.m_Skew, m_Fill.m_Offset};
    for (int i = 0; i < 7; ++i)
        m_Edits[i].SetDouble(0, 2, false, values[i]);
    // A stored type outside the list is drawn to its nearest end: 5 selects entry 2 and -1 selects
    // entry 0.
    m_OffsetMode.SetCurSel(std::clamp<int64_t>(m_Fill.m_OffsetType, 0, 2));
    OnOffsetModeChanged();
    m_MirrorH.SetCheck(m_Fill.m_MirrorH);
    m_MirrorV.SetCheck(m_Fill.m_MirrorV);
    m_TransformFill.SetCheck(m_Fill.m_TransformSync);
    // Untiled is what OK does to the fills, not a setting the fill keeps: such a fill
    // is one tile of the object's size, which reads back as that tile.
    m_Tile.SetCheck(true);
    // Runs OnOffsetModeChanged again, now with the tile box ticked, which settles whether the
    // offset edit is enabled.
    OnTileChanged();
    const char* source = m_Fill.m_Source.GetPathText();
    if (!source || !*source)
        return;
    // Source type 1 is looked up among the pictures, any other type in the library. If the lookup
    // fails, control falls through to the import at the end.
    if (m_Fill.m_SourceType == 1) {
        if (CQV_MivoFileEntry* entry = m_pImageView->FindImage(m_Fill)) {
            SetSelectedEntry(entry);
            SelectView(1);
            return;
        }
    } else if (CQV_MivoFileEntry* entry = m_pLibraryView->FindEntryByPath(m_Fill.m_Source)) {
        if (entry->m_pParent)
            m_pLibraryView->SelectFolder(entry->m_pParent);
        else
            m_pLibraryView->SelectLibraryFolder();
        // Choosing the folder read its files again.
        if (CQV_MivoFileEntry* again = m_pLibraryView->FindEntryByPath(m_Fill.m_Source)) {
            SetSelectedEntry(again);
            return;
        }
    }
    // Last resort for a source found in neither place: the image page makes an entry from the fill
    // itself. If that fails too, nothing is chosen and OK stays off.
    if (CQV_MivoFileEntry* entry = m_pImageView->ImportFillImage(m_Fill)) {
        SetSelectedEntry(entry);
        SelectView(1);
    }
}

bool CQV_MivoMyPatternsDialog::SaveData()
{
    if (!m_pTemplate)
        return false;
    // An edit that cannot be read keeps the value the fill had.
    auto read = [](CQV_ControlEditBox& edit, double old) {
        double value = old;
        return edit.GetDoubleChecked(&value) ? value : old;
    };
    m_Fill.SetOriginX(read(m_Edits[0], m_Fill.m_OriginX));
    m_Fill.SetOriginY(read(m_Edits[1], m_Fill.m_OriginY));
    m_Fill.SetWidth(read(m_Edits[2], m_Fill.m_TileWidth));
    m_Fill.SetHeight(read(m_Edits[3], m_Fill.m_TileHeight));
    m_Fill.SetRotation(read(m_Edits[4], m_Fill.m_Rotation));
    m_Fill.SetSkew(read(m_Edits[5], m_Fill.m_Skew));
    // No choice in the list counts as type 0, no offset.
    const int64_t mode = std::max<int64_t>(m_OffsetMode.GetCurSel(), 0);
    m_Fill.SetOffsetType(int32_t(mode));
    // With type 0 the edit is disabled and the former offset stays in the fill, so it is still
    // there when an offset type is chosen again.
    if (mode > 0)
        m_Fill.SetOffset(read(m_Edits[6], m_Fill.m_Offset));
    // The entry's kind decides the source type, 2 for a library pattern and 1 for a picture;
    // LoadData uses the same numbers to choose where to search. Another kind leaves the type as it
    // was.
    if (m_pTemplate->m_nKind == FILEENTRY_MIVOPATTERN)
        m_Fill.SetSourceType(2);
    else if (m_pTemplate->m_nKind == FILEENTRY_PATTERN)
        m_Fill.SetSourceType(1);
    m_Fill.SetMirrorH(m_MirrorH.GetCheck());
    m_Fill.SetMirrorV(m_MirrorV.GetCheck());
    m_Fill.SetTransformSync(m_TransformFill.GetCheck());
    return true;
}

void CQV_MivoMyPatternsDialog::OnOffsetModeChanged()
{
    // The offset needs both an offset type and tiling. Either control can change, so OnTileChanged
    // comes through here as well.
    const bool on = m_OffsetMode.GetCurSel() > 0 && m_Tile.GetCheck();
    m_Edits[6].Enable(on);
    m_OffsetLabel.Enable(on);
}

void CQV_MivoMyPatternsDialog::OnTileChanged()
{
    const bool tiled = m_Tile.GetCheck();
    // Origin and tile size are replaced by OnOK when the fill is not tiled, so their edits are
    // switched off; rotation and skew still apply and stay on.
    for (int i = 0; i < 4; ++i)
        m_Edits[i].Enable(tiled);
    m_OffsetMode.Enable(tiled);
    OnOffsetModeChanged();
}

void CQV_MivoMyPatternsDialog::UpdateUnitLabels()
{
    CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr;
    CQV_MivoData* data = host ? host->GetCurrentData() : nullptr;
    static constexpr const char* kUnitNames[3] = {"inch", "mm", "cm"};
    // Without a document the labels read as unit 0, inch; a code outside 0 to 2 leaves them blank.
    const int32_t units = data ? data->m_Units : 0;
    const char* text = units >= 0 && units < 3 ? kUnitNames[units] : "";
    for (CQV_ControlStaticText& label : m_UnitLabels)
        label.SetText(text, false);
}

void CQV_MivoMyPatternsDialog::OnPreview()
{
    // Applies the fill as OK does but leaves the action open, so further previews join the same
    // step and Cancel takes them all back.
    if (!OnOK())
        return;
    if (CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr)
        host->RedrawMat(0);
}

void CQV_MivoMyPatternsDialog::SetSelectedEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return;
    // Borrowed, not owned: the entry must not be deleted here.
    m_pTemplate = pEntry;
    m_NameText.SetText(pEntry->m_Title.GetString() ? pEntry->m_Title.GetString() : "", false);
    m_OkButton.Enable(true);
    m_PreviewButton.Enable(true);
    // Both getters return a picture that this method has to delete; for other kinds it stays null,
    // which delete accepts.
    CQV_Image* picture = nullptr;
    if (pEntry->m_nKind == FILEENTRY_MIVOPATTERN)
        picture = static_cast<CQV_MivoFileEntryMivoPattern*>(pEntry)->GetPatternThumbnail(true);
    else if (pEntry->m_nKind == FILEENTRY_PATTERN)
        picture = static_cast<CQV_MivoFileEntryPattern*>(pEntry)->GetImage(true);
    // A picture that cannot be made leaves the sample as it was.
    if (picture)
        m_Sample.SetImage(*picture, 2);
    delete picture;
}

bool CQV_MivoMyPatternsDialog::SelectView(int64_t index)
{
    if (index < 0 || index >= int64_t(m_Views.size()))
        return false;
    // Choosing the page already shown does nothing, which spares a hide and show of the same view.
    if (m_pCurView == m_Views[size_t(index)])
        return true;
    if (m_pCurView)
        QV_ShowLibraryPage(m_pCurView, false);
    // Set before OnSize, which places whichever view is current; the view is then shown at its
    // final size.
    m_pCurView = m_Views[size_t(index)];
    m_pCurPage = static_cast<CQV_MivoMyPatternsViewUI*>(m_pCurView);
    QV_RECT client;
    GetClientRect(&client);
    OnSize(client.Width(), client.Height());
    QV_ShowLibraryPage(m_pCurView, true);
    m_Tabs.Redraw();
    return true;
}

int CQV_MivoMyPatternsDialog::OnSize(int64_t width, int64_t height)
{
    if (!m_pCurView || !m_pCurView->GetDialogImpl())
        return 0;
    // The band takes all the height gained since opening but never drops below its own: opened at
    // 600, a height of 650 adds 50 and a height of 550 adds 0.
    const int64_t gained = std::max<int64_t>(0, height - m_rcInitClient.Height());
    const QV_RECT band(0, kBandTop, width, kBandTop + kBandHeight + gained);
    m_pCurView->SetWindowRect(band);
    m_pCurView->OnSize(band.Width(), band.Height());
    return 0;
}

bool CQV_MivoMyPatternsDialog::OnFileDropped(const char* pPath)
{
    if (!pPath || !m_pLibraryView)
        return false;
    std::string ext = std::filesystem::path(pPath).extension().string();
    // The extension is compared in lower case, so "Leaf.MIVOPAT" is accepted. The parameter is
    // unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".mivopat" && m_pLibraryView->AddDownloadedPattern(CQV_Path(pPath));
}

void CQV_MivoMyPatternsDialog::RefreshHover()
{
    if (auto* view = dynamic_cast<CQV_MivoMyPatternsViewUI*>(m_pCurView))
        view->RefreshHover();
}

bool CQV_MivoMyPatternsDialog::IsLibraryEntry(const CQV_MivoFileEntry* pEntry) const
{
    // Null is never a library entry; without an image page a non-null entry always is.
    if (!pEntry || !m_pImageView)
        return pEntry != nullptr;
    const auto& images = m_pImageView->GetImages()->m_Files;
    // Compares pointers only: whatever the image page does not list is taken to come from the
    // library.
    return std::find(images.begin(), images.end(), pEntry) == images.end();
}

bool CQV_MivoMyPatternsDialog::ReloadAll()
{
    // Reloading deletes the library's entries: the chosen one is found again by its path.
    const bool fromLibrary = IsLibraryEntry(m_pTemplate);
    // Copied by value before the reload, since m_pTemplate may point at a deleted entry
    // afterwards.
    const CQV_Path chosen = fromLibrary ? m_pTemplate->m_Path : CQV_Path();
    for (CQV_MivoMyLibraryViewUI* view : m_Views)
        view->Reload();
    if (!fromLibrary || !m_pLibraryView)
        return true;
    // Cleared before the search, so the old pointer cannot survive if nothing is found.
    m_pTemplate = nullptr;
    // Among the files the library read at once, else through its index.
    CQV_MivoFileEntry* entry = nullptr;
    if (m_pManager) {
        // The first root holding the path wins, so the program library goes before the user's
        // folder, the downloads and the favorites.
        CQV_MivoFileEntry* const roots[] = {m_pManager->m_pProgramLibraryFolder, m_pManager->m_pMyFolder,
                                            m_pManager->m_pDownloadsFolder, m_pManager->m_pFavoritesFolder};
        for (CQV_MivoFileEntry* root : roots)
            if (!entry)
                entry = QV_FindLoadedEntry(root, chosen);
    }
    if (!entry)
        entry = m_pLibraryView->FindEntryByPath(chosen);
    // Its folder is shown, which may read the folder's files again: then it is taken.
    CQV_MivoFileEntry* folder = entry ? entry->m_pParent : nullptr;
    if (folder)
        m_pLibraryView->SelectFolder(folder);
    else
        m_pLibraryView->SelectLibraryFolder();
    // Searched again from the folder, because showing it may have replaced the entry found above.
    // An entry without a parent folder ends as no choice.
    m_pTemplate = folder ? QV_FindLoadedEntry(folder, chosen) : nullptr;
    if (!m_pTemplate) {
        m_NameText.SetText("", false);
        m_OkButton.Enable(false);
        m_PreviewButton.Enable(false);
    }
    return true;
}

void CQV_MivoMyPatternsDialog::OnPicturesCopied(const std::vector<CQV_Path>& copies)
{
    // The image page shows the pictures of that folder itself, not of its sub-folders.
    const CQV_Path& mine = Mivo_GetAppSettings().m_MyPatternsPath;
    if (!m_pImageView || mine.GetPathString().empty())
        return;
    // Normalised so that spellings such as "a/./b" and "a/b" give the same path before the
    // comparison.
    const std::filesystem::path folder = std::filesystem::path(mine.GetPathString()).lexically_normal();
    for (const CQV_Path& copy : copies) {
        const std::filesystem::path file(copy.GetPathString());
        std::error_code ec;
        // Compares the real folders, not their spelling. With the error code a missing folder
        // yields false instead of an exception, and a copy in a sub-folder fails because its
        // parent is that sub-folder.
        if (std::filesystem::equivalent(file.parent_path(), folder, ec))
            m_pImageView->AddPictureFile(copy);
    }
}

bool CQV_MivoMyPatternsDialog::UnloadAll()
{
    // The choice is dropped before the views unload, while the entry still exists. A chosen
    // picture is kept.
    if (IsLibraryEntry(m_pTemplate)) {
        m_pTemplate = nullptr;
        m_NameText.SetText("", false);
        m_OkButton.Enable(false);
        m_PreviewButton.Enable(false);
    }
    for (CQV_MivoMyLibraryViewUI* view : m_Views)
        view->Unload();
    return true;
}

bool CQV_MivoMyPatternsDialog::RebuildTestFolder()
{
    return m_pLibraryView && m_pLibraryView->RebuildTestFolder();
}

bool CQV_MivoMyPatternsDialog::GetPatternFileIds(std::vector<long>& ids)
{
    return m_pLibraryView && m_pLibraryView->GetPatternFileIds(ids);
}

bool CQV_MivoMyPatternsDialog::OnOK()
{
    if (!m_pSelection || !SaveData())
        return false;
    // A picture that cannot be read is reported in the name text, and the objects have not been
    // touched yet. m_Fill already holds the values from the controls.
    if (!m_Fill.SetImageFile(m_pTemplate->m_Path)) {
        m_NameText.SetTextId(kUnreadable);
        return false;
    }
    m_pSelection->SetFillType(2);
    if (m_Tile.GetCheck()) {
        m_pSelection->SetPatternFill(&m_Fill);
        return true;
    }
    // Not tiled: each object gets the picture once, stretched over its own size.
    for (CQV_MivoObject* object : m_pSelection->m_Objects) {
        // A fill of its own for each object, as the sizes differ. An object 3 wide and 0 high gets
        // a tile of 3 by 0.001, so neither side is zero; rotation, skew and mirroring come from
        // m_Fill.
        double w = 0, h = 0;
        object->GetSize(&w, &h);
        CQV_MivoPatternFill once;
        once.Assign(m_Fill);
        once.SetOriginX(0);
        once.SetOriginY(0);
        once.SetWidth(std::max(w, 0.001));
        once.SetHeight(std::max(h, 0.001));
        once.SetOffsetType(0);
        object->SetPatternFill(&once, true);
    }
    return true;
}

void CQV_MivoMyPatternsDialog::EndWithCode(uint64_t code)
{
    // Must come before EndDialog: it sets m_bFinished, which keeps the destructor from ending an
    // accepted edit as a cancelled one.
    FinishEdit(code);
    EndDialog(int64_t(code));
}

void CQV_MivoMyPatternsDialog::FinishEdit(uint64_t code)
{
    m_bFinished = true;
    // A closed window files no more pictures.
    if (m_pImageView)
        m_pImageView->StopLoading();
    CQV_MivoPropertiesHost* host = m_pSection ? m_pSection->GetHost() : nullptr;
    if (code == QV_FourCC("ok  ")) {
        if (m_pAction) {
            // The action is closed before it is handed over. With no host or no objects selected
            // there is nothing to file, so it is deleted; the pointer is cleared in both cases.
            m_pAction->Commit();
            m_pAction->End(CQV_UndoAction_Mivo::kModeItems);
            if (host && m_pSelection && m_pSelection->CountObjects(nullptr) > 0)
                host->AddUndoAction(m_pAction, 0);
            else
                delete m_pAction;
            m_pAction = nullptr;
        }
        if (m_pSection) {
            CQV_Image image;
            // The panel's fill button shows the chosen picture, or just the pattern kind when the
            // picture cannot be loaded.
            if (m_Fill.LoadImage(image))
                m_pSection->GetFillButton().ShowImage(image, false, true);
            else
                m_pSection->GetFillButton().SetKind(2);
        }
        // The current appearance takes m_Fill as the controls gave it, not the per-object tiles
        // that an untiled OK makes.
        Mivo_GetCurrentAppearance().SetFillType(2);
        Mivo_GetCurrentAppearance().SetFillPattern(&m_Fill);
    } else {
        if (m_pAction) {
            // The previews have already changed the objects, so the action is closed and then
            // undone to restore them before it is deleted.
            m_pAction->Commit();
            m_pAction->Undo();
            delete m_pAction;
            m_pAction = nullptr;
        }
        if (m_pSection && m_pSection->m_bRestore)
            m_pSection->RestoreFillAfterCancel();
        Mivo_ResetModifyCount();
    }
    // Redrawn after both outcomes, since Cancel changes the objects back as well.
    if (host) {
        host->RedrawMat(0);
        host->RefreshLayersPanel(false);
    }
}

int CQV_MivoMyPatternsDialog::OnCommand(uint64_t command, int64_t*)
{
    if (command == QV_FourCC("not!")) {
        EndWithCode(command);
        return 1;
    }
    if (command == QV_FourCC("bPrv")) {
        OnPreview();
        return 1;
    }
    if (command == QV_FourCC("mOff")) {
        OnOffsetModeChanged();
        return 1;
    }
    if (command == QV_FourCC("cTil")) {
        OnTileChanged();
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        // If the fill cannot be applied the window stays open with its action, so another entry
        // can be chosen.
        if (OnOK())
            EndWithCode(command);
        return 1;
    }
    if (command == QV_FourCC("bMym")) {
        if (m_pCurView)
            m_pCurView->ShowBarMenu(&m_MenuButton);
        return 1;
    }
    return 0;
}
