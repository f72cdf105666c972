#pragma once
// The right pane of a library page: an info line, a search box with its button, a
// size slider for the thumbnails and the folder's entries. The design pane also
// holds the list form of the folder and a switch between grid and list.

#include <chrono>
#include <string>
#include <cstdint>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryThumbListView.h"
#include "app/library/CQV_MivoControlMyLibraryThumbnails_MyLibrary.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTab.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoControlMyLibraryThumbnails;
class CQV_MivoFileEntry;
class CQV_MivoMyLibraryViewUI;
class CQV_MivoObject;

// The note of a pane or page that is not there yet: attached by its tag 'tNot' and
// given its text.
void QV_AttachLibraryNote(CQV_Dialog* pOwner, CQV_ControlStaticText* pNote, unsigned long textId);
// The note fills the area less the margin on every side.
void QV_PlaceLibraryNote(CQV_ControlStaticText* pNote, int64_t width, int64_t height, int64_t margin);

// Controls that keep their distance to the pane's right or bottom side, or grow with it.
class CQV_MivoPaneAnchors {
public:
    void Clear() { m_Items.clear(); }
    void SetInitialSize(int64_t width, int64_t height)
    {
        m_nWidth = width;
        m_nHeight = height;
    }
    void Add(CQV_Control* pControl, bool moveX, bool moveY, bool growX, bool growY);
    // Every control follows the change from the initial size (sizes never below 0).
    void Apply(int64_t width, int64_t height);

private:
    struct Item {
        CQV_Control* control;
        QV_RECT rect;
        bool moveX, moveY, growX, growY;
    };
    std::vector<Item> m_Items;
    int64_t m_nWidth = 0;
    int64_t m_nHeight = 0;
};

class CQV_MivoMyLibraryThumbView : public CQV_Dialog {
public:
    static constexpr long kMinSize = 4;
    static constexpr long kMaxSize = 9;
    static constexpr long kStartSize = 5;
    static constexpr size_t kMostSearchBytes = 511;

    explicit CQV_MivoMyLibraryThumbView(CQV_MivoMyLibraryViewUI* pOwner) : m_pOwner(pOwner) {}

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    virtual void Hook1() {}
    virtual void Hook2() {}
    // The info line shows the entry's title; no entry shows the resting text.
    virtual void ShowEntryInfo(CQV_MivoFileEntry* pEntry);
    // What the info line says while no entry is pointed at (a search's outcome); shown now.
    void SetRestingInfo(const std::string& text);
    const std::string& GetRestingInfo() const { return m_RestingInfo; }
    virtual int64_t GetScrollPos() { return 0; }
    virtual void ScrollTo(int64_t) {}
    virtual void SetFolder(CQV_MivoFileEntry* pFolder);
    virtual void Hook7() {}
    virtual void GetContentSize(int64_t* pWidth, int64_t* pHeight);
    // The grid; null while the grid is not there.
    virtual CQV_MivoControlMyLibraryThumbnails* GetThumbnails() = 0;
    virtual void OpenEntry(CQV_MivoFileEntry* pEntry);
    // The object goes onto the mat (the page takes it); nothing for null.
    virtual void PlaceObject(CQV_MivoObject* pObject);
    // The search box's text goes to the page, which shows the folder of results.
    virtual void RunSearch();

    virtual CQV_MivoFileEntry* GetFolder() const { return m_pFolder; }
    // Empties the pane (the page unloads).
    virtual void Clear() { SetFolder(nullptr); }
    // The thumbnails' scale: the slider's position over 10.
    double GetScale() const { return m_dScale; }
    // A cell of the grid is this many pixels wide and high.
    int64_t GetCellSize() const { return int64_t(100.0 * m_dScale); }
    CQV_ControlSlider& GetSizeSlider() { return m_SizeSlider; }
    CQV_ControlEditBox& GetSearchBox() { return m_Search; }

protected:
    // The grid takes the scale (once it is there).
    virtual void SetScale(double scale) { m_dScale = scale; }

    CQV_MivoMyLibraryViewUI* m_pOwner;
    CQV_ControlStaticText m_Info;
    CQV_ControlEditBox m_Search;
    CQV_ControlButton m_SearchButton;
    CQV_ControlSlider m_SizeSlider;
    CQV_MivoPaneAnchors m_Anchors;
    QV_RECT m_rcInit;
    CQV_MivoFileEntry* m_pFolder = nullptr;  // not owned
    double m_dScale = 0.5;
    std::string m_RestingInfo;
};

// The design page's pane: the grid and the list form of the folder, the switch
// between them, and the scroll bar the grid sets.
class CQV_MivoMyLibraryThumbView_MyLibrary : public CQV_MivoMyLibraryThumbView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryThumbView_MyLib_NSViewController";
    static constexpr const char* kItemMenu = "IDR_CMENU_SVG_THUMB";
    static constexpr const char* kFavoritesMenu = "IDR_CMENU_SVG_THUMB_FAVORITES";

    explicit CQV_MivoMyLibraryThumbView_MyLibrary(CQV_MivoMyLibraryViewUI* pOwner);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    void SetFolder(CQV_MivoFileEntry* pFolder) override;
    // More entries of the folder shown arrived (last: the folder is whole); the grid
    // stays where it is scrolled.
    void FolderGrew(bool last = true);
    // Entries were changed in place (their files changed on the disk): when the folder
    // shown lists one, its pictures and rows are made again where it is scrolled; a
    // bundle among them (its parts replaced) makes the folder shown laid out afresh.
    void EntriesChanged(const std::vector<CQV_MivoFileEntry*>& entries);
    CQV_MivoControlMyLibraryThumbnails* GetThumbnails() override;
    // The grid's vertical scroll position in pixels.
    int64_t GetScrollPos() override { return m_Grid.GetScrollPos(); }
    void ScrollTo(int64_t y) override { m_Grid.ScrollTo(long(y)); }
    void GetContentSize(int64_t* pWidth, int64_t* pHeight) override;
    // A design or SVG drawing goes onto the mat, a project opens: the page decides.
    void OpenEntry(CQV_MivoFileEntry* pEntry) override;

    // The list, its rows brought up to date first.
    CQV_MivoControlMyLibraryThumbListView& GetList()
    {
        CatchUpList();
        return m_List;
    }
    CQV_MivoControlMyLibraryThumbnails_MyLibrary& GetGrid() { return m_Grid; }
    // 0 the list shows, 1 the grid.
    int64_t GetShownForm() const { return m_nShownForm; }
    // Whether the hidden list's rows wait to be made (for the folder shown or a later state of it).
    bool IsListBehind() const { return m_bListBehind; }

protected:
    void SetScale(double scale) override;

private:
    void ShowForm(int64_t form);

    CQV_MivoControlMyLibraryThumbListView m_List;
    CQV_MivoControlMyLibraryThumbnails_MyLibrary m_Grid;
    // When the grid was last laid out for a folder that is still filling.
    std::chrono::steady_clock::time_point m_GridGrown;
    CQV_ControlSlider m_ScrollBar;
    CQV_ControlSegmentedView m_ViewSwitch;
    CQV_ControlStaticText m_Note;
    int64_t m_nShownForm = 0;
    // Makes the hidden list's rows again when they show an earlier state of the folder.
    void CatchUpList();
    bool m_bListBehind = false;  // the hidden list shows an earlier state of a folder still filling
};
