#pragma once
// Rain and snow: up to 70 particle windows (CWeatherParticle) that drift across the game area.
// The server's weather message starts, thickens, thins and stops the weather; every tick moves
// the particles, lets snow blow sideways in occasional flurries and, when the server stays silent
// for about 36 seconds, thins the weather out.
//
// Other code may delete top-level windows together: a particle deleted so marks its slot, and
// every use of a slot tests the mark first and frees a slot whose window is gone.

#include <cstdint>

class CWeatherParticle;

class WeatherManager {
public:
    static constexpr int MAX_PARTICLES = 70;
    static constexpr std::uint8_t NO_WEATHER = 0;
    static constexpr std::uint8_t RAIN = 1;
    static constexpr std::uint8_t SNOW = 2;
    static constexpr int TYPE_LIGHTNING = 4;
    static constexpr int TYPE_SEASON = 254;
    // Ticks without a weather message after which the weather thins out.
    static constexpr int SILENT_TICKS = 360;
    // Snow needs this gump art; its particles are painted with the art below.
    static constexpr int SNOW_NEEDS_ART = 6001;
    static constexpr int SNOW_FLAKE_ART = 6000;

    static void startup();
    // Deletes the particle windows still open.
    static void shutdown();

    // The server's weather message: type, count (0-255; more than 70 particles are never
    // wanted) and temperature. Type 254 is the season message; 4 (lightning) changes nothing.
    static void HandleWeatherChange(int type, int count, int temperature);
    // Once per tick.
    static void UpdateWeather();
    // Every particle moves by the view's scroll (dx, dy pixels).
    static void ChangeRains(int dx, int dy);
    // No weather, every particle deleted; the intensity stays. The player was placed elsewhere.
    static void StopAllWeather();

    static void StartRain(int count);
    static void StartSnow(int count);
    // One particle more or less; adding does nothing at the intensity's limit or with every slot
    // taken, snow also without its art.
    static void AddRain();
    static void AddSnow();
    static void RemoveRain();
    static void RemoveSnow();
    // Lightning in the weather draws nothing.
    static void Lightning(unsigned short x, unsigned short y);

    // The particles alive now (their slots tested as above).
    static int NumParticles();
    // Called by a particle window as it is deleted: a slot still holding it is marked gone.
    static void ParticleDeleted(const CWeatherParticle* particle);

    static std::uint8_t currentWeather;
    static std::int8_t currentIntensity;
    static std::int32_t currentTemperature;
    static std::int32_t currentSeason;
    static CWeatherParticle* rainGumps[MAX_PARTICLES];
    static std::int32_t flurry;
    static std::int32_t flurryDX;
    static std::int32_t flurryDY;
    static std::int32_t flurryDXMAX;
    static std::int32_t flurryMax;
    static std::int32_t flurryCount;
    static std::int32_t numRains;
    static std::int32_t timeSinceLastUpdate;

private:
    static void AddParticle(std::uint8_t kind);
    static void RemoveParticle();
    static bool SlotAlive(int slot);
    // Empties the slot, then deletes its particle.
    static void DeleteSlot(int slot);

    static bool slotGone[MAX_PARTICLES];
    static void ThinOutWhenSilent();
    static void MoveParticle(CWeatherParticle* particle);
    static void StepFlurry();
    static void PlaceAnew(CWeatherParticle* particle);
};
