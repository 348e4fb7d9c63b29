#pragma once
// The directory a data set is written into. Writes go on after a failure only to be skipped:
// the first failure is kept, so a writer can write all its files and the caller checks once.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "datagen/bytewriter.h"

namespace datagen {

class OutputDir {
public:
    // Creates the directory (and its parents) when it is missing.
    explicit OutputDir(std::string directory);

    void Write(std::string_view name, const Bytes& bytes);
    void WriteText(std::string_view name, std::string_view text);

    // A file of `totalSize` bytes of which only the pieces are written; the rest is left as a
    // hole of the file system (it reads as zero bytes and takes no disk space).
    struct Piece {
        std::uint64_t offset;
        Bytes bytes;
    };
    void WriteSparse(std::string_view name, std::uint64_t totalSize, const std::vector<Piece>& pieces);

    std::string PathOf(std::string_view name) const;
    // Whether a file of that name was written through this object.
    bool Wrote(std::string_view name) const { return written.contains(std::string(name)); }
    bool Ok() const { return error.empty(); }
    // The first failure, with the file it concerns; empty while everything went well.
    const std::string& Error() const { return error; }

private:
    void Fail(std::string_view name, const char* what);

    std::string directory;
    std::string error;
    std::set<std::string> written;
};

}  // namespace datagen
