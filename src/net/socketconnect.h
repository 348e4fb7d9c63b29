#pragma once
// A TCP connect that waits at most a given time for the server to accept or refuse, so that a
// server that never answers cannot hold the client for the minutes the system would wait.

#include <cstdint>

// How long CClientSock::Connect waits for a server.
inline constexpr int CONNECT_TIMEOUT_MS = 10000;

// Connects the socket `descriptor` to an IPv4 address and port (host order) within
// `timeoutMilliseconds`; the descriptor's blocking mode is the same afterwards. False when the
// server refused, the time ran out or the connect failed otherwise (with an error in the log for
// the time running out).
[[nodiscard]] bool ConnectWithin(int descriptor, std::uint32_t ip, std::uint16_t port, int timeoutMilliseconds);
