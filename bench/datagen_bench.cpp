// Writing the whole sample data set: tests write one per process, so it must stay well under a
// second (about 80 ms in an optimised build).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchsupport.h"
#include "datagen/dataset.h"

namespace {

void BM_WriteSampleDataSet(benchmark::State& state)
{
    std::string directory = (std::filesystem::temp_directory_path() / "ekbench-dataset.XXXXXX").string();
    if (::mkdtemp(directory.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        std::string error;
        if (!datagen::WriteDataSet(directory, {}, error))
            state.SkipWithError(error.c_str());
    }
    copies.Report();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}
BENCHMARK(BM_WriteSampleDataSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
