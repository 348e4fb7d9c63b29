#pragma once
// One line of a vendor window's bill, in a singly linked list that the vendor window owns; the
// deal packets (0x3B buy, 0x9F sell) are built from the list itself.

#include <cstdint>

struct SHOPITEM {
    std::uint8_t layer = 0;      // buy mode: 26 or 27, the vendor container holding the item
    std::uint32_t serial = 0;    // the item
    std::uint16_t index = 0;     // sell mode: row of the sell list
    std::uint16_t quantity = 0;  // 1 to 999
    SHOPITEM* next = nullptr;
};
