// The headless run: a World with the platform and the scene set, driven by a play script, with
// every event the player would notice printed as one line with its game time.
#include "app/play.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "app/script.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/check.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/systems.hpp"
#include "game/register.hpp"
#include "game/shell/fade_in_out.hpp"
#include "kits/fpc/damage_handler.hpp"

namespace app {

namespace {

std::string stamp(const engine::World& world) {
    return fmt::format("[{:8.3f}]", world.time().time());
}

// An object by its path in the current scene, active or not.
engine::GameObject* find_any(engine::World& world, const std::string& path) {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (engine::GameObject* root : world.roots()) {
        if (root->name() != head) {
            continue;
        }
        if (slash == std::string::npos) {
            return root;
        }
        if (engine::GameObject* o = root->find_child(path.substr(slash + 1))) {
            return o;
        }
    }
    return nullptr;
}

std::string pref_value(engine::Preferences& prefs, const std::string& key) {
    // The store keeps types apart; show whichever the key holds.
    if (!prefs.has(key)) {
        return "0";
    }
    const std::string s = prefs.get_string(key, "\x01");
    if (s != "\x01") {
        return s;
    }
    const int i = prefs.get_int(key, INT32_MIN);
    if (i != INT32_MIN) {
        return std::to_string(i);
    }
    return fmt::format("{}", prefs.get_float(key));
}

bool same_pref(const std::string& have, const std::string& want) {
    if (have == want) {
        return true;
    }
    try {
        return std::stod(have) == std::stod(want);
    } catch (...) {
        return false;
    }
}

} // namespace

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    std::ifstream file;
    std::istream* script_in = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            err << "lowlight: cannot read script " << options.script << "\n";
            return 1;
        }
        script_in = &file;
    }
    const ParsedScript script = parse_script(*script_in);
    if (!script.error.empty()) {
        err << "lowlight: " << options.script << ": " << script.error << "\n";
        return 1;
    }

    engine::Registry registry;
    game::register_everything(registry);
    registry.reset_statics();

    engine::WorldSettings settings;
    settings.prefs_path = options.prefs;
    settings.seed = options.seed;
    engine::World world(registry, settings);
    for (const auto& line : world.log().lines()) { // preferences problems at start-up
        out << stamp(world) << " " << line.text << "\n";
    }
    world.log().set_observer([&](const engine::LogLine& line) {
        const char* level = line.level == engine::LogLevel::error     ? "error"
                            : line.level == engine::LogLevel::warning ? "warning"
                                                                      : "info";
        out << stamp(world) << " " << level << ": " << line.text << "\n";
    });
    engine::install_systems(world);
    engine::SceneManager& scenes = engine::SceneManager::install(world, options.scenes);
    if (!scenes.setup_errors().empty()) {
        for (const auto& e : scenes.setup_errors()) {
            err << "lowlight: " << e << "\n";
        }
        return 1;
    }

    scenes.set_on_load_requested([&](const std::string& name, const bool background) {
        out << stamp(world) << " load " << name << (background ? " (background)" : "") << "\n";
    });
    scenes.set_on_switched(
        [&](const std::string& name) { out << stamp(world) << " scene " << name << "\n"; });
    world.prefs().set_observer([&](const std::string& key, const std::string& value) {
        out << stamp(world) << " pref " << key << " = " << value << "\n";
    });
    game::Watched<int>::observer = [&](const char* field, const float value) {
        out << stamp(world) << " fade " << field << " = " << value << "\n";
    };
    game::Watched<float>::observer = game::Watched<int>::observer;
    world.set_activation_observer([&](engine::GameObject& o, const bool on) {
        out << stamp(world) << " " << (on ? "on " : "off ") << o.path() << "\n";
    });
    std::vector<std::string> sounds_since_expect;
    engine::audio(world).on_play().connect([&](const engine::AudioPlay& p) {
        out << stamp(world) << " sound " << p.clip << (p.source.empty() ? "" : " on " + p.source)
            << "\n";
        sounds_since_expect.push_back(p.clip);
    });
    engine::render(world).on_setting().connect([&](const engine::SettingWrite& w) {
        out << stamp(world) << " set " << w.name << " = " << w.value << "\n";
    });
    engine::render(world).on_movie().connect([&](const engine::MovieRequest& m) {
        out << stamp(world) << " movie " << m.movie << "\n";
    });

    const auto cleanup = [&] {
        game::Watched<int>::observer = nullptr;
        game::Watched<float>::observer = nullptr;
    };
    if (!scenes.start()) {
        err << "lowlight: the first scene could not be loaded\n";
        cleanup();
        return 1;
    }

    const double frame = world.frame_step();
    auto next_tick = std::chrono::steady_clock::now();
    const auto run_for = [&](const double seconds) {
        const std::int64_t target = world.time().time_us + engine::seconds_to_us(seconds);
        while (world.time().time_us < target && !world.quit_requested()) {
            if (options.until && world.time().time() >= *options.until) {
                return false;
            }
            world.step_frame();
            if (options.realtime) {
                next_tick += std::chrono::microseconds(engine::seconds_to_us(world.frame_step()));
                std::this_thread::sleep_until(next_tick);
            }
        }
        return true;
    };
    (void)frame;

    engine::InputSystem& input = engine::input(world);
    int status = 0;
    for (const ScriptCommand& cmd : script.commands) {
        if (world.quit_requested()) {
            break;
        }
        const auto fail = [&](const std::string& why) {
            err << "lowlight: " << options.script << ": line " << cmd.line << ": " << why << "\n";
            out << stamp(world) << " expectation failed: " << why << "\n";
            status = 1;
        };
        if (cmd.verb == "wait") {
            if (!run_for(cmd.seconds)) {
                break;
            }
        } else if (cmd.verb == "tap") {
            engine::GameObject* o = find_any(world, cmd.args[0]);
            if (!o) {
                fail("no object " + cmd.args[0] + " to tap in " + scenes.active_scene_name());
                break;
            }
            out << stamp(world) << " tap " << cmd.args[0] << "\n";
            input.tap_object(*o);
            world.step_frame();
        } else if (cmd.verb == "tapat") {
            out << stamp(world) << " tap at " << cmd.x << " " << cmd.y << "\n";
            input.tap({cmd.x, cmd.y});
            world.step_frame();
        } else if (cmd.verb == "touch") {
            input.touch_began(0, {cmd.x, cmd.y});
            world.step_frame();
            input.touch_ended(0, {cmd.x, cmd.y});
            world.step_frame();
        } else if (cmd.verb == "key") {
            input.press_once(cmd.args[0]);
            world.step_frame();
        } else if (cmd.verb == "back") {
            input.press_once("Escape");
            world.step_frame();
        } else if (cmd.verb == "shake") {
            input.shake();
            world.step_frame();
        } else if (cmd.verb == "quit") {
            world.quit();
            world.step_frame();
        } else if (cmd.verb == "expect") {
            const std::string& kind = cmd.args[0];
            if (kind == "scene") {
                if (scenes.active_scene_name() != cmd.args[1]) {
                    fail("expected scene " + cmd.args[1] + ", the scene is " +
                         scenes.active_scene_name());
                }
            } else if (kind == "active" || kind == "inactive") {
                engine::GameObject* o = find_any(world, cmd.args[1]);
                if (!o) {
                    fail("no object " + cmd.args[1] + " in " + scenes.active_scene_name());
                } else if (o->active_in_hierarchy() != (kind == "active")) {
                    fail(cmd.args[1] + " is " + (o->active_in_hierarchy() ? "active" : "inactive"));
                }
            } else if (kind == "pref") {
                const std::string have = pref_value(world.prefs(), cmd.args[1]);
                if (!same_pref(have, cmd.args[2])) {
                    fail("expected pref " + cmd.args[1] + " = " + cmd.args[2] + ", it is " + have);
                }
            } else if (kind == "health") {
                engine::GameObject* player = world.find_with_tag("Player");
                const kits::FPDamageHandler* body =
                    player ? player->get_component<kits::FPDamageHandler>() : nullptr;
                if (!body) {
                    fail("no player with a damage handler in " + scenes.active_scene_name());
                } else {
                    const double want = std::stod(cmd.args[2]);
                    const double have = body->health;
                    const bool ok = cmd.args[1] == "below"   ? have < want
                                    : cmd.args[1] == "above" ? have > want
                                                             : have == want;
                    if (!ok) {
                        fail(fmt::format("expected health {} {}, it is {}", cmd.args[1],
                                         cmd.args[2], have));
                    }
                }
            } else if (kind == "sound") {
                if (std::find(sounds_since_expect.begin(), sounds_since_expect.end(),
                              cmd.args[1]) == sounds_since_expect.end()) {
                    fail("expected sound " + cmd.args[1]);
                }
                sounds_since_expect.clear();
            }
            if (status != 0) {
                break;
            }
        }
    }
    if (options.until) {
        run_for(*options.until - world.time().time());
    }
    world.shutdown();
    out << stamp(world) << " end in " << scenes.active_scene_name() << "\n";
    cleanup();
    return status;
}

int check(const std::filesystem::path& scenes, std::ostream& out) {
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
