#pragma once
// Window > Project Information: the project's notes (kept with the project) and
// what its pages use: the solid fill colours and the fonts, counted per page or for
// all pages. Only the notes are written back, on OK.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoWorkspaceUI;

class CQV_MivoProjectInfoPane_Notes : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoProjectInfoNotesViewController";
    explicit CQV_MivoProjectInfoPane_Notes(CQV_MivoData* pDocument) : m_pDocument(pDocument) {}
    bool OnInitDialog() override;
    void UpdateControls(int64_t, int64_t) override;
    bool ReadControls();

    CQV_ControlEditBox m_editTitle, m_editAuthor, m_editEmail, m_editWebsite, m_editNotes;
    CQV_MivoData* m_pDocument;
};

// One counting page: a table from a key (a packed colour, a font name) to a count.
class CQV_MivoProjectInfoCountPane : public CQV_Dialog {
public:
    using Table = std::map<std::string, int64_t>;
    enum Kind { kColors, kFonts };
    CQV_MivoProjectInfoCountPane(CQV_MivoData* pDocument, Kind kind) : m_pDocument(pDocument), m_Kind(kind) {}
    bool OnInitDialog() override;
    void UpdateControls(int64_t, int64_t) override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Index 0 all pages, i the page at i - 1; each page is counted once.
    void ShowPageChoice(int64_t choice);
    const Table& CountOf(CQV_MivoPage* pPage);
    void FillList(const Table& table);

    CQV_ControlDropList m_comboPages;  // 'mPag'
    CQV_ControlStaticText m_staticTotal;  // 'sCnt'
    CQV_ControlListView m_lvList;  // 'lvSz'
    CQV_MivoData* m_pDocument;
    Kind m_Kind;
    std::map<CQV_MivoPage*, Table> m_PageCounts;
};

class CQV_MivoProjectInfoDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoProjectInfoWindowController";
    static constexpr int64_t kDialogNumber = 2200;

    CQV_MivoProjectInfoDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoData* pDocument);
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Ends the run; the side bar's document icon follows the notes.
    void Close(int64_t code);

    CQV_ControlTab m_Tab;  // 'tbPr'
    CQV_MivoProjectInfoPane_Notes m_Notes;
    CQV_MivoProjectInfoCountPane m_Colors;
    CQV_MivoProjectInfoCountPane m_Fonts;
    CQV_MivoWorkspaceUI* m_pWorkspace;
    CQV_MivoData* m_pDocument;
};
