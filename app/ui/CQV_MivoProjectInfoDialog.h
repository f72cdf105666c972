#pragma once
// Project information: the notes kept with the project, and what the design holds
// (shapes per solid fill colour, characters per font, stones per colour and size),
// counted for the current page or for all pages together.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoFontUsageCount.h"
#include "app/operations/CQV_MivoObjectUtilsCounters.h"
#include "toolkit/graphics/QV_ColorCountMap.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_Icon;
class CQV_MivoData;
class CQV_MivoPage;
class CQV_MivoProjectInfoDialog;
class CQV_MivoWorkspaceHost;

// A solid 16 x 16 picture of the packed colour (0x00BBGGRR).
CQV_Icon* Mivo_CreateColorSwatchImage(uint64_t packed);

class CQV_MivoProjectInfoPane_Notes : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoProjectInfoNotesViewController";

    explicit CQV_MivoProjectInfoPane_Notes(CQV_MivoProjectInfoDialog* pOwner);
    ~CQV_MivoProjectInfoPane_Notes() override;

    bool OnInitDialog() override;
    void UpdateControls(int64_t, int64_t) override;
    // Every text whole, however long (the record has no limit).
    virtual bool ReadControls();
    int OnCommand(uint64_t, int64_t*) override { return 0; }

private:
    CQV_ControlEditBox m_editTitle;
    CQV_ControlEditBox m_editAuthor;
    CQV_ControlEditBox m_editEmail;
    CQV_ControlEditBox m_editWebsite;
    CQV_ControlTextViewBox m_editNotes;
    CQV_MivoProjectInfoDialog* m_pOwner;
};

// What the three counting panes share: a page list whose first entry is all pages,
// the total, the list, and one result per page counted on first use and kept while
// the window is open.
template <class Table>
class CQV_MivoProjectInfoCountPane : public CQV_Dialog {
public:
    explicit CQV_MivoProjectInfoCountPane(CQV_MivoProjectInfoDialog* pOwner);
    ~CQV_MivoProjectInfoCountPane() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    virtual bool ReadControls() { return true; }
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // Index 0 all pages, i the page at i - 1.
    virtual void OnPageChanged();

    // The table shown for the page (counting it first), or for all pages with null.
    const Table* ResultFor(CQV_MivoPage* pPage);
    int64_t GetTotal() const { return m_Total; }
    CQV_ControlDropList& PageList() { return m_comboPages; }

protected:
    virtual CQV_ControlListView& List() = 0;
    virtual void Count(CQV_MivoPage* pPage, Table* pTable) = 0;
    virtual void Merge(Table* pInto, const Table* pFrom) = 0;
    virtual void AddColumns() = 0;
    // Adds the table's rows to the emptied list; answers the total shown.
    virtual int64_t AddRows(const Table& table) = 0;
    virtual bool HasSwatches() const { return true; }
    void FillList(const Table& table);
    void AddColumn(const char* pTitle, unsigned long textId, int64_t width);
    // Adds a row of the cells; answers its index.
    int64_t AddRow(const std::vector<std::string>& cells, int64_t image);
    CQV_MivoData* Document() const;

    CQV_ControlDropList m_comboPages;
    CQV_ControlStaticText m_staticTotal;
    CQV_MivoProjectInfoDialog* m_pOwner;
    std::vector<CQV_MivoPage*> m_Pages;
    std::map<CQV_MivoPage*, std::unique_ptr<Table>> m_PageResults;
    std::unique_ptr<Table> m_pAllPages;
    int64_t m_Total = 0;
};

class CQV_MivoProjectInfoPane_Colors : public CQV_MivoProjectInfoCountPane<QV_COLOR_COUNT_MAP> {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoProjectInfoColorsViewController";
    using CQV_MivoProjectInfoCountPane::CQV_MivoProjectInfoCountPane;

protected:
    CQV_ControlListView& List() override { return m_lvColors; }
    void Count(CQV_MivoPage* pPage, QV_COLOR_COUNT_MAP* pTable) override;
    void Merge(QV_COLOR_COUNT_MAP* pInto, const QV_COLOR_COUNT_MAP* pFrom) override;
    void AddColumns() override;
    int64_t AddRows(const QV_COLOR_COUNT_MAP& table) override;

private:
    CQV_ControlListView m_lvColors;
};

class CQV_MivoProjectInfoPane_Fonts : public CQV_MivoProjectInfoCountPane<CQV_MivoFontUsageCount> {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoProjectInfoFontsViewController";
    using CQV_MivoProjectInfoCountPane::CQV_MivoProjectInfoCountPane;

protected:
    CQV_ControlListView& List() override { return m_lvFonts; }
    void Count(CQV_MivoPage* pPage, CQV_MivoFontUsageCount* pTable) override;
    void Merge(CQV_MivoFontUsageCount* pInto, const CQV_MivoFontUsageCount* pFrom) override;
    void AddColumns() override;
    int64_t AddRows(const CQV_MivoFontUsageCount& table) override;
    bool HasSwatches() const override { return false; }

private:
    CQV_ControlListView m_lvFonts;
};

class CQV_MivoProjectInfoPane_Rhinestones : public CQV_MivoProjectInfoCountPane<QV_RHINESTONE_COUNT_MAP> {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoProjectInfoRhinestonesViewController";
    using CQV_MivoProjectInfoCountPane::CQV_MivoProjectInfoCountPane;

protected:
    CQV_ControlListView& List() override { return m_lvStones; }
    void Count(CQV_MivoPage* pPage, QV_RHINESTONE_COUNT_MAP* pTable) override;
    void Merge(QV_RHINESTONE_COUNT_MAP* pInto, const QV_RHINESTONE_COUNT_MAP* pFrom) override;
    void AddColumns() override;
    int64_t AddRows(const QV_RHINESTONE_COUNT_MAP& table) override;

private:
    CQV_ControlListView m_lvStones;
};

class CQV_MivoProjectInfoDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoProjectInfoWindowController";
    static constexpr int64_t kDialogNumber = 2200;

    CQV_MivoProjectInfoDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pDocument);
    ~CQV_MivoProjectInfoDialog() override;

    bool AttachControls() override;
    bool InitControls() override;
    void UpdateControls(int64_t, int64_t) override;
    virtual bool ReadControls();
    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    // Ends the run with the code and refreshes the side bar's Document icon.
    virtual void Close(uint64_t code);
    virtual void CreatePanes();

    CQV_MivoData* GetDocument() const { return m_pDocument; }
    CQV_MivoProjectInfoPane_Notes* GetNotesPane() const { return m_pNotes; }
    CQV_MivoProjectInfoPane_Colors* GetColorsPane() const { return m_pColors; }
    CQV_MivoProjectInfoPane_Fonts* GetFontsPane() const { return m_pFonts; }
    CQV_MivoProjectInfoPane_Rhinestones* GetRhinestonesPane() const { return m_pRhinestones; }

private:
    CQV_ControlTab m_Tab;
    CQV_MivoProjectInfoPane_Notes* m_pNotes = nullptr;
    CQV_MivoProjectInfoPane_Fonts* m_pFonts = nullptr;
    CQV_MivoProjectInfoPane_Rhinestones* m_pRhinestones = nullptr;
    CQV_MivoProjectInfoPane_Colors* m_pColors = nullptr;
    CQV_MivoData* m_pDocument;
    CQV_MivoWorkspaceHost* m_pWorkspace;
};
