#pragma once
// A test that works in a directory of its own with the file service started there, so that
// "./" (the first search path) is that directory.

#include <gtest/gtest.h>

#include <string>

#include "foundation/filemanager.h"
#include "support/testsupport.h"

class InDirectoryTest : public testing::Test {
protected:
    InDirectoryTest() : cwd(dir.path())
    {
        FileManager::shutdown();
        FileManager::startup();
    }
    ~InDirectoryTest() override { FileManager::shutdown(); }

    void write(const std::string& name, const std::string& bytes) const { ektest::writeFile(dir.file(name), bytes); }
    std::string read(const std::string& name) const { return ektest::readFile(dir.file(name)); }

    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
};
