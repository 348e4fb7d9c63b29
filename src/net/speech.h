#pragma once
// The speech packets the player sends: a line in 8-bit form (0x03) and in UTF-16 form (0xAD), in
// the hue and font of the player's speech, or of the player's emotes for mode 2. A line too long
// for a packet is cut to what fits; nothing goes without a connection object. The composition
// root makes them the application object's speech senders (appHooks.sendText, sendTextUnicode).

#include <cstdint>

// At most this many characters of a line go into one speech packet.
inline constexpr int MAX_SPEECH_CHARS = 4000;
inline constexpr int MAX_SPEECH_UNITS = 2000;

void SendSpeech(const char* text, int mode);
void SendSpeechUnicode(const std::uint16_t* text, int mode);
