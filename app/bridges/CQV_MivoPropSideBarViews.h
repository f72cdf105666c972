#pragma once
// The plain side of the property side bar's native views: the strip, the parent
// views, the mat/properties split bar and the reference-point control draw
// through cairo and take the mouse through a client; the sections' views move
// between group containers, scroll views and windows by the calls below. No Qt
// type crosses this header; views are the toolkit's untyped native views.

#include <cairo.h>

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_Dialog;

// What a side-bar view asks of the plain control behind it. Points are in view
// points, y from the top; flags carry Shift 0x20000, Control 0x40000, Option
// 0x80000 and Command 0x100000 with the low 16 bits clear.
class CQV_MivoPropViewClient {
public:
    virtual ~CQV_MivoPropViewClient() = default;
    virtual void DrawView(cairo_t* pContext, int64_t width, int64_t height) = 0;
    // clicks: 1 for a single press, 2 for the second press of a double click.
    virtual void OnViewMouseDown(int64_t, int64_t, uint64_t, int) {}
    virtual void OnViewMouseDrag(int64_t, int64_t, uint64_t) {}
    virtual void OnViewMouseUp(int64_t, int64_t, uint64_t) {}
    virtual void OnViewMouseMoved(int64_t, int64_t) {}
    virtual void OnViewSizeChanged(int64_t, int64_t) {}
    // The wheel turned by whole notches (positive: toward the user, down the list).
    virtual void OnViewWheel(int64_t) {}
    // A key typed while the view has the focus: its one character; true when handled.
    virtual bool OnViewKeyChar(unsigned short) { return false; }
    // A key the character handler did not take (or one without a character), with
    // its modifier flags; true when handled.
    virtual bool OnViewKeyEvent(unsigned short, uint64_t) { return false; }
};

// The kinds of side-bar view: each has its own class name in layouts.
enum QV_PROP_VIEW_KIND : int {
    kQV_PropViewStrip,    // "CQVNS_MivoPropSideBarNSView": no mouse while disabled
    kQV_PropViewParent,   // "CQVNS_MivoPropParentNSView": tracks moves
    kQV_PropViewSplitBar, // "CQVNS_MivoPropSplitBarNSView": double clicks ignored, drags in window x
    kQV_PropViewPosition, // "CQVNS_MivoControlPropPositionNSView": takes the focus on a press
    kQV_PropViewLayers,   // "CQVNS_MivoLayerNSView": takes the focus on a press
    kQV_PropViewLayerHeader, // "CQVNS_MivoLayerHeaderNSView": drawn only
    kQV_PropViewPageBar,  // "CQVNS_MivoPageBarNSView": the tabs of pages under the mat
};

// Registers the four view classes for layout files; safe to call more than once.
void QV_RegisterPropSideBarViews();
// Whether views can be made at all (the process runs a widget application).
bool QV_CanMakePropViews();
// A new view of the kind inside the parent view (null: no parent), for the
// main window's placeholders; the widget tree owns it.
QV_NATIVE_VIEW QV_NewPropView(QV_PROP_VIEW_KIND kind, QV_NATIVE_VIEW parent);
// Gives the control a bridge over the view and binds the view to the client;
// false when the view is no side-bar view.
bool QV_AttachPropControl(CQV_Control* pControl, QV_NATIVE_VIEW view, CQV_MivoPropViewClient* pClient);
// Unbinds the client from the view, before the client goes.
void QV_ReleasePropView(QV_NATIVE_VIEW view);
// Paints the view again from its client.
void QV_RedrawPropView(QV_NATIVE_VIEW view);
// The view's picture as its client draws it now, written as PNG; false without one.
bool QV_SavePropViewPicture(QV_NATIVE_VIEW view, const char* pPath);

// Plain views: a container inside a parent view at the rectangle; its frame; removal.
QV_NATIVE_VIEW QV_AddPropContainerView(QV_NATIVE_VIEW parent, const QV_RECT& rect);
QV_RECT QV_GetPropViewFrame(QV_NATIVE_VIEW view);
// The view's left edge in its window's coordinates.
int64_t QV_GetPropViewWindowX(QV_NATIVE_VIEW view);
void QV_SetPropViewFrame(QV_NATIVE_VIEW view, const QV_RECT& rect);
void QV_DeletePropView(QV_NATIVE_VIEW view);
// A scroll view that carries a dialog's view as its document; null when the dialog has no view.
QV_NATIVE_VIEW QV_NewPropScrollView(CQV_Dialog* pSection, const QV_RECT& rect);
// Puts a view into a container at (0, 0) with the container's size and shows it.
void QV_PutPropViewInto(QV_NATIVE_VIEW view, QV_NATIVE_VIEW container);
// Takes a view out of its container (hidden, parentless).
void QV_TakePropViewOut(QV_NATIVE_VIEW view);
// The view a dialog shows (its view controller's view), or null.
QV_NATIVE_VIEW QV_GetDialogView(CQV_Dialog* pDialog);
// The size a dialog's layout asks for (its view's size hint), 0 x 0 without a view.
void QV_GetDialogViewSize(CQV_Dialog* pDialog, int64_t* pWidth, int64_t* pHeight);
// Tab in the last of the tagged edit fields moves to the first, Backtab in the
// first to the last; the move happens after the current event.
void QV_SetPropFocusRing(CQV_Dialog* pDialog, const uint64_t* pTags, int count);
// The width of a placeholder-sized view changes; its layout cell follows.
void QV_SetPropViewWidth(QV_NATIVE_VIEW view, int64_t width);
