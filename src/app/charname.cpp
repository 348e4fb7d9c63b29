/*
 * Accepts or refuses a proposed character name. InvalidCharName runs the character check first,
 * then the title check, then the whole-word search over both lists, and the first refusal ends the
 * work. The helpers only read the name and keep no state between calls.
 */
#include "app/charname.h"

#include <strings.h>

#include <cstring>

#include "foundation/bmsearch.h"

namespace {

constexpr const char* TITLES[] = {"Lord", "Lady", "GM", "Counselor", "Seer"};

// Professions, ranks and places: a name may not claim them.
constexpr const char* REFUSED_WORDS[] = {
    "Adept", "Alchemist", "Apprentice", "Archer", "Assassin", "Bard", "Beggar", "Duskmoor",
    "Duskmoore", "Bowyer", "Calvesh", "Carpenter", "Chef", "Expert", "Fisherman", "Grandmaster",
    "Healer", "Journeyman", "DV", "Mage", "Master", "Medium", "Merchant", "Neophyte",
    "Novice", "Ranger", "Rogue", "Scholar", "Smith", "Tailor", "Tinker", "Warrior",
};

// Names of the world and of states the game gives a character.
constexpr const char* RESERVED_WORDS[] = {"Talvor", "TLV", "invulnerable", "squelched", "frozen"};

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isSeparator(char c)
{
    return c == '-' || c == '.' || c == ' ' || c == '\'';
}

// Letters and single separators only, beginning with a letter.
bool hasValidCharacters(const char* name)
{
    // An empty name is refused here too, since its first character is the terminator.
    if (!isLetter(name[0]))
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (!isLetter(*c) && !isSeparator(*c))
            return false;
        // Reading c[1] stays inside the text, because at the last character it is the terminator.
        // One separator at the end passes: "Ann-" is accepted.
        if (isSeparator(*c) && isSeparator(c[1]))
            return false;
    }
    return true;
}

bool beginsWithTitle(const char* name)
{
    // A title is matched as a bare prefix, not as a word, so "Lordan" is refused as well as "Lord
    // Dan".
    for (const char* title : TITLES)
        if (::strncasecmp(name, title, std::strlen(title)) == 0)
            return true;
    return false;
}

// Only the word's first occurrence counts.
bool holdsWholeWord(const char* name, const char* word)
{
    const int at = bmsearch(word, name);
    if (at < 0)
        return false;
    const char* found = name + at;
    const char after = found[std::strlen(word)];
    // The character before the match is read only when the match is not at the start of the name.
    // "Mage-Ann" holds the word "Mage", while "Magenta" does not.
    const bool startsWord = found == name || isSeparator(found[-1]);
    const bool endsWord = after == '\0' || isSeparator(after);
    return startsWord && endsWord;
}

template <std::size_t N>
bool holdsAnyWord(const char* name, const char* const (&words)[N])
{
    for (const char* word : words)
        if (holdsWholeWord(name, word))
            return true;
    return false;
}

}  // namespace

int InvalidCharName(const char* name)
{
    const bool refused = !hasValidCharacters(name) || beginsWithTitle(name) || holdsAnyWord(name, REFUSED_WORDS) ||
                         holdsAnyWord(name, RESERVED_WORDS);
    return refused ? 1 : 0;
}
