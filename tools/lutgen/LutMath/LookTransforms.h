#pragma once

#include "lutgen/LutMath/Colorimetry.h"

// The building blocks of the bundled looks. Every step takes and gives
// BT.709 display code values (the space the program applies looks in) and
// is defined for inputs in 0...1; a Look clamps after each step.
namespace tw::lutgen {

// ASC Color Decision List v1.2 (American Society of Cinematographers):
//   out = clamp(in * slope + offset)^power, per channel, then
//   out = luma + saturation (out - luma) with the Rec.709 luma weights the
// CDL specifies.
struct Cdl {
  Vec3 slope{1.0, 1.0, 1.0};
  Vec3 offset{0.0, 0.0, 0.0};
  Vec3 power{1.0, 1.0, 1.0};
  double saturation = 1.0;
  Vec3 operator()(const Vec3& in) const;
};

// Classic colour-corrector lift/gamma/gain, per channel:
//   out = (gain (in + lift (1 - in)))^(1 / gamma)
// Lift raises black and leaves white, gain scales, gamma > 1 brightens mids.
struct LiftGammaGain {
  Vec3 lift{0.0, 0.0, 0.0};
  Vec3 gamma{1.0, 1.0, 1.0};
  Vec3 gain{1.0, 1.0, 1.0};
  Vec3 operator()(const Vec3& in) const;
};

// Film-like contrast about a pivot: the logistic S-curve in logit space,
//   logit(out) = k logit(in) + log(1 / m),  m = p^(k-1) (1-p)^(1-k),
// that is out = in^k / (in^k + m (1 - in)^k). It keeps 0, the pivot p and 1
// fixed, has slope k at the pivot and flattens towards both ends, so
// contrast rises in the mids without clipping. k < 1 softens.
struct Contrast {
  double k = 1.0;
  double pivot = 0.43;  // display grey of the conversion LUTs
  Vec3 operator()(const Vec3& in) const;
};

// Saturation about Rec.709 luma: out = luma + s (in - luma).
struct Saturation {
  double amount = 1.0;
  Vec3 operator()(const Vec3& in) const;
};

// Split toning: a shadow tint weighted by (1 - luma)^2 and a highlight tint
// weighted by luma^2 are added. Each tint has its own luma removed first, so
// toning shifts hue, not brightness.
struct SplitTone {
  Vec3 shadows{0.0, 0.0, 0.0};
  Vec3 highlights{0.0, 0.0, 0.0};
  Vec3 operator()(const Vec3& in) const;
};

// Warming or cooling as a camera's white balance does it: per-channel gains
// in linear light (through the BT.709 transfer curve), divided by their own
// luma so mid grey keeps its brightness.
struct WhiteBalance {
  Vec3 gains{1.0, 1.0, 1.0};
  Vec3 operator()(const Vec3& in) const;
};

// A channel mixer: out = M in. Rows summing to 1 keep neutrals neutral.
struct ChannelMix {
  Mat3 matrix{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  Vec3 operator()(const Vec3& in) const;
};

// Matte: output range remap, black to `black` and white to `white`; the faded
// print look.
struct Matte {
  double black = 0.0;
  double white = 1.0;
  Vec3 operator()(const Vec3& in) const;
};

// Bleach bypass, the film-lab process that leaves silver in the print: the
// image is overlaid with its own luma (overlay blend: 2 a b below a = 0.5,
// 1 - 2 (1 - a)(1 - b) above) and mixed back at `amount`, which raises
// contrast and mutes colour as the retained silver does.
struct BleachBypass {
  double amount = 1.0;
  Vec3 operator()(const Vec3& in) const;
};

// Black and white through a channel mix whose weights sum to 1 (a filter
// on black-and-white film): every channel becomes w . in.
struct Monochrome {
  Vec3 weights{0.2126, 0.7152, 0.0722};
  Vec3 operator()(const Vec3& in) const;
};

}  // namespace tw::lutgen
