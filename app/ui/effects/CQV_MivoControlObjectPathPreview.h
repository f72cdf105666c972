#pragma once
// The outline of the objects of the path details dialog with one path command
// drawn in red over it. A copy of the full rendering is kept, so that a new
// highlight repaints from the copy instead of drawing every object again.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObjectPreview.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoObject;
class CQV_MivoPathCommand;

class CQV_MivoControlObjectPathPreview : public CQV_Control, public QV_PaintedControl {
public:
    CQV_MivoControlObjectPathPreview() = default;
    ~CQV_MivoControlObjectPathPreview() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // The view's paint: a control whose size changed draws anew first.
    void Draw(cairo_t* pContext) override;

    virtual bool Paint();
    virtual int IsObjectPreview() const { return 0; }
    // Appends the objects (hidden ones skipped) and draws them; null empties the list.
    virtual bool SetObjects(const std::vector<CQV_MivoObject*>* pObjects);
    virtual void DrawGrid();
    virtual void DrawObjects(int flags);

    // Draws anew at the client size; the surfaces only ever grow.
    void OnResize();
    // After the owner's window changed size.
    void Relayout();
    // The command in red over the last full rendering; null does nothing.
    void HighlightCommand(const CQV_MivoPathCommand* pCommand);

    CQV_MivoGfxContext& GetSurface() { return m_Surface; }
    long GetSurfaceWidth() const { return m_nWidth; }
    long GetSurfaceHeight() const { return m_nHeight; }
    const CQV_MivoObjectPreview& GetList() const { return m_List; }

private:
    cairo_t* m_pNativeContext = nullptr;  // during a paint only
    CQV_MivoGfxContext m_Surface;
    CQV_MivoGfxContext m_Backing;  // the last full rendering, without a highlight
    long m_nWidth = 0;
    long m_nHeight = 0;
    CQV_Rect<long> m_ClientRect{0, 0, 0, 0};
    CQV_MivoObjectPreview m_List;
    const std::vector<CQV_MivoObject*>* m_pObjects = nullptr;  // the caller's, not owned
    [[maybe_unused]] double m_Work[12] = {};
};
