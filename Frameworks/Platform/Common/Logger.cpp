// The diagnostic log and its entries.
#include "Platform.h"

#include <locale>

namespace Platform
{

void Logger::addLine(std::string line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(std::move(line));
}

std::vector<std::string> Logger::getLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::size_t Logger::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

bool Logger::saveFile(const std::string& path) const
{
    // Appending keeps what an earlier save wrote; a temp file would not add anything here.
    FILE* file = openFile(path, "a");
    if (file == nullptr)
        return false;
    bool ok = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines)
        {
            if (std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
                std::fputc('\n', file) == EOF)
            {
                ok = false;
                break;
            }
        }
    }
    if (std::fflush(file) != 0 || std::ferror(file) != 0)
        ok = false;
    if (std::fclose(file) != 0)
        ok = false;
    return ok;
}

LogLine::LogLine(Logger& log) : m_stream(std::ios_base::in | std::ios_base::out), m_log(log)
{
    m_stream.imbue(std::locale::classic());
}

LogLine::~LogLine()
{
    // The text collected so far, also when a null string put the stream into its bad state.
    m_log.addLine(m_stream.str());
}

LogLine& LogLine::operator<<(const char* text)
{
    if (text == nullptr)
        m_stream.setstate(std::ios_base::badbit);
    else
        m_stream << text;
    return *this;
}

} // namespace Platform
