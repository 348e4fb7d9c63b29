#include "platform/keymap.h"

#include <algorithm>
#include <iterator>

int m_asciiKeymap[KEYMAP_SIZE] = {};
int m_miscKeymap[KEYMAP_SIZE] = {};
int altKeyModNum = -1;

void KeySetup()
{
    std::fill(std::begin(m_asciiKeymap), std::end(m_asciiKeymap), 0);
    std::fill(std::begin(m_miscKeymap), std::end(m_miscKeymap), 0);
}
