/*
 * Connects painted controls to Qt's accessibility. The factory gives a widget that is also an
 * AccessibleControl a ControlInterface, which speaks for the control and makes a PartInterface for
 * a drawn element when it is first asked for. Questions about parts and values go back to the
 * control each time, and actions go forward to it by the element's index. An index therefore has
 * to mean the same element for as long as the control lives.
 */
#include "UI/AccessibleControl.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace tw {

namespace {

// The control's own wording wins; without it, 0.5 is read out as "0.5".
QString numberText(const AccessibleValue& value) {
    return value.text.isEmpty() ? QString::number(value.current) : value.text;
}

class ControlInterface;

// One drawn element of a control, as a child of the control's interface. It
// reads its part afresh on every question, so it never shows a stale value.
class PartInterface : public QAccessibleInterface,
                      public QAccessibleValueInterface,
                      public QAccessibleActionInterface {
public:
    PartInterface(QWidget* widget, AccessibleControl* control, QAccessibleInterface* parent, int index)
        : widget_(widget), control_(control), parent_(parent), index_(index) {}

    bool isValid() const override { return widget_ && index_ < static_cast<int>(control_->accessibleParts().size()); }
    // No QObject stands behind a drawn element, so it is found through its parent's child() and
    // its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const AccessiblePart p = part();
        if (t == QAccessible::Name) return p.name;
        if (t == QAccessible::Value && p.value) return numberText(*p.value);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Only the corner is mapped and the size stays: a part at (10, 4) in a control whose corner is
    // at (200, 100) on the screen is reported at (210, 104).
    QRect rect() const override {
        if (!widget_) return {};
        const QRect r = part().rect;
        return {widget_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return part().role; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const AccessiblePart p = part();
        // Only a tab is offered as selectable, while `selected` is passed on for a part of any
        // role.
        s.selectable = p.role == QAccessible::PageTab;
        s.selected = p.selected;
        s.focusable = true;
        // A part has no visibility of its own and takes the widget's; a destroyed widget counts as
        // invisible.
        if (!widget_ || !widget_->isVisible()) s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The result is a void pointer and each base sits at its own offset in the object, so the
        // cast to the exact interface is what makes the address right.
        if (type == QAccessible::ValueInterface && part().value) return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QVariant currentValue() const override { return part().value ? part().value->current : QVariant(); }
    // A direct set is ignored; a part's value moves through the increase and decrease actions.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return part().value ? part().value->maximum : QVariant(); }
    QVariant minimumValue() const override { return part().value ? part().value->minimum : QVariant(); }
    QVariant minimumStepSize() const override { return part().value ? part().value->step : QVariant(); }

    // A part with a value offers stepping in place of pressing.
    QStringList actionNames() const override {
        if (part().value) return {increaseAction(), decreaseAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (!widget_) return;
        if (name == pressAction()) control_->pressAccessiblePart(index_);
        else if (name == increaseAction()) control_->stepAccessiblePart(index_, true);
        else if (name == decreaseAction()) control_->stepAccessiblePart(index_, false);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Gives a blank part when the widget is gone or the control now draws fewer elements, so
    // callers see an empty name and no value and never read past the list.
    AccessiblePart part() const {
        if (!widget_) return {};
        const auto parts = control_->accessibleParts();
        return index_ < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(index_)] : AccessiblePart{};
    }

    // Guards control_ as well. Both point into one object, so once this turns null control_
    // dangles and must not be used.
    QPointer<QWidget> widget_;
    AccessibleControl* control_;
    QAccessibleInterface* parent_;
    int index_;
};

// A painted control's interface: its own role and value, and its drawn
// elements as children in the control's order.
class ControlInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ControlInterface(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}

    // Registering handed the parts to Qt, so they are deleted by id. They hold a plain pointer to
    // this interface and must not outlive it.
    ~ControlInterface() override {
        for (QAccessible::Id id : partIds_) QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override { return control_->accessibleRole(); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            if (const auto value = control_->accessibleValue()) return numberText(*value);
        return QAccessibleWidget::text(t);
    }
    // Drawn parts replace child widgets in the tree: 3 parts and 2 child widgets give 3 children.
    // child() makes the same choice, and the two have to agree.
    int childCount() const override {
        const int parts = static_cast<int>(control_->accessibleParts().size());
        return parts > 0 ? parts : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const int parts = static_cast<int>(control_->accessibleParts().size());
        if (parts == 0) return QAccessibleWidget::child(index);
        if (index < 0 || index >= parts) return nullptr;
        // Parts are made in order up to the one asked for, so that a slot in partIds_ equals its
        // part's index: asking for child 2 first makes 0, 1 and 2. Later calls return the same
        // interfaces.
        while (static_cast<int>(partIds_.size()) <= index) {
            auto* part = new PartInterface(widget(), control_, const_cast<ControlInterface*>(this),
                                           static_cast<int>(partIds_.size()));
            partIds_.push_back(QAccessible::registerAccessibleInterface(part));
        }
        return QAccessible::accessibleInterface(partIds_[static_cast<std::size_t>(index)]);
    }
    // Only parts that child() has already made can match; other interfaces are looked up among the
    // widget's own children.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < partIds_.size(); ++i)
            if (QAccessible::accessibleInterface(partIds_[i]) == child) return static_cast<int>(i);
        return QAccessibleWidget::indexOfChild(child);
    }
    // The point is in screen coordinates, as is rect(). Where rectangles overlap, the first child
    // in order wins.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The value side is offered only while the control has a value, so a plain button is not
        // announced with the zeros that value() falls back to.
        if (type == QAccessible::ValueInterface && control_->accessibleValue())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return value().current; }
    // Minimum and maximum are not applied on the way; the control receives the number as asked.
    void setCurrentValue(const QVariant& value) override { control_->setAccessibleValue(value.toDouble()); }
    QVariant maximumValue() const override { return value().maximum; }
    QVariant minimumValue() const override { return value().minimum; }
    QVariant minimumStepSize() const override { return value().step; }

private:
    AccessibleValue value() const { return control_->accessibleValue().value_or(AccessibleValue{}); }

    AccessibleControl* control_;
    // Mutable because the const child() fills it on demand.
    mutable std::vector<QAccessible::Id> partIds_;
};

QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // AccessibleControl is not a QObject, so qobject_cast cannot find it; the dynamic cast crosses
    // from the widget to its other base. A null answer leaves the object to Qt's other interfaces.
    if (auto* control = dynamic_cast<AccessibleControl*>(widget)) return new ControlInterface(widget, control);
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    // The static's initialiser runs on the first call only, so calling again adds nothing.
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    (void)installed;
}

} // namespace tw
