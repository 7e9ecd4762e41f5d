// vesk-sample-gen: writes sample saves for tests, benchmarks and the demo.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "samplegen/samplegen.h"

namespace {

// Printed to stdout for help and to stderr after a command-line error.
const char* const kUsage = "usage:\n"
                           "  vesk-sample-gen demo DIR [--seed N]\n"
                           "      DIR/Save and DIR/Autosave with sample saves (and one file that is no save)\n"
                           "  vesk-sample-gen save FILE [--seed N]\n"
                           "      one realistic save\n"
                           "  vesk-sample-gen broken KIND FILE [--seed N]\n"
                           "      a save that must be refused, or an odd one that must load\n"
                           "  vesk-sample-gen broken --list\n"
                           "      the kinds: name, whether it loads, description\n"
                           "  vesk-sample-gen large FILE --map-mib N --humans H --vars V --blocks B [--seed N]\n"
                           "      a big save for benchmarks\n";

// Returns 2, the status for a bad command line, kept apart from 1 for a failure while generating
// or writing. A null problem prints only the text.
int usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "vesk-sample-gen: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Null, empty and '-'-led text is refused because strtoull would accept a minus sign and wrap the
// value. Base 0 takes prefixes, so "0x10" gives 16 and "010" gives 8. errno is cleared so that an
// out-of-range value shows as ERANGE, and trailing characters are refused.
bool parseNumber(const char* text, uint64_t& out)
{
    if (!text || !*text || *text == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0')
        return false;
    out = v;
    return true;
}

// Positional arguments and --name value options.
struct Args {
    // Arguments that are not options, in command-line order.
    std::vector<std::string> positional;
    // Option name and value pairs in the order given; duplicates are kept.
    std::vector<std::pair<std::string, std::string>> options;
    // Non-empty when parsing stopped; the other members then hold only what came before the
    // problem.
    std::string error;

    // Returns and removes the first option of that name, so with a repeated option the first wins;
    // returns nullopt when it is absent.
    std::optional<std::string> take(const std::string& name)
    {
        for (auto it = options.begin(); it != options.end(); ++it)
            if (it->first == name) {
                std::string v = it->second;
                options.erase(it);
                return v;
            }
        return std::nullopt;
    }
};

Args parse(int argc, char** argv, const std::vector<std::string>& valueOptions)
{
    Args a;
    // Starts at 2 because argv[1] is the command.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // "--list" after the command broken counts as positional so that the broken branch can see
        // it. Every other argument beginning with "--" must be one of valueOptions.
        if (arg.rfind("--", 0) == 0 && !(arg == "--list" && std::string(argv[1]) == "broken")) {
            bool known = false;
            for (const std::string& o : valueOptions)
                known = known || o == arg;
            if (!known) {
                a.error = "unknown option " + arg;
                return a;
            }
            if (i + 1 >= argc) {
                a.error = "option " + arg + " needs a value";
                return a;
            }
            // The next argument is taken as the value even when it starts with "--".
            a.options.emplace_back(arg, argv[++i]);
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

// Encodes the save and writes its bytes; on failure it reports strerror(errno) and returns false,
// which the callers turn into status 1.
bool write(const std::string& path, const samplegen::Save& s)
{
    if (samplegen::writeFile(path, samplegen::encode(s).bytes))
        return true;
    std::fprintf(stderr, "vesk-sample-gen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage(nullptr);
    std::string command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // Only --seed is accepted by every command; large adds its four sizes.
    std::vector<std::string> valueOptions = {"--seed"};
    if (command == "large")
        valueOptions.insert(valueOptions.end(), {"--map-mib", "--humans", "--vars", "--blocks"});
    Args a = parse(argc, argv, valueOptions);
    if (!a.error.empty())
        return usage(a.error.c_str());

    // The seed is 1 when --seed is not given.
    uint64_t seed = 1;
    if (auto s = a.take("--seed"); s && !parseNumber(s->c_str(), seed))
        return usage("--seed needs a number");

    // Any std::exception thrown while generating or writing is reported and ends with status 1.
    try {
        if (command == "demo") {
            if (a.positional.size() != 1)
                return usage("demo takes one folder");
            if (!samplegen::writeDemoFolder(a.positional[0], seed)) {
                std::fprintf(stderr, "vesk-sample-gen: cannot write the demo folder %s: %s\n", a.positional[0].c_str(),
                             std::strerror(errno));
                return 1;
            }
            return 0;
        }
        if (command == "save") {
            if (a.positional.size() != 1)
                return usage("save takes one file");
            return write(a.positional[0], samplegen::demoSave(seed)) ? 0 : 1;
        }
        if (command == "broken") {
            // The list is printed only when "--list" is the sole positional argument; a kind or
            // file with it falls through to the count check.
            if (a.positional.size() == 1 && a.positional[0] == "--list") {
                for (const samplegen::BrokenInfo& k : samplegen::brokenKinds())
                    std::printf("%s\t%s\t%s\n", k.name, k.loads ? "loads" : "refused", k.description);
                return 0;
            }
            if (a.positional.size() != 2)
                return usage("broken takes a kind and a file");
            auto kind = samplegen::brokenFromName(a.positional[0]);
            if (!kind)
                return usage(("unknown kind " + a.positional[0] + " (see broken --list)").c_str());
            return write(a.positional[1], samplegen::brokenSave(*kind, seed)) ? 0 : 1;
        }
        if (command == "large") {
            if (a.positional.size() != 1)
                return usage("large takes one file");
            uint64_t mib = 0, humans = 0, vars = 0, blocks = 0;
            // True only when the option is present and numeric; it also takes the option out of
            // the list.
            auto need = [&a](const char* name, uint64_t& out) {
                auto v = a.take(name);
                return v && parseNumber(v->c_str(), out);
            };
            if (!need("--map-mib", mib) || !need("--humans", humans) || !need("--vars", vars)
                || !need("--blocks", blocks))
                return usage("large needs --map-mib, --humans, --vars and --blocks with numbers");
            // The humans bound comes from knownHumans().size() while the message names 6. These
            // bounds keep the int casts below in range.
            if (mib < 1 || mib > 1024 || humans < 1 || humans > samplegen::knownHumans().size() || vars < 1
                || vars > 10000000 || blocks > 10000)
                return usage("large: --map-mib 1..1024, --humans 1..6, --vars 1..10000000, --blocks 0..10000");
            return write(a.positional[0],
                         samplegen::largeSave(seed, mib, static_cast<int>(humans), static_cast<int>(vars),
                                              static_cast<int>(blocks)))
                ? 0
                : 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-sample-gen: %s\n", e.what());
        return 1;
    }
    // Reached by any command not matched above. Options were parsed first, so "foo --x 1" reports
    // the unknown option --x rather than the command.
    return usage(("unknown command " + command).c_str());
}
