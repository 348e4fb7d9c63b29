#pragma once
// What the tests of whole runs of the client look for in its log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The shut-down chain: the reverse of the start.
inline const std::vector<std::string> SHUT_DOWN = {
    "thelightthingie::shutdown:",
    "EKReport::message: MusicManager::shutdown: begin.\n",
    "EKReport::message: CDHDCache::shutdown: shutting down...\n",
    "EKReport::message: CApp::shutdown: begin.\n",
    "FileManager::shutdown",
    "MemoryManager::shutdown: stopping...\n",
    "EKReport::message: EKReport: stopping...\n",
};

// Each marker must appear after the one before it.
inline ::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& markers)
{
    std::size_t at = 0;
    for (const std::string& marker : markers) {
        const std::size_t found = text.find(marker, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing, or out of order: " << marker;
        at = found + marker.size();
    }
    return ::testing::AssertionSuccess();
}

inline void expectInOrder(const std::string& text, const std::vector<std::string>& markers)
{
    EXPECT_TRUE(inOrder(text, markers));
}
