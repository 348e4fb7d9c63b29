#pragma once
// The records of a vendor deal: a line of the vendor window's bill, in a singly linked list that
// the vendor window owns (the deal packets, 0x3B buy and 0x9F sell, are built from the list
// itself), and a row of the sell list the server hands over (0x9E).

#include <cstdint>
#include <string>

struct SHOPITEM {
    std::uint8_t layer = 0;      // buy mode: 26 or 27, the vendor container holding the item
    std::uint32_t serial = 0;    // the item
    std::uint16_t index = 0;     // sell mode: row of the sell list
    std::uint16_t quantity = 0;  // 1 to 999
    SHOPITEM* next = nullptr;
};

struct SHOP_SELL_ITEM {
    std::uint32_t serial = 0;   // the player's item
    std::uint16_t graphic = 0;  // item art number (drawn as art graphic + 16384)
    std::uint16_t hue = 0;      // 0 for none
    std::uint16_t amount = 0;   // how many the player has
    std::uint16_t price = 0;    // gold per piece
    std::string name;
};
