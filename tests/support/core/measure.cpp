/*
 * Times work, picks a median, reads the process's peak memory from Linux's /proc, and prints
 * figures for benchmark programs.
 */
#include "support/core/measure.h"

#include "support/core/files.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace obrix::test {

double secondsOf(const std::function<void()>& work, int runs)
{
    // Any real run is shorter; with no runs the result stays infinite.
    double best = INFINITY;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

double medianOf(std::vector<double> seconds)
{
    std::ranges::sort(seconds);
    // Needs at least one timing. Of four, index 2 gives the upper middle one.
    return seconds[seconds.size() / 2];
}

double peakMegabytes()
{
    // Unlike getrusage(), this figure starts afresh in a child process.
    for (const QByteArray& line : readFile("/proc/self/status").split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.simplified().split(' ')[1].toDouble() / 1024;
    return NAN;
}

void printFigure(const char* name, double value)
{
    // Four significant digits: 1234.56 prints as 1235.
    std::printf("%s %s\n", name, QByteArray::number(value, 'g', 4).constData());
    std::fflush(stdout);
}

} // namespace obrix::test
