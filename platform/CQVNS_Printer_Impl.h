#pragma once
// The desktop side of the printer: the default printer, its default page and
// the page-setup dialog.

#include <string>

struct QV_PAGE_FORMAT;

class CQVNS_Printer_Impl {
public:
    // The page the printing system would use by default (also without printers).
    bool GetDefaultFormat(QV_PAGE_FORMAT* pFormat);
    // The default printer's name and default page; false without a printer.
    bool GetDefaultPrinter(std::string* pName, QV_PAGE_FORMAT* pFormat);
    // Runs the page-setup dialog modally on the format; true (format updated)
    // when the user confirmed. The system's default printer is never changed.
    bool DoPageSetupDialog(QV_PAGE_FORMAT* pFormat);
};
