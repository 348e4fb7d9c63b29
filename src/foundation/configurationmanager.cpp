#include "foundation/configurationmanager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/textcase.h"

bool ConfigurationManager::started = false;
ConfigurationManager::Configuration* ConfigurationManager::configurationList = nullptr;
char* ConfigurationManager::buffer = nullptr;
long ConfigurationManager::bufferLength = 0;

namespace {

constexpr long INITIAL_BUFFER_LENGTH = 1024;

// Settings whose values are never written to the log or to standard error as they stand.
constexpr const char* SECRET_NAMES[] = {"Password", "AcctPassword", "FilterPassword"};
// What ends a key where the settings are read into the program (the configuration directives):
// blanks or "=" before it are passed over, and it ends at the first of them after it.
constexpr const char* KEY_DELIMITERS = " \t\n\r\f=";

bool isSecretName(const char* name, std::size_t length)
{
    for (const char* secret : SECRET_NAMES)
        if (std::strlen(secret) == length && compareIgnoringCase(secret, name, length) == 0)
            return true;
    return false;
}

// The key of a line as the directives take it: the first text between blanks or "=".
std::string_view keyOf(const char* line)
{
    const char* const key = line + std::strspn(line, KEY_DELIMITERS);
    return {key, std::strcspn(key, KEY_DELIMITERS)};
}

// The length of the line up to the end of its key when that key is a password setting in any
// form the directives accept as one ("AcctPassword x", " AcctPassword=x", "AcctPassword = x"); 0
// for every other line.
std::size_t secretKeyEnd(const char* line)
{
    const std::string_view key = keyOf(line);
    if (!isSecretName(key.data(), key.size()))
        return 0;
    return static_cast<std::size_t>(key.data() + key.size() - line);
}

char* copyOf(const char* text, std::size_t length)
{
    char* copy = EK_NEW char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// The store's names, folded to lower case, for the test of a new name against those stored.
std::string folded(const char* name)
{
    std::string key(name);
    for (char& c : key)
        c = asciiLower(c);
    return key;
}

using EntryIndex = std::unordered_map<std::string, const ConfigurationManager::Configuration*>;

// Every entry by its folded name, so that a file of many settings loads in time proportional to
// its length; the list keeps the file's order. Made with the first entry; like the entries it
// lives until the process ends: it is never destroyed, so that nothing of it is freed after the
// recorded heap has stopped.
EntryIndex* entriesByName = nullptr;

// The link that the next entry goes into.
ConfigurationManager::Configuration** listEnd = nullptr;

}  // namespace

void ConfigurationManager::start()
{
    started = true;
}

void ConfigurationManager::stop()
{
    started = false;
}

void ConfigurationManager::Configuration::parseAndSet(const char* line)
{
    name = nullptr;
    value = nullptr;
    next = nullptr;
    if (line[0] == ';')
        return;
    const char* equals = std::strchr(line, '=');
    if (equals == nullptr) {
        const std::size_t secret = secretKeyEnd(line);
        if (secret != 0)
            EKReport::error("ConfigurationManager::Configuration::parseAndSet: cannot parse line '%.*s ***'\n",
                            static_cast<int>(secret), line);
        else
            EKReport::error("ConfigurationManager::Configuration::parseAndSet: cannot parse line '%s'\n", line);
        return;
    }
    name = copyOf(line, static_cast<std::size_t>(equals - line));
    value = copyOf(equals + 1, std::strlen(equals + 1));
}

void ConfigurationManager::addToList(Configuration* entry)
{
    if (entry->name == nullptr || entry->value == nullptr) {
        EKReport::warning("ConfigurationManager::addToList: new_configuration->name == 0 || new_configuration->value "
                          "== 0. this is no use to me.\n");
        delete entry;
        return;
    }
    if (entriesByName == nullptr)
        entriesByName = EK_NEW EntryIndex;
    if (!entriesByName->emplace(folded(entry->name), entry).second) {
        EKReport::warning("ConfigurationManager::addToList: '%s' already in list. will not add.\n", entry->name);
        delete[] entry->name;
        delete[] entry->value;
        delete entry;
        return;
    }
    if (listEnd == nullptr)
        listEnd = &configurationList;
    while (*listEnd != nullptr)
        listEnd = &(*listEnd)->next;
    *listEnd = entry;
    listEnd = &entry->next;
}

// The store echoes every line it reads; the values of password settings are masked.
void ConfigurationManager::logLine(const char* line)
{
    const std::size_t secret = line[0] != ';' ? secretKeyEnd(line) : 0;
    if (secret != 0)
        EKReport::rawMessage(" %.*s=***\n", static_cast<int>(secret), line);
    else
        EKReport::rawMessage(" %s\n", line);
}

bool ConfigurationManager::loadFromFile(const char* fileName)
{
    if (!started)
        EKReport::fatal("ConfigurationManager::loadFromFile: !started\n");
    EKReport::rawMessage("ConfigurationManager::loadFromFile: begin. file is '%s'\n", fileName);
    std::FILE* fp = FileManager::openText(fileName, "r");
    if (fp == nullptr)
        EKReport::fatal("ConfigurationManager::loadFromFile: cannot open file '%s'\n", fileName);

    // The recorded size is bounded by openText, so the whole file and its terminator fit an int.
    const long fileLength = FileManager::getOpenFileSize(fp);
    if (buffer == nullptr || fileLength + 1 > bufferLength) {
        delete[] buffer;
        bufferLength = fileLength + 1 > INITIAL_BUFFER_LENGTH ? fileLength + 1 : INITIAL_BUFFER_LENGTH;
        buffer = EK_NEW char[static_cast<std::size_t>(bufferLength)];
    }

    EKReport::rawMessage("ConfigurationManager::loadFromFile: reading lines...\n");
    while (std::fgets(buffer, static_cast<int>(bufferLength), fp) != nullptr) {
        buffer[std::strcspn(buffer, "\n\r\t")] = '\0';
        logLine(buffer);
        auto* entry = EK_NEW Configuration;
        entry->parseAndSet(buffer);
        addToList(entry);
    }
    if (std::ferror(fp))
        EKReport::error("ConfigurationManager::loadFromFile: cannot read file '%s' to its end\n", fileName);
    FileManager::close(fp);
    EKReport::rawMessage("ConfigurationManager::loadFromFile: end.\n");
    report();
    return true;
}

const char* ConfigurationManager::getConfiguration(const char* name)
{
    if (entriesByName == nullptr)
        return nullptr;
    const auto found = entriesByName->find(folded(name));
    return found != entriesByName->end() ? found->second->value : nullptr;
}

void ConfigurationManager::report()
{
    if (configurationList == nullptr) {
        EKReport::rawMessage("ConfigurationManager::report: no configurations are set.\n");
        return;
    }
    EKReport::rawMessage("ConfigurationManager::report: the following configurations are set:\n");
    for (const Configuration* entry = configurationList; entry != nullptr; entry = entry->next) {
        // The entry as the line it came from, which the directives may read another way.
        const std::string line = std::string(entry->name) + "=" + entry->value;
        if (secretKeyEnd(line.c_str()) != 0) {
            const std::string_view key = keyOf(line.c_str());
            EKReport::rawMessage(" %.*s = ***\n", static_cast<int>(key.size()), key.data());
        } else {
            EKReport::rawMessage(" %s = %s\n", entry->name, entry->value);
        }
    }
}
