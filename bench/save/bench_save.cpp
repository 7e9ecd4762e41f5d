// Opens and saves a large generated save and compares the times with raw
// zlib on the same data. Usage:
//   bench_save [--map-mib N] [--humans H] [--vars V] [--blocks B] [--dir DIR]
// Load, Write and the save procedure each run in a child process so that their peak memory is
// measured apart from the generator's.
#include "charactersearch.h"
#include "dsave.h"
#include "rarcstrm.h"
#include "paralleldeflate.h"
#include "gamecatalogue.h"
#include "rdosstrm.h"
#include "rsystem.h"
#include "samplegen/records.h"
#include "samplegen/save.h"
#include "savefile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>
#include <zlib.h>
#ifdef VESK_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ChildResult {
    double seconds = -1;
    long peakKiB = 0;
    long bytes = 0;
    double copySeconds = 0;   // write only: one file-to-file copy of the output
    double flushSeconds = 0;  // write only: flushing that copy to disk
    double cpuSeconds = 0;    // user and system time of the whole child
};

// Runs this program again in a fresh process for one measured step, so that
// the peak memory is the step's own. The child reports its time on a pipe.
ChildResult inChild(const char* mode, const std::string& path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        execl("/proc/self/exe", "bench_save", mode, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    ChildResult result;
    char text[128] = {};
    (void)!read(fds[0], text, sizeof text - 1);
    close(fds[0]);
    if (std::strcmp(mode, "--child-write") == 0)
        std::sscanf(text, "%lf %ld %lf %lf", &result.seconds, &result.peakKiB, &result.copySeconds,
                    &result.flushSeconds);
    else
        std::sscanf(text, "%lf %ld %ld", &result.seconds, &result.peakKiB, &result.bytes);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result.seconds = -1;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

long peakMemoryKiB()
{
    long peakKiB = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld", &peakKiB) == 1)
                break;
        std::fclose(status);
    }
    return peakKiB;
}

// Compresses the decoded data in the file at path into path.z as the
// writer's block would be: file to file through the compressor.
int compressStep(const std::string& mode, const std::string& path)
{
    DeflateSettings settings;
    settings.singleThreaded = mode == "--child-deflate-single";
    rDosStream in, out;
    const std::string target = path + ".z";
    if (!in.open(path.c_str(), omReadOnly) || !out.open(target.c_str(), omCreateNew))
        return 1;
    const auto start = Clock::now();
    const bool ok = deflateAll(in, out, settings);
    const double seconds = secondsSince(start);
    const int32_t size = out.size();
    out.close();
    if (!ok)
        return 1;
    std::printf("%.6f %ld %d\n", seconds, peakMemoryKiB(), size);
    return 0;
}

// The measured steps, run in the child.
int childStep(const std::string& mode, const std::string& path)
{
    if (mode.rfind("--child-deflate", 0) == 0)
        return compressStep(mode, path);
    rWorkFolders::instance();
    const GameCatalogue catalogue = GameCatalogue::fromFile(programFolder() + "VeskSaveEditor.ini");
    rDosStream file;
    dSave model(rPath(path.c_str()), 0);
    auto start = Clock::now();
    if (!file.open(path.c_str(), omReadOnly) || !model.Load(file, catalogue))
        return 1;
    double seconds = secondsSince(start);
    if (mode == "--child-write") {
        const std::string out = path + ".out";
        rDosStream target;
        target.open(out.c_str(), omCreateNew);
        start = Clock::now();
        const bool ok = model.Write(target) && target.flush(-1);
        seconds = secondsSince(start);
        // What the writer's copies between files cost: the compressed blocks
        // go through a scratch file before they land in the output, so one
        // copy of a file of the output's size is their upper bound. Then the
        // flush to disk that the save procedure adds (and keeps).
        const std::string copyPath = path + ".copy";
        rDosStream source, copy;
        source.open(out.c_str(), omReadOnly);
        copy.open(copyPath.c_str(), omCreateNew);
        start = Clock::now();
        copy.copyFrom(source, -1);
        copy.flush(0);
        const double copySeconds = secondsSince(start);
        start = Clock::now();
        copy.sync();
        const double flushSeconds = secondsSince(start);
        copy.remove();
        target.remove();
        if (!ok)
            return 1;
        std::printf("%.6f %ld %.6f %.6f\n", seconds, peakMemoryKiB(), copySeconds, flushSeconds);
        return 0;
    }
    if (mode == "--child-save") {
        // The whole save procedure over the file just loaded: write to a
        // temporary file, flush it, keep the old file as .bak and in the
        // backup history (a copy, flushed), move the new file into place.
        SaveOptions options;
        start = Clock::now();
        const bool ok = saveToFile(model, rString(path.c_str()), options);
        seconds = secondsSince(start);
        if (!ok)
            return 1;
    }
    // The high-water mark of this process image alone (not of the parent it
    // was forked from).
    std::printf("%.6f %ld\n", seconds, peakMemoryKiB());
    return 0;
}

double rawInflate(const samplegen::Bytes& compressed, size_t expected, std::string* result = nullptr)
{
    std::string out(expected, '\0');
    const auto start = Clock::now();
    uLongf size = uLongf(expected);
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size, compressed.data(), uLong(compressed.size()));
    const double seconds = secondsSince(start);
    if (result)
        *result = std::move(out);
    return seconds;
}

#ifdef VESK_HAVE_ISAL
// The same with Intel ISA-L's inflater, checking the zlib header and the
// Adler-32 as zlib does. Negative when it fails.
double isalInflate(const samplegen::Bytes& compressed, size_t expected, std::string* result = nullptr)
{
    std::string out(expected, '\0');
    const auto start = Clock::now();
    inflate_state state;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_ZLIB;
    state.next_in = const_cast<uint8_t*>(compressed.data());
    state.avail_in = uint32_t(compressed.size());
    state.next_out = reinterpret_cast<uint8_t*>(out.data());
    state.avail_out = uint32_t(out.size());
    const int code = isal_inflate(&state);
    const double seconds = secondsSince(start);
    if (code != ISAL_DECOMP_OK || state.block_state != ISAL_BLOCK_FINISH || state.avail_out != 0)
        return -1;
    if (result)
        *result = std::move(out);
    return seconds;
}
#endif

// Deflate with the writer's parameters: level 6, window bits 15, memory level 9.
double rawDeflate(const samplegen::Bytes& data)
{
    std::string out(compressBound(uLong(data.size())), '\0');
    const auto start = Clock::now();
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    return secondsSince(start);
}

// One pass over the decoded map, as the search for one human's locator makes.
double onePass(const samplegen::Bytes& map, const samplegen::Bytes& needle)
{
    const auto start = Clock::now();
    const void* volatile hit = memmem(map.data(), map.size(), needle.data(), needle.size());
    (void)hit;
    return secondsSince(start);
}

// The record search of Load over the decoded map in a file: one pass for all
// humans against one search per human, with the places each found.
struct SearchTimes {
    double perHuman = 0;
    double onePass = 0;
    bool same = true;
    int found = 0;
};

SearchTimes compareSearches(const std::string& mapPath, const std::vector<std::string>& idTexts,
                            const GameCatalogue& catalogue)
{
    SearchTimes t;
    std::vector<rString> ids;
    for (const std::string& id : idTexts)
        ids.emplace_back(id.c_str());
    rDosStream map;
    if (!map.open(mapPath.c_str(), omReadOnly))
        return t;
    std::vector<CharacterPlace> byPasses;
    auto start = Clock::now();
    for (const rString& id : ids)
        byPasses.push_back(findCharacterByPasses(map, id, catalogue.humanName(id.c_str())));
    t.perHuman = secondsSince(start);

    start = Clock::now();
    CharacterScan scan(ids);
    std::vector<uint8_t> piece(256 * 1024);
    rDosStream input;
    input.open(mapPath.c_str(), omReadOnly);
    for (;;) {
        const uint32_t got = input.readSome(piece.data(), uint32_t(piece.size()));
        if (got == 0)
            break;
        scan.feed(piece.data(), got);
    }
    for (uint32_t i = 0; i < ids.size(); ++i) {
        const CharacterPlace place = scan.place(i, map, catalogue.humanName(ids[i].c_str()));
        t.same = t.same && place == byPasses[i];
        t.found += place.recordAt >= 0;
    }
    t.onePass = secondsSince(start);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strncmp(argv[1], "--child-", 8) == 0)
        return childStep(argv[1], argv[2]);
    size_t mapMiB = 64;
    int humans = 4, vars = 5000, blocks = 10;
    std::string dir = "/tmp";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* value = argv[i + 1];
        if (opt == "--map-mib")
            mapMiB = std::strtoul(value, nullptr, 10);
        else if (opt == "--humans")
            humans = std::atoi(value);
        else if (opt == "--vars")
            vars = std::atoi(value);
        else if (opt == "--blocks")
            blocks = std::atoi(value);
        else if (opt == "--dir")
            dir = value;
    }
    rWorkFolders::instance();
    std::printf("generating: decoded map %zu MiB, %d humans, %d variables, %d foreign blocks\n", mapMiB, humans, vars,
                blocks);
    const samplegen::Save save = samplegen::largeSave(1, mapMiB, humans, vars, blocks);
    const samplegen::EncodedSave encoded = samplegen::encode(save);
    const std::string path = dir + "/vesk-bench-" + std::to_string(getpid()) + ".sav";
    samplegen::writeFile(path, encoded.bytes);
    std::printf("file: %.1f MiB\n", double(encoded.bytes.size()) / 1048576.0);

    // The same data through zlib alone.
    const samplegen::Bytes world = samplegen::worldData(save);
    const samplegen::Bytes& map = save.maps[*samplegen::currentMapIndex(save)].data;
    const samplegen::Bytes worldZ = samplegen::zlibCompress(world, 6);
    const samplegen::Bytes mapZ = samplegen::zlibCompress(map, 6);
    const double inflateSeconds = rawInflate(worldZ, world.size()) + rawInflate(mapZ, map.size());
    // A needle that does not occur makes memmem read the whole map.
    double passes = 0;
    for (int h = 0; h < humans; ++h)
        passes += onePass(map, samplegen::humanLocator("nobody-" + std::to_string(h)));
    const double deflateSeconds = rawDeflate(world) + rawDeflate(map);

    // The compressor on the decoded map, file to file as the writer works,
    // against the single-threaded stream of the same data.
    const std::string mapPath = path + ".map";
    samplegen::writeFile(mapPath, map);
    const GameCatalogue catalogue = GameCatalogue::fromFile(programFolder() + "VeskSaveEditor.ini");
    const SearchTimes search = compareSearches(mapPath, save.humanIds, catalogue);
    const ChildResult single = inChild("--child-deflate-single", mapPath);
    const ChildResult parallel = inChild("--child-deflate-parallel", mapPath);
    samplegen::Bytes parallelZ;
    {
        FILE* f = std::fopen((mapPath + ".z").c_str(), "rb");
        if (f) {
            parallelZ.resize(size_t(parallel.bytes));
            parallelZ.resize(std::fread(parallelZ.data(), 1, parallelZ.size(), f));
            std::fclose(f);
        }
    }
    std::remove(mapPath.c_str());
    std::remove((mapPath + ".z").c_str());

    // Inflating: zlib and, where present, ISA-L, on the single-threaded and
    // on the parallel stream of the map.
    std::string inflated;
    const double zlibMap = rawInflate(mapZ, map.size(), &inflated);
    const bool zlibSame = inflated.size() == map.size() && std::memcmp(inflated.data(), map.data(), map.size()) == 0;
    const double zlibParallel = rawInflate(parallelZ, map.size(), &inflated);
    const bool parallelSame =
        inflated.size() == map.size() && std::memcmp(inflated.data(), map.data(), map.size()) == 0;

    const ChildResult load = inChild("--child-load", path);
    // The same open with zlib as the only inflater.
    setenv("VESK_INFLATER", "zlib", 1);
    const ChildResult zlibLoad = inChild("--child-load", path);
    unsetenv("VESK_INFLATER");
    const ChildResult write = inChild("--child-write", path);
    // The save procedure keeps its backup history in a folder of its own here.
    const std::string dataHome = path + ".data";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const ChildResult saved = inChild("--child-save", path);
    std::error_code ignored;
    std::filesystem::remove_all(dataHome, ignored);
    std::remove((path.substr(0, path.size() - 4) + ".bak").c_str());
    std::remove(path.c_str());

    const double loadBase = inflateSeconds + passes;
    std::printf("\n%-40s %9s\n", "", "seconds");
    std::printf("%-40s %9.3f\n", "raw inflate (world + current map)", inflateSeconds);
    std::printf("%-40s %9.3f\n", "one pass over the map per human", passes);
    // Load inflates and then looks for each human's record; its floor is
    // zlib's inflate plus those searches. Write's is one zlib deflate on one
    // core, which the parallel compressor goes below.
    // Load inflates and searches side by side; its floor is zlib's inflate.
    // The processor time is the whole child's (both threads, start-up included):
    // on a busy machine it tells what Load needs, the wall time what it got.
    std::printf("%-40s %9.3f   over zlib inflate alone %.2f (aim <= 0.75), over inflate + searches %.2f, cpu %.3f s\n",
                rInflateStream::fastInflaterBuiltIn() ? "Load (ISA-L inflater)" : "Load (zlib)", load.seconds,
                load.seconds / inflateSeconds, load.seconds / loadBase, load.cpuSeconds);
    std::printf("%-40s %9.3f   over zlib inflate alone %.2f, cpu %.3f s\n", "Load, zlib as the only inflater",
                zlibLoad.seconds, zlibLoad.seconds / inflateSeconds, zlibLoad.cpuSeconds);
    std::printf("%-40s %9.3f\n", "record search, one pass per human", search.perHuman);
    std::printf("%-40s %9.3f   ratio %.2f, %s (%d records)\n", "record search, one pass for all", search.onePass,
                search.onePass / search.perHuman, search.same ? "same places" : "DIFFERENT places", search.found);
    std::printf("%-40s %9.3f\n", "raw deflate level 6 (world + map)", deflateSeconds);
    std::printf("%-40s %9.3f   over single-threaded deflate %.2f (aim <= 0.6)\n", "Write", write.seconds,
                write.seconds / deflateSeconds);
    // The save procedure copies a file's worth twice besides compressing:
    // the compressed blocks from their scratch file into the output, and the
    // replaced save into the backup history (that copy is flushed too); and it
    // flushes twice: the new file, and the history's copy.
    std::printf("%-40s %9.3f   over Write %.2f\n", "save procedure (saveToFile)", saved.seconds,
                saved.seconds / write.seconds);
    std::printf("%-40s %9.3f   copy share of the save procedure %.3f (two copies of the file)\n",
                "copy of the output, file to file", write.copySeconds, 2 * write.copySeconds / saved.seconds);
    std::printf("%-40s %9.3f   flush share of the save procedure %.3f (two flushes)\n", "flush of that copy to disk",
                write.flushSeconds, 2 * write.flushSeconds / saved.seconds);
    std::printf("\npeak memory: Load %ld KiB, Load + Write %ld KiB\n", load.peakKiB, write.peakKiB);

    std::printf("\ncompressing the decoded map (%.1f MiB), file to file, %u cores\n", double(map.size()) / 1048576.0,
                std::thread::hardware_concurrency());
    std::printf("%-40s %9.3f   %ld bytes, peak %ld KiB, cpu %.3f s\n", "single-threaded zlib level 6", single.seconds,
                single.bytes, single.peakKiB, single.cpuSeconds);
    std::printf("%-40s %9.3f   %ld bytes, peak %ld KiB, cpu %.3f s\n", "parallel (128 KiB chunks)", parallel.seconds,
                parallel.bytes, parallel.peakKiB, parallel.cpuSeconds);
    std::printf("%-40s %9.2f   (aim <= 0.6)\n", "time: parallel / single", parallel.seconds / single.seconds);
    std::printf("%-40s %9.4f   (aim <= 1.01)\n", "size: parallel / single",
                double(parallel.bytes) / double(single.bytes));
    std::printf("%-40s %9s\n", "parallel stream inflates to the data", parallelSame ? "yes" : "NO");

    std::printf("\ninflating the map (%.1f MiB decoded)\n", double(map.size()) / 1048576.0);
    std::printf("%-40s %9.3f   %s\n", "zlib, single-threaded stream", zlibMap, zlibSame ? "same bytes" : "DIFFERENT");
    std::printf("%-40s %9.3f\n", "zlib, parallel stream", zlibParallel);
#ifdef VESK_HAVE_ISAL
    const double isalMap = isalInflate(mapZ, map.size(), &inflated);
    const bool isalSame =
        isalMap >= 0 && inflated.size() == map.size() && std::memcmp(inflated.data(), map.data(), map.size()) == 0;
    const double isalParallel = isalInflate(parallelZ, map.size(), &inflated);
    const bool isalParallelSame =
        isalParallel >= 0 && inflated.size() == map.size() && std::memcmp(inflated.data(), map.data(), map.size()) == 0;
    std::printf("%-40s %9.3f   %s, ratio to zlib %.2f\n", "ISA-L igzip, single-threaded stream", isalMap,
                isalSame ? "same bytes" : "DIFFERENT", isalMap / zlibMap);
    std::printf("%-40s %9.3f   %s, ratio to zlib %.2f\n", "ISA-L igzip, parallel stream", isalParallel,
                isalParallelSame ? "same bytes" : "DIFFERENT", isalParallel / zlibParallel);
#else
    std::printf("(ISA-L not found at build time: no igzip figures)\n");
#endif
    return load.seconds < 0 || write.seconds < 0 ? 1 : 0;
}
