// vesk_save_helper: a separate process for the fault-injection tests. It
// loads a save and then saves it again and again, one more unit of money for
// the first character each time, so that a test can kill it at any moment or
// run it under other permissions.
// Usage: vesk_save_helper SAVE COUNT   (COUNT 0: until killed)
// Writes 'L' to its standard output once loaded and 'S' after each save.
// Exit status: 0 all saved, 1 a save failed, 2 bad arguments, 3 not loaded.
#include "dsave.h"
#include "savefile.h"
#include "gamecatalogue.h"
#include "rsystem.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {
void signal(char c)
{
    (void)::write(STDOUT_FILENO, &c, 1);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const rString path = rPath(argv[1]);
    const unsigned long count = std::strtoul(argv[2], nullptr, 10);
    auto save = std::make_unique<dSave>(path, 0);
    {
        rDosStream file;
        if (!file.open(path, omReadOnly)
            || !save->Load(file, GameCatalogue::fromFile(programFolder() + "VeskSaveEditor.ini"))) {
            std::fprintf(stderr, "vesk_save_helper: cannot load (%08X)\n", save->errorCode());
            return 3;
        }
    }
    signal('L');
    for (unsigned long i = 0; count == 0 || i < count; ++i) {
        save->character(0)->money += 1;
        if (!saveToFile(*save, path)) {
            std::fprintf(stderr, "vesk_save_helper: save failed (%08X)\n", save->errorCode());
            return 1;
        }
        signal('S');
    }
    return 0;
}
