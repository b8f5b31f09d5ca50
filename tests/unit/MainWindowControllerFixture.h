// The main window's controller on the fakes: a view that records what the
// controller shows and asks, and the fixture of a main window's device state
// with the texts the tests compare with. Used by the controller's tests and
// those of a profile tab's export and import.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeviceFixture.h"
#include "app/MainWindowController.h"
#include "localization/TextTable.h"

class CRecordingMainView : public IMainWindowView {
public:
    std::u16string ProfileNameText() override { return nameBox; }
    bool AutoSwitchChecked() override { return autoSwitch; }
    void SetAutoSwitchChecked(bool checked) override { autoSwitch = checked; }
    void SetProgramText(const std::u16string& text) override { programText = text; }
    void SetProgramButtonVisible(bool shown) override { programShown = shown; }
    void MarkProfileSelectors(const std::array<bool, kProfileCount>& m) override { marked = m; }
    // As the window does, the name box shows the settings' name.
    void RefreshControls() override {
        ++refreshes;
        if (shownSettings) nameBox = GetTextField(shownSettings->profileName);
    }
    void RedrawFromSettings() override {
        ++redraws;
        if (shownSettings) nameBox = GetTextField(shownSettings->profileName);
    }
    bool ConfirmReset() override {
        if (during) during();
        return confirm;
    }
    bool ConfirmImport(const std::u16string& question) override {
        ++importQuestions;
        importQuestion = question;
        if (during) during();
        return confirm;
    }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    bool ChooseProgramFile(std::u16string& path) override {
        if (during) during();
        if (!chosenPath) return false;
        path = *chosenPath;
        return true;
    }
    bool ChooseTextFile(bool save, std::u16string& path) override {
        textDialogs.push_back({save, path});
        if (during) during();
        if (!chosenPath) return false;
        path = *chosenPath;
        return true;
    }
    void ShowNotice(const std::u16string& text) override {
        notices.push_back(text);
        if (whileNoticeShown) whileNoticeShown();
    }

    void ShowUnappliedEdits(int profile) override { unappliedShown = profile; }
    EditsAnswer AskApplyEdits(const std::u16string& profile) override {
        editQuestions.push_back(profile);
        if (during) during();
        return editsAnswer;
    }
    StoredAnswer AskStoredChanged(const std::u16string& profile) override {
        storedQuestions.push_back(profile);
        if (during) during();
        return storedAnswer;
    }

    void ShowProfileOnMouse(int profile) override { onMouse = profile; }

    const DeviceSettings* shownSettings = nullptr;  // what RefreshControls shows
    std::u16string nameBox = u"My profile";
    bool autoSwitch = false;
    std::u16string programText;
    bool programShown = false;
    std::array<bool, kProfileCount> marked{};
    int refreshes = 0;
    int redraws = 0;
    bool confirm = true;
    std::optional<std::u16string> chosenPath;
    std::function<void()> during;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> notices;  // the store's, in the system's "Info" box
    std::function<void()> whileNoticeShown;
    int importQuestions = 0;
    std::u16string importQuestion;
    int unappliedShown = -1;  // the profile shown with unapplied edits
    EditsAnswer editsAnswer = EditsAnswer::Cancel;
    std::vector<std::u16string> editQuestions;  // the profiles asked about
    StoredAnswer storedAnswer = StoredAnswer::Cancel;
    std::vector<std::u16string> storedQuestions;
    std::vector<std::pair<bool, std::u16string>> textDialogs;  // {save, the name offered}
    int onMouse = -2;  // the profile marked as on the mouse; -2 before any
};

class MainWindowControllerTest : public ::testing::Test, public DeviceFixture {
protected:
    void SetUp() override {
        UseDefaultProfile();
        OpenLink();
        mainView.shownSettings = &*settings;
        std::pair<std::u16string*, const char16_t*> texts[] = {
            {&str_msg7, u"Taken"},          {&str_msg2, u"Missing: %s"},        {&str_msg3, u"Invalid: %s"},
            {&str_file_error, u"File: %s"}, {&str_text_error, u"Text: %s"},     {&str_export_missing, u"Left out:%s"},
            {&str_profile_reset, u"Reset"}, {&str_export_unused, u"Unused: %s"}};
        for (auto& [key, text] : texts) {
            savedTexts.push_back({key, *key});
            *key = text;
        }
    }
    void TearDown() override {
        for (auto& [key, text] : savedTexts) *key = text;
    }
    // A profile file of the defaults with its first DPI level and its name.
    static std::vector<std::uint8_t> ProfileFile(std::uint32_t dpi, const std::u16string& name) {
        auto s = std::make_unique<DeviceSettings>();
        ResetToDefaults(*s);
        s->dpiLevels[0] = dpi;
        SetTextField(s->profileName, name);
        return EncodeProfileFile(*s, 0);
    }
    bool Wrote() const {
        for (const std::string& line : Lines())
            if (line.rfind("setting 12", 0) == 0) return true;
        return false;
    }
    ProfileEntry& Current() { return config->profiles[store.CurrentProfile()]; }

    // A controller that knows nothing of what was loaded or applied before,
    // for a case that sets the profile up itself.
    void ResetController() { controllerHolder.emplace(mainView, store, writer, registry, files, device); }

    CRecordingMainView mainView;
    std::optional<CMainWindowController> controllerHolder;
    CMainWindowController& controller = controllerHolder.emplace(mainView, store, writer, registry, files, device);
    std::vector<std::pair<std::u16string*, std::u16string>> savedTexts;
};
