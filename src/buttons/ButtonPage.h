// The button page's rules behind its window (CButtonDlg): which menu a label
// opens, and what a choice from it does to the button's binding and to the
// current profile's macro identifier. The window supplies the dialogs through
// IButtonPageView; everything else is decided here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "buttons/FunctionMenu.h"
#include "device/SettingsRecords.h"
#include "platform/Registry.h"

class IButtonPageView {
public:
    virtual ~IButtonPageView() = default;
    // The information dialog with `text`.
    virtual void ShowInformation(const std::u16string& text) = 0;
    // The file dialog of an advanced entry (128 sound, 129 program, 130 file)
    // or the folder browser (131); nothing when cancelled.
    virtual std::optional<std::u16string> ChoosePath(std::uint32_t item) = 0;
    // The combination-key dialog; nothing when it ends without OK.
    virtual std::optional<KeyCombination> RunCombinationDialog() = 0;
    // The macro manager with `initialPosition` (one-based, 0 none) preselected;
    // on OK the chosen identifier and zero-based row.
    struct MacroChoice {
        std::uint32_t identifier;
        int index;
    };
    virtual std::optional<MacroChoice> RunMacroManager(int initialPosition) = 0;
    // Caption and tooltip of label `button`.
    virtual void ShowLabel(int button, const std::u16string& text) = 0;
};

// Action code of an advanced entry: ((kind + button) << 16) | 6, kind 0xC0
// sound, 0xD0 program, 0xE0 file, 0xF0 folder.
std::uint32_t ActionCodeFor(std::uint32_t item, int button);

// The hover highlight for one button as the pointer moves: whether its
// numbered circle on the mouse picture is lit afterwards. Pointing at the label lights it, but
// only while the main window is in front (otherwise it stays as it is);
// pointing elsewhere puts it out.
constexpr bool HotspotLitAfterMove(bool pointerOnLabel, bool mainWindowInFront, bool litNow) {
    if (!pointerOnLabel) return false;
    return mainWindowInFront ? true : litNow;
}

class ButtonPage {
public:
    // `profile` gives the current profile entry, or null when there is none.
    ButtonPage(DeviceSettings& settings, IRegistry& registry, IButtonPageView& view,
               std::function<ProfileEntry*()> profile);

    // A click on label `button`: selects it and builds its menu.
    const std::vector<MenuItemRecord>& OpenMenu(int button);
    // Where the menu just opened starts, for the keyboard: the list position
    // of the entry that stores the selected button's binding as it is, or 0
    // (the first entry) when none does.
    std::size_t CurrentEntry() const;
    // The menu last opened.
    const FunctionMenu& Menu() const { return menu_; }
    // kWmMenuChoice: the chosen item id and its group (the id of its
    // top-level entry, or its own for a top-level entry).
    void OnChoice(std::uint32_t item, std::uint32_t group);

    // A label clicked while no function menu can be opened (its library
    // missing or damaged): the user is told, the first time only.
    void MenuUnavailable();

    // What label `button` shows: its binding's text, or that its macro is
    // missing when the profile binds it to a macro no longer stored. The
    // binding itself keeps the macro's name, so a profile saved meanwhile
    // still names it.
    std::u16string LabelText(int button) const;

    int SelectedButton() const { return selected_; }
    // True while one of the page's modal dialogs is open.
    bool DialogOpen() const { return dialogOpen_; }

private:
    // Clears the macro position and the profile's macro identifier first, as
    // every new binding does.
    ButtonBinding& StartBinding(int button);
    void StoreMacro(int button, std::uint32_t identifier, int position);
    void StoreFunction(int button, std::uint32_t type);
    bool LeftClickElsewhere(int button) const;

    DeviceSettings& settings_;
    IRegistry& registry_;
    IButtonPageView& view_;
    std::function<ProfileEntry*()> profile_;
    FunctionMenu menu_;
    int selected_ = -1;
    bool dialogOpen_ = false;
    bool menuUnavailableTold_ = false;
};
