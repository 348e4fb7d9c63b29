// The program entry: no arguments, no environment.
#include "client/clientinputtargets.h"
#include "client/entry.h"

int main()
{
    return ClientMain(CreateProgramFrameBuf);
}
