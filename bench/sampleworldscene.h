#pragma once
// The scene most frame benchmarks draw: the sample data set open, the world and drawing services
// started, the player standing at a cell in the middle of a 640 x 480 frame that is the ring, and
// when asked the window framework started over it. A benchmark adds its own objects, windows and
// effects, then repaints; the scene stops everything again at its end.

#include <cstdint>
#include <vector>

#include "sampleset.h"

namespace bench {

class SampleWorldScene {
public:
    enum class Windows { NONE, FRAMEWORK };

    SampleWorldScene(int x, int y, Windows windows = Windows::NONE);
    ~SampleWorldScene();
    SampleWorldScene(const SampleWorldScene&) = delete;
    SampleWorldScene& operator=(const SampleWorldScene&) = delete;

private:
    SampleDataSet sample;  // first: everything below reads it
    Windows windows;

public:
    // False when the data set could not be written (the benchmark then skips).
    const bool ok;
    std::vector<std::uint16_t> frame;
};

}  // namespace bench
