/*
 * Gives rain and snow their entry points: start-up logs one line, the others do nothing.
 */
#include "render/weathermanager.h"

#include "foundation/ekreport.h"

void WeatherManager::startup()
{
    EKReport::message("WeatherManager::startup: begin.\n");
}

void WeatherManager::shutdown() {}

void WeatherManager::UpdateWeather() {}

void WeatherManager::ChangeRains(int, int) {}

void WeatherManager::StopAllWeather() {}
