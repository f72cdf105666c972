#pragma once
// The cut window's tile preview: the page's design with its tiles over it. A press on
// a tile switches it on or off. The design is drawn once into a cache; changes of the
// tiles copy the cache back and draw only the tiles again.

#include <cstdint>

#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

class CQV_MivoData;
class CQV_MivoTilingData;
class CQV_MivoTilingData_Tile;

class CQV_MivoControlCutTilePreview : public CQV_MivoControlObjectPreview {
public:
    explicit CQV_MivoControlCutTilePreview(CQV_MivoData* pData) : m_pData(pData) {}
    ~CQV_MivoControlCutTilePreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    // The base's set-up, then the current page's layout is taken and handed to the list.
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    bool Paint() override;
    // The view's paint: the design is drawn again only when the view outgrew the surface.
    void Draw(cairo_t* pContext) override;
    using CQV_MivoControlObjectPreview::Draw;
    // View pixels; ignored while disabled. Fires the tile-clicked event every time.
    int OnMouseDown(int64_t x, int64_t y) override;
    void OnMouseDown(int64_t x, int64_t y, uint64_t) override { OnMouseDown(x, y); }
    // A new size: the surface grows when needed and the design is drawn again.
    bool OnResize() override;
    void CreateSurface(long width, long height) override;
    void DrawObjects(long flags) override;
    void OnAfterDraw() override { DrawOverlay(); }
    virtual void DrawOverlay();
    // The cached design back onto the surface, the tiles over it, and a redraw.
    void RefreshTiles();

    CQV_MivoTilingData* GetTilingData() const { return m_pTiling; }
    // How often the design itself was drawn; a change of the tiles leaves it alone.
    int GetDesignDrawCount() const { return m_nDesignDraws; }

    TQV_Event<CQV_MivoTilingData_Tile*> m_eventTileClicked;

private:
    CQV_MivoGfxContext m_Cache;
    CQV_MivoData* m_pData;                  // not owned
    CQV_MivoTilingData* m_pTiling = nullptr; // the page's, not owned
    int m_nDesignDraws = 0;
    long m_nSurfaceWidth = 0, m_nSurfaceHeight = 0;  // the surface's size, at least the view's
};
