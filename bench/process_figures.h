#pragma once

// What the bench programs measure of their own process, and running a
// measurement in a child process of its own so that its peak memory is its
// own.
#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// The resident set now, in KiB (VmRSS of /proc/self/status).
long residentKilobytes();
// The peak resident set so far, in KiB.
long peakKilobytes();
// User and system time so far, in seconds.
double processorSeconds();

// A program run as a process of its own (fork, exec, wait), its standard
// output and standard error to /dev/null: the wall clock from fork to the end of wait and the
// child's user and system time, in milliseconds.
struct ProcessTiming {
    double wall = 0;
    double processor = 0;
    bool succeeded = false;  // ended with status 0
};
ProcessTiming timedProcess(const std::string& program, const std::vector<std::string>& arguments);

// The middle value (the upper of the two middle ones for an even count).
double median(std::vector<double> values);

// Runs `measure` in a child process and hands the figures it returns back
// through a pipe. False when the child failed or sent nothing; a fault in the
// measurement is printed and sends the figures as they stood.
template <class Figures, class Measure>
bool measuredInChild(Measure measure, Figures& figures)
{
    static_assert(std::is_trivially_copyable_v<Figures>, "the figures cross the pipe as bytes");
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Figures measured{};
        try {
            measured = measure();
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s\n", failure.what());
        }
        const bool sent = write(channel[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const bool received = read(channel[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
