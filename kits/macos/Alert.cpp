// Alert panels and the system log. An alert goes to the presenter when one is installed, else to
// the desktop's dialog program (zenity, kdialog, xmessage) when there is a display and one is
// installed, else to standard error.
#include "Internal.h"
#include "MacKit.h"
#include "Replaceable.h"

#include <cstdio>
#include <cstdlib>

namespace MacKit
{
namespace
{

Replaceable<std::function<int(const Alert&)>> sAlertPresenter;
Replaceable<std::function<void(const std::string&)>> sLogSink;

void writeLineToStandardError(const std::string& line)
{
    // One write per line, so that lines of several threads do not mix.
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool environmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

/** The first and second button's names: the alert's own, else "OK" or "Yes" and "No". */
std::string button(const Alert& alert, std::size_t index)
{
    if (index < alert.buttons.size())
        return alert.buttons[index];
    return alert.buttons.size() > 1 ? (index == 0 ? "Yes" : "No") : "OK";
}

/** The command line that shows the alert with that program; the first element is its name. */
std::vector<std::string> dialogArguments(const std::string& program, const Alert& alert)
{
    const bool question = alert.buttons.size() > 1;
    if (program == "zenity")
    {
        std::vector<std::string> args{program, question ? "--question" : "--info", "--no-markup",
                                      "--title=" + alert.messageText, "--text=" + alert.informativeText};
        if (question)
        {
            args.push_back("--ok-label=" + button(alert, 0));
            args.push_back("--cancel-label=" + button(alert, 1));
        }
        return args;
    }
    if (program == "kdialog")
    {
        std::vector<std::string> args{program, "--title", alert.messageText};
        if (question)
            args.insert(args.end(), {"--yes-label", button(alert, 0), "--no-label", button(alert, 1)});
        args.insert(args.end(), {question ? "--yesno" : "--msgbox", alert.informativeText});
        return args;
    }
    // xmessage takes the words after its options as the message: one word here, which must not
    // be read as an option.
    std::string message = alert.messageText.empty() ? alert.informativeText
                                                    : alert.messageText + "\n\n" + alert.informativeText;
    if (!message.empty() && message[0] == '-')
        message.insert(0, " ");
    const std::string buttons =
        question ? button(alert, 0) + ":0," + button(alert, 1) + ":1" : button(alert, 0) + ":0";
    return {program, "-center", "-buttons", buttons, "-default", button(alert, 0), message};
}

/** Shows the alert with the first dialog program that runs: one button without waiting for it,
    a question waiting for the answer. True with answer set when one was shown. */
bool showWithDialogProgram(const Alert& alert, int& answer)
{
    const bool x11 = environmentSet("DISPLAY");
    if (!x11 && !environmentSet("WAYLAND_DISPLAY"))
        return false; // no desktop to show it on
    const bool question = alert.buttons.size() > 1;
    for (const char* program : {"zenity", "kdialog", "xmessage"})
    {
        if (std::string(program) == "xmessage" && !x11)
            continue;
        const std::string executable = findProgram(program);
        if (executable.empty())
            continue;
        const std::vector<std::string> args = dialogArguments(program, alert);
        if (!question)
        {
            if (!startDetached(executable, args))
                continue;
            answer = 0;
            return true;
        }
        const int status = runAndWait(executable, args);
        if (status == 0 || status == 1) // the first or the second button (or the window closed)
        {
            answer = status;
            return true;
        }
    }
    return false;
}

} // namespace

int runModalAlert(const Alert& alert)
{
    if (const auto presenter = sAlertPresenter.get())
        return presenter(alert);
    int answer = 0;
    if (showWithDialogProgram(alert, answer))
        return answer;
    std::string buttons;
    for (const std::string& button : alert.buttons)
        buttons += (buttons.empty() ? "" : " / ") + button;
    writeLineToStandardError("[alert] " + alert.messageText + ": " + alert.informativeText + " [" +
                             (buttons.empty() ? std::string("OK") : buttons) + "] -> default button");
    return 0;
}

void setAlertPresenter(std::function<int(const Alert&)> presenter)
{
    sAlertPresenter.set(std::move(presenter));
}

void systemLog(const std::string& line)
{
    if (const auto sink = sLogSink.get())
        sink(line);
    else
        writeLineToStandardError(line);
}

void setSystemLogSink(std::function<void(const std::string&)> sink)
{
    sLogSink.set(std::move(sink));
}

} // namespace MacKit
