#pragma once

#include "desktop/kit/FlippedView.h"

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <unordered_map>
#include <vector>

class QScrollArea;

namespace pelmora {

class ColumnLayout;

// A vertically scrolling column of rows, as wide as its visible area (it never scrolls sideways),
// its content starting at the top, with the kit's thin scroll bar. The rows are replaced all at once.
class TamselScroll : public QWidget {
  Q_OBJECT

 public:
  TamselScroll(int padding, int spacing, QWidget* parent = nullptr);
  // Borrowed rows go back to their owners first (see setRows).
  ~TamselScroll() override;
  TamselScroll(const TamselScroll&) = delete;
  TamselScroll& operator=(const TamselScroll&) = delete;

  // Replaces the rows, in order. Who owns a row is told by its parent when it is first passed:
  // - A row passed WITHOUT a parent is adopted: the column owns it. When a later setRows leaves it
  //   out, it leaves the view tree at once and is deleted later (so a row may replace the rows
  //   from its own handler). Keep no pointer to an adopted row past the next setRows.
  // - A row passed WITH a parent (its owner, say the screen that made it) is borrowed: while
  //   shown it sits in the column; when a later setRows leaves it out, it goes back to its owner,
  //   hidden, and is never deleted by the column, so the owner may show it again later. The same
  //   happens when the column itself is destroyed first. Should the owner be gone by then, the
  //   column deletes the row.
  // A row passed again while shown keeps its place in the column and its owner. Null entries and
  // repeats are skipped. The keyboard's Tab order follows the order of the rows.
  void setRows(const std::vector<QWidget*>& rows);
  void setRows(std::initializer_list<QWidget*> rows) { setRows(std::vector<QWidget*>(rows)); }

  QScrollArea* scroll() const { return scroll_; }
  FlippedView* doc() const { return doc_; }
  ColumnLayout* stack() const { return stack_; }
  std::vector<QWidget*> rows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitDocument();
  void release(QWidget* row);
  void orderFocus(const std::vector<QWidget*>& rows);

  QScrollArea* scroll_;
  FlippedView* doc_;
  ColumnLayout* stack_;
  // The owners of the borrowed rows now shown; a row missing here is adopted.
  std::unordered_map<QWidget*, QPointer<QWidget>> owners_;
};

}  // namespace pelmora
