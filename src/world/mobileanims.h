#pragma once
// The explicit animations of mobiles (the actions the server or a fidget starts): a table of at
// most 20 animating mobiles, advanced each time the frame is copied to the window. A mobile in
// the table records its slot; a mobile that finds no free slot keeps its animation state, shows
// its first frame and is not advanced.
//
// Ending a death animation (action bit 7) of a mobile other than the player hands it over to its
// corpse: the mobile is released, and nothing may touch it afterwards.

class CMobile;
class CSequence;

constexpr int MAX_ANIMATING_MOBILES = 20;

// The animating mobiles; null for a free slot.
extern CMobile* animatingMobiles[MAX_ANIMATING_MOBILES];

// Empties the table (at the object manager's start-up).
void initMobileAnims();
// Gives m the first free slot unless it has one; none when all 20 are taken.
void addMobileAnim(CMobile* m);
// Ends m's animation: clears its animating flag (redrawing it at rest when listed) and, when it has
// a slot, continues the effect sequence that waited for it and frees the slot. True when the
// animation was a death of a mobile other than the player, so that its hand-over is due.
bool EndMobileAnim(CMobile* m);
// EndMobileAnim, then the due hand-over (the corpse replaces the mobile, which is released).
// Returns 1 when it handed the mobile over, else 0.
int stopMobileAnim(CMobile* m);
// One call per frame copy: each animating mobile whose delay has passed takes its next step.
void updateMobileAnims();

// Continues an effect sequence that waited for an animation to end; installed by the effects,
// null while there are none.
extern void (*continueWaitingSequence)(CSequence* sequence);
