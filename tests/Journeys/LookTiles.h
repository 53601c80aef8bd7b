#pragma once

namespace tw {
class PresetCell;
}

namespace tw::journey {

class Driver;

// A tile of one of the library's looks in the looks panel, once its thumbnails
// are in (not the tile that takes the look away, nor a preset of the user's);
// null when none came.
PresetCell* lookTile(Driver& driver);

} // namespace tw::journey
