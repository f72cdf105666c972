/*
 * Shows the fonts of the current font list under one folder and records the library fonts among
 * them in the index. Load opens the index before BuildTree because AddFonts records fonts while it
 * fills the folder. Clear empties the tree alone, while Reload also empties the index and fills
 * both again.
 */
#include <memory>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryManager.h"

bool CQV_MivoMyLibraryManager_Fonts::Load()
{
    OpenFontIndex();
    return BuildTree();
}

bool CQV_MivoMyLibraryManager_Fonts::BuildTree()
{
    // An existing folder has already been through AddFonts, so a second call adds no duplicates.
    if (m_pSystemFontsFolder)
        return true;
    m_pSystemFontsFolder = new CQV_MivoFileEntryFolder("System Fonts");
    m_pRoot->AddChild(m_pSystemFontsFolder, 0);
    return AddFonts();
}

bool CQV_MivoMyLibraryManager_Fonts::AddFonts()
{
    const CQV_MivoFontList* fonts = Mivo_GetCurrentFontList();
    if (!fonts || !m_pSystemFontsFolder)
        return true;
    for (CQV_MivoFontRef* font : fonts->GetList(CQV_MivoFontList::kListAll)) {
        auto entry = std::make_unique<CQV_MivoFileEntryFolderFont>();
        if (!entry->SetFont(font))
            continue;
        // Recording must come before release(), which leaves entry null.
        if (entry->IsLibraryFont())
            RecordLibraryFont(*entry);
        m_pSystemFontsFolder->AddChild(entry.release(), 0);
    }
    return true;
}

bool CQV_MivoMyLibraryManager_Fonts::Clear()
{
    m_pRoot->DeleteChildren(3);
    // BuildTree returns early while this is set, so without the reset Reload would add no fonts.
    m_pSystemFontsFolder = nullptr;
    m_pCurrent = m_pRoot;
    return true;
}

bool CQV_MivoMyLibraryManager_Fonts::Reload()
{
    Clear();
    // Done before BuildTree, or the rows it has just recorded would be deleted.
    ForgetAllFonts();
    return BuildTree();
}

// ---------------------------------------------------------------- the font index
// Every call of the "Fonts" index is made in this section.

bool CQV_MivoMyLibraryManager_Fonts::OpenFontIndex()
{
    return OpenIndex(&CQV_MivoFileEntryDatabaseManager::m_Fonts);
}

bool CQV_MivoMyLibraryManager_Fonts::RecordLibraryFont(CQV_MivoFileEntry& entry)
{
    // A font is recorded by its title; it has no folder.
    return m_pDatabase && m_pDatabase->AddFile(&entry, 0);
}

bool CQV_MivoMyLibraryManager_Fonts::ForgetAllFonts() { return m_pDatabase && m_pDatabase->DeleteAll(); }

bool CQV_MivoMyLibraryManager_Fonts::GetFileIds(std::vector<long>& ids)
{
    return m_pDatabase && m_pDatabase->GetDesignFileIds(ids, kMivo_FileKindFont);
}
