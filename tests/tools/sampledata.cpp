/*
 * Generates the sample data set on the first request and serves its files from memory, so tests
 * can share them in any order. The number readers build on U8At, which checks the bounds, and they
 * assemble values with the low byte first. Index entries and patch entries are decoded on top of
 * those readers.
 */
#include "tools/sampledata.h"

#include <map>

#include "datagen/dataset.h"
#include "support/testsupport.h"

namespace sampletest {

const std::string& SampleDir()
{
    static const ektest::TempDir dir;
    // The lambda needs the directory, so this static comes second. It runs once: a failed write is
    // reported on stderr and not tried again.
    static const bool written = [] {
        std::string error;
        const bool ok = datagen::WriteDataSet(dir.path(), {}, error);
        if (!ok)
            std::fprintf(stderr, "sample data set: %s\n", error.c_str());
        return ok;
    }();
    (void)written;
    return dir.path();
}

const std::string& SampleFile(const std::string& name)
{
    // Inserting into a map does not move its elements, so references handed out earlier stay
    // valid.
    static std::map<std::string, std::string> files;
    auto found = files.find(name);
    if (found == files.end())
        found = files.emplace(name, ektest::readFile(SampleDir() + "/" + name)).first;
    return found->second;
}

std::uint32_t U8At(const std::string& bytes, std::size_t offset)
{
    // The cast keeps a byte such as 0xFF at 255 where char is signed. An offset past the end
    // throws std::out_of_range.
    return static_cast<std::uint8_t>(bytes.at(offset));
}

std::uint32_t U16At(const std::string& bytes, std::size_t offset)
{
    // The bytes 34 12 (hexadecimal) read as 0x1234.
    return U8At(bytes, offset) | U8At(bytes, offset + 1) << 8;
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset)
{
    return U16At(bytes, offset) | U16At(bytes, offset + 2) << 16;
}

std::int32_t I8At(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::int8_t>(U8At(bytes, offset));
}

std::int32_t I16At(const std::string& bytes, std::size_t offset)
{
    // Narrowing to 16 bits first restores the sign: 0xFFF6 becomes -10.
    return static_cast<std::int16_t>(U16At(bytes, offset));
}

std::int32_t I32At(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::int32_t>(U32At(bytes, offset));
}

std::string TextAt(const std::string& bytes, std::size_t offset, std::size_t width)
{
    const std::string field = bytes.substr(offset, width);
    return field.substr(0, field.find('\0'));
}

IndexEntry EntryAt(const std::string& index, std::size_t entry)
{
    const std::size_t at = entry * 12;
    return {I32At(index, at), I32At(index, at + 4), U32At(index, at + 8)};
}

std::string ItemOf(const std::string& index, const std::string& data, std::size_t entry)
{
    const IndexEntry found = EntryAt(index, entry);
    // A negative offset must be turned away before the cast to an unsigned type makes it huge.
    if (found.offset < 0 || found.length <= 0)
        return {};
    return data.substr(static_cast<std::size_t>(found.offset), static_cast<std::size_t>(found.length));
}

const std::vector<PatchEntry>& PatchEntries()
{
    static const std::vector<PatchEntry> entries = [] {
        const std::string& file = SampleFile("verdata.mul");
        std::vector<PatchEntry> all;
        for (std::size_t i = 0; i < U32At(file, 0); ++i) {
            // The count takes the first 4 bytes, so entry 1 starts at byte 24.
            const std::size_t at = 4 + 20 * i;
            const std::int32_t offset = I32At(file, at + 8), length = I32At(file, at + 12);
            // An offset equal to the file size is allowed, because substr returns an empty text
            // there and throws only beyond it.
            const bool inside = offset >= 0 && length >= 0 && static_cast<std::size_t>(offset) <= file.size();
            all.push_back({I32At(file, at), I32At(file, at + 4), offset, length,
                           inside ? file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)) : "",
                           U32At(file, at + 16)});
        }
        return all;
    }();
    return entries;
}

const PatchEntry* FindPatch(std::int32_t fileId, std::int32_t index)
{
    // The search runs to the end on purpose, so a later entry replaces an earlier one. The pointer
    // stays valid because the list is static and is not changed after it is built.
    const PatchEntry* last = nullptr;
    for (const PatchEntry& entry : PatchEntries())
        if (entry.fileId == fileId && entry.index == index)
            last = &entry;
    return last;
}

}  // namespace sampletest
