#pragma once
// The languages the program knows ("langcode.iff" and the built-in default "enu"), the user's
// language and the loaded text sections. The user language's three-letter code is the extension
// of the section files and the language tag of UTF-16 speech. Sections stay loaded until
// shutdown or a forced reload; windows take their texts from them.

#include "foundation/languagesection.h"
#include "foundation/simstr.h"

class LanguageManager {
public:
    struct LanguageCode {
        char code[4];   // three lower-case letters
        char letter;    // the language's letter for a translation service; 0 for none
        SimStr name;    // "English"
        SimStr country; // "United States"
        LanguageCode* next;
    };

    // Once: the languages, the user language (from the settings store's "UserLanguageCodeString"
    // when it has one) and the standard sections.
    static void startup();
    // Deletes every section and language record.
    static void shutdown();

    // The section asked for, loaded now unless it is loaded already; null when no file of it can
    // be read, which is fatal when `required`. `force` reloads a loaded section. A section is
    // found again under the language and section name its file gives and under those it was
    // asked for. Needs the service started.
    static LanguageSection* loadSection(const char* file, const char* language, const char* section, bool force,
                                        bool required);
    static void unloadSection(const char* file, const char* language, const char* section);

    // The user language's code ("enu"); the default's until the user language is set, and fatal
    // before startup.
    static const char* getFileExtension();
    // The default language's code; fatal before startup.
    static const char* getDefaultFileExtension();
    // The code as set, not case-folded.
    static const char* getUserLanguageCodeString();
    // Only a code of three ASCII letters is taken (it becomes part of file names); anything
    // else, null included, is refused with a warning. Takes effect at the next startup.
    static void setUserLanguageCodeString(const char* code);
    // The record of that code (ignoring case), or null.
    static const LanguageCode* getLanguageCode(const char* code);
    // The user language's name, or the default's when the user language is unknown.
    static const char* getLanguageName();

private:
    static void loadLanguageCodes();
    static void readLanguageCodes(Iff& iff);
    static void readLanguageCode(Iff& iff);
    static LanguageCode* makeLanguageCode(const char* code, char letter, const char* name, const char* country);
    static void setLanguageDefaults();
    static void preLoad();

    static bool installed;
    static LanguageCode* languageCodeList;
    static LanguageCode* defaultLanguageCode;
    static const LanguageCode* userLanguageCode;
    static char userLanguageCodeString[4];
    static LanguageSection* sectionList;
};
