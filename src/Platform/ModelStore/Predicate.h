#pragma once

#include "Platform/ModelStore/ModelValue.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tw {

struct PredicateNode;

// A filter over one entity's records: a small expression tree that the store
// compiles to a WHERE clause with every value bound as a parameter. Attribute
// names are checked against the entity when the fetch runs (invalidPredicate
// for an unknown name or a value of another type). Build it with
// ModelAttribute: (ModelAttribute("isVideo") == true) && ModelAttribute("id").in(ids).
//
// Comparisons follow the values, not SQL's three-valued logic: every leaf is
// true or false, so ! is plain negation. == and != with an absent value test
// for absence, and != matches records whose attribute is absent (an absent
// name differs from "a"). <, <=, >, >= and in never match an absent
// attribute. Text compares byte by byte (case-sensitive).
class Predicate {
public:
    enum class Comparison { equal, notEqual, less, lessOrEqual, greater, greaterOrEqual };

    explicit Predicate(PredicateNode node);

    static Predicate all(std::vector<Predicate> operands);
    static Predicate any(std::vector<Predicate> operands);

    const PredicateNode& node() const { return *node_; }

    friend Predicate operator&&(Predicate lhs, Predicate rhs);
    friend Predicate operator||(Predicate lhs, Predicate rhs);
    friend Predicate operator!(Predicate operand);

private:
    std::shared_ptr<const PredicateNode> node_;
};

struct PredicateCompare {
    std::string attribute;
    Predicate::Comparison comparison;
    ModelValue value;
};

struct PredicateIn {
    std::string attribute;
    std::vector<ModelValue> values; // present values only; an empty list matches nothing
};

struct PredicateIsNull {
    std::string attribute;
};

struct PredicateNot {
    Predicate operand;
};

struct PredicateJunction {
    bool isConjunction; // and when true, or when false; an empty and is true, an empty or false
    std::vector<Predicate> operands;
};

struct PredicateNode {
    std::variant<PredicateCompare, PredicateIn, PredicateIsNull, PredicateNot, PredicateJunction> value;
};

// Names an attribute inside a predicate.
class ModelAttribute {
public:
    explicit ModelAttribute(std::string name) : name_(std::move(name)) {}

    Predicate operator==(ModelValue value) const { return compare(Predicate::Comparison::equal, std::move(value)); }
    Predicate operator!=(ModelValue value) const { return compare(Predicate::Comparison::notEqual, std::move(value)); }
    Predicate operator<(ModelValue value) const { return compare(Predicate::Comparison::less, std::move(value)); }
    Predicate operator<=(ModelValue value) const { return compare(Predicate::Comparison::lessOrEqual, std::move(value)); }
    Predicate operator>(ModelValue value) const { return compare(Predicate::Comparison::greater, std::move(value)); }
    Predicate operator>=(ModelValue value) const {
        return compare(Predicate::Comparison::greaterOrEqual, std::move(value));
    }
    Predicate in(std::vector<ModelValue> values) const {
        return Predicate(PredicateNode{PredicateIn{name_, std::move(values)}});
    }
    Predicate isNull() const { return Predicate(PredicateNode{PredicateIsNull{name_}}); }
    Predicate isNotNull() const { return !isNull(); }

private:
    Predicate compare(Predicate::Comparison comparison, ModelValue value) const {
        return Predicate(PredicateNode{PredicateCompare{name_, comparison, std::move(value)}});
    }

    std::string name_;
};

} // namespace tw
