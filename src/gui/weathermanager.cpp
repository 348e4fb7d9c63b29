/*
 * Runs rain and snow as a fixed table of particle windows. A server message sets the wanted
 * intensity and adds or removes particles at once; UpdateWeather then corrects any remaining
 * difference by one particle per tick, fades the weather after a long silence and moves every live
 * particle. A particle that other code deletes reports itself through ParticleDeleted, which only
 * marks its slot; SlotAlive later frees the slot and corrects numRains. For that reason a slot's
 * pointer must pass SlotAlive before it is dereferenced.
 */
#include "gui/weathermanager.h"

#include <algorithm>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/weatherparticle.h"
#include "gui/windowhooks.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"

std::uint8_t WeatherManager::currentWeather = WeatherManager::NO_WEATHER;
// The wanted number of particles, while numRains is the number counted as present.
// HandleWeatherChange keeps it within 0 to 70, which fits the signed byte.
std::int8_t WeatherManager::currentIntensity = 0;
std::int32_t WeatherManager::currentTemperature = 72;
std::int32_t WeatherManager::currentSeason = 0;
CWeatherParticle* WeatherManager::rainGumps[MAX_PARTICLES] = {};
// Runs parallel to rainGumps. A set mark means that the pointer in the slot is stale and must not
// be followed.
bool WeatherManager::slotGone[MAX_PARTICLES] = {};
// One flurry is shared by all particles: flurryDX is the extra drift now, flurryDY its change per
// step and flurryDXMAX its ceiling.
std::int32_t WeatherManager::flurry = 0;
std::int32_t WeatherManager::flurryDX = 0;
std::int32_t WeatherManager::flurryDY = 0;
std::int32_t WeatherManager::flurryDXMAX = 0;
std::int32_t WeatherManager::flurryMax = 0;
std::int32_t WeatherManager::flurryCount = 0;
// Still includes particles deleted elsewhere until SlotAlive meets their slots.
std::int32_t WeatherManager::numRains = 0;
std::int32_t WeatherManager::timeSinceLastUpdate = 0;

namespace {

constexpr int START_TEMPERATURE = 72;
constexpr int MESSAGE_HUE = 0;
constexpr int MESSAGE_FONT = 3;
constexpr const char* RAIN_BEGINS = "It begins to rain.";
constexpr const char* SNOW_BEGINS = "It begins to snow.";
constexpr int RAIN_SPEED = 16;
constexpr int FADE_STEP = 2;
// Drawn once per snow particle per tick, so 70 flakes start a flurry about every 25000 / 70 = 357
// ticks on average.
constexpr int FLURRY_CHANCE = 25000;
constexpr int FLURRY_STARTS_AT = 10;
constexpr int FLURRY_LARGEST_DRIFT = 10;
// Measured in particle steps, not ticks: with 70 flakes, 15000 steps pass in about 214 ticks.
constexpr int FLURRY_BASE_LENGTH = 15000;
constexpr int FLURRY_LENGTH_SPREAD = 500;
constexpr int FLURRY_DRIFT_EVERY = 100;
constexpr int FLURRY_DRIFT_CHANGE = 2;
constexpr int SWAY_CHANCE = 10;
constexpr int SWAY_HIT = 2;

// Particle pictures, 3 x 3 pixels of 555 row by row.
constexpr std::uint16_t RAINPIC[] = {0x01A5, 0x001E, 0x001E, 0x01A5, 0x001E, 0x01A5, 0x001E, 0x001E, 0x01A5};
constexpr std::uint16_t SNOWPIC[] = {0x001E, 0x7FFF, 0x001E, 0x7FFF, 0x7FFF, 0x7FFF, 0x001E, 0x7FFF, 0x001E};

int ViewWidth()
{
    return GraphicManager::getGameplayWindowPixelWidth();
}

int ViewHeight()
{
    return GraphicManager::getGameplayWindowPixelHeight();
}

bool SnowArtExists()
{
    // Starting from zero makes a lookup that leaves the sizes alone count as missing art.
    int w = 0, h = 0;
    GetGumpDimensions(WeatherManager::SNOW_NEEDS_ART, &w, &h);
    return w != 0 || h != 0;
}

void ShowMessage(const char* text)
{
    if (windowHooks.systemMessage != nullptr)
        windowHooks.systemMessage(MESSAGE_HUE, MESSAGE_FONT, text);
}

// Snow moves 2 to 5 pixels each way; rain too, once placed anew.
void GiveDriftSpeed(CWeatherParticle* particle)
{
    particle->xSpeed = random(4) + 2;
    particle->ySpeed = random(4) + 2;
}

int RainLife()
{
    // 10 to 19 ticks; at its first speed of 16 a drop covers at most 304 pixels each way.
    return random(10) + 10;
}

int SnowLife()
{
    // 40 to 79 ticks.
    return random(40) + 40;
}

}  // namespace

void WeatherManager::startup()
{
    EKReport::message("WeatherManager::startup: begin.\n");
    std::fill(std::begin(rainGumps), std::end(rainGumps), nullptr);
    currentWeather = NO_WEATHER;
    currentIntensity = 0;
    currentTemperature = START_TEMPERATURE;
    currentSeason = 0;
    timeSinceLastUpdate = 0;
    numRains = 0;
    flurry = flurryDX = flurryDY = flurryDXMAX = flurryMax = flurryCount = 0;
}

void WeatherManager::shutdown()
{
    for (int slot = 0; slot < MAX_PARTICLES; ++slot)
        if (SlotAlive(slot))
            DeleteSlot(slot);
    numRains = 0;
}

// Also does the bookkeeping for a slot marked gone, so a call can change the table and numRains.
// Such a slot is uncounted exactly once, because it is empty afterwards.
bool WeatherManager::SlotAlive(int slot)
{
    if (rainGumps[slot] == nullptr)
        return false;
    if (!slotGone[slot])
        return true;
    // Deleted by other code: the slot is free again, and the tick makes the particle anew.
    rainGumps[slot] = nullptr;
    slotGone[slot] = false;
    --numRains;
    return false;
}

void WeatherManager::DeleteSlot(int slot)
{
    CWeatherParticle* const particle = rainGumps[slot];
    // Emptied before the delete because the destructor calls ParticleDeleted, which would
    // otherwise find the pointer and mark the slot gone. The callers adjust numRains.
    rainGumps[slot] = nullptr;
    delete particle;
}

void WeatherManager::ParticleDeleted(const CWeatherParticle* particle)
{
    // Compares addresses only and leaves the slot and numRains to SlotAlive, so it is cheap to run
    // inside a destructor.
    for (int slot = 0; slot < MAX_PARTICLES; ++slot)
        if (rainGumps[slot] == particle && !slotGone[slot])
            slotGone[slot] = true;
}

int WeatherManager::NumParticles()
{
    int alive = 0;
    for (int slot = 0; slot < MAX_PARTICLES; ++slot)
        alive += SlotAlive(slot) ? 1 : 0;
    return alive;
}

void WeatherManager::HandleWeatherChange(int type, int count, int temperature)
{
    // Every message counts as a sign of life, season and lightning included, and restarts the
    // silence count.
    timeSinceLastUpdate = 0;
    // Handled before the clamp, because here `count` carries the season and not a number of
    // particles.
    if (type == TYPE_SEASON) {
        currentSeason = count;
        currentTemperature = temperature;
        return;
    }
    // More particles than the slots are never wanted; as a signed intensity a count of 128 or
    // more would start the weather only to take every particle away again.
    count = std::clamp(count, 0, MAX_PARTICLES);
    // With no weather in progress only rain or snow has an effect, and only this start shows a
    // message.
    if (currentWeather == NO_WEATHER) {
        if (type == RAIN) {
            ShowMessage(RAIN_BEGINS);
            StartRain(count);
        } else if (type == SNOW) {
            ShowMessage(SNOW_BEGINS);
            StartSnow(count);
        }
        return;
    }
    if (type == TYPE_LIGHTNING)
        return;
    if (type == NO_WEATHER) {
        // Stops and stays stopped: particles added now would never move again.
        StopAllWeather();
        currentIntensity = static_cast<std::int8_t>(count);
        return;
    }
    // The old intensity is the starting point of both loops, so it is replaced only after them.
    // From 20 to 50 the first loop adds 30; from 20 to 5 the second removes 15.
    for (int n = currentIntensity; n < count; ++n)
        type == RAIN ? AddRain() : AddSnow();
    for (int n = count; n < currentIntensity; ++n)
        RemoveParticle();
    currentIntensity = static_cast<std::int8_t>(count);
}

void WeatherManager::StartRain(int count)
{
    currentWeather = RAIN;
    // The count must fit a signed byte; HandleWeatherChange has already cut it to 70.
    currentIntensity = static_cast<std::int8_t>(count);
    for (int n = 0; n < count; ++n)
        AddRain();
}

void WeatherManager::StartSnow(int count)
{
    currentWeather = SNOW;
    currentIntensity = static_cast<std::int8_t>(count);
    for (int n = 0; n < count; ++n)
        AddSnow();
}

void WeatherManager::AddRain()
{
    AddParticle(RAIN);
}

void WeatherManager::AddSnow()
{
    // Tested for each flake, so without the art the weather counts as snow but stays empty.
    if (SnowArtExists())
        AddParticle(SNOW);
}

void WeatherManager::AddParticle(std::uint8_t kind)
{
    if (currentIntensity > MAX_PARTICLES)
        return;
    int slot = 0;
    // Finds the first free slot; SlotAlive also frees marked ones on the way, making them usable
    // here.
    while (slot < MAX_PARTICLES && SlotAlive(slot))
        ++slot;
    if (slot == MAX_PARTICLES)
        return;
    const int px = random(ViewWidth()), py = random(ViewHeight());
    CWeatherParticle* const particle = EK_NEW CWeatherParticle(px, py, kind == RAIN ? RAINPIC : SNOWPIC);
    if (kind == RAIN) {
        particle->xSpeed = particle->ySpeed = RAIN_SPEED;
        particle->life = RainLife();
    } else {
        GiveDriftSpeed(particle);
        particle->life = SnowLife();
    }
    // A null parent links the particle as a top-level window.
    particle->PutInGump(nullptr);
    rainGumps[slot] = particle;
    ++numRains;
}

void WeatherManager::RemoveRain()
{
    RemoveParticle();
}

void WeatherManager::RemoveSnow()
{
    RemoveParticle();
}

void WeatherManager::RemoveParticle()
{
    for (int slot = 0; slot < MAX_PARTICLES; ++slot) {
        if (rainGumps[slot] == nullptr)
            continue;
        // If the first occupied slot turns out to be gone, SlotAlive has already lowered numRains
        // and that counts as the removal; no second particle is taken.
        if (SlotAlive(slot)) {
            DeleteSlot(slot);
            --numRains;
        }
        return;
    }
}

void WeatherManager::StopAllWeather()
{
    currentWeather = NO_WEATHER;
    for (int slot = 0; slot < MAX_PARTICLES; ++slot)
        if (SlotAlive(slot))
            DeleteSlot(slot);
    // DeleteSlot does not count, so the total is reset once here.
    numRains = 0;
}

void WeatherManager::Lightning(unsigned short, unsigned short) {}

void WeatherManager::ChangeRains(int dx, int dy)
{
    for (int slot = 0; slot < MAX_PARTICLES; ++slot) {
        if (!SlotAlive(slot))
            continue;
        rainGumps[slot]->x += dx;
        rainGumps[slot]->y += dy;
    }
}

void WeatherManager::UpdateWeather()
{
    // Without weather the silence count stands still too.
    if (currentWeather == NO_WEATHER)
        return;
    // One particle per tick towards the intensity, of the weather in progress.
    if (numRains < currentIntensity)
        currentWeather == RAIN ? AddRain() : AddSnow();
    else if (numRains > currentIntensity)
        RemoveParticle();
    ThinOutWhenSilent();
    // A particle found gone here lowers numRains, so a following tick sees the shortfall and adds
    // a replacement.
    for (int slot = 0; slot < MAX_PARTICLES; ++slot)
        if (SlotAlive(slot))
            MoveParticle(rainGumps[slot]);
}

void WeatherManager::ThinOutWhenSilent()
{
    // The first 360 silent ticks change nothing. From the 361st on, the intensity falls by 2 per
    // tick, so 70 reaches 0 in 35 ticks, while UpdateWeather removes only one particle per tick
    // and needs about 70.
    if (++timeSinceLastUpdate <= SILENT_TICKS)
        return;
    currentIntensity = static_cast<std::int8_t>(std::max(currentIntensity - FADE_STEP, 0));
}

void WeatherManager::MoveParticle(CWeatherParticle* particle)
{
    const bool snow = currentWeather == SNOW;
    // random(n) gives 0 to n - 1, so exactly one value in 25000 starts a flurry. A largest drift
    // of 0 is possible and gives a flurry without sideways movement.
    if (snow && random(FLURRY_CHANCE) == FLURRY_STARTS_AT) {
        flurry = 1;
        flurryDXMAX = random(FLURRY_LARGEST_DRIFT);
        flurryDX = 0;
        flurryDY = FLURRY_DRIFT_CHANGE;
        flurryMax = random(FLURRY_LENGTH_SPREAD) + FLURRY_BASE_LENGTH;
        flurryCount = 0;
    }
    StepFlurry();
    --particle->life;
    // Positive speeds and drift move the particle left, hence the subtraction.
    particle->x -= particle->xSpeed + flurryDX;
    particle->y += particle->ySpeed;
    if (snow && random(SWAY_CHANCE) == SWAY_HIT)
        particle->xSpeed += random(2) - 1;
    // The right and bottom bounds are exclusive: in a view 800 wide, x = 799 stays and x = 800 is
    // placed anew.
    if (particle->life < 1 || particle->x < 0 || particle->y < 0 || particle->x >= ViewWidth() ||
        particle->y >= ViewHeight())
        PlaceAnew(particle);
}

// The flurry's count advances once per particle and tick.
void WeatherManager::StepFlurry()
{
    if (flurry == 0) {
        flurryDX = flurryDY = 0;
        return;
    }
    ++flurryCount;
    // With a ceiling of 7 the drift climbs 2, 4, 6, 7 at counts 100, 200, 300, 400; the clamp then
    // holds it there.
    if (flurryCount % FLURRY_DRIFT_EVERY == 0)
        flurryDX = std::clamp(flurryDX + flurryDY, 0, flurryDXMAX);
    // Turns the change negative halfway, and the sign test makes this happen once. With a length
    // of 15000 it turns at 7501, so the drift first falls at 7600.
    if (flurryCount > flurryMax / 2 && flurryDY > 0)
        flurryDY = -flurryDY;
    if (flurryCount > flurryMax) {
        flurry = 0;
        flurryCount = flurryMax = 0;
    }
}

void WeatherManager::PlaceAnew(CWeatherParticle* particle)
{
    GiveDriftSpeed(particle);
    particle->x = random(ViewWidth());
    particle->y = random(ViewHeight());
    if (currentWeather == RAIN) {
        particle->life = RainLife();
        return;
    }
    particle->life = SnowLife();
    // A flake starts with the built-in picture and gets the gump art when it is first placed anew.
    particle->PaintArt(SNOW_FLAKE_ART);
}
