// Random bytes as a theme file, read by the theme factory with the editor's colour items. A theme
// that reads has every item, and its name and path as given.
#include "FuzzSupport.h"

#include "Appearance.h"
#include "AppearanceFactory.h"
#include "ColourItemId.h"
#include "Platform.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::ScratchFolder folder;
    static const std::string filePath = folder.path() + "/theme.yaml";
    fuzzsupport::writeFile(filePath, data, size);

    Platform::Logger log;
    AppearanceFactory factory(log);
    for (const ColourItemInfo& item : kColourItems)
        factory.defineColourItem(item.id, item.key, item.defaultColour);
    std::unique_ptr<Appearance> theme(factory.loadYamlRepresentation(filePath));
    if (theme && (theme->getFilePath() != filePath || theme->getName().empty() ||
                  theme->getNumColourItems() != kNumColourItems))
        std::abort();
    if (!theme && log.empty())
        std::abort(); // a refused theme always says why
    return 0;
}
