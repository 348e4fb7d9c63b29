#pragma once
// The obscene-word filter: masks, in place, every word of the player's list found in a text
// (ignoring case), each masked character replaced by one of "!@#$%&*" chosen by its code modulo 7.
//
// The filter keeps its own prepared copy of the list, built when the owner of the list sets it;
// the owner sets it again whenever the list changes. Until then nothing is masked.

#include <cstdint>

// Replaces the filter's list with the `count` words (0-terminated UTF-16 texts). Empty words and
// words made only of "@" (which their own mask would find again for ever, and which masking
// leaves as they are) are left out; a word longer than 100 units is left out with a warning.
// Null words with a count of 0 empty the list.
void SetObsceneWordList(const std::uint16_t* const* words, int count);

// True while the list holds a word, so that a caller can skip copying a text it would filter.
bool ObsceneWordsListed();

// Masks every listed word in a UTF-16 text; null is ignored.
void FilterObsceneText(std::uint16_t* text);
// The same for an 8-bit text of any length: bytes are widened as unsigned values, filtered and
// narrowed back, so a byte of no listed word stays as it was; null is ignored.
void FilterObsceneText(char* text);
// The filter of incoming UTF-16 speech: masks the words found in the text's ASCII letters (the
// other units standing in as spaces), then the words found in the text itself; null is ignored.
void FilterObsceneTextUnicode(std::uint16_t* text);
