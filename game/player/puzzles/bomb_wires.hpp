// The time-bomb puzzle: a bomb with coloured wires, a countdown display and a beeper, seen
// through its own camera. The player points at a wire and holds "Fire1" for `wireCutTime` to cut
// it: the winning colour defuses the bomb and opens the lock container on `lockParent`; the
// fatal colour, the countdown running out, or orbiting the bomb ("Fire3" with "Mouse X/Y") too
// fast for too long sets it off and sends the container's fail list; the timer colour speeds the
// countdown up. The puzzle hides the player when it starts and destroys itself when it ends.
//
// The pointer is touch 0: with no finger on the screen nothing is pointed at. A wire's colour is
// the "_Color" of its renderer's own material (and of its cut ends'); a highlight draws the
// highlighted renderer with the shader "Self-Illumin/Diffuse" from the asset table, and the
// puzzle's own renderer's shader gives it back. An object without a renderer shows neither.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace game {

class LHbombLockTest final : public engine::Component {
public:
    std::vector<engine::ObjectRef> wires;
    std::vector<engine::Color> wireColors;
    int winWiresCount = 1;
    int failWiresCount = 1;
    int timerWiresCount = 1;
    int cutsToWin = 1;
    int cutsToFail = 1;
    float timeLeft = 99.0f;
    float timerSpeed = 1.0f;
    float timerSpeedChange = 1.1f;
    float rotateSpeed = 300.0f;
    float rotateFailSpeed = 3.0f;
    float rotateFailTime = 1.0f;
    float wireCutTime = 1.0f;
    std::string cutterAnimation = "SnipSnip";
    engine::ObjectRef cameraObject;
    engine::ObjectRef cutterObject;
    engine::ObjectRef timerObject;
    engine::ObjectRef beeperObject;
    engine::ObjectRef lockParent;
    engine::ObjectRef activator;
    engine::AssetRef<engine::AudioClip> soundCut;
    engine::AssetRef<engine::AudioClip> soundBeep;
    engine::AssetRef<engine::AudioClip> soundFail;
    engine::AssetRef<engine::AudioClip> soundUnlock;
    std::string requiredTool = "bomb defusal set";

    engine::ObjectRef currentWire;
    bool isCuttingWire = false;
    float wireCutTimeCount = 0.0f;
    float beeperCount = 1.0f;
    int minutes = 0;
    int seconds = 0;
    bool success = false;
    bool failure = false;
    const engine::Shader* highlightShader = nullptr;
    const engine::Shader* tempShader = nullptr;
    engine::Transform* thisTransform = nullptr;

    void start() override;
    void update() override;
    void on_gui() override;

    void StartCutting();
    engine::Routine StopCutting(float delay);
    engine::Routine HighlightObject(engine::ObjectRef target, float beepTime);
    engine::Routine MoveTo(engine::ObjectRef movedObject, glm::vec3 targetPosition, float moveTime);
    engine::Routine Unlock();
    engine::Routine Fail();
    void Exit();
    void RandomizeBuiltinArray(std::vector<engine::ObjectRef>& array);
    void RandomizeBuiltinArrayColor(std::vector<engine::Color>& array);

    // The display's text for a time: minutes, seconds and tenths ("01:39:0").
    static std::string countdown_text(float time_left);

private:
    void run_bomb();
    void orbit();
    void point();
    void cut_wire(engine::GameObject& wire);
    engine::AudioSource* source() const;
    void play_once(const engine::AssetRef<engine::AudioClip>& clip) const;
    void show_timer(const std::string& text) const;
    // The object's renderer drawn with the shader; without a shader to give back (the puzzle
    // has no renderer), with its own material's shader.
    void draw_with(const engine::ObjectRef& target, const engine::Shader* shader) const;
};

} // namespace game
