#pragma once
// The keep-alive ping: while connected to a login or game server, one ping a minute tells the
// server that the client is still there.

#include <ctime>

// Seconds of the last keep-alive ping, or of the last tick's work while not connected.
extern std::time_t lastPingTime;

// One step of the tick's work, after every other: while neither isConnected nor
// connectedToUserserv is set, lastPingTime becomes mainLoopSecs (so that the first ping after
// connecting comes a full minute later); otherwise, once more than 60 seconds have passed since
// lastPingTime, it becomes mainLoopSecs and a ping (0x73, sequence 0) goes out on CApp::pSock
// when there is one.
void KeepAlive();
