/*
 * Checks that the category list is filled in a fixed order and that looking up a text gives its
 * position, with 0 for the placeholder entry and for a text that is not found.
 */
#include "app/library/Mivo_DesignCategories.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DesignCategoryCase {
    const char* text;
    long index;
};

TEST(Mivo_DesignCategories, LookupIsExactAndCaseSensitive)
{
    QV_DESIGN_CATEGORY_LIST list;
    Mivo_FillDesignCategoryList(list);
    // The placeholder at 0 and 46 categories, which puts the last one, "Wedding", at 46.
    ASSERT_EQ(list.size(), 47u);
    const DesignCategoryCase cases[] = {
        {"Wedding", 46}, {"wedding", 0}, {"<Select a Category>", 0}, {"", 0}, {"Alphabets", 1},
        // The two places out of alphabetical order.
        {"Boxes & Bags", 7}, {"Borders & Frames", 8}, {"Seasons", 36}, {"School", 37}, {"Wedding ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mivo_FindDesignCategory(list, CQV_String(c.text)), c.index) << '"' << c.text << '"';
    EXPECT_STREQ(list[0]->GetString(), "<Select a Category>");
    Mivo_ClearDesignCategoryList(list);
    EXPECT_TRUE(list.empty());
}

TEST(Mivo_DesignCategories, FillingTwiceAppendsAndTheFirstMatchWins)
{
    QV_DESIGN_CATEGORY_LIST list;
    Mivo_FillDesignCategoryList(list);
    Mivo_FillDesignCategoryList(list);
    ASSERT_EQ(list.size(), 94u);
    // The second copy sits at 47 + 46 = 93, so 46 shows that the search runs from the front.
    EXPECT_EQ(Mivo_FindDesignCategory(list, CQV_String("Wedding")), 46);
    EXPECT_EQ(Mivo_FindDesignCategory(list, CQV_String("Alphabets")), 1);
    EXPECT_STREQ(list[47]->GetString(), "<Select a Category>");
    Mivo_ClearDesignCategoryList(list);
    // An emptied list answers like a text that is not found.
    EXPECT_EQ(Mivo_FindDesignCategory(list, CQV_String("Wedding")), 0);
}

} // namespace
