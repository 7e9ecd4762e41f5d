#pragma once
// The steps of a save that tests can make fail on purpose, and the hook they
// do it with. The save procedure and the backup history ask before each step.
enum class SaveStep {
    TempFile,
    Write,
    Flush,
    Backup,
    Replace,
    HistoryStage,   // a copy for the backup history is written under its staging name
    HistoryRename,  // the staged copy becomes an entry of the history
};

// The hook answers true for the step that should fail. Null removes it.
using SaveFaultHook = bool (*)(SaveStep step);
void setSaveFaultHook(SaveFaultHook hook);

// True when a test asked this step to fail.
bool saveStepFails(SaveStep step);
