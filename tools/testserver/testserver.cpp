/*
 * Plays a scenario's steps in order against one TCP connection at a time. Listen has to open the
 * ports before Run, which hands each step to its handler through RunStep. Received bytes take one
 * road: ReadSome fetches them, the connection's cipher deciphers them, `pending` gathers them and
 * FramePending cuts them into `packets`, where `nextUnexpected` marks the first one no step has
 * taken. The waits for the client share one deadline, and a handler that fails leaves its reason
 * in `failure`.
 */
#include "testserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "net/pdstructs.h"
#include "net/resolver.h"
#include "worldresponder.h"

namespace testserver {

namespace {

constexpr std::uint32_t LOOPBACK = 0x7F000001u;
constexpr std::uint8_t RELAY_TYPE = 0x8C;
constexpr std::uint8_t WALK_REQUEST_TYPE = 0x02;
constexpr std::uint8_t WALK_ACKNOWLEDGEMENT_TYPE = 0x22;

// Read from the steady clock, so that a change of the system's time moves no deadline.
std::int64_t NowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The password fields of the packets a client sends, never printed: the packet's type, the field's
// first byte and its length (fixed texts of 30 bytes).
struct SecretField {
    std::uint8_t type;
    std::size_t offset;
    std::size_t length;
};
constexpr std::size_t TEXT_FIELD = 30;
constexpr SecretField SECRET_FIELDS[] = {
    {PDSTRUCT_LOGIN::TYPE, 10 + TEXT_FIELD, TEXT_FIELD},          // a new character's password
    {PDSTRUCT_PRELOGIN::TYPE, 5 + TEXT_FIELD, TEXT_FIELD},        // the character played
    {PDSTRUCT_ACCT_LOGIN_REQ::TYPE, 1 + TEXT_FIELD, TEXT_FIELD},  // the account login
    {PDSTRUCT_ACCT_DEL_CHAR::TYPE, 1, TEXT_FIELD},                // a character deleted
    {PDSTRUCT_CHG_CHAR_PW::TYPE, 1, 2 * TEXT_FIELD},              // the old and the new password
    {PDSTRUCT_POSTLOGIN::TYPE, 5 + TEXT_FIELD, TEXT_FIELD},       // the login on the game server
};

// `at` counts from the packet's type byte, and the packet must not be empty; Hex asks only from
// inside its loop, so that holds. For the account login the field starts at 1 + 30 and is 30 long,
// so bytes 31 to 60 are hidden.
bool IsSecret(const std::vector<std::uint8_t>& packet, std::size_t at)
{
    for (const SecretField& field : SECRET_FIELDS)
        if (packet[0] == field.type && at >= field.offset && at < field.offset + field.length)
            return true;
    return false;
}

// The bytes in hex, a password byte as "**".
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    char pair[3];
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (IsSecret(bytes, at)) {
            text += "**";
            continue;
        }
        std::snprintf(pair, sizeof pair, "%02x", bytes[at]);
        text += pair;
    }
    return text;
}

std::string SeedLine(std::size_t number, std::uint32_t seed)
{
    // The longest line fits: 5 characters for the word and its space, 20 digits for a 64-bit
    // number, a space, 8 hex digits, the line feed and the terminator make 36.
    char line[48];
    std::snprintf(line, sizeof line, "seed %zu %08x\n", number, seed);
    return line;
}

std::string PacketLine(const ReceivedPacket& packet)
{
    return "packet " + std::to_string(packet.connection) + " " + Hex(packet.bytes) + "\n";
}

// `width` is in bytes, and higher bytes of the value are dropped. With 0x1388 and width 2 the
// shifts are 8 and 0, which append 13 and then 88.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

TestServer::TestServer(Scenario played) : scenario(std::move(played)) {}

TestServer::~TestServer()
{
    CloseCurrent();
    for (const auto& [name, descriptor] : listeners)
        ::close(descriptor);
}

bool TestServer::Listen()
{
    for (const Step& step : scenario.steps) {
        // A name opens one socket however many steps carry it. The echo is bound here but answers
        // nothing until Run starts its thread.
        if (step.kind == StepKind::Echo && ports.count(step.name) == 0) {
            auto echo = std::make_unique<UdpEcho>();
            if (!echo->Open(static_cast<std::uint16_t>(step.value)))
                return Fail(step, "cannot open a UDP echo on 127.0.0.1");
            ports[step.name] = echo->Port();
            echoes.push_back(std::move(echo));
            continue;
        }
        if (step.kind != StepKind::Listen || listeners.count(step.name) != 0)
            continue;
        const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
        // Lets a fixed port be bound again while connections of an earlier run still linger on it.
        const int on = 1;
        ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(LOOPBACK);
        // With port 0 the system picks a free one, so the real number is read back by getsockname
        // below.
        address.sin_port = htons(static_cast<std::uint16_t>(step.value));
        socklen_t length = sizeof address;
        if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(descriptor, 8) != 0 ||
            ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (descriptor >= 0)
                ::close(descriptor);
            return Fail(step, "cannot listen on 127.0.0.1");
        }
        listeners[step.name] = descriptor;
        ports[step.name] = ntohs(address.sin_port);
    }
    return true;
}

std::uint16_t TestServer::Port(const std::string& listener) const
{
    // An unlisten step removes the listener but leaves its entry in `ports`, so a relay can still
    // send the client to a port where nobody accepts.
    const auto found = ports.find(listener);
    return found != ports.end() ? found->second : 0;
}

bool TestServer::Run(int timeoutMilliseconds)
{
    // Set once for the whole play: a step that waits long leaves less time for those after it.
    deadline = NowMilliseconds() + timeoutMilliseconds;
    for (const auto& echo : echoes)
        echo->Start();
    bool played = true;
    for (const Step& step : scenario.steps) {
        // Listen steps were carried out by Listen, before the run.
        if (step.kind != StepKind::Listen && !RunStep(step)) {
            played = false;
            break;
        }
    }
    // Reached after a failed step too, so no echo thread outlives the play.
    for (const auto& echo : echoes)
        echo->Stop();
    return played;
}

void TestServer::Serve(int timeoutMilliseconds,
                       const std::function<void(int play, bool whole, const std::string& why)>& ended)
{
    constexpr auto PAUSE = std::chrono::milliseconds(50);
    const std::int64_t end = NowMilliseconds() + timeoutMilliseconds;
    for (int play = 1; NowMilliseconds() < end; ++play) {
        const bool whole = Run(static_cast<int>(end - NowMilliseconds()));
        // The callback gets `failure` by reference, so it has to be called before the text is
        // cleared. Clearing matters because Fail keeps the first reason it is given, and the next
        // play would report this one's.
        ended(play, whole, failure);
        CloseCurrent();
        failure.clear();
        // A play that ended in the middle of the game server's part would otherwise compress the
        // next play's login answers.
        compressing = false;
        // Packets this play left untaken must not satisfy the next play's steps. The record itself
        // stays, as do the seeds and the connection count, so numbers run on across plays.
        nextUnexpected = packets.size();
        // A play that fails at once (a listener gone) does not spin.
        std::this_thread::sleep_for(PAUSE);
    }
}

std::string TestServer::Report() const
{
    // Here the seeds come first and the packets after them. The callback of ReportEachLine hears
    // the same lines interleaved, as they arrived.
    std::string text;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        text += SeedLine(i + 1, seeds[i]);
    for (const ReceivedPacket& packet : packets)
        text += PacketLine(packet);
    return text;
}

void TestServer::Reported(const std::string& line) const
{
    if (reportLine)
        reportLine(line);
}

bool TestServer::RunStep(const Step& step)
{
    switch (step.kind) {
    case StepKind::Listen:
        return true;
    // Closes the listening socket; a connection already accepted from it goes on.
    case StepKind::Unlisten: {
        const auto found = listeners.find(step.name);
        if (found == listeners.end())
            return Fail(step, "no listener " + step.name);
        ::close(found->second);
        listeners.erase(found);
        return true;
    }
    case StepKind::Accept:
        // Fail returns false, so this form both records the reason and gives the step's result.
        // Handlers that call Fail themselves are returned directly.
        return Accept(step.name) || Fail(step, "no connection to " + step.name);
    case StepKind::Seed:
        return ReadSeed(step);
    case StepKind::Expect:
        return ExpectPacket(step);
    case StepKind::Send:
        return SendBytes(step.bytes) || Fail(step, "cannot send");
    case StepKind::AckSteps:
        return AcknowledgeSteps(step);
    case StepKind::Relay:
        return Relay(step);
    case StepKind::Compress:
        // Holds for every later send, across connections too, until another compress step or the
        // end of a play in Serve.
        compressing = step.value != 0;
        return true;
    case StepKind::Close:
        CloseCurrent();
        return true;
    case StepKind::WaitClose:
        return WaitClose() || Fail(step, "the client did not close the connection");
    case StepKind::Sleep:
        std::this_thread::sleep_for(std::chrono::milliseconds(step.value));
        return true;
    case StepKind::Account:
        return PlayAccountLogin(step);
    case StepKind::Echo:
        // Listen opened the echo and Run started it, so nothing is left to do at its place in the
        // order.
        return true;
    case StepKind::World:
        return RunWorld(step);
    case StepKind::Enter:
        return EnterCharacter(step);
    }
    return false;
}

// The client keeps its connection when the relay names its own address: the address it sent as
// its seed, or the one it finds for its host's name, which is this host's.
bool TestServer::Relay(const Step& step)
{
    if (Port(step.name) == 0)
        return Fail(step, "no listener " + step.name);
    std::uint32_t address = step.address != 0 ? step.address : LOOPBACK;
    // The latest seed stands for the client's own address; before any seed has been read, the
    // address chosen above is used.
    if (step.toOwnAddress && !seeds.empty())
        address = seeds.back();
    std::vector<std::uint8_t> relay{RELAY_TYPE};
    PutBigEndian(relay, address, 4);
    PutBigEndian(relay, Port(step.name), 2);
    PutBigEndian(relay, step.value, 4);
    if (!SendBytes(relay))
        return Fail(step, "cannot send");
    // A name set here makes the accept step of that listener keep this connection; an empty one
    // makes it wait for a new connection.
    current.relayedInPlaceTo = step.toOwnAddress || address == LocalHostAddress() ? step.name : "";
    return true;
}

bool TestServer::PlayAccountLogin(const Step& step)
{
    constexpr std::size_t FIELD = 30;
    constexpr std::size_t ACCOUNT_AT = 1;
    constexpr std::size_t PASSWORD_AT = ACCOUNT_AT + FIELD;
    const auto fieldIs = [](const std::vector<std::uint8_t>& packet, std::size_t at, const std::string& text) {
        // The text is padded with zeros to the full field, so "abc" matches only when 27 zero
        // bytes follow it. A text longer than 30 is cut by the resize but refused by the size
        // test. The packet must reach 30 bytes past `at`, which is byte 60 for the password.
        std::vector<std::uint8_t> field(text.begin(), text.end());
        field.resize(FIELD, 0);
        return text.size() <= FIELD && std::equal(field.begin(), field.end(), packet.begin() + static_cast<long>(at));
    };
    // A copy turned into an expect step for type 0x80; it keeps the line number, so a failure
    // names the account step.
    Step login = step;
    login.kind = StepKind::Expect;
    login.value = 0x80;
    for (;;) {
        if (!ExpectPacket(login))
            return false;
        // ExpectPacket has already moved past the packet, hence the index one back. The reference
        // holds until the next read adds to `packets`, which happens after its last use.
        const std::vector<std::uint8_t>& request = packets[nextUnexpected - 1].bytes;
        if (fieldIs(request, ACCOUNT_AT, step.name) && fieldIs(request, PASSWORD_AT, step.password))
            return true;
        // A wrong name or password does not fail the step: the client is told the step's value as
        // the reason and may try again until the deadline.
        const std::uint8_t refusal[] = {0x82, static_cast<std::uint8_t>(step.value)};
        if (!SendBytes({std::begin(refusal), std::end(refusal)}))
            return Fail(step, "cannot send");
    }
}

bool TestServer::EnterCharacter(const Step& step)
{
    const ReceivedPacket* choice = NextPacket(step);
    if (choice == nullptr)
        return false;
    ENTERED_CHARACTER character;
    std::string why;
    if (!ReadCharacterChoice(choice->bytes, character, why))
        return Fail(step, why);
    // The refusal takes its reason from the first of the step's bytes, so such a step must have
    // one. A refused choice leaves `entered` as it was.
    if (step.name == "refuse")
        return SendBytes({PDSTRUCT_LOGIN_REJECT::TYPE, step.bytes[0]}) || Fail(step, "cannot send");
    // Kept for a later world step, which hands it to its responder.
    entered = character;
    return SendBytes(WorldEntry(step.value, character.body)) || Fail(step, "cannot send");
}

bool TestServer::Accept(const std::string& listener)
{
    // The client followed the relay on the connection it already has, so there is nothing to
    // accept. The mark is used up, and the next seed step is told to read nothing.
    if (!current.relayedInPlaceTo.empty() && current.relayedInPlaceTo == listener) {
        current.relayedInPlaceTo.clear();
        current.seedIsKept = true;
        return true;
    }
    const auto found = listeners.find(listener);
    if (found == listeners.end())
        return false;
    pollfd waiting{found->second, POLLIN, 0};
    if (::poll(&waiting, 1, MillisecondsLeft()) <= 0)
        return false;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int descriptor = ::accept(found->second, reinterpret_cast<sockaddr*>(&peer), &length);
    if (descriptor < 0)
        return false;
    // The old connection is closed once the new one is in hand, so a failed accept leaves it open.
    // It must come before the lines below, because it resets the whole of `current`.
    CloseCurrent();
    current.descriptor = descriptor;
    current.number = ++connections;
    current.peerAddress = ntohl(peer.sin_addr.s_addr);
    // Packets of the earlier connection that no step took are passed over.
    nextUnexpected = packets.size();
    return true;
}

bool TestServer::ReadSeed(const Step& step)
{
    if (current.descriptor < 0)
        return Fail(step, "no connection");
    // No second seed arrives on a kept connection, and its cipher must run on from where it
    // stands.
    if (current.seedIsKept) {
        current.seedIsKept = false;
        return true;
    }
    // The seed is sent in the clear and may come in pieces or together with the first packets, so
    // reading goes on until four bytes are there.
    std::vector<std::uint8_t> raw;
    while (raw.size() < 4) {
        bool closed = false;
        if (!ReadSome(raw, closed) && raw.size() < 4)
            return Fail(step, closed ? "closed before the seed" : "no seed in time");
    }
    // First byte highest: 7F 00 00 01 gives 0x7F000001, the same order as `peerAddress`, which the
    // local check relies on.
    const std::uint32_t seed = (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) |
                               (std::uint32_t{raw[2]} << 8) | raw[3];
    seeds.push_back(seed);
    Reported(SeedLine(seeds.size(), seed));
    current.seeded = true;
    current.cipher = ClientCipher(seed);
    // The cipher starts with the byte after the seed, so whatever came along with it is deciphered
    // here, ahead of later reads.
    std::vector<std::uint8_t> rest(raw.begin() + 4, raw.end());
    current.cipher.Decipher(rest.data(), rest.size());
    current.pending.insert(current.pending.end(), rest.begin(), rest.end());
    // Framed before the seed is checked, so that packets which came with a wrong seed are still
    // recorded.
    if (!FramePending())
        return Fail(step, "the client's stream cannot be framed");
    if (step.seedCheck == SeedCheck::Value && seed != step.value)
        return Fail(step, "unexpected seed");
    if (step.seedCheck == SeedCheck::Local && seed != current.peerAddress)
        return Fail(step, "the seed is not the client's address");
    return true;
}

const ReceivedPacket* TestServer::NextPacket(const Step& step)
{
    // One read may complete no packet or several. With none the loop reads again; the extra ones
    // wait in `packets` for later steps, which then need no read.
    while (nextUnexpected >= packets.size()) {
        std::vector<std::uint8_t> raw;
        bool closed = false;
        if (!ReadSome(raw, closed)) {
            Fail(step, closed ? "closed before the packet" : "no packet in time");
            return nullptr;
        }
        current.cipher.Decipher(raw.data(), raw.size());
        current.pending.insert(current.pending.end(), raw.begin(), raw.end());
        if (!FramePending()) {
            Fail(step, "the client's stream cannot be framed");
            return nullptr;
        }
    }
    // The pointer is good until FramePending next adds a packet, since the vector may move its
    // elements; callers finish with it before they read again.
    return &packets[nextUnexpected++];
}

bool TestServer::ExpectPacket(const Step& step)
{
    const ReceivedPacket* packet = NextPacket(step);
    if (packet == nullptr)
        return false;
    // The packet counts as taken even when it is the wrong one.
    if (packet->bytes[0] != step.value)
        return Fail(step, "received packet " + Hex({packet->bytes[0]}) + " instead");
    // Without bytes in the step the type alone has to match; with them the whole packet must be
    // equal.
    if (!step.bytes.empty() && packet->bytes != step.bytes)
        return Fail(step, "received " + Hex(packet->bytes));
    return true;
}

// Answers one request before it waits for the next, so a client that holds its next step back
// until the last is acknowledged can go on. The step's first byte goes out as the third byte of
// each answer and must be present.
bool TestServer::AcknowledgeSteps(const Step& step)
{
    for (std::uint32_t i = 0; i < step.value; ++i) {
        const ReceivedPacket* packet = NextPacket(step);
        if (packet == nullptr)
            return false;
        if (packet->bytes[0] != WALK_REQUEST_TYPE)
            return Fail(step, "received packet " + Hex({packet->bytes[0]}) + " instead of a walk request");
        // The request's sequence number is sent back, so that the client can tell which step is
        // meant.
        const std::uint8_t sequence = packet->bytes[2];
        if (!SendBytes({WALK_ACKNOWLEDGEMENT_TYPE, sequence, step.bytes[0]}))
            return Fail(step, "cannot send");
    }
    return true;
}

bool TestServer::SendBytes(const std::vector<std::uint8_t>& bytes)
{
    // Each call is compressed by itself and closed with its own end-of-packet code, so a caller in
    // the compressed part passes one packet at a time.
    const std::vector<std::uint8_t> wire = compressing ? HuffmanCompress(bytes.data(), bytes.size()) : bytes;
    std::size_t sent = 0;
    while (sent < wire.size() && current.descriptor >= 0) {
        // The flag turns a write to a closed connection into the error EPIPE instead of a signal
        // that ends the process; ClientLeftOrFail looks for that error. A call may take just part
        // of the bytes, hence the loop.
        const ssize_t result = ::send(current.descriptor, wire.data() + sent, wire.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno != EINTR)
            return false;
        if (result > 0)
            sent += static_cast<std::size_t>(result);
    }
    return sent == wire.size();
}

bool TestServer::WaitClose()
{
    for (;;) {
        std::vector<std::uint8_t> raw;
        bool closed = false;
        const bool read = ReadSome(raw, closed);
        // Before the seed there is no key to decipher with, so such bytes are read and dropped.
        if (current.seeded) {
            current.cipher.Decipher(raw.data(), raw.size());
            current.pending.insert(current.pending.end(), raw.begin(), raw.end());
            FramePending();
        }
        if (closed) {
            // What arrived during the wait is recorded but counts as taken, so a later step cannot
            // match it.
            nextUnexpected = packets.size();
            CloseCurrent();
            return true;
        }
        if (!read)
            return false;
    }
}

bool TestServer::RunWorld(const Step& step)
{
    if (current.descriptor < 0 || !current.seeded)
        return Fail(step, "no seeded connection");
    // The step's name picks the variant of the world, and `entered` is the character of the last
    // enter step that let one in.
    WorldResponder responder(step.value, step.name == "target", step.name == "death", entered, step.name == "chat");
    for (const WirePacket& packet : responder.Enter())
        if (!SendBytes(packet))
            return ClientLeftOrFail(step);
    const std::int64_t handedOver = NowMilliseconds();
    std::int64_t monsterDue = handedOver + WorldResponder::MONSTER_STEP_MS;
    std::size_t nextTimed = 0;
    // Each pass sends what is owed (answers, then timed sends, then the monster's step) and
    // afterwards waits for input no longer than the next thing due. The client's close is the one
    // good end.
    for (;;) {
        while (nextUnexpected < packets.size())
            for (const WirePacket& answer : responder.Answer(packets[nextUnexpected++].bytes))
                if (!SendBytes(answer))
                    return ClientLeftOrFail(step);
        // The scenario's sends after the world step, each when its time has come.
        for (; nextTimed < step.alongside.size() && NowMilliseconds() >= handedOver + step.alongside[nextTimed].afterMs;
             ++nextTimed)
            if (!SendBytes(step.alongside[nextTimed].bytes))
                return ClientLeftOrFail(step);
        if (NowMilliseconds() >= monsterDue) {
            if (!SendBytes(responder.MonsterStep()))
                return ClientLeftOrFail(step);
            // Counted from the time it was due and not from now, so a late step does not delay
            // those after it; missed ones are caught up one a pass.
            monsterDue += WorldResponder::MONSTER_STEP_MS;
        }
        if (MillisecondsLeft() <= 0)
            return Fail(step, "the client did not close the connection");
        std::vector<std::uint8_t> raw;
        bool closed = false;
        std::int64_t due = monsterDue;
        if (nextTimed < step.alongside.size())
            due = std::min(due, handedOver + step.alongside[nextTimed].afterMs);
        // With the monster due in 400 ms and a timed send in 150, the wait is at most 150. The
        // floor of 0 is needed: ReadSome takes a negative wait to mean all the time left, and an
        // overdue send would then hang on the client.
        const int wait = static_cast<int>(std::max<std::int64_t>(0, due - NowMilliseconds()));
        // Nothing arriving is the usual case here, so the result is ignored and `closed` alone is
        // looked at. An empty `raw` leaves the cipher where it was.
        ReadSome(raw, closed, wait);
        current.cipher.Decipher(raw.data(), raw.size());
        current.pending.insert(current.pending.end(), raw.begin(), raw.end());
        if (!FramePending())
            return Fail(step, "the client's stream cannot be framed");
        if (closed) {
            nextUnexpected = packets.size();
            CloseCurrent();
            return true;
        }
    }
}

// A client may close the world's connection while the world is still talking to it: that is its
// leaving, as when it closes between two sends. What it sent before is framed first.
bool TestServer::ClientLeftOrFail(const Step& step)
{
    // Reads the error left by the send that failed in SendBytes, so nothing that may change errno
    // can come between the two.
    if (errno != EPIPE && errno != ECONNRESET)
        return Fail(step, "cannot send");
    // Takes what the client sent before it left and is still in the socket. With a wait of 0 each
    // read returns at once, and the loop ends at the close or when nothing more is there.
    for (bool closed = false; !closed;) {
        std::vector<std::uint8_t> raw;
        ReadSome(raw, closed, 0);
        if (raw.empty() && !closed)
            break;
        current.cipher.Decipher(raw.data(), raw.size());
        current.pending.insert(current.pending.end(), raw.begin(), raw.end());
    }
    if (!FramePending())
        return Fail(step, "the client's stream cannot be framed");
    nextUnexpected = packets.size();
    CloseCurrent();
    return true;
}

bool TestServer::ReadSome(std::vector<std::uint8_t>& raw, bool& closed, int waitMilliseconds)
{
    closed = false;
    if (current.descriptor < 0) {
        // Having no connection is reported as a closed one, so waiting for a close succeeds after
        // a close step.
        closed = true;
        return false;
    }
    pollfd readable{current.descriptor, POLLIN, 0};
    // An explicit wait is cut to the time left; the default of -1 uses all of it.
    const int left = waitMilliseconds >= 0 ? std::min(waitMilliseconds, MillisecondsLeft()) : MillisecondsLeft();
    // Once the time is up a default read gives up without looking, while an explicit wait of 0
    // still polls for bytes already there.
    if (left < 0 || (left == 0 && waitMilliseconds < 0) || ::poll(&readable, 1, left) <= 0)
        return false;
    std::uint8_t buffer[8192];
    const ssize_t received = ::recv(current.descriptor, buffer, sizeof buffer, 0);
    if (received <= 0) {
        // Zero bytes is an orderly close, and an error such as a reset counts as one too. An
        // interrupted call is merely a read that brought nothing.
        closed = received == 0 || errno != EINTR;
        return false;
    }
    raw.insert(raw.end(), buffer, buffer + received);
    return true;
}

bool TestServer::FramePending()
{
    for (;;) {
        const int length = WholePacketLength(current.pending.data(), current.pending.size());
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        // With nine bytes pending, a packet of five and the first four of a longer one, the five
        // move to `packets` and the four stay for the next read. Copying comes before the erase,
        // which would destroy the bytes. Packets framed ahead of an unframeable one are kept.
        packets.push_back({current.number, {current.pending.begin(), current.pending.begin() + length}});
        Reported(PacketLine(packets.back()));
        current.pending.erase(current.pending.begin(), current.pending.begin() + length);
    }
}

int TestServer::MillisecondsLeft() const
{
    // Not below 0, because poll would take a negative time as a wait without end.
    return static_cast<int>(std::max<std::int64_t>(0, deadline - NowMilliseconds()));
}

bool TestServer::Fail(const Step& step, const std::string& why)
{
    // The first reason wins, so a handler's exact words are not replaced by a more general text
    // further up.
    if (failure.empty())
        failure = "line " + std::to_string(step.line) + ": " + why;
    return false;
}

void TestServer::CloseCurrent()
{
    if (current.descriptor >= 0)
        ::close(current.descriptor);
    // Resets the cipher, the unframed bytes and the relay marks along with the descriptor, which
    // makes a second call harmless.
    current = Connection{};
}

}  // namespace testserver
