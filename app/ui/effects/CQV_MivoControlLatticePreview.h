#pragma once
// The bare bar pattern of the lattice dialog: the bars drawn dark red on white (with
// the inverse flag white on dark blue), centred in the control at real size, one
// document unit per pixel, without fitting; a pattern larger than the control shows
// its middle part. The picture is a cairo surface the view paints.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/QV_PaintedControl.h"

class CQV_MivoLatticeDialog;
class CQV_MivoObject;

class CQV_MivoControlLatticePreview : public CQV_Control, public QV_PaintedControl {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    static constexpr uint32_t kInverseGround = 0x880000;  // packed: red 0, green 0, blue 136
    static constexpr uint64_t kDrawFlags = 30;

    explicit CQV_MivoControlLatticePreview(CQV_MivoLatticeDialog* pDialog) : m_pDialog(pDialog) {}
    ~CQV_MivoControlLatticePreview() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return SetUpContext(); }
    // The view's paint: a control that changed size asks its dialog for a new pattern first.
    void Draw(cairo_t* pContext) override;

    virtual bool SetUpContext();
    virtual void SetObjects(const std::vector<CQV_MivoObject*>* pObjects, bool inverse);
    virtual void Clear();
    virtual void ResizeContext(int64_t width, int64_t height);
    virtual void Invalidate();
    virtual void DrawObjects(bool inverse);
    // Width and height in inches of the list (1 and 1 without a list).
    virtual void GetObjectsSize(double* pWidth, double* pHeight) const;
    // The smallest left and top in inches over the list (0 and 0 without a list).
    virtual void GetObjectsPosition(double* pLeft, double* pTop) const;

    // The size the control has now, in pixels (at least 1 by 1).
    void GetClientSize(int64_t* pWidth, int64_t* pHeight);
    // The size the last pattern was drawn for.
    void GetDrawnSize(int64_t* pWidth, int64_t* pHeight) const
    {
        *pWidth = m_nClientWidth;
        *pHeight = m_nClientHeight;
    }
    CQV_MivoGfxContext& GetContext() { return m_Context; }
    const CQV_Rect<double>& GetDrawnExtent() const { return m_DrawnExtent; }
    CQV_Point<double> GetOffset() const { return m_Offset; }
    double GetZoom() const { return m_fZoom; }

private:
    CQV_MivoGfxContext m_Context;
    int64_t m_nClientWidth = 0;
    int64_t m_nClientHeight = 0;
    int64_t m_nContextWidth = 0;
    int64_t m_nContextHeight = 0;
    const std::vector<CQV_MivoObject*>* m_pObjects = nullptr;  // not owned
    bool m_bInverse = false;
    CQV_Rect<double> m_DrawnExtent;
    double m_fZoom = 1.0;
    CQV_Point<double> m_Offset;
    CQV_MivoLatticeDialog* m_pDialog = nullptr;  // owner
};
