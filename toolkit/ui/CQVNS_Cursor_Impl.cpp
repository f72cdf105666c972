#include "toolkit/ui/QV_Cursor.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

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
