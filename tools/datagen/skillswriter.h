#pragma once
// "skills.idx" / "skills.mul": skill n is a record of one flag byte and the name, without a
// terminator (the record's length gives the name's).

#include "datagen/outputdir.h"

namespace datagen {

void WriteSkills(OutputDir& out);

}  // namespace datagen
