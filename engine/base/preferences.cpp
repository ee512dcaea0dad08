// The persisted preferences store and its crash-safe JSON file. Part of the foundation layer,
// which exists so that these pieces build and test without the world.
#include "engine/base/preferences.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/json_read.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Shown to the observer only and not stored. A real string with this text reaches the observer in
// quotes from show_string, so the two stay distinct.
constexpr const char* k_deleted = "<deleted>";
constexpr const char* k_not_regular = "not a regular file (a directory, a device or a pipe)";
constexpr const char* k_in_memory = "; this run keeps the preferences in memory only";

// Reads errno, so it has to run before any other call that may change it; the functions below
// build their message before they close the descriptor.
std::string system_error(const std::string& what, const fs::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// The shortest text that reads back as the same float.
std::string shortest(float value) {
    // The longest shortest-form float, such as -1.17549435e-38, takes 15 characters, so the buffer
    // always suffices. to_chars writes no terminator, hence the string is built from the end
    // pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// 2 becomes 2.0, while 0.5 and 1e+10 stay as they are. Without the finite check an infinity would
// read "inf.0".
std::string show_float(float value) {
    std::string text = shortest(value);
    // Keep floats telling apart from ints in the play log.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// Dumping as JSON adds the quotes and escapes line breaks, so a value stays on one line. The
// replace handler matters because the default one throws on bytes that are not UTF-8.
std::string show_string(std::string_view value) {
    return json(std::string(value)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// JSON has no NaN or infinities, so they are written as strings.
json float_to_json(float value) {
    // Left to the library, a NaN or infinity would be dumped as null, which float_from_json
    // refuses, and the whole file would then fail to load.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0.0f ? "inf" : "-inf";
    }
    // Through the shortest float text, so the file says 0.1 rather than 0.10000000149011612.
    return std::strtod(shortest(value).c_str(), nullptr);
}

// The inverse of float_to_json. Only these three exact spellings count as text: "NaN" or null
// gives nullopt, which parse_store turns into a fault for the whole file.
std::optional<float> float_from_json(const json& value) {
    if (value.is_number()) {
        return json_float(value);
    }
    if (value == "nan") {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (value == "inf") {
        return std::numeric_limits<float>::infinity();
    }
    if (value == "-inf") {
        return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// Appends to text, so callers pass an empty string, and returns an empty string on success. After
// an error text may hold part of the file.
std::string read_file(const fs::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return system_error("cannot open", file);
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Taken before the close, which could overwrite errno.
            const std::string error = system_error("cannot read", file);
            ::close(fd);
            return error;
        }
        text.append(buffer, static_cast<size_t>(n));
        // Checked after each block rather than once from the file's size, so a file that grows
        // while it is read cannot take more than one buffer beyond the limit.
        if (text.size() > k_json_max_bytes) {
            ::close(fd);
            return "larger than " + std::to_string(k_json_max_bytes >> 20) +
                   " MB; not a store of ours";
        }
    }
    ::close(fd);
    return {};
}

// Creates or empties the file and returns an empty string once the data is synced. On an error a
// partial file may remain; save() removes it.
std::string write_synced(const fs::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return system_error("cannot create", file);
    }
    size_t written = 0;
    while (written < text.size()) {
        // A write may take fewer bytes than asked: if 4096 of 10000 are accepted, the next round
        // offers the remaining 5904 from offset 4096.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::string error = system_error("cannot write", file);
            ::close(fd);
            return error;
        }
        written += static_cast<size_t>(n);
    }
    // Must succeed before save() renames the file. Otherwise a power cut could leave the final
    // name pointing at data that never reached the disk.
    if (::fsync(fd) != 0) {
        const std::string error = system_error("cannot sync", file);
        ::close(fd);
        return error;
    }
    // Some file systems report a failed write only at close, so this result counts as well.
    if (::close(fd) != 0) {
        return system_error("cannot close", file);
    }
    return {};
}

// Makes the rename itself survive a power cut.
std::string sync_directory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return system_error("cannot open directory", dir);
    }
    const bool synced = ::fsync(fd) == 0;
    const std::string error = synced ? std::string() : system_error("cannot sync directory", dir);
    ::close(fd);
    return error;
}

// Moves file to file.broken-N with the first free N. A hard link cannot replace an existing
// name, so two runs keeping files aside at once never overwrite each other's.
std::string keep_aside(const fs::path& file, fs::path& aside) {
    for (int n = 1; n < 100000; ++n) {
        fs::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        // Making the link both tests and claims the name in one step. The content has two names
        // until the unlink below drops the old one, so it is never without a name.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            ::unlink(file.c_str());
            aside = candidate;
            return {};
        }
        // With prefs.json.broken-1 already there, the next round tries prefs.json.broken-2.
        if (errno == EEXIST) {
            continue;
        }
        // A file system without hard links: rename, having checked that the name is free.
        std::error_code ec;
        if (fs::exists(candidate, ec)) {
            continue;
        }
        fs::rename(file, candidate, ec);
        if (ec) {
            return "could not move it aside: " + ec.message();
        }
        aside = candidate;
        return {};
    }
    return "could not move it aside: no free name";
}

// The file a path names once symbolic links are followed; it may not exist yet. A loop of
// links is left as a link, which the callers then refuse as not a regular file.
fs::path follow_links(fs::path file) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        // symlink_status looks at the link itself, where status would look through it. A missing
        // file is no link and ends the walk, so a dangling link yields the target that save() can
        // then create.
        if (fs::symlink_status(file, ec).type() != fs::file_type::symlink || ec) {
            return file;
        }
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) {
            return file;
        }
        // A relative target counts from the link's own directory, not the working one:
        // /a/prefs.json pointing to ../b/p.json becomes /a/../b/p.json.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

// Removes file.tmp.<pid> left by a run that was killed while it wrote; only those whose
// process is gone, so a run writing the same store at this moment keeps its own.
void remove_stale_temporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp.";
    // A bare file name has an empty parent path, which cannot be opened as a directory.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::directory_iterator entries(dir, ec);
    if (ec) {
        return;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // At most nine digits may follow the prefix, so the number is 999999999 or less and fits a
        // 32-bit pid_t. For prefs.json the prefix has 15 characters, so names of 16 to 24 go on to
        // the next check.
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
            name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // Zero must not reach kill, where it means the caller's whole process group rather than
        // one process.
        if (pid <= 0 || pid == ::getpid()) {
            continue;
        }
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means
        // that it is gone; EPERM, for one, means that it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
            continue; // still running, or not ours to ask about
        }
        // Errors are ignored here: a leftover that cannot be removed does not stop the load, and
        // the next load tries again.
        if (entry.symlink_status(ec).type() == fs::file_type::regular) {
            fs::remove(entry.path(), ec);
        }
    }
}

} // namespace

// Touches no disk: the store stays empty until load(), read_text() or a setter fills it.
Preferences::Preferences(fs::path file) : path(std::move(file)) {}

fs::path Preferences::default_path() {
    const fs::path tail = fs::path("lowlight") / "prefs.json";
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is not absolute and falls through to HOME.
    if (data_home != nullptr && fs::path(data_home).is_absolute()) {
        return fs::path(data_home) / tail;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / tail;
    }
    // With neither variable usable the path is relative, so it depends on the working directory.
    return tail;
}

PrefsLoadReport Preferences::load() {
    if (path.empty()) {
        return {};
    }
    // Reset before anything can fail, so that the returns below leave an empty store unless
    // read_text fills it. Clearing memory_only lets a reload use the file again once the path has
    // been put right.
    store = {};
    changed = false;
    memory_only = false;
    // A symbolic link stands for its target: that is the file read, kept aside and replaced.
    const fs::path real = follow_links(path);
    // Looks beside the link's target, since that is where save() puts its temporaries.
    remove_stale_temporaries(real);
    std::error_code ec;
    const fs::file_type kind = fs::symlink_status(real, ec).type();
    if (kind == fs::file_type::not_found) {
        return {};
    }
    PrefsLoadReport report;
    // The returns that use this report are failures; a successful load returns a fresh one, whose
    // ok is true.
    report.ok = false;
    // A directory, device or pipe given as the file is the user's mistake, not ours to move
    // or to write over.
    if (kind != fs::file_type::regular) {
        memory_only = true;
        report.error = path.string() + ": " + k_not_regular + "; left as it is" + k_in_memory;
        return report;
    }

    std::string text;
    std::string fault = read_file(real, text);
    // read_text runs only if the file was read, and reports through the same fault. It leaves the
    // store alone when it fails, so the store is still empty below.
    if (fault.empty() && read_text(text, fault)) {
        return {};
    }

    report.error = path.string() + ": " + fault;
    const std::string moved = keep_aside(real, report.kept_aside);
    if (moved.empty()) {
        report.error += "; kept aside as " + report.kept_aside.string();
    } else {
        report.error += "; " + moved;
    }
    return report;
}

std::string Preferences::save() {
    // Clearing the flag keeps flush_if_dirty() from coming back here until the next change.
    if (path.empty() || memory_only) {
        changed = false;
        return {};
    }
    const std::string text = write_text();

    // Written next to the link's target and renamed over it, so the link stays a link. Anything
    // but a regular file found there now (it may have changed since the load) is left alone.
    const fs::path real = follow_links(path);
    std::error_code ec;
    const fs::file_type kind = fs::symlink_status(real, ec).type();
    if (kind != fs::file_type::not_found && kind != fs::file_type::regular) {
        memory_only = true;
        changed = false;
        return path.string() + ": " + k_not_regular + "; not written over" + k_in_memory;
    }
    if (kind == fs::file_type::regular) {
        // The file already holds exactly this text: writing and syncing it again changes nothing.
        std::string on_disk;
        // A file that cannot be read is no error at this point: the save goes on and replaces it.
        if (read_file(real, on_disk).empty() && on_disk == text) {
            changed = false;
            return {};
        }
    }
    const fs::path dir = real.parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            return "cannot create directory " + dir.string() + ": " + ec.message();
        }
    }
    // The temporary sits in the target's directory because a rename replaces a file atomically
    // only within one file system. The process id keeps two runs apart and tells
    // remove_stale_temporaries whose file it is, as in prefs.json.tmp.1234.
    fs::path temporary = real;
    temporary += ".tmp." + std::to_string(::getpid());
    // The old file is still untouched here, and changed stays true, so the next flush_if_dirty()
    // tries again.
    if (std::string error = write_synced(temporary, text); !error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), real.c_str()) != 0) {
        const std::string error = system_error("cannot replace", real);
        ::unlink(temporary.c_str());
        return error;
    }
    // The new file is already in place by now; an error here only means that the rename might not
    // survive a power cut.
    if (std::string error = sync_directory(dir.empty() ? fs::path(".") : dir); !error.empty()) {
        return error;
    }
    changed = false;
    return {};
}

// The same store always gives the same text, because both the maps and the JSON objects keep their
// keys sorted; save() relies on this when it compares with the disk. An empty store still writes
// all three sections.
std::string Preferences::write_text() const {
    json document = {
        {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    for (const auto& [key, value] : store.ints) {
        document["ints"][key] = value;
    }
    for (const auto& [key, value] : store.floats) {
        document["floats"][key] = float_to_json(value);
    }
    for (const auto& [key, value] : store.strings) {
        document["strings"][key] = value;
    }
    // The replace handler keeps dump from throwing on a string that is not valid UTF-8.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Preferences::read_text(const std::string_view text, std::string& fault) {
    // Parsed into a separate store and moved in only when whole, so a fault halfway through leaves
    // the current values alone.
    std::optional<Store> loaded = parse_store(text, fault);
    if (!loaded) {
        return false;
    }
    store = std::move(*loaded);
    // Text taken in here counts as saved: flush_if_dirty() writes nothing until a later change.
    changed = false;
    return true;
}

std::string Preferences::flush_if_dirty() {
    return changed ? save() : std::string();
}

// True for a key of any type, so a getter for another type can still return its fallback.
bool Preferences::has(std::string_view key) const {
    return store.ints.contains(key) || store.floats.contains(key) || store.strings.contains(key);
}

int Preferences::get_int(std::string_view key, int fallback) const {
    const auto found = store.ints.find(key);
    return found != store.ints.end() ? found->second : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
    const auto found = store.floats.find(key);
    return found != store.floats.end() ? found->second : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string fallback) const {
    const auto found = store.strings.find(key);
    return found != store.strings.end() ? found->second : fallback;
}

void Preferences::set_int(std::string_view key, int value) {
    const auto found = store.ints.find(key);
    if (found == store.ints.end() || found->second != value) {
        // Removes the key from all three maps, which keeps it to one type. It also has to clear an
        // old int, because emplace does not overwrite an existing entry.
        erase(key);
        store.ints.emplace(std::string(key), value);
        changed = true;
    }
    // Runs even when the value was the same, so the observer sees every set, not just the changes.
    notify(key, std::to_string(value));
}

void Preferences::set_float(std::string_view key, float value) {
    const auto found = store.floats.find(key);
    // A NaN never equals itself, so setting it again marks the store changed; save() then finds
    // the same text on disk and skips the write.
    if (found == store.floats.end() || found->second != value) {
        erase(key);
        store.floats.emplace(std::string(key), value);
        changed = true;
    }
    notify(key, show_float(value));
}

void Preferences::set_string(std::string_view key, std::string_view value) {
    const auto found = store.strings.find(key);
    if (found == store.strings.end() || found->second != value) {
        erase(key);
        store.strings.emplace(std::string(key), std::string(value));
        changed = true;
    }
    notify(key, show_string(value));
}

void Preferences::delete_key(std::string_view key) {
    if (erase(key)) {
        changed = true;
    }
    // Reported even when the key was absent, though the store is then not marked changed.
    notify(key, k_deleted);
}

void Preferences::delete_all() {
    if (!store.ints.empty() || !store.floats.empty() || !store.strings.empty()) {
        store = {};
        changed = true;
    }
    notify("*", k_deleted);
}

// Replaces the earlier observer; an empty function turns the reports off.
void Preferences::set_observer(Observer new_observer) {
    observer = std::move(new_observer);
}

// One bad entry refuses the whole text, and the caller's store is not touched. Sections may be
// missing: {} gives an empty store.
std::optional<Preferences::Store> Preferences::parse_store(const std::string_view text,
                                                           std::string& fault) {
    const JsonParse parsed = parse_json(text);
    if (!parsed.ok()) {
        fault = parsed.error;
        return std::nullopt;
    }
    const json& document = parsed.value;
    if (!document.is_object()) {
        fault = "expected an object of \"ints\", \"floats\" and \"strings\", got " +
                std::string(document.type_name());
        return std::nullopt;
    }
    Store loaded;
    // A key lives in one section only.
    const auto taken = [&loaded](const std::string& key) {
        return loaded.ints.contains(key) || loaded.floats.contains(key) ||
               loaded.strings.contains(key);
    };
    // Messages quote keys and values briefly: a file may hold anything.
    for (const auto& [section, entries] : document.items()) {
        // Refused rather than skipped, because write_text knows only these three sections and the
        // next save would drop the rest.
        if (section != "ints" && section != "floats" && section != "strings") {
            fault = "unknown section " + json_brief(section);
            return std::nullopt;
        }
        if (!entries.is_object()) {
            fault = "\"" + section + "\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : entries.items()) {
            const std::string where = "\"" + section + "\"." + json_brief(key);
            // Object items come in sorted order, so for {"ints": {"a": 1}, "floats": {"a": 0.5}}
            // the floats are taken first and the fault names the entry in ints.
            if (taken(key)) {
                fault = where + ": the key is in another section too";
                return std::nullopt;
            }
            if (section == "ints") {
                const std::optional<int> number = json_int(value);
                if (!number) {
                    fault = where + ": expected a whole number that fits an int, got " +
                            json_brief(value);
                    return std::nullopt;
                }
                loaded.ints.emplace(key, *number);
            } else if (section == "floats") {
                const std::optional<float> number = float_from_json(value);
                if (!number) {
                    fault =
                        where + ": expected a number that fits a float, got " + json_brief(value);
                    return std::nullopt;
                }
                loaded.floats.emplace(key, *number);
            } else {
                // Checked first because get<std::string>() throws on any other type.
                if (!value.is_string()) {
                    fault = where + ": expected a string, got " + json_brief(value);
                    return std::nullopt;
                }
                loaded.strings.emplace(key, value.get<std::string>());
            }
        }
    }
    return loaded;
}

// Searches all three maps and returns whether anything was removed. Setting changed is left to the
// callers.
bool Preferences::erase(std::string_view key) {
    bool erased = false;
    if (const auto found = store.ints.find(key); found != store.ints.end()) {
        store.ints.erase(found);
        erased = true;
    }
    if (const auto found = store.floats.find(key); found != store.floats.end()) {
        store.floats.erase(found);
        erased = true;
    }
    if (const auto found = store.strings.find(key); found != store.strings.end()) {
        store.strings.erase(found);
        erased = true;
    }
    return erased;
}

void Preferences::notify(std::string_view key, const std::string& shown_value) const {
    // Called after the store is updated, so an observer that reads the key back sees the new
    // state. One that sets a key from inside is called again for that set, even if the value is
    // unchanged.
    if (observer) {
        observer(std::string(key), shown_value);
    }
}

} // namespace engine
