#pragma once

namespace tw::lutgen {

// Insta360 publishes neither curve nor gamut for I-Log. Each camera gets a
// FittedLogCurve (black, 18 % grey and 90 % white signal levels typical of a
// flat action-camera log: about 6.3 stops above grey at signal 1.0) and
// Rec.709 primaries, for the reason given for D-Log M. The three share one
// set of levels until a camera is known to differ; each has its own entry
// so that one can be tuned alone.
double lunaUltraILogDecode(double signal);
double goUltraILogDecode(double signal);
double acePro2ILogDecode(double signal);

}  // namespace tw::lutgen
