/*
 * Answers questions about whichever error the variant holds. is and libraryProblem look for
 * particular types through as, which gives null for the others, while domain, code and message
 * visit the held value with one lambda per type. Nothing here changes the error.
 */
#include "Persistence/Projects/ProjectStoreError.h"

namespace tw {

namespace {

// Joins lambdas into one visitor; without the using line their call operators would be ambiguous.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

} // namespace

bool ProjectStoreError::is(ProjectPersistenceError error) const {
    const auto* own = as<ProjectPersistenceError>();
    return own && *own == error;
}

std::optional<ProjectLibraryProblem> ProjectStoreError::libraryProblem() const {
    if (const auto* problem = as<ProjectLibraryProblem>()) return *problem;
    const auto* store = as<ModelStoreError>();
    // The null test comes first: a file, JSON or persistence error has no model store code to read
    // here.
    if (!store || store->code == ModelStoreErrorCode::busy) return std::nullopt;
    using Kind = ProjectLibraryProblem::Kind;
    // inUse never comes from this mapping, only from a problem already held; codes other than full
    // and readOnly become cannotOpen.
    const Kind kind = store->code == ModelStoreErrorCode::full       ? Kind::diskFull
                      : store->code == ModelStoreErrorCode::readOnly ? Kind::cannotWrite
                                                                     : Kind::cannotOpen;
    return ProjectLibraryProblem{kind, store->store, store->reason};
}

std::string ProjectStoreError::domain() const {
    // A type added to the variant needs a lambda here, in code and in message.
    return std::visit(Overloaded{[](ProjectPersistenceError) { return std::string("ProjectPersistenceError"); },
                                 [](const ModelStoreError&) { return std::string("ModelStoreError"); },
                                 [](const FileError&) { return std::string("FileError"); },
                                 [](const JsonError&) { return std::string("JsonError"); },
                                 [](const ProjectLibraryProblem&) { return std::string("ProjectLibraryProblem"); }},
                      value);
}

std::int64_t ProjectStoreError::code() const {
    // Numbers repeat across types: imageEncodingFailed and cannotWrite are both 1, so a code means
    // something only together with its domain.
    return std::visit(Overloaded{[](ProjectPersistenceError e) { return static_cast<std::int64_t>(e); },
                                 [](const ModelStoreError& e) { return static_cast<std::int64_t>(e.code); },
                                 [](const FileError& e) { return static_cast<std::int64_t>(e.code); },
                                 [](const JsonError& e) { return static_cast<std::int64_t>(e.code); },
                                 [](const ProjectLibraryProblem& e) { return static_cast<std::int64_t>(e.kind); }},
                      value);
}

std::string ProjectStoreError::message() const {
    return std::visit(Overloaded{[](ProjectPersistenceError e) { return std::string(toString(e)); },
                                 [](const ModelStoreError& e) { return e.message; },
                                 [](const FileError& e) { return e.message; },
                                 [](const JsonError& e) { return e.message; },
                                 [](const ProjectLibraryProblem& e) { return e.message(); }},
                      value);
}

} // namespace tw
