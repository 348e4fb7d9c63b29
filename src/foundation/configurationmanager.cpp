#include "foundation/configurationmanager.h"

#include <cstdio>
#include <cstring>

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

// Settings whose values are never written to the log as they stand.
constexpr const char* SECRET_NAMES[] = {"Password", "AcctPassword", "FilterPassword"};

bool isSecretName(const char* name, std::size_t length)
{
    for (const char* secret : SECRET_NAMES)
        if (std::strlen(secret) == length && compareIgnoringCase(secret, name, length) == 0)
            return true;
    return false;
}

char* copyOf(const char* text, std::size_t length)
{
    char* copy = EK_NEW char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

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
    Configuration** tail = &configurationList;
    for (; *tail != nullptr; tail = &(*tail)->next) {
        if (equalsIgnoringCase((*tail)->name, entry->name)) {
            EKReport::warning("ConfigurationManager::addToList: '%s' already in list. will not add.\n", entry->name);
            delete[] entry->name;
            delete[] entry->value;
            delete entry;
            return;
        }
    }
    *tail = entry;
}

// The store echoes every line it reads; the values of password settings are masked.
void ConfigurationManager::logLine(const char* line)
{
    const char* equals = std::strchr(line, '=');
    if (line[0] != ';' && equals != nullptr && isSecretName(line, static_cast<std::size_t>(equals - line)))
        EKReport::rawMessage(" %.*s=***\n", static_cast<int>(equals - line), line);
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
    for (const Configuration* entry = configurationList; entry != nullptr; entry = entry->next)
        if (equalsIgnoringCase(entry->name, name))
            return entry->value;
    return nullptr;
}

void ConfigurationManager::report()
{
    if (configurationList == nullptr) {
        EKReport::rawMessage("ConfigurationManager::report: no configurations are set.\n");
        return;
    }
    EKReport::rawMessage("ConfigurationManager::report: the following configurations are set:\n");
    for (const Configuration* entry = configurationList; entry != nullptr; entry = entry->next) {
        const bool secret = isSecretName(entry->name, std::strlen(entry->name));
        EKReport::rawMessage(" %s = %s\n", entry->name, secret ? "***" : entry->value);
    }
}
