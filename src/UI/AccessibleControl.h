#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace tw {

// A number a control holds, as assistive technology reads and sets it.
struct AccessibleValue {
    double current = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    // What is read out; the number itself when empty.
    QString text;
};

// One element drawn inside a painted control (a segment, a handle): what it
// is, where it sits in the control's coordinates and, when it has one, its value.
struct AccessiblePart {
    QString name;
    QAccessible::Role role = QAccessible::Button;
    QRect rect;
    std::optional<AccessibleValue> value;
    bool selected = false;
};

// What a painted control tells assistive technology about itself. The widget's
// accessible name stays its name; this adds its role, its value and the
// elements it draws, which Qt's stock interfaces cannot know of. The factory
// that `installAccessibleControls()` adds finds every widget that derives from
// it.
class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    virtual std::optional<AccessibleValue> accessibleValue() const { return std::nullopt; }
    // Sets the value as a drag would, reporting it to the control's owner.
    virtual void setAccessibleValue(double) {}

    // The drawn elements, always the same count for one control.
    virtual std::vector<AccessiblePart> accessibleParts() const { return {}; }
    // Activates an element (selects a segment).
    virtual void pressAccessiblePart(int) {}
    // Steps an element's value by one step forwards or back.
    virtual void stepAccessiblePart(int, bool) {}
};

// Lets Qt's accessibility ask every AccessibleControl widget through an
// interface of its own; the program's root calls it once before any window.
void installAccessibleControls();

} // namespace tw
