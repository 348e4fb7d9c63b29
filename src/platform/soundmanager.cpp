#include "platform/soundmanager.h"

#include "foundation/ekreport.h"

void SoundManager::startup()
{
    EKReport::message("SoundManager::CSoundManager(): begin.\n");
}

void SoundManager::shutdown() {}

void SoundManager::Init() {}

void SoundManager::Update() {}

void SoundManager::Disable() {}
