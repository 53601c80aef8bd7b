#pragma once

// The name of the program's JSON value type and its error, without the JSON
// library itself. Headers that only declare functions taking or returning a
// Json include this one; a file that builds, reads or copies values includes
// Json.h. The library's header is large, and most files that see a Json never
// touch one.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace tw {

// The program's JSON value type. Objects keep their keys in insertion order,
// so a document is written in the order its fields are declared. Documents
// are read with the strict readers of JsonReader.h and written with
// json::writePretty (JsonWriter.h).
using Json = nlohmann::ordered_json;

enum class JsonErrorCode {
    parseFailed,  // the text is not JSON
    notAnObject,  // a document or a nested record is not a JSON object
    missingKey,   // a required key is absent (or null)
    typeMismatch, // the value has another JSON type than the field asks for
    outOfRange,   // a number that does not fit the field (or is not integral for an integer field)
    invalidValue, // the right JSON type but unusable text (a malformed UUID, say)
};

struct JsonError {
    JsonErrorCode code = JsonErrorCode::parseFailed;
    std::string message; // names the key (or the line and column for parse errors) and the offending value

    static JsonError make(JsonErrorCode code, std::string message) { return {code, std::move(message)}; }
};

} // namespace tw
