// The notebook on the player's HUD: a menu page leading to the notes, investigation and
// options pages, tabs that light their own highlight, the list of notes found so far (read from
// the stored ZapR1 to ZapR6), full-page drawings with their back button, and three small
// chapter objects: a photo the camcorder takes once, a note whose description opens and closes,
// and a demo button that reveals two objects. Every button sound plays once on the `Sound`
// object's audio source.
#pragma once

#include <array>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
class AudioSource;
}

namespace game {

using Clip = engine::AssetRef<engine::AudioClip>;

class BlocnotHudo : public engine::Component {
public:
    engine::ObjectRef Menu, Zametki, Rasledovanie, Options, Risunki, MainMenu;
    Clip touchSound, touchSound1, touchSound2;
    engine::ObjectRef Sound;

    void start() override;
    void BackMenu();
    void GetZametki();
    void GetRasledovanie();
    void GetOptions();
    void SetLow() { sound(touchSound2); }
    void SetMedium() { sound(touchSound2); }
    void SetHigh() { sound(touchSound2); }
    void SetUltra() { sound(touchSound2); }
    void SetMainMenu();

private:
    void sound(const Clip& clip) const;
};

// A row of tabs, each lighting its own highlight and putting out the others.
template <std::size_t N>
struct TabHighlights {
    std::array<engine::ObjectRef, N> ZamOK;
    void light(std::size_t number) const;
};

class HudoRasledovDD : public engine::Component {
public:
    TabHighlights<8> tabs;
    std::array<engine::ObjectRef, 6> Zapiska;
    std::array<engine::ObjectRef, 6> Risunok;
    engine::ObjectRef RisunokMenu, Rasledovanie;
    Clip touchSound, touchSound1;
    engine::ObjectRef Sound;

    void start() override;
    // Tab `number` (1 to 8); tab 3 also lists the notes found.
    void Z(int number);
    // Drawing `number` (1 to 6) on the full page.
    void RIS(int number);
    template <int N>
    void Zn() {
        Z(N);
    }
    template <int N>
    void RISn() {
        RIS(N);
    }
};

class Hudonotes : public engine::Component {
public:
    TabHighlights<7> tabs;
    Clip touchSound;
    engine::ObjectRef Sound;

    void start() override;
    void Z(int number);
    template <int N>
    void Zn() {
        Z(N);
    }
};

class CloseRis : public engine::Component {
public:
    engine::ObjectRef Rasledovanie, RisunokMenu;
    Clip touchSound;
    engine::ObjectRef Sound;

    void TouchP();
};

class CameraFoto : public engine::Component {
public:
    engine::ObjectRef CameraOFF, Photo01, SMS;
    engine::Ref<engine::AudioSource> Camera;
    Clip openSound;
    std::string Zapiska;
    bool dclosed = true;

    void opendoor();
    void Protected();
};

class Opisanie1Level1 : public engine::Component {
public:
    engine::ObjectRef Zapiska1;
    bool dclosed = true;

    void opendoor();
};

class Demo : public engine::Component {
public:
    engine::ObjectRef Buttn, OBJECT, OBJECT2;
    Clip touchSound;
    engine::ObjectRef Sound;

    void on_tap() override;
};

} // namespace game
