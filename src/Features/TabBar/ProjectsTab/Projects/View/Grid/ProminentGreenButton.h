#pragma once

class QAbstractButton;

namespace tw {

// The new-project button's prominent style: the button keeps its own style
// and is tinted with the "Main" colour; nothing else (font, padding, shape)
// is set.
void applyProminentGreenButton(QAbstractButton& button);

} // namespace tw
