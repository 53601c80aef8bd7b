/*
 * Builds predicate trees from immutable, shared nodes, so copying a predicate or using it in
 * several trees copies a pointer and not the tree.
 */
#include "Platform/ModelStore/Predicate.h"

namespace tw {

Predicate::Predicate(PredicateNode node) : node_(std::make_shared<const PredicateNode>(std::move(node))) {}

Predicate Predicate::all(std::vector<Predicate> operands) {
    return Predicate(PredicateNode{PredicateJunction{true, std::move(operands)}});
}

Predicate Predicate::any(std::vector<Predicate> operands) {
    return Predicate(PredicateNode{PredicateJunction{false, std::move(operands)}});
}

// Each operator adds a two-operand level: a && b && c becomes all({all({a, b}), c}), whereas
// calling all with three operands stays flat.
Predicate operator&&(Predicate lhs, Predicate rhs) { return Predicate::all({std::move(lhs), std::move(rhs)}); }

Predicate operator||(Predicate lhs, Predicate rhs) { return Predicate::any({std::move(lhs), std::move(rhs)}); }

Predicate operator!(Predicate operand) { return Predicate(PredicateNode{PredicateNot{std::move(operand)}}); }

} // namespace tw
