#pragma once
// Asking the processor for an object's fields a few objects ahead of a walk over a long
// list: the objects lie apart in memory, and a walk over tens of thousands of them
// otherwise waits on memory for each in turn.

#include <cstddef>

// How many places ahead of the one it works on a walk asks for the next.
constexpr std::size_t kMivoPrefetchAhead = 8;

// Asks for the cache lines that hold the fields given.
template <typename... Fields>
inline void Mivo_PrefetchFields(const Fields*... fields)
{
    (__builtin_prefetch(static_cast<const void*>(fields)), ...);
}
