#pragma once
// The native views of the auto-trace dialog's two drawn controls, the trace preview
// and the palette, as their controls see them: each control draws into a back
// surface, and its view copies that surface into the visible part of the scroll
// view and hands the mouse back to it.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoGfxContext;

// What the views need of their control.
class CQV_MivoAutotraceViewClient {
public:
    virtual ~CQV_MivoAutotraceViewClient() = default;
    // The picture of the visible area, drawn at its top left; null shows white.
    virtual CQV_MivoGfxContext* GetViewSurface() const = 0;
    // Positions in the visible area's coordinates (the scroll position taken off).
    virtual void OnViewMouseDown(int64_t x, int64_t y) = 0;
    virtual void OnViewMouseMove(int64_t, int64_t) {}
    // The same with the Shift key's state, for controls that move finer with it.
    virtual void OnViewMouseMoveShift(int64_t x, int64_t y, bool) { OnViewMouseMove(x, y); }
    virtual void OnViewMouseUp(int64_t, int64_t) {}
    // What the views call: the same with the keyboard modifiers (Shift 1 << 17,
    // Control 1 << 18, Option 1 << 19, Command 1 << 20); by default the hooks above.
    virtual void OnViewMouseDownFlags(int64_t x, int64_t y, uint64_t) { OnViewMouseDown(x, y); }
    virtual void OnViewMouseMoveFlags(int64_t x, int64_t y, uint64_t flags)
    {
        OnViewMouseMoveShift(x, y, (flags & (uint64_t(1) << 17)) != 0);
    }
    virtual void OnViewMouseUpFlags(int64_t x, int64_t y, uint64_t) { OnViewMouseUp(x, y); }
    // The view's new size, for controls that draw at the view's own size.
    virtual void OnViewResized(int64_t, int64_t) {}
};

// Binds the control, which must also be a CQV_MivoAutotraceViewClient, to its view
// through a bridge the control owns. The view given is either a view of the
// matching class (from a dialog layout) or the scroll view that is to show the
// control, in which case a new view of that class becomes its document. False for
// any other view, or a control that is bound already.
bool QV_AttachAutotracePreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
bool QV_AttachAutotracePaletteView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// The scan-and-cut preview: a view of its class from a layout, or a new one in the
// scroll view given.
bool QV_AttachScanCutPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// The scan-and-cut magnifier: only a view of its class from a layout.
bool QV_AttachScanCutZoomView(CQV_Control* pControl, QV_NATIVE_VIEW view);

// Sets the tool tip of a bound control's view; false for a control without one.
bool QV_SetControlToolTip(CQV_Control* pControl, const char* pText);
