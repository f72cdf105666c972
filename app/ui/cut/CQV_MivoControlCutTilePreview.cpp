#include "app/ui/cut/CQV_MivoControlCutTilePreview.h"

#include <algorithm>

#include "app/bridges/CQV_MivoCutViews.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"

namespace {
constexpr uint32_t kTilePreviewWhite = 0xFFFFFF;
} // namespace

CQV_MivoControlCutTilePreview::~CQV_MivoControlCutTilePreview() = default;

bool CQV_MivoControlCutTilePreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachCutTilesPreviewView(this, view);
}

bool CQV_MivoControlCutTilePreview::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    const bool made = CQV_MivoControlObjectPreview::OnCreate(id, ignored, ownerParam);
    CQV_MivoPage* page = m_pData ? m_pData->GetCurrentPage() : nullptr;
    m_pTiling = page ? &page->m_Tiles : nullptr;
    m_List.SetTilingData(m_pTiling);
    return made;
}

bool CQV_MivoControlCutTilePreview::Paint()
{
    return CQV_MivoControlObjectPreview::Paint();
}

void CQV_MivoControlCutTilePreview::Draw(cairo_t* pContext)
{
    QV_RECT client;
    GetClientRect(&client);
    // A view laid out smaller than it was drawn is drawn again to its new size.
    if (!HasSurface() || long(client.Width()) != m_nWidth || long(client.Height()) != m_nHeight)
        OnResize();
    m_pNativeContext = pContext;
    Paint();
    m_pNativeContext = nullptr;
}

int CQV_MivoControlCutTilePreview::OnMouseDown(int64_t x, int64_t y)
{
    if (!m_bEnable)
        return 0;
    double ix = 0, iy = 0;
    m_List.ViewToDocument(double(x), double(y), &ix, &iy);
    CQV_MivoTilingData_Tile* tile = m_pTiling ? m_pTiling->TileAt(ix, iy) : nullptr;
    if (tile) {
        tile->bActive = !tile->bActive;
        RefreshTiles();
    }
    m_eventTileClicked.Fire(tile);
    return 1;
}

bool CQV_MivoControlCutTilePreview::OnResize()
{
    QV_RECT client;
    GetClientRect(&client);
    const long w = long(client.Width()), h = long(client.Height());
    // The surface grows with the view and never shrinks; the design and the tiles are
    // fitted to the view as it is now, so that none of them lies past its right or
    // bottom edge once the window's layout made it smaller.
    if (w > m_nSurfaceWidth || h > m_nSurfaceHeight || !HasSurface()) {
        m_nSurfaceWidth = std::max(w, m_nSurfaceWidth);
        m_nSurfaceHeight = std::max(h, m_nSurfaceHeight);
        CreateSurface(m_nSurfaceWidth, m_nSurfaceHeight);
    }
    if (!HasSurface())
        return false;
    m_nWidth = w;
    m_nHeight = h;
    m_ClientRect = CQV_Rect<long>(0, 0, w, h);
    m_Surface.Clear(kTilePreviewWhite);
    m_Surface.SetLineWidth(1.0);
    DrawGrid();
    DrawObjects(m_nDrawFlags);
    // The tiles at once, so that a resized preview never shows the design alone.
    DrawOverlay();
    return true;
}

void CQV_MivoControlCutTilePreview::CreateSurface(long width, long height)
{
    CQV_MivoControlObjectPreview::CreateSurface(width, height);
    m_Cache.Create(std::max(1L, width), std::max(1L, height), QV_GFX_KIND_VIEW_RGB);
}

void CQV_MivoControlCutTilePreview::DrawObjects(long flags)
{
    CQV_MivoControlObjectPreview::DrawObjects(flags);
    ++m_nDesignDraws;
    if (m_Cache.GetCairo() && HasSurface())
        m_Surface.DrawContext(m_Cache, 0, 0);
}

void CQV_MivoControlCutTilePreview::DrawOverlay()
{
    if (HasSurface())
        m_List.DrawTiles(m_Surface);
}

void CQV_MivoControlCutTilePreview::RefreshTiles()
{
    if (!HasSurface())
        return;
    if (m_Cache.GetCairo())
        m_Cache.DrawContext(m_Surface, 0, 0);
    DrawOverlay();
    Refresh();
}
