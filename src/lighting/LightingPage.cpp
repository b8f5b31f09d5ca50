#include "lighting/LightingPage.h"

namespace {

constexpr int kBrightness = int(LightingValue::Brightness);
constexpr int kSpeed = int(LightingValue::Speed);

int Component(std::uint32_t color, int component) { return int((color >> (8 * component)) & 0xFF); }

std::uint32_t WithComponent(std::uint32_t color, int component, int value) {
    int shift = 8 * component;
    return (color & ~(0xFFu << shift)) | ((std::uint32_t(value) & 0xFF) << shift);
}

}  // namespace

void LightingPage::ReloadFromSettings() {
    m_view.swatchChecked.fill(false);
    bool custom = m_settings.customColorInUse != 0;
    m_view.customChoice = custom;
    m_view.presetChoice = !custom;
    std::uint32_t index = m_settings.presetIndex;
    if (!custom && index < std::uint32_t(kSwatchCount)) m_view.swatchChecked[index] = true;

    ShowCustomColor(m_settings.customColor);
    m_view.values[kBrightness] = int(m_settings.lightingBrightness.get());
    m_view.values[kSpeed] = int(m_settings.lightingSpeed.get());

    std::uint32_t effect = m_settings.lightingEffect;
    if (effect >= 1 && effect <= std::uint32_t(kEffectCount))
        for (int n = 1; n <= kEffectCount; ++n) m_view.effectChecked[n - 1] = std::uint32_t(n) == effect;
}

void LightingPage::ClickSwatch(int swatch) {
    if (swatch >= 0 && swatch < kSwatchCount) {
        m_settings.presetColor = kSwatchColors[swatch];
        m_settings.presetIndex = std::uint32_t(swatch);
        m_settings.customColorInUse = 0;
    }
    ReloadFromSettings();
}

void LightingPage::ClickPresetChoice() {
    m_settings.customColorInUse = 0;
    ReloadFromSettings();
}

void LightingPage::ClickCustomChoice() {
    m_settings.customColorInUse = 1;
    ReloadFromSettings();
}

void LightingPage::ClickEffect(int effect) {
    if (effect >= 1 && effect <= kEffectCount) m_settings.lightingEffect = std::uint32_t(effect);
    ReloadFromSettings();
}

void LightingPage::BrightnessUp() { Step(LightingValue::Brightness, +1); }
void LightingPage::BrightnessDown() { Step(LightingValue::Brightness, -1); }
void LightingPage::SpeedUp() { Step(LightingValue::Speed, +1); }
void LightingPage::SpeedDown() { Step(LightingValue::Speed, -1); }

void LightingPage::Step(LightingValue which, int delta) {
    int i = int(which);
    int value = ClampToRange(m_view.values[i] + delta, kLightingValueRanges[i]);
    m_view.values[i] = value;
    (which == LightingValue::Brightness ? m_settings.lightingBrightness : m_settings.lightingSpeed) =
        std::uint32_t(value);
    ReloadFromSettings();
}

bool LightingPage::SliderMoved(unsigned id, int position) {
    if (id < kRedSliderId || id > kRedSliderId + 2) return false;
    SetComponent(int(id - kRedSliderId), position);
    m_settings.customColorInUse = 1;
    m_view.customChoice = true;
    m_view.presetChoice = false;
    m_view.swatchChecked.fill(false);
    return true;
}

bool LightingPage::FieldChanged(unsigned id, const std::array<int, kLightingValueCount>& fields) {
    m_view.values = fields;
    if (id < kRedFieldId || id >= kRedFieldId + unsigned(kLightingValueCount)) return false;
    int i = int(id - kRedFieldId);
    switch (LightingValue(i)) {
    case LightingValue::Red:
    case LightingValue::Green:
    case LightingValue::Blue: SetComponent(i, fields[i]); break;
    case LightingValue::Brightness: m_settings.lightingBrightness = std::uint32_t(fields[i]); break;
    case LightingValue::Speed:
        // The field keeps 1..5 itself; what reaches the settings is held
        // there too, so the mouse never gets a speed it does not have.
        m_view.values[i] = ClampToRange(fields[i], kLightingValueRanges[i]);
        m_settings.lightingSpeed = std::uint32_t(m_view.values[i]);
        break;
    }
    return true;
}

void LightingPage::PickColor(std::uint32_t color) {
    m_settings.customColorInUse = 1;
    m_settings.customColor = color & 0xFFFFFF;
    ShowCustomColor(m_settings.customColor);
}

void LightingPage::SetComponent(int component, int value) {
    m_settings.customColor = WithComponent(m_settings.customColor, component, value);
    m_view.values[component] = value;
    m_view.customColor = m_settings.customColor;
}

void LightingPage::ShowCustomColor(std::uint32_t color) {
    m_view.customColor = color;
    for (int c = 0; c < 3; ++c) m_view.values[c] = Component(color, c);
}
