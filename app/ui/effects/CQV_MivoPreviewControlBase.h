#pragma once
// What the picture preview and the object preview share: an off-screen surface of
// the control's client size, drawn when content or size changes and copied into
// the view when it paints.

#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoPreviewControlBase : public CQV_Control, public QV_PaintedControl {
public:
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // Only recorded: the picture is shown the same either way.
    void Enable(bool enable) override { m_bEnable = enable; }
    // The view's paint: a control whose size changed draws anew first.
    void Draw(cairo_t* pContext) override;

    virtual bool IsPreview() const { return true; }
    virtual bool ResetSurface();
    virtual bool Paint();
    // View pixels; the tile previews answer them.
    virtual int OnMouseDown(int64_t, int64_t) { return 0; }
    virtual int OnMouseUp(int64_t, int64_t) { return 0; }
    virtual int OnMouseDrag(int64_t, int64_t) { return 0; }
    virtual void ClearAndRefresh();
    virtual void OnOwnerResized() {}
    virtual bool HasSurface() const;
    virtual bool OnResize() = 0;
    virtual void CreateSurface(long width, long height);
    virtual void Refresh();
    virtual void DrawContent() {}
    virtual void DrawGrid() = 0;
    virtual void OnAfterDraw() {}

    CQV_MivoGfxContext& GetSurface() { return m_Surface; }
    long GetSurfaceWidth() const { return m_nWidth; }
    long GetSurfaceHeight() const { return m_nHeight; }

protected:
    // Takes the client size, re-creating the surface when it differs; true when it did.
    bool MatchClientSize();

    CQV_MivoGfxContext m_Surface;
    long m_nWidth = 0;
    long m_nHeight = 0;
    CQV_Rect<long> m_ClientRect{0, 0, 0, 0};
    cairo_t* m_pNativeContext = nullptr;  // during a paint only
    bool m_bEnable = true;
};
