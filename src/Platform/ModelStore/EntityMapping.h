#pragma once

#include "Platform/ModelStore/EntityDescription.h"
#include "Platform/ModelStore/ModelRecord.h"
#include "Platform/ModelStore/ModelValue.h"

#include <concepts>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tw {

// The member types a mapped field may have, and their attribute types;
// std::optional of any of them makes the attribute optional.
template <class T>
struct ModelAttributeTraits {
    static constexpr bool isOptional = false;
    static constexpr AttributeType type = [] {
        if constexpr (std::same_as<T, std::string>) return AttributeType::text;
        else if constexpr (std::same_as<T, std::int64_t>) return AttributeType::integer;
        else if constexpr (std::same_as<T, double>) return AttributeType::real;
        else if constexpr (std::same_as<T, bool>) return AttributeType::boolean;
        else if constexpr (std::same_as<T, Bytes>) return AttributeType::blob;
        else if constexpr (std::same_as<T, UUID>) return AttributeType::uuid;
        else if constexpr (std::same_as<T, Date>) return AttributeType::date;
        else static_assert(sizeof(T) == 0, "a mapped field must be text, int64, double, bool, Bytes, UUID or Date");
    }();

    static ModelValue toValue(const T& value) { return ModelValue(std::in_place_type<T>, value); }
    static bool fromValue(const ModelValue& value, T& out) {
        if (const auto* held = std::get_if<T>(&value)) {
            out = *held;
            return true;
        }
        return false;
    }
};

template <class T>
struct ModelAttributeTraits<std::optional<T>> {
    static constexpr bool isOptional = true;
    static constexpr AttributeType type = ModelAttributeTraits<T>::type;

    static ModelValue toValue(const std::optional<T>& value) {
        return value ? ModelAttributeTraits<T>::toValue(*value) : ModelValue{};
    }
    static bool fromValue(const ModelValue& value, std::optional<T>& out) {
        if (isAbsent(value)) {
            out.reset();
            return true;
        }
        T held{};
        if (!ModelAttributeTraits<T>::fromValue(value, held))
            return false;
        out = std::move(held);
        return true;
    }
};

// Maps a plain struct to an entity: one field per attribute, in schema order,
// each bound to a member, so its attribute type and optionality follow from
// the member's C++ type and cannot drift from it.
//
//   static const EntityMapping<PresetDataModel>& entity() {
//       using E = EntityMapping<PresetDataModel>;
//       static const E mapping("PresetDataModel", {E::unique("id", &PresetDataModel::id),
//                                                  E::field("name", &PresetDataModel::name), ...});
//       return mapping;
//   }
template <class Model>
class EntityMapping {
public:
    struct Field {
        AttributeDescription attribute;
        std::function<ModelValue(const Model&)> read;
        std::function<bool(Model&, const ModelValue&)> write; // false: the value is of another type
    };

    template <class T>
    static Field field(std::string name, T Model::*member) {
        using Traits = ModelAttributeTraits<T>;
        return Field{AttributeDescription{std::move(name), Traits::type, Traits::isOptional, false},
                     [member](const Model& model) { return Traits::toValue(model.*member); },
                     [member](Model& model, const ModelValue& value) { return Traits::fromValue(value, model.*member); }};
    }

    template <class T>
    static Field unique(std::string name, T Model::*member) {
        Field made = field(std::move(name), member);
        made.attribute.isUnique = true;
        return made;
    }

    EntityMapping(std::string entityName, std::vector<Field> fields) : fields_(std::move(fields)) {
        description_.name = std::move(entityName);
        for (const auto& f : fields_)
            description_.attributes.push_back(f.attribute);
    }

    const EntityDescription& description() const { return description_; }
    const std::string& name() const { return description_.name; }

    ModelRecord record(const Model& model) const {
        ModelRecord made;
        for (const auto& f : fields_)
            made.emplace(f.attribute.name, f.read(model));
        return made;
    }

    // A field missing from the record, or holding a value of another type,
    // gives a reason naming it.
    std::expected<Model, std::string> model(const ModelRecord& record) const {
        Model made{};
        for (const auto& f : fields_) {
            const auto it = record.find(f.attribute.name);
            if (it == record.end())
                return std::unexpected("the record of \"" + name() + "\" has no \"" + f.attribute.name + "\"");
            if (!f.write(made, it->second))
                return std::unexpected("\"" + f.attribute.name + "\" of \"" + name() + "\" does not hold a " +
                                       std::string(toString(f.attribute.type)) +
                                       (f.attribute.isOptional ? " or nothing" : ""));
        }
        return made;
    }

private:
    EntityDescription description_;
    std::vector<Field> fields_;
};

// A struct that names its mapping through a static entity().
template <class Model>
concept PersistentModel = std::default_initializable<Model> && requires {
    { Model::entity() } -> std::same_as<const EntityMapping<Model>&>;
};

} // namespace tw
