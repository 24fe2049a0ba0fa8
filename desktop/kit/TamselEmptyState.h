#pragma once

#include <QWidget>

namespace pelmora {

class SymbolView;
class TamselLabel;

// A centred symbol, title and explanation, with an optional action below them, shown when a list
// has nothing in it.
class TamselEmptyState : public QWidget {
  Q_OBJECT

 public:
  TamselEmptyState(const QString& icon, const QString& title, const QString& subtitle, QWidget* action = nullptr,
                   QWidget* parent = nullptr);

  SymbolView* symbolView() const { return symbol_; }
  TamselLabel* titleView() const { return title_; }
  TamselLabel* subtitleView() const { return subtitle_; }
  QWidget* actionView() const { return action_; }

 private:
  SymbolView* symbol_;
  TamselLabel* title_;
  TamselLabel* subtitle_;
  QWidget* action_;
};

}  // namespace pelmora
