// Alert panels and the system log, both on standard error unless replaced.
#include "MacKit.h"
#include "Replaceable.h"

#include <cstdio>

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

} // namespace

int runModalAlert(const Alert& alert)
{
    if (const auto presenter = sAlertPresenter.get())
        return presenter(alert);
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
