#pragma once
// The tests of the generator read what it wrote with their own small decoders, written from the
// file layouts, so that a fault of a writer shows as a wrong value here.

#include <cstdint>
#include <string>
#include <vector>

namespace sampletest {

// The directory of a sample data set written once per test process.
const std::string& SampleDir();
// A file of the sample set, whole.
const std::string& SampleFile(const std::string& name);

std::uint32_t U8At(const std::string& bytes, std::size_t offset);
std::uint32_t U16At(const std::string& bytes, std::size_t offset);
std::uint32_t U32At(const std::string& bytes, std::size_t offset);
std::int32_t I8At(const std::string& bytes, std::size_t offset);
std::int32_t I16At(const std::string& bytes, std::size_t offset);
std::int32_t I32At(const std::string& bytes, std::size_t offset);
// The 0-terminated text of a fixed field of `width` bytes (the whole field when unterminated).
std::string TextAt(const std::string& bytes, std::size_t offset, std::size_t width);

// One 12-byte entry of an index file.
struct IndexEntry {
    std::int32_t offset;
    std::int32_t length;
    std::uint32_t extra;
};
IndexEntry EntryAt(const std::string& index, std::size_t entry);
// The data of an index entry, or an empty text for an empty entry.
std::string ItemOf(const std::string& index, const std::string& data, std::size_t entry);

// The entries of "verdata.mul" in file order, each with its data.
struct PatchEntry {
    std::int32_t fileId;
    std::int32_t index;
    std::int32_t offset;
    std::int32_t length;
    std::string data;  // what lies at the offset, cut at the end of the file
    std::uint32_t extra;
};
const std::vector<PatchEntry>& PatchEntries();
// The last entry for a file id and index (the one that counts), or null.
const PatchEntry* FindPatch(std::int32_t fileId, std::int32_t index);

}  // namespace sampletest
