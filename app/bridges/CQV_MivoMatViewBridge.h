#pragma once
// The plain C++ side of the mat's native view: what the view asks of the mat
// (its frame surface and its events) and what the mat asks of the view (redraws,
// the visible size, the cursor). No Qt type crosses this header.

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/library/QV_LibraryDrag.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Control.h"

// Modifier flags of the mat's events (the low 16 bits are always clear).
enum : uint64_t {
    QV_MOD_SHIFT = 0x20000,
    QV_MOD_CONTROL = 0x40000,
    QV_MOD_OPTION = 0x80000,
    QV_MOD_COMMAND = 0x100000,
};

// The wheel zooms instead of scrolling with Option (Alt), or with Command (Ctrl) as the
// desktops do: window managers often take Alt with the wheel.
inline bool QV_IsZoomWheel(uint64_t flags) { return (flags & (QV_MOD_OPTION | QV_MOD_COMMAND)) != 0; }

// Key codes of the live key state: Shift, Option and the Space bar.
enum : int { QV_KEY_SHIFT = 56, QV_KEY_OPTION = 58, QV_KEY_SPACE = 49 };

// The live state of the three keys the tools read at the moment of use; the view
// keeps it up to date from its key and modifier events.
void QV_SetLiveKeyDown(int code, bool down);
bool QV_IsLiveKeyDown(int code);
void QV_ClearLiveKeys();


// Edit actions of the view's standard keys.
enum : int { QV_MAT_EDIT_CUT = 1, QV_MAT_EDIT_COPY, QV_MAT_EDIT_PASTE, QV_MAT_EDIT_SELECT_ALL, QV_MAT_EDIT_DESELECT_ALL };

// What the mat paints into during the view's paint: the view's own pixels, y down.
// The visible rectangle is the part of the view that can be seen (the whole view
// unless a scroll view shows only part of it); the mat's frame belongs there.
class CQV_MivoMatPaintTarget {
public:
    virtual ~CQV_MivoMatPaintTarget() = default;
    virtual CQV_Rect<long> GetVisibleRect() const = 0;
    // Shows an image surface with its top left at (x, y); its memory is read in place.
    virtual void DrawSurface(cairo_surface_t* surface, long x, long y) = 0;
    // A 1-pixel line in the target's current colour (black).
    virtual void StrokeLine(double x1, double y1, double x2, double y2) = 0;
};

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
    // The paint of the view: the mat shows its frame and the text cursor.
    virtual void PaintToContext(CQV_MivoMatPaintTarget& target) = 0;
    // The text-cursor timer ticked (every 0.5 s while the cursor is shown).
    virtual void OnViewTextCursorTimer() {}
    // The pointer came into the view: the mat's cursor applies again.
    virtual void OnViewMouseEntered() {}
    // A wheel turn; true when the mat used it (otherwise the scroll view scrolls).
    virtual bool OnViewScrollWheel(double dy, uint64_t flags)
    {
        (void)dy, (void)flags;
        return false;
    }
    virtual bool OnViewEditAction(int action)
    {
        (void)action;
        return false;
    }
    // Drops at a point of the visible area; true when the drop was taken.
    virtual bool OnViewDropFiles(const std::vector<std::string>& paths, long x, long y)
    {
        (void)paths, (void)x, (void)y;
        return false;
    }
    virtual bool OnViewDropItems(const std::vector<uint64_t>& ids, long x, long y)
    {
        (void)ids, (void)x, (void)y;
        return false;
    }
    // A picture as the bytes of a PNG file.
    virtual bool OnViewDropPicture(const std::vector<unsigned char>& png, long x, long y)
    {
        (void)png, (void)x, (void)y;
        return false;
    }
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
    // Whether the view shows the mat's cursor pictures, whose drawn tips the mat's
    // cursor offsets compensate; a view that stands in system cursors has exact hot spots.
    virtual bool DrawsCursorPictures() const { return false; }
    virtual QV_NATIVE_VIEW GetNativeView() = 0;
    // Where the view stands on the screen (pixels); empty while it is in no window.
    virtual QV_RECT GetViewScreenRect() { return QV_RECT(); }
    // Starts (true) or stops the repeating 0.5-second text-cursor timer.
    virtual void ShowTextCursor(bool on) { (void)on; }
};

// The mat's view inside the given parent widget (null: a top-level view), bound to
// the client; the caller owns the result.
CQV_MivoMatViewBridge* QV_CreateMatView(QV_NATIVE_VIEW parent, CQV_MivoMatViewClient* client);
