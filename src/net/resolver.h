#pragma once
// Host-name resolution: the one place where the client asks the system's resolver. Every lookup
// blocks the calling thread until the resolver answers; only IPv4 addresses are taken.

#include <cstdint>
#include <vector>

// The IPv4 addresses of a host name or dotted address, in the resolver's order and host byte
// order; empty for an empty name or one that cannot be resolved.
std::vector<std::uint32_t> ResolveHost(const char* host);

// Resolves "host,port" into the four numbers of an IPv4 address (a the top byte) and the port
// (0 without a comma). A host with several addresses gives them in turn on repeated lookups, back
// to the first after the last. All five are 0 when the host cannot be resolved.
void LookupAddress(const char* text, unsigned int* a, unsigned int* b, unsigned int* c, unsigned int* d,
                   unsigned int* port);

// The local host's IPv4 address in host order, 0 when it cannot be resolved. The name is looked
// up on the first call only; later calls answer the same value without asking the resolver.
std::uint32_t LocalHostAddress();
