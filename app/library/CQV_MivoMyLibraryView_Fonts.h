#pragma once
// The font page of the library window: on the left a choice of font list (all,
// favourites, the document's, or list 0 from a first letter), the favourite button
// and the fonts with a sample of each; on the right the chosen font's glyphs. A row
// puts its font on the selected texts; a glyph is typed into the selected text.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoFontPreviewList.h"
#include "app/library/CQV_MivoControlMyLibraryTree.h"
#include "app/library/CQV_MivoFileEntryFolder.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "app/library/CQV_MivoMyLibraryTreeView.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlSlider.h"
#include "toolkit/ui/CQV_ControlStaticText.h"

class CQV_MivoFontList;
class CQV_MivoFontRef;
class CQV_MivoLibraryHost;
class CQV_MivoMyLibraryManager_Fonts;
class CQV_MivoMyLibraryThumbView_Fonts;
class CQV_MivoMyLibraryTreeView_Fonts;
class CQV_MivoMyLibraryView_Fonts;
class CQV_MivoObject;

// The font pane's folder tree: no view shows it.
class CQV_MivoControlMyLibraryTree_Fonts : public CQV_MivoControlMyLibraryTree {};

// The fonts of one list, one row each: the name, and a sample drawn when the row is shown.
class CQV_MivoControlMyLibraryListView_Fonts : public CQV_ControlListView {
public:
    static constexpr size_t kMaxNameBytes = 255;
    static constexpr int64_t kSampleWidth = 280;
    static constexpr int64_t kSampleHeight = 28;

    explicit CQV_MivoControlMyLibraryListView_Fonts(CQV_MivoMyLibraryTreeView_Fonts* pOwner) : m_pOwner(pOwner) {}
    ~CQV_MivoControlMyLibraryListView_Fonts() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool DeleteAllItems() override;

    void InsertColumns();
    void Fill(const std::vector<CQV_MivoFontRef*>& fonts);
    CQV_MivoFileEntryFolderFont* GetRowEntry(int64_t row) const;
    // The row's sample into the context; false when the row has no preview entry.
    bool DrawPreview(int64_t row, cairo_t* pContext, const int64_t rect[4]);

    // How many samples were drawn: rows are drawn only once shown.
    int64_t m_nPreviewsDrawn = 0;

private:
    CQV_MivoMyLibraryTreeView_Fonts* m_pOwner;
    std::vector<std::unique_ptr<CQV_MivoFileEntryFolderFont>> m_Entries;
    CQV_MivoFontPreviewList m_Previews;
};

// The left pane of the font page.
class CQV_MivoMyLibraryTreeView_Fonts : public CQV_MivoMyLibraryTreeView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryTreeView_Fonts_NSViewController";
    static constexpr const char* kFavoriteImage = "addfavorite.icns";
    static constexpr const char* kRemoveFavoriteImage = "addfavorite2.icns";
    // The list choice: the three font lists, then "A" to "Z".
    static constexpr int64_t kFirstLetterChoice = 3;

    explicit CQV_MivoMyLibraryTreeView_Fonts(CQV_MivoMyLibraryView_Fonts* pOwner);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnSize(int64_t width, int64_t height) override;
    void DeleteFolders() override;
    CQV_MivoControlMyLibraryTree* GetTreeControl() override { return &m_FontTree; }

    void OnFontChosen();
    void OnListChoice();
    void OnFavoriteButton();
    void SetFontList(int64_t n);
    int64_t GetFontList() const { return m_nFontList; }

    CQV_MivoControlMyLibraryListView_Fonts& GetList() { return m_List; }
    CQV_ControlDropList& GetListChoice() { return m_ListChoice; }
    const std::string& GetFavoriteImage() const { return m_strFavoriteImage; }
    CQV_MivoMyLibraryView_Fonts* GetFontsOwner() const { return m_pFontsOwner; }

private:
    void OnListEvent(CQV_ControlListView* pList);
    void SetFavoriteImage(const char* pImage);

    CQV_MivoMyLibraryView_Fonts* m_pFontsOwner;
    CQV_MivoControlMyLibraryListView_Fonts m_List;
    CQV_MivoControlMyLibraryTree_Fonts m_FontTree;
    CQV_ControlDropList m_ListChoice;
    CQV_ControlButton m_FavoriteButton;
    int64_t m_nFontList = 0;
    std::string m_strFavoriteImage = kFavoriteImage;
};

// The glyphs of one font in cells; only the visible rows are rendered, each glyph
// built when its cell first shows.
class CQV_MivoControlMyLibraryThumbnails_Fonts : public CQV_Control {
public:
    static constexpr int64_t kCell = 100;
    static constexpr uint32_t kBackground = 0xffdddddd;

    explicit CQV_MivoControlMyLibraryThumbnails_Fonts(CQV_MivoMyLibraryThumbView_Fonts* pOwner) : m_pOwner(pOwner) {}
    ~CQV_MivoControlMyLibraryThumbnails_Fonts() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    void SetFolder(CQV_MivoFileEntryFolderFont* pFolder);
    CQV_MivoFileEntryFolderFont* GetFolder() const { return m_pFolder; }
    void SetScale(double scale);
    double GetScale() const { return m_dZoom; }
    // Renders the cells of the visible rows into the strip; nothing when the range
    // is the one rendered last, unless forced.
    int RenderFontStrip(bool force);
    // The cell index under a view point (y without the scroll offset); -1 off the
    // grid and within 4 pixels of a cell's border.
    int64_t FindEntry(int64_t x, int64_t y, int64_t* pCellLeft, int64_t* pCellTop);
    CQV_MivoObject* GetGlyph(int64_t index);

    int OnLButtonDown(int64_t x, int64_t y);
    int OnLButtonDblClk(int64_t, int64_t) { return 0; }
    int OnLButtonUp(int64_t, int64_t) { return 0; }
    int OnMouseMove(int64_t x, int64_t y);
    // The visible part: the strip's cells at the cell size, and the hovered glyph.
    void OnDraw(cairo_t* pContext, int64_t width, int64_t height);

    // What the native view reports: its visible size and its scroll position.
    void SetVisibleSize(int64_t width, int64_t height);
    void ScrollTo(int64_t y);
    int64_t GetScrollPos() const { return m_nScrollY; }
    int64_t GetVisibleWidth() const { return m_nVisibleWidth; }
    int64_t GetVisibleHeight() const { return m_nVisibleHeight; }
    // Rows of the whole font at the cell size.
    int64_t GetContentHeight();
    int64_t GetColumns() const;
    int64_t GetCellSize() const { return int64_t(kCell * m_dZoom); }

    int64_t m_nStripFirst = 0;
    int64_t m_nStripColumns = 0;
    int64_t m_nStripRows = 0;
    int64_t m_nStripCount = 0;
    int64_t m_nStripLast = 0;
    int64_t m_nMode = 0;
    int64_t m_nHoverTicks = 0;
    int64_t m_nHoverIndex = -1;
    int64_t m_ptHover[2] = {0, 0};
    int64_t m_ptMouse[2] = {0, 0};
    bool m_bHitBundlePart = false;
    CQV_MivoObject* m_pHoverGlyph = nullptr;
    // Renders that drew cells, for the page's own checks.
    int64_t m_nRenders = 0;
    CQV_MivoGfxContext m_Strip;

private:
    void Changed();

    CQV_MivoMyLibraryThumbView_Fonts* m_pOwner;
    CQV_MivoFileEntryFolderFont* m_pFolder = nullptr;  // a row entry of the font list
    double m_dZoom = 1.0;
    int64_t m_nVisibleWidth = 0;
    int64_t m_nVisibleHeight = 0;
    int64_t m_nScrollY = 0;
    CQV_MivoGfxContext m_Cell;
};

// The right pane of the font page: the chosen font's name and its glyphs.
class CQV_MivoMyLibraryThumbView_Fonts : public CQV_MivoMyLibraryThumbView {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryThumbView_Fonts_NSViewController";

    explicit CQV_MivoMyLibraryThumbView_Fonts(CQV_MivoMyLibraryView_Fonts* pOwner);

    bool OnInitDialog() override;
    void SetFolder(CQV_MivoFileEntry* pFolder) override;
    void Clear() override { SetFolder(nullptr); }
    int64_t GetScrollPos() override { return m_Grid.GetScrollPos(); }
    void ScrollTo(int64_t y) override { m_Grid.ScrollTo(y); }
    // The glyph grid is a grid of its own kind.
    CQV_MivoControlMyLibraryThumbnails* GetThumbnails() override { return nullptr; }
    // A glyph clicked in the grid is typed; null is ignored.
    void PlaceObject(CQV_MivoObject* pGlyph) override;

    CQV_MivoControlMyLibraryThumbnails_Fonts& GetGrid() { return m_Grid; }
    CQV_MivoLibraryHost* GetHost() const;
    CQV_MivoLibraryContext* GetLibraryContext() const;

protected:
    void SetScale(double scale) override;

private:
    CQV_MivoMyLibraryView_Fonts* m_pFontsOwner;
    CQV_MivoControlMyLibraryThumbnails_Fonts m_Grid;
};

class CQV_MivoMyLibraryView_Fonts : public CQV_MivoMyLibraryViewUI {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoMyLibraryView_Fonts_NSViewController";
    static constexpr int64_t kFontTreeWidth = 380;

    CQV_MivoMyLibraryView_Fonts(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceUI* pWorkspace, const char* pTitle);
    ~CQV_MivoMyLibraryView_Fonts() override;

    bool OnInitDialog() override;
    CQV_MivoMyLibraryTreeView* GetTreeView() override { return &m_TreePane; }
    CQV_MivoMyLibraryThumbView* GetThumbView() override { return &m_ThumbPane; }
    CQV_MivoMyLibraryManager* GetManager() override;
    // Empties the grid, the list and the pane's folders, reads the fonts again and
    // fills the list from the list shown.
    bool Reload() override;
    bool Unload() override;
    void ShowFont(CQV_MivoFileEntryFolderFont* pEntry);
    // The font at the list's selected row becomes or stops being a favourite.
    void AddFavoriteFont();
    void RemoveFavoriteFont();

    void SetHost(CQV_MivoLibraryHost* pHost) { m_pHost = pHost; }
    CQV_MivoLibraryHost* GetHost() const { return m_pHost; }
    void SetFontManager(CQV_MivoMyLibraryManager_Fonts* pManager) { m_pManager = pManager; }
    CQV_MivoFontList* GetFontListSource() const;
    CQV_MivoMyLibraryTreeView_Fonts& GetFontTreePane() { return m_TreePane; }
    CQV_MivoMyLibraryThumbView_Fonts& GetFontThumbPane() { return m_ThumbPane; }

private:
    CQV_MivoFontRef* SelectedFont() const;

    CQV_MivoMyLibraryTreeView_Fonts m_TreePane;
    CQV_MivoMyLibraryThumbView_Fonts m_ThumbPane;
    CQV_MivoLibraryHost* m_pHost = nullptr;
    CQV_MivoMyLibraryManager_Fonts* m_pManager = nullptr;
};
