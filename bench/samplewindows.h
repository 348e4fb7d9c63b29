#pragma once
// The window framework over the sample data set, for the benchmarks of single windows: the sample
// set open, the hues, fonts, cursor and window manager started, and a 640 x 480 frame of one
// colour as the main bitmap the windows draw into. A benchmark adds the services its window needs
// (and stops them, with the windows deleted first, before this stops the framework).

#include <cstdint>
#include <vector>

#include "sampleset.h"

namespace bench {

class SampleWindows {
public:
    explicit SampleWindows(std::uint16_t background = 0);
    ~SampleWindows();
    SampleWindows(const SampleWindows&) = delete;
    SampleWindows& operator=(const SampleWindows&) = delete;

    // False when the data set could not be written (nothing is started; the benchmark skips).
    bool ok() const { return sample.ok; }

    std::vector<std::uint16_t> frame;

private:
    SampleDataSet sample;
};

}  // namespace bench
