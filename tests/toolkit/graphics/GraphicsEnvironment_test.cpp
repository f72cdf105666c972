// Frees the font caches of cairo, pango and fontconfig at the end of the run, so the
// leak checker reports only what the program itself leaves behind.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

namespace {
class FontCacheEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        pango_cairo_font_map_set_default(nullptr);
        cairo_debug_reset_static_data();
        FcFini();
    }
};

[[maybe_unused]] ::testing::Environment* const g_FontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCacheEnvironment);
} // namespace
