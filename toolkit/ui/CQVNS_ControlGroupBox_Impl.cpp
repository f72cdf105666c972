/*
 * Sets the group box's title from UTF-8 text, null giving an empty title.
 */
#include "toolkit/ui/CQVNS_ControlGroupBox_Impl.h"

bool CQVNS_ControlGroupBox_Impl::SetTitle(const char* pText)
{
    QGroupBox* box = Widget();
    if (!box)
        return false;
    box->setTitle(QString::fromUtf8(pText ? pText : ""));
    return true;
}
