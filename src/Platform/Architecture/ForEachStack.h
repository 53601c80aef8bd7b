#pragma once

// A navigation stack of children. An element's action goes to that element
// (child first, then the parent); push and pop go to the parent first, then the
// layer pushes or pops. Popping an element, by action or by the parent changing
// the stack, cancels the effects of every element that went.
//
//   struct path { tw::StackAction<Detail::State, Detail::Action> action; };
//   tw::forEachStack<State, Action>(Feature{}, &State::path, tw::ChildPath(&path::action), Detail{});

#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Architecture/StackAction.h"
#include "Platform/Architecture/StatePath.h"

namespace tw {

template <class State, class Action, class Parent, class SlotPath, class Wrapper, class ElementState,
          class ElementAction, class Child>
Reducer<State, Action> forEachStack(Parent parent, SlotPath slotPath,
                                    ChildPath<Wrapper, StackAction<ElementState, ElementAction>> actionPath,
                                    Child child) {
    auto slot = detail::slot(slotPath);
    using Stack = StackState<ElementState>;
    return Reducer<State, Action>([parent, slot, actionPath, child](State& state, const Action& action) {
        Effect<Action> childEffect;
        const auto* stackAction = actionPath.template extract<Action>(action);
        if (stackAction) {
            if (const auto* element = std::get_if<StackElementAction<ElementAction>>(stackAction);
                element && slot.get(state).find(element->id)) {
                const StackElementID id = element->id;
                childEffect = slot
                                  .modify(state,
                                          [&](Stack& stack) {
                                              return runReducer<ElementState, ElementAction>(child, *stack.find(id),
                                                                                             element->action);
                                          })
                                  .map([actionPath, id](ElementAction a) {
                                      return actionPath.template embed<Action>(
                                          StackAction<ElementState, ElementAction>(StackElementAction<ElementAction>{id, std::move(a)}));
                                  })
                                  .scoped(ScopeSegment::of<Wrapper>(id));
            }
        }
        const auto before = slot.get(state).ids();
        std::vector<Effect<Action>> effects{std::move(childEffect), runReducer<State, Action>(parent, state, action)};
        if (stackAction) {
            if (const auto* pop = std::get_if<StackPopFrom>(stackAction))
                slot.modify(state, [&](Stack& stack) { stack.popFrom(pop->id); });
            else if (const auto* push = std::get_if<StackPush<ElementState>>(stackAction))
                slot.modify(state, [&](Stack& stack) { stack.push(push->state); });
        }
        const auto& after = slot.get(state);
        for (const auto& id : before)
            if (!after.find(id)) effects.push_back(Effect<Action>::cancelScope(ScopeSegment::of<Wrapper>(id)));
        return Effect<Action>::merge(std::move(effects));
    });
}

} // namespace tw
