#pragma once
// A walk over a long list of objects shared by a few threads, each taking one
// contiguous part: a walk that only reads the objects (or writes its own part of a
// list) waits on memory for each object, and several parts wait at once.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Lists shorter than this are walked on the caller's thread alone.
constexpr std::size_t kMivoInPartsFrom = 4096;
constexpr unsigned kMivoInPartsMost = 4;

// How many parts a list of n objects is walked in: 1 when it is short or the machine
// has a single processor.
inline unsigned Mivo_PartCount(std::size_t n)
{
    if (n < kMivoInPartsFrom)
        return 1;
    return std::min(kMivoInPartsMost, std::max(1u, std::thread::hardware_concurrency()));
}

// work(part, from, to) for each of the parts of [0, n), in contiguous ranges in order;
// part 0 runs on the calling thread, which returns once every part is done.
template <typename Work>
void Mivo_RunInParts(std::size_t n, unsigned parts, Work&& work)
{
    parts = std::max(1u, parts);
    const std::size_t step = (n + parts - 1) / parts;
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    for (unsigned p = 1; p < parts; ++p)
        helpers.emplace_back([&work, p, step, n] { work(p, std::min(n, p * step), std::min(n, (p + 1) * step)); });
    work(0u, std::size_t(0), std::min(n, step));
    for (std::thread& helper : helpers)
        helper.join();
}
