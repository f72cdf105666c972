#pragma once
// Prints one page of vector paths on a printer or into a PDF file.

#include <string>

#include "toolkit/core/QV_PrintPaths.h"

// Prints the page on the named printer (empty: the default printer) or, when pdfPath
// is set, into that PDF file (written beside it, then renamed into place). False with
// a message in *pError when the printer or the file fails.
bool QV_PrintVectorPage(const QV_PRINT_PAGE& page, const std::string& printerName, const std::string& pdfPath,
                        std::string* pError);
