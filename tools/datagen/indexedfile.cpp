/*
 * Keeps index entries and item bytes in step: Set and Alias fill the entries, IndexBytes turns a
 * range of them into file bytes.
 */
#include "datagen/indexedfile.h"

namespace datagen {

IndexedFile::IndexedFile(std::size_t entryCount) : entries(entryCount) {}

void IndexedFile::Set(std::size_t entry, const Bytes& item, std::uint32_t extra)
{
    // The offset is the data size before the append, so this line must come first.
    entries.at(entry) = {static_cast<std::int32_t>(data.Size()), static_cast<std::int32_t>(item.size()), extra};
    data.Append(item);
}

void IndexedFile::Alias(std::size_t entry, std::size_t sameAs)
{
    // Copies the entry as it stands, extra word included; a later Set of `sameAs` does not reach
    // the copy.
    entries.at(entry) = entries.at(sameAs);
}

Bytes IndexedFile::IndexBytes(std::size_t first, std::size_t count) const
{
    ByteWriter index(count * INDEX_ENTRY_SIZE);
    for (std::size_t n = first; n < first + count; ++n) {
        const Entry& entry = entries.at(n);
        index.I32(entry.offset);
        index.I32(entry.length);
        index.U32(entry.extra);
    }
    return index.Take();
}

}  // namespace datagen
