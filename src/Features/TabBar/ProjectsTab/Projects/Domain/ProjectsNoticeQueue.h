#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/BatchNotice.h"

namespace tw {

struct ProjectsReducerState;

// The projects screen shows one notice at a time. One that comes while another
// is up waits its turn, in the order they came, so none replaces another
// unread; a notice already up or waiting is not said twice.
void showNotice(ProjectsReducerState& state, BatchNotice notice);
// The notice on screen was read: the next waiting one takes its place.
void noticeRead(ProjectsReducerState& state);

} // namespace tw
