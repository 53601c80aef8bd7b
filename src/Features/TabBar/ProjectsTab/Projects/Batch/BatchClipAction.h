#pragma once

#include <variant>

namespace tw {

// What the batch editor's clip menu asks for. The editor only passes it on to
// the projects feature, which owns the batch.
namespace batch_clip_action {
struct setOwnLook { bool value = false; friend bool operator==(const setOwnLook&, const setOwnLook&) = default; };
struct copyGrade { friend bool operator==(const copyGrade&, const copyGrade&) = default; };
struct pasteGrade { friend bool operator==(const pasteGrade&, const pasteGrade&) = default; };
struct pasteGradeToAll { friend bool operator==(const pasteGradeToAll&, const pasteGradeToAll&) = default; };
struct moveLeft { friend bool operator==(const moveLeft&, const moveLeft&) = default; };
struct moveRight { friend bool operator==(const moveRight&, const moveRight&) = default; };
struct moveToStart { friend bool operator==(const moveToStart&, const moveToStart&) = default; };
struct moveToEnd { friend bool operator==(const moveToEnd&, const moveToEnd&) = default; };
struct makeCover { friend bool operator==(const makeCover&, const makeCover&) = default; };
struct removeFromBatch { friend bool operator==(const removeFromBatch&, const removeFromBatch&) = default; };
} // namespace batch_clip_action

using BatchClipAction =
    std::variant<batch_clip_action::setOwnLook, batch_clip_action::copyGrade, batch_clip_action::pasteGrade,
                 batch_clip_action::pasteGradeToAll, batch_clip_action::moveLeft, batch_clip_action::moveRight,
                 batch_clip_action::moveToStart, batch_clip_action::moveToEnd, batch_clip_action::makeCover,
                 batch_clip_action::removeFromBatch>;

} // namespace tw
