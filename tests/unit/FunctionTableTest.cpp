#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "device/FunctionTable.h"
#include "device/SettingsRecords.h"
#include "keys/KeyNames.h"
#include "localization/TextTable.h"

namespace {

ButtonBinding BindingOf(std::uint32_t type) {
    ButtonBinding b;
    std::memset(&b, 0, sizeof b);
    b.type = type;
    return b;
}

TEST(FunctionTable, DeviceCodesOfTheMouse) {
    // One function of every code class, and every type that has no code.
    struct Case {
        std::uint32_t type;
        std::uint32_t code;  // 0: none
    } cases[] = {
        {FunctionType::Click, 0x00F00001},
        {FunctionType::Forward, 0x00F40001},
        {FunctionType::Back, 0x00F30001},
        {FunctionType::ScrollDown, 0x00020004},
        {FunctionType::MediaPlayPause, 0x00CD0003},
        {FunctionType::Cut, 0x001B0100},
        {FunctionType::CloseWindow, 0x003D0400},
        {FunctionType::StartKey, 0x00000800},
        {FunctionType::MagnifierOut, 0x00560800},
        {FunctionType::ScreenshotArea, 0x01CB0006},
        {FunctionType::Macro, 0},
        {3, 0},
        {FunctionType::OneKeyStart, 0},
        {FunctionType::ZoomIn, 0},
        {FunctionType::ZoomOut, 0},
        {FunctionType::Disable, 0},
        {FunctionType::DoubleClick, 0},
        {0, 0},
        {9999, 0},
    };
    for (const Case& c : cases) {
        std::optional<std::uint32_t> code = DeviceCodeForBinding(BindingOf(c.type));
        if (c.code == 0) {
            EXPECT_FALSE(code) << c.type;
        } else {
            EXPECT_EQ(code, c.code) << c.type;
        }
    }
}

TEST(FunctionTable, CombinationAndActionCodesComeFromTheBinding) {
    ButtonBinding b = BindingOf(FunctionType::Combination);
    b.data.combination.combinationCode = 0x00040500;
    EXPECT_EQ(DeviceCodeForBinding(b), 0x00040500u);
    b = BindingOf(FunctionType::AdvancedAction);
    b.data.action.actionCode = AdvancedActionCode(kActionOpenProgram, 3);
    EXPECT_EQ(DeviceCodeForBinding(b), 0x00D30006u);
}

TEST(FunctionTable, EveryRowIsConsistent) {
    std::set<std::string> languageKeys;
    for (const TextEntry& e : TextTable()) languageKeys.insert(e.key);
    const std::set<std::uint32_t> codeClasses = {0x00, 0x01, 0x03, 0x04, 0x06};
    for (const FunctionInfo& f : FunctionTable()) {
        EXPECT_EQ(FindFunction(f.type), &f) << f.type;
        EXPECT_EQ(f.textKey == nullptr, f.text == nullptr) << f.type;
        if (f.textKey) {
            EXPECT_TRUE(languageKeys.count(f.textKey)) << f.textKey;
            EXPECT_STREQ(FunctionNameKey(f.type), f.textKey);
        }
        if (f.deviceCode != 0) {
            EXPECT_TRUE(codeClasses.count(f.deviceCode & 0xFF)) << f.type;
            EXPECT_EQ(DeviceCodeForBinding(BindingOf(f.type)), f.deviceCode) << f.type;
        }
    }
}

TEST(FunctionTable, ShortcutsSendTheUsageOfTheirKey) {
    struct Case {
        std::uint32_t type;
        std::uint8_t hidModifiers;  // 0x01 Ctrl, 0x04 Alt, 0x08 GUI
        std::uint8_t virtualKey;
    } cases[] = {
        {FunctionType::Cut, 0x01, 'X'},           {FunctionType::Copy, 0x01, 'C'},
        {FunctionType::Paste, 0x01, 'V'},         {FunctionType::Undo, 0x01, 'Z'},
        {FunctionType::SelectAll, 0x01, 'A'},     {FunctionType::Find, 0x01, 'F'},
        {FunctionType::New, 0x01, 'N'},           {FunctionType::Print, 0x01, 'P'},
        {FunctionType::Save, 0x01, 'S'},          {FunctionType::CloseWindow, 0x04, 0x73},
        {FunctionType::LockScreen, 0x08, 'L'},    {FunctionType::Run, 0x08, 'R'},
        {FunctionType::ShowDesktop, 0x08, 'D'},   {FunctionType::Minimize, 0x08, 'M'},
        {FunctionType::SwitchWindow, 0x04, 0x09}, {FunctionType::Search, 0x08, 'Q'},
        {FunctionType::MagnifierIn, 0x08, 0x6B},  {FunctionType::MagnifierOut, 0x08, 0x6D},
    };
    for (const Case& c : cases) {
        std::uint32_t expected = std::uint32_t(c.hidModifiers) << 8 | std::uint32_t(UsageForVirtualKey(c.virtualKey))
                                                                          << 16;
        EXPECT_EQ(FindFunction(c.type)->deviceCode, expected) << c.type;
    }
}

TEST(FunctionTable, DefaultsAreNamedFromTheTable) {
    const std::u16string saved = str_click;
    str_click = u"Left click";
    auto settings = std::make_unique<DeviceSettings>();
    ResetToDefaults(*settings);
    EXPECT_EQ(GetTextField(settings->bindings[0].displayText), u"Left click");
    str_click = saved;
}

// What works from the mouse alone: the mouse plays keys, clicks and macros;
// it only reports program actions and screenshots to the program.
TEST(FunctionTable, WhatTheMouseDoesAloneAndWhatNeedsTheProgram) {
    struct Case {
        std::uint32_t type;
        Residence residence;
    } cases[] = {
        {FunctionType::Click, Residence::Mouse},
        {FunctionType::DoubleClick, Residence::Mouse},
        {FunctionType::Combination, Residence::Mouse},
        {FunctionType::Macro, Residence::Mouse},
        {FunctionType::ScrollUp, Residence::Mouse},
        {FunctionType::VolumeUp, Residence::Mouse},
        {FunctionType::Copy, Residence::Mouse},
        {FunctionType::LockScreen, Residence::Mouse},
        {FunctionType::Disable, Residence::Mouse},
        {FunctionType::AdvancedAction, Residence::Program},
        {FunctionType::ScreenshotScreen, Residence::Program},
        {FunctionType::ScreenshotWindow, Residence::Program},
        {FunctionType::ScreenshotArea, Residence::Program},
    };
    for (const Case& c : cases) EXPECT_EQ(FunctionResidence(c.type), c.residence) << c.type;
}

}  // namespace
