#pragma once
// The plain C++ side of the mat's native view: what the view asks of the mat
// (its frame surface and its events) and what the mat asks of the view (redraws,
// the visible size, the cursor). No Qt type crosses this header.

#include <cairo.h>
#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Control.h"

// Modifier flags of the mat's events (the low 16 bits are always clear).
enum : uint64_t {
    QV_MOD_SHIFT = 0x20000,
    QV_MOD_CONTROL = 0x40000,
    QV_MOD_OPTION = 0x80000,
    QV_MOD_COMMAND = 0x100000,
};

// Key codes of the live key state: Shift, Option and the Space bar.
enum : int { QV_KEY_SHIFT = 56, QV_KEY_OPTION = 58, QV_KEY_SPACE = 49 };

// The live state of the three keys the tools read at the moment of use; the view
// keeps it up to date from its key and modifier events.
void QV_SetLiveKeyDown(int code, bool down);
bool QV_IsLiveKeyDown(int code);
void QV_ClearLiveKeys();

class CQV_MivoMatViewClient {
public:
    virtual ~CQV_MivoMatViewClient() = default;
    // The frame the view shows, client-sized; null before the first layout.
    virtual cairo_surface_t* GetViewSurface() = 0;
    // Points in view pixels of the visible area; flags as above.
    virtual bool OnViewMouseDown(long x, long y, uint64_t flags, int clicks) = 0;
    virtual bool OnViewMouseUp(long x, long y, uint64_t flags) = 0;
    virtual bool OnViewMouseMove(long x, long y, uint64_t flags) = 0;
    virtual bool OnViewFlagsChanged(uint64_t flags) = 0;
    // ch: the character of the key, or one of the function-key codes (0xF700 up,
    // 0xF701 down, 0xF702 left, 0xF703 right, 0xF728 forward delete).
    virtual bool OnViewKeyDown(unsigned short ch, uint64_t flags) = 0;
    virtual bool OnViewKeyUp(unsigned short ch, uint64_t flags) = 0;
    // A right click, or a left click with the Control (Meta) key: the context menu.
    virtual bool OnViewRightMouseDown(long, long, uint64_t) { return false; }
    virtual void OnViewResized() = 0;
    // The view is going away (its window went first); the client forgets it.
    virtual void OnViewDestroyed() {}
};

class CQV_MivoMatViewBridge {
public:
    virtual ~CQV_MivoMatViewBridge() = default;
    virtual void Redraw() = 0;
    virtual void RedrawRect(const CQV_Rect<long>& r) = 0;
    virtual void GetClientSize(long* w, long* h) = 0;
    // System cursor kinds: 1 arrow, 2 crosshair, 3 open hand, 4 I-beam, 6 resize
    // up-down, 7 resize left-right; 0 leaves the cursor alone.
    virtual void SetCursorKind(int kind) = 0;
    virtual QV_NATIVE_VIEW GetNativeView() = 0;
};

// The mat's view inside the given parent widget (null: a top-level view), bound to
// the client; the caller owns the result.
CQV_MivoMatViewBridge* QV_CreateMatView(QV_NATIVE_VIEW parent, CQV_MivoMatViewClient* client);
