#pragma once
// Shapes are filled even-odd everywhere in the program, and only their closed
// contours are filled. Files fill every sub-path as if closed, and many fill by the
// non-zero rule, where direction marks the holes. Every importer hands its painted
// paths through here, so that what it brings in fills as the file's renderer fills.

#include <memory>
#include <vector>

class CQV_MivoSubPath;
class CQV_MivoPathList;

struct QV_IMPORT_FILL {
    // Contours of the file that the fill no longer holds: an unfilled shape of their
    // own, stroked when the file strokes the path.
    std::vector<std::unique_ptr<CQV_MivoSubPath>> outlines;
    // The filled contours no longer trace the path the file strokes (an open sub-path
    // was closed, or the outline of a self-crossing fill replaced it): the fill is
    // drawn unstroked and `outlines` holds the whole path as the file gave it.
    bool strokeMoved = false;
    // Flattening the path's curves for the fill step would have cost seconds (about a
    // million points) or reached past what it can hold (a coordinate of 1e300): the
    // path was left as given, filled even-odd.
    bool overBudget = false;
};

// Makes `paths` the outline of the area the file fills: every sub-path of three or
// more points closed, open sub-paths of one point dropped; under the non-zero rule (winding
// numbers, through the polygon clipper) the contours that are no edge of the fill
// taken out, and where that is not enough (a star, a path that crosses itself) the
// contours replaced by the outline of the filled area.
QV_IMPORT_FILL QV_PrepareImportFill(CQV_MivoPathList& paths, bool nonZero, bool stroked);

// Makes `paths` the area a clip path of the file leaves showing, as QV_PrepareImportFill,
// and where its contours share edges or cross, the outline of that area, split where it
// touches itself. True when the contours were replaced; *pOverBudget is set when
// the path was left as given for the reason QV_IMPORT_FILL::overBudget gives.
bool QV_PrepareImportClip(CQV_MivoPathList& paths, bool nonZero, bool* pOverBudget = nullptr);
