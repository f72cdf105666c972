#pragma once
// The plain side of the footer's native controllers: the footer's controller keeps
// the controller of each tool section it holds, found by the section's class name. No
// Qt type crosses this header.

#include "toolkit/ui/CQV_Dialog.h"

// Registers the footer's and its sections' controller classes (once).
void QV_RegisterFooterViews();
// The footer's controller keeps the section's controller under the section's class
// name; false when the footer has no footer controller or the name is no section's.
bool QV_KeepFooterSection(QV_NATIVE_CONTROLLER pFooter, const char* pSectionClass, QV_NATIVE_CONTROLLER pSection);
