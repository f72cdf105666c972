// What a read or shown project takes from the rest of the workspace: the current
// cutter's mat, the font list's record of the fonts it uses, and pictures that the
// user locates again.

#include "app/ui/CQV_MivoWorkspaceUI.h"

#include <map>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/library/CQV_MivoImageMissingDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr const char* kImageMissingController = "CQVNS_MivoImageMissingWindowController";
constexpr int64_t kImageMissingDialogNumber = 2241;

} // namespace

CQV_MivoImageMissingDialog* CQV_MivoWorkspaceUI::MakeImageMissingDialog(const CQV_String& name)
{
    return new CQV_MivoImageMissingDialog(this, name);
}

int64_t CQV_MivoWorkspaceUI::LocateMissingImages(CQV_MivoVeskReader* pReader)
{
    if (!pReader || !pReader->m_pVesk)
        return 0;
    CQV_MivoVeskState& state = pReader->m_pVesk->m_State;
    // The windows stand over the welcome window while it is up.
    void* parent = m_pWelcome ? static_cast<void*>(static_cast<CQV_Dialog*>(m_pWelcome)) : GetParentWindow();
    std::map<std::string, std::vector<CQV_MivoObjectImage*>> located;
    // The table is ordered by name, so the user is asked in that order.
    for (const auto& [name, entry] : state.m_ImageObjects) {
        const std::vector<CQV_MivoObjectImage*>& images = entry.m_Images;
        CQV_MivoImageMissingDialog* dialog = NewImageMissingDialog(CQV_String(name.c_str()));
        if (!dialog)
            continue;
        const int64_t answer =
            dialog->DoModal(GetAppInstance(), kImageMissingController, parent, kImageMissingDialogNumber, nullptr);
        if (answer == int64_t(QV_RESULT_OK) && !dialog->m_Replacement.GetPathString().empty()) {
            std::vector<CQV_MivoObjectImage*>& target = located[dialog->m_Replacement.GetPathString()];
            target.insert(target.end(), images.begin(), images.end());
        }
        QV_DeleteDialog(dialog);
    }
    if (located.empty() || !state.m_pDocument)
        return 0;
    state.m_pDocument->RelinkImages(located);
    return int64_t(located.size());
}

void CQV_MivoWorkspaceUI::FitDocumentToCutter(CQV_MivoData* pDocument)
{
    if (!pDocument)
        return;
    pDocument->ClampMatSize();
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    pDocument->SetMatTypeCode(cutter ? cutter->GetMatBrandCode() : 0);
}

void CQV_MivoWorkspaceUI::ClearSharedFontLists()
{
    if (CQV_MivoFontList* fonts = GetFontList())
        fonts->ClearDocumentFonts();
}

void CQV_MivoWorkspaceUI::ShareFontListWithPages(CQV_MivoData* pDocument)
{
    CQV_MivoFontList* fonts = GetFontList();
    if (!fonts || !pDocument)
        return;
    // From empty: the counts are of the shown document alone, however often it is shown.
    fonts->ClearDocumentFonts();
    for (CQV_MivoPage* page : pDocument->m_Pages)
        if (page && page->m_pRoot)
            fonts->CollectDocumentFonts(page->m_pRoot);
}
