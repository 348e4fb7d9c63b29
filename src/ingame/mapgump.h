#pragma once
// The world-view window and the path walker.

// Walks the found path one step at a time; once per tick.
void PathFindUpdate();
