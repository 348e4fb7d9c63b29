#pragma once
// The sample data set, written by the generator into a temporary directory and opened by the data
// file cache for one benchmark, as the client opens an install: from the working directory (a
// maximum install, every file mapped), or through the disk cache with the data set as the CD path
// and only the patch file in the working directory. Closed and removed again at its end.

#include <filesystem>
#include <string>

namespace bench {

class SampleDataSet {
public:
    enum class Install { Maximum, DiskCache };

    explicit SampleDataSet(Install install = Install::Maximum);
    ~SampleDataSet();
    SampleDataSet(const SampleDataSet&) = delete;
    SampleDataSet& operator=(const SampleDataSet&) = delete;

    // False when the data set could not be written (the benchmark then skips).
    bool ok = false;

private:
    std::string dataSet;
    std::string hardDisk;
    std::filesystem::path previous;
};

// The sample data set written into a temporary directory that is the working directory while this
// lives, for the probes that start the whole client program, which opens the files itself.
class SampleFolder {
public:
    SampleFolder();
    ~SampleFolder();
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    // False when the data set could not be written; `error` then says why.
    bool ok = false;
    std::string error;

private:
    std::string directory;
    std::filesystem::path previous;
};

}  // namespace bench
