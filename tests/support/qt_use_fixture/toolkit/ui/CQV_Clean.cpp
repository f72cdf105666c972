// Mentions of QWidget in comments are no use of Qt.
#include "toolkit/ui/CQV_Clean.h"

int QV_Count(int n) { return n + 1; } // QV_ names are ours
