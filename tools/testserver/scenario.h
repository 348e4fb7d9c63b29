#pragma once
// The scenario a test server plays: one step per line, a command and its arguments; a line whose
// first word starts with '#' is a comment. Packet bytes are written as tokens: hexadecimal digits
// in pairs ("a8", "0001"), a quoted text ("admin" in quotes: its characters, no terminator) and zN
// for N zero bytes; a quoted text followed by /N is 0-padded to N bytes ("admin"/30).
//
//   listen NAME [PORT]      a listener on 127.0.0.1 (port 0 or none: any free port)
//   unlisten NAME           closes a listener: connections to it are refused from then on
//   accept NAME             waits for the next connection to that listener; it becomes current
//   seed [HEX8|local|any]   reads the 4-byte seed and keys the decipher; checks the value given
//                           ("local": the seed must be the client's local IPv4 address as the
//                           server sees the connection come from it)
//   expect TYPE [BYTES...]  reads the next packet the client sends; its type must be TYPE and,
//                           with bytes, the whole packet must equal them
//   send BYTES...           sends the bytes as one packet, compressed while compression is on
//   ack-steps N [NOTORIETY] reads N packets the client sends, each of which must be a walk request
//                           (0x02), and answers each at once with the acknowledgement 0x22 of its
//                           sequence and the notoriety (hexadecimal, 01 when none is given)
//   relay NAME KEY [own|A.B.C.D]
//                           sends the relay packet 0x8C: 127.0.0.1, the port of listener NAME,
//                           the key (hexadecimal); with "own" the address is the one the client
//                           sent as its seed on this connection, its own address; with an
//                           address, that one (a test's connector takes the client to 127.0.0.1).
//                           A client relayed to its own address keeps its connection: the next
//                           "accept NAME" then goes on with it and the seed step after it reads
//                           nothing (the client sends no new seed)
//   account NAME PASSWORD [CODE]
//                           reads account login requests 0x80 until one carries NAME and
//                           PASSWORD; each other one is answered with the refusal 0x82 and CODE
//                           (hexadecimal, 00 when not given)
//   echo NAME [PORT]        a UDP echo on 127.0.0.1 (port 0 or none: any free port) that sends
//                           every datagram back to its sender, from the start of the run to its end
//   compress on|off         from now on sends as a game server (on) or a login server (off)
//   close                   closes the current connection
//   wait-close              reads until the client closes the current connection
//   sleep MS                waits
//   enter SERIAL [refuse CODE]
//                           reads the client's choice of a character, played (0x5D) or created
//                           (0x00), and checks its fields (characterentry.h); then lets the player
//                           of that serial (hexadecimal) in with the world entry 0x1B, the body of
//                           its sex at the sample world's start, or refuses it with 0x53 and CODE
//                           (hexadecimal); a later world step dresses the player as it was created
//   missile, effect, weather, light
//                           send an effect, a missile, a weather change or a light change
//                           (effectsteps.h)
//
// Only sends (effect commands included), sleeps and another world step may follow a world step:
// the sends and sleeps play alongside it, each send as many milliseconds after the hand-over as
// the sleeps before it add up to.
//   world SERIAL [target|death]
//                           hands the connection to the sample world's game server
//                           (worldresponder.h) until the client closes it: the player of that
//                           serial (hexadecimal) is placed at the sample world's start with the
//                           world around it, a target request follows with "target", the player
//                           is killed at once with "death", and every walk, look, use, speech,
//                           death choice and resynchronisation request is answered
//
// Every packet received, in every step, is recorded in order.

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

enum class StepKind {
    Listen, Unlisten, Accept, Seed, Expect, Send, AckSteps, Relay, Compress, Close, WaitClose, Sleep, Account, Echo,
    World, Enter
};

enum class SeedCheck { Any, Value, Local };

// A packet the world step sends `afterMs` milliseconds after it took the connection over.
struct TimedPacket {
    std::uint32_t afterMs = 0;
    std::vector<std::uint8_t> bytes;
};

struct Step {
    StepKind kind = StepKind::Sleep;
    int line = 0;
    std::string name;                  // listener, echo or account, the option of world or enter
    std::string password;              // account
    std::uint32_t value = 0;           // port, type, key, seed, milliseconds, on/off, steps, serial
    SeedCheck seedCheck = SeedCheck::Any;
    bool toOwnAddress = false;         // relay
    std::uint32_t address = 0;         // relay: the address given, 0 for 127.0.0.1
    std::vector<std::uint8_t> bytes;   // packet bytes (send, expect), the notoriety (ack-steps), the code (enter)
    std::vector<TimedPacket> alongside; // world: the sends that follow it, timed by the sleeps
};

struct Scenario {
    std::vector<Step> steps;
};

// Parses a scenario text; false with a message naming the line on the first fault.
bool ParseScenario(const std::string& text, Scenario& scenario, std::string& error);

// Parses byte tokens (hexadecimal pairs, quoted texts, zN) separated by blanks.
bool ParseBytes(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace testserver
