#pragma once
// The grids and the list of the My Patterns window's pages. They draw, scroll and hover
// as the My Canvas grid does; a press chooses the pattern under it, and neither the
// grids nor the list open an entry menu: the pattern pages have no handlers for
// renaming, moving or tagging patterns, and the design library's would act on its own
// folders.

#include <cstdint>

#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"
#include "app/library/CQV_MivoControlMyLibraryTree.h"

class CQV_MivoFileEntry;
class CQV_MivoMyPatternsViewUI;

// What the pattern grids and the list share: the page they belong to, whose thumbnail
// pane takes the entry chosen.
class CQV_MivoControlMyPatternsThumbView {
public:
    explicit CQV_MivoControlMyPatternsThumbView(CQV_MivoMyPatternsViewUI* pView) : m_pPatternView(pView) {}
    virtual ~CQV_MivoControlMyPatternsThumbView() = default;
    // The pane's ChooseEntry: the info line shows the entry, which becomes the
    // window's pattern (a null entry empties the info line only).
    void ChooseEntry(CQV_MivoFileEntry* pEntry);
    CQV_MivoMyPatternsViewUI* GetPatternView() const { return m_pPatternView; }

protected:
    CQV_MivoMyPatternsViewUI* m_pPatternView;  // not owned
};

// The press handling of the pattern grids.
class CQV_MivoControlMyPatternsThumbnailsUI : public CQV_MivoControlMyPatternsThumbView {
public:
    using CQV_MivoControlMyPatternsThumbView::CQV_MivoControlMyPatternsThumbView;
    // A press on a cell chooses its entry; on a border or an empty place, none.
    void PressEntry(CQV_MivoFileEntry* pEntry) { ChooseEntry(pEntry); }
};

class CQV_MivoControlMyPatternsThumbnails : public CQV_MivoControlMyCanvasThumbnails,
                                            public CQV_MivoControlMyPatternsThumbnailsUI {
public:
    explicit CQV_MivoControlMyPatternsThumbnails(CQV_MivoMyPatternsViewUI* pView);
    // The entry under the point (null on an empty place) is chosen.
    int OnLButtonDown(int64_t x, int64_t y, uint64_t flags) override;
    // A double click and a release do nothing more; a right click opens no menu.
    int OnLButtonDblClk(int64_t, int64_t, uint64_t) override { return 0; }
    int OnLButtonUp(int64_t, int64_t, uint64_t) override { return 0; }
    void OnRightClick(int64_t, int64_t) override {}
    bool ShowContextMenu(CQV_MivoFileEntry*, int64_t, int64_t, void*) override { return false; }
};

// The pattern library page's grid: its view passes drags on as moves.
class CQV_MivoControlMyPatternsThumbnails_MyPatterns : public CQV_MivoControlMyPatternsThumbnails {
public:
    using CQV_MivoControlMyPatternsThumbnails::CQV_MivoControlMyPatternsThumbnails;
    bool Attach(QV_NATIVE_VIEW view) override;
};

// The image page's grid: its view passes on moves without a button only.
class CQV_MivoControlMyPatternsThumbnails_Image : public CQV_MivoControlMyPatternsThumbnails {
public:
    using CQV_MivoControlMyPatternsThumbnails::CQV_MivoControlMyPatternsThumbnails;
    bool Attach(QV_NATIVE_VIEW view) override;
};

// The list form of both pages: a newly selected row is chosen; a right click on a row
// opens no menu.
class CQV_MivoControlMyPatternsThumbListView : public CQV_MivoControlMyCanvasThumbListView,
                                               public CQV_MivoControlMyPatternsThumbView {
public:
    explicit CQV_MivoControlMyPatternsThumbListView(CQV_MivoMyPatternsViewUI* pView);
    void OnRowContextMenu(int64_t, int64_t, int64_t) override {}
    bool ShowContextMenu(CQV_MivoFileEntry*, int64_t, int64_t, void*) override { return false; }
};

// The pattern folders' tree: the design library's folder tree, whose rows show the
// folders' names beside the folder picture and whose folder event tells the pane the
// folder chosen.
class CQV_MivoControlMyPatternsTree : public CQV_MivoControlMyLibraryTree {
public:
    using CQV_MivoControlMyLibraryTree::CQV_MivoControlMyLibraryTree;
};

// The pattern library page's tree ('lvFl').
class CQV_MivoControlMyPatternsTree_MyPatterns : public CQV_MivoControlMyPatternsTree {
public:
    using CQV_MivoControlMyPatternsTree::CQV_MivoControlMyPatternsTree;
};
