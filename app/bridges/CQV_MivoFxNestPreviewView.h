#pragma once
// The native view of the nesting dialog's preview, as its control sees it: the control draws the
// visible part of the preview into a surface, and the view copies that surface into the visible
// part of its scroll view. Clicks only take the focus.

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoGfxContext;

// What the view needs of its control.
class CQV_MivoFxNestPreviewViewClient {
public:
    virtual ~CQV_MivoFxNestPreviewViewClient() = default;
    // Called before each paint of the view, so the picture follows the scroll position.
    virtual void OnViewDraw() = 0;
    // The picture of the visible area, drawn at its top left; null shows grey.
    virtual CQV_MivoGfxContext* GetViewSurface() const = 0;
};

// Binds the control, which must also be a CQV_MivoFxNestPreviewViewClient, to a view of the
// preview's class (from the dialog's layout) or to a scroll view, which then gets a new view of
// that class as its document. False for any other view, or a control that is bound already.
bool QV_AttachFxNestPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
