#include "app/EventActions.h"

#include "device/FunctionTypes.h"
#include "localization/TextTable.h"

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

bool PerformEventAction(const EventAction& action, IEventActionRunner& runner) {
    switch (action.kind) {
    case EventActionKind::PlaySound: return runner.PlaySoundFile(action.target);
    case EventActionKind::Open: return runner.Open(action.target);
    case EventActionKind::Run: return runner.Run(action.command);
    case EventActionKind::None: break;
    }
    return true;
}

std::u16string EventActionFailureText(std::uint32_t word, const EventAction& action, const DeviceSettings& settings) {
    const int button = int((word >> 8) & 0x0F);
    const auto numbered = [](int index) { return std::u16string(1, char16_t(u'1' + index)); };  // as on the button page
    std::u16string who = numbered(button);
    std::u16string what = action.target;
    if (action.kind == EventActionKind::Run) what = std::u16string(action.command.begin(), action.command.end());
    const struct {
        int button;
        std::uint32_t type;
        const std::u16string* name;
    } shots[] = {{kEventDesktopShot, FunctionType::ScreenshotScreen, &str_screenshot_screen},
                 {kEventWindowShot, FunctionType::ScreenshotWindow, &str_screenshot_win},
                 {kEventRegionShot, FunctionType::ScreenshotArea, &str_screenshot_area}};
    for (const auto& shot : shots) {
        if (shot.button != button) continue;
        who = *shot.name;
        for (int i = 0; i < kButtonCount; ++i)
            if (settings.bindings[i].type.get() == shot.type) {
                who = numbered(i);
                what = *shot.name;
                break;
            }
    }
    if (what.size() >= 2 && what.front() == u'"' && what.back() == u'"') what = what.substr(1, what.size() - 2);
    // The button first: a path may itself hold "%s".
    return FormatMessageTemplate(FormatMessageTemplate(str_action_failed, who), what);
}
