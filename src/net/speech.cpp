/*
 * Builds a speech packet from a line of text and sends it on the application's connection. Both
 * senders follow the same path: leave without a connection or text, cut the line, build the packet
 * in local storage, send it. Only the UTF-16 form also carries hue, font and language.
 */
#include "net/speech.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/unicode.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"

namespace {

constexpr int EMOTE = 2;
constexpr const char* SPEECH_LANGUAGE = "ENU";

// Every speech packet fits the builder's storage and so its 16-bit length.
static_assert(8 + MAX_SPEECH_CHARS + 1 <= MAX_BUILT_VARIABLE_PACKET);
// The longest UTF-16 line takes 12 + 2 * 2001 = 4014 bytes, its terminator included.
static_assert(12 + 2 * (MAX_SPEECH_UNITS + 1) <= MAX_BUILT_VARIABLE_PACKET);

// Gives the length to send and logs a cut; the text itself is not changed, so callers must pass
// the length on.
int Cut(int length, int most, const char* where)
{
    if (length <= most)
        return length;
    EKReport::warning("%s: a line of %d characters is cut to %d.\n", where, length, most);
    return most;
}

}  // namespace

void SendSpeech(const char* text, int mode)
{
    if (CApp::pSock == nullptr || text == nullptr)
        return;
    const int length = Cut(static_cast<int>(std::strlen(text)), MAX_SPEECH_CHARS, "SendSpeech");
    PacketStorage<PDSTRUCT_SPEECH> packet;
    PacketManager::MakePacket(&packet, static_cast<std::uint8_t>(mode), text, length);
    CApp::pSock->SendPacket(&packet);
}

void SendSpeechUnicode(const std::uint16_t* text, int mode)
{
    if (CApp::pSock == nullptr || text == nullptr)
        return;
    // Counted in 16-bit units, not bytes.
    const int length = Cut(UnicodeStrlen(text), MAX_SPEECH_UNITS, "SendSpeechUnicode");
    const bool emote = mode == EMOTE;
    PacketStorage<PDSTRUCT_SPEECH_UNICODE> packet;
    PacketManager::MakePacket(&packet, static_cast<std::uint8_t>(mode), emote ? CApp::emoteHue : CApp::speechHue,
                              emote ? CApp::emoteFont : CApp::speechFont, SPEECH_LANGUAGE, text, length);
    CApp::pSock->SendPacket(&packet);
}
