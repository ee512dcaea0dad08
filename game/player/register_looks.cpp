// Registers this part of the game's classes under the names scene data uses.
#include <string>
#include <utility>

#include "engine/audio/audio.hpp"
#include "engine/core/registry.hpp"
#include "engine/gui/canvas.hpp"
#include "game/player/look.hpp"
#include "game/player/lookable_item.hpp"
#include "game/player/notebook.hpp"
#include "game/player/player_effects.hpp"
#include "game/register.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/hud.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/player_event_handler.hpp"

namespace game {

namespace {

// Fields `<prefix>1` to `<prefix>N` of an array of objects.
template <class T, std::size_t N>
void numbered(engine::ClassBuilder<T>& b, const std::string& prefix,
              std::array<engine::ObjectRef, N>& (*slots)(T&)) {
    // Slots count from 0 and names from 1: with the prefix "ZamOK" and N of 8, slot 0 is ZamOK1
    // and slot 7 is ZamOK8. Both lambdas capture `i` and the accessor by value, so each field
    // keeps its own slot after the loop ends.
    for (std::size_t i = 0; i < N; ++i) {
        b.field_with(
            prefix + std::to_string(i + 1), "object reference",
            [slots, i](T& self, const nlohmann::json& j, engine::FieldContext& ctx) {
                // The accessor picks the array out of the instance being filled, so one function
                // serves both loading and copying, and an array nested in another member works as
                // well as a direct one.
                slots(self)[i] = engine::FieldTraits<engine::ObjectRef>::from_json(j, ctx);
            },
            [slots, i](const T& from, T& to, const engine::CopyMap& map) {
                // The accessor hands the array out for writing; the original is only read.
                slots(to)[i] = map.copied(slots(const_cast<T&>(from))[i]);
            });
    }
}

// The sequence starts at 0 and the handlers at 1, so a sequence of 8 gives Z1 to Z8, each bound to
// the matching instance of Zn. The comma fold adds them in rising order, and the word `template`
// before Zn is required because T is still unknown when this is parsed.
template <class T, int... N>
void tab_handlers(engine::ClassBuilder<T>& b, std::integer_sequence<int, N...>) {
    (b.handler("Z" + std::to_string(N + 1), &T::template Zn<N + 1>), ...);
}

// The strings are the names scene data is matched against, so they have to stay as they are even
// when a C++ member is renamed. Fields bind data members and handlers bind methods. HudoRasledovDD
// and Hudonotes go through the numbered helpers for their arrays; the other classes here name each
// member directly.
void register_notebook(engine::Registry& r) {
    r.add<BlocnotHudo>("BlocnotHudo")
        .field("Menu", &BlocnotHudo::Menu)
        .field("Zametki", &BlocnotHudo::Zametki)
        .field("Rasledovanie", &BlocnotHudo::Rasledovanie)
        .field("Options", &BlocnotHudo::Options)
        .field("Risunki", &BlocnotHudo::Risunki)
        .field("MainMenu", &BlocnotHudo::MainMenu)
        .field("touchSound", &BlocnotHudo::touchSound)
        .field("touchSound1", &BlocnotHudo::touchSound1)
        .field("touchSound2", &BlocnotHudo::touchSound2)
        .field("Sound", &BlocnotHudo::Sound)
        .handler("BackMenu", &BlocnotHudo::BackMenu)
        .handler("GetZametki", &BlocnotHudo::GetZametki)
        .handler("GetRasledovanie", &BlocnotHudo::GetRasledovanie)
        .handler("GetOptions", &BlocnotHudo::GetOptions)
        .handler("SetLow", &BlocnotHudo::SetLow)
        .handler("SetMedium", &BlocnotHudo::SetMedium)
        .handler("SetHigh", &BlocnotHudo::SetHigh)
        .handler("SetUltra", &BlocnotHudo::SetUltra)
        .handler("SetMainMenu", &BlocnotHudo::SetMainMenu);

    auto dd = r.add<HudoRasledovDD>("HudoRasledovDD");
    // A pointer to member cannot name one element of an array inside `tabs`, so a lambda returns
    // the whole array. `auto&` matters: a plain `auto` would return a copy, and the lambda would
    // no longer convert to the accessor's type. The template arguments are written out because a
    // lambda is not converted while arguments are being deduced, and the 8 must equal the array's
    // length or this does not compile.
    numbered<HudoRasledovDD, 8>(
        dd, "ZamOK", [](HudoRasledovDD & s) -> auto& { return s.tabs.ZamOK; });
    numbered<HudoRasledovDD, 6>(
        dd, "Zapiska", [](HudoRasledovDD & s) -> auto& { return s.Zapiska; });
    numbered<HudoRasledovDD, 6>(
        dd, "Risunok", [](HudoRasledovDD & s) -> auto& { return s.Risunok; });
    dd.field("RisunokMenu", &HudoRasledovDD::RisunokMenu)
        .field("Rasledovanie", &HudoRasledovDD::Rasledovanie)
        .field("touchSound", &HudoRasledovDD::touchSound)
        .field("touchSound1", &HudoRasledovDD::touchSound1)
        .field("Sound", &HudoRasledovDD::Sound);
    tab_handlers(dd, std::make_integer_sequence<int, 8>());
    // RISn takes its number as a template argument, so each name is bound to a function of its
    // own; the numbers 1 to 6 run level with the six Risunok fields.
    dd.handler("RIS1", &HudoRasledovDD::RISn<1>)
        .handler("RIS2", &HudoRasledovDD::RISn<2>)
        .handler("RIS3", &HudoRasledovDD::RISn<3>)
        .handler("RIS4", &HudoRasledovDD::RISn<4>)
        .handler("RIS5", &HudoRasledovDD::RISn<5>)
        .handler("RIS6", &HudoRasledovDD::RISn<6>);

    // The same ZamOK and Z names as in HudoRasledovDD, but seven of each. The count given to
    // numbered() and the length of the sequence are separate literals, so a change to one has to
    // be made to the other to keep the two sets level.
    auto notes = r.add<Hudonotes>("Hudonotes");
    numbered<Hudonotes, 7>(
        notes, "ZamOK", [](Hudonotes & s) -> auto& { return s.tabs.ZamOK; });
    notes.field("touchSound", &Hudonotes::touchSound).field("Sound", &Hudonotes::Sound);
    tab_handlers(notes, std::make_integer_sequence<int, 7>());

    r.add<CloseRis>("CloseRis")
        .field("Rasledovanie", &CloseRis::Rasledovanie)
        .field("RisunokMenu", &CloseRis::RisunokMenu)
        .field("touchSound", &CloseRis::touchSound)
        .field("Sound", &CloseRis::Sound)
        .handler("TouchP", &CloseRis::TouchP);
    r.add<CameraFoto>("CameraFoto")
        .field("CameraOFF", &CameraFoto::CameraOFF)
        .field("Photo01", &CameraFoto::Photo01)
        .field("SMS", &CameraFoto::SMS)
        .field("Camera", &CameraFoto::Camera)
        .field("openSound", &CameraFoto::openSound)
        .field("Zapiska", &CameraFoto::Zapiska)
        .field("dclosed", &CameraFoto::dclosed)
        .handler("opendoor", &CameraFoto::opendoor)
        .handler("Protected", &CameraFoto::Protected);
    r.add<Opisanie1Level1>("Opisanie1Level1")
        .field("Zapiska1", &Opisanie1Level1::Zapiska1)
        .field("dclosed", &Opisanie1Level1::dclosed)
        .handler("opendoor", &Opisanie1Level1::opendoor);
    r.add<Demo>("Demo")
        .field("Buttn", &Demo::Buttn)
        .field("OBJECT", &Demo::OBJECT)
        .field("OBJECT2", &Demo::OBJECT2)
        .field("touchSound", &Demo::touchSound)
        .field("Sound", &Demo::Sound);
}

void register_effects(engine::Registry& r) {
    r.add<FPFreezePlayer>("FPFreezePlayer")
        .field("hideHUD", &FPFreezePlayer::hideHUD)
        .field("freezeDuringConversations", &FPFreezePlayer::freezeDuringConversations)
        .field("fpController", &FPFreezePlayer::fpController)
        .field("fpCamera", &FPFreezePlayer::fpCamera)
        .field("fpPlayerEventHandler", &FPFreezePlayer::fpPlayerEventHandler)
        .field("fpInput", &FPFreezePlayer::fpInput)
        .field("fpHUD", &FPFreezePlayer::fpHUD)
        .field("fpCrosshair", &FPFreezePlayer::fpCrosshair)
        .handler("Freeze", &FPFreezePlayer::Freeze)
        .handler("Unfreeze", &FPFreezePlayer::Unfreeze)
        .handler("OnConversationStart", &FPFreezePlayer::OnConversationStart)
        .handler("OnConversationEnd", &FPFreezePlayer::OnConversationEnd);
    r.add<CameraSnake>("CameraSnake")
        .field("PlayerCamera", &CameraSnake::PlayerCamera)
        .handler("StartSN", &CameraSnake::StartSN)
        .handler("StopSN", &CameraSnake::StopSN);
    r.add<CameraShake>("CameraShake")
        .field("bigRadius", &CameraShake::bigRadius)
        .field("bigSpeed", &CameraShake::bigSpeed)
        .field("smallRadius", &CameraShake::smallRadius)
        .field("smallSpeed", &CameraShake::smallSpeed);
    r.add<FootStepSound>("FootStepSound")
        .field("RayGo", &FootStepSound::RayGo)
        .field("clipsMetal", &FootStepSound::clipsMetal)
        .field("clipsTree", &FootStepSound::clipsTree)
        .field("clipsGrass", &FootStepSound::clipsGrass)
        .field("clipsDirt", &FootStepSound::clipsDirt)
        .field("clipsWater", &FootStepSound::clipsWater)
        .field("dist", &FootStepSound::dist)
        .field("AS", &FootStepSound::AS)
        .field("PitchWalk", &FootStepSound::PitchWalk)
        .field("PitchRun", &FootStepSound::PitchRun);
    r.add<Shake>("Shake")
        .field("view", &Shake::view)
        .field("measuredPeriod", &Shake::measuredPeriod)
        .field("accelerationThreshold", &Shake::accelerationThreshold)
        .handler("ResetCounter", &Shake::ResetCounter);
    // Static members belong to the class and outlive its instances, so filling in fields does not
    // restore them; this hands the registry a function that does. Without it, values left by an
    // earlier run could carry over into a later one.
    r.add_static_reset(&Shake::reset_statics);
}

} // namespace

// Entry point for this group: the look classes are registered here, then the effects and the
// notebook through their helpers. register_game() calls it, and under register_everything() the
// engine and the kits have been registered by then.
void register_looks(engine::Registry& r) {
    r.add<InteractiveItem>("InteractiveItem")
        .field("selfDestroy", &InteractiveItem::selfDestroy)
        .field("actionType", &InteractiveItem::actionType)
        .field("activateDistance", &InteractiveItem::activateDistance)
        .field("deactivateTime", &InteractiveItem::deactivateTime)
        .field("m_Collider", &InteractiveItem::m_Collider)
        .field("enable", &InteractiveItem::enable)
        .field("disable", &InteractiveItem::disable);
    r.add<Look>("Look")
        .field("m_camera", &Look::m_camera)
        .field("updateTime", &Look::updateTime)
        .field("distanceOfSight", &Look::distanceOfSight);
    // `Look` has static state just as `Shake` does and needs a reset of its own.
    r.add_static_reset(&Look::reset_statics);

    auto lookable = r.add<LookableItem>("LookableItem");
    // When the class is not found, LookableItem is registered with its own members only and
    // nothing here reports it. To inherit, FPInteractable has to be in the registry already, so
    // moving this ahead of its registration would quietly drop the inherited members.
    if (const engine::ClassInfo* base = r.find("FPInteractable")) {
        lookable.inherit(*base);
    }
    lookable.field("onStartGrab", &LookableItem::onStartGrab)
        .field("onGrabbed", &LookableItem::onGrabbed)
        .field("onStartPutAway", &LookableItem::onStartPutAway)
        .field("onPutAway", &LookableItem::onPutAway)
        .field("pivot", &LookableItem::pivot)
        .field("fetchSpeed", &LookableItem::fetchSpeed)
        .field("lookSpeed", &LookableItem::lookSpeed)
        .field("lookLayer", &LookableItem::lookLayer)
        .field("OnGrabText", &LookableItem::OnGrabText)
        .field("GrabStateCrosshair", &LookableItem::GrabStateCrosshair)
        .field("lookPosition", &LookableItem::lookPosition)
        .field("lookRotation", &LookableItem::lookRotation)
        .field("SoundsPitch", &LookableItem::SoundsPitch)
        .field("GrabSounds", &LookableItem::GrabSounds)
        .field("DropSounds", &LookableItem::DropSounds)
        .handler("OnStop_SetWeapon", &LookableItem::OnStop_SetWeapon);

    register_effects(r);
    register_notebook(r);
}

} // namespace game
