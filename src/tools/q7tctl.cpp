// q7tctl: the portable core from the command line, for users, support and tests.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/Commands.h"

namespace {

const Command kCommands[] = {
    {"texts", "FILE", RunTexts},
    {"xml", "FILE", RunXml},
    {"defaults", "[LANGUAGE_FILE]", RunDefaults},
    {"profile", "show FILE | new NAME FILE [--language FILE]", RunProfile},
    {"profile", "export PROFILE.cfg [--macros DIR] | import TEXT PROFILE.cfg [--macros DIR]", RunProfile},
    {"plan", "FILE [--macros DIR]", RunPlan},
    {"macro", "encode FILE | text MACRO.bin | from-text TEXT MACRO.bin", RunMacro},
};

int Usage() {
    std::fputs("usage:\n", stderr);
    for (const Command& c : kCommands) std::fprintf(stderr, "  q7tctl %s %s\n", c.name, c.usage);
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        // The commands reach files through calls that report; what the
        // standard library may still throw (a path it cannot convert, no
        // memory) ends the command with its reason, not an abort.
        try {
            int status = c.run(CommandArgs(argv + 2, argv + argc));
            return status == kUsageError ? Usage() : status;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "q7tctl: %s\n", e.what());
            return 1;
        }
    }
    return Usage();
}
