#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/ui/shell/CQV_XAppSplashScreen.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"

namespace {

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests run outside an installed application: the pictures come from the source tree.
        if (!std::getenv("MIVORA_RESOURCES")) {
            const std::string data = MIVORA_TEST_DATA;
            setenv("MIVORA_RESOURCES", (data.substr(0, data.rfind("/tests/")) + "/resources").c_str(), 1);
        }
    }
    static CQV_XAppSplashScreenSettings StartupSettings()
    {
        CQV_XAppSplashScreenSettings settings;
        settings.nMajorVersion = 3;
        settings.nMinorVersion = 3;
        settings.nReserved2 = 10;
        settings.nMessageBandCenter = 200;
        settings.strImageName = "splash_pexa.png";
        return settings;
    }
    // Sum of the colour channels of the pixel at (x, y) counted from the top, for a dark-text probe.
    static long Brightness(const CQV_GfxContext& gc, long x, long yFromTop)
    {
        cairo_surface_t* s = gc.CreateCGImage();
        const uint8_t* p = cairo_image_surface_get_data(s) + yFromTop * cairo_image_surface_get_stride(s) + x * 4;
        const long value = p[0] + p[1] + p[2];
        cairo_surface_destroy(s);
        return value;
    }
};

TEST(VersionText, MinorHasThreeDigits)
{
    EXPECT_EQ(Mivo_FormatVersionText(3, 3), "Version 3.003");
    EXPECT_EQ(Mivo_FormatVersionText(3, 12), "Version 3.012");
}

TEST_F(SplashTest, PictureCarriesTheVersionText)
{
    ASSERT_TRUE(QV_LoadLanguageBundle(CQV_Path(std::string(std::getenv("MIVORA_RESOURCES")) + "/ui/en")));
    CQV_XAppSplashScreen splash(StartupSettings());
    EXPECT_EQ(Mivo_GetSplashScreen(), &splash);
    ASSERT_TRUE(splash.OnInitDialog());
    long w = 0, h = 0;
    splash.GetContext().GetSize(&w, &h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 280);
    EXPECT_EQ(splash.GetMessageBand(), CQV_Rect<int64_t>(0, 180, 480, 220));
    // Somewhere on the version line (baseline 20 below the top, from x 10) the text is dark.
    long darkest = 765;
    for (long x = 10; x < 90; ++x)
        for (long y = 12; y < 20; ++y)
            darkest = std::min(darkest, Brightness(splash.GetContext(), x, y));
    EXPECT_LT(darkest, 200);
    splash.SetMessage("loading");
    EXPECT_EQ(splash.GetMessage(), "loading");
    if (const char* shot = std::getenv("MIVORA_SPLASH_SHOT")) {
        cairo_surface_t* s = splash.GetContext().CreateCGImage();
        cairo_surface_write_to_png(s, shot);
        cairo_surface_destroy(s);
    }
    QV_UnloadLanguageBundle();
}

TEST_F(SplashTest, BandNearTheTopIsClampedAndMissingPictureFails)
{
    CQV_XAppSplashScreenSettings settings = StartupSettings();
    settings.nMessageBandCenter = 10;
    {
        CQV_XAppSplashScreen splash(settings);
        ASSERT_TRUE(splash.OnInitDialog());
        EXPECT_EQ(splash.GetMessageBand().top, 0);
    }
    EXPECT_EQ(Mivo_GetSplashScreen(), nullptr);
    // Without any picture, not even the resource store's, the context is a blank 300 x 200.
    mivora_test::TempDir empty;
    const std::string resources = std::getenv("MIVORA_RESOURCES");
    setenv("MIVORA_RESOURCES", empty.path.c_str(), 1);
    settings.strImageName = "no_such_picture.png";
    CQV_XAppSplashScreen blank(settings);
    EXPECT_FALSE(blank.OnInitDialog());
    setenv("MIVORA_RESOURCES", resources.c_str(), 1);
    long w = 0, h = 0;
    blank.GetContext().GetSize(&w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
}

TEST_F(SplashTest, MissingPictureFallsBackToTheResourceStore)
{
    // Regression: the resource store never answered, so a splash without its picture stayed blank.
    CQV_XAppSplashScreenSettings settings = StartupSettings();
    settings.strImageName.clear();
    CQV_XAppSplashScreen splash(settings);
    ASSERT_TRUE(splash.OnInitDialog());
    long w = 0, h = 0;
    splash.GetContext().GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // The placeholder's light field shows through where no text is drawn.
    EXPECT_GT(Brightness(splash.GetContext(), 300, 160), 600);
}

TEST_F(SplashTest, AboutPictureIsFittedToTheWindowWidth)
{
    CQV_XAppAboutBoxSettings settings;
    settings.nMajorVersion = 3;
    settings.nMinorVersion = 3;
    settings.nTextYOffset = 20;
    settings.strImageName = "splash_pexa.png";
    CQV_XAppAboutBox about(settings, 240);
    ASSERT_TRUE(about.OnInitDialog());
    long w = 0, h = 0;
    about.GetContext().GetSize(&w, &h);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 140);
    settings.strImageName.clear();
    CQV_XAppAboutBox missing(settings, 240);
    EXPECT_FALSE(missing.OnInitDialog());
}

} // namespace
