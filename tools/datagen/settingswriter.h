#pragma once
// The settings files of the sample set: "ek.cfg", "login.cfg" (one login server on 127.0.0.1)
// and "version.dat", which the client only requires to exist.

#include <cstdint>
#include <string>

#include "datagen/outputdir.h"

namespace datagen {

constexpr std::uint16_t DEFAULT_LOGIN_PORT = 2593;

std::string SettingsText();
std::string LoginServersText(std::uint16_t port);

void WriteSettingsFiles(OutputDir& out, std::uint16_t loginPort);

}  // namespace datagen
