#pragma once
// The music service. This platform has no music to play: the service only logs its start and
// stop, and its hooks do nothing.

class MusicManager {
public:
    static void startup();
    static void shutdown();
    static void PollContextMusic();

    static bool musicOn;
    static bool musicPlaying;
};

void ReInitMusic();
