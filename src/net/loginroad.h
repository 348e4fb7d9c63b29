#pragma once
// The login road's steps that the screens and the lost-link step start: the connection to a login
// server, the account login, the choice of a game server, playing or creating a character, the
// game start and the logout. The answers of the servers are the login handlers of this layer
// (handleaccount.cpp, handlegamelogin.cpp, handleworldentry.cpp); what either shows goes through
// the login screens (net/loginscreens.h).

#include <cstdint>

class CClientSock;

// The name of the chosen game server as the chooser showed it (80 bytes, 0-terminated).
inline constexpr int SERVER_NAME_BYTES = 80;
extern char curServerName[SERVER_NAME_BYTES];

// How long one connection attempt of the login road waits for the server to answer.
inline constexpr int LOGIN_CONNECT_TIMEOUT_MS = 10000;
// How long the logout waits for its packet to leave before the connection goes.
inline constexpr int LOGOUT_SEND_TIMEOUT_MS = 2000;

// Connects CApp::pSock to a login server: each login server once, from a random one on, then each
// backup server once, from a random one on; an entry without an address is reported and skipped.
// Sets attemptedLogin, and clears it again when no server answers. 1 when connected (also when it
// already was), 0 when every server failed or none is configured. Each attempt may wait for
// LOGIN_CONNECT_TIMEOUT_MS.
int ConnectLoginServer();

// Shows "Verifying Account... " in place of the login status window and sends the account login
// request 0x80.
void Do_AcctLogin(const char* account, const char* password, std::uint8_t key);

// The chooser's choice of a game server: sends 0xA0 with the line's value and remembers its text
// as curServerName; clears isConnected.
void SelectGameServer(std::uint16_t value, const char* name);

// Plays a character: "Entering Veylmarch... " before the character list, then 0x5D.
void Do_PreLogin(const char* name, const char* password, int slot);
// Creates the character that the creation screens described in CApp: "Creating character... "
// before the city window, then 0x00.
void Do_Login();

// Starts the game: the macros, the world view, inGame, the speech line and the window layout.
void StartGame();

// Asks the server the names of every mobile (not hidden, not the player) and corpse on the screen.
void RequestMobileNames();

// Ends the login attempt (attemptedLogin = 0, so that a failing send is no lost link), sends the
// logout 0x01 on CApp::pSock and waits at most LOGOUT_SEND_TIMEOUT_MS for it to leave. Nothing
// without a connection object.
void SendLogout();

// The window title of the account: its first and last names, then " (" + curServerName + ")"
// after a relay.
void SetAccountWindowTitle();

// How the login road connects a connection object (CClientSock::Connect unless replaced). The fuzz
// target installs one that never reaches the network.
using LoginConnector = int (*)(CClientSock* sock, std::uint32_t ip, std::uint16_t port);
extern LoginConnector loginConnector;
