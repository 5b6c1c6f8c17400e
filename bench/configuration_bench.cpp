// SPDX-License-Identifier: GPL-3.0-or-later
// BuildConfiguration over every element with a button, and the heap allocations it makes.
// Run on demand: build/bench/configuration_bench
#include "configuration.h"
#include "module1.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

// Counting every allocation of the process shows whether a call allocates. GCC cannot see that
// these replacements pair malloc with free themselves.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

static void BM_BuildConfiguration(benchmark::State& state)
{
    Module1::FillShellTables();
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        for (int z = 1; z <= 103; ++z) {
            benchmark::DoNotOptimize(model::BuildConfiguration(z));
        }
        allocated += allocations.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(state.iterations() * 103);
    // An inverted rate of calls is seconds per call: shown as a time ("9.5ns"), held in seconds.
    state.counters["time_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 103,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_call"] =
        static_cast<double>(allocated) / (static_cast<double>(state.iterations()) * 103);
}
BENCHMARK(BM_BuildConfiguration);

BENCHMARK_MAIN();
