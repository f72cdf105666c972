#pragma once
// A window controller that keeps named outlets: the views of its layout it holds by
// tag, found once the layout is loaded and before the dialog binds its controls.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"

struct QV_WINDOW_OUTLET {
    const char* name;
    const char* tag;  // as the layout writes it: four characters
    QPointer<QWidget>* slot;
};

class CQVNS_MivoOutletWindowController : public CQVNS_WindowController {
public:
    void WindowDidLoad() override
    {
        for (const QV_WINDOW_OUTLET& o : Outlets())
            *o.slot = CQVNS_WindowController::GetNativeControl(QV_NameToTag(QString::fromLatin1(o.tag)));
        CQVNS_WindowController::WindowDidLoad();
    }
    // "name=tag" of every bound outlet, in declaration order.
    std::string BoundOutlets()
    {
        std::string out;
        for (const QV_WINDOW_OUTLET& o : Outlets())
            if (*o.slot)
                out += (out.empty() ? "" : " ") + std::string(o.name) + "=" + o.tag;
        return out;
    }

protected:
    virtual std::vector<QV_WINDOW_OUTLET> Outlets() = 0;
};
