// The player's speech: saying a line now or holding it back, the flood limiter that pays off the
// characters sent at spamLimit characters a second, and the forms a line is sent in. The packets
// belong to the network layer and the notice to the journal's system messages, which the
// composition root gives (appHooks.sendText, sendTextUnicode, showSystemMessage).
//
// Nothing the limiter holds back is ever dropped: every tick pays off at least the time that
// passed, so every queued line is sent in the end, whatever the limit.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/queuedsay.h"
#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "platform/platform.h"

std::int64_t CApp::spamPaidRemainder = 0;
CList<CQueuedSay> CApp::queuedSays;

namespace {

constexpr std::int64_t MILLISECONDS_PER_SECOND = 1000;
constexpr int EMOTE = 2;
constexpr char SPACE = ' ';
constexpr char EMOTE_MARK = '*';
constexpr int NOTICE_HUE = 0;
constexpr int NOTICE_FONT = 3;
constexpr int NOTICE_BYTES = 96;

// The limit the limiter works with; the settings reader clamps it, this guards a limit set
// elsewhere.
std::int64_t Limit()
{
    return spamLimit > 0 ? spamLimit : 1;
}

// Runs of spaces cut to their first space, in place.
void SqueezeSpaces(char* text)
{
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (*in != SPACE || out == text || out[-1] != SPACE)
            *out++ = *in;
    *out = '\0';
}

void CutTrailingSpaces(std::uint16_t* text)
{
    int length = UnicodeStrlen(text);
    while (length > 0 && text[length - 1] == SPACE)
        text[--length] = 0;
}

std::string EmoteForm(const char* text)
{
    return std::string(1, EMOTE_MARK) + text + EMOTE_MARK;
}

std::u16string EmoteForm(const std::uint16_t* text)
{
    std::u16string framed(1, EMOTE_MARK);
    for (; *text != 0; ++text)
        framed += static_cast<char16_t>(*text);
    return framed + static_cast<char16_t>(EMOTE_MARK);
}

}  // namespace

bool IgnoringPlayer(std::uint32_t serial)
{
    const int count = CApp::numIgnores < CApp::MAX_IGNORES ? CApp::numIgnores : CApp::MAX_IGNORES;
    for (int i = 0; i < count; ++i)
        if (CApp::IgnoreIdList[i] == serial)
            return true;
    return false;
}

void CApp::SayText(char* text, int length, int mode)
{
    if (text == nullptr)
        return;
    if (SpamCanSend()) {
        const int characters = static_cast<int>(std::strlen(text));
        Send_Text(text, length, mode);
        SpamSent(characters);
        return;
    }
    SpamShowUserMessage();
    SpamQueueSay(text, length, mode);
}

void CApp::SayTextUnicode(unsigned short* text, int length, int mode)
{
    if (text == nullptr)
        return;
    if (SpamCanSend()) {
        const int characters = UnicodeStrlen(text);
        Send_TextUnicode(text, length, mode);
        SpamSent(characters);
        return;
    }
    SpamShowUserMessage();
    SpamQueueSayUnicode(text, length, mode);
}

void CApp::Send_Text(char* text, int, int mode)
{
    if (std::strlen(text) >= 2)
        SqueezeSpaces(text);
    if (appHooks.sendText == nullptr)
        return;
    if (mode == EMOTE)
        appHooks.sendText(EmoteForm(text).c_str(), mode);
    else
        appHooks.sendText(text, mode);
}

void CApp::Send_TextUnicode(unsigned short* text, int, int mode)
{
    CutTrailingSpaces(text);
    if (appHooks.sendTextUnicode == nullptr)
        return;
    if (mode == EMOTE)
        appHooks.sendTextUnicode(reinterpret_cast<const std::uint16_t*>(EmoteForm(text).c_str()), mode);
    else
        appHooks.sendTextUnicode(text, mode);
}

bool CApp::SpamCanSend()
{
    return spamAccumulator < Limit();
}

void CApp::SpamSent(int characters)
{
    spamAccumulator += characters;
}

void CApp::SpamTick()
{
    const std::uint32_t now = GetTickCount();
    const std::int64_t earned = static_cast<std::int64_t>(now - spamLastTickCount) * Limit() + spamPaidRemainder;
    spamLastTickCount = now;
    const std::int64_t paid = earned / MILLISECONDS_PER_SECOND;
    if (paid >= spamAccumulator) {
        // Nothing left to pay off: no credit is saved up for later speech.
        spamAccumulator = 0;
        spamPaidRemainder = 0;
    } else {
        spamAccumulator -= static_cast<std::int32_t>(paid);
        spamPaidRemainder = earned % MILLISECONDS_PER_SECOND;
    }
    SpamTrySendQueuedSays();
}

void CApp::SpamTrySendQueuedSays()
{
    while (queuedSays.GetHead() != nullptr && SpamCanSend()) {
        CNode<CQueuedSay>* const head = queuedSays.GetHead();
        CQueuedSay* const line = CList<CQueuedSay>::GetAt(head);
        if (line->unicode == 1) {
            SayTextUnicode(line->wideText, line->length, line->mode);
        } else {
            // Sending squeezes the text in place: it works on a copy.
            std::string said = line->text.chars() != nullptr ? line->text.chars() : "";
            SayText(said.data(), line->length, line->mode);
        }
        queuedSays.Remove(head, 1);
    }
}

int CApp::SpamGetNextSendTime()
{
    std::int64_t waiting = 0;
    for (CNode<CQueuedSay>* node = queuedSays.GetHead(); node != nullptr; node = node->next) {
        const CQueuedSay* line = CList<CQueuedSay>::GetAt(node);
        waiting += line->unicode == 1 ? line->wideText.getLength() : static_cast<std::int64_t>(std::strlen(line->text.chars()));
    }
    return static_cast<int>((waiting + spamAccumulator - Limit()) / Limit());
}

void CApp::SpamShowUserMessage()
{
    char notice[NOTICE_BYTES];
    std::snprintf(notice, sizeof notice, "[Spam detected, speech queued for %d seconds]", SpamGetNextSendTime());
    if (appHooks.showSystemMessage != nullptr)
        appHooks.showSystemMessage(NOTICE_HUE, NOTICE_FONT, notice);
}

void CApp::SpamQueueSay(const char* text, int length, int mode)
{
    auto* line = EK_NEW CQueuedSay;
    line->text = text;
    line->length = length;
    line->mode = mode;
    queuedSays.AddTail(line);
}

void CApp::SpamQueueSayUnicode(const std::uint16_t* text, int length, int mode)
{
    auto* line = EK_NEW CQueuedSay;
    line->unicode = 1;
    line->wideText = text;
    line->length = length;
    line->mode = mode;
    queuedSays.AddTail(line);
}
