#pragma once
// Helpers of the rendering tests: records built run by run, golden buffers, and the test hue.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render/huemanager.h"
#include "render/pixelops.h"
#include "support/testsupport.h"

namespace rendertest {

// A run of a run-length art row: pixels after `skip` transparent ones.
struct ArtRun {
    std::uint16_t skip;
    std::vector<std::uint16_t> pixels;
};

// A run-length art record as 16-bit words (so it is aligned), each row ended by a run of count 0
// whose skip is `endSkip`.
inline std::vector<std::uint16_t> ArtRecord(int width, const std::vector<std::vector<ArtRun>>& rows,
                                            std::uint16_t endSkip = 0)
{
    std::vector<std::uint16_t> runs;
    std::vector<std::uint16_t> offsets;
    for (const auto& row : rows) {
        offsets.push_back(static_cast<std::uint16_t>(runs.size()));
        for (const ArtRun& run : row) {
            runs.push_back(run.skip);
            runs.push_back(static_cast<std::uint16_t>(run.pixels.size()));
            runs.insert(runs.end(), run.pixels.begin(), run.pixels.end());
        }
        runs.push_back(endSkip);
        runs.push_back(0);
    }
    const auto dataBytes = static_cast<std::uint32_t>(runs.size() * 2);
    std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(dataBytes & 0xFFFF),
                                        static_cast<std::uint16_t>(dataBytes >> 16), static_cast<std::uint16_t>(width),
                                        static_cast<std::uint16_t>(rows.size())};
    words.insert(words.end(), offsets.begin(), offsets.end());
    words.insert(words.end(), runs.begin(), runs.end());
    return words;
}

// 7 x 5 with every kind of run: a full row; runs after skips with a gap between them; an empty
// row; adjacent runs and a run ending on the right edge; a 0 pixel inside a run and an end marker
// whose skip is not 0. Grey, coloured, blood-red and one out-of-format pixel (bit 15).
inline std::vector<std::uint16_t> SampleArt()
{
    return ArtRecord(7,
                     {
                         {{0, {0x7FFF, 0x4210, 0x7C00, 0x03E0, 0x001F, 0x5294, 0x6000}}},
                         {{1, {0x2108, 0x7C1F}}, {1, {0x1CE7, 0xFC00}}},
                         {},
                         {{0, {0x318C, 0x4A52}}, {0, {0x3DEF}}, {3, {0x7BDE}}},
                         {{2, {0x0421, 0x0000, 0x56B5, 0x7400, 0x0001}}},
                     },
                     9);
}

inline std::size_t ByteLength(const std::vector<std::uint16_t>& words)
{
    return words.size() * sizeof(std::uint16_t);
}

// A run of a gump-art row: `count` pixels of `colour` (a count of 0 or less is written as given).
struct GumpRun {
    int count;
    std::uint16_t colour;
};

// A gump-art record: the row table (in 32-bit words from the record's start), then the runs.
inline std::vector<std::uint8_t> GumpRecord(const std::vector<std::vector<GumpRun>>& rows)
{
    std::vector<std::uint32_t> words(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        words[r] = static_cast<std::uint32_t>(words.size());
        for (const GumpRun& run : rows[r])
            words.push_back(static_cast<std::uint32_t>(static_cast<std::uint16_t>(run.count)) << 16 | run.colour);
    }
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    return bytes;
}

inline std::uint32_t GumpExtra(int width, int height)
{
    return static_cast<std::uint32_t>(width) << 16 | static_cast<std::uint32_t>(height);
}

// The blocks of a golden file: "== name" lines, each followed by the pixels in hexadecimal; lines
// beginning with '#' are comments.
inline std::map<std::string, std::vector<std::uint16_t>> LoadGoldens(const std::string& file)
{
    std::map<std::string, std::vector<std::uint16_t>> blocks;
    std::istringstream text(ektest::readFile(std::string(RENDER_GOLDEN_DIR) + "/" + file));
    std::string line, name;
    while (std::getline(text, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("== ", 0) == 0) {
            name = line.substr(3);
            blocks[name];
            continue;
        }
        std::istringstream values(line);
        std::string value;
        while (values >> value)
            blocks[name].push_back(static_cast<std::uint16_t>(std::stoul(value, nullptr, 16)));
    }
    return blocks;
}

// A buffer in the golden format, to paste into the file when a change of the drawing is meant.
inline std::string GoldenBlock(const std::string& name, const std::vector<std::uint16_t>& pixels, int width)
{
    std::string text = "== " + name + "\n";
    char hex[8];
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::snprintf(hex, sizeof(hex), "%04X", pixels[i]);
        text += hex;
        text += (i + 1) % static_cast<std::size_t>(width) == 0 ? "\n" : " ";
    }
    return text;
}

// Hue number 5 (index 4) with a ramp whose every entry tells its red component apart:
// entry i is red i, green 31 - i, blue 7.
constexpr int TEST_HUE_INDEX = 4;

inline std::uint16_t TestRampColour(int i)
{
    return static_cast<std::uint16_t>(i << 10 | (31 - i) << 5 | 7);
}

// Installs the test hue for a test's lifetime and sets the hue index of the hued operations.
class TestHue {
public:
    TestHue() : saved(HueManager::HueTables[TEST_HUE_INDEX])
    {
        for (int i = 0; i < HUE_RAMP_SIZE; ++i)
            HueManager::HueTables[TEST_HUE_INDEX].colours[i] = TestRampColour(i);
        drawSkipParam = TEST_HUE_INDEX;
    }
    ~TestHue() { HueManager::HueTables[TEST_HUE_INDEX] = saved; }
    TestHue(const TestHue&) = delete;
    TestHue& operator=(const TestHue&) = delete;

private:
    HUE_RECORD saved;
};

}  // namespace rendertest
