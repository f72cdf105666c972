#include "toolkit/ui/CQV_Leaky.h"

#include <QLabel>

// A comment may name QWidget, and a text "QString": neither counts.
static const char* kText = "QWidget";
void CQV_Leaky::Attach(void* view)
{
    auto* w = static_cast<QWidget*>(view);
    (void)w;
    (void)kText;
}
