// texts, xml and defaults: the text table, the XML reader and the default settings.
#include <cstdio>
#include <string>
#include <vector>

#include "device/SettingsRecords.h"
#include "keys/KeyNames.h"
#include "localization/BuiltInTexts.h"
#include "localization/TextTable.h"
#include "localization/XmlDocument.h"
#include "platform/Utf8.h"
#include "tools/Commands.h"
#include "tools/ToolFiles.h"

namespace {

// key=text lines: backslash, LF, CR and TAB escaped so every entry is one line.
std::string Escaped(const std::u16string& text) {
    std::u16string e;
    for (char16_t c : text) {
        switch (c) {
        case u'\\': e += u"\\\\"; break;
        case u'\n': e += u"\\n"; break;
        case u'\r': e += u"\\r"; break;
        case u'\t': e += u"\\t"; break;
        default: e += c;
        }
    }
    return ToUtf8(e);
}

// The readers below take a missing file for an empty one: a file named on
// the command line that cannot be read ends the command with the reason.
bool Readable(const std::string& path) {
    std::vector<std::uint8_t> probe;
    std::string problem;
    if (ReadToolFile(path, 1, probe, problem)) return true;
    std::fprintf(stderr, "q7tctl: %s\n", problem.c_str());
    return false;
}

}  // namespace

int RunTexts(CommandArgs args) {
    if (args.size() != 1) return kUsageError;
    if (!Readable(args[0])) return 1;
    LoadLanguage(FromUtf8(args[0]));
    for (const TextEntry& entry : TextTable()) std::printf("%s=%s\n", entry.key, Escaped(*entry.text).c_str());
    return 0;
}

int RunXml(CommandArgs args) {
    if (args.size() != 1) return kUsageError;
    if (!Readable(args[0])) return 1;
    CXmlDocument doc;
    const bool wellFormed = doc.LoadFile(FromUtf8(args[0]));
    std::printf("%s\n%s\n", wellFormed ? "well-formed" : "not well-formed", Escaped(doc.ResultText()).c_str());
    return 0;
}

int RunDefaults(CommandArgs args) {
    if (args.size() > 1) return kUsageError;
    // Display texts come from the language file; by default the one that
    // ships beside the program, and q7tctl with it.
    std::string language = args.empty() ? ExecutableFolder() + "language.xml" : std::string(args[0]);
    if (!args.empty() && !Readable(language)) return 1;
    std::vector<std::uint8_t> probe;
    std::string problem;
    if (ReadToolFile(language, 1, probe, problem)) {
        LoadLanguage(FromUtf8(language));
    } else {
        std::fprintf(stderr, "q7tctl: no language file beside q7tctl (%s): the built-in English texts are used\n",
                     language.c_str());
        LoadProgramTexts(u"");
    }
    DeviceSettings settings;
    ResetToDefaults(settings);
    PrintSettings(settings);
    return 0;
}
