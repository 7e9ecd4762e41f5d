// vesk_save_helper: a separate process for the fault-injection tests. It
// loads a save and then saves it again and again, one more unit of money for
// the first character each time, so that a test can kill it at any moment or
// run it under other permissions.
// Usage: vesk_save_helper SAVE COUNT   (COUNT 0: until killed)
// Writes 'L' to its standard output once loaded and 'S' after each save.
// With VESK_HELPER_KILL_AT=K in its environment it kills itself with SIGKILL
// at the K-th step of the save procedure it reaches (counted from 1 over all
// its saves), before that step runs.
// Exit status: 0 all saved, 1 a save failed, 2 bad arguments, 3 not loaded.
#include "dsave.h"
#include "savefile.h"
#include "gamecatalogue.h"
#include "rsystem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {
void signal(char c)
{
    (void)::write(STDOUT_FILENO, &c, 1);
}

unsigned long killAt = 0;
unsigned long stepsReached = 0;

bool killAtStep(SaveStep)
{
    if (++stepsReached == killAt)
        ::raise(SIGKILL);
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const rString path = rPath(argv[1]);
    const unsigned long count = std::strtoul(argv[2], nullptr, 10);
    if (const char* at = std::getenv("VESK_HELPER_KILL_AT")) {
        killAt = std::strtoul(at, nullptr, 10);
        setSaveFaultHook(killAtStep);
    }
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
