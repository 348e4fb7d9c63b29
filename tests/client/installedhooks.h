#pragma once
// The check that the composition root fills every nullable hook, window opener and interface
// table of the lower layers: a behaviour that the tests show through fixtures of their own must
// also be there in the running program. Each table is read slot by slot, so a hook added later
// without its installer is found without being named here.

#include <string>
#include <vector>

// The hooks found empty ("windowHooks slot 3"), then a line when the login road still talks to
// its stand-in screens. Empty when everything is installed.
std::vector<std::string> HookInstallationFaults();

// The number of hook tables read.
int HookTablesChecked();
