#pragma once
// The language sections the client asks for at its start besides "chat" and "intro", so that a
// sample start finds each of them as an installed client does: the seven tool-tip sections
// ("gt_0000" to "gt_5400", one text each), the skill names ("skilname"), the options window's
// description ("options": one empty tab), the six help pages of character creation ("1gen" to
// "6gen") and the forty-six skill pages ("skill01" to "skill46"), all English 8-bit texts under
// "language/".

#include "datagen/outputdir.h"

namespace datagen {

// A section that another writer of the data set writes, before or after, is that writer's.
void WriteClientSections(OutputDir& out);

}  // namespace datagen
