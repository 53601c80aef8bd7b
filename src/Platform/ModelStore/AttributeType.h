#pragma once

#include <string_view>

namespace tw {

// How each type sits in the store (tables are STRICT, so SQLite itself keeps
// the storage class):
//   text     TEXT     UTF-8 as given, compared byte by byte
//   integer  INTEGER  64-bit signed
//   real     REAL     64-bit float
//   boolean  INTEGER  0 or 1
//   blob     BLOB     bytes; an empty blob is a value, distinct from absent
//   uuid     TEXT     canonical upper-case 8-4-4-4-12, so the file reads well in
//                     the sqlite3 shell and text order equals byte order
//   date     REAL     seconds since 2001-01-01 UTC, tw::Date's own unit, so a
//                     date comes back bit for bit
enum class AttributeType { text, integer, real, boolean, blob, uuid, date };

std::string_view toString(AttributeType type);

} // namespace tw
