#pragma once
// The chat tests' fixture: the window tests' frame over the sample data set, whose "chat"
// section holds the chat window's texts, the language service started in English, no saved chat
// layout, and the chat packets of the server built byte by byte from their layouts and handed to
// the real dispatch.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/languagemanager.h"
#include "gui/chattextbox.h"
#include "gui/desktop.h"
#include "gui/guitest.h"
#include "net/chatprotocol.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "options/chatdialog.h"
#include "options/chatgump.h"

namespace chattest {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

inline void PutUnicode(Bytes& bytes, const std::u16string& text, bool terminated = true)
{
    for (const char16_t unit : text)
        PutU16(bytes, unit);
    if (terminated)
        PutU16(bytes, 0);
}

// The total length into bytes 1-2.
inline Bytes Sized(Bytes bytes)
{
    bytes[1] = static_cast<std::uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    return bytes;
}

inline Bytes LanguageTag(const char* language)
{
    Bytes tag(4, 0);
    for (int i = 0; i < 4 && language[i] != '\0'; ++i)
        tag[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(language[i]);
    return tag;
}

// 0xB2: type, language tag, the two parameters with their 0 units.
inline Bytes ChatMessage(int type, const std::u16string& first, const std::u16string& second = u"",
                         const char* language = "ENU")
{
    Bytes bytes = {0xB2, 0, 0};
    PutU16(bytes, static_cast<std::uint32_t>(type));
    const Bytes tag = LanguageTag(language);
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    PutUnicode(bytes, first);
    PutUnicode(bytes, second);
    return Sized(bytes);
}

// 0xB3 of the server: language tag, colour class, the text with its 0 unit.
inline Bytes ChatText(int colourClass, const std::u16string& text, const char* language = "ENU")
{
    Bytes bytes = {0xB3, 0, 0};
    const Bytes tag = LanguageTag(language);
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    PutU16(bytes, static_cast<std::uint32_t>(colourClass));
    PutUnicode(bytes, text);
    return Sized(bytes);
}

inline void Dispatch(Bytes packet)
{
    PDSTRUCT view(packet.data(), static_cast<int>(packet.size()));
    PacketManager::Dispatch(&view);
}

inline std::u16string Text(const std::uint16_t* units)
{
    std::u16string text;
    for (; units != nullptr && *units != 0; ++units)
        text += static_cast<char16_t>(*units);
    return text;
}

// Text n of the "chat" section.
inline std::u16string ChatString(int n)
{
    return Text(GetTranslatedString(n));
}

inline std::vector<std::uint16_t> Units(const std::u16string& text)
{
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

// The lines of a box, oldest first.
inline std::vector<std::u16string> Lines(const ChatTextBox* box)
{
    std::vector<std::u16string> lines;
    for (const ChatTextBox::Line* line = box->first; line != nullptr; line = line->next)
        lines.push_back(Text(line->text));
    return lines;
}

inline const ChatTextBox::Line* NewestLine(const ChatTextBox* box)
{
    return box->last;
}

// The shown texts of a list of pairs.
inline std::vector<std::u16string> Shown(const CHAT_PAIR* pairs, int count)
{
    std::vector<std::u16string> shown;
    for (int i = 0; i < count; ++i)
        shown.push_back(Text(pairs[i].shown));
    return shown;
}

class ChatWindows : public guitest::WindowTest {
protected:
    explicit ChatWindows(const std::string& dataSet = datatest::SharedSample().path())
        : guitest::WindowTest(dataSet),
          savedDefaults{chatDefaultX, chatDefaultY, chatDefaultW, chatDefaultH, chatDefaultTB, chatDefaultLR,
                        chatDefaultM},
          savedConnected(isConnected),
          savedInGame(inGame)
    {
        LanguageManager::shutdown();
        LanguageManager::setUserLanguageCodeString("enu");
        LanguageManager::startup();
        chatDefaultX = -1;
        isConnected = 0;
        inGame = 0;
    }
    ~ChatWindows() override
    {
        CGumpManager::shutdown();
        LanguageManager::shutdown();
        chatDefaultX = savedDefaults[0];
        chatDefaultY = savedDefaults[1];
        chatDefaultW = savedDefaults[2];
        chatDefaultH = savedDefaults[3];
        chatDefaultTB = savedDefaults[4];
        chatDefaultLR = savedDefaults[5];
        chatDefaultM = savedDefaults[6];
        isConnected = savedConnected;
        inGame = savedInGame;
    }

    // The window of a chat name, opened as the server opens it (1005).
    static ChatGump* Open(const std::u16string& chatName = u"Wanderer")
    {
        Dispatch(ChatMessage(1005, chatName));
        return TheChatGump();
    }

private:
    std::int32_t savedDefaults[7];
    int savedConnected;
    int savedInGame;
};

}  // namespace chattest
