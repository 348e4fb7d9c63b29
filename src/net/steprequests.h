#pragma once
// The player's step requests to the server: the walk request 0x02 and the resync request 0x22,
// built here and sent on CApp::pSock (nothing while there is none). The packet service installs
// them as the world model's move hooks when it starts.

void InstallStepRequests();
