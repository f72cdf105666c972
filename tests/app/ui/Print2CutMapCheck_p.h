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
#include <regex>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

struct CutPoint {
    double x, y;
};

// The pen-down points of an HPGL-style cut text ("D x,y;" or "D x,y;" with a space).
inline std::vector<CutPoint> PenDownPointsOf(const std::string& bytes)
{
    std::vector<CutPoint> points;
    const std::regex down("D ?(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), down); it != std::sregex_iterator(); ++it)
        points.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return points;
}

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

// The pen-up moves ("U x,y;" or "U x,y;") of a cut text: where each path starts.
inline std::vector<CutPoint> PenUpPointsOf(const std::string& bytes)
{
    std::vector<CutPoint> points;
    const std::regex up("U ?(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), up); it != std::sregex_iterator(); ++it)
        points.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return points;
}

// The pen paths of a cut text: each pen-up move starts one, its pen-down points follow;
// moves without a pen-down point after them (head moves) are no paths.
inline std::vector<std::vector<CutPoint>> PenPathsOf(const std::string& bytes)
{
    std::vector<std::vector<CutPoint>> paths;
    const std::regex step("([UD]) ?(-?[0-9]+),(-?[0-9]+);");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), step); it != std::sregex_iterator(); ++it) {
        const CutPoint p{std::stod((*it)[2].str()), std::stod((*it)[3].str())};
        if ((*it)[1].str() == "U" || paths.empty())
            paths.push_back({p});
        else
            paths.back().push_back(p);
    }
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const auto& path) { return path.size() < 2; }),
                paths.end());
    return paths;
}

// For drivers that leave out steps of two units or less and may start a closed path
// at another corner: the paths' mean points are paired for the turn's sign and a first shift,
// the shift is then refined by the nearest points, and every corrected point must lie
// on its plain path under the map within the error given.
inline void ExpectCutPathsFollowMap(const std::string& plainText, const std::string& cutText, double scale,
                                    double turnDegrees, double worstUnits, const std::string& folder)
{
    const auto plain = PenPathsOf(plainText), cut = PenPathsOf(cutText);
    ASSERT_EQ(cut.size(), plain.size());
    ASSERT_GE(cut.size(), 3u);
    auto mean = [](const std::vector<CutPoint>& path) {
        CutPoint m{0, 0};
        for (const CutPoint& p : path) {
            m.x += p.x / double(path.size());
            m.y += p.y / double(path.size());
        }
        return m;
    };
    std::string points = "{\"designed\": [";
    for (size_t i = 0; i < plain.size(); ++i)
        points += (i ? ", [" : "[") + std::to_string(mean(plain[i]).x) + ", " + std::to_string(mean(plain[i]).y) + "]";
    points += "], \"read\": [";
    for (size_t i = 0; i < cut.size(); ++i)
        points += (i ? ", [" : "[") + std::to_string(mean(cut[i]).x) + ", " + std::to_string(mean(cut[i]).y) + "]";
    points += "], \"centre\": [0, 0]}";
    const std::string pointsPath = folder + "/means.json";
    std::ofstream(pointsPath) << points;
    int status = -1;
    const std::string fit = RunCommand(std::string("/usr/bin/python3 '") +
                                           MivoraTestPath("tests/support/fake_mark_sensor.py") + "' fit '" +
                                           pointsPath + "'",
                                       &status);
    ASSERT_EQ(status, 0) << fit;
    // Mean points are rough (a path's points are not spread evenly): the fit tells only
    // the turn's sign in the cutter's frame; the points below hold the map itself.
    const double sign = JsonNumber(fit, "turn") < 0 ? -1.0 : 1.0;
    const double r = sign * turnDegrees * M_PI / 180.0;
    const double c = std::cos(r) * scale, s = std::sin(r) * scale;
    auto map = [c, s](const CutPoint& p) { return CutPoint{c * p.x + s * p.y, -s * p.x + c * p.y}; };
    double sx = 0, sy = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const CutPoint m = map(mean(plain[i]));
        sx += (mean(cut[i]).x - m.x) / double(plain.size());
        sy += (mean(cut[i]).y - m.y) / double(plain.size());
    }
    // The nearest point of path i's mapped plain polyline to q, as an offset from q.
    auto nearest = [&](size_t i, const CutPoint& q, double* ox, double* oy) {
        double best = 1e18;
        for (size_t k = 0; k < plain[i].size(); ++k) {
            const CutPoint a0 = map(plain[i][k]), b0 = map(plain[i][k + 1 < plain[i].size() ? k + 1 : k]);
            const CutPoint a{a0.x + sx, a0.y + sy}, b{b0.x + sx, b0.y + sy};
            const double vx = b.x - a.x, vy = b.y - a.y, len = vx * vx + vy * vy;
            const double t = len > 0 ? std::clamp(((q.x - a.x) * vx + (q.y - a.y) * vy) / len, 0.0, 1.0) : 0.0;
            const double nx = a.x + t * vx - q.x, ny = a.y + t * vy - q.y;
            if (std::hypot(nx, ny) < best) {
                best = std::hypot(nx, ny);
                *ox = nx;
                *oy = ny;
            }
        }
        return best;
    };
    for (int round = 0; round < 20; ++round) {
        double mx = 0, my = 0;
        size_t n = 0;
        for (size_t i = 0; i < cut.size(); ++i)
            for (const CutPoint& q : cut[i]) {
                double ox = 0, oy = 0;
                nearest(i, q, &ox, &oy);
                mx += ox;
                my += oy;
                ++n;
            }
        sx -= mx / double(n);
        sy -= my / double(n);
    }
    double worst = 0;
    for (size_t i = 0; i < cut.size(); ++i)
        for (const CutPoint& q : cut[i]) {
            double ox = 0, oy = 0;
            worst = std::max(worst, nearest(i, q, &ox, &oy));
        }
    EXPECT_LT(worst, worstUnits) << fit;
}

}  // namespace mivora_test
