#pragma once
// The weeding box's interactive picture: the objects and the box fitted into the view
// over a light grid. A release adds a weed line of the current tool where it happens;
// a press on a line takes it away, so that releasing elsewhere moves it. Nothing opens
// the weeding window yet, so this control is used on its own.

#include <cstdint>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPreview.h"
#include "toolkit/ui/QV_Cursor.h"

class CQV_MivoObject;
class CQV_MivoObjectWeedBox;

// What the preview needs of its weeding window: the current tool, 0 to 7, set by the
// window's eight tool buttons.
class CQV_MivoWeedDialog {
public:
    // Tools 0-3 add horizontal lines, 4-7 vertical ones, of the kinds normal, invert,
    // detail and short.
    static int KindOfTool(int tool);
    static bool IsHorizontalTool(int tool) { return tool >= 0 && tool < 4; }
    // The tool a button tag ('bWnh' ... 'bWsv') stands for, or -1.
    static int ToolOfButton(uint64_t tag);

    int GetTool() const { return m_nTool; }
    void SetTool(int tool)
    {
        if (tool >= 0 && tool < 8)
            m_nTool = tool;
    }

private:
    int m_nTool = 0;
};

class CQV_MivoControlWeedPreview : public CQV_MivoControlObjectPreview {
public:
    enum { kIdle = 0, kPressed = 1, kLineTaken = 2, kOverHorizontal = 3, kOverVertical = 4 };

    explicit CQV_MivoControlWeedPreview(CQV_MivoWeedDialog* pDialog) : m_pDialog(pDialog) {}
    ~CQV_MivoControlWeedPreview() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    // The objects and the box to draw (the caller's); nulls empty the picture.
    virtual void SetObjects(const std::vector<CQV_MivoObject*>* pObjects, CQV_MivoObjectWeedBox* pBox, long flags);
    // The drawing again with the stored objects, and a redraw of the view.
    void Refresh() override;
    // The drawing again without asking the view to redraw.
    void RedrawAll();
    void DrawObjects(long flags) override;
    // The view's paint: the picture, then the guide line while the button is down.
    void DrawIntoCGContext(cairo_t* pContext);
    void Draw(cairo_t* pContext) override { DrawIntoCGContext(pContext); }
    using CQV_MivoControlObjectPreview::Draw;
    // Takes every line away; nothing without a box.
    void ClearLines();

    // View points, y down.
    void OnMouseDown(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseUp(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseDragged(int64_t x, int64_t y, uint64_t flags) override;
    void OnMouseMoved(int64_t x, int64_t y) override;
    // The move handling: true when the pointer is over a line (the cursor shows which).
    bool OnMouseMove(int64_t x, int64_t y);

    int GetState() const { return m_nState; }
    const QV_CURSOR& GetCursorNS() const { return m_CursorNS; }
    const QV_CURSOR& GetCursorWE() const { return m_CursorWE; }

private:
    void DrawAll(long flags);

    CQV_MivoWeedDialog* m_pDialog;               // owner
    CQV_MivoObjectWeedBox* m_pBox = nullptr;     // not owned
    std::vector<CQV_MivoObject*> m_Drawn;        // the objects, then the box
    int m_nState = kIdle;
    int64_t m_PointerX = 0, m_PointerY = 0;
    QV_CURSOR m_CursorWE;
    QV_CURSOR m_CursorNS;
};
