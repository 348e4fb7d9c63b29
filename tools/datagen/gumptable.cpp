// The gump art of the sample set. Front-end screens and the framework's pieces are sized for
// the children their windows place on them; the art of the in-game windows is a labelled
// placeholder of a plausible size, so that every window the client opens finds its art.

#include <algorithm>
#include <utility>

#include "datagen/sampleworld.h"

namespace datagen::world {

namespace {

using K = GumpKind;

class GumpList {
public:
    void Add(int id, int width, int height, GumpKind kind, std::string_view label = {})
    {
        gumps.push_back({id, width, height, kind, label});
    }
    // Up, pressed and hover pictures at id, id + 1 and id + 2.
    void Buttons(int id, int width, int height, std::string_view label)
    {
        Add(id, width, height, K::Button, label);
        Add(id + 1, width, height, K::ButtonPressed, label);
        Add(id + 2, width, height, K::ButtonHover, label);
    }
    // A text field's pictures by state; an id of 0 is a state the field has not.
    void FieldStates(int normal, int empty, int hover, int selected, int width, int height)
    {
        for (const auto& [id, kind] : {std::pair{normal, K::Field}, std::pair{empty, K::FieldEmpty},
                                      std::pair{hover, K::FieldHover}, std::pair{selected, K::FieldSelected}})
            if (id != 0)
                Add(id, width, height, kind);
    }
    void Range(int first, int last, int width, int height, GumpKind kind, std::string_view label = {})
    {
        for (int id = first; id <= last; ++id)
            Add(id, width, height, kind, label);
    }
    // A resizable frame at `base` (a multiple of ten): nine pieces and eight ornaments.
    void Frame(int base, std::string_view label)
    {
        constexpr int C = gump::FRAME_CORNER, E = gump::FRAME_EDGE, M = gump::FRAME_CENTRE;
        const int sizes[9][2] = {{C, C}, {E, C}, {C, C}, {C, E}, {M, M}, {C, E}, {C, C}, {E, C}, {C, C}};
        for (int place = 0; place < 9; ++place)
            Add(base + place, sizes[place][0], sizes[place][1], K::FramePiece, label);
        Range(base + 11, base + 18, gump::FRAME_ORNAMENT, gump::FRAME_ORNAMENT, K::Ornament);
    }
    std::vector<Gump> Take()
    {
        std::sort(gumps.begin(), gumps.end(), [](const Gump& a, const Gump& b) { return a.id < b.id; });
        return std::move(gumps);
    }

private:
    std::vector<Gump> gumps;
};

// The chat window and its pieces: borders 2700 (horizontal) and 2701 (vertical), the resize
// handle 2703, the arrows 2704-2707, close 2708/2709, minimize 2710/2711, the box edge and track
// 2712, the thumb 2713, OK 2714/2715, and the minimized pictures 2642 (plain) and 2643 (a private
// message waits).
void ChatGumps(GumpList& list)
{
    list.Range(2700, 2702, 16, 16, K::Piece);
    list.Add(2703, 16, 16, K::Icon);
    list.Add(2704, 12, 12, K::Icon, "UP");
    list.Add(2705, 12, 12, K::Icon, "UP");
    list.Add(2706, 12, 12, K::Icon, "DOWN");
    list.Add(2707, 12, 12, K::Icon, "DOWN");
    list.Add(2708, 16, 16, K::Button, "X");
    list.Add(2709, 16, 16, K::ButtonPressed, "X");
    list.Add(2710, 16, 16, K::Button, "_");
    list.Add(2711, 16, 16, K::ButtonPressed, "_");
    list.Add(2712, 12, 16, K::Piece);
    list.Add(2713, 12, 10, K::Icon, "THUMB");
    list.Add(2714, 32, 16, K::Button, "OK");
    list.Add(2715, 32, 16, K::ButtonPressed, "OK");
    list.Add(2642, 64, 20, K::Button, "CHAT");
    list.Add(2643, 64, 20, K::ButtonHover, "CHAT!");
}

// The course window of a map item: the Edit toggle 5016 (off) and 5017 (on), Clear 5018, the pin
// 5020, the parchment 5021 (its frame is FRAME_COURSE) and a chart of its own size 5025.
void CourseGumps(GumpList& list)
{
    list.Add(5016, 50, 18, K::Button, "EDIT");
    list.Add(5017, 50, 18, K::ButtonPressed, "EDITING");
    list.Add(5018, 50, 18, K::Button, "CLEAR");
    list.Add(5019, 20, 20, K::Icon);
    list.Add(5020, 12, 12, K::Icon, "PIN");
    list.Add(5021, 20, 20, K::Icon);
    // A course window of a fixed picture: a chart without the world picture.
    list.Add(5025, 240, 200, K::Panel, "SEA CHART");
}

void FrameworkGumps(GumpList& list)
{
    list.Range(gump::TOOLTIP_FIRST, gump::TOOLTIP_FIRST + gump::TOOLTIP_PIECES - 1, gump::TOOLTIP_PIECE,
               gump::TOOLTIP_PIECE, K::Piece, "TOOLTIP");
    list.Add(gump::MESSAGE_BOX, 180, 110, K::Panel);
    list.Buttons(2071, 40, 20, "X");
    list.Buttons(2074, 40, 20, "OK");
    list.Add(gump::HIGHLIGHT_LEFT, 20, 15, K::Cap, "LEFT");
    list.Add(gump::HIGHLIGHT_RIGHT, 6, 15, K::Cap, "RIGHT");
    list.Frame(gump::FRAME_MENU, "MENU");
    list.Frame(gump::FRAME_COURSE, "COURSE");
    list.Add(5009, 200, 20, K::Field);
    list.Range(2435, 2438, 12, 12, K::Icon, "ARROW");
    list.Range(250, 257, 16, 16, K::Icon, "SCROLL");
    ChatGumps(list);
    list.Add(1227, 12, 16, K::Icon, "THUMB");
    list.Range(2360, 2362, 12, 12, K::Icon, "MARK");
    list.Buttons(2363, 60, 20, "ZONE");
    list.Buttons(2366, 60, 20, "FULL");
    list.Buttons(2369, 60, 20, "PING");
    list.Add(2372, 120, 16, K::Panel);
    // The drop-down lists of the macro editor: a top piece, three middle pieces and a bottom piece.
    for (const int base : {2480, 2485}) {
        list.Add(base, 130, 8, K::Piece, "LIST");
        list.Range(base + 1, base + 3, 122, 12, K::Piece);
        list.Add(base + 4, 130, 8, K::Piece);
    }
}

void FrontEndGumps(GumpList& list)
{
    list.Add(gump::BACKGROUND, 640, 480, K::Background, "SAMPLE DATA SET");
    list.Range(gump::CHEST_FIRST, gump::CHEST_FIRST + 15, 640, 480, K::Background);
    list.Add(1280, 640, 480, K::Background, "CREDITS");
    list.Add(gump::MAIN_MENU, 420, 240, K::Panel, "MAIN MENU");
    list.Buttons(1011, 90, 22, "PLAY");
    list.Buttons(1014, 90, 22, "INTRO");
    list.Buttons(1017, 90, 22, "SETUP");
    list.Buttons(1020, 90, 22, "DOCS");
    list.Buttons(1023, 90, 22, "ACCOUNT");
    list.Buttons(1282, 90, 22, "QUIT");
    list.Buttons(1285, 90, 22, "CREDITS");

    list.Add(gump::ACCOUNT_LOGIN, 384, 160, K::Panel, "ACCOUNT LOGIN");
    list.FieldStates(1055, 1041, 1042, 1056, 180, 20);  // the account
    list.FieldStates(1057, 1043, 1044, 1058, 180, 20);  // the password
    list.Buttons(1045, 70, 22, "CANCEL");
    list.Buttons(1048, 60, 22, "OK");
    list.Add(1051, 16, 16, K::Check, "OFF");
    list.Add(1052, 16, 16, K::Check, "OFF");
    list.Add(1053, 16, 16, K::Check, "ON");
    list.Add(1054, 16, 16, K::Check, "ON");

    list.Add(gump::CHARACTER_LIST, 400, 240, K::Panel, "CHARACTERS");
    list.Buttons(1101, 80, 22, "DELETE");
    list.Buttons(1104, 80, 22, "PASSWORD");
    list.Buttons(1107, 80, 22, "NEW");
    list.Buttons(1110, 80, 22, "CANCEL");
    list.Buttons(1113, 80, 22, "PLAY");
    for (int line = 1116; line <= 1128; line += 3)
        list.FieldStates(line, 0, line + 1, line + 2, 190, 18);
    list.Add(gump::LOGIN_MESSAGE_BOX, 400, 230, K::Panel);
    // The password field of the play and delete dialogs, also the server's text query's.
    list.FieldStates(1141, 0, 1142, 1143, 200, 22);
    list.Buttons(1144, 80, 22, "CANCEL");
    list.Buttons(1147, 80, 22, "OK");
    list.Add(1226, 220, 300, K::Panel, "CHOOSE");
    list.Add(1228, 390, 300, K::Panel, "CHOOSE");
}

// Character creation, steps 1 to 4: each screen is sized for the children it places, each side
// picture fits beside its screen, and the portrait's figures are those of the paperdoll with the
// hair and facial hair of every style.
void CharacterCreationGumps(GumpList& list)
{
    list.Add(1200, 380, 250, K::Panel, "NEW CHARACTER");
    list.Range(1201, 1208, 160, 20, K::Field);
    list.Range(1209, 1210, 14, 14, K::Icon, "SLIDER");
    list.Add(1211, 120, 240, K::Panel, "ATTRIBUTES");
    list.Buttons(1212, 70, 22, "TEMPLATE");
    list.Buttons(1215, 70, 22, "OK");
    list.Buttons(1218, 70, 22, "CANCEL");
    list.Add(1230, 370, 240, K::Panel, "SKILLS");
    list.Add(1231, 120, 240, K::Panel, "SKILLS");
    list.Buttons(1232, 70, 22, "OK");
    list.Buttons(1235, 70, 22, "BACK");
    list.Buttons(1238, 30, 22, "1");
    list.Buttons(1241, 30, 22, "2");
    list.Buttons(1244, 30, 22, "3");
    list.Add(1260, 380, 310, K::Panel, "APPEARANCE");
    list.Add(1261, 24, 200, K::Panel);
    list.Add(1262, 100, 200, K::Panel, "LOOKS");
    list.Add(1263, 60, 18, K::Panel, "MALE");
    list.Add(1264, 60, 18, K::Panel, "FEMALE");
    list.Buttons(1265, 70, 22, "BACK");
    list.Buttons(1268, 70, 22, "OK");
    list.Buttons(1271, 50, 22, "SEX");
    list.Buttons(1274, 50, 22, "HAIR");
    list.Buttons(1277, 50, 22, "BEARD");
    list.Add(1300, 350, 200, K::Panel, "CITY");
    list.Buttons(1301, 70, 22, "BACK");
    list.Buttons(1304, 70, 22, "FINISH");
    list.Add(1307, 120, 26, K::Button, "SERVER");
    list.Add(1308, 120, 26, K::ButtonPressed, "SERVER");
    list.Buttons(1310, 100, 22, "CITY");
    for (const int figure : {50431, 50434, 50480, 50622, 60434, 60449, 60480})
        list.Add(figure, 180, 250, K::Figure);
    for (const HairStyle& style : HairStyles()) {
        const std::string_view label = style.facial ? "BEARD" : "HAIR";
        list.Add(hair::MALE_GUMP + style.animation, 180, 250, K::Figure, label);
        if (!style.facial)
            list.Add(hair::FEMALE_GUMP + style.animation, 180, 250, K::Figure, label);
    }
}

// The character's windows: the paperdoll with its figures and buttons, the status window and its
// bars, the combat style window, the skills window.
void CharacterWindowGumps(GumpList& list)
{
    // The doll's window as the server names it (the player's, another mobile's), and its pictures.
    list.Add(10, 260, 300, K::Panel, "PAPERDOLL");
    list.Add(11, 260, 300, K::Panel, "PAPERDOLL");
    list.Add(2000, 260, 300, K::Panel, "PAPERDOLL");
    list.Add(2001, 260, 300, K::Panel, "PAPERDOLL");
    list.Add(2002, 60, 30, K::Icon, "DOLL");
    list.Add(2030, 60, 30, K::Icon);
    list.Buttons(2006, 60, 22, "OPTIONS");
    list.Buttons(2009, 60, 22, "LOG OUT");
    list.Buttons(2012, 60, 22, "JOURNAL");
    list.Buttons(2015, 60, 22, "SKILLS");
    list.Buttons(2018, 60, 22, "CHAT");
    list.Buttons(2021, 60, 22, "PEACE");
    list.Buttons(2024, 60, 22, "WAR");
    list.Buttons(2027, 60, 22, "STATUS");
    list.Buttons(2031, 60, 22, "HELP");
    // The figures, drawn at (8, 19) of the doll: the bodies, then the worn items by animation.
    list.Add(12, 180, 250, K::Figure, "BODY");
    list.Add(13, 180, 250, K::Figure, "BODY");
    for (const int animation : {body::SHIRT_ANIM, body::HAT_ANIM, body::SWORD_ANIM, body::SHIELD_ANIM})
        list.Add(50000 + animation, 180, 250, K::Figure);
    list.Add(50000 + body::ROBE_ANIM, 180, 250, K::Figure, "ROBE");
    list.Add(60000 + body::ROBE_ANIM, 180, 250, K::Figure, "FEMALE ROBE");
    list.Add(50000 + body::BACKPACK_ANIM, 180, 250, K::Figure, "PACK");
    list.Add(50987, 180, 250, K::Figure);
    // The status window and the bars: the player's in peace and in war, another mobile's, the
    // bar's background and its three fills.
    list.Add(2050, 270, 140, K::Panel, "STATUS");
    list.Add(2051, 150, 52, K::Panel, "HEALTH");
    list.Add(2052, 150, 52, K::Panel, "HEALTH");
    list.Add(2055, 150, 52, K::Panel, "WAR");
    list.Add(2053, 109, 10, K::Piece);
    for (const int fill : {2054, 2056, 2057})
        list.Add(fill, 109, 10, K::Icon);
    // The combat style window: its two choices, the slider knob, its four buttons.
    list.Add(2110, 290, 205, K::Panel, "COMBAT");
    list.Add(2111, 20, 20, K::Check, "OFF");
    list.Add(2112, 20, 20, K::Check, "ON");
    list.Add(2113, 20, 20, K::Check, "OFF");
    list.Add(2114, 20, 20, K::Check, "OFF");
    list.Add(2115, 20, 20, K::Check, "ON");
    list.Add(2116, 20, 20, K::Check, "OFF");
    list.Range(2117, 2118, 14, 14, K::Icon, "KNOB");
    list.Buttons(2119, 56, 22, "CLOSE");
    list.Buttons(2122, 56, 22, "APPLY");
    list.Buttons(2125, 56, 22, "DEFAULT");
    list.Buttons(2128, 56, 22, "OK");
    list.Add(2131, 20, 20, K::Icon);
    // The skills window: its stretched frame (top, two middle pieces, bottom), arrows, thumb,
    // rules, title and foot, the Use and New Group buttons, the minimize and resize handles and
    // its minimized picture.
    // The frame is the journal's too, and the tips window's and the profile's: 300 wide, so that
    // the scroll track (48 to 25 pixels from the right edge) holds the thumb at x 256 and the tips'
    // text area is the 214 pixels its lines are cut to.
    list.Add(2080, 300, 36, K::Piece, "JOURNAL");
    list.Range(2081, 2082, 300, 20, K::Piece);
    list.Add(2083, 300, 36, K::Piece);
    // The arrows, the rules, the minimize and resize handles and 2089-2099 are the journal's too.
    list.Range(2084, 2085, 20, 20, K::Icon);
    list.Add(2086, 12, 12, K::Icon, "OPEN");
    list.Add(2087, 12, 12, K::Icon, "SHUT");
    // The scroll thumb of the skills window and the bulletin board's slider.
    list.Add(2088, 14, 14, K::Icon, "THUMB");
    list.Range(2089, 2099, 20, 20, K::Icon);
    list.Add(2100, 60, 20, K::Panel, "SKILLS");
    // The rule the skills window draws after a group's name, and the spell book and the
    // bulletin-board message tile across their pages.
    list.Add(2101, 20, 3, K::Piece);
    list.Add(2102, 140, 18, K::Panel);
    list.Range(2103, 2104, 12, 12, K::Icon, "USE");
    list.Add(2105, 90, 30, K::Panel, "SKILLS");
    list.Add(2106, 70, 20, K::Button, "NEW GROUP");
}

void InGameGumps(GumpList& list)
{
    list.Add(2140, 220, 80, K::Panel, "AMOUNT");
    list.Add(2141, 14, 14, K::Icon, "OK");
    list.Add(2142, 14, 14, K::Icon, "OK");
    list.Add(2150, 300, 240, K::Panel, "TRADE");
    list.Range(2151, 2154, 20, 20, K::Icon);
    list.Range(2160, 2162, 240, 280, K::Panel, "VENDOR");
    list.Add(2170, 380, 350, K::Panel, "BULLETIN BOARD");
    list.Add(2179, 20, 20, K::Icon);
    list.Add(2220, 360, 210, K::Panel, "SPELLBOOK");
    list.Range(2221, 2240, 20, 20, K::Icon);
    list.Add(2320, 300, 200, K::Panel, "MENU");
    list.Add(2330, 230, 200, K::Panel, "CONTAINER");
    list.Range(2510, 2511, 20, 20, K::Icon);
    list.Add(60, 230, 200, K::Panel, "BACKPACK");
    // The chest's window (art 9) and its two alternating lid pictures, drawn at (45, 30) of it.
    list.Add(9, 180, 220, K::Panel, "CHEST");
    list.Add(69, 40, 24, K::Icon, "LID");
    list.Add(70, 40, 24, K::Icon, "LID");
    list.Add(80, 20, 20, K::Icon);
    list.Add(82, 20, 20, K::Icon);
    list.Range(92, 96, 16, 16, K::Piece);
    list.Add(120, 20, 20, K::Icon);
    // The journal's scroll thumb.
    list.Add(31, 14, 14, K::Icon, "THUMB");
    list.Add(510, 400, 250, K::Panel, "BOOK");
    list.Range(50, 59, 20, 20, K::Icon);
    list.Add(5000, 540, 420, K::Panel, "OPTIONS");
    list.Add(5001, 80, 24, K::Panel);
    list.Range(5002, 5003, 20, 20, K::Icon);
    CourseGumps(list);
    list.Range(5042, 5043, 20, 20, K::Icon);
    list.Add(5050, 20, 20, K::Icon, "GHOST");
    list.Add(5051, 20, 20, K::Icon, "GHOST");
    list.Range(5200, 5201, 20, 20, K::Icon);
    list.Add(5401, 20, 20, K::Icon);
    list.Add(5411, 20, 20, K::Icon);
    list.Add(6000, 3, 3, K::Icon);
    list.Add(6001, 1, 5, K::Icon);
    list.Range(effect::FIRST_BOLT_GUMP, effect::FIRST_BOLT_GUMP + effect::BOLT_GUMPS - 1, effect::BOLT_WIDTH,
               effect::BOLT_HEIGHT, K::Bolt);
}

// The options window: the nine pieces of its frame (a row area of 380 between a top and a bottom
// row of 40, 460 wide inside sides of 30, so that the window is 600 wide), its ten tabs in a
// picture each (the current one bright), the pieces of its rows and its four buttons.
void OptionsGumps(GumpList& list)
{
    for (const int id : {206, 207, 204, 205})
        list.Add(id, 30, 40, K::Sheet);
    list.Add(201, 460, 40, K::Sheet);
    list.Add(233, 460, 40, K::Sheet);
    list.Add(200, 460, 100, K::Sheet);
    list.Add(202, 30, 100, K::Sheet);
    list.Add(203, 30, 100, K::Sheet);
    constexpr int TAB_ARTS[10][2] = {{217, 218}, {219, 220}, {221, 222}, {223, 224}, {236, 237},
                                     {225, 226}, {227, 228}, {229, 230}, {231, 232}, {234, 235}};
    static constexpr std::string_view TAB_LABELS[10][2] = {{"0+", "0"}, {"1+", "1"}, {"2+", "2"}, {"3+", "3"},
                                                          {"4+", "4"}, {"5+", "5"}, {"6+", "6"}, {"7+", "7"},
                                                          {"8+", "8"}, {"9+", "9"}};
    for (int tab = 0; tab < 10; ++tab)
        for (int side = 0; side < 2; ++side)
            list.Add(TAB_ARTS[tab][side], 57, 60, K::Tab, TAB_LABELS[tab][side]);
    list.Add(208, 16, 16, K::Check, "OFF");
    list.Add(209, 16, 16, K::Check, "ON");
    list.Add(210, 16, 16, K::Check, "OFF");
    list.Add(211, 16, 16, K::Check, "ON");
    list.Add(212, 20, 16, K::Swatch);
    list.Add(213, 10, 16, K::Icon);
    list.Add(214, 40, 16, K::Icon);
    list.Add(215, 10, 16, K::Icon);
    list.Add(216, 10, 16, K::Icon);
    // Each button's up, pressed and hover pictures, as the window names them.
    struct ButtonArts {
        int up, pressed, hover;
        std::string_view label;
    };
    for (const ButtonArts& b : {ButtonArts{243, 241, 242, "CLOSE"}, ButtonArts{239, 240, 238, "APPLY"},
                                ButtonArts{246, 244, 245, "DEFAULT"}, ButtonArts{249, 248, 247, "OK"}}) {
        list.Add(b.up, 70, 22, K::Button, b.label);
        list.Add(b.pressed, 70, 22, K::ButtonPressed, b.label);
        list.Add(b.hover, 70, 22, K::ButtonHover, b.label);
    }
}

// The books' corners, the bulletin-board message buttons and one icon per spell (each showing its
// spell's number; 2240 is the first spell's and the measure of them all).
void BookAndSpellGumps(GumpList& list)
{
    list.Add(511, 30, 30, K::Icon, "CORNER");
    list.Add(512, 30, 30, K::Icon, "CORNER");
    list.Add(2180, 60, 20, K::Button, "REPLY");
    list.Add(2181, 60, 20, K::Button, "DELETE");
    list.Add(2182, 60, 20, K::Button, "POST");
    list.Range(2241, 2303, 20, 20, K::Icon, "SPELL");
}

// The macro and filter pages of the options window: the text fields (the macro key's, its
// focused look, a step's command and argument, the filter passwords), the two editable lists with
// their row separators (the obscene words on 2431 over 2430, the ignored players on 2433 over
// 2434), their buttons, and the row step of the player list (5031).
void MacroFilterGumps(GumpList& list)
{
    list.FieldStates(2443, 0, 0, 2444, 100, 22);
    list.Add(2445, 110, 18, K::Field);
    list.Add(2446, 140, 18, K::Field);
    list.Add(2440, 120, 22, K::Field);
    list.Add(2430, 160, 100, K::Piece, "WORDS");
    list.Add(2431, 160, 100, K::Panel, "PROFANITY");
    list.Add(2433, 160, 100, K::Panel, "IGNORED");
    list.Add(2434, 160, 100, K::Piece, "PLAYERS");
    list.Buttons(2450, 40, 20, "OK");
    list.Add(2453, 60, 20, K::ButtonHover, "CANCEL");
    list.Add(2454, 60, 20, K::ButtonPressed, "CANCEL");
    list.Add(2455, 60, 20, K::Button, "CANCEL");
    list.Buttons(2460, 50, 20, "NEW");
    list.Buttons(2463, 50, 20, "DELETE");
    list.Buttons(2466, 50, 20, "PREV");
    list.Buttons(2469, 50, 20, "NEXT");
    list.Buttons(2472, 60, 20, "CHANGE");
    list.Add(5031, 136, 16, K::Piece);
}

// The tips window, the minimap, the profile window and the hue picker.
void TipsMapProfileHueGumps(GumpList& list)
{
    list.Add(2506, 120, 20, K::Panel, "TIP OF THE DAY");
    list.Add(2507, 120, 24, K::Panel, "TIPS");
    list.Add(2508, 20, 20, K::Icon);
    list.Add(2509, 20, 20, K::Icon);
    list.Add(2514, 150, 20, K::Panel, "NOTICE");
    list.Add(2515, 120, 24, K::Panel, "NOTICE");
    list.Add(2516, 120, 24, K::Panel, "PROFILE");
    // The closing piece of the profile's second rule (95 and 96 are among the pieces above).
    list.Add(97, 16, 16, K::Piece);
    list.Add(5010, 256, 256, K::Map, "MAP");
    list.Add(5011, 400, 400, K::Map, "MAP");
    // The hue picker: its grid, slider and buttons are placed on a face of 250 x 172.
    list.Add(2310, 250, 172, K::Panel, "HUES");
    list.Buttons(2311, 30, 20, "OK");
}

// The vendor's sell bill, and the buttons of the server's own windows (their frames, switches and
// fields are the ones above).
void VendorServerWindowGumps(GumpList& list)
{
    list.Add(2163, 240, 280, K::Panel, "SELL");
    list.Buttons(4005, 30, 20, "NEXT");
    list.Buttons(4014, 30, 20, "BACK");
    list.Buttons(4023, 40, 20, "OK");
}

}  // namespace

const std::vector<Gump>& Gumps()
{
    static const std::vector<Gump> gumps = [] {
        GumpList list;
        MacroFilterGumps(list);
        FrameworkGumps(list);
        FrontEndGumps(list);
        CharacterCreationGumps(list);
        InGameGumps(list);
        CharacterWindowGumps(list);
        BookAndSpellGumps(list);
        TipsMapProfileHueGumps(list);
        OptionsGumps(list);
        VendorServerWindowGumps(list);
        return list.Take();
    }();
    return gumps;
}

const Gump* FindGump(int id)
{
    const std::vector<Gump>& gumps = Gumps();
    const auto found = std::lower_bound(gumps.begin(), gumps.end(), id, [](const Gump& g, int wanted) { return g.id < wanted; });
    return found != gumps.end() && found->id == id ? &*found : nullptr;
}

}  // namespace datagen::world
