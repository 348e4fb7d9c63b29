/*
 * Writes two small user lists from fixed samples: ignored players as 34-byte records, and obscene
 * words as shifted 16-bit units. The samples are built on first use and shared by reference with
 * other callers.
 */
#include "datagen/userlistwriter.h"

#include "datagen/bytewriter.h"

namespace datagen {

namespace {

constexpr std::size_t IGNORE_NAME_BYTES = 30;
constexpr std::uint32_t LIST_SHIFT = 0x1D3B;

}  // namespace

const std::vector<SampleIgnored>& SampleIgnoredPlayers()
{
    static const std::vector<SampleIgnored> players = {
        {"Grimsby", 0x00007F01}, {"Loudmouth", 0x00007F02}, {"Spamalot", 0x00007F03}};
    return players;
}

const std::vector<std::u16string>& SampleObsceneWords()
{
    static const std::vector<std::u16string> words = {u"frak", u"smeg", u"gorram"};
    return words;
}

void WriteUserLists(OutputDir& out)
{
    ByteWriter ignored;
    for (const SampleIgnored& player : SampleIgnoredPlayers()) {
        ignored.FixedText(player.name, IGNORE_NAME_BYTES);
        ignored.U32(player.serial);
    }
    out.Write("ignore.lst", ignored.Take());
    ByteWriter words;
    for (const std::u16string& word : SampleObsceneWords()) {
        // The letter f (0x0066) becomes 0x1DA1; the mask keeps sums within 16 bits.
        for (const char16_t unit : word)
            words.U16(static_cast<std::uint32_t>(unit + LIST_SHIFT) & 0xFFFF);
        // The line feed is shifted as well, to 0x1D45.
        words.U16((u'\n' + LIST_SHIFT) & 0xFFFF);
    }
    out.Write("ekbscene.lst", words.Take());
}

}  // namespace datagen
