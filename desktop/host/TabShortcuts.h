#pragma once

class QWidget;

namespace pelmora {

// Ctrl+1 … Ctrl+9 on `window`: the n-th tab of the signed-in screen shown in it. The window owns
// the one set, so a screen that comes or goes (signing in, a new household) never leaves a second
// copy behind, and two identical shortcuts, which Qt treats as ambiguous, never fire nothing. A key
// whose digit names no tab does nothing; pressed before the tabs exist (signed out, or on the join
// page after a refused invite at sign-up), a screen reader hears why nothing moved.
void installTabShortcuts(QWidget* window);

}  // namespace pelmora
