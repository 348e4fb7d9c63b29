#pragma once
// The options window's description, the language section "options": text 0 is the message shown
// when an applied change needs a restart; then each of the ten tabs as "##", "#TAB" and its
// number, its name and its text, followed by its rows, each a label and a form (a kind of row,
// a range "[min-max]" or the choices "[a|b]", then "%" and the key of the setting, which runs to
// the end of the form); "#END" last.
//
// The sample tabs use rows of every kind on real keys: on/off boxes (restart settings among them,
// their keys ending in "$"), colours and hues (the speech hue and highlight hues), choices,
// numbers and fonts. The third tab has more rows than the window shows at once; tab 4 (the macro
// editor's page) holds six text rows and tab 9 (the filter page) four.

#include <string>
#include <vector>

namespace datagen {

struct OptionsRow {
    std::string label;
    std::string form;
};

struct OptionsTab {
    int number;
    std::string name;
    std::string text;
    std::vector<OptionsRow> rows;
};

const std::string& OptionsRestartMessage();
// The tabs in the order of the description.
const std::vector<OptionsTab>& OptionsTabs();
// The texts of the section, in order.
std::vector<std::string> OptionsTexts();

}  // namespace datagen
