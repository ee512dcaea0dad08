// The persisted key-value store of ints, floats and strings behind the game's settings and
// progress. Part of the foundation layer, which exists so that these pieces build and test
// without the world: it logs nothing and returns its errors as values.
//
// A key holds one value of one type; setting it with another type replaces it. Reading a key
// that is absent, or that holds another type, gives the fallback (an int never reads as a
// float). The store lives in one JSON file, {"ints": {...}, "floats": {...}, "strings": {...}},
// written whole to a temporary file, synced and renamed over the old one, so that a crash
// leaves either the old or the new file and never a torn one. Strings are UTF-8; bytes that are
// not are written as U+FFFD.
//
// The path is never replaced by something of another kind: a symbolic link is followed and
// its target written (the link stays), and a path that is a directory, a device or a pipe is
// neither read nor written: the run keeps the store in memory, reported once.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PrefsLoadReport {
    bool ok = true;
    std::string error;
    // Where an unreadable file was moved to; empty when nothing was moved.
    std::filesystem::path kept_aside;
};

class Preferences {
public:
    // Called on every set and delete with the key and a readable value: 2, 0.5, "text" or
    // <deleted>. delete_all reports once, with the key *.
    using Observer = std::function<void(const std::string& key, const std::string& shown_value)>;

    // An empty path keeps the store in memory only: nothing is read or written, and load()
    // leaves the store as it is.
    explicit Preferences(std::filesystem::path file = {});

    // $XDG_DATA_HOME/lowlight/prefs.json, else $HOME/.local/share/lowlight/prefs.json.
    static std::filesystem::path default_path();

    const std::filesystem::path& file() const { return path; }

    // Replaces the store with the file's contents. An absent file is an empty store. A file
    // that cannot be read or parsed, or holds the wrong shape, is renamed aside under a new
    // name (prefs.json.broken-1, -2, ...; an earlier one is never overwritten), the report
    // names it and the fault, and the store starts empty. A path that is not a regular file is
    // reported and left alone, and from then on the store lives in memory only. Temporary files
    // of this store left by a run that was killed while writing are removed.
    PrefsLoadReport load();

    // Writes the whole store, creating parent directories. Returns an empty string on success
    // (and clears dirty) or what went wrong; never throws. In memory only it just clears dirty.
    // Finding something other than a regular file at the path is reported once and turns the
    // store to memory only.
    std::string save();
    // save() when a key changed since the last write; an empty string when there was nothing to do.
    std::string flush_if_dirty();
    // A key changed since the last successful save or load.
    bool dirty() const { return changed; }

    bool has(std::string_view key) const;
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string fallback = {}) const;

    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    void set_observer(Observer observer);

    // The file's text for the store, and the store a file's text holds (on success it replaces
    // this one and returns true; otherwise fault says what is wrong and nothing changes).
    std::string write_text() const;
    bool read_text(std::string_view text, std::string& fault);

private:
    template <typename T>
    using Map = std::map<std::string, T, std::less<>>;

    struct Store {
        Map<int> ints;
        Map<float> floats;
        Map<std::string> strings;
    };

    // The store a file's text holds, or nullopt with what is wrong in fault.
    static std::optional<Store> parse_store(std::string_view text, std::string& fault);

    bool erase(std::string_view key);
    void notify(std::string_view key, const std::string& shown_value) const;

    std::filesystem::path path;
    Store store;
    bool changed = false;
    bool memory_only = false; // the path is not ours to write
    Observer observer;
};

} // namespace engine
