#include "ProgramFactory.h"

#include "Parameters.h"
#include "Platform.h"
#include "Program.h"

#include <charconv>
#include <locale>
#include <sstream>
#include <vector>

namespace
{
constexpr const char* kChunkSource = "host chunk";

/** Splits into lines without their line ends (LF or CR LF). */
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

/** "  key: value" -> key and value; false for any other shape. */
bool splitIndentedPair(const std::string& line, std::string& key, std::string& value)
{
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0)
        return false;
    const size_t colon = line.find(": ", 2);
    if (colon == std::string::npos)
    {
        if (line.back() != ':')
            return false;
        key = line.substr(2, line.size() - 3);
        value.clear();
        return true;
    }
    key = line.substr(2, colon - 2);
    value = line.substr(colon + 2);
    return true;
}

/** Decimal number in the "C" conventions ("nan" and "inf" included); other text gives 0. */
float parseValue(const std::string& text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? static_cast<float>(value) : 0.0f;
}
} // namespace

ProgramFactory::ProgramFactory(const Parameters& parameters, const char* product, const char* version,
                               Platform::Logger& log)
    : m_parameters(parameters), m_product(product ? product : ""), m_version(version ? version : ""), m_log(log)
{
    for (size_t id = 0; id < parameters.size(); ++id)
        m_paramNameToIndex[parameters.getFullName(id)] = static_cast<unsigned long>(id);
}

ProgramFactory::~ProgramFactory()
{
    abandonProgram();
}

Program* ProgramFactory::startNewProgram()
{
    abandonProgram();
    auto* program = new Program(static_cast<unsigned long>(m_parameters.size()), m_buildFactoryPresets);
    for (size_t id = 0; id < m_parameters.size(); ++id)
        program->setInitialParameterValue(static_cast<unsigned long>(id), m_parameters.getDefaultValue(id));
    m_currentProgram = program;
    m_currentProgramOwned = true;
    return program;
}

Program* ProgramFactory::takeProgram()
{
    m_currentProgramOwned = false;
    return m_currentProgram;
}

void ProgramFactory::abandonProgram()
{
    if (m_currentProgramOwned)
        delete m_currentProgram;
    m_currentProgram = nullptr;
    m_currentProgramOwned = false;
}

bool ProgramFactory::setParameterValue(const char* fullName, float value)
{
    if (!m_currentProgram || !fullName)
        return false;
    const auto found = m_paramNameToIndex.find(fullName);
    if (found == m_paramNameToIndex.end())
        return false;
    m_currentProgram->setInitialParameterValue(found->second, value);
    return true;
}

Program* ProgramFactory::loadYamlChunk(const char* data, unsigned long length)
{
    if (!data)
        return nullptr;
    const bool previousMode = m_buildFactoryPresets;
    m_buildFactoryPresets = true;
    const bool ok = readPresetText(std::string(data, length));
    m_buildFactoryPresets = previousMode;
    if (!ok)
    {
        abandonProgram();
        Platform::LogLine(m_log) << "Preset format error in " << kChunkSource;
        return nullptr;
    }
    return takeProgram();
}

bool ProgramFactory::readPresetText(const std::string& text)
{
    const std::vector<std::string> lines = splitLines(text);
    size_t i = 0;
    if (i >= lines.size() || lines[i++] != "---")
        return false;
    if (i >= lines.size() || lines[i++] != "Preset:")
        return false;
    std::string key, value, name, format;
    for (; i < lines.size() && splitIndentedPair(lines[i], key, value); ++i)
    {
        if (key == "name")
            name = value;
        else if (key == "format")
            format = value;
    }
    if (name.empty() || format.empty())
        return false;
    if (i >= lines.size() || lines[i++] != "Params:")
        return false;
    startNewProgram();
    m_currentProgram->setName(name);
    for (; i < lines.size(); ++i)
    {
        if (lines[i].empty())
            continue;
        if (!splitIndentedPair(lines[i], key, value))
            return false;
        setParameterValue(key.c_str(), parseValue(value));
    }
    return true;
}

std::string ProgramFactory::getYamlForProgram(const Program* program, bool /*forChunk*/) const
{
    if (!program)
        return std::string();
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "---\nPreset:\n  product: " << m_product << "\n  version: " << m_version << "\n  format: 1\n  name: "
        << program->getName() << "\nParams:\n";
    for (size_t id = 0; id < m_parameters.size() && id < program->getNumValues(); ++id)
        out << "  " << m_parameters.getFullName(id) << ": "
            << static_cast<double>(program->getParameterValue(static_cast<unsigned long>(id))) << "\n";
    return out.str();
}
