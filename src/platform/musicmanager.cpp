/*
 * Clears the two music flags at start-up and logs start and stop; nothing here sets either flag to
 * true.
 */
#include "platform/musicmanager.h"

#include "foundation/ekreport.h"

bool MusicManager::musicOn = false;
bool MusicManager::musicPlaying = false;

void MusicManager::startup()
{
    EKReport::message("MusicManager::startup: begin.\n");
    musicOn = false;
    musicPlaying = false;
}

void MusicManager::shutdown()
{
    EKReport::message("MusicManager::shutdown: begin.\n");
}

void MusicManager::PollContextMusic() {}

void ReInitMusic() {}
