#pragma once
// The tests' own view of gump art, written apart from the client's blitters: the records of the
// sample set read straight from its files and expanded pixel by pixel, so that expected pictures
// are composed without the drawing code under test. And the golden pictures of the window tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "pngimage.h"
#include "support/testsupport.h"
#include "world/datafiles.h"

namespace guitest {

// An expanded gump-art image; 0 is transparent.
struct RefImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;

    std::uint16_t At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y * width + x)] : 0;
    }
};

inline std::uint32_t LittleU32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Gump art `id` of the shared sample set, expanded from "gumpidx.mul" and "gumpart.mul".
inline RefImage SampleGump(int id)
{
    static const std::string index = ektest::readFile(datatest::SharedSample().file("gumpidx.mul"));
    static const std::string data = ektest::readFile(datatest::SharedSample().file("gumpart.mul"));
    RefImage image;
    const std::size_t entry = static_cast<std::size_t>(id) * 12;
    if (entry + 12 > index.size() || LittleU32(index, entry + 4) == 0)
        return image;
    const std::size_t offset = LittleU32(index, entry);
    const std::uint32_t extra = LittleU32(index, entry + 8);
    image.width = static_cast<int>(extra >> 16);
    image.height = static_cast<int>(extra & 0xFFFF);
    for (int y = 0; y < image.height; ++y) {
        std::size_t at = offset + 4 * static_cast<std::size_t>(LittleU32(data, offset + 4 * static_cast<std::size_t>(y)));
        int covered = 0;
        while (covered < image.width) {
            const std::uint32_t run = LittleU32(data, at);
            at += 4;
            for (int i = 0; i < static_cast<int>(run >> 16) && covered < image.width; ++i, ++covered)
                image.pixels.push_back(static_cast<std::uint16_t>(run & 0xFFFF));
        }
    }
    return image;
}

// Compares a picture with the golden picture `name`.png of the window tests; with EK_WRITE_GOLDEN
// set the golden is written instead. Write goldens only from pictures the tests composed
// themselves. Every picture also goes to the build folder for a person to look at.
inline testing::AssertionResult MatchesGolden(const rendertest::Picture& picture, const std::string& name)
{
    rendertest::WritePng(std::string(GUI_ARTIFACT_DIR) + "/" + name + ".png", picture);
    const std::string golden = std::string(GUI_GOLDEN_DIR) + "/" + name + ".png";
    if (std::getenv("EK_WRITE_GOLDEN") != nullptr) {
        if (!rendertest::WritePng(golden, picture))
            return testing::AssertionFailure() << "cannot write " << golden;
        return testing::AssertionSuccess();
    }
    rendertest::Picture stored;
    if (!rendertest::ReadPng(golden, stored))
        return testing::AssertionFailure() << "no golden picture " << golden;
    if (stored == picture)
        return testing::AssertionSuccess();
    int wrong = 0, first = -1;
    for (std::size_t i = 0; i < picture.pixels.size() && i < stored.pixels.size(); ++i)
        if (picture.pixels[i] != stored.pixels[i] && wrong++ == 0)
            first = static_cast<int>(i);
    return testing::AssertionFailure() << wrong << " pixels differ from " << name << " (" << picture.width << " x "
                                       << picture.height << " against " << stored.width << " x " << stored.height
                                       << "), the first at " << first;
}

// A w x h part of a frame of `stride` pixels per row at (x, y), as a picture.
inline rendertest::Picture Cut(const std::vector<std::uint16_t>& pixels, int stride, int x, int y, int w, int h)
{
    rendertest::Picture picture{w, h, {}};
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            picture.pixels.push_back(pixels[static_cast<std::size_t>((y + row) * stride + x + column)]);
    return picture;
}

}  // namespace guitest
