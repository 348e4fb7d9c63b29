#pragma once
// Memory-mapped files. CMMF maps a whole file read-only: the data files that the client reads in
// place. CMMF_Wr maps a given number of bytes of a file read-write: the data cache's own disk
// cache file, which it creates, fills and maps through one descriptor. A mapping stays valid
// until Close, so pointers into it may be held while the file is open. Only regular files are
// mapped: a FIFO or a device at a data file's name is refused without waiting.

#include <cstdint>

class CMMF {
public:
    CMMF();
    explicit CMMF(const char* path);
    ~CMMF();
    CMMF(const CMMF&) = delete;
    CMMF& operator=(const CMMF&) = delete;

    // Stores a copy of the path, reusing the old buffer when the new path fits; null is fatal.
    void setName(const char* path);
    // Maps the whole file read-only; the mapping, or null (logged) when the file cannot be opened,
    // measured or mapped. A file already open is closed first.
    const char* Open();
    // Copies `length` bytes from `offset` of the mapping into `out`. Refuses (false, logged) a
    // range that is not wholly inside the mapping.
    [[nodiscard]] bool ReadData(int offset, int length, char* out) const;
    // Unmaps and closes whatever is open.
    void Close();

    // The mapped bytes, null when none.
    const char* GetData() const { return data; }
    // The file size as mapped, -1 when nothing is mapped.
    int GetSize() const { return size; }
    // The stored path, null when none.
    const char* GetName() const { return name; }

private:
    int fd = -1;
    int size = -1;
    char* data = nullptr;
    char* name = nullptr;
};

class CMMF_Wr {
public:
    // `cacheSize` is the number of bytes Open maps.
    CMMF_Wr(const char* path, int cacheSize);
    ~CMMF_Wr();
    CMMF_Wr(const CMMF_Wr&) = delete;
    CMMF_Wr& operator=(const CMMF_Wr&) = delete;

    // Opens the file read-write, creating it (mode 0600) when missing, and maps cacheSize bytes;
    // null (logged) when it cannot be opened or measured, or is a link or no regular file. A
    // failed mapping is fatal.
    char* Open();
    // Makes the file new and maps it: whatever an earlier run left at the name (a file, a link)
    // is removed, the file is created exclusively and private to the user (0600), filled with
    // cacheSize zero bytes, checked (a regular file of one link and of that size) and mapped
    // read-write, all through the one descriptor that created it, so that nothing swapped in at
    // the name meanwhile is written. Null (logged) when it cannot be made; a failed mapping is
    // fatal.
    char* Create();
    // Unmaps the bytes it mapped and closes the file.
    void Close();
    // Removes the file Create made, also after Close, when the path still names that very file;
    // false (nothing removed) when nothing was created or something else stands there now.
    bool RemoveCreatedFile();

    char* GetData() const { return data; }
    // The file size at opening, -1 when closed.
    int GetFileSize() const { return fileSize; }

private:
    char* MapOpenFile();

    int fd = -1;
    int fileSize = -1;
    int cacheSize;
    char* data = nullptr;
    char* name = nullptr;
    // The file Create made, known by its device and inode.
    bool created = false;
    std::uint64_t createdDevice = 0;
    std::uint64_t createdInode = 0;
};
