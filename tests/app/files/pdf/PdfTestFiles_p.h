#pragma once
// PDF files for the import tests, written with cairo.

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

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

// Writes a PDF whose objects are numbered from 1 in order, with a correct
// cross-reference table; object 1 is the catalog.
inline std::string WritePdf(const mivora_test::TempDir& dir, const std::vector<std::string>& objects,
                            const char* pName = "hand.pdf")
{
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return dir.Write(pName, out);
}

} // namespace mivora_pdf_test
