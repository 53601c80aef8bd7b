// The bundled looks. Each is a short chain of the documented transforms in
// LookTransforms.h, kept subtle: a look is a starting point the user dials in
// with the look intensity, not a finished grade, so none pushes a hue past
// its neighbour or clips a tone.
#include <vector>

#include "lutgen/LutMath/Look.h"
#include "lutgen/LutMath/LookTransforms.h"

namespace tw::lutgen {

namespace {

// Tints for SplitTone; their luma is removed when applied.
constexpr Vec3 kTeal{-0.03, 0.01, 0.04};
// Swaps kTeal's red and blue values and keeps its green, so the pair pulls shadows and highlights
// in opposite directions.
constexpr Vec3 kOrange{0.04, 0.01, -0.03};
constexpr Vec3 kGold{0.035, 0.02, -0.04};
constexpr Vec3 kCyanGreen{-0.03, 0.03, 0.01};
constexpr Vec3 kBlue{-0.015, 0.0, 0.03};

// Gains for WhiteBalance (linear light).
constexpr Vec3 kWarm{1.06, 1.0, 0.92};
// Green stays at 1 in both gains while red and blue move opposite ways. My Presets and Essentials
// both use kWarm and kCool, so an edit here changes looks in two folders.
constexpr Vec3 kCool{0.94, 1.0, 1.07};

// Step order is part of each look, because every step works on the clamped result of the one
// before. Soft Contrast puts Matte last, so the contrast step never acts on the lifted blacks.
std::vector<Look> myPresets() {
  // Names and descriptions are string views, so they must point at text that outlives the looks,
  // as these literals do.
  return {
      {"Natural", "A touch of contrast and colour, nothing else.",
       {Contrast{.k = 1.08}, Saturation{1.05}}},
      {"Soft Contrast", "Lower contrast with a lifted, gently matte black.",
       {Contrast{.k = 0.9}, Matte{0.02, 0.99}}},
      {"Warm Glow", "Warmer white balance, slightly brighter mids.",
       {WhiteBalance{kWarm}, LiftGammaGain{.gamma = {1.04, 1.04, 1.04}}, Saturation{1.04}}},
      {"Cool Breeze", "Cooler white balance, a little calmer colour.",
       {WhiteBalance{kCool}, Contrast{.k = 1.04}, Saturation{0.96}}},
  };
}

// Mirage fades before its contrast step, the reverse of Soft Contrast, so the contrast acts on
// blacks already lifted. Each row of October's matrix sums to 1, such as 1.04 - 0.02 - 0.02, so a
// grey of 0.5 stays 0.5 in all channels; keep that sum when changing a weight.
std::vector<Look> cinematic() {
  return {
      {"Cinematic", "Teal shadows against warm highlights, film contrast, restrained colour.",
       {SplitTone{kTeal, kOrange}, Contrast{.k = 1.12}, Saturation{0.95}}},
      {"Mirage", "Desert heat: warm balance, faded blacks, muted colour.",
       {WhiteBalance{{1.07, 1.0, 0.9}}, Matte{0.04, 0.97}, Contrast{.k = 0.95}, Saturation{0.9}}},
      {"Cine Green", "Green-cyan shadows, warm skin, the look of a green-leaning print stock.",
       {SplitTone{kCyanGreen, {0.02, 0.01, -0.02}}, Contrast{.k = 1.1},
        Cdl{.saturation = 0.92}}},
      {"October", "Autumn: greens pulled towards gold, warm balance, rich reds.",
       {ChannelMix{Mat3{{{1.04, -0.02, -0.02}, {0.05, 0.95, 0.0}, {0.0, 0.04, 0.96}}}},
        WhiteBalance{{1.04, 1.0, 0.95}}, Contrast{.k = 1.08}, Saturation{1.05}}},
      {"Teal Shadows", "Only the shadows cooled towards teal, highlights untouched.",
       {SplitTone{{-0.04, 0.015, 0.05}, {0.0, 0.0, 0.0}}, Contrast{.k = 1.05}}},
  };
}

// An all-zero tint switches off one half of SplitTone: Golden Hour tints only the highlights.
// Pastel lifts its blacks before the gamma step, so that step works on the lifted values too.
std::vector<Look> social() {
  return {
      {"Bright Pop", "Brighter, punchier, more colourful.",
       {Cdl{.slope = {1.04, 1.04, 1.04}, .offset = {0.01, 0.01, 0.01}, .saturation = 1.12},
        Contrast{.k = 1.06}}},
      {"Golden Hour", "Low evening sun: warm balance and golden highlights.",
       {WhiteBalance{{1.08, 1.0, 0.87}}, SplitTone{{0.0, 0.0, 0.0}, kGold}, Saturation{1.05}}},
      {"Pastel", "Airy and soft: lifted blacks, brighter mids, gentle colour.",
       {Matte{0.06, 0.97}, LiftGammaGain{.gamma = {1.08, 1.08, 1.08}}, Saturation{0.82}}},
      {"Crisp", "Clean, slightly cool, firm contrast.",
       {WhiteBalance{{0.98, 1.0, 1.03}}, Contrast{.k = 1.15}, Saturation{1.05}}},
  };
}

// Neutral Lift uses equal triples so that greys gain no tint, while Pure White raises its gain
// from red to blue for the cool finish. Soft Skin mixes 3 % of green into red and takes the same
// amount off red, which keeps neutrals in place.
std::vector<Look> clean() {
  return {
      {"Clean", "Almost neutral: a hint of contrast and colour.",
       {Contrast{.k = 1.04}, Saturation{1.02}}},
      {"Neutral Lift", "Opened-up shadows and mids, colour unchanged.",
       {LiftGammaGain{.lift = {0.02, 0.02, 0.02}, .gamma = {1.03, 1.03, 1.03}}}},
      {"Pure White", "Brighter whites, a faintly cool clean finish.",
       {LiftGammaGain{.gain = {1.03, 1.04, 1.05}}, Saturation{0.97}}},
      {"Soft Skin", "Gentle contrast, warm highlights, calmer reds.",
       {SplitTone{{0.0, 0.0, 0.0}, {0.02, 0.01, -0.01}}, Contrast{.k = 0.95},
        ChannelMix{Mat3{{{0.97, 0.03, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}},
        Saturation{0.96}}},
  };
}

// A LiftGammaGain gamma above 1 brightens the mids, as in Morning, and one below 1 deepens them,
// as in Evening. Evening writes out the same gains as kWarm, so editing that constant does not
// reach it.
std::vector<Look> daily() {
  return {
      {"Morning", "Fresh, slightly cool light with brighter mids.",
       {WhiteBalance{{0.98, 1.0, 1.03}}, LiftGammaGain{.gamma = {1.05, 1.05, 1.05}},
        Matte{0.01, 1.0}}},
      {"Afternoon", "Warm sun, a little more contrast and colour.",
       {WhiteBalance{{1.03, 1.0, 0.96}}, Contrast{.k = 1.06}, Saturation{1.05}}},
      {"Overcast", "Soft grey-day light: cooler shadows, quieter colour.",
       {SplitTone{kBlue, {0.0, 0.0, 0.0}}, Contrast{.k = 0.95}, Saturation{0.9}}},
      {"Evening", "Warm, deeper mids, firmer contrast.",
       {WhiteBalance{{1.06, 1.0, 0.92}}, LiftGammaGain{.gamma = {0.97, 0.97, 0.97}},
        Contrast{.k = 1.1}, Saturation{1.03}}},
  };
}

// Contrast, Warm and Cool hold a single step each, so they show what one transform does alone.
// Mono drops colour first, leaving its contrast step equal channels to work on.
std::vector<Look> essentials() {
  return {
      {"Contrast", "More contrast about mid grey.", {Contrast{.k = 1.18}}},
      {"Fade", "Faded print: lifted blacks, softened whites, muted colour.",
       {Matte{0.07, 0.95}, Saturation{0.9}}},
      {"Warm", "Warmer white balance.", {WhiteBalance{kWarm}}},
      {"Cool", "Cooler white balance.", {WhiteBalance{kCool}}},
      {"Mono", "Black and white from the Rec.709 luma, a little contrast.",
       {Monochrome{}, Contrast{.k = 1.08}}},
  };
}

// CDL power is an exponent, so it runs opposite to the gamma above: on 0.5 alone, Warm Film's red
// power 0.98 gives about 0.507 and its blue power 1.03 about 0.490, which warms the mids. Noir's
// weights sum to 1, as a weighted sum needs to keep white at 1. Designated fields must stay in
// declaration order, here slope, offset, power, saturation.
std::vector<Look> movies() {
  return {
      {"Bleach Bypass", "Silver retained in the print: hard contrast, drained colour.",
       {BleachBypass{0.6}, Saturation{0.8}}},
      {"Warm Film", "A warm negative-and-print feel through an ASC CDL.",
       {Cdl{.slope = {1.04, 1.0, 0.95}, .offset = {0.01, 0.005, -0.005},
            .power = {0.98, 1.0, 1.03}, .saturation = 0.95},
        Contrast{.k = 1.08}}},
      {"Blockbuster", "Bold teal and orange with strong contrast.",
       {SplitTone{{-0.045, 0.01, 0.055}, {0.05, 0.01, -0.04}}, Contrast{.k = 1.15},
        Saturation{1.04}}},
      {"Noir", "High-contrast black and white with a red-filter weighting.",
       {Monochrome{{0.35, 0.55, 0.10}}, Contrast{.k = 1.3}, Matte{0.01, 1.0}}},
      {"Vintage Print", "Aged print: faded, yellowed highlights, quiet colour.",
       {Matte{0.05, 0.95}, Cdl{.power = {0.96, 1.0, 1.06}, .saturation = 0.85},
        SplitTone{{0.0, 0.0, 0.0}, {0.02, 0.02, -0.03}}}},
  };
}

// All four looks lower the mids with a gamma below 1 and only then add contrast, so the contrast
// step sees the darkened values.
std::vector<Look> dark() {
  return {
      {"Cool Night", "Moonlight: blue balance, deeper mids, quiet colour.",
       {WhiteBalance{{0.9, 1.0, 1.1}}, LiftGammaGain{.gamma = {0.92, 0.92, 0.92}},
        Contrast{.k = 1.05}, Saturation{0.85}}},
      {"Moody", "Dense and low-saturation with teal in the shadows.",
       {SplitTone{kTeal, {0.0, 0.0, 0.0}}, LiftGammaGain{.gamma = {0.94, 0.94, 0.94}},
        Contrast{.k = 1.15}, Saturation{0.85}}},
      {"Deep Teal", "Dark teal shadows, warm highlights, heavy mids.",
       {SplitTone{{-0.05, 0.015, 0.05}, {0.02, 0.01, -0.02}},
        LiftGammaGain{.gamma = {0.93, 0.93, 0.93}}, Contrast{.k = 1.1}}},
      {"Low Key", "Everything a stop quieter; blacks stay black.",
       {LiftGammaGain{.gamma = {0.9, 0.9, 0.9}, .gain = {0.92, 0.92, 0.92}},
        Contrast{.k = 1.1}}},
  };
}

}  // namespace

// The folders are built on the first call and kept for the rest of the run, so the returned span
// and the looks inside it stay valid.
std::span<const LookFolder> lookFolders() {
  // This list ties each builder to its folder name and sets the folder order. A new builder has no
  // effect until it has a row here.
  static const std::vector<LookFolder> folders{
      {"My Presets", myPresets()}, {"Cinematic", cinematic()}, {"Social", social()},
      {"Clean", clean()},          {"Daily", daily()},         {"Essentials", essentials()},
      {"Movies", movies()},        {"Dark", dark()},
  };
  return folders;
}

}  // namespace tw::lutgen
