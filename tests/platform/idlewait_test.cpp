#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/idlewait.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both ends of a pipe, closed at the end of the test.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void Fill() const
    {
        const char byte = 'x';
        EXPECT_EQ(::write(ends[1], &byte, 1), 1);
    }
    WAIT_DESCRIPTOR Readable() const { return {ends[0], true, false, false}; }
    WAIT_DESCRIPTOR Writable() const { return {ends[1], false, true, false}; }

    int ends[2] = {-1, -1};
};

double MillisecondsOf(void (*wait)(const Pipe&), const Pipe& pipe)
{
    const auto start = Clock::now();
    wait(pipe);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How long a wait on no descriptor takes.
double MillisecondsOfWaitOnNothing(std::uint32_t milliseconds)
{
    const WAIT_DESCRIPTOR sources[] = {{}};
    const auto start = Clock::now();
    WaitForWork(sources, milliseconds);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Long enough that a wait which is not ended early is seen at once.
constexpr std::uint32_t LONG_WAIT_MS = 5000;

TEST(WaitForWork, ReturnsAtOnceWhenASourceIsReadyOrNoTimeIsLeft)
{
    const Pipe pipe;
    // A source with work already, no time left, and a pipe with room to write.
    EXPECT_LT(MillisecondsOf([](const Pipe& p) {
                  const WAIT_DESCRIPTOR sources[] = {p.Readable(), {-1, false, false, true}};
                  WaitForWork(sources, LONG_WAIT_MS);
              },
                             pipe),
              LONG_WAIT_MS / 2);
    EXPECT_LT(MillisecondsOf([](const Pipe& p) {
                  const WAIT_DESCRIPTOR sources[] = {p.Readable()};
                  WaitForWork(sources, 0);
              },
                             pipe),
              LONG_WAIT_MS / 2);
    EXPECT_LT(MillisecondsOf([](const Pipe& p) {
                  const WAIT_DESCRIPTOR sources[] = {p.Writable()};
                  WaitForWork(sources, LONG_WAIT_MS);
              },
                             pipe),
              LONG_WAIT_MS / 2);
}

TEST(WaitForWork, SleepsTheWholeTimeWhileNothingComes)
{
    const Pipe pipe;
    const double slept = MillisecondsOf(
        [](const Pipe& p) {
            const WAIT_DESCRIPTOR sources[] = {p.Readable(), {}};
            WaitForWork(sources, 60);
        },
        pipe);
    EXPECT_GE(slept, 59.0);
    EXPECT_LT(slept, LONG_WAIT_MS / 2);
}

TEST(WaitForWork, WakesWhenADescriptorCanBeRead)
{
    const Pipe pipe;
    std::thread writer([&pipe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pipe.Fill();
    });
    const double slept = MillisecondsOf(
        [](const Pipe& p) {
            const WAIT_DESCRIPTOR sources[] = {{}, p.Readable()};
            WaitForWork(sources, LONG_WAIT_MS);
        },
        pipe);
    writer.join();
    EXPECT_GE(slept, 25.0);
    EXPECT_LT(slept, LONG_WAIT_MS / 2);
}

TEST(WaitForWork, SourcesWithNothingToWatchAreLeftOut)
{
    const Pipe pipe;
    pipe.Fill();
    // A closed source and one that wants neither reading nor writing do not end the wait; the
    // readable pipe does.
    const double slept = MillisecondsOf(
        [](const Pipe& p) {
            const WAIT_DESCRIPTOR sources[] = {{-1, true, true, false}, {p.ends[0], false, false, false}};
            WaitForWork(sources, 40);
        },
        pipe);
    EXPECT_GE(slept, 39.0);
    EXPECT_LT(MillisecondsOf([](const Pipe& p) {
                  const WAIT_DESCRIPTOR sources[] = {p.Readable()};
                  WaitForWork(sources, LONG_WAIT_MS);
              },
                             pipe),
              LONG_WAIT_MS / 2);
}

TEST(WaitForWork, AWakeFromAnotherThreadEndsTheWait)
{
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        WakeWaiter();
    });
    const double slept = MillisecondsOfWaitOnNothing(LONG_WAIT_MS);
    waker.join();
    EXPECT_GE(slept, 25.0);
    EXPECT_LT(slept, LONG_WAIT_MS / 2);
}

TEST(WaitForWork, AWakeBeforeTheWaitIsNotLostAndCountsOnce)
{
    // Wakes that come while the loop is busy end its next wait at once, however many came; the
    // wait after that sleeps again.
    WakeWaiter();
    WakeWaiter();
    EXPECT_LT(MillisecondsOfWaitOnNothing(LONG_WAIT_MS), LONG_WAIT_MS / 2);
    EXPECT_GE(MillisecondsOfWaitOnNothing(40), 39.0);
}

}  // namespace
