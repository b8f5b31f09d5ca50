#include "device/MacroWrite.h"

#include "macros/MacroEncoding.h"

static_assert(kMacroBufferSize == kMacroImageSize);

SettingPacket MacroAnnouncePacket(unsigned slot) {
    return AnnouncePacket(kSettingMacro, std::uint8_t(slot), kMacroImageSize);
}

std::size_t WriteMacroToDevice(CDriverLink& link, unsigned slot, const MacroRecord* record) {
    if (!record) return 0;
    MacroBuffer buffer;
    std::size_t entries = EncodeMacro(*record, buffer);
    if (slot <= kMacroSlots && link.HasDevice()) {
        SettingPacket announce = MacroAnnouncePacket(slot);
        if (link.SendSettingPacket(&announce)) {
            link.Pauses().Pause(kAnnouncePauseMs);
            link.SendDataChunks(buffer.data(), buffer.size());
        }
    }
    return entries;
}
