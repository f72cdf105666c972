#pragma once
// The colour value carried by objects, pens, layers, views and project files: an RGB side
// that everything draws with, a CMYK side for colours defined in inks, alpha and the model.
// Kept inline: it is used per object on every repaint, and the core XML code reads and
// writes it without linking the graphics library.

#include <cstdint>

// Preset colours of the preset constructor.
enum COLOR_PRESET : int {
    COLOR_PRESET_WHITE = 0,
    COLOR_PRESET_BLACK = 1,
    COLOR_PRESET_RED = 2,
    COLOR_PRESET_GREEN = 3,
    COLOR_PRESET_BLUE = 4,
    COLOR_PRESET_GREY = 5,
};

// Colour models of nColorMode.
enum : int {
    QV_COLOR_MODE_CMYK = 0,
    QV_COLOR_MODE_RGB = 1,
    QV_COLOR_MODE_HSB = 2,
    QV_COLOR_MODE_GRAY = 3,
};

namespace qv_color_detail {
inline double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// RGB of the 16 corners of the CMYK unit hypercube, index = C<<3 | M<<2 | Y<<1 | K.
inline constexpr double kCmykCorners[16][3] = {
    {1.0, 1.0, 1.0},          // 0 0 0 0
    {0.1373, 0.1216, 0.1255}, // 0 0 0 1
    {1.0, 0.949, 0.0},        // 0 0 1 0
    {0.1098, 0.102, 0.0},     // 0 0 1 1
    {0.9255, 0.0, 0.549},     // 0 1 0 0
    {0.1412, 0.0, 0.0},       // 0 1 0 1
    {0.9294, 0.1098, 0.1412}, // 0 1 1 0
    {0.1333, 0.0, 0.0},       // 0 1 1 1
    {0.0, 0.6784, 0.9373},    // 1 0 0 0
    {0.0, 0.0588, 0.1412},    // 1 0 0 1
    {0.0, 0.651, 0.3137},     // 1 0 1 0
    {0.0, 0.0745, 0.0},       // 1 0 1 1
    {0.1804, 0.1922, 0.5725}, // 1 1 0 0
    {0.0, 0.0, 0.0078},       // 1 1 0 1
    {0.2118, 0.2119, 0.2235}, // 1 1 1 0
    {0.0, 0.0, 0.0},          // 1 1 1 1
};
} // namespace qv_color_detail

// HSB (hue in degrees 0..360, saturation and brightness 0..1) to RGB. False, nothing
// written, for input outside those ranges.
inline bool QV_HsbToRgb(double h, double s, double v, double* red, double* green, double* blue)
{
    if (!(s >= 0.0 && s <= 1.0) || !(v >= 0.0 && v <= 1.0) || !(h >= 0.0 && h <= 360.0))
        return false;
    if (s == 0.0) {
        *red = *green = *blue = v;
        return true;
    }
    double x = (h == 360.0 ? 0.0 : h) / 60.0;
    int i = static_cast<int>(x);
    double f = x - i;
    double p = v * (1.0 - s);
    double q = v * (1.0 - s * f);
    double t = v * (1.0 - s * (1.0 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    *red = r;
    *green = g;
    *blue = b;
    return true;
}

// Inks to RGB by multilinear interpolation over the corner table; each channel clamped.
inline void QV_CmykToRgb(double c, double m, double y, double k, double* red, double* green, double* blue)
{
    const double ink[4] = {c, m, y, k};
    double sum[3] = {0.0, 0.0, 0.0};
    for (int corner = 0; corner < 16; ++corner) {
        double w = 1.0;
        for (int n = 0; n < 4; ++n) {
            bool on = (corner >> (3 - n)) & 1;
            w *= on ? ink[n] : 1.0 - ink[n];
        }
        for (int ch = 0; ch < 3; ++ch)
            sum[ch] += w * qv_color_detail::kCmykCorners[corner][ch];
    }
    *red = qv_color_detail::Clamp01(sum[0]);
    *green = qv_color_detail::Clamp01(sum[1]);
    *blue = qv_color_detail::Clamp01(sum[2]);
}

// Four bytes of palette and pixel work.
struct QV_RGBA_COLOR {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    QV_RGBA_COLOR() = default;
    QV_RGBA_COLOR(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : red(r), green(g), blue(b), alpha(a) {}
    explicit QV_RGBA_COLOR(uint32_t packed)
        : red(static_cast<uint8_t>(packed & 0xFF)),
          green(static_cast<uint8_t>((packed >> 8) & 0xFF)),
          blue(static_cast<uint8_t>((packed >> 16) & 0xFF)),
          alpha(0)
    {
    }
    uint32_t GetPacked() const
    {
        return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | 0xFF000000u;
    }
};

class CQV_Color {
public:
    double fRed = 0.0;
    double fGreen = 0.0;
    double fBlue = 0.0;
    double fCyan = 0.0;
    double fMagenta = 0.0;
    double fYellow = 0.0;
    double fBlack = 0.0;
    double fAlpha = 1.0;
    int nColorMode = QV_COLOR_MODE_RGB;

    CQV_Color() = default;

    explicit CQV_Color(COLOR_PRESET preset)
    {
        switch (preset) {
        case COLOR_PRESET_WHITE: fRed = fGreen = fBlue = 1.0; break;
        case COLOR_PRESET_RED: fRed = 1.0; break;
        case COLOR_PRESET_GREEN: fGreen = 1.0; break;
        case COLOR_PRESET_BLUE: fBlue = 1.0; break;
        case COLOR_PRESET_GREY: fRed = fGreen = fBlue = 128.0 / 255.0; break;
        default: break; // black, and any unknown index
        }
    }

    explicit CQV_Color(uint32_t packed) { SetPackedRgb(packed); }

    CQV_Color(double red, double green, double blue) : fRed(red), fGreen(green), fBlue(blue) {}

    CQV_Color(const CQV_Color&) = default;
    CQV_Color& operator=(const CQV_Color&) = default;

    // Compares only what the colour's model defines; HSB and gray compare alpha alone.
    bool operator==(const CQV_Color& o) const
    {
        if (nColorMode != o.nColorMode)
            return false;
        if (nColorMode == QV_COLOR_MODE_CMYK)
            return fCyan == o.fCyan && fMagenta == o.fMagenta && fYellow == o.fYellow
                && fBlack == o.fBlack && fAlpha == o.fAlpha;
        if (nColorMode == QV_COLOR_MODE_RGB)
            return fRed == o.fRed && fGreen == o.fGreen && fBlue == o.fBlue && fAlpha == o.fAlpha;
        return fAlpha == o.fAlpha;
    }
    bool operator!=(const CQV_Color& o) const { return !(*this == o); }

    void SetPackedRgb(uint32_t packed)
    {
        fRed = (packed & 0xFF) / 255.0;
        fGreen = ((packed >> 8) & 0xFF) / 255.0;
        fBlue = ((packed >> 16) & 0xFF) / 255.0;
    }

    uint32_t GetPackedRgb() const
    {
        return PackChannel(fRed) | PackChannel(fGreen) << 8 | PackChannel(fBlue) << 16 | 0xFF000000u;
    }

    void SetRGB(double red, double green, double blue)
    {
        fRed = qv_color_detail::Clamp01(red);
        fGreen = qv_color_detail::Clamp01(green);
        fBlue = qv_color_detail::Clamp01(blue);
    }

    void GetRGB(double* red, double* green, double* blue) const
    {
        *red = fRed;
        *green = fGreen;
        *blue = fBlue;
    }

    void SetColorMode(int mode)
    {
        if (nColorMode != mode)
            nColorMode = mode;
    }

    double GetLuminance() const { return 0.2126 * fRed + 0.7152 * fGreen + 0.0722 * fBlue; }

    void SetHSB(double hue, double saturation, double brightness)
    {
        if (!QV_HsbToRgb(hue, saturation, brightness, &fRed, &fGreen, &fBlue))
            fRed = fGreen = fBlue = 0.0;
    }

    bool GetHSB(double* hue, double* saturation, double* brightness) const
    {
        double mx = fRed, mn = fRed;
        if (fGreen > mx) mx = fGreen;
        if (fBlue > mx) mx = fBlue;
        if (fGreen < mn) mn = fGreen;
        if (fBlue < mn) mn = fBlue;
        if (mn < 0.0 || mx > 1.0)
            return false;
        double delta = mx - mn;
        double s = mx > 0.0 ? delta / mx : 0.0;
        double h = 0.0;
        if (s != 0.0 && mx > 0.0) {
            if (fRed == mx)
                h = (fGreen - fBlue) / delta;
            else if (fGreen == mx)
                h = (fBlue - fRed) / delta + 2.0;
            else
                h = (fRed - fGreen) / delta + 4.0;
            h *= 60.0;
            if (h < 0.0)
                h += 360.0;
        }
        *hue = h;
        *saturation = s;
        *brightness = mx;
        return true;
    }

    void SetCMYK(double cyan, double magenta, double yellow, double black)
    {
        fCyan = cyan;
        fMagenta = magenta;
        fYellow = yellow;
        fBlack = black;
        QV_CmykToRgb(cyan, magenta, yellow, black, &fRed, &fGreen, &fBlue);
    }

    // The simple complement rule from the RGB side; the stored inks are not read.
    double GetCMYK(double* cyan, double* magenta, double* yellow, double* black) const
    {
        double c = 1.0 - fRed, m = 1.0 - fGreen, y = 1.0 - fBlue;
        double k = 1.0;
        if (c < k) k = c;
        if (m < k) k = m;
        if (y < k) k = y;
        if (k == 1.0) {
            *cyan = *magenta = *yellow = 0.0;
        } else {
            *cyan = (c - k) / (1.0 - k);
            *magenta = (m - k) / (1.0 - k);
            *yellow = (y - k) / (1.0 - k);
        }
        *black = k;
        return k;
    }

private:
    static uint32_t PackChannel(double v)
    {
        double x = v * 255.0 + 0.5;
        if (x >= 256.0)
            return 255;
        if (!(x > 0.0))
            return 0; // negative and NaN inputs would be undefined in the cast
        return static_cast<uint32_t>(x);
    }
};
