#pragma once
// The whole-file writer of the settings file, used by the options window's Apply.
//
// The rewritten file keeps, in their order and byte for byte, every line that is no option line
// (IsConfigOptionLine), then the separator, then one line per option the store must write: the
// rows that differ from their defaults, the rows written always, and the rows that a kept line
// also sets (a key in another case, such as "sound=off", or another key of the same setting, such
// as "Mouse=slow"), so that the later line holds what was applied. Lines end in CR LF. While the
// account password is not remembered, the file keeps no AcctPassword line.

// Saves the character hues ("chardata.mul"), then rewrites the settings file (ConfigFilePath).
// A missing file is written with the option lines alone; a file that cannot be read stays as it
// is, and a failed write leaves the old file whole, each with an error line.
void SaveConfigOptions();
