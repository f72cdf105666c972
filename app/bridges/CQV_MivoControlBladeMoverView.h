#pragma once
// The jog pad's native view as the pad sees it: a square view that paints the pad
// through cairo, hands it presses (a second press of a double click apart),
// releases and keys, and passes nothing on while the pad has not enabled it.
// Keys arrive as the first character of the key (the arrows as 0xF700 up, 0xF701
// down, 0xF702 left, 0xF703 right, Return 13, Enter 3) and modifier bits 17 Shift,
// 18 Control, 19 Option, 20 Command, which on this platform are Shift, Meta, Alt
// and Ctrl.

#include <cairo.h>

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class QV_JogPadInput {
public:
    virtual ~QV_JogPadInput() = default;
    virtual void DrawPad(cairo_t* pContext) = 0;
    virtual void OnPadMouseDown(int64_t x, int64_t y, uint64_t flags) = 0;
    virtual void OnPadDoubleClick(int64_t x, int64_t y) = 0;
    virtual void OnPadMouseUp(int64_t x, int64_t y, uint64_t flags) = 0;
    virtual bool OnPadKeyDown(uint16_t character, uint64_t flags) = 0;
    virtual bool OnPadKeyUp(uint16_t character, uint64_t flags) = 0;
};

constexpr uint16_t kQV_KeyUpArrow = 0xF700;
constexpr uint16_t kQV_KeyDownArrow = 0xF701;
constexpr uint16_t kQV_KeyLeftArrow = 0xF702;
constexpr uint16_t kQV_KeyRightArrow = 0xF703;
constexpr uint64_t kQV_ModShift = uint64_t(1) << 17;
constexpr uint64_t kQV_ModControl = uint64_t(1) << 18;
constexpr uint64_t kQV_ModOption = uint64_t(1) << 19;
constexpr uint64_t kQV_ModCommand = uint64_t(1) << 20;

// Makes the view class known to the layout loader ("CQVNS_MivoControlBladeMoverNSView").
void QV_RegisterJogPadView();
// Binds a pad (a control that is a QV_JogPadInput) to a pad view; false for any other view.
bool QV_AttachJogPadView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// A pad view made in code inside a parent view (null: a top-level view), side pixels square.
QV_NATIVE_VIEW QV_CreateJogPadView(QV_NATIVE_VIEW parent, int64_t side);
// The pad's side: the view keeps that size in any layout.
void QV_SetJogPadViewSide(QV_NATIVE_VIEW view, int64_t side);
// The view lets input through only once the pad has enabled it.
void QV_SetJogPadViewEnabled(QV_NATIVE_VIEW view, bool enabled);
// Makes the pad view its window's focus, so the arrow keys reach it.
void QV_FocusJogPadView(QV_NATIVE_VIEW view);
