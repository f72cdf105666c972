#pragma once
// PDF files for the import tests, written with cairo.

#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "tests/support/TestTempDir.h"

namespace mivora_pdf_test {

// A 200 x 100 point file whose page i holds one red rectangle 72 + 10·i points wide.
inline std::string WriteCairoPages(const mivora_test::TempDir& dir, int nPages)
{
    const std::string path = dir.File("pages.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 100);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < nPages; ++i) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 10, 20, 72 + 10 * i, 36);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return path;
}

} // namespace mivora_pdf_test
