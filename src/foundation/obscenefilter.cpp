#include "foundation/obscenefilter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/bmsearch.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"

namespace {

constexpr char REPLACE[] = "!@#$%&*";
constexpr int NUM_REPLACE = 7;

struct WordList {
    std::unique_ptr<BMPattern[]> words;
    int count = 0;
};

WordList wordList;

bool onlyAtSigns(const std::uint16_t* word)
{
    for (; *word != 0; ++word)
        if (*word != '@')
            return false;
    return true;
}

// Short texts are worked on in place on the stack, longer ones on the heap.
template <typename Unit>
class ScratchText {
public:
    explicit ScratchText(int length)
        : heap(length < INLINE_UNITS ? nullptr : EK_NEW Unit[static_cast<std::size_t>(length) + 1])
    {
    }
    Unit* data() { return heap != nullptr ? heap.get() : inlineUnits; }

private:
    static constexpr int INLINE_UNITS = 1024;
    std::unique_ptr<Unit[]> heap;
    Unit inlineUnits[INLINE_UNITS];
};

// Each search goes on where an occurrence could still begin: everything before the last
// masked occurrence's reach was searched already and is unchanged, so the result equals a search
// from the start each time. The mask characters fold to themselves, so the folded copy stays the
// folding of the text.
void maskWord(const BMPattern& word, std::uint16_t* text, std::uint16_t* folded, int n)
{
    const int m = word.getLength();
    for (int at = word.findFolded(folded, n); at >= 0; at = word.findFolded(folded, n, std::max(0, at - m + 1))) {
        for (int k = at; k < at + m; ++k) {
            text[k] = static_cast<std::uint16_t>(REPLACE[text[k] % NUM_REPLACE]);
            folded[k] = text[k];
        }
    }
}

}  // namespace

void SetObsceneWordList(const std::uint16_t* const* words, int count)
{
    wordList.words.reset(count > 0 ? EK_NEW BMPattern[static_cast<std::size_t>(count)] : nullptr);
    wordList.count = 0;
    for (int i = 0; i < count; ++i) {
        if (words[i] == nullptr || words[i][0] == 0 || onlyAtSigns(words[i]))
            continue;
        if (wordList.words[wordList.count].prepare(words[i]))
            ++wordList.count;
    }
}

bool ObsceneWordsListed()
{
    return wordList.count > 0;
}

void FilterObsceneText(std::uint16_t* text)
{
    if (text == nullptr)
        return;
    const int n = UnicodeStrlen(text);
    ScratchText<std::uint16_t> folding(n);
    std::uint16_t* folded = folding.data();
    for (int i = 0; i < n; ++i)
        folded[i] = UnicodeToLower(text[i]);
    for (int i = 0; i < wordList.count; ++i)
        maskWord(wordList.words[i], text, folded, n);
}

void FilterObsceneText(char* text)
{
    if (text == nullptr)
        return;
    ScratchText<std::uint16_t> wide(static_cast<int>(std::strlen(text)));
    UnicodeStrcpyFromAscii(wide.data(), text);
    FilterObsceneText(wide.data());
    UnicodeStrcpyToAscii(text, wide.data());
}

void FilterObsceneTextUnicode(std::uint16_t* text)
{
    if (text == nullptr)
        return;
    const int n = UnicodeStrlen(text);
    ScratchText<char> ascii(n);
    char* copy = ascii.data();
    for (int i = 0; i < n; ++i)
        copy[i] = text[i] < 128 ? static_cast<char>(text[i]) : ' ';
    copy[n] = '\0';
    FilterObsceneText(copy);
    for (int i = 0; i < n; ++i)
        if (text[i] < 128 && copy[i] != static_cast<char>(text[i]))
            text[i] = static_cast<unsigned char>(copy[i]);
    FilterObsceneText(text);
}
