// The notebook's pages, tabs and drawings, and the photo, note and demo objects.
#include "game/player/notebook.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {

// Taps on the notebook's buttons switch scene objects on and off to change its pages, tabs and
// drawings. The handlers do this through show, which skips a reference that names nothing, and
// button sounds go through play_on. The preferences link photos to notes: CameraFoto stores 1
// under its key, and HudoRasledovDD reads the ZapR keys when tab 3 is chosen.
void show(const engine::ObjectRef& o, const bool on) {
    if (engine::GameObject* g = o.get()) {
        g->set_active(on);
    }
}

// A button sound, once at volume 1 on the audio source of the `Sound` object.
void play_on(const engine::Component& self, const engine::ObjectRef& holder, const Clip& clip) {
    engine::GameObject* o = holder.get();
    engine::AudioSource* source = o ? o->get_component<engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        self.log().warnf("{}: {} field 'Sound' names no object with an AudioSource",
                         self.game_object().path(), self.type_name());
        return;
    }
    source->play_one_shot(clip.get(), 1.0f);
}

} // namespace

void BlocnotHudo::sound(const Clip& clip) const {
    play_on(*this, Sound, clip);
}

// Sets the same pages as BackMenu, but without its sound.
void BlocnotHudo::start() {
    show(Menu, true);
    show(Zametki, false);
    show(Rasledovanie, false);
    show(Options, false);
}

void BlocnotHudo::BackMenu() {
    show(Menu, true);
    show(Zametki, false);
    show(Rasledovanie, false);
    show(Options, false);
    sound(touchSound1);
}

void BlocnotHudo::GetZametki() {
    show(Zametki, true);
    show(Menu, false);
    show(Rasledovanie, false);
    show(Options, false);
    sound(touchSound);
}

void BlocnotHudo::GetRasledovanie() {
    show(Rasledovanie, true);
    // Hidden as well, so that it does not still show from an earlier visit to this section.
    show(Risunki, false);
    show(Menu, false);
    show(Zametki, false);
    show(Options, false);
    sound(touchSound);
}

void BlocnotHudo::GetOptions() {
    show(Options, true);
    show(Menu, false);
    show(Zametki, false);
    show(Rasledovanie, false);
    sound(touchSound);
}

void BlocnotHudo::SetMainMenu() {
    // The notebook's own pages keep their state.
    show(MainMenu, true);
    sound(touchSound);
}

// number counts from 1 and must lie in 1 to N, because it indexes ZamOK directly: 3 lights
// ZamOK[2] and puts the others out.
template <std::size_t N>
void TabHighlights<N>::light(const std::size_t number) const {
    for (std::size_t i = 0; i < N; ++i) {
        if (i + 1 != number) {
            show(ZamOK[i], false);
        }
    }
    show(ZamOK[number - 1], true);
}

void HudoRasledovDD::start() {
    for (std::size_t i = Zapiska.size(); i-- > 0;) {
        show(Zapiska[i], false);
    }
    // Tab 3, the one under which Z shows the notes, is left out and keeps the state the scene gave
    // it.
    for (const std::size_t n : {1u, 2u, 4u, 5u, 6u, 7u, 8u}) {
        show(tabs.ZamOK[n - 1], false);
    }
}

void HudoRasledovDD::Z(const int number) {
    play_on(*this, Sound, touchSound);
    tabs.light(static_cast<std::size_t>(number));
    if (number != 3) {
        return;
    }
    for (std::size_t i = 0; i < Zapiska.size(); ++i) {
        // The keys count from 1, so Zapiska[3] appears once ZapR4 holds 1. A note without its mark
        // is left as it is, hidden since start.
        if (prefs().get_int("ZapR" + std::to_string(i + 1)) == 1) {
            show(Zapiska[i], true);
        }
    }
}

void HudoRasledovDD::RIS(const int number) {
    play_on(*this, Sound, touchSound1);
    for (std::size_t i = 0; i < Risunok.size(); ++i) {
        if (i + 1 != static_cast<std::size_t>(number)) {
            show(Risunok[i], false);
        }
    }
    show(Risunok[static_cast<std::size_t>(number) - 1], true);
    // The drawing menu takes the place of Rasledovanie. CloseRis::TouchP swaps them back and
    // leaves the drawing itself active; the next call here hides it if another is chosen.
    show(RisunokMenu, true);
    show(Rasledovanie, false);
}

void Hudonotes::start() {
    for (const engine::ObjectRef& o : tabs.ZamOK) {
        show(o, false);
    }
}

void Hudonotes::Z(const int number) {
    play_on(*this, Sound, touchSound);
    tabs.light(static_cast<std::size_t>(number));
}

void CloseRis::TouchP() {
    play_on(*this, Sound, touchSound);
    show(Rasledovanie, true);
    show(RisunokMenu, false);
}

void CameraFoto::opendoor() {
    // dclosed turns false once the photo is taken, so later calls do nothing.
    if (!dclosed) {
        return;
    }
    if (engine::AudioSource* source = Camera.get()) {
        source->play_one_shot(openSound.get());
    }
    // Without a key the photo still shows, but no mark is stored for the notebook to find.
    if (Zapiska.empty()) {
        log().errorf("{}: CameraFoto field 'Zapiska' names no key to store the photo under",
                     game_object().path());
    } else {
        prefs().set_int(Zapiska, 1);
    }
    show(SMS, true);
    show(Photo01, true);
    dclosed = false;
    show(CameraOFF, false);
}

void CameraFoto::Protected() {
    // Once the photo is taken, this hides CameraOFF again if something has switched it on since.
    if (!dclosed) {
        show(CameraOFF, false);
    }
}

void Opisanie1Level1::opendoor() {
    // dclosed is used before it flips: true shows the object, and the next call hides it.
    show(Zapiska1, dclosed);
    dclosed = !dclosed;
}

void Demo::on_tap() {
    play_on(*this, Sound, touchSound);
    show(Buttn, false);
    show(OBJECT, true);
    show(OBJECT2, true);
}

// The body of light is in this file, so the tab counts used elsewhere must be instantiated here; a
// new count needs its own line.
template struct TabHighlights<7>;
template struct TabHighlights<8>;

} // namespace game
