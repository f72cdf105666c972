#pragma once
// The plain side of the tools panel's native views: the tool buttons and the
// tool-group pop-up's content view. No Qt type crosses this header; the panel's
// logic answers the views through the two small interfaces below.

#include <cstdint>

#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/ui/CQV_Control.h"

// What a tool button view asks of its button: the mouse, and what to draw.
class CQV_MivoToolButtonClient {
public:
    virtual ~CQV_MivoToolButtonClient() = default;
    virtual void OnPress() = 0;
    // x and y in the button's own coordinates, y measured down from its top edge.
    virtual void OnRelease(long x, long y) = 0;
    virtual void OnDragPointer(long x, long y) = 0;
    // The press has lasted a second (never sent after the release).
    virtual void OnLongPress() = 0;
    virtual bool IsButtonSelected() const = 0;
    virtual bool ShowsGroupBadge() const = 0;
};

// What the pop-up's content view asks of its dialog.
class CQV_MivoToolExtrasClient {
public:
    virtual ~CQV_MivoToolExtrasClient() = default;
    // The rows as they are to be shown now, drawn anew for each repaint.
    virtual CQV_GfxContext* DrawForView() = 0;
    // x and y in the window's own coordinates, y measured down from its top edge.
    virtual void OnViewTrackPointer(long x, long y) = 0;
    virtual void OnViewPickPointer(long x, long y) = 0;
};

// Registers the layout classes "CQVNS_MivoToolNSButton" (a tool button),
// "CQVNS_MivoToolExtrasNSView" (the pop-up's rows) and "CQVNS_DisabledOverlayNSView"
// (a layer of black at half opacity that darkens the views under it and lets
// every click through to them). Safe to call more than once.
void QV_RegisterToolsPanelViews();

// Binds a tool button control to its view; false when the view is missing or is
// no tool button.
bool QV_AttachToolButton(CQV_Control* pControl, QV_NATIVE_VIEW view, CQV_MivoToolButtonClient* pClient);
// The tool picture the button shows, an application picture by name (empty for none).
bool QV_SetToolButtonImage(CQV_Control* pControl, const char* pName);
// What a tool button view shows now. False when the view is no tool button.
bool QV_GetToolButtonLook(QV_NATIVE_VIEW view, bool* pSelected, bool* pHover, bool* pHasImage, bool* pBadge);
// The long-press wait of the button views, in milliseconds (a test may shorten it).
void QV_SetToolButtonLongPressMs(int ms);

// Binds a pop-up's content view (found by its class in the dialog's window) to its dialog.
bool QV_AttachToolExtrasView(QV_NATIVE_VIEW window, CQV_MivoToolExtrasClient* pClient);
// Repaints the pop-up's rows.
void QV_RedrawToolExtrasView(QV_NATIVE_VIEW window);
// The theme's button colour (the pop-up's plain rows), packed red | green << 8 | blue << 16.
uint32_t QV_GetToolExtrasThemeColour();
