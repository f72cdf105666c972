#pragma once
// The plain side of the quick bar's native views: its icon buttons and the
// bevelled background that the bars around the mat share. No Qt type crosses
// this header; views are the toolkit's untyped native views.

#include <cairo.h>

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

// Fill levels of the bevelled background: the quick bar and the status bar, and
// the lighter tools panel.
constexpr double kQV_BevelFillBars = 0.6;
constexpr double kQV_BevelFillTools = 0.8;

// The bevelled background of a panel of width x height pixels: a flat grey fill,
// then a one-pixel edge, grey 0.5 along the bottom and left and grey 0.2 along
// the top and right (the picture's own coordinates have their origin at the
// lower left; the context is y-down, as the views paint).
void QV_DrawBevelledPanel(cairo_t* pContext, int64_t width, int64_t height, double fill);

// The welcome window's background: grey 0.95, then two-pixel edges, grey 0.7 along
// the left and top and grey 0.1 along the right and bottom.
void QV_DrawWelcomeBackground(cairo_t* pContext, int64_t width, int64_t height);

// Registers the layout classes "CQVNS_MivoBevelPanelNSView" (a plain view painted
// with the background above; its "bevelFill" property gives the grey),
// "CQVNS_MivoWelcomeNSView" (a plain view painted with the welcome background) and
// "CQVNS_MivoQuickbarNSButton" (an icon button with a hover plate). Safe to call
// more than once.
void QV_RegisterQuickbarViews();

// Binds a quick-bar button control to its view through the button's own bridge;
// false when the view is missing or is no quick-bar button (the control then stays
// unbound and its calls do nothing).
bool QV_AttachQuickbarButton(CQV_Control* pControl, QV_NATIVE_VIEW view);
// The button's icon, an application picture by name; false without a view or
// when the name names no picture (the hover plate is still drawn).
bool QV_SetQuickbarButtonIcon(CQV_Control* pControl, const char* pName);
// The button's title (a layout may show one); false without a view.
bool QV_SetQuickbarButtonText(CQV_Control* pControl, const char* pText);

// What a quick-bar button view shows now: the hover plate, and the opacity its icon
// is drawn with (0 without an icon). False when the view is no quick-bar button.
bool QV_GetQuickbarButtonLook(QV_NATIVE_VIEW view, bool* pHover, double* pIconOpacity);
