#include "app/SupportInfo.h"

#include "platform/ByteOrder.h"
#include "platform/TextFormat.h"

namespace {

std::u16string Number(long long n) {
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// A profile by its number on the window, 1..5, or "none".
std::u16string ProfileNumber(int index) {
    return index >= 0 && index < kProfileCount ? Number(index + 1) : std::u16string(u"none");
}

std::u16string Quoted(const TextField& field) { return u"\"" + GetTextField(field) + u"\""; }

std::u16string EntryLine(const ProfileEntry& entry, int index) {
    std::u16string line = u"profile " + Number(index + 1) + u": ";
    if (entry.magic != kProfileEntryMagic) return line + u"not set up";
    line += u"name " + Quoted(entry.profileName) + u", file " + Quoted(entry.profileFile);
    line += entry.active != 0 ? u", active" : u"";
    line += u", auto-switch " + std::u16string(entry.autoSwitch != 0 ? u"on" : u"off");
    if (entry.programName[0] != 0) line += u", program " + Quoted(entry.programName);
    std::u16string macros;
    for (int b = 0; b < kButtonCount; ++b)
        if (std::uint32_t id = entry.macroIds[b].get()) {
            macros += u" " + Number(b + 1) + u"=" + HexDigits<char16_t>(id, 8, HexCase::Upper);
        }
    if (!macros.empty()) line += u", macros" + macros;
    return line;
}

}  // namespace

std::u16string ProductVersion() {
    const std::string version = Q7T_VERSION;
    return std::u16string(version.begin(), version.end());
}

std::u16string SupportText(const SupportFacts& facts) {
    const char16_t* writes[] = {u"none since the start", u"reached the mouse", u"failed"};
    std::u16string text = u"Q7TMouse " + facts.version + u"\r\n";
    text += u"Windows " + facts.windowsVersion + u"\r\n";
    text += u"mouse: " + std::u16string(facts.mouseConnected ? u"connected" : u"not connected") + u"\r\n";
    text += u"profile shown: " + ProfileNumber(facts.current) + u", on the mouse: " + ProfileNumber(facts.onMouse) +
            u"\r\n";
    text += u"last write: " + std::u16string(writes[int(facts.lastWrite)]) + u"\r\n";
    if (!facts.config) return text + u"profile table: not loaded\r\n";
    for (int i = 0; i < kProfileCount; ++i) text += EntryLine(facts.config->profiles[i], i) + u"\r\n";
    return text;
}
