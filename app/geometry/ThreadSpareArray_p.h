// One array per thread and element type kept for the next sweep: every sweep needs pools as
// large as its edges, and building and tearing them down each time cost more than the sweep
// of a small shape. Whoever gives an array back leaves its elements blank.
#pragma once

#include <cstddef>
#include <memory>

template <typename T> class ThreadSpareArray {
public:
    // The spare when it holds at least `need` elements, otherwise a fresh array; size is set
    // to the elements held.
    static std::unique_ptr<T[]> Take(size_t need, size_t& size)
    {
        Spare& spare = Own();
        if (spare.array && spare.size >= need) {
            size = spare.size;
            spare.size = 0;
            return std::move(spare.array);
        }
        size = need;
        return std::make_unique<T[]>(need);
    }

    // Kept when larger than the spare held and within the budget; freed otherwise.
    static void Give(std::unique_ptr<T[]>& array, size_t size)
    {
        Spare& spare = Own();
        if (array && size > spare.size && size * sizeof(T) <= kMaxBytes) {
            spare.array = std::move(array);
            spare.size = size;
        }
        array.reset();
    }

private:
    // Sweeps larger than this (some 116,000 edges for the node pool) take much longer than
    // allocating their pools: theirs are not kept, nor the memory held for them.
    static constexpr size_t kMaxBytes = 16u << 20;
    struct Spare {
        std::unique_ptr<T[]> array;
        size_t size = 0;
    };
    static Spare& Own()
    {
        thread_local Spare spare;
        return spare;
    }
};
