#pragma once
// The fixed list of design categories, with the placeholder of no category at index 0.
// The list owns its strings.

#include <vector>

#include "toolkit/core/CQV_String.h"

typedef std::vector<CQV_String*> QV_DESIGN_CATEGORY_LIST;

// Appends the placeholder and the 46 categories; an earlier content stays in front.
void Mivo_FillDesignCategoryList(QV_DESIGN_CATEGORY_LIST& list);
// The index of the first text equal to the given one (letter case counts); 0 when none.
long Mivo_FindDesignCategory(const QV_DESIGN_CATEGORY_LIST& list, const CQV_String& text);
void Mivo_ClearDesignCategoryList(QV_DESIGN_CATEGORY_LIST& list);
