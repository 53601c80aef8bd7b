#pragma once

namespace tw::lutgen {

// A stand-in for log profiles whose makers publish no formula: the pure
// offset logarithm y = c + a log10(x + b), the shape the published curves
// share above their toe (S-Log3, D-Log and Apple Log all reduce to it).
// Its three constants are solved from three signal levels a colourist reads
// off the footage: black (0 % reflectance), the 18 % grey card and 90 %
// white. The curve is smooth and strictly increasing, so a conversion built
// on it is monotone; signals below `black` decode to negative light, which
// the display rendering clips.
class FittedLogCurve {
 public:
  struct Anchors {
    double black;  // signal at 0 % reflectance
    double grey;   // signal at 18 % reflectance
    double white;  // signal at 90 % reflectance
  };

  // Requires black < grey < white and (white - grey) / (grey - black) < 4,
  // which every log curve meets (a log spreads 18 %...90 % over less signal
  // than 0...18 %); the generator's anchors are constants that satisfy it.
  static FittedLogCurve fit(Anchors anchors);

  double encode(double reflectance) const;
  double decode(double signal) const;

 private:
  FittedLogCurve(double a, double b, double c) : a_(a), b_(b), c_(c) {}

  double a_;
  double b_;
  double c_;
};

}  // namespace tw::lutgen
