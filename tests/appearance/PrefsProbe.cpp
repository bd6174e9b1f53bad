// A separate process that reads or writes the editor preferences, so the tests can check that
// they survive from one run of the plug-in to the next.
//   tavo_prefs_probe load
//   tavo_prefs_probe save <skin> <tooltip 0|1> <multi-controls value> <theme name> <theme file>
#include "PreferencesRegistry.h"

#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    Platform::init("Tavo LX", "TavoLX");
    PreferencesRegistry preferences("TavoLX");
    if (argc == 2 && std::strcmp(argv[1], "load") == 0)
    {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << "skin=" << preferences.loadSkinSizeIndex() << '\n'
            << "name=" << preferences.loadAppearanceName() << '\n'
            << "file=" << preferences.loadAppearanceFileName() << '\n'
            << "tooltip=" << preferences.loadTooltipViewState() << '\n'
            << "multi=" << preferences.loadMultiControlsViewState() << '\n';
        std::fputs(out.str().c_str(), stdout);
        return 0;
    }
    if (argc == 7 && std::strcmp(argv[1], "save") == 0)
    {
        std::istringstream numbers(std::string(argv[2]) + ' ' + argv[3] + ' ' + argv[4]);
        numbers.imbue(std::locale::classic());
        float skin = 0.0f, multi = 0.0f;
        int tooltip = 0;
        if (!(numbers >> skin >> tooltip >> multi))
            return 2;
        preferences.saveSkinSizeIndex(skin);
        preferences.saveTooltipViewState(tooltip != 0);
        preferences.saveMultiControlsViewState(multi);
        preferences.saveAppearanceName(argv[5]);
        preferences.saveAppearanceFileName(argv[6]);
        return 0;
    }
    std::fputs("usage: tavo_prefs_probe load | save <skin> <tooltip> <multi> <name> <file>\n", stderr);
    return 2;
}
