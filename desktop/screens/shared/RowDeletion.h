#pragma once

#include <cstddef>

class QWidget;

namespace pelmora {

class TamselList;

// Where the keyboard goes when a row of a page's list was deleted from the keyboard: to the row
// now in its place once a render shows the shorter list (the row itself, never its button: a
// second Return must not delete a second entry), or to the page's fallback control when no row is
// left. Only when the keyboard is still in the list, or was left nowhere by the row that went; a
// render that leaves the list as long as it was (the loading one before the answer) moves nothing,
// and a refusal forgets the row, so a later shorter list for another reason moves nothing either.
class RowDeletion {
 public:
  // Row `row` of the list is to be deleted.
  void asked(int row) {
    row_ = row;
    rowsAtAsk_ = rows_;
  }
  void refused() { row_ = -1; }
  // After each render: the list (null when the page has none) now holds `rows` rows.
  void rendered(TamselList* list, std::size_t rows, QWidget* fallback);

 private:
  int row_ = -1;
  std::size_t rowsAtAsk_ = 0;
  std::size_t rows_ = 0;
};

}  // namespace pelmora
