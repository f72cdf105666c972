#pragma once
// What a printed print-and-cut page holds: the print flags of the print command and the
// vector paths of the marks (and outlines) for the printer.

#include <vector>

#include "toolkit/core/QV_PrintPaths.h"

class CQV_MivoObject;
class CQV_MivoRegMarksBase;

enum {
    QV_PRINT_OUTLINES = 1,
    QV_PRINT_FILLED = 2,
    QV_PRINT_REGMARKS = 8,
    QV_PRINT_SELECTION = 16,
    QV_PRINT_IMAGE_EXPORT = 1024,
};

// The print flags from the three options of the print panel.
int Mivo_GetPrintFlags(bool outlines, bool regMarks, bool selection, const CQV_MivoRegMarksBase* pMarks);

// Appends every built mark (corners, segment marks, extra object) as paths in inches,
// stroked with the set's thickness; closed sub-paths are filled.
void Mivo_AddRegMarkPrintPaths(const CQV_MivoRegMarksBase& marks, std::vector<QV_PRINT_PATH>& out);

// Appends the names of the numbered corner marks in grey, where the previews write them.
void Mivo_AddRegMarkPrintLabels(const CQV_MivoRegMarksBase& marks, std::vector<QV_PRINT_TEXT>& out);

// Appends the outlines of the objects as hairline paths in inches.
void Mivo_AddObjectPrintPaths(const std::vector<CQV_MivoObject*>& objects, std::vector<QV_PRINT_PATH>& out);

// Appends the visible objects as they look: filled in their fill colour, stroked in
// their stroke colour and width, one path per object so that holes stay holes; pictures
// as pixels of their own rectangle.
void Mivo_AddObjectArtwork(const std::vector<CQV_MivoObject*>& objects, QV_PRINT_PAGE& page);
