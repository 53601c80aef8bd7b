#pragma once

#include "Persistence/Projects/ProjectLibraryProblem.h"
#include "Persistence/Projects/ProjectPersistenceError.h"
#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/ModelStore/ModelStoreError.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

namespace tw {

// Whatever stopped an operation of the projects store, unchanged: the store's
// own case, the model store's error, the file system's or a document's, or the
// store being out of use for the run. The caller decides what the user sees.
struct ProjectStoreError {
    std::variant<ProjectPersistenceError, ModelStoreError, FileError, JsonError, ProjectLibraryProblem> value;

    ProjectStoreError(ProjectPersistenceError error) : value(error) {}
    ProjectStoreError(ModelStoreError error) : value(std::move(error)) {}
    ProjectStoreError(FileError error) : value(std::move(error)) {}
    ProjectStoreError(JsonError error) : value(std::move(error)) {}
    ProjectStoreError(ProjectLibraryProblem problem) : value(std::move(problem)) {}

    template <class E>
    const E* as() const { return std::get_if<E>(&value); }
    bool is(ProjectPersistenceError error) const;
    // The store out of use, as the user is told of it: the stand-in's own
    // problem, or a model store error other than a busy store, taken as the
    // store file not opening (a full disk and a store that cannot be written
    // named as such). None for every other error.
    std::optional<ProjectLibraryProblem> libraryProblem() const;

    // What the crash reporter files the error under: the error type's name and
    // its case as a number.
    std::string domain() const;
    std::int64_t code() const;
    std::string message() const;
};

template <class T>
using ProjectStoreResult = std::expected<T, ProjectStoreError>;

} // namespace tw
