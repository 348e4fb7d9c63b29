/*
 * Turns a scenario text into a list of steps, one line at a time. The first word of a line picks
 * the way: effect commands get their packet from the effect parser and become send steps, while
 * other commands are looked up in a table and read their arguments by kind. Both ways end in
 * AddStep, which appends the step or folds it into the world step before it, using a delay that
 * lives as long as the parse. Helpers return false with a bare reason, and ParseScenario adds the
 * line number; steps added before a fault stay in the scenario.
 */
#include "scenario.h"

#include "effectsteps.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace testserver {

namespace {

// A number of at most `digits` digits in the given base.
bool ParseNumber(const std::string& token, int base, std::size_t digits, std::uint32_t& value)
{
    // The digit limit bounds the value: eight hexadecimal digits reach FFFFFFFF and nine decimal
    // ones 999999999, which both fit 32 bits.
    if (token.empty() || token.size() > digits)
        return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(token.c_str(), &end, base);
    // strtoul stops at the first character it cannot use, so anything left over, as in "12x",
    // refuses the token.
    if (*end != '\0')
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

bool ParseHexNumber(const std::string& token, std::uint32_t& value)
{
    return ParseNumber(token, 16, 8, value);
}

bool ParseDecimal(const std::string& token, std::uint32_t& value)
{
    // Nine digits rather than ten, since a ten-digit number can exceed 32 bits.
    return ParseNumber(token, 10, 9, value);
}

// A dotted IPv4 address, in host order.
bool ParseAddress(const std::string& token, std::uint32_t& address)
{
    std::istringstream parts(token);
    address = 0;
    for (int part = 0; part < 4; ++part) {
        std::string number;
        std::uint32_t value = 0;
        // The last part runs to the end of the token instead of to a dot, so in "1.2.3.4.5" it is
        // "4.5", which is no decimal number and is refused.
        if (!std::getline(parts, number, part < 3 ? '.' : '\0') || !ParseDecimal(number, value) || value > 0xFF)
            return false;
        address = address << 8 | value;
    }
    return parts.peek() == std::char_traits<char>::eof();
}

bool ParseHexPairs(const std::string& token, std::vector<std::uint8_t>& bytes)
{
    if (token.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < token.size(); i += 2) {
        std::uint32_t value = 0;
        // Both characters are checked first because strtoul also accepts a sign: "+5" would
        // otherwise pass as the byte 05.
        if (!std::isxdigit(static_cast<unsigned char>(token[i])) ||
            !std::isxdigit(static_cast<unsigned char>(token[i + 1])) || !ParseHexNumber(token.substr(i, 2), value))
            return false;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

const std::map<std::string, StepKind>& Commands()
{
    static const std::map<std::string, StepKind> commands = {
        {"listen", StepKind::Listen}, {"unlisten", StepKind::Unlisten}, {"accept", StepKind::Accept},
        {"seed", StepKind::Seed},     {"expect", StepKind::Expect},     {"send", StepKind::Send},
        {"ack-steps", StepKind::AckSteps},
        {"relay", StepKind::Relay},   {"compress", StepKind::Compress}, {"close", StepKind::Close},
        {"wait-close", StepKind::WaitClose}, {"sleep", StepKind::Sleep},
        {"account", StepKind::Account},     {"echo", StepKind::Echo},
        {"world", StepKind::World},         {"enter", StepKind::Enter},
    };
    return commands;
}

// Fills the step's arguments from the rest of its line; false with a reason.
bool ParseArguments(Step& step, std::istringstream& rest, std::string& why)
{
    // Optional arguments are read with a test on the extraction: when the word is absent, the step
    // keeps its default value.
    std::string first;
    std::string second;
    switch (step.kind) {
    case StepKind::Account:
        // The comma sets the reason first and then makes the return value false; the other cases
        // use the same form.
        if (!(rest >> step.name >> step.password))
            return why = "account needs a name and a password", false;
        if (rest >> first && (!ParseHexNumber(first, step.value) || step.value > 0xFF))
            return why = "bad refusal code", false;
        return true;
    case StepKind::Echo:
    case StepKind::Listen:
        if (!(rest >> step.name))
            return why = "a name is needed", false;
        if (rest >> first && !ParseDecimal(first, step.value))
            return why = "bad port", false;
        return true;
    case StepKind::Unlisten:
    case StepKind::Accept:
        return (rest >> step.name) ? true : (why = "a listener name is needed", false);
    case StepKind::Seed:
        // The step's default check is Any, so a bare "seed" and "seed any" need no change to it.
        if (!(rest >> first) || first == "any")
            return true;
        if (first == "local")
            return step.seedCheck = SeedCheck::Local, true;
        step.seedCheck = SeedCheck::Value;
        return ParseHexNumber(first, step.value) ? true : (why = "bad seed", false);
    case StepKind::Expect: {
        if (!(rest >> first) || !ParseHexNumber(first, step.value) || step.value > 0xFF)
            return why = "expect needs a packet type", false;
        std::string tail;
        // The rest of the line is taken whole, because reading it word by word would split a
        // quoted text at its blanks.
        std::getline(rest, tail);
        return ParseBytes(tail, step.bytes, why);
    }
    case StepKind::Send: {
        std::string tail;
        std::getline(rest, tail);
        if (!ParseBytes(tail, step.bytes, why))
            return false;
        // ParseBytes accepts an empty text, so a send without bytes has to be refused here.
        return step.bytes.empty() ? (why = "send needs bytes", false) : true;
    }
    case StepKind::AckSteps: {
        std::uint32_t notoriety = 1;
        if (!(rest >> first) || !ParseDecimal(first, step.value))
            return why = "ack-steps needs a number of steps", false;
        if (rest >> second && (!ParseHexNumber(second, notoriety) || notoriety > 0xFF))
            return why = "bad notoriety", false;
        // The value already holds the number of steps, so the notoriety travels as the single
        // entry of the bytes.
        step.bytes = {static_cast<std::uint8_t>(notoriety)};
        return true;
    }
    case StepKind::Relay:
        if (!(rest >> step.name >> first) || !ParseHexNumber(first, step.value))
            return why = "relay needs a listener and a key", false;
        // The word "own" must be tested before the address parser sees it. Without a second word
        // the address stays 0.
        if (rest >> second && second != "own" && !ParseAddress(second, step.address))
            return why = "relay takes own, an address or nothing after the key", false;
        step.toOwnAddress = second == "own";
        return true;
    case StepKind::Compress:
        if (!(rest >> first) || (first != "on" && first != "off"))
            return why = "compress takes on or off", false;
        step.value = first == "on" ? 1 : 0;
        return true;
    case StepKind::Sleep:
        return (rest >> first && ParseDecimal(first, step.value)) ? true : (why = "sleep needs milliseconds", false);
    case StepKind::Close:
    case StepKind::WaitClose:
        return true;
    case StepKind::Enter: {
        std::uint32_t code = 0;
        if (!(rest >> first) || !ParseHexNumber(first, step.value))
            return why = "enter needs the player's serial", false;
        // Without an option the bytes stay empty; only "refuse" puts its code there.
        if (!(rest >> step.name))
            return true;
        if (step.name != "refuse" || !(rest >> second) || !ParseHexNumber(second, code) || code > 0xFF)
            return why = "enter takes only refuse and a code", false;
        step.bytes = {static_cast<std::uint8_t>(code)};
        return true;
    }
    case StepKind::World:
        if (!(rest >> first) || !ParseHexNumber(first, step.value))
            return why = "world needs the player's serial", false;
        if (rest >> step.name && step.name != "target" && step.name != "death" && step.name != "chat")
            return why = "world takes only the option target, death or chat", false;
        return true;
    }
    // Every step kind has a case that returns, so a valid kind does not get here.
    return false;
}

// Appends a step. The sends and sleeps after a world step join it: each send as a timed packet,
// `delay` the milliseconds that the sleeps since the world step add up to.
bool AddStep(Scenario& scenario, Step step, std::uint32_t& delay, std::string& why)
{
    // A world step stays the last one while lines are folded into it, so looking at the last step
    // is enough. A new world step is appended and starts the delay again from 0.
    if (scenario.steps.empty() || scenario.steps.back().kind != StepKind::World || step.kind == StepKind::World) {
        delay = 0;
        scenario.steps.push_back(std::move(step));
        return true;
    }
    if (step.kind == StepKind::Sleep) {
        // Delays add up and are not reset by a send: after world, "sleep 500", a send, "sleep 200"
        // and another send give packets at 500 and 700.
        delay += step.value;
        return true;
    }
    if (step.kind != StepKind::Send)
        return why = "only sends, sleeps and another world may follow world", false;
    // Only the delay and the bytes survive; the send does not become a step of its own.
    scenario.steps.back().alongside.push_back({delay, std::move(step.bytes)});
    return true;
}

}  // namespace

// Walks the text once, with `at` on the next unread character, and appends to the bytes without
// clearing them. On a fault, the bytes of the tokens before it remain.
bool ParseBytes(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::size_t at = 0;
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        if (text[at] == '"') {
            // The next quote ends the text; there is no escape, so a text cannot contain a quote.
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string::npos)
                return error = "unterminated text", false;
            const std::size_t length = close - at - 1;
            bytes.insert(bytes.end(), text.begin() + static_cast<long>(at) + 1, text.begin() + static_cast<long>(close));
            at = close + 1;
            // The width must follow the closing quote directly; after a blank, the slash would be
            // read as a byte token and refused.
            if (at < text.size() && text[at] == '/') {
                std::size_t end = at + 1;
                while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
                    ++end;
                std::uint32_t width = 0;
                if (!ParseDecimal(text.substr(at + 1, end - at - 1), width) || width < length)
                    return error = "bad text width '" + text.substr(at, end - at) + "'", false;
                // The width counts the characters too: "admin"/30 gives 5 characters and 25 zeros.
                // The check above keeps this difference from going below 0.
                bytes.insert(bytes.end(), width - length, 0);
                at = end;
            }
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string token = text.substr(at, end - at);
        std::uint32_t zeros = 0;
        // The letter z is no hexadecimal digit, so this form cannot be mistaken for a byte pair. A
        // malformed one such as "zz" falls through and is refused there.
        if (token[0] == 'z' && ParseDecimal(token.substr(1), zeros))
            bytes.insert(bytes.end(), zeros, 0);
        else if (!ParseHexPairs(token, bytes))
            return error = "bad byte token '" + token + "'", false;
        at = end;
    }
    return true;
}

bool ParseScenario(const std::string& text, Scenario& scenario, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Kept outside the loop because the sleeps after a world step add up over several lines.
    std::uint32_t delay = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // number in the text.
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#')
            continue;
        // Effect commands are missing from the command table, so they must be caught before the
        // lookup reports them as unknown.
        if (IsEffectCommand(command)) {
            Step step;
            // As a send step, an effect may follow a world step and is timed like any other send.
            step.kind = StepKind::Send;
            step.line = number;
            std::string why;
            // The step is added only once its packet is parsed; whichever call fails has set the
            // reason.
            if (!ParseEffectCommand(command, words, step.bytes, why) ||
                !AddStep(scenario, std::move(step), delay, why)) {
                error = "line " + std::to_string(number) + ": " + why;
                return false;
            }
            continue;
        }
        const auto known = Commands().find(command);
        if (known == Commands().end()) {
            error = "line " + std::to_string(number) + ": unknown command '" + command + "'";
            return false;
        }
        Step step;
        step.kind = known->second;
        step.line = number;
        std::string why;
        if (!ParseArguments(step, words, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (!AddStep(scenario, std::move(step), delay, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace testserver
