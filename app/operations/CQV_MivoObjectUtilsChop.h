#pragma once
// Keeps, of the added objects, only what lies inside an axis-aligned rectangle, in
// place (the crop tool and the tiling effect); and the finder that adds to every item
// reaching into a rectangle the outline of the rectangle part it does not cover.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectUtilsChop : public CQV_MivoObjectUtilsBase {
public:
    // Rectangle in inches; the number of items whose bounds reach into it. Items
    // wholly outside are deleted.
    int64_t ChopWithRect(double left, double top, double right, double bottom);
    // Of those, the items the last ChopWithRect changed: one whose crop the clipper's
    // work budget refused stays as it was.
    int64_t m_Changed = 0;
    // Texts as a whole, objects without children, and the items of other objects'
    // children, in child order.
    static void CollectItems(const std::vector<CQV_MivoObject*>& objects, std::vector<CQV_MivoObject*>& out);
};

class CQV_MivoObjectUtilsFindIntersections : public CQV_MivoObjectUtilsBase {
public:
    // Rectangle in inches; always 0.
    int64_t Find(double left, double top, double right, double bottom);
};

namespace mivo_ops {
// Inclusive bounds test: touching counts as overlapping.
bool BoundsOverlap(const CQV_Rect<double>& a, const CQV_Rect<double>& b);
// A rectangle with finite, ordered sides, in document units; false otherwise.
bool ValidRect(CQV_Rect<double>& r);
// Splits items into those whose bounds overlap r and the others, keeping order.
void SplitByRect(const std::vector<CQV_MivoObject*>& items, const CQV_Rect<double>& r,
                 std::vector<CQV_MivoObject*>& overlapping, std::vector<CQV_MivoObject*>& outside);
// The items of the objects split by the rectangle given in inches (r receives it in
// document units); false when the rectangle is not usable.
bool ItemsByRect(const std::vector<CQV_MivoObject*>& objects, double left, double top, double right, double bottom,
                 CQV_Rect<double>& r, std::vector<CQV_MivoObject*>& overlapping, std::vector<CQV_MivoObject*>& outside);
// Replaces a text by a new group at its index; glyphs overlapping r go through make
// and the pieces carry the glyph's attributes. False (text unchanged) without parent.
template <typename Make>
bool ReplaceTextByPieces(CQV_MivoObject* text, const CQV_Rect<double>& r, Make make);
// Clears the item's geometry and style and takes the result's sub-paths; the result
// is deleted.
void TakeGeometry(CQV_MivoObject* item, CQV_MivoObject* result);
// Deletes the items (last to first) that sit in a parent.
void DeleteItems(const std::vector<CQV_MivoObject*>& items);
}  // namespace mivo_ops
