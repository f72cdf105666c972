#pragma once
// Page formats to and from Qt's printer: shared by the page-setup and print panels.

class QPrinter;
struct QV_PAGE_FORMAT;

// The printer's page layout, resolution and name as a page format.
void QV_PageFormatFromPrinter(QPrinter& printer, QV_PAGE_FORMAT* pFormat);
// The format's paper, orientation and margins onto the printer.
void QV_PageFormatToPrinter(const QV_PAGE_FORMAT& format, QPrinter& printer);
// True when a GUI application object exists (dialogs and printer queries need one).
bool QV_HaveGuiApplication();
