#pragma once
// Shows an already rendered picture shrunk to fit and centred, over a grid. Its
// owner renders the picture: the control asks for a new one through an event
// whenever its size changes.

#include <cstdint>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "app/ui/effects/CQV_MivoPreviewControlBase.h"

class CQV_MivoControlPreview : public CQV_MivoPreviewControlBase {
public:
    CQV_MivoControlPreview() = default;
    ~CQV_MivoControlPreview() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;

    // Shrunk to fit with its aspect kept (never enlarged) and centred over the grid.
    virtual bool ShowImage(const CQV_MivoGfxContext& image);
    // Clears to the grid and asks the owner for a new picture.
    bool OnResize() override;
    void DrawGrid() override;
    virtual void DrawObjects() {}
    virtual void GetScale(double* sx, double* sy) const { *sx = *sy = 1.0; }
    virtual void GetOffset(double* x, double* y) const { *x = *y = 0.0; }

    // Fired with the control after every resize; the owner renders and calls ShowImage.
    TQV_Event<CQV_MivoControlPreview*> m_NeedImageEvent;
};
