/*
 * Fills a caller's list with heap copies of a fixed table of texts, turns a text into its index in
 * such a list, and frees the copies again. The index follows the table's order only when the list
 * was empty before filling.
 */
#include "app/library/Mivo_DesignCategories.h"

namespace {

// Stored with the designs and sent to the store: the order and spelling are fixed.
const char* const kDesignCategoryTexts[] = {
    "<Select a Category>", "Alphabets", "Anatomy", "Animals", "Architecture", "Baby", "Birthday",
    "Boxes & Bags", "Borders & Frames", "Cards", "Celebration", "Christmas", "Clothing", "Easter", "Fabric",
    "Fantasy", "Flowers", "Food", "Graduation", "Halloween", "History", "Holidays", "Household", "Kids",
    "Kitchen", "Love", "Miscellaneous", "Music", "Nature", "Objects", "Office", "People", "Phrases", "Places",
    "Religion", "Reptiles & Bugs", "Seasons", "School", "Shapes", "Sports", "Stencils", "Swirls & Flourishes",
    "Tools", "Transportation", "Valentine", "Weather", "Wedding",
};

} // namespace

void Mivo_FillDesignCategoryList(QV_DESIGN_CATEGORY_LIST& list)
{
    list.reserve(list.size() + 100);
    for (const char* text : kDesignCategoryTexts)
        list.push_back(new CQV_String(text));
}

long Mivo_FindDesignCategory(const QV_DESIGN_CATEGORY_LIST& list, const CQV_String& text)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // Null entries are skipped, yet they still count towards the index.
        if (list[i] && list[i]->IsEqual(text, true))
            return static_cast<long>(i);
    }
    // An unknown text thus reads as the placeholder, the first entry of a list filled from empty.
    return 0;
}

void Mivo_ClearDesignCategoryList(QV_DESIGN_CATEGORY_LIST& list)
{
    for (CQV_String* s : list)
        delete s;
    list.clear();
}
