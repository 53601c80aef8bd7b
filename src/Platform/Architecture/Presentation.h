#pragma once

// A presented child (sheet, destination). Its actions arrive as `presented`
// (child first, then the parent); `dismiss` goes to the parent first, with the
// child still there, then the layer dismisses it. Whenever the presented child
// goes (dismissed, or replaced by another presentation), its effects are cancelled.
//
//   struct destination { tw::PresentationAction<Detail::Action> action; };
//   tw::presentation<State, Action>(Feature{}, State::destinationKey, tw::ChildPath(&destination::action), Detail{});
//
// Without a child reducer (alerts, dialogs: a value with buttons), any presented
// action dismisses the child after the parent handled it:
//
//   tw::presentation<State, Action>(Feature{}, &State::alert, tw::ChildPath(&alert::action));

#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/PresentationAction.h"
#include "Platform/Architecture/PresentationState.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/StatePath.h"

namespace tw {

namespace detail {

struct NoChildReducer {};

template <class State, class Action, class Parent, class SlotPath, class Wrapper, class ChildAction, class Child>
Reducer<State, Action> presentationReducer(Parent parent, SlotPath slotPath,
                                           ChildPath<Wrapper, PresentationAction<ChildAction>> actionPath, Child child) {
    auto slot = detail::slot(slotPath);
    using Slot = typename decltype(slot)::Value;
    using ChildState = std::decay_t<decltype(*std::declval<Slot&>())>;
    return Reducer<State, Action>([parent, slot, actionPath, child](State& state, const Action& action) {
        Effect<Action> childEffect;
        const auto* presentation = actionPath.template extract<Action>(action);
        const auto* presented = presentation ? std::get_if<Presented<ChildAction>>(presentation) : nullptr;
        if constexpr (!std::is_same_v<Child, NoChildReducer>) {
            if (presented && slot.get(state).isPresented()) {
                const auto id = slot.get(state).presentationId();
                childEffect = slot
                                  .modify(state,
                                          [&](Slot& s) {
                                              return runReducer<ChildState, ChildAction>(child, *s, presented->action);
                                          })
                                  .map([actionPath](ChildAction a) {
                                      return actionPath.template embed<Action>(
                                          PresentationAction<ChildAction>(Presented<ChildAction>{std::move(a)}));
                                  })
                                  .scoped(ScopeSegment::of<Wrapper>(id));
            }
        }
        const auto before = slot.get(state).presentationId();
        Effect<Action> parentEffect = runReducer<State, Action>(parent, state, action);
        const bool dismissNow = presentation && (std::holds_alternative<Dismiss>(*presentation) ||
                                                 (presented && std::is_same_v<Child, NoChildReducer>));
        if (dismissNow && slot.get(state).presentationId() == before)
            slot.modify(state, [](Slot& s) { s.dismiss(); });
        Effect<Action> cancel;
        if (before != 0 && slot.get(state).presentationId() != before)
            cancel = Effect<Action>::cancelScope(ScopeSegment::of<Wrapper>(before));
        return Effect<Action>::merge(std::move(childEffect), std::move(parentEffect), std::move(cancel));
    });
}

} // namespace detail

template <class State, class Action, class Parent, class SlotPath, class Wrapper, class ChildAction, class Child>
Reducer<State, Action> presentation(Parent parent, SlotPath slotPath,
                                    ChildPath<Wrapper, PresentationAction<ChildAction>> actionPath, Child child) {
    return detail::presentationReducer<State, Action>(std::move(parent), slotPath, actionPath, std::move(child));
}

template <class State, class Action, class Parent, class SlotPath, class Wrapper, class ChildAction>
Reducer<State, Action> presentation(Parent parent, SlotPath slotPath,
                                    ChildPath<Wrapper, PresentationAction<ChildAction>> actionPath) {
    return detail::presentationReducer<State, Action>(std::move(parent), slotPath, actionPath, detail::NoChildReducer{});
}

} // namespace tw
