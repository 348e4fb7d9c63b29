#pragma once
// The popup help window and its settings.

#include <cstdint>

class HelpGump {
public:
    static bool configMentionedPopupHelpEnabled;  // the configuration set PopupHelpEnabled
    static bool enabled;
    static std::uint32_t preDelay;  // milliseconds the pointer rests before help is asked for
    static std::int32_t helpTextColor;
    static std::int32_t helpTextFontNumber;
    static bool sticky;      // open at the remembered position
    static bool persistant;  // an open help window is not replaced
};
