#pragma once
// A scene for the language tests: a fresh working directory that "./" names, a fresh file
// service, the language files written into it, and the language service stopped at the end.

#include <filesystem>
#include <string>

#include "foundation/filemanager.h"
#include "foundation/languagemanager.h"
#include "support/testsupport.h"
#include "texttestsupport.h"

namespace texttest {

class LanguageScene {
public:
    LanguageScene() : cwd(dir.path())
    {
        LanguageManager::shutdown();
        FileManager::shutdown();
        FileManager::startup();
    }
    ~LanguageScene()
    {
        LanguageManager::shutdown();
        FileManager::shutdown();
    }
    LanguageScene(const LanguageScene&) = delete;
    LanguageScene& operator=(const LanguageScene&) = delete;

    // Writes a file below the scene's directory, making its folders.
    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        ektest::writeFile(dir.file(name), bytes);
    }

    // "language/langcode.iff" with German and French besides the built-in English.
    void writeLanguageCodes() const
    {
        write("language/langcode.iff",
              iff::languageCodesFile(iff::codeChunk("deu", 'd', "Deutsch", "Deutschland") +
                                     iff::codeChunk("FRA", '?', "Francais", "France")));
    }

    // A section of 8-bit texts under the language its INFO chunk names.
    void writeSection(const std::string& name, const std::string& language, const std::vector<std::string>& texts,
                      const std::string& more = "", const std::string& section = "chat") const
    {
        write(name, iff::sectionFile(language, 1, section, static_cast<int>(texts.size()), iff::textChunk(texts) + more));
    }

    // Starts the language service with the user language set first.
    static void start(const char* userCode)
    {
        LanguageManager::setUserLanguageCodeString(userCode);
        LanguageManager::startup();
    }

    ektest::TempDir dir;

private:
    ektest::ScopedChdir cwd;
};

inline std::string firstText(const LanguageSection* section)
{
    const USimStr* text = section != nullptr ? section->getStr(0) : nullptr;
    const std::u16string units = text16(text != nullptr ? text->chars() : nullptr);
    return std::string(units.begin(), units.end());
}

}  // namespace texttest
