// The chapters' on-screen story captions: a chapter's opening captions, two runs of story
// captions (one swapping characters in time with its lines) and a one-line voice-over caption.
// Each acts once, when its object first becomes active.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/level/subtitle_sequence.hpp"

namespace game {

// The opening captions: three lines, the phone shown during the second, then the player is
// unfrozen and the logo shows 17.5 s after the start.
class TextStart final : public SubtitleSequence {
public:
    TextStart() : SubtitleSequence(subtitle_row("TextStart")) {}

    engine::ObjectRef Telefon;
    engine::ObjectRef UnFreez;
    engine::ObjectRef StartLogo;

protected:
    engine::Routine run() override;
    void warn_about_host() override;
};

// Nine story lines.
class IIL4 final : public SubtitleSequence {
public:
    IIL4() : SubtitleSequence(subtitle_row("IIL4")) {}

protected:
    engine::Routine run() override;
};

// Six story lines; the characters change while the fifth is shown. The characters shown stay
// after the captions end.
class IIL6 final : public SubtitleSequence {
public:
    IIL6() : SubtitleSequence(subtitle_row("IIL6")) {}

    engine::ObjectRef Max1;
    engine::ObjectRef Max2;
    engine::ObjectRef Smert;
    engine::ObjectRef Quessa1;
    engine::ObjectRef Quessa2;

protected:
    engine::Routine run() override;
    void warn_about_host() override;
};

// The voice-over caption: shown when its object starts.
class TXTLevel2 final : public engine::Component {
public:
    engine::ObjectRef AudioText1;

    void start() override;
};

} // namespace game
