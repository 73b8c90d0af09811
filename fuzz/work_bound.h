// The work bound of one fuzzing input, counted in the processor time of the
// process (user and system), never in wall time: a loaded machine stretches
// the wall time of an input, not the work it takes, and a fixed-seed run must
// fail on the same inputs every time.
#pragma once

#include <sys/time.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

// Instrumented, the slowest inputs known take some 0.1 to 0.3 s of processor
// time (fuzz/corpus/calculation/slow_helix_165,
// fuzz/corpus/calc_file/slow_100000_teeth); the bound is a hundred times
// that, so a machine ten times slower stays far below it, and a search
// without an end still ends here.
inline constexpr int kProcessorSecondsPerCalculation = 30;

// Arms an alarm on the process's processor time for the life of one input.
// Past the bound the alarm reports the finding and aborts, and libFuzzer
// writes the input out and prints it like any other crash.
class WorkBound {
public:
    explicit WorkBound(long calculations = 1) {
        Arm(kProcessorSecondsPerCalculation * (calculations < 1 ? 1 : calculations));
    }
    ~WorkBound() { Arm(0); }
    WorkBound(const WorkBound&) = delete;
    WorkBound& operator=(const WorkBound&) = delete;

private:
    static void Past(int) {
        static constexpr char kMessage[] = "finding: past the work bound (processor time)\n";
        (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        std::abort();
    }

    static void Arm(long seconds) {
        static const bool installed = [] {
            struct sigaction action {};
            action.sa_handler = Past;
            sigemptyset(&action.sa_mask);
            return sigaction(SIGPROF, &action, nullptr) == 0;
        }();
        (void)installed;
        itimerval alarm{};
        alarm.it_value.tv_sec = seconds;
        setitimer(ITIMER_PROF, &alarm, nullptr);
    }
};

} // namespace fuzz
