#pragma once

namespace tw {

// The colour wheel's mapping between a puck position and a (hue, strength):
// the direction from the centre is the hue, the distance the strength.
// Angles run counter-clockwise on screen from 3 o'clock; hue h sits at angle
// h + 103 degrees, so red lies 13 degrees left of 12 o'clock. Offsets are in
// points from the centre, y growing downwards.
struct ColorWheelGeometry {
    static constexpr double hueOffset = 103;  // degrees
    static constexpr double rimInset = 10;    // points the puck stays inside the wheel's edge
    static constexpr double snapRadius = 0.06; // the centre's dead zone, share of the radius
    static constexpr double puckDiameter = 14;
    static constexpr double ringWidth = 2.5;

    struct Offset {
        double x = 0;
        double y = 0;
    };

    // Where a drag lands: in the centre's dead zone (strength 0, hue kept), or
    // at a hue and strength. The strength grows linearly from 0 at the dead
    // zone's edge to 100 at the radius.
    struct Reading {
        bool inDeadZone = false;
        double hue = 0;
        double strength = 0;
    };

    // Half the smaller side less the rim inset, never below 0.
    static double usableRadius(double width, double height);
    // The drawn puck: strength / 100 of the radius out, in the hue's direction.
    static Offset puckOffset(double hue, double strength, double radius);
    // Where a drag starts so that the reading there gives the current values
    // back: the strength stretched past the dead zone; the centre at strength 0.
    static Offset dragStartOffset(double hue, double strength, double radius);
    static Reading reading(Offset offset, double radius);
    // The hue drawn at a clockwise angle from 3 o'clock, as the ring's conic
    // gradient sweeps: the same mapping as the puck's.
    static double hueAtClockwiseAngle(double degrees);
};

} // namespace tw
