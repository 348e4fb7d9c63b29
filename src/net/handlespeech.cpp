// The server's texts: 8-bit (0x1C) and UTF-16 (0xAE) speech and messages, which become overhead
// texts over their speakers or system messages, filtered by the ignore list and the obscene-word
// filter.
//
// Every text is copied out of the packet and terminated before anything reads it: a name is cut
// to its field, an 8-bit text to the packet's end, a UTF-16 text to the whole units the packet
// holds and at most MAX_TEXT_UNITS. Journal lines are built from the texts as arguments, never as
// formats.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/obscenefilter.h"
#include "gui/gumpmanager.h"
#include "ingame/textmanager.h"
#include "net/packetmanager.h"
#include "render/dirtyrects.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace {

constexpr int NAME_WIDTH = 30;
constexpr int LANGUAGE_WIDTH = 4;
constexpr std::uint32_t NO_SPEAKER = 0xFFFFFFFFu;
constexpr int JOURNAL_SPEAKER = 2;
constexpr int JOURNAL_YOU_SEE = 3;
constexpr int MAX_TEXT_UNITS = 2048;
constexpr int MAX_UNICODE_MODE = 9;
constexpr int BROADCAST_BYTES = 4096;

// What a mode does with its text.
enum class Shown {
    NOTHING,
    BARK,         // over the speaker, journalled after the speaker's name
    SYSTEM,       // a broadcast: a system message with "[System]: " or the name first
    LABEL,        // over the window that shows the speaker's holder, journalled after "You see: "
    ERASE_FIRST,  // over the speaker after its other texts are removed
    LASTING,      // over the speaker, kept by Escape
};
constexpr Shown MODES[] = {
    Shown::BARK,  Shown::SYSTEM,      Shown::BARK, Shown::BARK, Shown::BARK,    Shown::NOTHING,
    Shown::LABEL, Shown::ERASE_FIRST, Shown::BARK, Shown::BARK, Shown::LASTING,
};
static_assert(std::size(MODES) == 11);

Shown ShownFor(std::uint8_t mode)
{
    return mode < std::size(MODES) ? MODES[mode] : Shown::NOTHING;
}

struct SPEECH {
    std::uint32_t serial = 0;
    std::uint16_t body = 0;
    std::uint8_t mode = 0;
    std::uint16_t hue = 0;
    std::uint16_t font = 0;
    char language[LANGUAGE_WIDTH + 1] = {};
    char name[NAME_WIDTH + 1] = {};
};

void ReadHead(PDSTRUCT* packet, int* offset, SPEECH& speech, bool withLanguage)
{
    GetFromPacket(packet, offset, &speech.serial);
    GetFromPacket(packet, offset, &speech.body);
    GetFromPacket(packet, offset, &speech.mode);
    GetFromPacket(packet, offset, &speech.hue);
    GetFromPacket(packet, offset, &speech.font);
    if (withLanguage)
        GetFromPacket(packet, offset, speech.language, LANGUAGE_WIDTH);
    GetFromPacket(packet, offset, speech.name, NAME_WIDTH);
}

// The 8-bit text from `offset` to its 0 or the packet's end.
std::string ReadText(const PDSTRUCT* packet, int offset)
{
    std::string text;
    for (int at = PacketHeaderSize(packet->Type()) + offset; at < packet->size && packet->data[at] != 0; ++at)
        text += static_cast<char>(packet->data[at]);
    return text;
}

// The UTF-16 text from `offset`, in host order, to its 0 unit, the last whole unit or
// MAX_TEXT_UNITS; always 0-terminated.
std::vector<std::uint16_t> ReadUnicodeText(const PDSTRUCT* packet, int offset)
{
    std::vector<std::uint16_t> text;
    for (int at = PacketHeaderSize(packet->Type()) + offset;
         at + 1 < packet->size && static_cast<int>(text.size()) < MAX_TEXT_UNITS; at += 2) {
        const std::uint16_t unit = static_cast<std::uint16_t>(packet->data[at] << 8 | packet->data[at + 1]);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    text.push_back(0);
    return text;
}

CObj* FindSpeaker(std::uint32_t serial)
{
    if (serial == CApp::UserID && pPlayerObject != nullptr)
        return pPlayerObject;
    return CObjectManager::GetDynamicObjById(serial);
}

// The name is cut to the journal's field.
void SetSpeaker(const SPEECH& speech, int journalKind)
{
    char* const field = TextManager::incomingSourceName;
    const std::size_t room = sizeof TextManager::incomingSourceName - 1;
    const std::size_t length = std::min(std::strlen(speech.name), room);
    std::memcpy(field, speech.name, length);
    field[length] = '\0';
    TextManager::incomingBarkType = journalKind;
}

// The window over which a label of the speaker goes: the one showing its holder.
CGump* LabelWindow(CObj* speaker)
{
    return speaker->IsDynamic() ? CGumpManager::GetGumpForObj(static_cast<CDynamicObj*>(speaker)) : nullptr;
}

// The speaker of a bark-like mode, or null when the text goes up as a system message; `ignored`
// is set when the speaker is on the ignore list.
CObj* SpeakerOf(const SPEECH& speech, Shown shown, bool& ignored)
{
    ignored = false;
    if (shown == Shown::LABEL && speech.serial == NO_SPEAKER)
        return nullptr;
    CObj* const speaker = FindSpeaker(speech.serial);
    if (speaker != nullptr && IgnoringPlayer(speech.serial))
        ignored = true;
    return speaker;
}

void ShowOver(CObj* speaker, const SPEECH& speech, Shown shown, const char* text)
{
    SetSpeaker(speech, shown == Shown::LABEL ? JOURNAL_YOU_SEE : JOURNAL_SPEAKER);
    switch (shown) {
    case Shown::LABEL:
        speaker->Bark(text, speech.hue, speech.font, LabelWindow(speaker), 0);
        break;
    case Shown::ERASE_FIRST:
        speaker->EBark(text, speech.hue, speech.font, nullptr);
        break;
    case Shown::LASTING:
        speaker->Bark(text, speech.hue, speech.font, nullptr, 1);
        break;
    default:
        speaker->Bark(text, speech.hue, speech.font, nullptr, 0);
        break;
    }
}

void ShowOverUnicode(CObj* speaker, const SPEECH& speech, Shown shown, const std::uint16_t* text)
{
    SetSpeaker(speech, shown == Shown::LABEL ? JOURNAL_YOU_SEE : JOURNAL_SPEAKER);
    if (shown == Shown::ERASE_FIRST)
        speaker->EBarkUnicode(text, speech.hue, speech.font, speech.language, nullptr);
    else
        speaker->BarkUnicode(text, speech.hue, speech.font, speech.language,
                             shown == Shown::LABEL ? LabelWindow(speaker) : nullptr);
}

void ShowBroadcast(const SPEECH& speech, const char* text)
{
    char line[BROADCAST_BYTES];
    if (speech.serial == NO_SPEAKER)
        std::snprintf(line, sizeof line, "[System]: %s", text);
    else
        std::snprintf(line, sizeof line, "%s: %s", speech.name, text);
    TextManager::ShowTextMessage(speech.hue, speech.font, line);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_TEXT* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_TEXT*)";
    int offset = 0;
    SPEECH speech;
    ReadHead(packet, &offset, speech, false);
    if (PacketIsBad(packet, WHERE) || fadingScreen != 0)
        return;
    std::string text = ReadText(packet, offset);
    if (obsceneFilterOn)
        FilterObsceneText(text.data());
    const Shown shown = ShownFor(speech.mode);
    if (shown == Shown::NOTHING)
        return;
    if (shown == Shown::SYSTEM) {
        ShowBroadcast(speech, text.c_str());
        return;
    }
    bool ignored = false;
    CObj* const speaker = SpeakerOf(speech, shown, ignored);
    if (ignored)
        return;
    if (speaker == nullptr)
        TextManager::ShowTextMessage(speech.hue, speech.font, text.c_str());
    else
        ShowOver(speaker, speech, shown, text.c_str());
}

void PacketManager::HandlePacket(PDSTRUCT_TEXT_UNICODE* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_TEXT_UNICODE*)";
    int offset = 0;
    SPEECH speech;
    ReadHead(packet, &offset, speech, true);
    if (PacketIsBad(packet, WHERE) || fadingScreen != 0)
        return;
    std::vector<std::uint16_t> text = ReadUnicodeText(packet, offset);
    if (obsceneFilterOn)
        FilterObsceneTextUnicode(text.data());
    const Shown shown = speech.mode <= MAX_UNICODE_MODE ? ShownFor(speech.mode) : Shown::NOTHING;
    if (shown == Shown::NOTHING)
        return;
    if (shown == Shown::SYSTEM) {
        TextManager::ShowBroadcastMessageUnicode(speech.hue, speech.font,
                                                 speech.serial == NO_SPEAKER ? nullptr : speech.name, text.data(),
                                                 speech.language);
        return;
    }
    bool ignored = false;
    CObj* const speaker = SpeakerOf(speech, shown, ignored);
    if (ignored)
        return;
    if (speaker == nullptr)
        TextManager::ShowTextMessageUnicode(speech.hue, speech.font, text.data(), speech.language);
    else
        ShowOverUnicode(speaker, speech, shown, text.data());
}
