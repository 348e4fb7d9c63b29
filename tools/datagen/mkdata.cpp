// mkdata DIR [--port N]: writes the sample data set into DIR; N is the login server's port in
// "login.cfg" (default 2593). Beside the data set, the window layout the sample run starts with
// (layoutwriter.h).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datagen/dataset.h"
#include "datagen/layoutwriter.h"
#include "datagen/outputdir.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: mkdata DIR [--port N]   (N: 1-65535, default %u)\n",
                 static_cast<unsigned>(datagen::DEFAULT_LOGIN_PORT));
    return 2;
}

bool ParsePort(const char* text, std::uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
        return Usage();
    datagen::DataSetOptions options;
    if (argc == 4 && (std::strcmp(argv[2], "--port") != 0 || !ParsePort(argv[3], options.loginPort)))
        return Usage();
    std::string error;
    if (!datagen::WriteDataSet(argv[1], options, error)) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return 1;
    }
    datagen::OutputDir out(argv[1]);
    datagen::WriteCharacterLayout(out);
    if (!out.Ok()) {
        std::fprintf(stderr, "mkdata: %s\n", out.Error().c_str());
        return 1;
    }
    return 0;
}
