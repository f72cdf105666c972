/*
 * Sets mouse pointers at two levels: QV_CURSOR puts a stock shape or a loaded picture on one
 * widget, while the free functions work on Qt's application-wide override stack. Setting a shape
 * reuses the top override, whereas hiding pushes a blank one that must be undone by a matching
 * unhide. Cursors made from a cairo surface are handed out as untyped pointers that the caller
 * owns.
 */
#include "toolkit/ui/QV_Cursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Cairo.h"

// Release deletes m_pNative, so that field must already hold null or a cursor owned by this
// object.
void QV_CURSOR::Init()
{
    Release();
}

bool QV_CURSOR::LoadImage(const char* pName, long hotX, long hotY)
{
    m_nHotX = hotX;
    m_nHotY = hotY;
    CQV_Path path;
    if (!pName || !QV_GetBundleResourceURLPath(&path, pName))
        return false;
    QPixmap picture;
    if (!picture.load(QString::fromStdString(path.GetPathString())) || picture.isNull())
        return false;
    // The old cursor goes only once the new picture has loaded, so a failed load leaves it in use.
    delete static_cast<QCursor*>(m_pNative);
    m_pNative = new QCursor(picture, int(hotX), int(hotY));
    return true;
}

bool QV_CURSOR::SetKind(long kind)
{
    m_nKind = kind;
    return true;
}

void QV_CURSOR::Set(void* pView) const
{
    auto* view = static_cast<QWidget*>(pView);
    if (!view)
        return;
    // A loaded picture wins over the kind; Release drops it, after which SetKind takes effect
    // again.
    if (m_pNative) {
        view->setCursor(*static_cast<const QCursor*>(m_pNative));
        return;
    }
    switch (m_nKind) {
    case kArrow: view->setCursor(Qt::ArrowCursor); break;
    case kCross: view->setCursor(Qt::CrossCursor); break;
    case kOpenHand: view->setCursor(Qt::OpenHandCursor); break;
    case kIBeam: view->setCursor(Qt::IBeamCursor); break;
    case kResizeUpDown: view->setCursor(Qt::SizeVerCursor); break;
    case kResizeLeftRight: view->setCursor(Qt::SizeHorCursor); break;
    default: break;
    }
}

void QV_CURSOR::Release()
{
    m_nKind = kNone;
    delete static_cast<QCursor*>(m_pNative);
    m_pNative = nullptr;
}

// ---- the application's pointer ----

namespace {

// Hides not yet undone, each one blank cursor on the override stack.
int g_nHidden = 0;

// The override stack belongs to QGuiApplication. With no application yet, or one without a GUI,
// the cast gives null and the callers do nothing.
bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Replaces the pointer set last rather than stacking one more, so that setting it
// often leaves one override to undo.
void SetOverride(const QCursor& cursor)
{
    if (!HaveGuiApplication())
        return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

} // namespace

void QV_SetArrowCursor() { SetOverride(QCursor(Qt::ArrowCursor)); }
void QV_SetIBeamCursor() { SetOverride(QCursor(Qt::IBeamCursor)); }
void QV_SetCrosshairCursor() { SetOverride(QCursor(Qt::CrossCursor)); }
void QV_SetOpenHandCursor() { SetOverride(QCursor(Qt::OpenHandCursor)); }
void QV_SetResizeUpDownCursor() { SetOverride(QCursor(Qt::SizeVerCursor)); }
void QV_SetResizeLeftRightCursor() { SetOverride(QCursor(Qt::SizeHorCursor)); }

bool QV_SetCursorOfKind(long kind)
{
    switch (kind) {
    case QV_CURSOR::kArrow: QV_SetArrowCursor(); return true;
    case QV_CURSOR::kCross: QV_SetCrosshairCursor(); return true;
    case QV_CURSOR::kOpenHand: QV_SetOpenHandCursor(); return true;
    case QV_CURSOR::kIBeam: QV_SetIBeamCursor(); return true;
    case QV_CURSOR::kResizeUpDown: QV_SetResizeUpDownCursor(); return true;
    case QV_CURSOR::kResizeLeftRight: QV_SetResizeLeftRightCursor(); return true;
    default: return false;
    }
}

void QV_SetCursor(void* pCursor)
{
    if (pCursor)
        SetOverride(*static_cast<const QCursor*>(pCursor));
}

void QV_ReleaseCursor(void* pCursor)
{
    delete static_cast<QCursor*>(pCursor);
}

void QV_HideCursor()
{
    if (!HaveGuiApplication())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    ++g_nHidden;
}

// Pops only what QV_HideCursor pushed: two hides need two calls here, and a third is ignored
// because the count is 0, so it cannot remove a shape set through SetOverride.
void QV_UnhideCursor()
{
    if (!HaveGuiApplication() || g_nHidden == 0)
        return;
    --g_nHidden;
    QGuiApplication::restoreOverrideCursor();
}

cairo_surface_t* QV_CreateImageFromCGImage(cairo_surface_t* pImage)
{
    if (!pImage || cairo_surface_get_type(pImage) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const int width = cairo_image_surface_get_width(pImage), height = cairo_image_surface_get_height(pImage);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface rather than a null pointer, and that surface
    // has to be destroyed too.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, pImage, 0, 0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return copy;
}

// The hot spot is cut toward zero, so 7.9 becomes 7. The result is freed with QV_ReleaseCursor;
// null means no image surface was given or no picture could be made.
void* QV_CreateCursorFromCGImage(cairo_surface_t* pImage, float hotX, float hotY)
{
    cairo_surface_t* image = QV_CreateImageFromCGImage(pImage);
    if (!image)
        return nullptr;
    const QPixmap picture = QPixmap::fromImage(QV_SurfaceToImage(image));
    cairo_surface_destroy(image);
    if (picture.isNull())
        return nullptr;
    return new QCursor(picture, int(double(hotX)), int(double(hotY)));
}
