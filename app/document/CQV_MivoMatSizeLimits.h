#pragma once
// Process-wide mat-size limits in 1/1000 inch; start-up may raise the maxima.

#include <cstdint>

struct CQV_MivoMatSizeLimits {
    static inline int64_t s_MinWidth = 1000;
    static inline int64_t s_MinHeight = 1000;
    static inline int64_t s_MaxWidth = 72000;
    static inline int64_t s_MaxHeight = 72000;
};
