#pragma once
// The cut that follows a reading against the plain cut of the same design: numpy's
// least-squares affine fit (tests/support/fake_mark_sensor.py fit) finds the marks'
// scale and turn between the two, and every corrected point must be its plain point
// under that turn and scale, once the shift between the cuts is taken off, within the
// error given (device units). The cutter's frame may mirror the turn's sign.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

struct CutPoint {
    double x, y;
};

inline double JsonNumber(const std::string& json, const char* key)
{
    const std::string k = std::string("\"") + key + "\": ";
    const size_t at = json.find(k);
    return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + k.size(), nullptr);
}

inline void ExpectCutFollowsMap(const std::vector<CutPoint>& plain, const std::vector<CutPoint>& cut, double scale,
                                double turnDegrees, double worstUnits, const std::string& folder)
{
    ASSERT_EQ(cut.size(), plain.size());
    ASSERT_GE(cut.size(), 8u);
    std::string points = "{\"designed\": [";
    for (size_t i = 0; i < plain.size(); ++i)
        points += (i ? ", [" : "[") + std::to_string(plain[i].x) + ", " + std::to_string(plain[i].y) + "]";
    points += "], \"read\": [";
    for (size_t i = 0; i < cut.size(); ++i)
        points += (i ? ", [" : "[") + std::to_string(cut[i].x) + ", " + std::to_string(cut[i].y) + "]";
    points += "], \"centre\": [0, 0]}";
    const std::string pointsPath = folder + "/points.json";
    std::ofstream(pointsPath) << points;
    int status = -1;
    const std::string fit = RunCommand(std::string("/usr/bin/python3 '") +
                                           MivoraTestPath("tests/support/fake_mark_sensor.py") + "' fit '" +
                                           pointsPath + "'",
                                       &status);
    ASSERT_EQ(status, 0) << fit;
    EXPECT_NEAR(JsonNumber(fit, "scale_x"), scale, 2e-4) << fit;
    EXPECT_NEAR(JsonNumber(fit, "scale_y"), scale, 2e-4) << fit;
    EXPECT_NEAR(std::fabs(JsonNumber(fit, "turn")), turnDegrees, 0.02) << fit;

    const double sign = JsonNumber(fit, "turn") < 0 ? -1.0 : 1.0;
    const double r = sign * turnDegrees * M_PI / 180.0;
    const double c = std::cos(r) * scale, s = std::sin(r) * scale;
    double sx = 0, sy = 0;
    std::vector<CutPoint> mapped(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        mapped[i] = {c * plain[i].x + s * plain[i].y, -s * plain[i].x + c * plain[i].y};
        sx += cut[i].x - mapped[i].x;
        sy += cut[i].y - mapped[i].y;
    }
    sx /= double(plain.size());
    sy /= double(plain.size());
    double worst = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        worst = std::max(worst, std::hypot(cut[i].x - mapped[i].x - sx, cut[i].y - mapped[i].y - sy));
    EXPECT_LT(worst, worstUnits) << fit;
}

}  // namespace mivora_test
