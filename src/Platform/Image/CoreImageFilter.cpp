#include "Platform/Image/CoreImageFilter.h"

#include "Platform/Image/BuiltinAdjustments.h"
#include "Platform/Image/KernelParamAccess.h"

#include <algorithm>
#include <array>

namespace tw {

struct CoreImageFilter::Definition {
    const char* name;
    KernelParams defaults;
    Image (*build)(const Image& input, const KernelParams& values);
};

namespace {

float floatValue(const KernelParams& values, const char* key) { return paramOr(values, key, 0.0f); }
Float2 float2Value(const KernelParams& values, const char* key) { return paramOr(values, key, Float2{}); }

const std::array<CoreImageFilter::Definition, 4>& definitions() {
    static const std::array<CoreImageFilter::Definition, 4> table{{
        {builtin::highlightShadowAdjust,
         {{"inputShadowAmount", 0.0f}, {"inputHighlightAmount", 1.0f}},
         [](const Image& input, const KernelParams& v) {
             return filters::highlightShadowAdjust(input, floatValue(v, "inputShadowAmount"),
                                                   floatValue(v, "inputHighlightAmount"));
         }},
        {builtin::hueAdjust,
         {{"inputAngle", 0.0f}},
         [](const Image& input, const KernelParams& v) { return filters::hueAdjust(input, floatValue(v, "inputAngle")); }},
        {builtin::sharpenLuminance,
         {{"inputSharpness", 0.4f}, {"inputRadius", 1.69f}},
         [](const Image& input, const KernelParams& v) {
             return filters::sharpenLuminance(input, floatValue(v, "inputSharpness"), floatValue(v, "inputRadius"));
         }},
        {builtin::temperatureAndTint,
         {{"inputNeutral", Float2{6500.0f, 0.0f}}, {"inputTargetNeutral", Float2{6500.0f, 0.0f}}},
         [](const Image& input, const KernelParams& v) {
             return filters::temperatureAndTint(input, float2Value(v, "inputNeutral"),
                                                float2Value(v, "inputTargetNeutral"));
         }},
    }};
    return table;
}

} // namespace

CoreImageFilter::CoreImageFilter(const Definition& definition)
    : definition_(&definition), name_(definition.name), values_(definition.defaults) {}

std::optional<CoreImageFilter> CoreImageFilter::named(std::string_view name) {
    for (const Definition& definition : definitions())
        if (name == definition.name) return CoreImageFilter(definition);
    return std::nullopt;
}

bool CoreImageFilter::setValue(const std::string& key, KernelParam value) {
    const auto current = values_.find(key);
    if (current == values_.end()) return false;
    if (std::holds_alternative<float>(current->second)) {
        if (const auto* integer = std::get_if<std::int32_t>(&value)) value = static_cast<float>(*integer);
    }
    if (value.index() != current->second.index()) return false;
    current->second = value;
    return true;
}

Image CoreImageFilter::outputImage(const Image& input) const {
    if (!input) return {};
    return definition_->build(input, values_);
}

} // namespace tw
