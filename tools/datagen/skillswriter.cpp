/*
 * Packs the sample world's skills into an index file and a data file, one variable-length record
 * per skill, numbered as in the skill table.
 */
#include "datagen/skillswriter.h"

#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"

namespace datagen {

void WriteSkills(OutputDir& out)
{
    IndexedFile skills(world::skill::COUNT);
    for (std::size_t n = 0; n < world::skill::COUNT; ++n) {
        const world::Skill& skill = world::Skills()[n];
        // The size includes the flag byte: a six-letter name gives 7.
        ByteWriter record(1 + skill.name.size());
        record.U8(skill.flags);
        record.FixedText(skill.name, skill.name.size());
        skills.Set(n, record.Data());
    }
    out.Write("skills.idx", skills.IndexBytes());
    out.Write("skills.mul", skills.DataBytes());
}

}  // namespace datagen
