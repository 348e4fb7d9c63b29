#pragma once
// The death fade: after the death packet the world view turns black over 31 frames, one unit of
// each colour component per frame; halfway "You are dead." appears, and at the end the view is
// repainted and the player either plays on as a ghost (the setting AssumePlayAsGhost: the death
// packet's choice 2 goes to the server) or is asked what to do.

// One frame of the fade, while fadingScreen is set.
void DeathFadeStep();
