// The headless run: a World with the platform and the scene set, driven by a play script, with
// every event the player would notice printed as one line with its game time.
#include "app/play.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include <fmt/format.h>

#include "app/commands.hpp"
#include "app/script.hpp"
#include "app/session.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/check.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/systems.hpp"
#include "game/register.hpp"
#include "game/shell/fade_in_out.hpp"
#include "kits/fpc/damage_handler.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// Runs a scene set under a play script and prints what happens. `play` reads and parses the script
// first, chooses the preferences file, builds the world, hooks up the watchers and then loads the
// first scene and runs the commands one by one. The watchers all write through one `Session`,
// which stamps each line with the game time. Cleanup rests on local objects destroyed in reverse
// order, so the order of the declarations in `play` matters. `check` builds no world of its own
// and only lists the problems found in a scene set.
const char* level_name(const engine::LogLevel level) {
    return level == engine::LogLevel::error     ? "error"
           : level == engine::LogLevel::warning ? "warning"
                                                : "info";
}

// The components whose switch the log shows: what the player sees, hears or can touch.
bool switch_shown(const engine::Component& c) {
    // A cast succeeds for derived classes too, so a subclass of one of these is shown without
    // being listed here.
    return dynamic_cast<const engine::Collider*>(&c) || dynamic_cast<const engine::Camera*>(&c) ||
           dynamic_cast<const engine::Light*>(&c) ||
           dynamic_cast<const engine::MeshRenderer*>(&c) ||
           dynamic_cast<const engine::LineRenderer*>(&c) ||
           dynamic_cast<const engine::AudioSource*>(&c);
}

// The game's process-wide watchers, set for one run and unset however it ends.
class StaticWatchers {
public:
    // The callbacks hold a reference to the session but live in static members, so this object
    // must be destroyed before the session is.
    explicit StaticWatchers(Session& s) {
        game::Watched<int>::observer = [&s](const char* field, const float value) {
            s.print(fmt::format("fade {} = {}", field, value));
        };
        // Integer and float fields share one callback and so print in the same form. This has to
        // come after the assignment above, which it reads.
        game::Watched<float>::observer = game::Watched<int>::observer;
        game::FadeInOut::arrival_observer = [&s](const bool black) {
            s.print(black ? "fade black" : "fade clear");
        };
        kits::DamageWatch::damaged = [&s](const engine::GameObject& o, const float amount,
                                          const float health) {
            s.print(fmt::format("damage {} on {} health {}", amount, o.path(), health));
        };
        kits::DamageWatch::died = [&s](const engine::GameObject& o) {
            s.print("death " + o.path());
        };
    }
    ~StaticWatchers() {
        game::Watched<int>::observer = nullptr;
        game::Watched<float>::observer = nullptr;
        game::FadeInOut::arrival_observer = nullptr;
        kits::DamageWatch::damaged = nullptr;
        kits::DamageWatch::died = nullptr;
    }
    // A second copy would clear the callbacks in its destructor while the first still counted on
    // them.
    StaticWatchers(const StaticWatchers&) = delete;
    StaticWatchers& operator=(const StaticWatchers&) = delete;
};

void watch(Session& s, engine::World& world, engine::SceneManager& scenes) {
    scenes.set_on_load_requested([&s](const std::string& name, const bool background) {
        s.print("load " + name + (background ? " (background)" : ""));
    });
    scenes.set_on_switched([&s](const std::string& name) { s.print("scene " + name); });
    world.prefs().set_observer([&s](const std::string& key, const std::string& value) {
        // The store shows a deletion as <deleted>, a string value always in quotes.
        s.print(value == "<deleted>" ? "pref " + key + " deleted" : "pref " + key + " = " + value);
    });
    world.set_activation_observer(
        [&s](engine::GameObject& o, const bool on) { s.print((on ? "on " : "off ") + o.path()); });
    world.set_destroy_observer([&s](engine::GameObject& o) { s.print("destroy " + o.path()); });
    world.set_enabled_observer([&s](engine::Component& c, const bool on) {
        if (switch_shown(c)) {
            s.print(fmt::format("{} {} {}", on ? "enable" : "disable", c.game_object().path(),
                                c.type_name()));
        }
    });
    world.set_time_scale_observer([&s](const double scale) {
        // Printed as a float to keep the digits short: 0.3 stored as a float and widened to double
        // would otherwise print as 0.30000001192092896.
        s.print(fmt::format("set timeScale = {}", static_cast<float>(scale)));
    });
    engine::AudioSystem& audio = engine::audio(world);
    audio.on_play().connect([&s](const engine::AudioPlay& p) {
        s.print(fmt::format("sound {}{} volume {} pitch {}", p.clip,
                            p.source.empty() ? "" : " on " + p.source, p.volume, p.pitch));
        // Kept on the session as well as printed, so that a play's details can be read later
        // without going back to the log text.
        s.sounds.push_back(p);
    });
    audio.on_pitch().connect([&s](const engine::PitchWrite& w) {
        s.print(fmt::format("pitch {} = {}", w.source, w.pitch));
    });
    engine::render(world).on_setting().connect(
        [&s](const engine::SettingWrite& w) { s.print("set " + w.name + " = " + w.value); });
    engine::render(world).on_movie().connect(
        [&s](const engine::MovieRequest& m) { s.print("movie " + m.movie); });
}

// Shuts the game down, then stops the world's watchers, which print to the run's log.
struct ShutdownFirst {
    engine::World& world;
    ~ShutdownFirst() {
        // The shutdown comes first, with the observers still set, so that what it destroys or
        // switches off is still logged. They are cleared afterwards because the world outlives the
        // session they print to. `play` also calls `shutdown` itself before its last line, so on a
        // normal run this is the second call and `shutdown` has to allow that.
        world.shutdown();
        world.log().set_observer(nullptr);
        world.prefs().set_observer(nullptr);
        world.set_activation_observer(nullptr);
        world.set_destroy_observer(nullptr);
        world.set_enabled_observer(nullptr);
        world.set_time_scale_observer(nullptr);
    }
};

// A fresh temporary copy of a script's own store, removed when the run ends.
class TemporaryStore {
public:
    explicit TemporaryStore(const fs::path& original) {
        // `mkdtemp` writes the unique name over the six X's in place, which is why it needs a
        // modifiable string. After the call `pattern` holds the folder's real path.
        std::string pattern = (fs::temp_directory_path() / "lowlight-play-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder for the store " +
                                     original.string());
        }
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
        fs::copy_file(original, file_);
    }
    ~TemporaryStore() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program; a folder that cannot be removed is left behind silently.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    const fs::path& file() const { return file_; }

private:
    fs::path dir_;
    fs::path file_;
};

// The script, read whole before the game starts. Status 2 with the reason on a bad one.
int read_script(const PlayOptions& options, ParsedScript& script, std::ostream& err) {
    // Declared outside the branch because `in` may point to it until the function returns.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.script != "-") {
        std::error_code ec;
        // On some platforms a directory opens as a stream without complaint and fails only when
        // read, so it is ruled out first. A path that does not exist gives false here and is
        // reported by the open below.
        if (fs::is_directory(options.script, ec)) {
            err << "lowlight: " << options.script << " is a directory, not a script\n";
            return 2;
        }
        file.open(options.script);
        if (!file) {
            err << "lowlight: cannot read script " << options.script << "\n";
            return 2;
        }
        in = &file;
    }
    script = parse_script(*in);
    if (!script.error.empty()) {
        err << "lowlight: " << options.script << ": " << script.error << "\n";
        return 2;
    }
    // `parse_script` stops at the end of the input and at a read error alike. Without this test, a
    // script cut short by a read error would run as if it were complete.
    if (in->bad()) {
        err << "lowlight: cannot read script " << options.script << "\n";
        return 2;
    }
    return 0;
}

} // namespace

std::optional<fs::path> store_beside(const std::string& script) {
    if (script.empty() || script == "-") {
        return std::nullopt;
    }
    fs::path store(script);
    // Only the last extension is replaced: "runs/intro.txt" gives "runs/intro.prefs.json", and
    // "intro.v2.txt" gives "intro.v2.prefs.json".
    store.replace_extension(".prefs.json");
    std::error_code ec;
    if (fs::is_regular_file(store, ec)) {
        return store;
    }
    return std::nullopt;
}

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (options.until && !(*options.until >= 0.0 && *options.until <= k_max_script_seconds)) {
        err << fmt::format("lowlight: --until must be from 0 to {} seconds (a year of game time)\n",
                           k_max_script_seconds);
        return 2;
    }
    ParsedScript script;
    if (const int status = read_script(options, script, err); status != 0) {
        return status;
    }

    // Declared before the world so that it is destroyed after it: the temporary folder must still
    // be there while the world shuts down. It stays empty when a store was given or the script has
    // none of its own.
    std::optional<TemporaryStore> fresh;
    fs::path prefs = options.prefs;
    if (prefs.empty()) {
        if (const std::optional<fs::path> own = store_beside(options.script)) {
            fresh.emplace(*own);
            prefs = fresh->file();
        } else {
            prefs = engine::Preferences::default_path();
        }
    }

    engine::Registry registry;
    game::register_everything(registry);
    registry.reset_statics();

    engine::WorldSettings settings;
    settings.prefs_path = prefs;
    settings.seed = options.seed;
    if (!options.realtime) {
        settings.wall_clock_start = k_headless_clock_start;
    }
    engine::World world(registry, settings);
    engine::install_systems(world);
    engine::SceneManager& scenes = engine::SceneManager::install(world, options.scenes);
    if (!scenes.setup_errors().empty()) {
        for (const auto& e : scenes.setup_errors()) {
            err << "lowlight: " << e << "\n";
        }
        return 1;
    }
    // From here the order of declarations is the order of cleanup reversed: `shutdown_first` goes
    // first, then the static watchers, then `errors` and the session, and the world after them.
    // Moving one of these lines could leave a callback pointing at a destroyed object.
    Session session(options, out, err, world, scenes);
    std::vector<std::string> errors; // kept for stderr should the first scene not load
    const StaticWatchers watchers(session);
    // However the run ends, the game shuts down while the log it prints to still stands.
    const ShutdownFirst shutdown_first{world};
    // These lines were logged before an observer was set, so they are replayed here; the observer
    // set next takes over from the following line on.
    for (const auto& line : world.log().lines()) { // the store's problems at start-up
        session.print(fmt::format("{}: {}", level_name(line.level), line.text));
    }
    world.log().set_observer([&](const engine::LogLine& line) {
        session.print(fmt::format("{}: {}", level_name(line.level), line.text));
        if (line.level == engine::LogLevel::error) {
            errors.push_back(line.text);
        }
    });
    watch(session, world, scenes);
    // Called after the watchers are set, so what the caller changes in the world appears in the
    // log as well.
    if (options.on_world) {
        options.on_world(world);
    }

    // Errors go to the log as they happen. They are repeated on the error stream only when the
    // first scene fails, so that the cause stands beside the failure.
    if (!scenes.start()) {
        for (const std::string& e : errors) {
            err << "lowlight: " << e << "\n";
        }
        err << "lowlight: the first scene could not be loaded\n";
        return 1;
    }
    errors.clear();

    for (const ScriptCommand& cmd : script.commands) {
        // The quit test comes first, so a command does not run after an earlier one has led the
        // game to quit. `Flow::stop` ends the script at once, as `Session::fail` does for a failed
        // expectation.
        if (world.quit_requested() || cmd.spec->run(session, cmd) == Flow::stop) {
            break;
        }
    }
    // After a failed expectation the run ends where it stands. Otherwise it plays on to the
    // --until time, if one was given; after a quit this runs no more frames.
    if (session.status() == 0) {
        session.run_out();
    }
    // Shut down here rather than leaving it to `shutdown_first`, so that the lines the shutdown
    // prints come before the closing "end in" line.
    world.shutdown();
    session.print("end in " + scenes.active_scene_name());
    return session.status();
}

int check(const fs::path& scenes, std::ostream& out) {
    engine::Registry registry;
    game::register_everything(registry);
    const std::vector<std::string> problems = engine::check_scene_set(scenes, registry);
    for (const auto& p : problems) {
        out << p << "\n";
    }
    if (problems.empty()) {
        out << "scene set " << scenes.string() << " is sound\n";
        return 0;
    }
    return 1;
}

} // namespace app
