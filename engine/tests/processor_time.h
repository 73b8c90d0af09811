// The processor time this thread has spent, for the tests that bound the
// work of a calculation: unlike wall time it does not grow while a loaded
// machine runs other work, so a bound on it fails for a reason, not by
// chance.
#pragma once

#include <time.h>

namespace gear::testing {

inline double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Idle, the slowest calculation known takes some 60 ms (the benchmarks'
// hostile rows) and a search that gives up at its work limit some 40 ms; a
// sanitizer build takes several times that. The bound keeps a margin that a
// machine ten times slower still meets, and a search without an end never
// does.
#ifdef __SANITIZE_ADDRESS__
inline constexpr double kWholeCalculationProcessorSeconds = 30.0;
#else
inline constexpr double kWholeCalculationProcessorSeconds = 5.0;
#endif

} // namespace gear::testing
