#pragma once
// One listing of each folder of the search paths, kept while a start asks for many files of
// which an installation may lack most (the language sections): a missing file is then known from
// the listings, without trying every search path and scanning every folder again for each name,
// and without the log lines of those tries. The listings assume that the folders do not change
// while they are kept.

#include <map>
#include <string>
#include <vector>

class FolderListings {
public:
    // False when FileManager::open would find `name` (a bare name, or a folder and a bare name
    // joined by "/") on no search path: no entry of that name in the folder, compared without
    // case (a superset of both the exact and the case-blind lookups), and the name never opened
    // before. True whenever the file may be there; the open then decides. Folders are listed
    // the first time a name needs them.
    bool MayBeFound(const std::string& name);

private:
    // The entry names of a folder, lower-cased; empty for a folder that cannot be listed.
    const std::vector<std::string>& Listing(const std::string& folder);
    bool HasEntry(const std::string& folder, const std::string& entry);

    std::map<std::string, std::vector<std::string>> listings;
};
