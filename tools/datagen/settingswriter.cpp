#include "datagen/settingswriter.h"

namespace datagen {

std::string SettingsText()
{
    // The data files are read from the directory the client starts in (a maximum install);
    // Sound keeps its default (on), so that the sound files are used; the intro is skipped; the
    // server's tip of the day is asked for on entering the world.
    return "HdUsage=max\n"
           "CacheSize=4\n"
           "UseVerData=on\n"
           "PlayerName=Sample Player\n"
           "ShowIntroAnim=off\n"
           "ChestOpening=on\n"
           "ShowTips=yes\n"
           "LoginServerFile=login.cfg\n";
}

std::string LoginServersText(std::uint16_t port)
{
    return "LoginServer=127.0.0.1," + std::to_string(port) + "\n";
}

void WriteSettingsFiles(OutputDir& out, std::uint16_t loginPort)
{
    out.WriteText("ek.cfg", SettingsText());
    out.WriteText("login.cfg", LoginServersText(loginPort));
    out.WriteText("version.dat", "sample data set\n");
}

}  // namespace datagen
