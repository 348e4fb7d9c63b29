#pragma once
// The whole sample data set: every file the client opens, written into one directory, with the
// language files (languagewriter.h) and a Targa picture of each kind (targawriter.h).
// Deterministic: the same options give the same bytes on every run.

#include <cstdint>
#include <string>

#include "datagen/settingswriter.h"

namespace datagen {

struct DataSetOptions {
    std::uint16_t loginPort = DEFAULT_LOGIN_PORT;
};

// Writes the data set into `directory` (created when missing). False, with the first failure in
// `error`, when a file cannot be written.
bool WriteDataSet(const std::string& directory, const DataSetOptions& options, std::string& error);

}  // namespace datagen
