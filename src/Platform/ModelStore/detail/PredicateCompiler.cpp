/*
 * Turns a predicate or a whole fetch into SQL text and the values to bind to it. WhereBuilder
 * walks the predicate tree and appends to one CompiledSql, adding one value for each "?" it
 * writes, so text and parameters stay in step. compileQuery puts WHERE, ORDER BY and LIMIT behind
 * a SELECT in that order; compileSelect and compileCount go through it, while compileDelete goes
 * through compileWhere. A failure comes back as a plain reason and the half-written text is
 * dropped.
 */
#include "Platform/ModelStore/detail/PredicateCompiler.h"

#include "Platform/ModelStore/detail/SqlText.h"
#include "Platform/ModelStore/detail/SqlValues.h"


namespace tw::detail {

namespace {

// SQLite's own limits, checked here so the caller gets invalidPredicate with
// a plain reason rather than a failed prepare.
constexpr std::size_t kMaxParameters = 32766;
constexpr int kMaxDepth = 256;

using Result = std::expected<void, std::string>;

// Build and the add overloads call each other down the tree, appending to out_ as they go. After
// an error out_ holds a fragment that must not be used.
class WhereBuilder {
public:
    WhereBuilder(const EntityDescription& entity, CompiledSql& out) : entity_(entity), out_(out) {}

    // The root is depth 0 and each NOT or junction adds one, so a node at depth 256 still compiles
    // and one at 257 is refused before recursion goes further.
    Result build(const Predicate& predicate, int depth) {
        if (depth > kMaxDepth)
            return std::unexpected("the predicate is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::visit([&](const auto& node) { return add(node, depth); }, predicate.node().value);
    }

private:
    std::expected<const AttributeDescription*, std::string> lookUp(const std::string& name) const {
        if (const auto* attribute = entity_.attribute(name))
            return attribute;
        return std::unexpected("entity \"" + entity_.name + "\" has no attribute \"" + name + "\"");
    }

    // A value of another type is refused, not converted. NaN is refused because SQLite binds it as
    // NULL, and "IS ?" would then match the rows with no value.
    Result checkType(const AttributeDescription& attribute, const ModelValue& value) const {
        const auto type = attributeTypeOf(value);
        if (!type)
            return std::unexpected("attribute \"" + attribute.name + "\" is compared with an absent value");
        if (*type != attribute.type)
            return std::unexpected("attribute \"" + attribute.name + "\" is " + std::string(toString(attribute.type)) +
                                   " but is compared with a " + std::string(toString(*type)) + " value");
        if (holdsNaN(value))
            return std::unexpected("attribute \"" + attribute.name + "\" is compared with NaN");
        return {};
    }

    // Every leaf is true or false, never SQL's unknown, so ! is plain negation.
    Result add(const PredicateCompare& node, int) {
        auto attribute = lookUp(node.attribute);
        if (!attribute)
            return std::unexpected(attribute.error());
        const std::string column = quoteName((*attribute)->name);
        const bool equality = node.comparison == Predicate::Comparison::equal ||
                              node.comparison == Predicate::Comparison::notEqual;
        // Only equality has a meaning for an absent value; an ordering comparison with one falls
        // through to checkType and is refused there. No parameter is added here, as the text has
        // no "?".
        if (equality && isAbsent(node.value)) {
            out_.sql += column + (node.comparison == Predicate::Comparison::equal ? " IS NULL" : " IS NOT NULL");
            return {};
        }
        if (auto typed = checkType(**attribute, node.value); !typed)
            return typed;
        out_.parameters.push_back(node.value);
        switch (node.comparison) {
        // IS gives 0 or 1 where "=" would give NULL for an empty column. With a NULL column and
        // the value 5, "IS ?" is 0 and "IS NOT ?" is 1, so notEqual also finds rows without a
        // value.
        case Predicate::Comparison::equal: out_.sql += column + " IS ?"; break;
        case Predicate::Comparison::notEqual: out_.sql += column + " IS NOT ?"; break;
        // The guard turns unknown into false: for a NULL column, "0 AND NULL" is 0. Without it,
        // NOT around this leaf would give NULL and the row would be lost from the negated result
        // as well.
        case Predicate::Comparison::less: out_.sql += "(" + column + " IS NOT NULL AND " + column + " < ?)"; break;
        case Predicate::Comparison::lessOrEqual:
            out_.sql += "(" + column + " IS NOT NULL AND " + column + " <= ?)";
            break;
        case Predicate::Comparison::greater: out_.sql += "(" + column + " IS NOT NULL AND " + column + " > ?)"; break;
        case Predicate::Comparison::greaterOrEqual:
            out_.sql += "(" + column + " IS NOT NULL AND " + column + " >= ?)";
            break;
        }
        return {};
    }

    Result add(const PredicateIn& node, int) {
        auto attribute = lookUp(node.attribute);
        if (!attribute)
            return std::unexpected(attribute.error());
        // Nothing is in an empty list, so the leaf is a constant false. The attribute was looked
        // up first, so a wrong name is still reported.
        if (node.values.empty()) {
            out_.sql += "0";
            return {};
        }
        const std::string column = quoteName((*attribute)->name);
        out_.sql += "(" + column + " IS NOT NULL AND " + column + " IN (";
        // Three values give "IN (?, ?, ?)" and three parameters in list order. An absent value in
        // the list is refused by checkType; a NULL there would make a failed match unknown instead
        // of false.
        for (std::size_t i = 0; i < node.values.size(); ++i) {
            if (auto typed = checkType(**attribute, node.values[i]); !typed)
                return typed;
            out_.sql += i == 0 ? "?" : ", ?";
            out_.parameters.push_back(node.values[i]);
        }
        out_.sql += "))";
        return {};
    }

    Result add(const PredicateIsNull& node, int) {
        auto attribute = lookUp(node.attribute);
        if (!attribute)
            return std::unexpected(attribute.error());
        out_.sql += quoteName((*attribute)->name) + " IS NULL";
        return {};
    }

    Result add(const PredicateNot& node, int depth) {
        // The parentheses make NOT cover the whole operand, whatever operators it contains.
        out_.sql += "NOT (";
        if (auto inner = build(node.operand, depth + 1); !inner)
            return inner;
        out_.sql += ")";
        return {};
    }

    Result add(const PredicateJunction& node, int depth) {
        // No operands gives the neutral value: AND of nothing is true, OR of nothing is false.
        if (node.operands.empty()) {
            out_.sql += node.isConjunction ? "1" : "0";
            return {};
        }
        out_.sql += "(";
        for (std::size_t i = 0; i < node.operands.size(); ++i) {
            if (i > 0)
                out_.sql += node.isConjunction ? " AND " : " OR ";
            // Each operand gets its own parentheses, so an OR inside an AND keeps its grouping:
            // "((a) AND ((b) OR (c)))".
            out_.sql += "(";
            if (auto inner = build(node.operands[i], depth + 1); !inner)
                return inner;
            out_.sql += ")";
        }
        out_.sql += ")";
        return {};
    }

    const EntityDescription& entity_;
    CompiledSql& out_;
};

// Columns follow entity.attributes, so result column i belongs to attribute i. "_pk" is not among
// them.
std::string columnList(const EntityDescription& entity) {
    std::string text;
    for (const auto& attribute : entity.attributes)
        text += (text.empty() ? "" : ", ") + quoteName(attribute.name);
    return text;
}

Result appendWhere(const EntityDescription& entity, const std::optional<Predicate>& predicate, CompiledSql& out) {
    if (!predicate)
        return {};
    out.sql += " WHERE ";
    WhereBuilder builder(entity, out);
    return builder.build(*predicate, 0);
}

Result appendOrder(const EntityDescription& entity, const std::vector<SortDescriptor>& sortBy, CompiledSql& out) {
    out.sql += " ORDER BY ";
    for (const auto& sort : sortBy) {
        const auto* attribute = entity.attribute(sort.attribute);
        if (!attribute)
            return std::unexpected("entity \"" + entity.name + "\" has no attribute \"" + sort.attribute +
                                   "\" to sort by");
        out.sql += quoteName(attribute->name) + (sort.order == SortOrder::ascending ? " ASC, " : " DESC, ");
    }
    // The final key breaks ties by insertion order and also completes the clause: each sort key
    // before it ends in a comma, and with no sort keys it stands alone.
    out.sql += "\"_pk\" ASC";
    return {};
}

Result appendWindow(const FetchDescriptor& fetch, CompiledSql& out) {
    if ((fetch.limit && *fetch.limit < 0) || fetch.offset < 0)
        return std::unexpected(std::string("a fetch limit or offset is negative"));
    if (!fetch.limit && fetch.offset == 0)
        return {};
    // SQLite has no OFFSET without LIMIT, and a negative limit means no limit. An offset of 20
    // without a limit therefore binds -1 and 20; a limit of 0 is kept and gives no rows.
    out.sql += " LIMIT ? OFFSET ?";
    out.parameters.emplace_back(fetch.limit.value_or(-1));
    out.parameters.emplace_back(fetch.offset);
    return {};
}

// Runs after the window is added, since limit and offset count too: a predicate with 32765 values
// fits alone, but with a window it makes 32767 and is refused.
Result checkSize(const CompiledSql& out) {
    if (out.parameters.size() > kMaxParameters)
        return std::unexpected("the fetch binds " + std::to_string(out.parameters.size()) + " values, more than " +
                               std::to_string(kMaxParameters));
    return {};
}

// The clause order is also the binding order: predicate values first, then limit and offset. ORDER
// BY binds nothing.
std::expected<CompiledSql, std::string> compileQuery(const EntityDescription& entity, const FetchDescriptor& fetch,
                                                    std::string columns) {
    CompiledSql out{"SELECT " + std::move(columns) + " FROM " + quoteName(entity.name), {}};
    Result result = appendWhere(entity, fetch.predicate, out);
    if (result)
        result = appendOrder(entity, fetch.sortBy, out);
    if (result)
        result = appendWindow(fetch, out);
    if (result)
        result = checkSize(out);
    if (!result)
        return std::unexpected(result.error());
    return out;
}

} // namespace

std::expected<CompiledSql, std::string> compileWhere(const EntityDescription& entity, const Predicate& predicate) {
    CompiledSql out;
    WhereBuilder builder(entity, out);
    if (auto result = builder.build(predicate, 0); !result)
        return std::unexpected(result.error());
    if (auto size = checkSize(out); !size)
        return std::unexpected(size.error());
    return out;
}

std::expected<CompiledSql, std::string> compileSelect(const EntityDescription& entity, const FetchDescriptor& fetch) {
    return compileQuery(entity, fetch, columnList(entity));
}

std::expected<CompiledSql, std::string> compileCount(const EntityDescription& entity, const FetchDescriptor& fetch) {
    auto inner = compileQuery(entity, fetch, "1");
    if (!inner)
        return inner;
    // Counting around the finished query makes limit and offset apply: with 50 matching rows and a
    // limit of 10 the count is 10.
    inner->sql = "SELECT count(*) FROM (" + inner->sql + ")";
    return inner;
}

// The WHERE text is compiled first and only gets a prefix, so its parameters keep their places. A
// predicate that compiles to "1", such as an empty conjunction, deletes every row.
std::expected<CompiledSql, std::string> compileDelete(const EntityDescription& entity, const Predicate& predicate) {
    auto where = compileWhere(entity, predicate);
    if (!where)
        return where;
    where->sql = "DELETE FROM " + quoteName(entity.name) + " WHERE " + where->sql;
    return where;
}

} // namespace tw::detail
