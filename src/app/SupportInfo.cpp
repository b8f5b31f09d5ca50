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

std::u16string Quoted(const TextField& field) {
    std::u16string quoted(1, u'"');
    quoted.append(GetTextField(field)).push_back(u'"');
    return quoted;
}

std::u16string EntryLine(const ProfileEntry& entry, int index) {
    std::u16string line = u"profile ";
    line.append(Number(index + 1)).append(u": ");
    if (entry.magic != kProfileEntryMagic) return line.append(u"not set up");
    line.append(u"name ").append(Quoted(entry.profileName)).append(u", file ").append(Quoted(entry.profileFile));
    if (entry.active != 0) line.append(u", active");
    line.append(u", auto-switch ").append(entry.autoSwitch != 0 ? u"on" : u"off");
    if (entry.programName[0] != 0) line.append(u", program ").append(Quoted(entry.programName));
    bool first = true;
    for (int b = 0; b < kButtonCount; ++b)
        if (std::uint32_t id = entry.macroIds[b].get()) {
            line.append(first ? u", macros " : u" ").append(Number(b + 1)).append(u"=");
            line.append(HexDigits<char16_t>(id, 8, HexCase::Upper));
            first = false;
        }
    return line;
}

}  // namespace

std::u16string ProductVersion() {
    const std::string version = Q7T_VERSION;
    return std::u16string(version.begin(), version.end());
}

std::u16string SupportText(const SupportFacts& facts) {
    const char16_t* writes[] = {u"none since the start", u"reached the mouse", u"failed"};
    std::u16string text = u"Q7TMouse ";
    text.append(facts.version).append(u"\r\nWindows ").append(facts.windowsVersion);
    text.append(u"\r\nmouse: ").append(facts.mouseConnected ? u"connected" : u"not connected");
    text.append(u"\r\nprofile shown: ").append(ProfileNumber(facts.current));
    text.append(u", on the mouse: ").append(ProfileNumber(facts.onMouse));
    text.append(u"\r\nlast write: ").append(writes[int(facts.lastWrite)]).append(u"\r\n");
    if (!facts.config) return text.append(u"profile table: not loaded\r\n");
    for (int i = 0; i < kProfileCount; ++i) text.append(EntryLine(facts.config->profiles[i], i)).append(u"\r\n");
    return text;
}
