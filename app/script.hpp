// The play script: one command a line, driving a headless run.
//
//   wait SECONDS            run the game for that much game time
//   tap PATH                tap an object of the current scene by its path
//   tapat X Y               tap the screen at a pixel (a ray from the camera)
//   touch X Y               a touch that begins and ends at a pixel
//   key NAME                press and release a key ("W", "LeftShift", "Escape")
//   back                    the back key
//   shake                   shake the device
//   quit                    quit the game
//   expect scene NAME       the current scene is NAME
//   expect active PATH      the object at PATH is active in the hierarchy
//   expect inactive PATH    the object at PATH exists and is inactive
//   expect pref KEY VALUE   the stored preference equals VALUE
//   expect sound CLIP       the clip has been started since the last expect sound
//   expect health [below|above] VALUE   the player's health (the object tagged "Player")
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;
    std::string verb;              // "wait", "tap", "expect", ...
    std::vector<std::string> args; // the rest of the line; for paths, one argument
    double seconds = 0.0;
    float x = 0.0f;
    float y = 0.0f;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." when the script is malformed
};

ParsedScript parse_script(std::istream& in);

} // namespace app
