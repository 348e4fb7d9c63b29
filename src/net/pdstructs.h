#pragma once
// The record type of every named packet: PDSTRUCT_ plus the packet's name. One list, so that the
// record types, the dispatch of received packets and the tests cannot disagree.
//
// EK_RECEIVED_PACKETS: the types the client handles when they arrive (a handler of its own, or
// framed and dropped until that handler exists). EK_SENT_ONLY_PACKETS: types only the client
// sends; received, they are framed and dropped.

#include "net/packet.h"

#define EK_RECEIVED_PACKETS(X)                                                                 \
    X(0x11, MOBILESTAT) X(0x15, FOLLOW) X(0x1A, MOVE) X(0x1B, LOGIN_CONFIRM) X(0x1C, TEXT)      \
    X(0x1D, DESTROY_OBJECT) X(0x20, ZMOVE) X(0x21, BLOCKED_MOVE) X(0x22, OK_MOVE)              \
    X(0x23, OBJMOVE) X(0x24, OPEN_GUMP) X(0x25, OBJ_TO_OBJ) X(0x27, GETOBJ_FAILED)             \
    X(0x28, DROPOBJ_FAILED) X(0x29, DROPOBJ_OK) X(0x2C, DEATH) X(0x2D, HEALTH)                 \
    X(0x2E, EQUIP_ITEM) X(0x2F, SWING) X(0x30, ATTACK_OK) X(0x31, ATTACK_END)                  \
    X(0x38, FOLLOWMOVE) X(0x39, GROUPS) X(0x3A, SKILLS) X(0x3B, OFFERACCEPT)                   \
    X(0x3C, MULTI_OBJ_TO_OBJ) X(0x3E, VERSIONS) X(0x3F, UPD_OBJCHUNK) X(0x40, UPD_TERRCHUNK)   \
    X(0x41, UPD_TILEDATA) X(0x42, UPD_ART) X(0x43, UPD_ANIM) X(0x44, UPD_HUES) X(0x45, VER_OK) \
    X(0x4E, LIGHTCHANGE) X(0x4F, SUNLIGHT) X(0x53, LOGIN_REJECT) X(0x54, SOUND)                \
    X(0x55, LOGIN_COMPLETE) X(0x56, MAP_COMMAND) X(0x57, UPD_REGIONS) X(0x5B, GAMETIME)        \
    X(0x5C, RESTARTVER) X(0x65, WEATHERCHANGE) X(0x66, BOOKPAGE) X(0x69, FRIENDS)              \
    X(0x6A, FRIENDNOTIFY) X(0x6C, TARGET) X(0x6D, MUSIC) X(0x6E, ANIM) X(0x6F, TRADE)          \
    X(0x70, EFFECT) X(0x71, BBOARD) X(0x72, COMBAT) X(0x73, PING) X(0x74, SHOP_DATA)           \
    X(0x76, SERVERCHANGE) X(0x77, NAKED_MOB) X(0x78, EQUIPPED_MOB) X(0x7B, SEQUENCE)           \
    X(0x7C, OBJPICKER) X(0x81, ACCT_LOGIN_OK) X(0x82, ACCT_LOGIN_FAIL)                         \
    X(0x85, CHG_CHAR_RESULT) X(0x86, ALL_CHARACTERS) X(0x88, OPEN_PAPERDOLL)                   \
    X(0x89, CORPSE_EQ) X(0x8B, DISPLAY_SIGN) X(0x8C, USER_SERVER) X(0x90, OPEN_COURSEGUMP)     \
    X(0x92, UPD_MULTI) X(0x93, BOOKHDR) X(0x94, UPD_SKILL) X(0x95, HUEPICKER)                  \
    X(0x97, PLAYERMOVE) X(0x98, MOBNAME) X(0x99, TARGET_MULTI) X(0x9A, TEXT_ENTRY)             \
    X(0x9E, SHOP_SELL) X(0xA1, HP_HEALTH) X(0xA2, MANA_HEALTH) X(0xA3, FAT_HEALTH)             \
    X(0xA5, WEB_BROWSE) X(0xA6, MESSAGE) X(0xA8, VEYLMARCH_LIST) X(0xA9, CITIES_AND_CHARS)     \
    X(0xAA, CURRENT_TARGET) X(0xAB, STRING_QUERY) X(0xAE, TEXT_UNICODE) X(0xAF, DEATH_ANIM)    \
    X(0xB0, GENERIC_GUMP) X(0xB2, CHAT_MSG) X(0xB3, CHAT_TEXT) X(0xB4, TARGET_OBJLIST)         \
    X(0xB5, CHAT_OPEN) X(0xB7, HELP_UNICODE_TEXT) X(0xB8, CHAR_PROFILE)

#define EK_SENT_ONLY_PACKETS(X)                                                                \
    X(0x00, LOGIN) X(0x01, LOGOUT) X(0x02, REQ_MOVE) X(0x03, SPEECH) X(0x05, ATTACK)           \
    X(0x06, REQ_OBJUSE) X(0x07, REQ_GETOBJ) X(0x08, REQ_DROPOBJ) X(0x09, REQ_LOOK)             \
    X(0x12, GODCOMMAND) X(0x13, REQ_OBJEQUIP) X(0x34, CLIENTQUERY) X(0x5D, PRELOGIN)           \
    X(0x75, RENAME_MOB) X(0x7D, PICKEDOBJ) X(0x80, ACCT_LOGIN_REQ) X(0x83, ACCT_DEL_CHAR)      \
    X(0x84, CHG_CHAR_PW) X(0x91, POSTLOGIN) X(0x9B, REQUEST_ASSIST) X(0x9F, SHOP_OFFER)        \
    X(0xA0, VEYLMARCH_SELECT) X(0xA7, REQ_TIP) X(0xAC, STRING_RESPONSE)                        \
    X(0xAD, SPEECH_UNICODE) X(0xB1, GENERIC_GUMP_REPLY) X(0xB6, HELP_REQUEST)

EK_RECEIVED_PACKETS(EK_DECLARE_PACKET_LAYOUT)
EK_SENT_ONLY_PACKETS(EK_DECLARE_PACKET_LAYOUT)

// The group marker 0x33: byte 1 not 0 starts a group, 0 ends it.
inline constexpr std::uint8_t PACKET_GROUP_MARKER = 0x33;
