// Fuzz target of the options window's settings writer: any bytes as "ek.cfg", rewritten whole by
// SaveConfigOptions as Apply rewrites it. Whatever the file held, nothing is read outside it, the
// rewritten file ends with the separator and the option lines, and saving it again changes
// nothing: every option line and the separator are dropped on reading and written once more.
//
// Input: byte 0, bit 0 set: the account password is remembered (its line is kept); the rest of
// the input is the whole file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/config.h"
#include "app/settings.h"
#include "foundation/filemanager.h"
#include "fuzzsupport.h"
#include "options/configwriter.h"
#include "options/optionstore.h"
#include "platform/safefile.h"

namespace {

constexpr const char* CONFIG_FILE = "ek.cfg";
constexpr std::uint8_t REMEMBER_PASSWORD = 0x01;

const fuzz::ScratchDirectory& Scratch()
{
    static const fuzz::ScratchDirectory scratch("settings");
    return scratch;
}

// The file service anew over the scratch directory, where the settings file is found (so that
// the writer writes there) and the character hues are kept.
void StartFileService()
{
    FileManager::shutdown();
    FileManager::startup();
    FileManager::addSearchPath((Scratch().path() + "/").c_str(), true, false);
    if (std::FILE* file = FileManager::open(CONFIG_FILE, "rb"))
        FileManager::close(file);
}

std::string Saved()
{
    SaveConfigOptions();
    std::string content;
    if (ReadWholeFile(Scratch().file(CONFIG_FILE).c_str(), FileManager::MAX_TEXT_FILE_BYTES, content) !=
        FileReadResult::READ)
        fuzz::Fail("the rewritten settings file cannot be read");
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The character hues are written in the working directory: the scratch one is in memory.
    const fuzz::InDirectory inScratch(Scratch().path());
    fuzz::InputParts input(data, size);
    skipAcctLogin = (input.byte() & REMEMBER_PASSWORD) != 0;
    std::size_t fileSize = 0;
    const std::uint8_t* file = input.rest(fileSize);
    Scratch().write(CONFIG_FILE, file, fileSize);
    StartFileService();
    std::error_code unfound;
    if (!std::filesystem::equivalent(ConfigFilePath(), Scratch().file(CONFIG_FILE), unfound))
        fuzz::Fail("the settings file was not found where it was written");
    const std::string first = Saved();
    if (first.find(std::string(OPTIONS_SEPARATOR) + "\r\n") == std::string::npos)
        fuzz::Fail("the rewritten settings file has no separator");
    if (Saved() != first)
        fuzz::Fail("saving the settings twice changed the file");
    return 0;
}
