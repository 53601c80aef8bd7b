#pragma once

#include <QImage>

#include <string_view>

namespace tw {

// The grid's small white marks, drawn once per process at 2x: the empty ring
// of an item that can be picked, the black check on a white disc of a picked
// one, and the half-filled disc of an item that keeps its own look.
const QImage& unpickedMark();
const QImage& pickedMark();
const QImage& ownLookMark();

// The action bar's symbols that the kit's symbol table does not draw
// ("doc.on.clipboard", "circle.lefthalf.filled", "minus.circle") at 17 pt in
// white; a null image for any other name.
QImage barSymbol(std::string_view symbol);

} // namespace tw
