// One `vesk-save apply` of 50 edits against one single-command edit of the
// same large save: both are one load and one save, so the ratio should stay
// near 1. Usage:
//   bench_apply [--map-mib N] [--edits E] [--runs R] [--dir DIR]
// Runs the vesk-save built beside this program, as a script runs it.
#include "rsystem.h"
#include "samplegen/records.h"
#include "samplegen/save.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs vesk-save with arguments; the wall time in seconds, or -1 when it failed.
double timedRun(const std::string& tool, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string jsonString(const std::string& text)
{
    // The generated names are plain ASCII without quotes or backslashes.
    return "\"" + text + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    size_t mapMiB = 64;
    int edits = 50, runs = 3;
    std::string dir = "/tmp";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* value = argv[i + 1];
        if (opt == "--map-mib")
            mapMiB = std::strtoul(value, nullptr, 10);
        else if (opt == "--edits")
            edits = std::atoi(value);
        else if (opt == "--runs")
            runs = std::max(1, std::atoi(value));
        else if (opt == "--dir")
            dir = value;
    }
    const std::string tool = std::string(programFolder().c_str()) + "vesk-save";
    std::printf("generating: decoded map %zu MiB\n", mapMiB);
    const samplegen::Save save = samplegen::largeSave(1, mapMiB, 4, 2000, 6);
    const samplegen::EncodedSave encoded = samplegen::encode(save);
    const std::string path = dir + "/vesk-bench-apply-" + std::to_string(getpid()) + ".sav";
    const std::string editsPath = path + ".json";
    samplegen::writeFile(path, encoded.bytes);
    // The backup history of these runs goes to a scratch data folder, not
    // the user's.
    const std::string dataHome = path + ".data";
    std::filesystem::create_directories(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    std::printf("file: %.1f MiB\n", double(encoded.bytes.size()) / 1048576.0);

    // Edits of every kind the model holds: number variables and characters
    // (by human id), the same amount of work per edit as a single command.
    std::vector<const samplegen::Variable*> numbers;
    for (const samplegen::Variable& v : save.globalVars)
        if (v.kind == 0 && v.name.rfind("global_disabled_", 0) != 0)
            numbers.push_back(&v);
    std::string json = "[\n";
    for (int i = 0; i < edits; ++i) {
        if (i)
            json += ",\n";
        if (i % 5 == 4)
            json += "{\"op\":\"character\",\"character\":" + jsonString(save.humanIds[size_t(i) % save.humanIds.size()])
                + ",\"field\":\"money\",\"value\":" + std::to_string(1000 + i) + "}";
        else
            json += "{\"op\":\"set\",\"list\":\"global\",\"name\":"
                + jsonString(numbers[size_t(i) % numbers.size()]->name) + ",\"value\":" + std::to_string(i) + "}";
    }
    json += "\n]\n";
    samplegen::writeFile(editsPath, samplegen::Bytes(json.begin(), json.end()));

    std::vector<double> single, applied;
    for (int r = 0; r < runs; ++r) {
        single.push_back(timedRun(tool, {"set", path, "global", numbers[0]->name, std::to_string(r)}));
        applied.push_back(timedRun(tool, {"apply", path, editsPath}));
    }
    std::remove(path.c_str());
    std::remove(editsPath.c_str());
    std::remove((path.substr(0, path.size() - 4) + ".bak").c_str());
    std::filesystem::remove_all(dataHome);
    if (*std::min_element(single.begin(), single.end()) < 0 || *std::min_element(applied.begin(), applied.end()) < 0) {
        std::fprintf(stderr, "vesk-save failed\n");
        return 1;
    }
    const double one = median(single), many = median(applied);
    std::printf("\n%-40s %9s\n", "", "seconds (median of runs)");
    std::printf("%-40s %9.3f\n", "set: one edit", one);
    std::printf("%-40s %9.3f\n", ("apply: " + std::to_string(edits) + " edits").c_str(), many);
    std::printf("%-40s %9.2f   (aim <= 1.2)\n", "ratio apply / set", many / one);
    return 0;
}
