#pragma once
// Moved to the document; this name stays for interface code written against it.
#include "app/document/CQV_MivoMatSizeLimits.h"
