#pragma once

class QWidget;

namespace pelmora {

// Makes `view` follow the edges of `other`, `inset` pixels inside them on every side. The caller
// has already put `view` into a hierarchy that holds both.
// - When `other` is the parent and has no layout of its own (or only pinned children), the pair
//   is joined by a layout: the parent's size hint then follows the pinned child and several pinned
//   children stack, the last added on top.
// - Otherwise (a parent laid out by something else, or a sibling) `view` floats over its siblings
//   and follows `other`'s geometry: see pinOver.
void pinEdges(QWidget* view, QWidget* other, int inset);

// Keeps `view`, a child of `host`'s parent or of `host` itself, over its siblings and on `host`'s
// rectangle inset by `inset`, through every move and resize of `host`.
void pinOver(QWidget* view, QWidget* host, int inset);

}  // namespace pelmora
