#include "app/EventActions.h"

EventAction ChooseEventAction(std::uint32_t word, const DeviceSettings& settings) {
    if ((word & kProgramActionBits) != kProgramActionBits) return {};
    const int button = int((word >> 8) & 0x0F);
    const std::uint32_t kind = (word >> 8) & 0xF0;

    switch (button) {
    case kEventDesktopShot: return {EventActionKind::Run, {}, "GrabView.exe -t desktop -p"};
    case kEventWindowShot: return {EventActionKind::Run, {}, "GrabView.exe -t window -p"};
    case kEventRegionShot: return {EventActionKind::Run, {}, "GrabView.exe -t region -p"};
    default: break;
    }
    if (button >= kButtonCount) return {};

    // The path is read whatever the binding's type says: the mouse only
    // reports what it was told to report.
    std::u16string path = GetTextField(settings.bindings[button].data.action.targetPath);
    if (path.empty()) return {};
    switch (kind) {
    case kEventPlaySound: return {EventActionKind::PlaySound, path, {}};
    case kEventOpenProgram: return {EventActionKind::Open, path, {}};
    case kEventOpenFile:
    case kEventOpenFolder:
        if (path.find(u' ') != std::u16string::npos) path = u"\"" + path + u"\"";
        return {EventActionKind::Open, path, {}};
    default: return {};
    }
}

void PerformEventAction(const EventAction& action, IEventActionRunner& runner) {
    switch (action.kind) {
    case EventActionKind::PlaySound: runner.PlaySoundFile(action.target); break;
    case EventActionKind::Open: runner.Open(action.target); break;
    case EventActionKind::Run: runner.Run(action.command); break;
    case EventActionKind::None: break;
    }
}
