// MacKit: our small stand-in for the few macOS services that the platform layer calls
// (bundle resources, user folders, user defaults, workspace opener, alert panels, system log,
// localized name comparison), implemented on Linux.
//
// Where the real system keeps things:
//   bundle resources     the Resources/ folder beside the shared library (or program) holding this code
//   Library folder       $XDG_DATA_HOME (absolute), else $HOME/.local/share
//   Application Support  the same folder as Library
//   user defaults        $XDG_CONFIG_HOME (absolute), else $HOME/.config: one file <domain>.defaults
//   workspace opener     xdg-open, started with an argument vector (no shell), not waited for
//   alert panels         the desktop's dialog program (zenity, kdialog, xmessage) when there is a
//                        display and one is installed, else standard error; a presenter can be
//                        installed
//   system log           standard error; a sink can be installed
//
// Every function may be called from any thread except the audio thread. The set... functions that
// replace a service are for tests and for a GUI that brings its own alert presenter.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace MacKit
{

// --- autorelease pool ---

/** Scope object where the real system needs an autorelease pool; nothing to release here. */
class AutoreleasePool
{
  public:
    AutoreleasePool() {}
    ~AutoreleasePool() {} // user-provided: a pool is a scope guard, not an unused variable
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
};

// --- bundle ---

/** The bundle's resource folder, without a trailing "/": the Resources/ folder beside the shared
    library or program that contains this code. Empty when that folder does not exist. */
std::string bundleResourcePath();
/** Replaces the resource folder for tests; an empty path restores the lookup. */
void setBundleResourcePathOverride(const std::string& path);

// --- user folders ---

/** The user's Library folder, without a trailing "/"; empty when no home folder is known. */
std::string userLibraryDirectory();
/** The user's Application Support folder, without a trailing "/"; empty when no home is known. */
std::string userApplicationSupportDirectory();
/** Creates the folder with all missing parents; an existing folder counts as success. On failure
    returns false and, when errorText is given, a readable description. */
bool createDirectory(const std::string& path, std::string* errorText = nullptr);

// --- user defaults ---

/** One stored value: a number (integer or floating) or a text (UTF-8 bytes, kept as they are). */
struct DefaultsValue
{
    enum class Kind
    {
        Int,
        Float,
        String
    };
    Kind kind = Kind::Int;
    long long intValue = 0;
    double floatValue = 0.0;
    std::string text;

    static DefaultsValue fromInt(long long value);
    static DefaultsValue fromFloat(double value);
    static DefaultsValue fromText(std::string value);

    /** Numbers convert as numbers do (floats truncate toward zero and clamp; NaN gives 0); a text
        converts by reading its leading number, 0 when it has none. */
    long long asInt() const;
    double asFloat() const;
};

using DefaultsDomain = std::map<std::string, DefaultsValue>;

/** The whole persistent domain of that name. A missing file gives an empty domain; an unreadable
    or corrupt file gives an empty domain and one system-log line. */
DefaultsDomain persistentDomain(const std::string& domainName);
/** Replaces the persistent domain: written to a temporary file in the same folder, flushed to disk
    and renamed over the old file, so a reader never sees half a file. False (with one system-log
    line) when it could not be written; the old file then stays as it was. */
bool setPersistentDomain(const std::string& domainName, const DefaultsDomain& domain);
/** The file that holds the domain; empty when no configuration folder is known. */
std::string persistentDomainPath(const std::string& domainName);

// --- workspace ---

enum class OpenKind
{
    Folder, // show a folder in the file manager; absolute path
    URL,    // open an address in the web browser; must begin with a scheme ("https:")
    File    // open a local file with its default application; absolute path
};

/** Gives the target to the desktop's opener. True when the opener started. A target that is not an
    absolute path (Folder, File) or has no URL scheme (URL) is refused with false. */
bool openWithDesktop(OpenKind kind, const std::string& target);
/** Replaces the opener (tests record the requests); an empty function restores xdg-open. */
void setOpener(std::function<bool(OpenKind, const std::string&)> opener);
/** What the desktop lacks to open things, as a sentence for the user that names the package to
    install; empty when xdg-open is on $PATH or an opener of its own is installed. */
std::string desktopOpenerProblem();

// --- alert panels ---

struct Alert
{
    std::string messageText;          // the bold caption
    std::string informativeText;      // the text below it
    std::vector<std::string> buttons; // first = default button; empty = one "OK" button
};

/** Shows the alert and gives the index of the button that ended it (0 = default). Without a
    presenter of its own: the first of zenity, kdialog and xmessage (X11 only) found on $PATH shows
    it when $DISPLAY or $WAYLAND_DISPLAY is set, started with an argument vector (no shell); an
    alert with one button is not waited for and answers 0, a question waits for the user. Without
    any, the alert is written to standard error and answered with 0. */
int runModalAlert(const Alert& alert);
/** Replaces the presenter (tests script the answer; a GUI may show a real panel); an empty function
    restores the standard-error presenter. */
void setAlertPresenter(std::function<int(const Alert&)> presenter);

// --- system log ---

/** One line to the system log (standard error). */
void systemLog(const std::string& line);
/** Replaces where system-log lines go (tests); an empty function restores standard error. */
void setSystemLogSink(std::function<void(const std::string&)> sink);

// --- text ---

/** -1, 0 or 1: the order of two UTF-8 names for the user's language, ignoring letter case.
    Each code point is lower-cased with the user's locale (falling back to C.UTF-8 when that locale
    knows only ASCII letters), then the two are compared with the user's locale collation
    (std::collate<wchar_t> of the environment's locale, the classic one if that cannot be made).
    Bytes that are not valid UTF-8 stand for themselves (U+DC80..U+DCFF) and never fail. */
int compareCaseInsensitive(const std::string& a, const std::string& b);

} // namespace MacKit
