#pragma once
// The scenario commands that send the server's effects and environment, each as one packet
// (numbers decimal, heights signed; see scenario.h for the other commands):
//
//   missile GRAPHIC X Y Z TX TY TZ SPEED [explode]
//                           a graphical effect 0x70 of kind 0: GRAPHIC flies from the place to
//                           the target place, its art turned to its direction
//   effect GRAPHIC X Y Z SPEED DURATION
//                           a graphical effect 0x70 of kind 2: GRAPHIC plays at the place for
//                           DURATION ticks
//   weather TYPE COUNT [TEMPERATURE]
//                           the weather message 0x65 (type 1 rain, 2 snow, 0 none)
//   light LEVEL             the global light level 0x4F (0 full light, 31 black)

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace testserver {

// True for the names of the commands above.
bool IsEffectCommand(const std::string& command);
// The packet of such a command from the rest of its line; false with a reason.
bool ParseEffectCommand(const std::string& command, std::istream& rest, std::vector<std::uint8_t>& packet,
                        std::string& why);

}  // namespace testserver
