#pragma once
// The list form of a library folder: one row per file with its picture, title,
// category, artist, type and date. Pictures are drawn off the GUI thread, and only
// for the rows the view shows: a row's picture is asked for when the view first
// draws it and set when it comes back, if the row still shows that file.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryThumbView.h"
#include "app/library/CQV_MivoThumbPicturePool.h"
#include "toolkit/ui/CQV_ControlListView.h"

class CQV_MivoMyLibraryThumbView;

class CQV_MivoControlMyLibraryThumbListView : public CQV_ControlListView, public CQV_MivoControlMyLibraryThumbView {
public:
    static constexpr size_t kMostTitleChars = 127;

    CQV_MivoControlMyLibraryThumbListView(CQV_MivoMyLibraryViewUI* pOwner, CQV_MivoMyLibraryThumbView* pPane);
    ~CQV_MivoControlMyLibraryThumbListView() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    // The five columns, titled by their texts.
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    bool SetFolder(CQV_MivoFileEntry* pFolder) override;
    QV_NATIVE_VIEW GetMenuView() override { return GetNativeView(); }
    // The context menu of the row's entry.
    bool ShowContextMenuForRow(int64_t row, int64_t x, int64_t y, void* pEvent);
    // The row was chosen (double click or Return): the pane opens its entry.
    void OnActivatedRow(int64_t row);
    // The view is about to draw the row: its picture is asked for once.
    void WantIcon(int64_t row);
    // The view shows the rows first to last now: pictures still queued for other rows
    // are dropped (and asked for again should those rows come back into sight).
    void OnRowsInSight(int64_t first, int64_t last);
    // Whether the pane shows the list. A hidden list keeps its rows but its view shows
    // them (and sorts them, a cost that follows the folder's size) only once shown.
    void SetShown(bool shown);
    // The row whose cells the view keeps at that address; -1 for none.
    int64_t RowOfData(const LV_ROW_DATA* pRow) const { return pRow ? pRow->number - 1 : -1; }

    // Pictures drawn by the workers so far, and those in the queue.
    int64_t GetPicturesMade() const { return m_Pictures.GetMade(); }
    long GetPendingPictures() const { return m_Pictures.GetPending(); }
    int64_t GetIconsAsked() const { return m_Pictures.GetAsked(); }
    int64_t GetIconsSet() const { return m_nSet; }

    long m_nIconSize = 32;

private:
    // The row's icon from the entry's 100-pixel picture (still the cache's).
    void SetIcon(int64_t row, cairo_surface_t* pPicture);

    CQV_MivoMyLibraryThumbView* m_pPane;
    bool m_bShown = true;
    bool m_bViewStale = false;  // the view does not show the rows yet
    int64_t m_nSet = 0;
    CQV_MivoThumbRowPictures m_Pictures;
};
