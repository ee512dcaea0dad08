// Registers this part of the game's classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/level/lights_and_sky.hpp"
#include "game/register.hpp"

namespace game {
// Each string is the key scene data is matched by, and the member pointer beside it is the C++
// side. Renaming a member is harmless while its string stays the same; changing a string cuts
// existing scene data off from the field.
void register_atmosphere(engine::Registry& r) {
    // One class is registered once for each row, under that row's name. The factory keeps a
    // reference to the row itself, so flicker_rows() must return storage that outlives the
    // registry.
    for (const FlickerRow& row : flicker_rows()) {
        auto c = r.add<LightFlicker>(std::string(row.name),
                                     [&row] { return std::make_unique<LightFlicker>(row); })
                     .field("minFlickerSpeed", &LightFlicker::minFlickerSpeed)
                     .field("maxFlickerSpeed", &LightFlicker::maxFlickerSpeed)
                     .field("minLightIntensity", &LightFlicker::minLightIntensity)
                     .field("maxLightIntensity", &LightFlicker::maxLightIntensity);
        // The two model fields exist just for rows that use models; under the other names they are
        // not registered at all.
        if (row.models) {
            c.field("Lamp", &LightFlicker::Lamp).field("LampOFF", &LightFlicker::LampOFF);
        }
    }
    // From here on each class has a single name and needs no row, so no factory is passed.
    r.add<LampCrash>("LampCrash")
        .field("LampGorit", &LampCrash::LampGorit)
        .field("LampOFF", &LampCrash::LampOFF)
        .field("vremya", &LampCrash::vremya);
    r.add<LampL5>("LampL5")
        .field("L1ON", &LampL5::L1ON)
        .field("L1OFF", &LampL5::L1OFF)
        .field("L2ON", &LampL5::L2ON)
        .field("L2OFF", &LampL5::L2OFF);
    // The only class here that also registers a handler, so that an event can call Picap by name.
    // That string needs the same care as the field names.
    r.add<LampaConfig>("LampaConfig")
        .field("LampRoot", &LampaConfig::LampRoot)
        .field("LampOFFpicap", &LampaConfig::LampOFFpicap)
        .field("lampclose", &LampaConfig::lampclose)
        .field("openSound", &LampaConfig::openSound)
        .field("closeSound", &LampaConfig::closeSound)
        .field("openvolum", &LampaConfig::openvolum)
        .field("closevolum", &LampaConfig::closevolum)
        .field("LampOFF", &LampaConfig::LampOFF)
        .field("LampON", &LampaConfig::LampON)
        .handler("Picap", &LampaConfig::Picap);
    // The class name and its field "lightning" differ only in the case of the first letter.
    r.add<Lightning>("Lightning")
        .field("offMin", &Lightning::offMin)
        .field("offMax", &Lightning::offMax)
        .field("onMin", &Lightning::onMin)
        .field("onMax", &Lightning::onMax)
        .field("lightning", &Lightning::lightning)
        .field("Thunder", &Lightning::Thunder);
    // The leading underscores in two of these names are part of the key.
    r.add<LightAnimation>("LightAnimation")
        .field("LightIntensity", &LightAnimation::LightIntensity)
        .field("StartIntensity", &LightAnimation::StartIntensity)
        .field("_speed", &LightAnimation::_speed)
        .field("_randomIntensity", &LightAnimation::_randomIntensity)
        .field("intensityMultiplier", &LightAnimation::intensityMultiplier)
        .field("EmissiveObjects", &LightAnimation::EmissiveObjects)
        .field("startColor", &LightAnimation::startColor)
        .field("objectsAdded", &LightAnimation::objectsAdded);
    r.add<LightRays>("LightRays")
        .field("Sun", &LightRays::Sun)
        .field("AlignWithSunDirection", &LightRays::AlignWithSunDirection)
        .field("GetColorFromSun", &LightRays::GetColorFromSun)
        .field("sunTag", &LightRays::sunTag);
    // Its Sun field is separate from the one in LightRays; each class needs its own set in the
    // scene.
    r.add<ParticlesAutoColor>("ParticlesAutoColor")
        .field("Sun", &ParticlesAutoColor::Sun)
        .field("_particleSys", &ParticlesAutoColor::_particleSys)
        .field("UseSunColor", &ParticlesAutoColor::UseSunColor);
    r.add<Clouds_Rotation>("Clouds_Rotation").field("Speed", &Clouds_Rotation::Speed);
}
} // namespace game
