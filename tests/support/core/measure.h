#pragma once

#include <functional>
#include <vector>

// For the programs in bench/ folders, the only place where a double counts anything.
namespace obrix::test {

/// The shortest of several runs.
double secondsOf(const std::function<void()>& work, int runs = 1);
/// The middle of several timings, which a passing load of the machine moves the least.
double medianOf(std::vector<double> seconds);
/// The most memory that this process has held so far.
double peakMegabytes();
/// Prints one "name value" line.
void printFigure(const char* name, double value);

} // namespace obrix::test
