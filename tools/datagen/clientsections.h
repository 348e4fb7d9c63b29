#pragma once
// The language sections the client asks for at its start besides "chat", "intro" and the help
// pages of character creation (datagen/helppages.h, which leaves most skill pages out on purpose),
// so that a sample start finds them as an installed client does: the seven tool-tip sections
// ("gt_0000" to "gt_5400", one text each), the skill names ("skilname") and the options window's
// description ("options": one empty tab), all English 8-bit texts under "language/".

#include "datagen/outputdir.h"

namespace datagen {

// A section that another writer of the data set writes, before or after, is that writer's.
void WriteClientSections(OutputDir& out);

}  // namespace datagen
