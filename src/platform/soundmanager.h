#pragma once
// The sound-effect service: holds the sound device open and configured and keeps the state of the
// sound channels. Nothing mixes or writes samples, so the client is silent.

class SoundManager {
public:
    // Takes the sound settings; opens nothing yet.
    static void startup();
    static void shutdown();
    // Opens the device when sound is on; called once the display is open.
    static void Init();
    // Called twice per pass of the main loop and once per tick.
    static void Update();
    // Frees the channels and closes the device.
    static void Disable();
};
