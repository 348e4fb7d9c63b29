// The obscene-word filter on a line of speech: a 256-character line against a list of 80 words, in
// 8-bit and UTF-16 form, in lines per second. The words' search tables are built when the list is
// set (measured on its own), never per line.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "foundation/obscenefilter.h"

namespace {

constexpr int NUM_WORDS = 80;
constexpr std::size_t LINE_LENGTH = 256;

struct Fixture {
    std::vector<std::vector<std::uint16_t>> words;
    std::vector<const std::uint16_t*> pointers;
    std::string line8;
    std::vector<std::uint16_t> line16;

    Fixture()
    {
        std::mt19937 random(80);
        const auto letter = [&random] { return static_cast<char>('a' + random() % 26); };
        for (int i = 0; i < NUM_WORDS; ++i) {
            std::vector<std::uint16_t> word;
            for (std::size_t k = 0, length = 4 + random() % 9; k < length; ++k)
                word.push_back(static_cast<std::uint16_t>(letter()));
            word.push_back(0);
            words.push_back(word);
        }
        for (const std::vector<std::uint16_t>& word : words)
            pointers.push_back(word.data());
        // Plain words with a few listed ones among them, as speech would be.
        while (line8.size() < LINE_LENGTH) {
            if (random() % 8 == 0) {
                const std::vector<std::uint16_t>& word = words[random() % words.size()];
                line8 += std::string(word.begin(), word.end() - 1);
            } else {
                for (std::size_t k = 0, length = 2 + random() % 7; k < length; ++k)
                    line8 += letter();
            }
            line8 += ' ';
        }
        line8.resize(LINE_LENGTH);
        line16.assign(line8.begin(), line8.end());
        line16.push_back(0);
    }

    void setList() const { SetObsceneWordList(pointers.data(), static_cast<int>(pointers.size())); }
};

const Fixture& fixture()
{
    static const Fixture instance;
    return instance;
}

void BM_SetWordList(benchmark::State& state)
{
    bench::FrameCopies copies(state);
    for (auto _ : state)
        fixture().setList();
    copies.Report();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetWordList);

// Filters a fresh copy of the fixture's line each time; an item is one line.
template <typename Line, typename Unit>
void filterLines(benchmark::State& state, const Line& source, void (*filter)(Unit*))
{
    fixture().setList();
    Line line;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        line = source;
        filter(line.data());
        benchmark::DoNotOptimize(line.data());
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items are lines");
}

void BM_FilterLine8Bit(benchmark::State& state)
{
    filterLines<std::string, char>(state, fixture().line8, FilterObsceneText);
}
BENCHMARK(BM_FilterLine8Bit);

void BM_FilterLineUtf16(benchmark::State& state)
{
    filterLines<std::vector<std::uint16_t>, std::uint16_t>(state, fixture().line16, FilterObsceneText);
}
BENCHMARK(BM_FilterLineUtf16);

// The filter of incoming UTF-16 speech, which filters the line's ASCII letters first.
void BM_FilterSpeechUtf16(benchmark::State& state)
{
    filterLines<std::vector<std::uint16_t>, std::uint16_t>(state, fixture().line16, FilterObsceneTextUnicode);
}
BENCHMARK(BM_FilterSpeechUtf16);

}  // namespace

BENCHMARK_MAIN();
