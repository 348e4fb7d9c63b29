#pragma once
// The language sections the client asks for at its start besides "chat", "intro" and the help
// pages of character creation (datagen/helppages.h, which leaves most skill pages out on purpose),
// so that a sample start finds them as an installed client does: the seven tool-tip sections
// ("gt_0000" to "gt_5400", one text each) and the skill names ("skilname"), all English 8-bit
// texts under "language/". The options window's description ("options") is the language
// writer's (datagen/optionstexts.h).

#include "datagen/outputdir.h"

namespace datagen {

// A section that another writer of the data set writes, before or after, is that writer's.
void WriteClientSections(OutputDir& out);

}  // namespace datagen
