#pragma once
// What the fuzz targets share: a scratch directory for the files an input becomes, the splitting
// of an input into its parts, checks that end the run with a message, and the return from a
// reader's fatal diagnostic to the harness. Every target links it, and so runs without the
// client's log file: the lines of a run's millions of inputs would fill libFuzzer's working
// folder on the disk (see fuzzsupport.cpp).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Bytes of a file at an offset.
struct FilePiece {
    std::size_t offset;
    const std::uint8_t* bytes;
    std::size_t size;
};

// A fresh directory under /dev/shm (or /tmp without it), removed with its contents when the
// process exits. The working directory stays where libFuzzer keeps its corpus; readers find the
// files through the file service's search paths.
class ScratchDirectory {
public:
    // `label` names the directory ("ekfuzz-<label>.XXXXXX").
    explicit ScratchDirectory(const char* label);

    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }
    // Writes the file whole (its folders made); `size` bytes at `bytes` (null for none).
    void write(const std::string& name, const std::uint8_t* bytes, std::size_t size) const;
    // A file of `total` bytes that holds `size` bytes at `offset` and zeros elsewhere.
    void writeAt(const std::string& name, std::size_t total, std::size_t offset, const std::uint8_t* bytes,
                 std::size_t size) const;
    // A file of `total` bytes that holds the pieces and zeros elsewhere, the zeros left as holes:
    // a large file of a few pieces costs only the pages they take.
    void writePieces(const std::string& name, std::size_t total, std::span<const FilePiece> pieces) const;
    void remove(const std::string& name) const;

private:
    std::string root;
};

// The working directory moved to a folder for the object's lifetime, and back. Files the client
// finds on its hard-disk path ("./") are then found at once, not after a search of libFuzzer's
// corpus folder; libFuzzer writes its corpus only while no input runs, by the relative paths it
// was given. The folder left is held open and returned to through its descriptor: targets move
// for every input, and asking for the working directory's name and building paths each time
// took a fiftieth of an input.
class InDirectory {
public:
    explicit InDirectory(const std::string& path);
    ~InDirectory();
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    int previous;
};

// The parts of an input, read front to back: single bytes, 16-bit little-endian numbers, parts
// whose length a 16-bit number gives (cut to what is left), and the rest. Past the end every
// read answers 0 or nothing.
class InputParts {
public:
    InputParts(const std::uint8_t* data, std::size_t size) : next(data), left(size) {}

    std::uint8_t byte();
    std::uint16_t number();
    // A part of at most `number()` bytes; `size` receives its length.
    const std::uint8_t* part(std::size_t& size);
    const std::uint8_t* rest(std::size_t& size);

private:
    const std::uint8_t* next;
    std::size_t left;
};

// True when EK_FUZZ_CHECK_RESET is set: a target then also checks that what it keeps across
// inputs is what a fresh process would meet (see each target's checks).
bool CheckingResets();
// Ends the run (a finding) with a line naming what failed.
[[noreturn]] void Fail(const char* what);
// `size` bytes at `bytes` lie inside the `total` bytes at `base`, or the run ends.
void CheckInside(const void* bytes, std::size_t size, const void* base, std::size_t total, const char* what);

// Thrown by the fatal hook out of a malformed-file diagnostic, back to the harness.
struct FatalDiagnostic {};

// From now on a fatal line that diagnoses a malformed file (an IFF diagnostic, or a language
// section's) throws FatalDiagnostic instead of ending the process; unwinding runs the destructors
// of what the reader owned, so the recorded heap stays balanced. Any other fatal line (an
// assertion, a broken invariant) is a finding and ends the run.
void ReturnFromMalformedFileDiagnostics();

// The blocks the recorded heap holds now.
std::size_t LiveBlocks();

// Poisons (for AddressSanitizer) the bytes of a mapping around one item, so that a read of the
// item's user outside the item is reported; the region is unpoisoned again at the end of the
// object's life. `base`, `total` give the mapping, `item`, `size` the item inside it.
class PoisonedAround {
public:
    PoisonedAround(const std::uint8_t* base, std::size_t total, const std::uint8_t* item, std::size_t size);
    ~PoisonedAround();
    PoisonedAround(const PoisonedAround&) = delete;
    PoisonedAround& operator=(const PoisonedAround&) = delete;

private:
    const std::uint8_t* base;
    std::size_t total;
};

}  // namespace fuzz
