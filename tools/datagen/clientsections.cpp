#include "datagen/clientsections.h"

#include <cstdio>
#include <string>
#include <vector>

#include "datagen/languagewriter.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

constexpr int SKILL_PAGES = 46;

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
    for (const world::Skill& skill : world::Skills())
        names.emplace_back(skill.name);
    return names;
}

// The restart message, then one tab without rows and the end of the description.
std::vector<std::string> OptionsDescription()
{
    return {"Some changes take effect when the client is started again.", "##", "#TAB0", "General",
            "The settings of the client.", "#END"};
}

std::vector<NamedTexts> HelpPages()
{
    return {{"1gen", {"Choose how your character looks: face, hair and clothes."}},
            {"2gen", {"Divide your strength, dexterity and intelligence."}},
            {"3gen", {"Choose three skills to begin with and how far each goes."}},
            {"4gen", {"Pick the colours of the skin, the hair and the clothes."}},
            {"5gen", {"Name your character."}},
            {"6gen", {"Choose the town where your character wakes."}}};
}

// A section another writer of the data set wrote already is its own.
void WriteSection(OutputDir& out, const std::string& section, const std::vector<std::string>& texts)
{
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
    WriteSection(out, "options", OptionsDescription());
    for (const NamedTexts& page : HelpPages())
        WriteSection(out, page.section, page.texts);
    const std::vector<std::string> names = SkillNames();
    for (int page = 1; page <= SKILL_PAGES; ++page) {
        char section[16];
        std::snprintf(section, sizeof section, "skill%02d", page);
        WriteSection(out, section, {names[static_cast<std::size_t>(page - 1)] + ": how it is learnt and used."});
    }
}

}  // namespace datagen
