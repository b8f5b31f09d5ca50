// The main window and its four pages as a screen reader finds them: every
// control shown answers AccessibleObjectFromWindow with a name and a role of
// its own, chosen controls with the names, roles, states and values the
// shipped language file gives them, answers that follow the control as it
// changes, and the focus event when a control takes the focus.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "TestText.h"
#include "UiTestSupport.h"
#include "app/win/CAboutDlg.h"
#include "app/win/CProgressDlg.h"
#include "app/win/CQ3MouseDlg.h"
#include "buttons/win/CComboDlg.h"
#include "controls/win/CInfoDlg.h"
#include "localization/TextTable.h"
#include "macros/win/CDlgMacro.h"

namespace {

// What a screen reader hears of one window's client object.
struct Heard {
    bool found = false;
    std::wstring name;
    LONG role = 0;
    LONG state = 0;
    std::optional<std::wstring> value;
};

// Asked through the system, as a screen reader asks. The interface's GUID
// comes from the header (__uuidof): the import library's IID_IAccessible is
// not the GUID but a thunk to it.
IAccessible* ObjectOf(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

Heard Ask(IAccessible* object) {
    Heard heard;
    if (!object) return heard;
    heard.found = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text) heard.name = text;
    SysFreeString(text);
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK && text) heard.value = std::wstring(text);
    SysFreeString(text);
    VARIANT answer;
    VariantInit(&answer);
    if (object->get_accRole(self, &answer) == S_OK && answer.vt == VT_I4) heard.role = answer.lVal;
    VariantClear(&answer);
    if (object->get_accState(self, &answer) == S_OK && answer.vt == VT_I4) heard.state = answer.lVal;
    VariantClear(&answer);
    return heard;
}

Heard Ask(HWND window) {
    IAccessible* object = ObjectOf(window);
    Heard heard = Ask(object);
    if (object) object->Release();
    return heard;
}

std::string Shown(const std::wstring& text) { return Narrow(std::u16string(text.begin(), text.end())); }

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The states a control's look shows; focus comes and goes with the test's window.
constexpr LONG kShownStates = STATE_SYSTEM_CHECKED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_UNAVAILABLE |
                              STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_PRESSED;

// An event as a screen reader gets it, with what it hears when it asks at once.
struct HeardEvent {
    DWORD event;
    HWND window;
    Heard heard;
};
std::vector<HeardEvent>* g_events = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (g_events && object == OBJID_CLIENT && child == CHILDID_SELF) g_events->push_back({event, window, Ask(window)});
}

// Collects the events from `first` to `last` of this process while it lives.
class EventListener {
public:
    EventListener(DWORD first, DWORD last) {
        g_events = &events;
        m_hook = SetWinEventHook(first, last, nullptr, OnWinEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventListener() {
        if (m_hook) UnhookWinEvent(m_hook);
        g_events = nullptr;
    }
    bool Listening() const { return m_hook != nullptr; }
    // The last event of that kind for that window.
    const HeardEvent* Find(DWORD event, HWND window) const {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->event == event && e->window == window) return &*e;
        return nullptr;
    }
    std::vector<HeardEvent> events;

private:
    HWINEVENTHOOK m_hook = nullptr;
};

class AccessibilityTest : public MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // The shipped texts, as the program loads them; put back afterwards
        // for the other suites of this process.
        for (const TextEntry& entry : TextTable()) saved.push_back(*entry.text);
        LoadLanguage(Q7T_TEST_DATA_DIR u"\\language.xml");
        ASSERT_EQ(str_apply, u"Apply");
        foreground = u"a.exe";
        Start();
        ASSERT_TRUE(IsWindowVisible(Hwnd()));
    }
    void TearDown() override {
        window.reset();
        std::size_t i = 0;
        for (const TextEntry& entry : TextTable()) *entry.text = saved[i++];
        CoUninitialize();
    }

    void ShowPage(int page) {
        window->ShowPage(page);
        Pump();
    }

    std::vector<std::u16string> saved;
};

// Every control shown inside `root` (the pages, dialogs' frames, are not
// controls) is a named thing of a known kind; the skin's pictures are
// nameless graphics. Returns how many were looked at.
std::size_t ExpectShownControlsNamed(HWND root, const std::string& where) {
    const LONG kRoles[] = {ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON,
                           ROLE_SYSTEM_PAGETAB,    ROLE_SYSTEM_SLIDER,      ROLE_SYSTEM_INDICATOR,
                           ROLE_SYSTEM_TEXT,       ROLE_SYSTEM_LIST,        ROLE_SYSTEM_PROGRESSBAR,
                           ROLE_SYSTEM_GRAPHIC,    ROLE_SYSTEM_STATICTEXT};
    std::vector<HWND> controls;
    EnumChildWindows(
        root,
        [](HWND child, LPARAM list) {
            if (IsWindowVisible(child) && ClassOf(child) != L"#32770")
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        LPARAM(&controls));
    for (HWND control : controls) {
        Heard heard = Ask(control);
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, root, reinterpret_cast<POINT*>(&r), 2);
        const std::string at =
            where + " " + Shown(ClassOf(control)) + " at " + std::to_string(r.left) + "," + std::to_string(r.top);
        EXPECT_TRUE(heard.found) << at;
        EXPECT_NE(std::find(std::begin(kRoles), std::end(kRoles), heard.role), std::end(kRoles))
            << at << " role " << heard.role;
        EXPECT_EQ(heard.name.empty(), heard.role == ROLE_SYSTEM_GRAPHIC) << at << " " << Shown(heard.name);
        EXPECT_FALSE(heard.state & STATE_SYSTEM_INVISIBLE) << at;
        if (heard.role == ROLE_SYSTEM_SLIDER || heard.role == ROLE_SYSTEM_TEXT ||
            heard.role == ROLE_SYSTEM_PROGRESSBAR) {
            EXPECT_TRUE(heard.value.has_value()) << at;
        }
    }
    return controls.size();
}

// Each page with the main window's own controls.
TEST_F(AccessibilityTest, EveryShownControlOfEveryPageHasANameAndARole) {
    for (int page = 1; page <= 4; ++page) {
        ShowPage(page);
        EXPECT_GT(ExpectShownControlsNamed(window->Hwnd(), "page " + std::to_string(page)), 20u) << page;
    }
}

// The dialogs the pages and the main window open, each as it first shows;
// the skinned ones are heard by the caption they paint, frame and client
// alike, and not by their window titles.
TEST_F(AccessibilityTest, EveryShownControlOfEveryDialogHasANameAndARole) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> open;
        std::size_t controls;
        std::optional<std::wstring> caption;
    };
    const Case cases[] = {
        {"information",
         [] {
             auto info = std::make_unique<CInfoDlg>();
             info->mode = 1;
             info->text = u"Restore?";
             return info;
         },
         4, L"Notice"},
        {"key combination", [] { return std::make_unique<CComboDlg>(); }, 7, L"Key combination"},
        {"macro manager", [this] { return std::make_unique<CDlgMacro>(registry); }, 3, L"Macros"},
        {"progress", [] { return std::make_unique<CProgressDlg>(); }, 1, std::nullopt},
        {"about",
         [] {
             const CAboutDlg::Facts facts{u"C:\\Q7T\\", u"C:\\Q7T\\Profile\\", true, u"support"};
             return std::make_unique<CAboutDlg>(facts, nullptr);
         },
         6, L"About"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDialog> dialog = c.open();
        ASSERT_TRUE(dialog->Create()) << c.name;
        ShowWindow(dialog->Hwnd(), SW_SHOWNA);
        Pump();
        EXPECT_EQ(ExpectShownControlsNamed(dialog->Hwnd(), c.name), c.controls) << c.name;
        if (c.caption) {
            const Heard client = Ask(dialog->Hwnd());
            EXPECT_EQ(client.name, *c.caption) << c.name;
            EXPECT_EQ(client.role, ROLE_SYSTEM_DIALOG) << c.name;
            IAccessible* frame = nullptr;
            ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(dialog->Hwnd(), DWORD(OBJID_WINDOW), __uuidof(IAccessible),
                                                             reinterpret_cast<void**>(&frame))));
            EXPECT_EQ(Ask(frame).name, *c.caption) << c.name;
            frame->Release();
        }
        dialog.reset();
    }
}

TEST_F(AccessibilityTest, ControlsSayTheirNameRoleStateAndValue) {
    struct Case {
        int page;
        std::function<HWND(CQ3MouseDlg&)> control;
        std::wstring name;
        LONG role;
        LONG states;  // of kShownStates
        std::optional<std::wstring> value;
    };
    const Case cases[] = {
        {1, [](CQ3MouseDlg& w) { return w.Tab(1).Hwnd(); }, L"Buttons", ROLE_SYSTEM_PAGETAB, STATE_SYSTEM_SELECTED, {}},
        {1, [](CQ3MouseDlg& w) { return w.Tab(3).Hwnd(); }, L"Lighting", ROLE_SYSTEM_PAGETAB, 0, {}},
        {1,
         [](CQ3MouseDlg& w) { return w.ProfileSelector(0).Hwnd(); },
         L"Profile 1",
         ROLE_SYSTEM_PAGETAB,
         STATE_SYSTEM_SELECTED,
         {}},
        {1, [](CQ3MouseDlg& w) { return w.ProfileSelector(4).Hwnd(); }, L"Profile 5", ROLE_SYSTEM_PAGETAB, 0, {}},
        {1, [](CQ3MouseDlg& w) { return w.ApplyButton().Hwnd(); }, L"Apply", ROLE_SYSTEM_PUSHBUTTON, 0, {}},
        {1, [](CQ3MouseDlg& w) { return w.ResetButton().Hwnd(); }, L"Reset", ROLE_SYSTEM_PUSHBUTTON, 0, {}},
        {1, [](CQ3MouseDlg& w) { return w.MinimiseButton().Hwnd(); }, L"Minimise", ROLE_SYSTEM_PUSHBUTTON, 0, {}},
        {1,
         [](CQ3MouseDlg& w) { return w.CloseButton().Hwnd(); },
         L"Hide to the notification area",
         ROLE_SYSTEM_PUSHBUTTON,
         0,
         {}},
        {1,
         [](CQ3MouseDlg& w) { return w.AutoSwitchBox().Hwnd(); },
         L"Switch with a program",
         ROLE_SYSTEM_CHECKBUTTON,
         0,
         {}},
        {1, [](CQ3MouseDlg& w) { return w.NameBox(); }, L"Profile name:", ROLE_SYSTEM_TEXT, 0, L"Profile 1"},
        {1,
         [](CQ3MouseDlg& w) { return w.ButtonPage()->Label(0).Hwnd(); },
         L"Button 1: Left click",
         ROLE_SYSTEM_PUSHBUTTON,
         0,
         {}},
        {1,
         [](CQ3MouseDlg& w) { return w.ButtonPage()->Label(3).Hwnd(); },
         L"Button 4: Forward",
         ROLE_SYSTEM_PUSHBUTTON,
         0,
         {}},
        {1,
         [](CQ3MouseDlg& w) { return w.ButtonPage()->Hotspot(3).Hwnd(); },
         L"Button 4: Forward",
         ROLE_SYSTEM_PUSHBUTTON,
         0,
         {}},
        {2,
         [](CQ3MouseDlg& w) { return w.PerformancePage()->DpiButton(1).Hwnd(); },
         L"Sensitivity levels (DPI): 500",
         ROLE_SYSTEM_CHECKBUTTON,
         STATE_SYSTEM_CHECKED,
         {}},
        {2,
         [](CQ3MouseDlg& w) { return w.PerformancePage()->DpiButton(0).Hwnd(); },
         L"Sensitivity levels (DPI): 250",
         ROLE_SYSTEM_CHECKBUTTON,
         0,
         {}},
        {2,
         [](CQ3MouseDlg& w) { return w.PerformancePage()->RateButton(2).Hwnd(); },
         L"Report rate: 1000 Hz",
         ROLE_SYSTEM_RADIOBUTTON,
         STATE_SYSTEM_CHECKED,
         {}},
        {2,
         [](CQ3MouseDlg& w) { return w.PerformancePage()->RateButton(0).Hwnd(); },
         L"Report rate: 125 Hz",
         ROLE_SYSTEM_RADIOBUTTON,
         0,
         {}},
        {2,
         [](CQ3MouseDlg& w) { return w.PerformancePage()->PrecisionBox().Hwnd(); },
         L"Enhance pointer precision",
         ROLE_SYSTEM_CHECKBUTTON,
         0,
         {}},
        {2, [](CQ3MouseDlg& w) { return w.PerformancePage()->PointerSpeedSlider().Hwnd(); }, L"Pointer speed",
         ROLE_SYSTEM_SLIDER, 0, L"10"},
        // Read as its scale shows it; its thumb is part of it, not a second slider.
        {2, [](CQ3MouseDlg& w) { return w.PerformancePage()->LiftHeightSlider().Hwnd(); }, L"Lift height",
         ROLE_SYSTEM_SLIDER, 0, L"1.6 mm"},
        {2,
         [](CQ3MouseDlg& w) { return w.PerformancePage()->LiftHeightSlider().Thumb().Hwnd(); },
         L"",
         ROLE_SYSTEM_GRAPHIC,
         0,
         {}},
        {3,
         [](CQ3MouseDlg& w) { return w.LightingPage()->CustomChoice().Hwnd(); },
         L"Custom colour",
         ROLE_SYSTEM_RADIOBUTTON,
         STATE_SYSTEM_CHECKED,
         {}},
        {3,
         [](CQ3MouseDlg& w) { return w.LightingPage()->PresetChoice().Hwnd(); },
         L"Preset colours",
         ROLE_SYSTEM_RADIOBUTTON,
         0,
         {}},
        {3,
         [](CQ3MouseDlg& w) { return w.LightingPage()->Swatch(25).Hwnd(); },
         L"Preset colours: RGB 1, 84, 185",
         ROLE_SYSTEM_RADIOBUTTON,
         0,
         {}},
        {3,
         [](CQ3MouseDlg& w) { return w.LightingPage()->EffectChoice(4).Hwnd(); },
         L"Colour cycle",
         ROLE_SYSTEM_RADIOBUTTON,
         STATE_SYSTEM_UNAVAILABLE,
         {}},
        {3,
         [](CQ3MouseDlg& w) { return w.LightingPage()->EffectChoice(5).Hwnd(); },
         L"Spectrum",
         ROLE_SYSTEM_RADIOBUTTON,
         STATE_SYSTEM_CHECKED,
         {}},
        {3, [](CQ3MouseDlg& w) { return w.LightingPage()->Slider(0).Hwnd(); }, L"Custom colour: R", ROLE_SYSTEM_SLIDER,
         0, L"255"},
        {3, [](CQ3MouseDlg& w) { return w.LightingPage()->Field(LightingValue::Green).Hwnd(); }, L"Custom colour: G",
         ROLE_SYSTEM_TEXT, 0, L"0"},
        {3, [](CQ3MouseDlg& w) { return w.LightingPage()->Field(LightingValue::Speed).Hwnd(); }, L"Speed",
         ROLE_SYSTEM_TEXT, 0, L"3"},
        {3,
         [](CQ3MouseDlg& w) { return w.LightingPage()->ColorButton().Hwnd(); },
         L"Custom colour",
         ROLE_SYSTEM_PUSHBUTTON,
         0,
         {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ShowPage(c.page);
        Heard heard = Ask(c.control(*window));
        ASSERT_TRUE(heard.found) << "case " << i;
        EXPECT_EQ(Shown(heard.name), Shown(c.name)) << "case " << i;
        EXPECT_EQ(heard.role, c.role) << "case " << i;
        EXPECT_EQ(heard.state & kShownStates, c.states) << "case " << i << ": state 0x" << std::hex << heard.state;
        EXPECT_EQ(heard.value.has_value(), c.value.has_value()) << "case " << i;
        if (heard.value && c.value) {
            EXPECT_EQ(Shown(*heard.value), Shown(*c.value)) << "case " << i;
        }
    }
}

// A screen reader keeps the object it was given: what it hears must follow
// the control, not the moment it asked.
TEST_F(AccessibilityTest, AnObjectKeptFollowsItsControl) {
    ShowPage(2);
    CADVDlg& page = *window->PerformancePage();
    IAccessible* slow = ObjectOf(page.RateButton(0).Hwnd());
    IAccessible* fast = ObjectOf(page.RateButton(2).Hwnd());
    IAccessible* speed = ObjectOf(page.PointerSpeedSlider().Hwnd());
    ASSERT_TRUE(slow && fast && speed);
    EXPECT_FALSE(Ask(slow).state & STATE_SYSTEM_CHECKED);
    SendMessageW(page.Hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(page.RateButton(0).Hwnd()));
    SendMessageW(page.Hwnd(), kWmSliderValue, 17, kPointerSpeedSliderId);
    EXPECT_TRUE(Ask(slow).state & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(Ask(fast).state & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(Ask(speed).value, std::optional<std::wstring>(L"17"));

    // Leaving the page hides its controls, and the profile controls go
    // unavailable on the macro page.
    IAccessible* apply = ObjectOf(window->ApplyButton().Hwnd());
    ASSERT_TRUE(apply);
    ShowPage(4);
    EXPECT_TRUE(Ask(slow).state & STATE_SYSTEM_INVISIBLE);
    EXPECT_EQ(
        Ask(apply).state & STATE_SYSTEM_UNAVAILABLE,
        window->ApplyButton().Hwnd() && !IsWindowEnabled(window->ApplyButton().Hwnd()) ? STATE_SYSTEM_UNAVAILABLE : 0);
    for (IAccessible* object : {slow, fast, speed, apply}) object->Release();
}

// The system raises the focus event for every window that takes the focus;
// a screen reader asking then must hear the control, named and focused.
TEST_F(AccessibilityTest, TheFocusEventFindsTheControlNamedAndFocused) {
    EventListener listener(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(listener.Listening());
    ShowPage(2);
    struct Case {
        HWND control;
        std::wstring name;
    };
    const Case cases[] = {
        {window->ApplyButton().Hwnd(), L"Apply"},
        {window->PerformancePage()->RateButton(1).Hwnd(), L"Report rate: 500 Hz"},
        {window->NameBox(), L"Profile name:"},
    };
    for (const Case& c : cases) {
        SetFocus(c.control);
        Pump();
        ASSERT_EQ(GetFocus(), c.control);
        const HeardEvent* e = listener.Find(EVENT_OBJECT_FOCUS, c.control);
        ASSERT_NE(e, nullptr) << Shown(c.name);
        EXPECT_EQ(Shown(e->heard.name), Shown(c.name));
        EXPECT_TRUE(e->heard.state & STATE_SYSTEM_FOCUSED) << Shown(c.name);
    }
}

// What the controls draw themselves (checks, values, captions) the system
// cannot see: each change is announced, and asking then hears the new state.
TEST_F(AccessibilityTest, ChangesOnlyTheControlsSeeAreAnnounced) {
    EventListener listener(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE);
    ASSERT_TRUE(listener.Listening());
    struct Case {
        std::function<void(CQ3MouseDlg&)> act;
        std::function<HWND(CQ3MouseDlg&)> control;
        DWORD event;
        std::wstring name;
        LONG states;  // of kShownStates, when the event came
        std::optional<std::wstring> value;
    };
    auto click = [](HWND page, HWND button) {
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), LPARAM(button));
    };
    // The profile is switched first: once the page holds edits, leaving the
    // profile asks about them.
    const Case cases[] = {
        {[&](CQ3MouseDlg& w) { click(w.Hwnd(), w.ProfileSelector(2).Hwnd()); },
         [](CQ3MouseDlg& w) { return w.ProfileSelector(2).Hwnd(); },
         EVENT_OBJECT_STATECHANGE,
         L"Profile 3",
         STATE_SYSTEM_SELECTED,
         {}},
        {[](CQ3MouseDlg& w) { w.ShowPage(3); },
         [](CQ3MouseDlg& w) { return w.Tab(3).Hwnd(); },
         EVENT_OBJECT_STATECHANGE,
         L"Lighting",
         STATE_SYSTEM_SELECTED,
         {}},
        {[](CQ3MouseDlg& w) { w.ShowPage(2); },
         [](CQ3MouseDlg& w) { return w.Tab(3).Hwnd(); },
         EVENT_OBJECT_STATECHANGE,
         L"Lighting",
         0,
         {}},
        {[&](CQ3MouseDlg& w) { click(w.PerformancePage()->Hwnd(), w.PerformancePage()->RateButton(0).Hwnd()); },
         [](CQ3MouseDlg& w) { return w.PerformancePage()->RateButton(0).Hwnd(); },
         EVENT_OBJECT_STATECHANGE,
         L"Report rate: 125 Hz",
         STATE_SYSTEM_CHECKED,
         {}},
        {[&](CQ3MouseDlg& w) { click(w.PerformancePage()->Hwnd(), w.PerformancePage()->RateButton(1).Hwnd()); },
         [](CQ3MouseDlg& w) { return w.PerformancePage()->RateButton(0).Hwnd(); },
         EVENT_OBJECT_STATECHANGE,
         L"Report rate: 125 Hz",
         0,
         {}},
        {[](CQ3MouseDlg& w) { SendMessageW(w.PerformancePage()->Hwnd(), kWmSliderValue, 17, kPointerSpeedSliderId); },
         [](CQ3MouseDlg& w) { return w.PerformancePage()->PointerSpeedSlider().Hwnd(); }, EVENT_OBJECT_VALUECHANGE,
         L"Pointer speed", 0, L"17"},
        {[this](CQ3MouseDlg& w) {
             w.ShowPage(1);
             SetTextField(settings->bindings[3].displayText, u"Volume up");
             w.ButtonPage()->RefreshLabels();
         },
         [](CQ3MouseDlg& w) { return w.ButtonPage()->Label(3).Hwnd(); },
         EVENT_OBJECT_NAMECHANGE,
         L"Button 4: Volume up",
         0,
         {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        listener.events.clear();
        c.act(*window);
        Pump();
        const HeardEvent* e = listener.Find(c.event, c.control(*window));
        ASSERT_NE(e, nullptr) << "case " << i;
        EXPECT_EQ(Shown(e->heard.name), Shown(c.name)) << "case " << i;
        EXPECT_EQ(e->heard.state & kShownStates, c.states) << "case " << i;
        EXPECT_EQ(e->heard.value, c.value) << "case " << i;
    }
}

}  // namespace
