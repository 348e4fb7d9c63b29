/*
 * Checks how host texts become addresses and ports, and that the local address is looked up just
 * once. The program defines its own getaddrinfo, which the linker prefers to the system's; it
 * counts each call and passes it on, so a test can compare the count before and after.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/resolver.h"

namespace {

std::atomic<int> resolverCalls{0};

}  // namespace

// Every lookup of this test program passes here on its way to the system's resolver, so that the
// tests can count them.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the next definition after this program's own; a plain call by name would
    // come back here without end.
    static const auto next = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    ++resolverCalls;
    return next(node, service, hints, result);
}

namespace {

std::vector<unsigned int> Lookup(const char* text)
{
    // The nines show up in the result if LookupAddress leaves an output unwritten.
    unsigned int a = 9, b = 9, c = 9, d = 9, port = 9;
    LookupAddress(text, &a, &b, &c, &d, &port);
    return {a, b, c, d, port};
}

TEST(LookupAddress, ResolvesTheHostAndTakesThePortAfterTheComma)
{
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(Lookup("localhost,2593"), std::vector<unsigned int>({127, 0, 0, 1, 2593}));
    EXPECT_EQ(Lookup("localhost"), std::vector<unsigned int>({127, 0, 0, 1, 0}));
    EXPECT_EQ(Lookup("127.0.0.7,7775"), std::vector<unsigned int>({127, 0, 0, 7, 7775}));
}

TEST(LookupAddress, AHostThatCannotBeResolvedGivesZeros)
{
    // The port becomes zero as well, even where the text names 2593.
    for (const char* text : {",2593", "", "no such host.invalid,2593"})
        EXPECT_EQ(Lookup(text), std::vector<unsigned int>({0, 0, 0, 0, 0})) << text;
}

TEST(ResolveHost, GivesEveryIPv4AddressInHostOrder)
{
    // The first part is the highest byte: 10, 20, 30, 40 are 0x0A, 0x14, 0x1E, 0x28.
    EXPECT_EQ(ResolveHost("10.20.30.40"), std::vector<std::uint32_t>({0x0A141E28u}));
    EXPECT_TRUE(ResolveHost("").empty());
    EXPECT_TRUE(ResolveHost(nullptr).empty());
}

TEST(LocalHostAddress, IsLookedUpOnceForEveryConnectionObject)
{
    const std::uint32_t local = LocalHostAddress();
    // Taken after the first call, which may itself need a lookup.
    const int callsBefore = resolverCalls;
    for (int n = 0; n < 3; ++n) {
        const std::unique_ptr<CClientSock> sock(EK_NEW CClientSock);
        EXPECT_EQ(sock->LocalAddress(), local);
    }
    EXPECT_EQ(LocalHostAddress(), local);
    EXPECT_EQ(resolverCalls, callsBefore);
}

}  // namespace
