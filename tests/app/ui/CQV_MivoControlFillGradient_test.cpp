// The gradient bar and its stop slider without views: pictures drawn at a fixed
// size, presses, drags and releases given in view pixels, the stops and the
// bar's picture read back.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/ui/effects/CQV_MivoControlFillGradient.h"

namespace {

struct GradientBarRig {
    CQV_MivoGradient gradient;
    CQV_MivoControlFillGradient bar{&gradient, &slider, nullptr, nullptr, nullptr};
    CQV_MivoControlFillGradientSlider slider{&bar};
    GradientBarRig()
    {
        gradient.SetTwoStops(CQV_Color(1.0, 0.0, 0.0), CQV_Color(0.0, 0.0, 1.0), 1.0f, 1.0f);
        bar.SetSize(208, 24);
        bar.OnCreate(0, 0, 0);
        slider.SetSize(208, 16);
        slider.OnCreate(0, 0, 0);
    }
    // The track runs from 4 to 204: a stop at f has its handle at 4 + 200 f.
    int64_t At(double offset) const { return slider.HandleX(offset); }
};

std::vector<uint32_t> GradientBarPixels(cairo_surface_t* s)
{
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint32_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * w], cairo_image_surface_get_data(s) + y * stride, size_t(w) * 4);
    return out;
}

int GradientBarDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int c = 0; c < 32; c += 8)
            most = std::max(most, std::abs(int((a[i] >> c) & 0xFF) - int((b[i] >> c) & 0xFF)));
    return most;
}

} // namespace

TEST(GradientSlider, AClickOnTheTrackAddsAStopInTheColourTheBarAlreadyShows)
{
    struct Case {
        const char* name;
        double at;
        uint32_t colour;  // packed, red in the low byte
    } cases[] = {
        // Half way from red to blue.
        {"between the two", 0.5, 0x800080},
        {"left of the first stop", 0.0, 0x0000FF},
        {"right of the last stop", 1.0, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GradientBarRig rig;
        rig.gradient.m_Stops.front()->fOffset = 0.1f;
        rig.gradient.m_Stops.back()->fOffset = 0.9f;
        rig.bar.Redraw();
        const std::vector<uint32_t> before = GradientBarPixels(rig.bar.GetPicture());
        // The offset is read from the view's left side.
        rig.slider.OnMouseDown(int64_t(c.at * 200), 8, 0);
        rig.slider.OnMouseUp(int64_t(c.at * 200), 8, 0);
        ASSERT_EQ(rig.gradient.m_Stops.size(), 3u);
        ASSERT_NE(rig.bar.GetSelectedStop(), nullptr);
        EXPECT_FLOAT_EQ(rig.bar.GetSelectedStop()->fOpacity, 1.0f);
        const uint32_t got = rig.bar.GetSelectedStop()->color.GetPackedRgb() & 0xFFFFFF;
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.colour >> shift) & 0xFF), 1) << shift;
        // The bar looks the same within rounding.
        EXPECT_LE(GradientBarDifference(before, GradientBarPixels(rig.bar.GetPicture())), 2);
    }
}

TEST(GradientSlider, MovesOfOneOrTwoPixelsLeaveAStopAndThreeMoveIt)
{
    GradientBarRig rig;
    rig.gradient.AddStopAt(0.5f);
    CQV_MivoGradient::GRADIENT_RECORD* middle = rig.gradient.m_Stops[1];
    const int64_t x = rig.At(0.5);
    rig.slider.OnMouseDown(x, 6, 0);
    ASSERT_EQ(rig.bar.GetSelectedStop(), middle);
    for (int64_t dx : {1, 2, -2}) {
        rig.slider.OnMouseDragged(x + dx, 6, 0);
        EXPECT_FLOAT_EQ(middle->fOffset, 0.5f) << dx;
    }
    rig.slider.OnMouseDragged(x + 3, 6, 0);
    EXPECT_FLOAT_EQ(middle->fOffset, float(double(x + 3) / 200.0));
    rig.slider.OnMouseUp(x + 3, 6, 0);
    EXPECT_EQ(rig.gradient.m_Stops.size(), 3u);
}

TEST(GradientSlider, DraggingBelowTheSliderDeletesAStopUnlessOnlyTwoAreLeft)
{
    GradientBarRig rig;
    rig.gradient.AddStopAt(0.5f);
    const int64_t x = rig.At(0.5);
    rig.slider.OnMouseDown(x, 6, 0);
    rig.slider.OnMouseDragged(x + 4, 40, 0);
    EXPECT_TRUE(rig.slider.IsRemovePending());
    rig.slider.OnMouseUp(x + 4, 40, 0);
    EXPECT_EQ(rig.gradient.m_Stops.size(), 2u);
    EXPECT_EQ(rig.bar.GetSelectedStop(), rig.gradient.m_Stops.front());
    // With two stops left the last one stays.
    const int64_t end = rig.At(1.0);
    rig.slider.OnMouseDown(end, 6, 0);
    ASSERT_EQ(rig.bar.GetSelectedStop(), rig.gradient.m_Stops.back());
    rig.slider.OnMouseDragged(end - 5, 40, 0);
    rig.slider.OnMouseUp(end - 5, 40, 0);
    EXPECT_EQ(rig.gradient.m_Stops.size(), 2u);
    EXPECT_FALSE(rig.slider.IsRemovePending());
}

TEST(GradientSlider, TheHandlesAreDrawnWhereTheStopsAreInTheirColours)
{
    GradientBarRig rig;
    rig.slider.Redraw();
    const std::vector<uint32_t> pixels = GradientBarPixels(rig.slider.GetPicture());
    auto at = [&](int x, int y) { return pixels[size_t(y) * 208 + size_t(x)] & 0xFFFFFF; };
    // Cairo's pixels are BGRA in memory: red is 0xFF0000 here.
    EXPECT_EQ(at(4, 8), 0xFF0000u);
    EXPECT_EQ(at(204, 8), 0x0000FFu);
    EXPECT_EQ(at(100, 8), 0xFFFFFFu);
}
