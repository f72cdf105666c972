#pragma once
// Times the project's code and the bare library on the same input in the same run and
// reports both medians and their ratio, so that the figure holds on any machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class BenchRatio {
public:
    // The counter names of the two times; the ratio is always first over second.
    explicit BenchRatio(const char* oursName = "ours_ms", const char* bareName = "bare_ms")
        : m_OursName(oursName), m_BareName(bareName)
    {
    }

    // Runs f once and records its wall time under ours or bare.
    template <class F>
    void Ours(F&& f)
    {
        m_Ours.push_back(Time(f));
    }
    // A project time measured by the caller (the largest of several steps).
    void RecordOurs(double seconds) { m_Ours.push_back(seconds); }
    template <class F>
    void Bare(F&& f)
    {
        m_Bare.push_back(Time(f));
    }

    // Reports ours_ms, bare_ms and ratio (median over median) as counters, and the
    // project's time as the iteration time.
    void Report(benchmark::State& state) const
    {
        const double ours = Median(m_Ours), bare = Median(m_Bare);
        state.counters[m_OursName] = ours * 1000.0;
        state.counters[m_BareName] = bare * 1000.0;
        state.counters["ratio"] = bare > 0 ? ours / bare : 0.0;
    }

    // The same, and the growth of both times over the sizes reported so far under one
    // series name: the exponent k of time ~ n^k between the smallest size and this one
    // (growth for the project's code, bare_growth for the library).
    void Report(benchmark::State& state, const std::string& series, double n) const
    {
        Report(state);
        ReportGrowth(state, series, n, Median(m_Ours), "growth");
        ReportGrowth(state, series + "/bare", n, Median(m_Bare), "bare_growth");
    }

    // The growth exponent alone, for a benchmark with no library beside it.
    static void ReportGrowth(benchmark::State& state, const std::string& series, double n, double time,
                             const char* counter = "growth")
    {
        auto& sizes = Series()[series];
        sizes.emplace_back(n, time);
        const auto& [n0, t0] = sizes.front();
        if (sizes.size() >= 2 && n > n0 && t0 > 0 && time > 0)
            state.counters[counter] = std::log(time / t0) / std::log(n / n0);
    }

    // Whether both sides made the same result, as one figure each (an area, a count of
    // outlines or of bytes), within a relative tolerance; when not, the benchmark stops with
    // both figures in words, so that no ratio of unlike work is printed.
    static bool SameResult(benchmark::State& state, const char* what, double ours, double bare, double tolerance = 0)
    {
        const double scale = std::max(std::fabs(ours), std::fabs(bare));
        if (std::isfinite(ours) && std::isfinite(bare) && std::fabs(ours - bare) <= tolerance * scale)
            return true;
        char text[200];
        std::snprintf(text, sizeof text, "the two sides differ in %s: %.9g against %.9g", what, ours, bare);
        state.SkipWithError(text);
        return false;
    }

    // A job the project's code refused: the benchmark says so and prints no time.
    static void Refused(benchmark::State& state) { state.SkipWithError("refused"); }

    // The median of the project's runs so far, in seconds.
    double MedianOurs() const { return Median(m_Ours); }

    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    // The bare library's runs so far, in seconds.
    const std::vector<double>& BareTimes() const { return m_Bare; }

    // The time of the last project run, for manual-time benchmarks.
    double LastOurs() const { return m_Ours.empty() ? 0.0 : m_Ours.back(); }

private:
    template <class F>
    static double Time(F& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static std::map<std::string, std::vector<std::pair<double, double>>>& Series()
    {
        static std::map<std::string, std::vector<std::pair<double, double>>> series;
        return series;
    }
    const char* m_OursName;
    const char* m_BareName;
    std::vector<double> m_Ours, m_Bare;
};

// Each iteration runs the project's code and the bare library once, alternately, so
// that both see the same machine load.
#define MIVORA_RATIO_BENCHMARK(fn) BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9)
