#pragma once
// What the icon buttons of the bars around the mat share: application pictures by
// name, and a hover flag that follows the pointer while the button is enabled.

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QPushButton>

#include <string>

#include "toolkit/core/QV_Resources.h"

// An application picture by its resource name (".png" added to the name).
inline QImage QV_LoadAppPicture(const char* pName)
{
    if (!pName || !*pName)
        return QImage();
    std::string name = pName;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
        name += ".png";
    CQV_Path path;
    if (!QV_GetBundleResourceURLPath(&path, name.c_str()))
        return QImage();
    return QImage(QString::fromStdString(path.GetPathString()));
}

class CQVNS_MivoHoverNSButton : public QPushButton {
public:
    explicit CQVNS_MivoHoverNSButton(QWidget* pParent) : QPushButton(pParent)
    {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
    }
    bool IsMouseOver() const { return m_bMouseOver; }

protected:
    void changeEvent(QEvent* pEvent) override
    {
        QPushButton::changeEvent(pEvent);
        if (pEvent->type() == QEvent::EnabledChange) {
            m_bMouseOver = false;
            update();
        }
    }
    void enterEvent(QEnterEvent* pEvent) override
    {
        if (!isEnabled())
            return;
        QPushButton::enterEvent(pEvent);
        m_bMouseOver = true;
        update();
    }
    void leaveEvent(QEvent* pEvent) override
    {
        if (!isEnabled())
            return;
        QPushButton::leaveEvent(pEvent);
        m_bMouseOver = false;
        update();
    }

    bool m_bMouseOver = false;
};
