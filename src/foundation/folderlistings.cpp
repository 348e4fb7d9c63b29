/*
 * Tells whether a name can be on a search path by binary search in cached, sorted, lower-cased
 * folder listings. MayBeFound consults the file service's record first, then asks HasEntry for
 * each search path, which has Listing scan a folder on first use.
 */
#include "foundation/folderlistings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/filemanager.h"
#include "foundation/textcase.h"

namespace {

std::string LowerCased(std::string text)
{
    for (char& c : text)
        c = asciiLower(c);
    return text;
}

}  // namespace

const std::vector<std::string>& FolderListings::Listing(const std::string& folder)
{
    const auto known = listings.find(folder);
    if (known != listings.end())
        return known->second;
    // The entry is made before the scan, so a folder that fails to list is remembered as empty and
    // not tried again.
    std::vector<std::string>& names = listings[folder];
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error))
        names.push_back(LowerCased(entries->path().filename().string()));
    // HasEntry's binary search needs this order.
    std::sort(names.begin(), names.end());
    return names;
}

bool FolderListings::HasEntry(const std::string& folder, const std::string& entry)
{
    const std::vector<std::string>& names = Listing(folder);
    return std::binary_search(names.begin(), names.end(), LowerCased(entry));
}

bool FolderListings::MayBeFound(const std::string& name)
{
    if (FileManager::knows(name.c_str()))
        return true;
    // "a/b/c.txt" splits into "a/b" and "c.txt"; without a slash the search path itself is listed.
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash != std::string::npos ? name.substr(0, slash) : std::string();
    const std::string entry = slash != std::string::npos ? name.substr(slash + 1) : name;
    // Search paths end in "/"; a folder that is not there lists nothing.
    for (int i = 0; const char* path = FileManager::getSearchPath(i); ++i)
        if (HasEntry(std::string(path) + folder, entry))
            return true;
    return false;
}
