// Tests of the preferences store: typed reads, the file round trip, files kept aside when they
// cannot be read, write errors, the write observer, a writer killed part-way through, and
// paths that are links, pipes or directories.
#include "engine/base/preferences.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the Preferences store in memory and against real files, and compares what it reports with
// what is on disk. The free helpers read and write files without going through the store under
// test, so a test can damage a file first or inspect it afterwards. File tests use a fixture that
// gives each one an empty directory, then follow the cycle of load, set, save and a second store
// that loads again. Faults come back as values: load() gives a report and save() a message that is
// empty on success. Two tests fork a child, one to get a dead process id and one to be killed
// while writing.
std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates the file and writes it in place, so an existing file keeps its inode. The temporary
// stream closes at the end of the statement, which puts the text in the file before the next line
// of a test runs.
void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// What a fresh store on the file reads for the key; -1 when the file does not load.
int stored_int(const fs::path& file, const std::string& key) {
    Preferences prefs(file);
    // A missing key or one of another type gives -1 too, so tests store other numbers. The load
    // has its usual side effect: a file that does not parse is moved aside.
    return prefs.load().ok ? prefs.get_int(key, -1) : -1;
}

// Each test gets a fresh directory of its own under the test temp dir.
class PreferencesFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "prefs-test-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so the pattern has to be
        // writable and holds the real path afterwards. A failed ASSERT here makes gtest skip the
        // test body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.json";
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the link tests
    // need no cleanup of their own.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    // Only the path is set up; no file exists there until a test or a store writes one.
    fs::path file;
};

TEST(Preferences, TypesAreKeptApart) {
    Preferences prefs;
    prefs.set_int("Level", 3);
    prefs.set_float("Sen", 0.5f);
    prefs.set_string("Name", "Ann");
    EXPECT_EQ(prefs.get_int("Level"), 3);
    EXPECT_EQ(prefs.get_float("Sen"), 0.5f);
    EXPECT_EQ(prefs.get_string("Name"), "Ann");
    // Another type, or no key at all, reads the fallback.
    EXPECT_EQ(prefs.get_float("Level"), 0.0f);
    EXPECT_EQ(prefs.get_float("Level", -1.0f), -1.0f);
    EXPECT_EQ(prefs.get_int("Sen", 7), 7);
    EXPECT_EQ(prefs.get_string("Level", "none"), "none");
    EXPECT_EQ(prefs.get_int("Missing"), 0);
    EXPECT_EQ(prefs.get_string("Missing"), "");
    EXPECT_TRUE(prefs.has("Sen"));
    EXPECT_FALSE(prefs.has("Missing"));
    // Setting another type replaces the key.
    prefs.set_string("Level", "three");
    // The old int must be gone, not hidden behind the string, so the fallback comes back.
    EXPECT_EQ(prefs.get_int("Level", -1), -1);
    EXPECT_EQ(prefs.get_string("Level"), "three");
}

TEST(Preferences, DirtyOnlyWhenTheStoreChanges) {
    Preferences prefs;
    EXPECT_FALSE(prefs.dirty());
    prefs.set_int("a", 1);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.save(), "");
    EXPECT_FALSE(prefs.dirty());
    // Writing the value already held and deleting a key that is not there both leave the store
    // clean.
    prefs.set_int("a", 1);
    prefs.delete_key("absent");
    EXPECT_FALSE(prefs.dirty());
    // The number is equal but the type is not, and since types are kept apart this counts as a
    // change.
    prefs.set_float("a", 1.0f);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.flush_if_dirty(), "");
    EXPECT_FALSE(prefs.dirty());
    prefs.delete_all();
    EXPECT_TRUE(prefs.dirty());
}

TEST(Preferences, ObserverSeesEveryWriteReadably) {
    Preferences prefs;
    std::vector<std::pair<std::string, std::string>> seen;
    prefs.set_observer([&seen](const std::string& key, const std::string& shown) {
        seen.emplace_back(key, shown);
    });
    prefs.set_int("Level", 2);
    // The repeated value does not change the store, yet the observer is told again: it follows
    // calls, while dirty() follows changes.
    prefs.set_int("Level", 2);
    prefs.set_float("Sen", 0.5f);
    prefs.set_float("Whole", 3.0f);
    prefs.set_string("Name", "say \"hi\"");
    prefs.delete_key("Level");
    prefs.delete_all();
    // A whole float is shown as 3.0 to set it apart from an int, and strings are quoted and
    // escaped. delete_all gives one entry under "*" and not one for each key.
    const std::vector<std::pair<std::string, std::string>> expected = {{"Level", "2"},
                                                                       {"Level", "2"},
                                                                       {"Sen", "0.5"},
                                                                       {"Whole", "3.0"},
                                                                       {"Name", R"("say \"hi\"")"},
                                                                       {"Level", "<deleted>"},
                                                                       {"*", "<deleted>"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(PreferencesFile, RoundTripsEveryTypeThroughTheFile) {
    {
        Preferences prefs(file);
        EXPECT_TRUE(prefs.load().ok);
        prefs.set_int("Level", 4);
        prefs.set_int("Low", std::numeric_limits<int>::min());
        prefs.set_float("Sen", 0.1f);
        prefs.set_float("Three", 3.0f);
        // JSON has no number for infinity, so this value needs another form in the file; the store
        // reads the string "inf" in the floats section as infinity.
        prefs.set_float("Far", std::numeric_limits<float>::infinity());
        // Covers text that needs care in JSON: a three-byte UTF-8 character, quotes and a newline.
        prefs.set_string("Name", "Ann \xE2\x80\x94 \"quoted\"\n");
        prefs.set_int("Gone", 1);
        prefs.delete_key("Gone");
        ASSERT_EQ(prefs.save(), "");
    }
    Preferences prefs(file);
    const PrefsLoadReport report = prefs.load();
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("Level"), 4);
    EXPECT_EQ(prefs.get_int("Low"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.get_float("Sen"), 0.1f);
    EXPECT_EQ(prefs.get_float("Three"), 3.0f);
    // 3.0 must not turn into an int on its way through the file, so asking for an int still gives
    // the fallback.
    EXPECT_EQ(prefs.get_int("Three", -1), -1);
    EXPECT_TRUE(std::isinf(prefs.get_float("Far")));
    EXPECT_EQ(prefs.get_string("Name"), "Ann \xE2\x80\x94 \"quoted\"\n");
    EXPECT_FALSE(prefs.has("Gone"));

    // The file keeps the types apart, readably.
    const auto json = nlohmann::json::parse(read_text(file));
    EXPECT_EQ(json["ints"]["Level"], 4);
    EXPECT_EQ(json["floats"]["Three"], 3.0);
    // The comma pins the end of the number. Widened to double, 0.1f would print as
    // 0.10000000149011612; the file has to hold the short form, which still reads back as the same
    // float.
    EXPECT_NE(read_text(file).find("0.1,"), std::string::npos) << read_text(file);

    prefs.delete_all();
    // Saving an emptied store has to replace the old content, or the deleted keys would return at
    // the next load.
    ASSERT_EQ(prefs.save(), "");
    Preferences emptied(file);
    EXPECT_TRUE(emptied.load().ok);
    EXPECT_FALSE(emptied.has("Level"));
    EXPECT_FALSE(emptied.has("Name"));
}

TEST_F(PreferencesFile, AbsentFileIsAnEmptyStore) {
    Preferences prefs(file);
    const PrefsLoadReport report = prefs.load();
    EXPECT_TRUE(report.ok);
    EXPECT_EQ(report.error, "");
    EXPECT_FALSE(prefs.has("anything"));
    // Loading must not create the file; only a save does.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PreferencesFile, SaveCreatesParentDirectories) {
    // Neither of the two directories in between exists yet.
    Preferences prefs(dir / "deep" / "er" / "prefs.json");
    prefs.set_int("a", 1);
    EXPECT_EQ(prefs.save(), "");
    Preferences again(dir / "deep" / "er" / "prefs.json");
    again.load();
    EXPECT_EQ(again.get_int("a"), 1);
}

TEST_F(PreferencesFile, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        std::string text;
        // A piece of text the error must contain, so that the message points at the faulty place.
        const char* names_fault;
    };
    // 60000 nested arrays could exhaust the stack of a parser that recurses without a limit, so
    // the reader has to stop at a fixed depth.
    const std::string deep =
        R"({"ints": {"a": )" + std::string(60000, '[') + std::string(60000, ']') + "}}";
    // An empty file is a fault, unlike an absent one. 99999999999 is whole but above the int
    // maximum of 2147483647. A key found in two sections is refused because a key has one type. In
    // the 1e400 row, column 20 is where the number starts, counting from 1.
    const Case cases[] = {
        {"garbage{", "parse error"},
        {"", "parse error"},
        {R"([1, 2])", "expected an object"},
        {R"({"ints": {"Level": "two"}})", "\"ints\".\"Level\""},
        {R"({"ints": {"Level": 2.5}})", "\"ints\".\"Level\""},
        {R"({"ints": {"Level": 99999999999}})", "\"ints\".\"Level\""},
        {R"({"floats": {"Sen": "fast"}})", "\"floats\".\"Sen\""},
        {R"({"strings": {"Name": 3}})", "\"strings\".\"Name\""},
        {R"({"ints": [], "floats": {}})", "\"ints\" is not an object"},
        {R"({"bools": {}})", "unknown section \"bools\""},
        {R"({"ints": {"a": 1}, "floats": {"a": 1.5}})", "\"a\""},
        // Beyond a double, and nested past any sense: faults of the text, with their place.
        {R"({"ints": {"Level": 1e400}})", "line 1, column 20: number overflow"},
        {R"({"floats": {"Sen": -1e400}})", "number overflow"},
        {deep, "nested deeper than"},
        {R"({"ints": {"Level": [[[[1]]]]}})", "\"ints\".\"Level\": expected a whole number"},
    };
    for (const Case& c : cases) {
        // Cut short because the deeply nested text is over 120000 characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        write_text(file, c.text);
        Preferences prefs(file);
        // Set before the load to show that a failed load also clears what was in memory.
        prefs.set_int("before", 1);
        const PrefsLoadReport report = prefs.load();
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(file.string()), std::string::npos) << report.error;
        EXPECT_NE(report.error.find(c.names_fault), std::string::npos) << report.error;
        // The message names the new place, so whoever reads it can find the old data.
        EXPECT_NE(report.error.find(report.kept_aside.string()), std::string::npos);
        EXPECT_LT(report.error.size(), 300u) << "the message quotes the value briefly";
        EXPECT_FALSE(prefs.has("before"));
        EXPECT_FALSE(prefs.has("Level"));
        // The broken file is moved and not copied, which leaves the path free for the next save.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(read_text(report.kept_aside), c.text);
        // Clears the directory so that the next case starts with no file kept aside.
        fs::remove(report.kept_aside);
    }
}

TEST_F(PreferencesFile, ASecondBrokenFileDoesNotOverwriteTheFirst) {
    write_text(file, "first garbage");
    Preferences prefs(file);
    const PrefsLoadReport first = prefs.load();
    // The first load has moved its file away, so this creates a new one at the same path.
    write_text(file, "second garbage");
    const PrefsLoadReport second = prefs.load();
    ASSERT_FALSE(first.ok);
    ASSERT_FALSE(second.ok);
    EXPECT_EQ(first.kept_aside, dir / "prefs.json.broken-1");
    // The number goes up when a name is taken, so earlier broken files survive.
    EXPECT_EQ(second.kept_aside, dir / "prefs.json.broken-2");
    EXPECT_EQ(read_text(first.kept_aside), "first garbage");
    EXPECT_EQ(read_text(second.kept_aside), "second garbage");
    // The store still works and writes a good file afterwards.
    prefs.set_int("a", 1);
    EXPECT_EQ(prefs.save(), "");
    EXPECT_TRUE(Preferences(file).load().ok);
}

TEST_F(PreferencesFile, SaveToAnUnwritablePathReportsAndStaysDirty) {
    // A parent that is a regular file fails even for root, unlike permission bits.
    write_text(dir / "plain", "not a directory");
    Preferences prefs(dir / "plain" / "prefs.json");
    prefs.set_int("a", 1);
    const std::string error = prefs.save();
    EXPECT_NE(error, "");
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    // The values have not reached the disk, so the store must stay dirty; the flush below then
    // tries again and reports the error again.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_NE(prefs.flush_if_dirty(), "");
}

// Each save that writes replaces the file by a new one, so its inode tells a write from a skip.
ino_t inode_of(const fs::path& file) {
    // The struct keyword is needed because a function named stat hides the type of the same name.
    struct stat st {};
    // 0 stands for a file that cannot be examined; the test rules it out before it compares
    // inodes.
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(PreferencesFile, ASaveOfWhatTheFileAlreadyHoldsWritesNothing) {
    Preferences prefs(file);
    prefs.set_int("a", 1);
    ASSERT_EQ(prefs.save(), "");
    const std::string saved = read_text(file);
    const ino_t first = inode_of(file);
    ASSERT_NE(first, 0u);
    prefs.set_int("a", 2);
    prefs.set_int("a", 1); // back to what is stored: dirty, same text
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.save(), "");
    EXPECT_FALSE(prefs.dirty());
    // The same inode shows that the save compared texts and left the file alone, though the store
    // was dirty.
    EXPECT_EQ(inode_of(file), first);
    EXPECT_EQ(read_text(file), saved);

    write_text(file, "{}\n"); // changed by someone else: the next save writes ours again
    // The store is not dirty at this point, so save() cannot rely on that flag alone: it has to
    // look at what the file holds now.
    EXPECT_EQ(prefs.save(), "");
    // write_text kept the inode, so a different one can only come from the save putting a new file
    // in place.
    EXPECT_NE(inode_of(file), first);
    EXPECT_EQ(read_text(file), saved);
    EXPECT_EQ(stored_int(file, "a"), 1);
}

TEST_F(PreferencesFile, SaveLeavesNoTemporaryFileBehind) {
    Preferences prefs(file);
    prefs.set_int("a", 1);
    ASSERT_EQ(prefs.save(), "");
    // A second save covers replacing an existing file, where the first one created it.
    prefs.set_int("a", 2);
    ASSERT_EQ(prefs.save(), "");
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename());
    }
    // Compares the whole directory listing, so a leftover under any name fails the test.
    EXPECT_EQ(names, std::vector<fs::path>{"prefs.json"});
}

TEST_F(PreferencesFile, ALinkedStoreWritesItsTargetAndStaysALink) {
    fs::create_directories(dir / "real");
    write_text(dir / "real" / "prefs.json", R"({"ints": {"Level": 1}})");
    // A relative link target is resolved from the directory of the link, not from the working
    // directory.
    fs::create_symlink("real/prefs.json", dir / "link.json");
    {
        Preferences prefs(dir / "link.json");
        ASSERT_TRUE(prefs.load().ok);
        EXPECT_EQ(prefs.get_int("Level"), 1);
        prefs.set_int("Level", 2);
        ASSERT_EQ(prefs.save(), "");
    }
    // Renaming a new file onto the link's own path would replace the link and leave the target
    // with the old value. The save has to resolve the link first and replace what it points to.
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(stored_int(dir / "real" / "prefs.json", "Level"), 2);

    // A link to a file not there yet creates the file where the link points.
    fs::create_symlink("real/new.json", dir / "new-link.json");
    Preferences fresh(dir / "new-link.json");
    // A link whose target does not exist loads like an absent file: an empty store and no error.
    ASSERT_TRUE(fresh.load().ok);
    fresh.set_int("a", 1);
    ASSERT_EQ(fresh.save(), "");
    EXPECT_TRUE(fs::is_symlink(dir / "new-link.json"));
    EXPECT_TRUE(fs::is_regular_file(dir / "real" / "new.json"));

    // A broken target is the file kept aside; the link is left to point at the new store.
    write_text(dir / "real" / "prefs.json", "garbage");
    Preferences broken(dir / "link.json");
    const PrefsLoadReport report = broken.load();
    EXPECT_FALSE(report.ok);
    // The kept file stays beside the target and takes its name from the target, not from the link.
    EXPECT_EQ(report.kept_aside, dir / "real" / "prefs.json.broken-1");
    EXPECT_EQ(read_text(report.kept_aside), "garbage");
    broken.set_int("Level", 3);
    // The target has been moved away, so the link points at nothing until this save creates the
    // file again.
    ASSERT_EQ(broken.save(), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(stored_int(dir / "real" / "prefs.json", "Level"), 3);
}

// What a user might give as the store's path by mistake: read nothing, write nothing, say so
// once and keep the store in memory.
TEST_F(PreferencesFile, APathThatIsNotARegularFileIsNeverWrittenOver) {
    struct Case {
        const char* name;
        fs::path path;
        // The type of the path itself, read without following links, so a link must still be a
        // link at the end.
        fs::file_type kind;
    };
    // Opening a pipe for reading normally blocks until a writer appears, so the load has to check
    // the type before it opens the path, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("pipe", dir / "link-to-pipe");
    const Case cases[] = {{"a pipe", dir / "pipe", fs::file_type::fifo},
                          {"a directory", dir / "folder", fs::file_type::directory},
                          {"a link to a pipe", dir / "link-to-pipe", fs::file_type::symlink}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences prefs(c.path);
        const PrefsLoadReport report = prefs.load();
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(c.path.string() + ": not a regular file"), std::string::npos)
            << report.error;
        EXPECT_NE(report.error.find("memory only"), std::string::npos) << report.error;
        EXPECT_TRUE(report.kept_aside.empty());
        prefs.set_int("Level", 4);
        // The load has already reported the problem, so the save succeeds without writing and
        // clears the dirty flag.
        EXPECT_EQ(prefs.save(), "");
        EXPECT_FALSE(prefs.dirty());
        EXPECT_EQ(prefs.get_int("Level"), 4);
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.kind);
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    // Also rules out a temporary file left inside the directory.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(PreferencesFile, SomethingPutAtThePathAfterTheLoadIsNotWrittenOver) {
    Preferences prefs(file);
    ASSERT_TRUE(prefs.load().ok);
    // The path was free during the load, so the type has to be checked again at save time.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    prefs.set_int("Level", 1);
    const std::string error = prefs.save();
    EXPECT_NE(error.find(file.string() + ": not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(file));
    // Said once: the run goes on in memory.
    prefs.set_int("Level", 2);
    // The first failure switched the store to memory only. Without that, each later save would
    // repeat the same message.
    EXPECT_EQ(prefs.save(), "");
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_EQ(prefs.get_int("Level"), 2);
}

TEST_F(PreferencesFile, TemporariesLeftByAKilledRunAreRemovedAtLaunch) {
    // Forking a child that ends at once is a way to get a process id that belongs to no running
    // process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and stream buffers copied from the parent, so test output is
    // not written twice.
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    // A child that has ended keeps its process id until it is waited for, and would still look
    // alive to a check by id.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string gone = std::to_string(child);
    // The suffix is the id of the writing process. A temporary is removed only if it belongs to
    // this store, ends in a number and that process is gone; each name after the first breaks one
    // of these conditions.
    const std::vector<std::string> names = {
        "prefs.json.tmp." + gone, // its writer is gone: stale
        "prefs.json.tmp.1",       // a live process: maybe writing right now
        "prefs.json.tmp.notes",   // not one of ours
        "other.json.tmp." + gone, // another store's
    };
    for (const std::string& name : names) {
        write_text(dir / name, "{}");
    }
    write_text(file, R"({"ints": {"Level": 5}})");
    Preferences prefs(file);
    ASSERT_TRUE(prefs.load().ok);
    EXPECT_EQ(prefs.get_int("Level"), 5);
    EXPECT_FALSE(fs::exists(dir / names[0]));
    for (std::size_t i = 1; i < names.size(); ++i) {
        EXPECT_TRUE(fs::exists(dir / names[i])) << names[i];
    }
}

TEST(Preferences, TheFileTextRoundTripsThroughReadAndWrite) {
    Preferences prefs;
    std::string fault;
    ASSERT_TRUE(prefs.read_text(R"({"ints": {"a": -3}, "floats": {"b": 0.25, "c": "inf"},
                                    "strings": {"d": "x"}})",
                                fault))
        << fault;
    Preferences again;
    ASSERT_TRUE(again.read_text(prefs.write_text(), fault)) << fault;
    // Compares two written texts and not the input, whose spacing and layout the store need not
    // keep.
    EXPECT_EQ(again.write_text(), prefs.write_text());
    EXPECT_EQ(again.get_int("a"), -3);
    EXPECT_TRUE(std::isinf(again.get_float("c")));
    // A text that does not read leaves the store as it was.
    EXPECT_FALSE(again.read_text(R"({"ints": {"a": "x"}})", fault));
    EXPECT_EQ(again.get_int("a"), -3);
}

TEST(Preferences, MemoryOnlyWritesNothing) {
    // The braces matter: with round brackets this line would declare a function instead of a
    // store.
    Preferences prefs{fs::path()};
    prefs.set_int("a", 1);
    EXPECT_TRUE(prefs.load().ok);
    // With no file to read, load() leaves the values in memory, whereas a load from a file
    // replaces them.
    EXPECT_EQ(prefs.get_int("a"), 1);
    EXPECT_EQ(prefs.save(), "");
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("a"), 1);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because a later setenv or unsetenv can make the pointer from
            // getenv invalid.
            previous = old;
        }
        // A null value means the variable is to be unset for the scope, which is different from
        // setting it to an empty string.
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed and not left
        // behind as an empty one.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(Preferences, DefaultPathFollowsTheDataHome) {
    {
        const ScopedEnv data("XDG_DATA_HOME", "/data/home");
        const ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(Preferences::default_path(), fs::path("/data/home/lowlight/prefs.json"));
    }
    {
        // With no data home set, the path falls back to .local/share under HOME.
        const ScopedEnv data("XDG_DATA_HOME", nullptr);
        const ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(Preferences::default_path(),
                  fs::path("/home/ann/.local/share/lowlight/prefs.json"));
    }
    {
        // A relative data home is not one, by the XDG rules.
        const ScopedEnv data("XDG_DATA_HOME", "relative");
        const ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(Preferences::default_path(),
                  fs::path("/home/ann/.local/share/lowlight/prefs.json"));
    }
}

// A writer killed at any moment leaves the last whole store it wrote, never a torn one.
TEST_F(PreferencesFile, AWriterKilledPartWayLeavesAWholeStore) {
    // More writes than the largest entry of kill_after, so the child still has at least 50 to do
    // when the signal is sent and the kill can land during one of them.
    constexpr int k_writes = 300;
    const int kill_after[] = {1, 5, 20, 40, 80, 120, 180, 250};
    for (const int signal_after : kill_after) {
        SCOPED_TRACE(testing::Message() << "killed after " << signal_after << " writes");
        // The child uses this pipe to say that it has reached the chosen write; the parent waits
        // on it instead of sleeping for a guessed time.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            Preferences prefs(file);
            for (int i = 1; i <= k_writes; ++i) {
                // Each value is derived from the same i, so a store that mixes two saves shows up
                // as keys that disagree.
                prefs.set_int("a", i);
                prefs.set_int("b", i);
                // The length runs from 0 to 960 and drops back, for example 960 at i = 96 and 0 at
                // i = 97. The file therefore shrinks as well as grows, and old bytes left after a
                // shorter text would be noticed.
                prefs.set_string("c", std::string(static_cast<size_t>(i % 97) * 10, 'x'));
                prefs.set_float("d", static_cast<float>(i) * 0.5f);
                if (!prefs.save().empty()) {
                    ::_exit(2);
                }
                // Sent after save() has returned, so from this moment the file must hold write i
                // or a later one.
                if (i == signal_after) {
                    const char byte = 1;
                    if (::write(ready[1], &byte, 1) != 1) {
                        ::_exit(3);
                    }
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the byte arrives or the child ends. The parent has to close its own write
        // end first; otherwise a child that failed early would leave this read waiting for ever.
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing writes to the file while it is checked. The
        // result of the read is tested only afterwards, so a failure there leaves no child behind.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the writer failed before it was killed";
        // A fast child may finish all its writes before the signal arrives, so a normal exit with
        // status 0 is accepted too.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        Preferences prefs(file);
        const PrefsLoadReport report = prefs.load();
        ASSERT_TRUE(report.ok) << report.error;
        const int a = prefs.get_int("a");
        // The kill may land several saves after the signalled one, so the value is only known to
        // lie between that write and the last.
        EXPECT_GE(a, signal_after);
        EXPECT_LE(a, k_writes);
        EXPECT_EQ(prefs.get_int("b"), a);
        EXPECT_EQ(prefs.get_string("c"), std::string(static_cast<size_t>(a % 97) * 10, 'x'));
        EXPECT_EQ(prefs.get_float("d"), static_cast<float>(a) * 0.5f);
        // Each round starts without a store, so its result cannot come from an earlier child.
        fs::remove(file);
    }
}

} // namespace
} // namespace engine
