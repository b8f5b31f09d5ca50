// q7tctl: the portable core from the command line, for users, support and tests.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/Commands.h"

namespace {

// Options that take a value; any other word starting with '-' is unknown.
const char* const kStoreOptions[] = {"--store", "--macros", nullptr};
const char* const kLanguageOption[] = {"--language", nullptr};
const char* const kStoreAndLanguage[] = {"--store", "--macros", "--language", nullptr};
const char* const kNoOptions[] = {nullptr};

// What only q7tctl.exe does: it asks the program running on the same desktop.
#ifdef _WIN32
#define REMOTE_PROFILE_USAGE " | switch N"
#define REMOTE_PROFILE_SUMMARY \
    "; switch asks the running program to switch to profile N and apply it (0 done, 1 refused, 3 not running)"
#else
#define REMOTE_PROFILE_USAGE ""
#define REMOTE_PROFILE_SUMMARY ""
#endif

const Command kCommands[] = {
    {"texts", "FILE", "prints the texts a language file gives, key=text a line", kNoOptions, RunTexts},
    {"xml", "FILE", "tells whether a file is well-formed XML, with the reader's notes", kNoOptions, RunXml},
    {"defaults", "[LANGUAGE_FILE]",
     "prints the settings of a new profile (texts from the language file beside q7tctl when none is named)", kNoOptions,
     RunDefaults},
    {"profile",
     "show FILE | new NAME FILE [--language FILE] | export PROFILE.cfg [--store DIR] | "
     "import TEXT PROFILE.cfg [--store DIR]" REMOTE_PROFILE_USAGE,
     "shows, makes, exports as text or imports from text a profile file" REMOTE_PROFILE_SUMMARY, kStoreAndLanguage,
     RunProfile},
    {"plan", "FILE [--store DIR]", "prints what an Apply of the profile would send to the mouse, step by step",
     kStoreOptions, RunPlan},
    {"macro", "encode FILE | text MACRO.bin | from-text TEXT MACRO.bin",
     "prints a macro record as the mouse gets it or as text, or makes one from text", kNoOptions, RunMacro},
    {"backup", "FILE [--store DIR]",
     "writes the five profiles, the profile table and every stored macro to one text file", kStoreOptions, RunBackup},
    {"restore", "FILE [--store DIR]",
     "puts a backup in place of all profiles and macros; the state before is kept beside FILE", kStoreOptions,
     RunRestore},
#ifdef _WIN32
    {"apply", "", "asks the running program to write its page to the mouse (0 done, 1 refused, 3 not running)",
     kNoOptions, RunRemoteApply},
#endif
};

void PrintUsage(std::FILE* out) {
    std::fputs("usage: q7tctl COMMAND [ARGUMENTS]\n", out);
    for (const Command& c : kCommands) std::fprintf(out, "  q7tctl %s %s\n", c.name, c.usage);
    std::fputs("  q7tctl help [COMMAND] | --help | --version\n", out);
    std::fputs("--store DIR: a folder of macro records and config.bin in place of the program's store", out);
#ifdef _WIN32
    std::fputs(" in the registry", out);
#endif
    std::fputs(" (--macros DIR says the same).\n", out);
}

void PrintCommandUsage(const Command& c, std::FILE* out) {
    std::fprintf(out, "usage: q7tctl %s %s\n%s %s.\n", c.name, c.usage, c.name, c.summary);
}

const Command* FindCommand(const char* name) {
    for (const Command& c : kCommands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

bool IsHelp(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

int UnknownCommand(const char* name) {
    std::fprintf(stderr, "q7tctl: unknown command '%s'\n", name);
    PrintUsage(stderr);
    return kUsageError;
}

// The first word that looks like an option the command does not take, or null.
const char* UnknownOption(const Command& c, CommandArgs args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char* word = args[i];
        if (word[0] != '-' || word[1] == '\0') continue;
        bool known = false;
        for (const char* const* option = c.options; *option && !known; ++option)
            known = std::strcmp(word, *option) == 0;
        if (!known) return word;
        ++i;  // its value
    }
    return nullptr;
}

int Run(const Command& c, CommandArgs args) {
    for (const char* word : args)
        if (IsHelp(word)) {
            PrintCommandUsage(c, stdout);
            return 0;
        }
    if (const char* option = UnknownOption(c, args)) {
        std::fprintf(stderr, "q7tctl: %s: unknown option '%s'\n", c.name, option);
        PrintCommandUsage(c, stderr);
        return kUsageError;
    }
    int status = c.run(args);
    if (status == kUsageError) PrintCommandUsage(c, stderr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return kUsageError;
    }
    const char* first = argv[1];
    if (IsHelp(first) || (std::strcmp(first, "help") == 0 && argc == 2)) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("q7tctl %s\n", Q7T_VERSION);
        return 0;
    }
    if (std::strcmp(first, "help") == 0) {
        const Command* c = FindCommand(argv[2]);
        if (!c || argc > 3) return c ? (PrintUsage(stderr), kUsageError) : UnknownCommand(argv[2]);
        PrintCommandUsage(*c, stdout);
        return 0;
    }
    if (first[0] == '-') {
        std::fprintf(stderr, "q7tctl: unknown option '%s'\n", first);
        PrintUsage(stderr);
        return kUsageError;
    }
    const Command* c = FindCommand(first);
    if (!c) return UnknownCommand(first);
    // The commands reach files through calls that report; what the standard
    // library may still throw (a path it cannot convert, no memory) ends the
    // command with its reason, not an abort.
    try {
        return Run(*c, CommandArgs(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "q7tctl: %s\n", e.what());
        return 1;
    }
}
