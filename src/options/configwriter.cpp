/*
 * Rewrites the settings file in one pass: the old text is read, split into lines worth keeping,
 * and put back with fresh option lines behind them. KeptLines does the filtering, KeptSettings
 * notes which rows the kept lines would set on the next read, and OptionLines uses those notes to
 * decide which rows need a line of their own. The notes must therefore be complete before
 * OptionLines runs. Kept lines are views into the text that was read, so that text has to outlive
 * them.
 */
#include "options/configwriter.h"

#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/settings.h"
#include "app/textlines.h"
#include "foundation/ekreport.h"
#include "options/optionstore.h"

namespace {

constexpr const char* LINE_END = "\r\n";

// Keys of the reader that set a variable of another option's row.
struct SharedSetting {
    Directive directive;
    const char* option;
};

// getDirType looks a row up by its own name, so a key that works on a row of another name has to
// be listed here. A kept CFG_MOUSE line, for instance, makes Set answer true for "MouseThread".
constexpr SharedSetting SHARED_SETTINGS[] = {
    {CFG_MOUSE, "MouseThread"},
    {CFG_ORDER_CACHE, "OrderCacheOnStartup"},
    {CFG_JOURNAL_SAVE_FILE, "SaveJournal"},
    {CFG_PAGE_FLIP, "GDIFullScreen"},
};

// What the kept lines of the file set: their directives, and the option rows those reach.
class KeptSettings {
public:
    void Add(std::string_view line)
    {
        const Directive dir = ConfigLineDirective(line);
        if (dir == CFG_UNKNOWN)
            return;
        directives.insert(dir);
        for (const SharedSetting& shared : SHARED_SETTINGS)
            if (shared.directive == dir)
                options.insert(shared.option);
    }
    // True when a kept line would set the row named `option` when the file is read.
    bool Set(const char* option) const
    {
        // CFG_UNKNOWN is never in the set, as Add drops it. The shared names are compared as text,
        // so the caller's pointer need not be the table's.
        const Directive dir = getDirType(option);
        return (dir != CFG_UNKNOWN && directives.contains(dir)) || options.contains(option);
    }

private:
    std::set<Directive> directives;
    std::set<std::string_view> options;
};

// The lines that name no option, every character of them; the account password goes while it is
// not to be remembered.
std::vector<std::string_view> KeptLines(std::string_view content)
{
    std::vector<std::string_view> kept;
    for (std::size_t start = 0; start < content.size();) {
        const TextLine line = ReadWholeLineAt(content, start);
        start = line.next;
        // IsConfigOptionLine takes a C string and a view has no terminator of its own, hence the
        // copy; what is kept is the view.
        const std::string text(line.text);
        if (IsConfigOptionLine(text.c_str()))
            continue;
        if (!skipAcctLogin && ConfigLineDirective(line.text) == CFG_ACCT_PASSWORD)
            continue;
        kept.push_back(line.text);
    }
    EKReport::rawMessage("SaveConfigOptions: strip any trailing empty lines.\n");
    // Only empty lines at the end go; those between kept lines stay.
    while (!kept.empty() && kept.back().empty())
        kept.pop_back();
    return kept;
}

void AddLine(std::string& out, const char* name, std::string_view value)
{
    out.append(name).append("=").append(ConfigValueText(value)).append(LINE_END);
}

const char* OnOff(bool value)
{
    return value ? "on" : "off";
}

// A colour as "#rrggbb" from its 555 components; a hue as "-" and its number.
std::string ColourText(const COLOR_CONFIG_OPTION& row)
{
    // Each 5-bit component moves to the top of a byte with its low three bits zero: 0x7C1F gives
    // "#f800f8", and 0x7FFF gives "#f8f8f8".
    const int v = *row.value;
    char text[32];
    if (row.isHue)
        std::snprintf(text, sizeof text, "-%d", v);
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x", (v >> 7) & 0xF8, (v >> 2) & 0xF8, (v & 0x1F) << 3);
    return text;
}

void AddNumberRows(std::string& out, std::span<const NUMBER_CONFIG_OPTION> rows, const KeptSettings& kept)
{
    for (const NUMBER_CONFIG_OPTION& row : rows)
        if (*row.value != row.defaultValue || kept.Set(row.name))
            AddLine(out, row.name, std::to_string(*row.value));
}

std::string OptionLines(const KeptSettings& kept)
{
    std::string out;
    for (const BOOL_CONFIG_OPTION& row : boolConfigOptions)
        if (row.alwaysWrite || *row.flag != row.defaultValue || kept.Set(row.name))
            AddLine(out, row.name, OnOff(*row.flag));
    for (const RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions) {
        // A pending value, when one is set, is both compared with the default and written; the
        // live flag counts only without one.
        const bool value = row.pendingSet ? row.pendingValue : *row.flag;
        if (value != row.defaultValue || kept.Set(row.name))
            AddLine(out, row.name, OnOff(value));
    }
    for (const COLOR_CONFIG_OPTION& row : colorConfigOptions)
        if (*row.value != row.defaultValue || kept.Set(row.name))
            AddLine(out, row.name, ColourText(row));
    AddNumberRows(out, sliderConfigOptions, kept);
    AddNumberRows(out, unifontConfigOptions, kept);
    for (const RADIO_CONFIG_OPTION& row : radioConfigOptions)
        if (row.defaultText != row.text || kept.Set(row.name))
            AddLine(out, row.name, row.text);
    return out;
}

}  // namespace

void SaveConfigOptions()
{
    EKReport::rawMessage("SaveConfigOptions: save character specific info.\n");
    CApp::SaveCharData();
    EKReport::rawMessage("SaveConfigOptions: saved character specific info.\n");

    const std::string path = ConfigFilePath();
    std::string content;
    const FileReadResult read = ReadConfigFile(content);
    // Going on without the old text would replace the file by option lines alone and lose its
    // other lines. The character data has already been saved at this point.
    if (read == FileReadResult::REFUSED) {
        EKReport::error("SaveConfigOptions: cannot read '%s'; it is left as it is.\n", path.c_str());
        return;
    }
    if (read == FileReadResult::MISSING)
        EKReport::warning("SaveConfigOptions: '%s' is missing; it is written with the options alone.\n", path.c_str());

    std::string out;
    KeptSettings settings;
    for (const std::string_view line : KeptLines(content)) {
        settings.Add(line);
        out.append(line).append(LINE_END);
    }
    out.append(OPTIONS_SEPARATOR).append(LINE_END);
    out += OptionLines(settings);
    if (WriteConfigFile(out) != FileWriteResult::WRITTEN)
        EKReport::error("SaveConfigOptions: cannot write '%s'; the old file stays as it was.\n", path.c_str());
}
