/*
 * Checks how a timed input script drives the engine, first step by step and then through whole
 * runs. The early tests feed a ScriptPlayer by hand and read the outcome back from the engine's
 * input, log and objects. The RunHeadless tests write a script into a temporary folder where they
 * need one, start a run, and then look at the exit code, the frame count, stderr or the events
 * file. A scene with one button links the two ends: the line it logs when pressed shows whether,
 * and at what game time, the script reached the game.
 */
#include "backend/headless/headless_runner.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "support/frames.hpp"
#include "support/greeter.hpp"

namespace sw {
namespace {

using support::kFrame;

// A parse error is recorded as a failure but does not stop the test, which goes on with whatever
// the script then holds.
InputScript Parse(std::string_view text) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(ParseInputScript(text, "test.txt", script, error)) << error;
    return script;
}

// "D" pressed this frame, "H" held, "U" released this frame, then the pointer position and
// any horizontal motion of the frame.
std::string Describe(const Input& input) {
    // A press and a release inside one frame read as "DU" with no "H", because the button is up
    // again by the time the frame looks at it.
    std::string text;
    text += input.GetMouseButtonDown() ? "D" : "";
    text += input.GetMouseButton() ? "H" : "";
    text += input.GetMouseButtonUp() ? "U" : "";
    char numbers[64];
    // %g drops trailing zeros, so a position prints as "100,200" and a motion as "5.4"; the
    // expected frame strings rely on that form.
    std::snprintf(numbers, sizeof numbers, " %g,%g", input.mousePosition().x,
                  input.mousePosition().y);
    text += numbers;
    if (input.mouseX() != 0.f) {
        std::snprintf(numbers, sizeof numbers, " dx=%g", input.mouseX());
        text += numbers;
    }
    return text;
}

// A record without a text yields an empty string rather than being skipped, so the result keeps
// one entry per "log" record, in log order.
std::vector<std::string> LogTexts(const EventLog& log) {
    std::vector<std::string> texts;
    for (const nlohmann::json& record : log.OfType("log")) {
        texts.push_back(record.value("text", ""));
    }
    return texts;
}

class HeadlessTest : public ::testing::Test {
protected:
    MemoryPrefsStorage storage;
    // Declared after the storage it is given, so it is built later and destroyed earlier than that
    // storage.
    Engine engine{42, storage};
};

TEST_F(HeadlessTest, ScriptPlayerFeedsPointerEventsInTheirFrames) {
    struct Case {
        const char* script;
        std::vector<std::string> frames;
    };
    // Index i of a frame list is what the game sees in frame i. The motion is a tenth of the
    // pixels moved here: 100 to 200 gives dx=10, and 10 to 64 gives dx=5.4. It shows only in the
    // frame of the move, while the position stays.
    const Case cases[] = {
        // 0.05 is frame 3 and 0.1 frame 6, despite 6 * (1 / 60.0) falling just short of 0.1.
        {"0 press 100 200\n0.05 move 200 200\n0.1 release\n",
         {"DH 100,200", "H 100,200", "H 100,200", "H 200,200 dx=10", "H 200,200", "H 200,200",
          "U 200,200", " 200,200"}},
        // A tap releases where it pressed, one frame later.
        {"0.05 tap 300 400\n", {" 0,0", " 0,0", " 0,0", "DH 300,400", "U 300,400", " 300,400"}},
        // Events due in the same frame all apply, in order.
        {"0 press 10 10\n0 move 64 10\n0 release\n", {"DU 64,10 dx=5.4", " 64,10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const InputScript script = Parse(c.script);
        ScriptPlayer player(script);
        // The engine is shared by the cases: without a fresh Input the second one would start with
        // the pointer at 200,200, where the first left it, and not at 0,0.
        engine.input = Input();
        // Script times are read on the game clock: each case starts it from 0.
        engine.time = Time();
        std::vector<std::string> seen;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            // The order matters: BeginFrame opens the frame's input, Feed adds the events that are
            // due, Describe reads what the game is about to see, and Frame then runs the game and
            // moves its clock on for the next Feed.
            engine.input.BeginFrame(1080, 1920);
            player.Feed(engine, static_cast<double>(frame) * kFrame);
            seen.push_back(Describe(engine.input));
            engine.Frame(kFrame);
        }
        EXPECT_EQ(seen, c.frames);
    }
}

using support::Greeter;

// Five button lines fall due at once. Retry and the second Twin are pressed, which makes two
// presses and two waves. The inactive, the locked and the unknown name each leave a log line
// instead, and Other, which no line names, must stay untouched.
TEST_F(HeadlessTest, AButtonLinePressesTheButtonOnTheObjectOfThatName) {
    int pressed = 0;
    // Counts presses in a local of the test body, captured by reference, so these buttons may only
    // be pressed while the body runs.
    auto makeButton = [&](const char* name) -> Button& {
        Button& button = engine.CreateGameObject(name).AddComponent<Button>();
        button.onClick.Subscribe(button, [&pressed] { ++pressed; });
        return button;
    };
    Button& retry = makeButton("Retry");
    Greeter& greeter = engine.CreateGameObject("Greeter").AddComponent<Greeter>();
    retry.AddListener(greeter, "Wave");
    makeButton("Other");
    makeButton("Hidden").gameObject().SetActive(false);
    makeButton("Locked").interactable = false;
    // Of two buttons with one name, the first that can be pressed takes it.
    makeButton("Twin").interactable = false;
    Button& twin = makeButton("Twin");
    twin.AddListener(greeter, "Wave");

    const InputScript script =
        Parse("0 button Retry\n0 button Hidden\n0 button Locked\n0 button Nope\n0 button Twin\n");
    ScriptPlayer player(script);
    // No engine frame follows, so the presses counted below must have happened inside Feed itself.
    player.Feed(engine, 0.0);

    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(greeter.waves, 2) << "listeners by method name run on a press too";
    const std::vector<std::string> expectedLogs = {"input: no button 'Hidden' to press",
                                                   "input: no button 'Locked' to press",
                                                   "input: no button 'Nope' to press"};
    EXPECT_EQ(LogTexts(engine.log), expectedLogs);
}

// The reload is subscribed first and the log line second, so the line can only appear if the press
// carries on through its listeners after one of them has asked for a reload.
void BuildRetryScene(Engine& engine) {
    Button& retry = engine.CreateGameObject("Retry").AddComponent<Button>();
    retry.onClick.Subscribe(retry, [&engine] { engine.ReloadActiveScene(); });
    retry.onClick.Subscribe(retry, [&engine] { engine.log.Log("after the reload call"); });
}

TEST_F(HeadlessTest, AButtonThatReloadsTheSceneBetweenFramesFinishesItsPressFirst) {
    engine.SetBuildList({{"Retry", &BuildRetryScene}});
    engine.LoadScene(0);
    // A Ref, unlike a plain pointer, can be tested after its object is gone; it turns false below
    // once the reload has replaced the scene.
    const Ref<GameObject> before = engine.Find("Retry");

    const InputScript script = Parse("0 button Retry\n");
    ScriptPlayer player(script);
    player.Feed(engine, 0.0);

    EXPECT_FALSE(before);
    EXPECT_NE(engine.Find("Retry"), nullptr);
    // One record comes from LoadScene and one from the reload.
    EXPECT_EQ(engine.log.OfType("scene").size(), 2u);
    EXPECT_EQ(LogTexts(engine.log), std::vector<std::string>{"after the reload call"});
}

// A fresh folder for one test's files.
std::string MakeTempFolder() {
    // mkdtemp replaces the six X characters in place with a unique ending, so it needs the
    // string's own writable buffer, and the string then holds the real folder name.
    std::string pattern = ::testing::TempDir() + "/headless_runner_test_XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// A file that cannot be opened gives an empty list, the same as an empty file, so a caller that
// needs lines has to check for them first.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(RunHeadlessTest, AnUnreadableScriptExitsWithCode2AndOneLine) {
    Options options;
    options.headless = true;
    options.seed = 7;
    options.inputPath = MakeTempFolder() + "/missing.txt";

    // Capturing has to start before the run and be collected right after it, so that the text
    // holds this run's messages and nothing else.
    testing::internal::CaptureStderr();
    const RunSummary summary = RunHeadless(options, {}, 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(summary.exitCode, 2);
    EXPECT_EQ(summary.frames, 0);
    EXPECT_EQ(errors, "error: " + options.inputPath + ": cannot read file\n");
}

// The tests below search the events file for this exact text to find the presses.
void BuildGoScene(Engine& engine) {
    Button& go = engine.CreateGameObject("Go").AddComponent<Button>();
    go.onClick.Subscribe(go, [&engine] { engine.log.Log("go pressed"); });
}

TEST(RunHeadlessTest, RunsTheScriptForTheGivenGameTimeAndWritesTheLog) {
    const std::string folder = MakeTempFolder();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the run reads it.
    std::ofstream(folder + "/script.txt") << "0.5 button Go\n";
    Options options;
    options.headless = true;
    options.seed = 7;
    options.seconds = 1.0;
    options.prefsPath = folder + "/prefs/prefs.json";
    options.inputPath = folder + "/script.txt";
    options.eventsPath = folder + "/events.jsonl";

    const RunSummary summary = RunHeadless(options, {{"Go", &BuildGoScene}}, 0);
    EXPECT_EQ(summary.exitCode, 0);
    // One second of game time at 60 frames a second; no fps is set here, so this also pins the
    // default rate.
    EXPECT_EQ(summary.frames, 60);
    EXPECT_EQ(summary.seed, 7u);
    // The tolerance leaves room for rounding in the game clock.
    EXPECT_NEAR(summary.gameSeconds, 1.0, 1e-5);

    const std::vector<std::string> lines = ReadLines(options.eventsPath);
    ASSERT_FALSE(lines.empty());
    // Compared as raw text, so the order of the keys and the form of the numbers are part of what
    // is checked.
    EXPECT_EQ(lines.front(), R"({"t":0.0,"frame":0,"type":"scene","index":0})");
    std::vector<std::string> presses;
    for (const std::string& line : lines) {
        if (line.find("go pressed") != std::string::npos) {
            presses.push_back(line);
        }
    }
    // 30 frames of 1/60 s make 0.5 s, so the press carries frame 30, and it appears once.
    EXPECT_EQ(presses,
              std::vector<std::string>{R"({"t":0.5,"frame":30,"type":"log","text":"go pressed"})"});
}

// Script times are game times: at 1 fps every frame is cut to a third of a second of game
// time, and the script's event must still meet the game at 6 s, not at 2 s.
TEST(RunHeadlessTest, ScriptEventsFireAtTheirGameTimeAtAnyFrameRate) {
    const std::string folder = MakeTempFolder();
    std::ofstream(folder + "/script.txt") << "6 button Go\n";
    // At 1 fps the limit on a frame's game time applies, and 6 s take 18 frames of a third of a
    // second. At 7 fps and above a frame is shorter than that limit.
    for (const int fps : {1, 7, 60, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        Options options;
        options.headless = true;
        options.seed = 7;
        options.fps = fps;
        options.seconds = 8.0;
        options.prefsPath = folder + "/prefs.json";
        options.inputPath = folder + "/script.txt";
        options.eventsPath = folder + "/events.jsonl";
        const RunSummary summary = RunHeadless(options, {{"Go", &BuildGoScene}}, 0);
        EXPECT_EQ(summary.exitCode, 0);
        EXPECT_GE(summary.gameSeconds, 8.0 - 1e-6);
        // Stays negative if the press never shows up, which fails the lower bound below.
        double pressedAt = -1.0;
        for (const std::string& line : ReadLines(options.eventsPath)) {
            if (line.find("go pressed") != std::string::npos) {
                pressedAt = nlohmann::json::parse(line)["t"].get<double>();
            }
        }
        // Fed before the first frame that starts at 6 s or later; stamped at that frame's end.
        EXPECT_GE(pressedAt, 6.0);
        // A third of a second is the longest a frame can last in game time, so the press may come
        // at most that much late, plus a little for rounding.
        EXPECT_LE(pressedAt, 6.0 + 1.0 / 3 + 1e-6);
    }
}

// Looks at the log after every frame of a run.
struct LogWatcher final : RunObserver {
    // Returning false lets the run go on: the presses at 0.5 s and 1 s still come after many such
    // calls.
    bool AfterFrame(Engine& engine) override {
        mostLinesKept = std::max(mostLinesKept, engine.log.Lines().size());
        return false;
    }
    // The highest count seen after any frame, so lines that pile up for a while and are then
    // dropped still show.
    size_t mostLinesKept = 0;
};

// A run's log is written as it goes, or not kept at all: it must not grow in memory with the
// length of the run.
TEST(RunHeadlessTest, TheLogIsStreamedOrNotKept) {
    const std::string folder = MakeTempFolder();
    std::ofstream(folder + "/script.txt") << "0.5 button Go\n1 button Go\n";
    for (const bool withEvents : {false, true}) {
        SCOPED_TRACE(withEvents ? "--events" : "no --events");
        Options options;
        options.headless = true;
        options.seed = 7;
        options.seconds = 2.0;
        options.prefsPath = folder + "/prefs.json";
        options.inputPath = folder + "/script.txt";
        options.eventsPath = withEvents ? folder + "/events.jsonl" : "";
        LogWatcher watcher;
        EXPECT_EQ(RunHeadless(options, {{"Go", &BuildGoScene}}, 0, nullptr, &watcher).exitCode, 0);
        // Zero even after the frames with a press, with or without an events file.
        EXPECT_EQ(watcher.mostLinesKept, 0u);
    }
    // The pass with events comes last, and its file must hold both presses: not keeping lines in
    // memory must not mean losing them.
    size_t presses = 0;
    for (const std::string& line : ReadLines(folder + "/events.jsonl")) {
        presses += line.find("go pressed") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(presses, 2u);
}

// A bad --events file is told before the run, not after it; the preference file is never
// written over by the log.
TEST(RunHeadlessTest, AnEventsFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    const std::string folder = MakeTempFolder();
    const std::string prefs = folder + "/prefs.json";
    // Compared byte for byte after each case, so even a rewrite with the same values in another
    // layout would fail.
    const std::string stored = "{\n  \"levelCount\": 7\n}\n";
    std::ofstream(prefs) << stored;
    // Opening a pipe for writing normally blocks until somebody reads it, so the run has to notice
    // this case instead of waiting.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink(prefs.c_str(), (folder + "/link.json").c_str()), 0);
    struct Case {
        std::string events;
        int exitCode;
        std::string error;
    };
    // The first four name the preference file directly, through a "." folder, through a symbolic
    // link, and as its ".bak" companion; these exit with 2. The last two are paths that cannot be
    // opened for writing, and they exit with 1 and a reason.
    const Case cases[] = {
        {prefs, 2, "error: --events: '" + prefs + "' is the preference file\n"},
        {folder + "/./prefs.json", 2,
         "error: --events: '" + folder + "/./prefs.json' is the preference file\n"},
        {folder + "/link.json", 2,
         "error: --events: '" + folder + "/link.json' is the preference file\n"},
        {prefs + ".bak", 2, "error: --events: '" + prefs + ".bak' is the preference file\n"},
        {folder + "/fifo", 1,
         "error: --events: cannot write '" + folder + "/fifo': a named pipe that nobody reads\n"},
        {folder + "/none/events.jsonl", 1,
         "error: --events: cannot write '" + folder +
             "/none/events.jsonl': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        Options options;
        options.headless = true;
        options.seed = 7;
        // Long enough that a run which started by mistake would show in the frame count.
        options.seconds = 1000.0;
        options.prefsPath = prefs;
        options.eventsPath = c.events;
        testing::internal::CaptureStderr();
        const RunSummary summary = RunHeadless(options, {{"Go", &BuildGoScene}}, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_EQ(summary.exitCode, c.exitCode);
        EXPECT_EQ(summary.frames, 0);
        std::ifstream file(prefs);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), stored);
    }
}

// /dev/full can be opened, but writing to it fails as if the disk were full. The failure therefore
// comes after the opening checks have passed, and it must give one message however many records
// follow.
TEST(RunHeadlessTest, AFailingEventsWriteIsToldOnceAndFailsTheRun) {
    Options options;
    options.headless = true;
    options.seed = 7;
    options.seconds = 1.0;
    options.prefsPath = MakeTempFolder() + "/prefs.json";
    options.eventsPath = "/dev/full";
    testing::internal::CaptureStderr();
    const RunSummary summary = RunHeadless(options, {{"Go", &BuildGoScene}}, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: --events: cannot write '/dev/full'\n");
    EXPECT_EQ(summary.exitCode, 1);
}

}  // namespace
}  // namespace sw
