// Reads a settings file with arbitrary content (either code page, any line
// endings) and looks a few entries up.
#include "fuzzinput.h"
#include "rinifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rString path = inputFile(data, size, "ini");
    if (path.isEmpty())
        return 0;
    rIniFile settings;
    settings.read(path);
    static const rString none;
    (void)settings.getValue("humans", "hero", none);
    for (uint32_t i = 0; i < settings.count(); ++i) {
        auto* section = static_cast<rIniSection*>(settings.at(i));
        if (section->count() > 0)
            (void)settings.getValue(section->name.c_str(), static_cast<rIniEntry*>(section->at(0))->c_str(), none);
    }
    return 0;
}
