/*
 * Lets the user read and edit the tags of one library entry: the entry's values are copied into
 * the controls when the dialog opens and go back to it only on OK. SaveData checks and stores
 * them, then OnOK rewrites the file of an SVG entry before it updates the index row. A refusal at
 * either step shows a message and leaves the dialog open. The category list links loading and
 * saving, since a row number in the drop list also serves as an index into m_Categories.
 */
#include "app/library/CQV_MivoMyLibraryTagsDialog.h"

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kTagsErrorTitle = 10000;
constexpr unsigned long kTagsRangeTitle = 10001;
constexpr unsigned long kTagsNoCategory = 3108;
constexpr unsigned long kTagsNoEntry = 3109;
constexpr unsigned long kTagsBadArtist = 3110;
constexpr unsigned long kTagsBadTitle = 3111;
constexpr unsigned long kTagsCannotWrite = 3113;
constexpr unsigned long kTagsBadDescription = 3140;

// Position i here goes with m_KeywordBoxes[i] and with keyword i of the entry.
const uint64_t kTagsKeywordTags[4] = {QV_FourCC("eKy1"), QV_FourCC("eKy2"), QV_FourCC("eKy3"), QV_FourCC("eKy4")};

} // namespace

CQV_MivoMyLibraryTagsDialog::CQV_MivoMyLibraryTagsDialog(CQV_MivoTagsDialogView* pView, CQV_MivoFileEntry* pEntry)
    : m_pEntry(pEntry), m_pView(pView)
{
    m_Categories.reserve(100);
}

CQV_MivoMyLibraryTagsDialog::~CQV_MivoMyLibraryTagsDialog()
{
    Mivo_ClearDesignCategoryList(m_Categories);
}

bool CQV_MivoMyLibraryTagsDialog::IsReadOnlyKind(int32_t nKind) const
{
    return nKind == FILEENTRY_MIVO;
}

void CQV_MivoMyLibraryTagsDialog::BuildCategories()
{
    // Emptied first so that a repeated call starts from nothing.
    Mivo_ClearDesignCategoryList(m_Categories);
    Mivo_FillDesignCategoryList(m_Categories);
}

bool CQV_MivoMyLibraryTagsDialog::OnInitDialog()
{
    // Must come before the drop list is filled: SaveData uses the selected row as an index into
    // m_Categories, so both need the same order.
    BuildCategories();
    if (BindsOkButton())
        AttachControl(QV_FourCC("ok  "), &m_OkButton);
    AttachControl(QV_FourCC("sSrc"), &m_Source);
    m_Source.SetText("", false);
    AttachControl(QV_FourCC("mCat"), &m_CategoryList);
    m_CategoryList.ResetContent();
    for (const CQV_String* text : m_Categories)
        m_CategoryList.AddString(text->GetString());
    m_CategoryList.SetCurSel(0);
    AttachControl(QV_FourCC("eArt"), &m_ArtistBox);
    AttachControl(QV_FourCC("eTit"), &m_TitleBox);
    for (int i = 0; i < 4; ++i)
        AttachControl(kTagsKeywordTags[i], &m_KeywordBoxes[i]);
    AttachControl(QV_FourCC("eDes"), &m_DescriptionBox);
    // Comes last because it writes into the controls attached above.
    LoadData();
    return true;
}

void CQV_MivoMyLibraryTagsDialog::LoadData()
{
    if (!m_pEntry)
        return;
    if (LabelShowsPath())
        m_Source.SetText(m_pEntry->m_Path.GetPathString().c_str(), false);
    else
        m_Source.SetText(m_pEntry->m_Name.GetString(), false);
    m_TitleBox.SetTextString(m_pEntry->m_Title, false);
    m_ArtistBox.SetTextString(m_pEntry->m_Artist, false);
    m_CategoryList.SetCurSel(FindCategory(m_pEntry->m_Category));
    for (long i = 0; i < 4; ++i) {
        if (const CQV_String* keyword = m_pEntry->GetKeyword(i))
            m_KeywordBoxes[i].SetTextString(*keyword, false);
    }
    m_DescriptionBox.SetTextString(m_pEntry->m_Description, false);
    if (IsReadOnlyKind(m_pEntry->m_nKind)) {
        // A design package carries its own information: it can be read here, not changed.
        m_TitleBox.Enable(false);
        m_ArtistBox.Enable(false);
        m_CategoryList.Enable(false);
        for (CQV_ControlEditBox& box : m_KeywordBoxes)
            box.Enable(false);
        m_DescriptionBox.Enable(false);
        // Dialogs that leave OK unattached also report no read-only kind, so they do not reach
        // this line.
        m_OkButton.Enable(false);
    }
}

void CQV_MivoMyLibraryTagsDialog::ShowRefusal(unsigned long titleId, unsigned long textId)
{
    CQV_String title(titleId), text(textId);
    CQV_MessageBoxOptions box(nullptr, QV_MB_OK | QV_MB_CRITICAL, nullptr, nullptr);
    box.Show(title.GetString(), text.GetString());
}

bool CQV_MivoMyLibraryTagsDialog::SaveData()
{
    if (!m_pEntry) {
        ShowRefusal(kTagsRangeTitle, kTagsNoEntry);
        return false;
    }
    CQV_String categoryText;
    const int64_t category = m_CategoryList.GetCurSel(&categoryText);
    // Row 0 is refused like no selection at all: with 12 categories, only rows 1 to 11 pass. This
    // check also keeps the index into m_Categories below within range.
    if (category < 1 || category >= int64_t(m_Categories.size())) {
        ShowRefusal(kTagsRangeTitle, kTagsNoCategory);
        return false;
    }
    CQV_String artist, title, keywords[4], description;
    m_ArtistBox.GetTextString(&artist);
    m_TitleBox.GetTextString(&title);
    for (int i = 0; i < 4; ++i)
        m_KeywordBoxes[i].GetTextString(&keywords[i]);
    m_DescriptionBox.GetTextString(&description);
    if (!m_pEntry->SetTitle(title)) {
        ShowRefusal(kTagsRangeTitle, kTagsBadTitle);
        return false;
    }
    if (!m_pEntry->SetCategory(*m_Categories[size_t(category)])) {
        ShowRefusal(kTagsRangeTitle, kTagsNoCategory);
        return false;
    }
    if (!m_pEntry->SetArtist(artist)) {
        ShowRefusal(kTagsRangeTitle, kTagsBadArtist);
        return false;
    }
    // When the description is not stored, the setter is not called at all and the entry keeps the
    // one it had.
    if (StoresDescription() && !m_pEntry->SetDescription(description)) {
        ShowRefusal(kTagsRangeTitle, kTagsBadDescription);
        return false;
    }
    // Runs after the last possible refusal, so a refused save leaves the old keywords in place.
    // Empty boxes are skipped: "cat", "", "dog", "" adds two keywords, not four.
    m_pEntry->ClearKeywords();
    for (const CQV_String& keyword : keywords) {
        if (keyword.GetLength() > 0)
            m_pEntry->AddKeyword(new CQV_String(keyword));
    }
    return true;
}

void CQV_MivoMyLibraryTagsDialog::OnOK()
{
    if (!SaveData())
        return;
    // Only this kind has its file written here; for others OK ends with the values stored in the
    // entry object.
    if (m_pEntry->m_nKind == FILEENTRY_SVG) {
        // The entry writes a temporary file beside its own and renames it over it, so a
        // failed write leaves the design as it was.
        if (!m_pEntry->SaveInfo(m_pEntry->m_Path)) {
            ShowRefusal(kTagsErrorTitle, kTagsCannotWrite);
            return;
        }
        // Reached only after the file was written, so the index row does not get ahead of the
        // file. Both the view and its index may be null.
        if (CQV_MivoFileEntryDatabase* index = m_pView ? m_pView->GetTagsFileIndex() : nullptr)
            index->SetFileInfo(m_pEntry);
    }
    EndDialog(int64_t(QV_FourCC("ok  ")));
}

int CQV_MivoMyLibraryTagsDialog::OnCommand(uint64_t command, int64_t*)
{
    // Cancelling skips SaveData. The command itself becomes the dialog's result, so the opener can
    // tell it from OK.
    if (command == QV_FourCC("not!")) {
        EndDialog(int64_t(command));
        return 1;
    }
    if (command == QV_FourCC("ok  ")) {
        OnOK();
        return 1;
    }
    return 0;
}
