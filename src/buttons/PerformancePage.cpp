#include "buttons/PerformancePage.h"

#include <algorithm>

std::u16string LiftHeightText(int stored, std::u16string_view unit) {
    // The scale's ends in tenths, and the rounding of the steps between them.
    constexpr int kLowTenths = 5, kHighTenths = 30;
    const int steps = kLiftHeightRange.maximum - kLiftHeightRange.minimum;
    const int step = std::clamp(stored, kLiftHeightRange.minimum, kLiftHeightRange.maximum) - kLiftHeightRange.minimum;
    const int tenths = kLowTenths + (step * (kHighTenths - kLowTenths) * 2 + steps) / (steps * 2);
    // At most "3.0": one digit, the point and the tenth.
    std::u16string text(1, char16_t(u'0' + tenths / 10));
    if (tenths % 10 != 0) {
        text += u'.';
        text += char16_t(u'0' + tenths % 10);
    }
    if (!unit.empty()) text += u' ';
    text += unit;
    return text;
}

void PerformancePage::ReloadFromSettings() {
    m_view.precision = m_settings.pointerPrecision == 1;
    m_view.pointerSpeed = int(m_settings.pointerSpeed.get());
    m_view.liftHeight = int(m_settings.liftHeight.get());
    m_view.dpiLimitHint = false;

    m_view.dpiChecked.fill(false);
    for (const LE32& level : m_settings.dpiLevels)
        for (int i = 0; i < kDpiChoiceCount; ++i)
            if (level == kDpiChoices[i]) m_view.dpiChecked[i] = true;

    m_view.rateChoice = kFallbackRateChoice;
    for (int i = 0; i < kRateChoiceCount; ++i)
        if (m_settings.reportRate == kRateChoices[i].code) m_view.rateChoice = i;
}

bool PerformancePage::ClickDpi(int choice) {
    bool changed = false;
    if (choice >= 0 && choice < kDpiChoiceCount) {
        int checked = 0;
        for (bool c : m_view.dpiChecked) checked += c ? 1 : 0;
        bool& clicked = m_view.dpiChecked[choice];
        if (clicked ? checked > 1 : checked < kDpiLevelCount) {
            clicked = !clicked;
            changed = true;
            m_view.dpiLimitHint = false;
        } else if (!clicked) {
            m_view.dpiLimitHint = true;
        }
    }
    RebuildDpiLevels();
    return changed;
}

void PerformancePage::ClickRate(int choice) {
    if (choice >= 0 && choice < kRateChoiceCount) {
        m_view.rateChoice = choice;
        m_settings.reportRate = kRateChoices[choice].code;
    }
    RebuildDpiLevels();
}

void PerformancePage::ClickPrecision() {
    m_view.precision = !m_view.precision;
    m_settings.pointerPrecision = m_view.precision ? 1 : 0;
    RebuildDpiLevels();
}

bool PerformancePage::SliderMoved(unsigned id, int value) {
    if (id == kPointerSpeedSliderId) {
        m_settings.pointerSpeed = std::uint32_t(value);
        m_view.pointerSpeed = value;
    } else if (id == kLiftHeightSliderId) {
        m_settings.liftHeight = std::uint32_t(value);
        m_view.liftHeight = value;
    } else {
        return false;
    }
    return true;
}

void PerformancePage::RebuildDpiLevels() {
    for (LE32& level : m_settings.dpiLevels) level = 0;
    int next = 0;
    for (int i = 0; i < kDpiChoiceCount && next < kDpiLevelCount; ++i)
        if (m_view.dpiChecked[i]) m_settings.dpiLevels[next++] = kDpiChoices[i];
}
