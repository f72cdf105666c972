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
#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"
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
class CQV_MivoShapeList;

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

// The glyphs of one font in the library grid's cells: only the visible rows are
// rendered, each glyph built when its cell first shows. A press types the glyph; there
// is no selection, no drag and no hover timer.
class CQV_MivoControlMyLibraryThumbnails_Fonts : public CQV_MivoControlMyLibraryThumbnails {
public:
    CQV_MivoControlMyLibraryThumbnails_Fonts(CQV_MivoMyLibraryViewUI* pOwner, CQV_MivoMyLibraryThumbView_Fonts* pPane)
        : CQV_MivoControlMyLibraryThumbnails(pOwner), m_pPane(pPane)
    {
    }
    ~CQV_MivoControlMyLibraryThumbnails_Fonts() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    // The font entry shown (a row entry of the font list); null for none.
    CQV_MivoFileEntryFolderFont* GetFontFolder() const;
    // Renders the glyphs of the visible rows into the strip; nothing when the range
    // is the one rendered last, unless forced.
    void RenderFontStrip(bool force) override;
    CQV_MivoObject* GetGlyph(long index);

    bool OnLButtonDown(long x, long y, uint64_t modifiers) override;
    bool OnLButtonDblClk(long, long, uint64_t) override { return false; }
    bool OnLButtonUp(long, long, uint64_t) override { return false; }
    bool OnMouseMove(long x, long y, uint64_t modifiers) override;

    CQV_MivoObject* GetHoverGlyph() const { return m_pHoverGlyph; }
    // Renders that drew cells, for the page's own checks.
    int64_t m_nRenders = 0;

protected:
    // The glyph count: an upper bound until every glyph has been seen.
    long EntryCount() override;
    void ForgetPointedEntries() override;

    // Where the glyph goes in its cell: at the font's one scale (its first glyphs' largest
    // side fills most of a cell), centred; one larger than the cell is fitted into it.
    // Empty for a glyph without extent.
    CQV_Rect<long> GlyphPlace(CQV_MivoShapeList* glyphs, CQV_MivoObject* glyph);

private:
    CQV_MivoShapeList* LoadGlyphs();

    CQV_MivoMyLibraryThumbView_Fonts* m_pPane;
    // The largest side of the first glyphs of the list last measured (inches).
    const CQV_MivoShapeList* m_pMeasuredGlyphs = nullptr;
    double m_dGlyphReference = 0;
    // The glyph under the mouse; the glyph grid's counterpart of m_pHoverEntry.
    CQV_MivoObject* m_pHoverGlyph = nullptr;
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
    void ScrollTo(int64_t y) override { m_Grid.ScrollTo(long(y)); }
    CQV_MivoControlMyLibraryThumbnails* GetThumbnails() override;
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

    CQV_MivoMyLibraryView_Fonts(CQV_MivoMyLibraryDialog* pDialog, CQV_MivoWorkspaceHost* pWorkspace, const char* pTitle);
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
