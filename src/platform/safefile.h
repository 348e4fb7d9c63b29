#pragma once
// The one road by which the client writes its own files ("ek.cfg", the user lists, the hues of
// the character slots, and every later writer: the journal, the window layouts, "macros.txt"),
// and reads a file it is about to rewrite. Whatever stands at a name (a link or hard link
// planted there, a folder, a FIFO, a device) can neither redirect a write nor stall or flood a
// read.
//
// A whole-file write goes to a new temporary file in the same folder, made exclusively (never
// through an existing name), written out, flushed to the disk, and then renamed over the name:
// a crash leaves the old file whole or the new one complete, never a mixture, and a link at the
// name is replaced by the new file while its target stays as it was.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Permission bits for new files, before the umask.
constexpr unsigned PRIVATE_FILE_MODE = 0600;  // settings that may hold scrambled passwords
constexpr unsigned USER_FILE_MODE = 0644;     // the player's other files

enum class FileWriteResult {
    WRITTEN,      // the name now holds exactly the given bytes
    NOT_CREATED,  // no temporary file could be made beside the name; nothing changed
    NOT_WRITTEN,  // the bytes could not be written or put in place; the name holds what it held
};

// Replaces the file at `path` by a regular file of `bytes` with permission bits `mode` less the
// umask. The file at `path` is never opened; a folder there stays (NOT_WRITTEN). No temporary
// file outlives the call. Every failure is logged as an error naming the path and the reason;
// callers add their own texts.
FileWriteResult WriteWholeFile(const char* path, std::string_view bytes, unsigned mode);

// Opens `path` for appending, creating it with `mode` less the umask when missing. Refuses
// (null, logged) a name that is a link or a hard link, or anything but a regular file, and
// never waits for a FIFO's reader. The stream is the caller's: close it with std::fclose.
[[nodiscard]] std::FILE* OpenAppendFile(const char* path, unsigned mode);

enum class FileReadResult {
    READ,     // `bytes` holds the whole file
    MISSING,  // nothing is at the name; `bytes` is empty
    REFUSED,  // not a regular file, larger than the limit, or unreadable (logged); `bytes` is empty
};

// Reads the whole file at `path` (a link is followed) into `bytes`, at most `maxBytes` of it:
// a larger file is refused, not cut. Never waits for a FIFO's writer.
[[nodiscard]] FileReadResult ReadWholeFile(const char* path, std::size_t maxBytes, std::string& bytes);
