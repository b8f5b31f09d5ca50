#include "buttons/ButtonPage.h"

#include "device/FunctionTable.h"
#include "keys/KeyNames.h"
#include "localization/TextTable.h"
#include "macros/MacroStore.h"

namespace {

constexpr std::uint32_t kLeftClick = 1;
constexpr std::uint32_t kAdvancedAction = 19;
constexpr std::uint32_t kCombinationType = 5;
constexpr std::uint32_t kMacroType = 6;

// Sets the dialog-open flag for as long as a modal dialog runs.
class DialogOpenScope {
public:
    explicit DialogOpenScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~DialogOpenScope() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

std::uint32_t ActionCodeFor(std::uint32_t item, int button) {
    std::uint32_t kind = 0xC0 + (item - kMenuSound) * 0x10;
    return ((kind + std::uint32_t(button)) << 16) | 6;
}

ButtonPage::ButtonPage(DeviceSettings& settings, IRegistry& registry, IButtonPageView& view,
                       std::function<ProfileEntry*()> profile)
    : settings_(settings), registry_(registry), view_(view), profile_(std::move(profile)) {}

const std::vector<MenuItemRecord>& ButtonPage::OpenMenu(int button) {
    selected_ = button;
    menu_ = BuildFunctionMenu(registry_, MenuKindForButton(button));
    return menu_.items;
}

bool ButtonPage::LeftClickElsewhere(int button) const {
    for (int i = 0; i < kButtonCount; ++i)
        if (i != button && settings_.bindings[i].type == kLeftClick) return true;
    return false;
}

ButtonBinding& ButtonPage::StartBinding(int button) {
    ButtonBinding& binding = settings_.bindings[button];
    binding.macroPosition = 0;
    if (ProfileEntry* entry = profile_()) entry->macroIds[button] = kNoMacro;
    return binding;
}

void ButtonPage::StoreMacro(int button, std::uint32_t identifier, int position) {
    std::optional<MacroRecord> record = LoadMacro(registry_, identifier);
    // A macro deleted since the menu was built: the old binding stays whole.
    if (!record) return;
    ButtonBinding& binding = StartBinding(button);
    binding.type = kMacroType;
    binding.macroPosition = std::uint32_t(position);
    if (ProfileEntry* entry = profile_()) entry->macroIds[button] = identifier;
    SetTextField(binding.displayText, record->Name());
}

void ButtonPage::StoreFunction(int button, std::uint32_t type) {
    // Only a function the table knows: anything else would reach the mouse as nothing.
    if (!FindFunction(type)) return;
    ButtonBinding& binding = StartBinding(button);
    binding.type = type;
    SetTextField(binding.displayText, FunctionName(type));
}

std::size_t ButtonPage::CurrentEntry() const {
    if (selected_ < 0 || selected_ >= kButtonCount) return 0;
    const ButtonBinding& binding = settings_.bindings[selected_];
    const std::uint32_t type = binding.type.get();
    // The (group, item) the binding's choice came back as; a function may sit
    // in any of the function groups, or be a top-level entry of its own.
    auto matches = [&](std::uint32_t group, std::uint32_t item) {
        switch (type) {
        case kMacroType: return group == kMenuMacros && item == binding.macroPosition.get();
        case kCombinationType: return group == kMenuCombination && item == kMenuCombination;
        case kAdvancedAction: {
            const std::uint32_t code = binding.data.action.actionCode.get();
            return group == kMenuAdvanced && item >= kMenuSound && item <= kMenuFolder &&
                   ActionCodeFor(item, selected_) == code;
        }
        default:
            if (item != type) return false;
            if (group == item) return type == kMenuScrollUp || type == kMenuScrollDown;
            return group == kMenuBasic || group == kMenuMouse || group == kMenuScreenshot || group == kMenuMedia ||
                   group == kMenuSystem;
        }
    };
    const std::vector<MenuItemRecord>& items = menu_.items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint32_t parent = items[i].parent.get();
        const std::uint32_t group = parent == kTopLevelParent ? items[i].id.get()
                                    : parent < items.size()   ? items[parent].id.get()
                                                              : kTopLevelParent;
        if (matches(group, items[i].id.get())) return i;
    }
    return 0;
}

void ButtonPage::OnChoice(std::uint32_t item, std::uint32_t group) {
    int b = selected_;
    if (b < 0 || b >= kButtonCount) return;
    bool leftClick = group == kMenuMouse && item == kLeftClick;
    if (!leftClick && !LeftClickElsewhere(b)) {
        view_.ShowInformation(str_msg1);
        return;
    }
    ButtonBinding& binding = settings_.bindings[b];
    int oldPosition = int(binding.macroPosition.get());

    switch (group) {
    case kMenuAdvanced: {
        if (item < kMenuSound || item > kMenuFolder) return;
        std::optional<std::u16string> path;
        {
            DialogOpenScope open(dialogOpen_);
            path = view_.ChoosePath(item);
        }
        if (!path || path->empty()) break;
        StartBinding(b);
        binding.type = kAdvancedAction;
        binding.data.action.actionCode = ActionCodeFor(item, b);
        SetTextField(binding.data.action.targetPath, *path);
        SetTextField(binding.displayText, *path);
        break;
    }
    case kMenuCombination: {
        std::optional<KeyCombination> combination;
        {
            DialogOpenScope open(dialogOpen_);
            combination = view_.RunCombinationDialog();
        }
        if (!combination) break;
        StartBinding(b);
        binding.type = kCombinationType;
        binding.data.combination = *combination;
        SetTextField(binding.displayText, CombinationText(combination->modifiers, combination->keyCode, true));
        break;
    }
    case kMenuMacros: {
        if (item == kMenuMore) {
            std::optional<IButtonPageView::MacroChoice> choice;
            {
                DialogOpenScope open(dialogOpen_);
                choice = view_.RunMacroManager(oldPosition);
            }
            if (choice && choice->index >= 0) StoreMacro(b, choice->identifier, choice->index + 1);
        } else if (item >= 1 && item <= kMenuMacroCount) {
            StoreMacro(b, menu_.macroIds[item], int(item));
        }
        break;
    }
    case kMenuBasic:
    case kMenuMouse:
    case kMenuScreenshot:
    case kMenuMedia:
    case kMenuSystem: StoreFunction(b, item); break;
    default:
        // A top-level entry that is a function itself (scroll up, scroll down).
        StoreFunction(b, group);
        break;
    }
    view_.ShowLabel(b, LabelText(b));
    selected_ = -1;
}

void ButtonPage::MenuUnavailable() {
    if (menuUnavailableTold_) return;
    menuUnavailableTold_ = true;
    view_.ShowInformation(str_menu_unavailable);
}

std::u16string ButtonPage::LabelText(int button) const {
    const ButtonBinding& binding = settings_.bindings[button];
    if (binding.type.get() == kMacroType) {
        const ProfileEntry* entry = profile_();
        if (!entry || !LoadMacro(registry_, entry->macroIds[button].get())) return str_macro_missing;
    }
    return GetTextField(binding.displayText);
}
