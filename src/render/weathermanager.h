#pragma once
// Rain and snow.

class WeatherManager {
public:
    static void startup();
    static void shutdown();
    // Once per tick.
    static void UpdateWeather();
};
