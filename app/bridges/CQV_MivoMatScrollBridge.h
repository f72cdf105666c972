#pragma once
// The plain C++ side of the mat's scroll view: what the scroll view asks of its
// control (the content size, the user's scrolling, wheel and pinch input) and what
// the control asks of the scroll view. No Qt type crosses this header.
//
// The mat draws only its visible part: the scroll view never moves the mat's view,
// its bars only stand for the position inside a document as large as the mat's
// content (or the clip area, when that is larger).

#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoMatScrollClient {
public:
    virtual ~CQV_MivoMatScrollClient() = default;
    // The mat's content size in view pixels.
    virtual void GetMatContentSize(long* w, long* h) = 0;
    // The user moved a bar (or the keyboard did); not called for ScrollTo.
    virtual void OnClipScrolled(long x, long y) = 0;
    // A wheel or trackpad scroll over the clip area: pixel deltas when the device
    // gives them, else the wheel's angle in eighths of a degree; lines is the
    // desktop's lines per notch; flags as the mat's modifier flags.
    virtual void OnWheel(long pixelDx, long pixelDy, long angleDx, long angleDy, int lines, uint64_t flags) = 0;
    // A pinch: magnification delta (0.1 = 10 % larger) at a point of the clip area.
    virtual void OnMagnify(double magnification, long x, long y) = 0;
    // The view is going away with its window; the client forgets it.
    virtual void OnScrollViewDestroyed() {}
};

class CQV_MivoMatScrollBridge {
public:
    virtual ~CQV_MivoMatScrollBridge() = default;
    // Null: the client is going away before the view.
    virtual void SetClient(CQV_MivoMatScrollClient* client) = 0;
    // Places the scroll view (left, top, right, bottom in its parent), then sizes the document.
    virtual void SetRect(const CQV_Rect<long>& r) = 0;
    // The clip area's frame in the scroll view as left, top, right, bottom.
    virtual void GetClipFrame(CQV_Rect<long>* r) = 0;
    // Document size minus clip size, each at least 0.
    virtual void GetScrollMax(long* w, long* h) = 0;
    // Moves the bars there (clamped to the maximum) without reporting it back.
    virtual void ScrollTo(long x, long y) = 0;
    virtual void GetScrollPosition(long* x, long* y) = 0;
    // The document takes the larger of the clip size and the content size.
    virtual void UpdateDocumentSize() = 0;
    // The view inside which the mat's own view goes (it fills the clip area).
    virtual QV_NATIVE_VIEW GetDocumentView() = 0;
    virtual QV_NATIVE_VIEW GetNativeView() = 0;
};

// Binds the scroll view of a layout (the widget tagged 'uPgs') to the client; when
// the given view is not a mat scroll view, a new one is made inside it. The caller
// owns the bridge (the view belongs to the widget tree); null without a view.
CQV_MivoMatScrollBridge* QV_AttachMatScrollView(QV_NATIVE_VIEW view, CQV_MivoMatScrollClient* client);
// Lets layout files name the mat scroll view's class.
void QV_RegisterMatScrollViewClass();
