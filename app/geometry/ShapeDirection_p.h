#pragma once
// Direction classes for ordering edges around a point, shared by the exact and the
// floating-point sweeps so both order edges alike.

// 0 for straight up (y < 0), then 1 up-right, 2 right, 3 down-right, 4 down, 5 down-left,
// 6 left, 7 up-left; -1 for the null vector.
template <typename T> int ShapeDirectionCode(T x, T y)
{
    if (x == 0 && y < 0) return 0;
    if (x > 0 && y < 0) return 1;
    if (x > 0 && y == 0) return 2;
    if (x > 0 && y > 0) return 3;
    if (x == 0 && y > 0) return 4;
    if (x < 0 && y > 0) return 5;
    if (x < 0 && y == 0) return 6;
    if (x < 0 && y < 0) return 7;
    return -1;
}
