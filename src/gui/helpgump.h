#pragma once
// The popup help window and its settings.

#include <cstdint>

#include "app/settings.h"

class HelpGump {
public:
    // The popup-help settings: helpGumpSettings (app/settings.h) under the window's names, so
    // that the configuration directives set them without reaching up to the windows.
    static inline bool& configMentionedPopupHelpEnabled = helpGumpSettings.configMentionedPopupHelpEnabled;
    static inline bool& enabled = helpGumpSettings.enabled;
    static inline std::uint32_t& preDelay = helpGumpSettings.preDelay;  // milliseconds before help is asked for
    static inline std::int32_t& helpTextColor = helpGumpSettings.helpTextColor;
    static inline std::int32_t& helpTextFontNumber = helpGumpSettings.helpTextFontNumber;
    static inline bool& sticky = helpGumpSettings.sticky;          // open at the remembered position
    static inline bool& persistant = helpGumpSettings.persistant;  // an open help window is not replaced
};
