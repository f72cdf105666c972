#pragma once
// Growth and rounding shared by the coverage lines: arrays grow with realloc, checked, and a
// failed growth leaves the line as it was; coordinates are brought to pixel integers without
// an out-of-range cast.

#include <cmath>
#include <cstdint>
#include <cstdlib>

// No line holds more entries than this: past it a shape is refused before scanning.
inline constexpr long long kMaxRasterEntries = 1LL << 26;
// Pixel positions are kept within this, far beyond any block or band that can be made.
inline constexpr double kRasterIntLimit = 1073741824.0;

template <typename T> bool GrowRasterArray(T*& array, int& capacity, long long wanted)
{
    if (wanted <= capacity) {
        return true;
    }
    if (wanted > kMaxRasterEntries) {
        return false;
    }
    void* grown = std::realloc(array, sizeof(T) * static_cast<size_t>(wanted));
    if (!grown) {
        return false;
    }
    array = static_cast<T*>(grown);
    capacity = static_cast<int>(wanted);
    return true;
}

inline int RasterClampToInt(double v)
{
    if (!(v > -kRasterIntLimit)) {
        return -static_cast<int>(kRasterIntLimit);
    }
    if (!(v < kRasterIntLimit)) {
        return static_cast<int>(kRasterIntLimit);
    }
    return static_cast<int>(v);
}

// Floors and ceilings in double precision: single precision, enough for screen-sized areas,
// puts pixels of coordinates past a few million in the wrong place.
inline int RasterFloor(double v) { return RasterClampToInt(std::floor(v)); }
inline int RasterCeil(double v) { return RasterClampToInt(std::ceil(v)); }
inline int RasterTrunc(double v) { return RasterClampToInt(std::trunc(v)); }

// The active list of a line's borders (prevActive / nextActive links, -1 at the ends).
template <typename Border> void RasterActivate(Border* borders, int count, int& first, int& last, int index)
{
    if (index < 0 || index >= count) {
        return;
    }
    borders[index].prevActive = last;
    borders[index].nextActive = -1;
    if (last >= 0) {
        borders[last].nextActive = index;
    } else {
        first = index;
    }
    last = index;
}

template <typename Border> void RasterDeactivate(Border* borders, int count, int& first, int& last, int index)
{
    if (index < 0 || index >= count) {
        return;
    }
    const int p = borders[index].prevActive, n = borders[index].nextActive;
    if (p >= 0) {
        borders[p].nextActive = n;
    } else if (first == index) {
        first = n;
    }
    if (n >= 0) {
        borders[n].prevActive = p;
    } else if (last == index) {
        last = p;
    }
    borders[index].prevActive = borders[index].nextActive = -1;
}

// qsort order of borders: by position, and at one position end borders before start borders.
template <typename Border> int RasterCmpBord(const void* a, const void* b)
{
    const Border& x = *static_cast<const Border*>(a);
    const Border& y = *static_cast<const Border*>(b);
    if (x.position != y.position) {
        return x.position < y.position ? -1 : 1;
    }
    return (x.isStart && !y.isStart) ? 1 : ((!x.isStart && y.isStart) ? -1 : 0);
}

// The two arrays of a line, freed where allocated.
template <typename Border, typename Run> void FreeRasterArrays(Border* borders, int borderCapacity, Run* runs,
                                                                int runCapacity)
{
    if (borderCapacity > 0) {
        std::free(borders);
    }
    if (runCapacity > 0) {
        std::free(runs);
    }
}

// A copy of count runs into a line's run array, grown to exactly count when too small; false
// (nothing copied) when it cannot grow.
template <typename Run> bool CopyRasterRuns(Run*& runs, int& runCapacity, int& runCount, const Run* source, int count)
{
    if (count <= 0) {
        return true;
    }
    if (runCapacity < count && !GrowRasterArray(runs, runCapacity, count)) {
        return false;
    }
    for (int i = 0; i < count; i++) {
        runs[i] = source[i];
    }
    runCount = count;
    return true;
}
