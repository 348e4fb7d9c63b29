#pragma once
// Rain and snow.

class WeatherManager {
public:
    static void startup();
    static void shutdown();
    // Once per tick.
    static void UpdateWeather();
    // Every particle moves by the view's scroll (dx, dy pixels); no particles exist yet.
    static void ChangeRains(int dx, int dy);
    // Ends rain and snow at once (the player was placed elsewhere); no particles exist yet.
    static void StopAllWeather();
};
