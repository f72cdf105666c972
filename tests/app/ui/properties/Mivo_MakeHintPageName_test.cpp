// Hint page names: a language code reaches the name only as two capitals.

#include <gtest/gtest.h>

#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Hints.h"

namespace mivo_make_hint_page_name_test {

// The code must be exactly two letters from A to Z. IT gives the suffix _IT, while EN gives none
// because the English page has the plain name. Lower case is not raised, and null, empty,
// one-letter and three-letter codes fall back to the plain name too.
TEST(Mivo_MakeHintPageName, OnlyTwoCapitalsNameALanguage)
{
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"IT", "select_objects_IT.html"}, {"FR", "select_objects_FR.html"}, {"EN", "select_objects.html"},
        {nullptr, "select_objects.html"}, {"", "select_objects.html"},      {"it", "select_objects.html"},
        {"I", "select_objects.html"},     {"ITA", "select_objects.html"},   {"..", "select_objects.html"},
        {"/x", "select_objects.html"},    {"I/", "select_objects.html"},    {"Z1", "select_objects.html"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Mivo_MakeHintPageName("select_objects", c.code).GetString(), c.name)
            << (c.code ? c.code : "(none)");
}

} // namespace mivo_make_hint_page_name_test
