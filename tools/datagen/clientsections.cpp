/*
 * Writes one language file for each tool-tip section and one for the skill names. Both kinds go
 * through WriteSection, which asks the output directory first and leaves a name alone that has
 * been written already.
 */
#include "datagen/clientsections.h"

#include <string>
#include <vector>

#include "datagen/languagewriter.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

struct NamedTexts {
    const char* section;
    std::vector<std::string> texts;
};

std::vector<NamedTexts> ToolTipSections()
{
    return {{"gt_0000", {"A picture"}},           {"gt_1010", {"Press to go on"}},
            {"gt_2000", {"Drag the window here"}}, {"gt_2310", {"Scroll the list"}},
            {"gt_2400", {"Pick a colour"}},        {"gt_5000", {"Open the book"}},
            {"gt_5400", {"Close this window"}}};
}

std::vector<std::string> SkillNames()
{
    std::vector<std::string> names;
    // The texts keep the order of world::Skills(), so a skill's place in that list is also its
    // place in the section.
    for (const world::Skill& skill : world::Skills())
        names.emplace_back(skill.name);
    return names;
}

// A section another writer of the data set wrote already is its own.
void WriteSection(OutputDir& out, const std::string& section, const std::vector<std::string>& texts)
{
    // The section name gives both the file name and the section passed on: "gt_1010" becomes
    // "language/gt_1010.enu".
    const std::string name = "language/" + section + ".enu";
    if (!out.Wrote(name))
        out.Write(name, TextSectionFile(section, texts));
}

}  // namespace

void WriteClientSections(OutputDir& out)
{
    for (const NamedTexts& tip : ToolTipSections())
        WriteSection(out, tip.section, tip.texts);
    WriteSection(out, "skilname", SkillNames());
}

}  // namespace datagen
