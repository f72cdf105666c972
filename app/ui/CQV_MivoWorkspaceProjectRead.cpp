// What a read or shown project takes from the rest of the workspace: the current
// cutter's mat, the font list's record of the fonts it uses, and pictures that the
// user locates again.

#include "app/ui/CQV_MivoWorkspaceUI.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/library/CQV_MivoFontMissingDialog.h"
#include "app/library/CQV_MivoImageMissingDialog.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr const char* kImageMissingController = "CQVNS_MivoImageMissingWindowController";
constexpr int64_t kImageMissingDialogNumber = 2241;
constexpr const char* kFontMissingController = "CQVNS_MivoFontMissingWindowController";
constexpr int64_t kFontMissingDialogNumber = 2220;

// Every text object under the object, nested groups included.
void CollectTexts(CQV_MivoObject* pObject, std::vector<CQV_MivoObjectGroupText*>& texts)
{
    if (!pObject)
        return;
    if (pObject->m_Type == kMivoTypeText) {
        texts.push_back(static_cast<CQV_MivoObjectGroupText*>(pObject));
        return;
    }
    for (CQV_MivoObject* child : pObject->m_Children)
        CollectTexts(child, texts);
}

} // namespace

CQV_MivoImageMissingDialog* CQV_MivoWorkspaceUI::MakeImageMissingDialog(const CQV_String& name)
{
    return new CQV_MivoImageMissingDialog(this, name);
}

CQV_MivoFontMissingDialog* CQV_MivoWorkspaceUI::NewFontMissingDialog(const CQV_String& name)
{
    return new CQV_MivoFontMissingDialog(this, name, GetFontList());
}

int64_t CQV_MivoWorkspaceUI::ResolveMissingItemsEx(CQV_MivoVeskReader* pReader, int64_t)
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
    int64_t replaced = 0;
    if (!located.empty() && state.m_pDocument) {
        state.m_pDocument->RelinkImages(located);
        replaced += int64_t(located.size());
    }
    CQV_MivoFontList* fonts = GetFontList();
    if (!state.m_pDocument || !fonts)
        return replaced;
    // The glyphs keep the names the project gave; the stored outlines stand in for a
    // missing face until the user names another one.
    std::vector<CQV_MivoObjectGroupText*> texts;
    for (CQV_MivoPage* page : state.m_pDocument->m_Pages)
        if (page)
            CollectTexts(page->m_pRoot, texts);
    std::set<std::string> missing;
    for (CQV_MivoObjectGroupText* text : texts)
        for (int64_t g = 0; g < text->GetGlyphCount(); ++g) {
            const char* name = text->GetGlyph(g)->Font().m_Name.GetString();
            // A face fontconfig gives for the name (a metric-compatible alias) is no missing one.
            if (name && *name && !fonts->FindByName(CQV_String(name), CQV_MivoFontList::kListAll) &&
                !fonts->FindSystemFace(Mivo_ResolveSystemFont(name, false, false, true)))
                missing.insert(name);
        }
    std::map<std::string, CQV_MivoFontRef*> chosen;
    for (const std::string& name : missing) {
        CQV_MivoFontMissingDialog* dialog = NewFontMissingDialog(CQV_String(name.c_str()));
        if (!dialog)
            continue;
        const int64_t answer =
            dialog->DoModal(GetAppInstance(), kFontMissingController, parent, kFontMissingDialogNumber, nullptr);
        if (answer == int64_t(QV_RESULT_OK))
            if (CQV_MivoFontRef* font = fonts->FindByName(dialog->m_Replacement, CQV_MivoFontList::kListAll))
                chosen[name] = font;
        QV_DeleteDialog(dialog);
    }
    if (chosen.empty())
        return replaced;
    for (CQV_MivoObjectGroupText* text : texts)
        text->ReplaceFonts(chosen, true);
    return replaced + int64_t(chosen.size());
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
