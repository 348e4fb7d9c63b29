/*
 * Copies global option state into vectors and arrays when an object is built and writes it back
 * from its destructor. Nothing is stored by key: both passes walk the option tables in the same
 * order, and position alone pairs a saved value with its row. AllDefaults saves nothing itself, so
 * a snapshot has to be built before it is called. Key turns a plain literal into the string type
 * whose chars() the store's functions take.
 */
#pragma once
// Every setting the option store reaches, as it was when the test began, and put back when it
// ends: the tables' variables and pending values, the choice texts, the character hues and the
// restart flag.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/usimstr.h"
#include "options/optionstore.h"
#include "render/huemanager.h"

namespace optionstest {

class OptionSnapshot {
public:
    // The hue members and currentChar are already filled by their initialisers when this body
    // starts; the body adds what has to be gathered row by row.
    OptionSnapshot()
    {
        for (const BOOL_CONFIG_OPTION& row : boolConfigOptions)
            flags.push_back(*row.flag);
        for (const RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions)
            restart.push_back({*row.flag, row.pendingSet, row.pendingValue});
        // Three tables share one vector: colours, then sliders, then fonts. The destructor has to
        // read them back in this order.
        for (const COLOR_CONFIG_OPTION& row : colorConfigOptions)
            numbers.push_back(*row.value);
        for (const NUMBER_CONFIG_OPTION& row : sliderConfigOptions)
            numbers.push_back(*row.value);
        for (const NUMBER_CONFIG_OPTION& row : unifontConfigOptions)
            numbers.push_back(*row.value);
        for (const RADIO_CONFIG_OPTION& row : radioConfigOptions)
            texts.emplace_back(row.text);
        std::memcpy(fixups.data(), HighlightColorFixup, sizeof HighlightColorFixup);
    }
    ~OptionSnapshot()
    {
        std::size_t n = 0;
        for (const BOOL_CONFIG_OPTION& row : boolConfigOptions)
            *row.flag = flags[n++];
        n = 0;
        // Taken by non-const reference because the pending pair lives in the row itself, while the
        // flag is reached through a pointer.
        for (RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions) {
            *row.flag = restart[n].flag;
            row.pendingSet = restart[n].pendingSet;
            row.pendingValue = restart[n++].pendingValue;
        }
        // Set to zero once for the next three loops, which run on through the same vector.
        n = 0;
        for (const COLOR_CONFIG_OPTION& row : colorConfigOptions)
            *row.value = numbers[n++];
        for (const NUMBER_CONFIG_OPTION& row : sliderConfigOptions)
            *row.value = numbers[n++];
        for (const NUMBER_CONFIG_OPTION& row : unifontConfigOptions)
            *row.value = numbers[n++];
        n = 0;
        // The text was copied out of this same buffer, so it fits on the way back.
        for (const RADIO_CONFIG_OPTION& row : radioConfigOptions)
            std::strcpy(row.text, texts[n++].c_str());
        std::memcpy(HighlightColorFixup, fixups.data(), sizeof HighlightColorFixup);
        CApp::speechHue = speechHue;
        CApp::emoteHue = emoteHue;
        CApp::currentChar = currentChar;
        std::memcpy(CApp::speechHueList, speechHues.data(), sizeof CApp::speechHueList);
        std::memcpy(CApp::emoteHueList, emoteHues.data(), sizeof CApp::emoteHueList);
        // Cleared outright, so a restart asked for in one test is not seen by the next.
        restartApply = false;
    }
    OptionSnapshot(const OptionSnapshot&) = delete;
    OptionSnapshot& operator=(const OptionSnapshot&) = delete;

    // Every row back at its default, nothing pending.
    static void AllDefaults()
    {
        for (const BOOL_CONFIG_OPTION& row : boolConfigOptions)
            *row.flag = row.defaultValue;
        for (RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions) {
            *row.flag = row.defaultValue;
            row.pendingSet = row.pendingValue = false;
        }
        for (const COLOR_CONFIG_OPTION& row : colorConfigOptions)
            *row.value = row.defaultValue;
        for (const NUMBER_CONFIG_OPTION& row : sliderConfigOptions)
            *row.value = row.defaultValue;
        for (const NUMBER_CONFIG_OPTION& row : unifontConfigOptions)
            *row.value = row.defaultValue;
        for (const RADIO_CONFIG_OPTION& row : radioConfigOptions)
            std::strcpy(row.text, row.defaultText.c_str());
        // Replaces the row's own default, false, which the first loop has just written.
        translationServer = true;
        restartApply = false;
    }

private:
    struct Restart {
        bool flag, pendingSet, pendingValue;
    };
    std::vector<bool> flags;
    std::vector<Restart> restart;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> texts;
    std::array<std::int32_t, NUM_HIGHLIGHT_COLORS> fixups{};
    std::uint16_t speechHue = CApp::speechHue;
    std::uint16_t emoteHue = CApp::emoteHue;
    std::int32_t currentChar = CApp::currentChar;
    std::array<std::uint16_t, CApp::NUM_CHARACTER_SLOTS> speechHues = ToArray(CApp::speechHueList);
    std::array<std::uint16_t, CApp::NUM_CHARACTER_SLOTS> emoteHues = ToArray(CApp::emoteHueList);

    // Taking the array by reference keeps its length in the type, so sizeof covers the whole list
    // and not a pointer.
    static std::array<std::uint16_t, CApp::NUM_CHARACTER_SLOTS> ToArray(const std::uint16_t (&list)[CApp::NUM_CHARACTER_SLOTS])
    {
        std::array<std::uint16_t, CApp::NUM_CHARACTER_SLOTS> copy{};
        std::memcpy(copy.data(), list, sizeof list);
        return copy;
    }
};

// A key as the window's description gives it.
inline USimStr Key(const char* key)
{
    return USimStr(key);
}

}  // namespace optionstest
