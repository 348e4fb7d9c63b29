// The program entry: no arguments, no environment.
#include "client/entry.h"
#include "platform/framebuf.h"

int main()
{
    return ClientMain(CreateFrameBuf);
}
