/*
 * Runs the process-wide LanguageManager through real startups in a throwaway directory and judges
 * it by its getters and the log text it writes. Most tests build a LanguageScene, write their
 * files, then call start, which stores the user language code before startup reads the codes file
 * and preloads the standard sections, so the files must be in place by then. The scene shuts the
 * manager down on entry and exit, which keeps loaded records and sections from leaking into the
 * next test. A LogWatch is created just before the step whose messages matter. The settings test
 * does its work in child processes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/configurationmanager.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "languagetestsupport.h"

namespace {

using namespace texttest;

// The scene's codes file holds German and French, and no English, so this covers records from the
// file and the built-in one side by side.
TEST(LanguageManager, LanguageCodesComeFromTheFileBeforeTheDefault)
{
    LanguageScene scene;
    scene.writeLanguageCodes();
    LanguageScene::start("deu");
    // The lookup ignores case: "DEU" has to find the record whose code reads "deu".
    const LanguageManager::LanguageCode* german = LanguageManager::getLanguageCode("DEU");
    // An ASSERT, since the next lines read through the pointer and a null one must end the test
    // here.
    ASSERT_NE(german, nullptr);
    EXPECT_STREQ(german->code, "deu");
    EXPECT_EQ(german->letter, 'd');
    EXPECT_STREQ(german->name, "Deutsch");
    EXPECT_STREQ(german->country, "Deutschland");
    const LanguageManager::LanguageCode* french = LanguageManager::getLanguageCode("fra");
    ASSERT_NE(french, nullptr);
    EXPECT_STREQ(french->code, "fra");  // lower-cased
    EXPECT_EQ(french->letter, '\0');    // '?' stands for none
    // No record of the written file is for "enu", so this name comes from the built-in default,
    // which stays available next to the loaded codes.
    EXPECT_STREQ(LanguageManager::getLanguageCode("enu")->name, "English");
    EXPECT_EQ(LanguageManager::getLanguageCode("ita"), nullptr);
    EXPECT_STREQ(LanguageManager::getFileExtension(), "deu");
    EXPECT_STREQ(LanguageManager::getDefaultFileExtension(), "enu");
    EXPECT_STREQ(LanguageManager::getLanguageName(), "Deutsch");
}

TEST(LanguageManager, CodesFileAtTheTopIsReadWhenTheLanguageFolderHasNone)
{
    LanguageScene scene;
    // Kept in a variable because the log line below quotes its size. The code field is the
    // seven-letter "Deutsch", yet the extension expected is "deu": three letters count, in lower
    // case. Were the record not matched, the extension would fall back to "enu".
    const std::string codes = iff::languageCodesFile(iff::codeChunk("Deutsch", 'd', "Deutsch", "Deutschland"));
    scene.write("langcode.iff", codes);
    // Has to exist before start, as the codes file is read during startup.
    const ektest::LogWatch watch;
    LanguageScene::start("deu");
    EXPECT_STREQ(LanguageManager::getFileExtension(), "deu");
    EXPECT_TRUE(watch.contains("LanguageManager::loadLanguageCodes: loaded " + std::to_string(codes.size()) +
                               " bytes from file 'langcode.iff'.\n"));
}

// The usable German record comes last, so finding it proves that reading goes on after each of the
// three skipped elements.
TEST(LanguageManager, UnexpectedAndOversizedElementsOfTheCodesFileAreSkipped)
{
    LanguageScene scene;
    // The 1100-byte name makes the whole record too large to accept. It is dropped with a warning
    // rather than cut short, so "ita" stays unknown.
    const std::string oversized = iff::codeChunk("ita", 'i', std::string(1100, 'x'), "Italia");
    scene.write("language/langcode.iff",
                iff::languageCodesFile(iff::chunk("NOTE", "hello") + oversized + iff::form("MISC", iff::chunk("XXXX", "")) +
                                       iff::codeChunk("deu", 'd', "Deutsch", "Deutschland")));
    const ektest::LogWatch watch;
    LanguageScene::start("deu");
    EXPECT_NE(LanguageManager::getLanguageCode("deu"), nullptr);
    EXPECT_EQ(LanguageManager::getLanguageCode("ita"), nullptr);
    // The path names the element being read. The unknown NOTE and FORM are reported from their
    // parent, while the large record is reported from inside CODE. There the tag shown is the
    // start of its contents: the letters "ita" and a fourth byte printed as a dot.
    const std::string path = "EKReport::warning: File:langcode.iff, Path:/DATA/LANG/WIN3";
    EXPECT_TRUE(watch.contains(path + ": Ignoring Unexpected FORM or CHUNK. Tag at current position = 'NOTE'. "
                                      "LanguageManager::loadLanguageCodes:\n"));
    EXPECT_TRUE(watch.contains(path + ": Ignoring Unexpected FORM or CHUNK. Tag at current position = 'FORM'. "
                                      "LanguageManager::loadLanguageCodes:\n"));
    EXPECT_TRUE(watch.contains(path + "/CODE: Ignoring Unusually large CHUNK CODE. Tag at current position = 'ita.'. "
                                      "LanguageManager::loadLanguageCodes:\n"));
}

// An absent codes file costs a warning and nothing more: startup still reports its codes as loaded
// and works with the built-in English.
TEST(LanguageManager, NoCodesFileLeavesTheDefault)
{
    LanguageScene scene;
    const ektest::LogWatch watch;
    LanguageScene::start("enu");
    EXPECT_TRUE(watch.contains("EKReport::warning: LanguageManager::loadLanguageCodes: file 'langcode.iff'. no bytes "
                               "read.\n"));
    EXPECT_TRUE(watch.contains("LanguageManager::loadLanguageCodes: loaded language codes.\n"));
    EXPECT_STREQ(LanguageManager::getFileExtension(), "enu");
    EXPECT_STREQ(LanguageManager::getLanguageName(), "English");
}

// "ita" passes the three-letter check but has no record, which is a different path from a
// malformed code: the code is stored and the fallback happens in startup.
TEST(LanguageManager, UnknownUserLanguageWarnsAndUsesEnglish)
{
    LanguageScene scene;
    scene.writeLanguageCodes();
    const ektest::LogWatch watch;
    LanguageScene::start("ita");
    EXPECT_TRUE(watch.contains("EKReport::warning: LanguageManager::setLanguageDefaults: Your O.S. is currently "
                               "running in a language not supported by the Translation Server. Text may not be "
                               "translated for you.\n"));
    EXPECT_STREQ(LanguageManager::getFileExtension(), "enu");
    // The stored code keeps what the user asked for; the extension and name follow the language in
    // effect. Code that builds file names from the stored code would look for "ita" files here.
    EXPECT_STREQ(LanguageManager::getUserLanguageCodeString(), "ita");
    EXPECT_STREQ(LanguageManager::getLanguageName(), "English");
    EXPECT_TRUE(watch.contains("LanguageManager::startup: user language set to 'enu'.\n"));
}

// The code becomes part of file names, so only three letters are taken.
TEST(LanguageManager, UserLanguageCodeMustBeThreeLetters)
{
    // One call of the setter: the code passed in, the code the getter must answer afterwards, and
    // a piece of the expected log text.
    struct Case {
        const char* code;
        const char* stored;
        const char* logged;
    };
    // The order of the rows matters. The second row stores "DEU", and each later row is refused
    // and must leave exactly that value, so moving a row changes what the others expect. The first
    // two rows show that letters are stored in the case given. Byte e9 is a letter in Latin-1 but
    // is refused, so plain ASCII letters are what counts.
    const Case cases[] = {
        {"deu", "deu", "LanguageManager::setUserLanguageCodeString: userLanguageCodeString='deu'.\n"},
        {"DEU", "DEU", "LanguageManager::setUserLanguageCodeString: userLanguageCodeString='DEU'.\n"},
        {nullptr, "DEU",
         "EKReport::warning: LanguageManager::setUserLanguageCodeString: ! ul. not setting user language code.\n"},
        {"de", "DEU", "EKReport::warning: LanguageManager::setUserLanguageCodeString: 'de' is not a code of three "
                      "letters. not setting user language code.\n"},
        {"deutsch", "DEU", "'deutsch' is not a code of three letters"},
        {"../", "DEU", "'../' is not a code of three letters"},
        {"d/u", "DEU", "'d/u' is not a code of three letters"},
        {"d\xe9u", "DEU", "is not a code of three letters"},
    };
    for (const Case& c : cases) {
        // A new watch for each row, so a message from an earlier row cannot satisfy this one.
        const ektest::LogWatch watch;
        LanguageManager::setUserLanguageCodeString(c.code);
        EXPECT_STREQ(LanguageManager::getUserLanguageCodeString(), c.stored);
        EXPECT_TRUE(watch.contains(c.logged)) << watch.text();
    }
}

// Case is ignored when the record is looked up but kept in the stored code, so the two getters
// answer "deu" and "DeU" for the same language.
TEST(LanguageManager, UserLanguageSetInAnyCaseFindsItsRecord)
{
    LanguageScene scene;
    scene.writeLanguageCodes();
    LanguageScene::start("DeU");
    EXPECT_STREQ(LanguageManager::getFileExtension(), "deu");
    EXPECT_STREQ(LanguageManager::getUserLanguageCodeString(), "DeU");
}

// The settings store is filled once per process, so each case runs in a child of its own.
TEST(LanguageManager, UserLanguageFromTheSettingsStore)
{
    // The value written to ek.cfg, the file extension that must result, and a piece of the log
    // text expected on the way.
    struct Case {
        const char* setting;
        const char* extension;
        const char* logged;
    };
    // Three outcomes: a code with a record, a well-formed code without one, which falls back to
    // English in startup, and a malformed one that the setter refuses, leaving the "enu" stored
    // beforehand.
    const Case cases[] = {
        {"deu", "deu", "LanguageManager::setUserLanguageCodeString: userLanguageCodeString='deu'."},
        {"xyz", "enu", "Text may not be translated for you."},
        {"../etc/passwd", "enu", "is not a code of three letters"},
    };
    for (const Case& c : cases) {
        LanguageScene scene;
        scene.writeLanguageCodes();
        scene.write("ek.cfg", std::string("UserLanguageCodeString=") + c.setting + "\n");
        const auto run = [&c] {
            // The child inherits whatever code an earlier test stored. Setting a known one first
            // makes the refused setting end in "enu" whatever ran before.
            LanguageManager::setUserLanguageCodeString("enu");
            const ektest::LogWatch watch;
            ConfigurationManager::start();
            ConfigurationManager::loadFromFile("ek.cfg");
            LanguageManager::startup();
            // A child's variables are lost to the parent. EXPECT_EXIT compares the exit code and
            // stderr, so both results are printed there.
            std::fprintf(stderr, "extension %s\nlogged %d\n", LanguageManager::getFileExtension(),
                         watch.contains(c.logged) ? 1 : 0);
            // Ends the child without running exit handlers or static destructors; the lines above
            // are already out, as stderr is unbuffered.
            std::_Exit(0);
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(0),
                    std::string("extension ") + c.extension + "\nlogged 1\n")
            << c.setting;
    }
}

// A missing standard section is known from one listing of each folder: it costs one warning, no
// open and no folder scan of its own.
TEST(LanguageManager, StartupPreloadsTheStandardSections)
{
    LanguageScene scene;
    scene.writeSection("intro.enu", "enu", {"Welcome"}, "", "intro");
    scene.writeSection("language/skill46.enu", "enu", {"Last skill"}, "", "skill46");
    // Found only by the case-blind lookup.
    scene.writeSection("GT_5000.ENU", "enu", {"Tip"}, "", "gt_5000");
    const ektest::LogWatch watch;
    LanguageScene::start("enu");
    const std::string log = watch.text();
    EXPECT_NE(log.find("EKReport::message: LanguageManager::startup: begin.\n"), std::string::npos);
    const auto missing = [](const char* file) {
        return std::string("EKReport::warning: LanguageSection::load: cannot load from file '") + file + "'.\n";
    };
    // Messages that must appear in this sequence; others may stand between them. Sections with a
    // file are recognised by the name opened, the others by their warning.
    const std::string order[] = {"LanguageManager::setLanguageDefaults: start...\n",
                                 "LanguageManager::setLanguageDefaults: stop...\n",
                                 "LanguageManager::findSupportedLanguages.\n",
                                 "LanguageManager::preLoad.\n",
                                 "LanguageManager::preLoad: user language set to 'enu'.\n",
                                 "filename='intro.enu'",
                                 missing("gt_0000"),
                                 "filename='gt_5000.enu'",
                                 missing("options"),
                                 missing("1gen"),
                                 missing("6gen"),
                                 missing("skill01"),
                                 "filename='language/skill46.enu'",
                                 "LanguageManager::startup: user language set to 'enu'.\n"};
    // Each search starts where the last step was found, which is what enforces the order.
    std::size_t at = 0;
    for (const std::string& step : order) {
        at = log.find(step, at);
        // Stops at the first step not found, since searching on from npos would make each later
        // step fail too.
        ASSERT_NE(at, std::string::npos) << step;
    }
    // Cuts off the earlier part of the log, so that files opened for the language codes do not
    // count below.
    const std::string preload = log.substr(log.find("LanguageManager::preLoad.\n"));
    // Equal first and last positions mean one occurrence. Both would also be equal at npos, but
    // the loop above has already proved the warning is there.
    EXPECT_EQ(preload.find(missing("gt_0000")), preload.rfind(missing("gt_0000")));
    EXPECT_EQ(preload.find("filename='gt_0000.enu'"), std::string::npos);
    EXPECT_EQ(preload.find("filename='language/skill01.enu'"), std::string::npos);
    // The one case-blind search of the preload is the open that found the tip section.
    EXPECT_NE(preload.find("'fuzzy find'"), std::string::npos);
    EXPECT_EQ(preload.find("'fuzzy find'"), preload.rfind("'fuzzy find'"));
    EXPECT_EQ(firstText(LanguageManager::loadSection("gt_5000", "enu", "gt_5000", false, false)), "Tip");

    // Started after the preload: with no open in this log, both sections must have come from
    // memory.
    const ektest::LogWatch later;
    EXPECT_EQ(firstText(LanguageManager::loadSection("intro", "enu", "intro", false, true)), "Welcome");
    EXPECT_EQ(firstText(LanguageManager::loadSection("skill46", "enu", "skill46", false, true)), "Last skill");
    EXPECT_EQ(later.text().find("FileManager::open"), std::string::npos);
}

// The second call must return before it logs anything, hence the empty text.
TEST(LanguageManager, StartupRunsOnce)
{
    LanguageScene scene;
    LanguageScene::start("enu");
    const ektest::LogWatch watch;
    LanguageManager::startup();
    EXPECT_EQ(watch.text(), "");
}

TEST(LanguageManager, ShutdownReleasesEverySectionAndRecord)
{
    LanguageScene scene;
    scene.writeLanguageCodes();
    scene.writeSection("chat.deu", "deu", {"Hallo", "Welt"});
    scene.writeSection("intro.enu", "enu", {"Welcome"});
    // Taken after the scene has started the file service and before the language service starts,
    // so the difference is what the latter holds. One section arrives by preload and one on
    // request, which covers both ways in.
    const std::size_t before = MemoryManager::figures().liveBlocks;
    LanguageScene::start("deu");
    ASSERT_NE(LanguageManager::loadSection("chat", "deu", "chat", false, true), nullptr);
    // Called explicitly because the scene's own shutdown would come after the comparison.
    LanguageManager::shutdown();
    EXPECT_EQ(MemoryManager::figures().liveBlocks, before);
}

}  // namespace
