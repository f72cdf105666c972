/*
 * Drives the icon class, the colour swatch factory and the named-image handle against small
 * pictures and reads the results back through public members and cairo surfaces. The fixture sets
 * the resource folder before a test body runs, so bare names given to Load resolve in the test
 * data. An icon keeps either a plain picture or an icon family after Load, and a separate named
 * image beside them. Ownership is checked by comparing the count of live named-image objects
 * before and after a scope ends.
 */
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/graphics/CQVNS_Icon.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The icons below are fixtures in the test data folder, used as the resource folder.
class IconTest : public ::testing::Test {
protected:
    // The last argument 1 overwrites a value already in the environment, so a developer's own
    // resource folder can't leak into the tests.
    void SetUp() override { setenv("MIVORA_RESOURCES", MIVORA_TEST_DATA, 1); }
};

TEST_F(IconTest, SizeClasses)
{
    // The index is the size class given to the constructor: class 1 is 16 x 16, which the plotting
    // test below relies on.
    const long sizes[] = {8, 16, 24, 32, 64, 96, 128};
    for (int c = 0; c < 7; ++c) {
        CQV_Icon icon(c);
        EXPECT_EQ(icon.m_nWidth, sizes[c]) << c;
        EXPECT_EQ(icon.m_nHeight, sizes[c]) << c;
        EXPECT_TRUE(icon.IsValid());
    }
}

TEST_F(IconTest, LoadPngResource)
{
    CQV_Icon icon(1);
    ASSERT_TRUE(icon.Load("icon_red.png", 77));
    EXPECT_EQ(icon.m_nId, 77u);
    ASSERT_NE(icon.m_pCGImage, nullptr);
    // The picture keeps its own width of 4 although the icon's class is 16 wide, so loading
    // doesn't scale it.
    EXPECT_EQ(cairo_image_surface_get_width(icon.m_pCGImage), 4);
    icon.Release();
    EXPECT_EQ(icon.m_nId, 0u);
    EXPECT_EQ(icon.m_pCGImage, nullptr);
}

TEST_F(IconTest, IconFamilyIsItsPng)
{
    CQV_Icon icon(3);
    ASSERT_TRUE(icon.Load("family_blue.icns", 5));
    EXPECT_NE(icon.m_hIconRef, nullptr);
    EXPECT_EQ(icon.m_pCGImage, nullptr);
}

TEST_F(IconTest, LoadFailures)
{
    struct Case {
        const char* name;
        const char* resource;
    } cases[] = {
        {"missing", "nothing_here.png"},
        {"upper-case PNG takes the family route", "icon_red.PNG"},
        {"other extension", "grey.gif"},
        {"no name", ""},
        {"leaves the folder", "../grey.png"},
        {"not a png", "truncated.png"},
    };
    for (const Case& c : cases) {
        CQV_Icon icon(1);
        EXPECT_FALSE(icon.Load(c.resource, 1)) << c.name;
    }
    CQV_Icon icon(1);
    EXPECT_FALSE(icon.Load(nullptr, 1));
}

TEST_F(IconTest, IdsFromTheClockDiffer)
{
    // An id of 0 asks Load to make one up; two loads in quick succession must still get different
    // ids.
    CQV_Icon a(1), b(1);
    a.Load("icon_red.png", 0);
    b.Load("icon_red.png", 0);
    EXPECT_NE(a.m_nId, 0u);
    EXPECT_NE(a.m_nId, b.m_nId);
}

TEST_F(IconTest, SwatchSizes)
{
    struct Case {
        long size;
        long iconSize;
    } cases[] = {{16, 16}, {32, 32}, {24, 128}, {128, 128}};
    for (const Case& c : cases) {
        // Blue sits in bits 16 to 23 of the colour, so 0x00FF0000 is blue and not red. The caller
        // owns the returned icon and deletes it.
        CQV_Icon* icon = QV_CreateColorSwatchIcon(0x00FF0000, c.size);
        ASSERT_NE(icon, nullptr);
        // A swatch of 24 gets an icon of 128 x 128, while its picture stays 24 wide.
        EXPECT_EQ(icon->m_nWidth, c.iconSize) << c.size;
        EXPECT_EQ(cairo_image_surface_get_width(icon->m_pCGImage), c.size);
        // Cairo asks for a flush before the pixels are read directly, or pending drawing may be
        // absent from them.
        cairo_surface_flush(icon->m_pCGImage);
        const uint8_t* p = cairo_image_surface_get_data(icon->m_pCGImage);
        EXPECT_EQ(p[0], 255); // blue byte of a blue swatch
        EXPECT_EQ(p[2], 0);
        delete icon;
    }
    EXPECT_EQ(QV_CreateColorSwatchIcon(0, 0), nullptr);
    EXPECT_TRUE(QV_ReleaseImageHandle(nullptr));
}

TEST_F(IconTest, SetCGImageAdoptsAndNamedImage)
{
    CQV_Icon icon(1);
    EXPECT_FALSE(icon.SetCGImage(nullptr));
    // Ownership of the surface passes with the call, so the test doesn't destroy it; the second
    // call replaces the first surface.
    EXPECT_TRUE(icon.SetCGImage(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2)));
    EXPECT_TRUE(icon.SetCGImage(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 3)));
    EXPECT_EQ(icon.GetNSImage(), nullptr);
    EXPECT_TRUE(icon.LoadNamedImage("icon_red"));
    EXPECT_NE(icon.GetNSImage(), nullptr);
    // A name not found replaces the image loaded before.
    EXPECT_FALSE(icon.LoadNamedImage("nothing"));
    EXPECT_EQ(icon.GetNSImage(), nullptr);
}

TEST_F(IconTest, TheHandleOwnsOneNamedImageObject)
{
    // Counts are compared with this starting value and not with zero, so objects alive elsewhere
    // don't matter.
    const int before = CQVNS_Icon::GetLiveCount();
    {
        CQVNS_Icon_Impl empty;
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_FALSE(empty.Load("icon_red"));
        EXPECT_EQ(empty.GetImage(), nullptr);
    }
    EXPECT_EQ(CQVNS_Icon::GetLiveCount(), before) << "an empty handle releases nothing";
    {
        CQVNS_Icon_Impl handle;
        EXPECT_TRUE(handle.Create());
        EXPECT_EQ(CQVNS_Icon::GetLiveCount(), before + 1);
        EXPECT_EQ(handle.GetImage(), nullptr) << "nothing loaded yet";
        const struct {
            const char* name;
            bool found;
        } names[] = {{"icon_red", true},         {"icon_red.png", true}, {"family_blue.icns", true},
                     {"no_such_picture", false}, {"icon_red", true},     {nullptr, false}};
        // One handle takes the names in turn, so "icon_red" after the missing name shows that a
        // failure doesn't stick, and the final null shows that the earlier picture is dropped.
        for (const auto& n : names) {
            SCOPED_TRACE(n.name ? n.name : "null");
            EXPECT_EQ(handle.Load(n.name), n.found);
            EXPECT_EQ(handle.GetImage() != nullptr, n.found);
        }
        ASSERT_TRUE(handle.Load("family_blue.icns"));
        EXPECT_EQ(cairo_image_surface_get_width(handle.GetImage()), 8) << "the family's PNG";
    }
    EXPECT_EQ(CQVNS_Icon::GetLiveCount(), before) << "released exactly once";
    {
        CQV_Icon icon(1);
        EXPECT_EQ(CQVNS_Icon::GetLiveCount(), before + 1) << "each icon holds one";
    }
    EXPECT_EQ(CQVNS_Icon::GetLiveCount(), before);
}

TEST_F(IconTest, PlotAtCentresTheFamilyPicture)
{
    CQV_Icon icon(1); // 16 x 16
    ASSERT_TRUE(icon.Load("family_blue.icns", 3)); // 8 x 4 picture: scaled to 16 x 8, centred
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_t* cr = cairo_create(target);
    const long at[2] = {2, 2};
    // The icon covers 2..18 both ways. The 8 x 4 picture doubles to 16 x 8 and leaves 8 rows free,
    // 4 above and 4 below, hence the band 6..14. Row 3 lies inside the icon's square but above the
    // band, so its alpha stays 0.
    icon.PlotAt(cr, at);
    cairo_surface_flush(target);
    const uint8_t* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    EXPECT_EQ(data[10 * stride + 10 * 4], 255); // inside the band y 6..14
    EXPECT_EQ(data[3 * stride + 10 * 4 + 3], 0); // above it
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}

} // namespace
