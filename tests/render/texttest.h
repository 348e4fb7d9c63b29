#pragma once
// Helpers of the text drawing tests: a bitmap buffer to draw into, shown as rows of letters, and
// the obscene-word list and drawing switches put back after a test.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/obscenefilter.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"

namespace texttest {

constexpr const char* CANVAS_TAG = "text test canvas";

// A cleared bitmap buffer of its own.
class Canvas {
public:
    Canvas(int width, int height) : buffer(CreateBitmapBuffer(width, height, CANVAS_TAG)), w(width), h(height) {}
    ~Canvas() { ReleaseBitmapBuffer(buffer, CANVAS_TAG); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::uint16_t* Buffer() { return buffer; }
    std::uint16_t* Pixels() { return BitmapPixels(buffer); }
    int Width() const { return w; }
    int Height() const { return h; }
    std::uint16_t At(int x, int y) const { return buffer[BITMAP_HEADER_WORDS + y * w + x]; }
    void Set(int x, int y, std::uint16_t value) { buffer[BITMAP_HEADER_WORDS + y * w + x] = value; }
    void Fill(std::uint16_t value)
    {
        for (int i = 0; i < w * h; ++i)
            buffer[BITMAP_HEADER_WORDS + i] = value;
    }

    // The rows as letters: '.' for 0, the letter a colour is given in `names`, '?' for others.
    std::vector<std::string> Rows(const std::map<std::uint16_t, char>& names) const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                const std::uint16_t p = At(x, y);
                const auto name = names.find(p);
                row += p == 0 ? '.' : (name != names.end() ? name->second : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }

    int CountNonZero() const
    {
        int count = 0;
        for (int i = 0; i < w * h; ++i)
            count += buffer[BITMAP_HEADER_WORDS + i] != 0 ? 1 : 0;
        return count;
    }

    // The leftmost and rightmost column holding a non-zero pixel; -1 when there is none.
    int FirstColumn() const
    {
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (At(x, y) != 0)
                    return x;
        return -1;
    }
    int LastColumn() const
    {
        for (int x = w - 1; x >= 0; --x)
            for (int y = 0; y < h; ++y)
                if (At(x, y) != 0)
                    return x;
        return -1;
    }

private:
    std::uint16_t* buffer;
    int w;
    int h;
};

// Puts the obscene-word list, the filter switch and the 565 switch back at the end.
class DrawingSettings {
public:
    DrawingSettings() : savedSuppress(suppressFilter), saved565(use565) {}
    ~DrawingSettings()
    {
        SetObsceneWordList(nullptr, 0);
        suppressFilter = savedSuppress;
        use565 = saved565;
    }
    DrawingSettings(const DrawingSettings&) = delete;
    DrawingSettings& operator=(const DrawingSettings&) = delete;

    // Lists one word (ASCII).
    static void ListObsceneWord(const std::string& word)
    {
        std::vector<std::uint16_t> units(word.begin(), word.end());
        units.push_back(0);
        const std::uint16_t* words[] = {units.data()};
        SetObsceneWordList(words, 1);
    }

private:
    int savedSuppress;
    bool saved565;
};

inline std::vector<std::uint16_t> Utf16(const std::string& ascii)
{
    std::vector<std::uint16_t> units;
    for (const char c : ascii)
        units.push_back(static_cast<unsigned char>(c));
    units.push_back(0);
    return units;
}

}  // namespace texttest
