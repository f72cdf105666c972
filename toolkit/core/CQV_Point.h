// Plain point and rectangle values shared by every layer; templates because the
// toolkit uses them over long (pixels) and double (document units).
#pragma once

template <typename T>
struct CQV_Point {
    T x{};
    T y{};

    constexpr CQV_Point() = default;
    constexpr CQV_Point(T px, T py) : x(px), y(py) {}

    constexpr bool operator==(const CQV_Point&) const = default;
};

// Left, top, right, bottom in this order; y grows downward.
template <typename T>
struct CQV_Rect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr CQV_Rect() = default;
    constexpr CQV_Rect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }

    constexpr bool operator==(const CQV_Rect&) const = default;
};
