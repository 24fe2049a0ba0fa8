#pragma once

#include <QWidget>

namespace pelmora {

class SymbolView;
class TamselLabel;

// A state a page is in on purpose, in place of its content: a centred symbol, a line that says what
// happened and an action under them. The line is announced: a screen reader speaks it each time it
// is said, also when the words are the same.
class TamselMessageBlock final : public QWidget {
  Q_OBJECT

 public:
  TamselMessageBlock(const QString& icon, QWidget* action, QWidget* parent = nullptr);

  SymbolView* symbolView() const { return symbol_; }
  TamselLabel* line() const { return line_; }
  QWidget* actionView() const { return action_; }
  // Shows `text` on the line and has it announced, even when it is the text shown already.
  void say(const QString& text);
  // Empties the line, so that the next words said are announced.
  void clear();

 private:
  SymbolView* symbol_;
  TamselLabel* line_;
  QWidget* action_;
};

}  // namespace pelmora
