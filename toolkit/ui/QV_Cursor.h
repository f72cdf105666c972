#pragma once
// A pointer picture for a control: an image cursor made from a resource picture with
// its hot spot, or a system cursor chosen by kind when there is no picture.

#include <cairo.h>

#include <cstdint>

// The application's pointer, set over every window (the override cursor) until set
// anew; hidden and shown again in balanced pairs.
void QV_SetArrowCursor();
void QV_SetIBeamCursor();
void QV_SetCrosshairCursor();
void QV_SetOpenHandCursor();
void QV_SetResizeUpDownCursor();
void QV_SetResizeLeftRightCursor();
// The kinds of QV_CURSOR: 1 arrow, 2 crosshair, 3 open hand, 4 I-beam, 6 and 7 resize;
// any other kind sets nothing and answers false.
bool QV_SetCursorOfKind(long kind);
// A cursor made by QV_CreateCursorFromCGImage (a QCursor behind the pointer).
void QV_SetCursor(void* pCursor);
// Frees the caller's cursor; null is ignored.
void QV_ReleaseCursor(void* pCursor);
void QV_HideCursor();
// Undoes one QV_HideCursor (unhide); more than were hidden does nothing.
void QV_UnhideCursor();
// A new image of the picture's width and height with the picture drawn at (0, 0);
// the caller destroys it. Null for no picture.
cairo_surface_t* QV_CreateImageFromCGImage(cairo_surface_t* pImage);
// A new cursor of the picture with that hot spot, owned by the caller (QV_ReleaseCursor).
void* QV_CreateCursorFromCGImage(cairo_surface_t* pImage, float hotX, float hotY);

class QV_CURSOR {
public:
    // System cursors by kind: 1 arrow, 2 crosshair, 3 open hand, 4 I-beam, 6 resize up
    // and down, 7 resize left and right; 0 and others leave the cursor as it is.
    enum : long { kNone = 0, kArrow = 1, kCross = 2, kOpenHand = 3, kIBeam = 4, kResizeUpDown = 6, kResizeLeftRight = 7 };

    QV_CURSOR() { Init(); }
    ~QV_CURSOR() { Release(); }
    QV_CURSOR(const QV_CURSOR&) = delete;
    QV_CURSOR& operator=(const QV_CURSOR&) = delete;

    // No picture, kind 0; the hot spot is kept.
    void Init();
    // The named resource picture with that hot spot; false (picture as before) when it
    // is missing or unreadable.
    bool LoadImage(const char* pName, long hotX, long hotY);
    bool SetKind(long kind);
    // Shows the cursor over the view: the picture, else the kind's system cursor.
    void Set(void* pView) const;
    void Release();

    bool HasImage() const { return m_pNative != nullptr; }
    long GetKind() const { return m_nKind; }

    long m_nHotX = 0;
    long m_nHotY = 0;

private:
    void* m_pNative = nullptr;  // the image cursor, owned
    long m_nKind = kNone;
};
