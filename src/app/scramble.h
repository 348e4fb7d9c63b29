#pragma once
// The program's two reversible, keyless scramblers. The password scrambler keeps every
// character in the printable range 33-126 (so a scrambled password never holds a blank, a line
// end or a control character) and leaves others as they are; it is what "ek.cfg" stores. The list
// scrambler shifts every UTF-16 unit of "ekbscene.lst".

// The password scrambler, in place.
void EncryptROT13(char* text);
void UnEncryptROT13(char* text);

// The list scrambler, one unit.
unsigned short EncryptROT13(unsigned short unit);
unsigned short UnEncryptROT13(unsigned short unit);
