#pragma once
// An index file and its data file, built together: entry n of the index is 12 bytes
// {i32 offset into the data file, i32 length, i32 extra word}; an empty entry has offset -1,
// length 0 and extra 0. Items are appended to the data file in the order they are set.

#include <cstddef>
#include <cstdint>

#include "datagen/bytewriter.h"

namespace datagen {

constexpr std::size_t INDEX_ENTRY_SIZE = 12;

class IndexedFile {
public:
    explicit IndexedFile(std::size_t entryCount);

    // Appends the item to the data file and points entry `entry` at it. Setting an entry twice
    // keeps the first item's bytes in the data file, unreferenced.
    void Set(std::size_t entry, const Bytes& item, std::uint32_t extra = 0);
    // Points an entry at bytes already in the data file (items shared by several entries).
    void Alias(std::size_t entry, std::size_t sameAs);

    std::size_t Count() const { return entries.size(); }
    Bytes IndexBytes() const { return IndexBytes(0, entries.size()); }
    // The bytes of `count` entries from entry `first` on.
    Bytes IndexBytes(std::size_t first, std::size_t count) const;
    const Bytes& DataBytes() const { return data.Data(); }

private:
    struct Entry {
        std::int32_t offset = -1;
        std::int32_t length = 0;
        std::uint32_t extra = 0;
    };

    std::vector<Entry> entries;
    ByteWriter data;
};

}  // namespace datagen
