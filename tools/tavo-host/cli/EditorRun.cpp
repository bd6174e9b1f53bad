/*
 * Runs the editor command that the platform windows share: it reads the options and an optional
 * events file, loads the plug-in, opens its editor inside a HostWindow, drives it with idle calls
 * and replayed pointer events, and then prints what the plug-in recorded in the host. readEvents
 * turns text lines into PointerEvent values, prepareEditorRun fills an EditorRun, and
 * EditorSession links each effEditIdle to the window's pumpEvents and to resizing.
 * runEditorCommand keeps a fixed order: it asks for the size before it creates the window, then
 * calls effEditOpen, runs the first idles, replays the events, runs three more idles, takes the
 * screenshot and calls effEditClose. The record is printed even when the editor would not open.
 */
#include "EditorRun.h"

#include <chrono>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <thread>

namespace cli
{

// Lines are numbered from 1, counting blank and comment lines, so errors name the line as it
// appears in the file. Blank lines and comment-only lines are skipped. The classic locale makes
// numbers parse the same whatever the user's locale is.
bool readEvents(const std::string& path, std::vector<PointerEvent>& events, int& exitCode)
{
    std::vector<uint8_t> data;
    if (!readInputFile(path, kMaxEventsFileSize, "an events file", data, exitCode))
        return false;
    std::istringstream in(std::string(data.begin(), data.end()));
    std::string text;
    for (int number = 1; std::getline(in, text); ++number)
    {
        const size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        std::istringstream line(text);
        line.imbue(std::locale::classic());
        std::string word;
        if (!(line >> word))
            continue;
        // Each event starts as a Move with button 1 and count 1, and the branches below change
        // only what the line gives.
        PointerEvent e{PointerEvent::Move};
        e.line = number;
        bool ok = true;
        if (word == "idle")
        {
            e.kind = PointerEvent::Idle;
            // idle N accepts a count from 0 to 100000.
            ok = static_cast<bool>(line >> e.count) && e.count >= 0 && e.count <= 100000;
        }
        else
        {
            if (word == "move")
                e.kind = PointerEvent::Move;
            else if (word == "press")
                e.kind = PointerEvent::Press;
            else if (word == "release")
                e.kind = PointerEvent::Release;
            else if (word == "click")
                e.kind = PointerEvent::Click;
            else if (word == "wheel")
                e.kind = PointerEvent::Wheel;
            else
                ok = false;
            // Every kind other than idle needs X and Y. An unknown word has already set ok false
            // and fails here.
            ok = ok && static_cast<bool>(line >> e.x >> e.y);
            if (ok && e.kind == PointerEvent::Wheel)
            {
                std::string direction;
                ok = static_cast<bool>(line >> direction) && (direction == "up" || direction == "down");
                // up gives button 4 and down gives 5, and steps default to 1 within 1..1000. For
                // example, "wheel 10 20 down" gives button 5 with count 1.
                e.button = direction == "up" ? 4 : 5;
                if (ok && !(line >> e.count))
                    e.count = 1;
                ok = ok && e.count >= 1 && e.count <= 1000;
            }
            else if (ok && e.kind != PointerEvent::Move && !(line >> e.button))
                e.button = 1;
            ok = ok && e.button >= 1 && e.button <= 5;
        }
        std::string extra;
        // A leftover word also fails, so "move 1 2 3" is an error. The printed text is the line
        // after its comment has been cut. exitCode is left as the caller set it.
        if (!ok || (line >> extra))
        {
            error(path + ":" + std::to_string(number) + ": cannot read \"" + text + "\"");
            return false;
        }
        events.push_back(e);
    }
    return true;
}

namespace
{

// A missing option yields the fallback's text, so the default goes through the same checks. The
// whole text must be base-10 digits within 0..max, so "" and "10ms" fail. An out-of-range strtol
// result exceeds max and is refused.
bool parseCount(const Args& parsed, const char* name, int fallback, int max, int& value)
{
    const std::string text = parsed.value(name, std::to_string(fallback));
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || number < 0 || number > max)
        return false;
    value = static_cast<int>(number);
    return true;
}

/** The editor command's line, read, with the plug-in loaded and its --set values applied. */
struct EditorRun
{
    int idleCount = 10;               // idle calls before the events
    int interval = 10;                // milliseconds after each idle call
    std::vector<PointerEvent> events; // to replay after the idle calls
    bool takeScreenshot = false;      // --screenshot given
    std::string screenshot;           // the PNG to write after the events
    std::unique_ptr<vsthost::PluginInstance> plugin;
};

/**
 * Parses the editor command's line, reads the events file, loads the plug-in, checks that it has
 * an editor and applies the --set values. False when the command must end now with `exitCode`
 * (after --help, or once the error is printed).
 */
bool prepareEditorRun(const Command& command, const std::vector<std::string>& args, EditorRun& run,
                      int& exitCode)
{
    std::vector<OptionSpec> specs = pluginOptionSpecs();
    specs.push_back({"set", true});
    specs.push_back({"idle", true});
    specs.push_back({"interval", true});
    specs.push_back({"events", true});
    specs.push_back({"screenshot", true});
    Args parsed;
    // There must be exactly one positional, the plug-in.
    if (!parseCommand(command, args, specs, 1, 1, parsed, exitCode))
        return false;
    const char* wrong = nullptr;
    if (!parseCount(parsed, "idle", 10, 1000000, run.idleCount))
        wrong = "--idle wants a count of idle calls";
    else if (!parseCount(parsed, "interval", 10, 10000, run.interval))
        wrong = "--interval wants milliseconds between idle calls";
    if (wrong)
    {
        exitCode = usageError(command, wrong);
        return false;
    }
    run.takeScreenshot = parsed.has("screenshot");
    run.screenshot = parsed.value("screenshot");
    // exitCode is preset because a line that cannot be read returns false without setting it.
    // readInputFile sets its own code for a file that cannot be read.
    exitCode = kExitFailure;
    if (parsed.has("events") && !readEvents(parsed.value("events"), run.events, exitCode))
        return false;

    run.plugin = loadPluginFromArgs(command, parsed, 0, exitCode);
    if (!run.plugin)
        return false;
    // This preset covers the missing-editor case and a false from applySetOptions, which ends the
    // command with kExitFailure.
    exitCode = kExitFailure;
    if (!(run.plugin->effect()->flags & effFlagsHasEditor))
    {
        error("the plug-in has no editor");
        return false;
    }
    return applySetOptions(*run.plugin, parsed.all("set"));
}

/** The editor's size as effEditGetRect tells it; 640 x 480 when it tells none. */
void editorSize(vsthost::PluginInstance& plugin, int& width, int& height)
{
    // effEditGetRect stores a pointer to the plug-in's rectangle. The fallback size is kept when
    // the call returns 0, gives no pointer, or gives an empty or inverted rectangle. For example,
    // left 0, right 800, top 0, bottom 600 gives 800 x 600.
    ERect* rect = nullptr;
    width = 640;
    height = 480;
    if (plugin.dispatch(effEditGetRect, 0, 0, &rect) && rect && rect->right > rect->left &&
        rect->bottom > rect->top)
    {
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
}

/** Drives one opened editor as a host does: idle calls, the window's events, its size. */
class EditorSession
{
  public:
    EditorSession(vsthost::PluginInstance& plugin, HostWindow& window, int intervalMs)
        : plugin(plugin), window(window), interval(intervalMs)
    {
    }

    // Each round sends effEditIdle, handles the window's queue, follows size requests and then
    // sleeps. An interval of 0 runs the rounds with no pause.
    void idle(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            plugin.dispatch(effEditIdle);
            window.pumpEvents();
            followSizeRequests();
            if (interval > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(interval));
        }
    }

    void replay(const PointerEvent& e)
    {
        if (e.kind == PointerEvent::Idle)
        {
            idle(e.count);
            return;
        }
        window.sendPointer(e);
        idle(2); // the editor reads its events at idle
    }

  private:
    /** Resizes the host window when the editor asked for another size (audioMasterSizeWindow). */
    void followSizeRequests()
    {
        // windowSizes grows with each size request. Only the latest request is followed, so
        // earlier ones made since the last check are passed over, and non-positive sizes are
        // ignored.
        const auto sizes = plugin.record().windowSizes;
        if (sizes.size() == sizesSeen)
            return;
        sizesSeen = sizes.size();
        const auto& s = sizes.back();
        if (s.first > 0 && s.second > 0)
            window.resize(s.first, s.second);
    }

    vsthost::PluginInstance& plugin;
    HostWindow& window;
    int interval;
    // The number of size requests already handled.
    size_t sizesSeen = 0;
};

// Output is grouped by kind (begins, automations, ends, sizes), not interleaved in the order the
// editor sent them.
void printEditorRecord(const vsthost::HostRecord& record)
{
    for (int32_t index : record.beginEdits)
        std::printf("begin edit %d\n", index);
    for (const auto& a : record.automations)
        std::printf("automate %d %s\n", a.index, formatValue(a.value).c_str());
    for (int32_t index : record.endEdits)
        std::printf("end edit %d\n", index);
    for (const auto& s : record.windowSizes)
        std::printf("size window %d x %d\n", s.first, s.second);
}

} // namespace

int runEditorCommand(const Command& command, const std::vector<std::string>& args, HostWindow& window)
{
    EditorRun run;
    int exitCode;
    if (!prepareEditorRun(command, args, run, exitCode))
        return exitCode;
    vsthost::PluginInstance& plugin = *run.plugin;
    int width = 0, height = 0;
    editorSize(plugin, width, height);
    // replaysEvents is true only when the events file gave at least one event.
    if (!window.create("tavo-host: " + plugin.effectName(), width, height, !run.events.empty()))
        return kExitFailure;

    int result = kExitOk;
    if (!plugin.dispatch(effEditOpen, 0, 0, window.parentHandle()))
    {
        error("the plug-in could not open its editor");
        result = kExitFailure;
    }
    else
    {
        EditorSession session(plugin, window, run.interval);
        session.idle(run.idleCount);
        for (const PointerEvent& e : run.events)
            session.replay(e);
        // These idles give the editor time after the last event before the screenshot and the
        // close.
        session.idle(3);
        if (run.takeScreenshot && !window.saveScreenshot(run.screenshot))
        {
            error("cannot save the screenshot to \"" + run.screenshot + "\"");
            result = kExitFailure;
        }
        // effEditClose is sent only when effEditOpen succeeded.
        plugin.dispatch(effEditClose);
    }
    // The record is printed after a failed open or screenshot too.
    printEditorRecord(plugin.record());
    return result;
}

} // namespace cli
