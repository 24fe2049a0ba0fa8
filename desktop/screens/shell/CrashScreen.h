#pragma once

#include "features/household/crash/CrashContracts.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace pelmora {

class TamselLabel;
enum class TamselButtonVariant;

// The crash alert over the whole signed-in window: a dark veil with a centred column that asks
// "Are you OK?" and counts down, or confirms who was told. The column is rebuilt when what it asks
// or confirms changes; a tick of the countdown only changes its line, so the buttons (and the
// keyboard on one of them) stay.
class CrashScreen final : public QWidget {
  Q_OBJECT

 public:
  CrashScreen(std::function<void()> onImOk, std::function<void()> onCrashButOk, std::function<void()> onNeedHelp,
              std::function<void()> onImSafe, QWidget* parent = nullptr);

  void render(const CrashViewModel& viewModel);

  QWidget* card() const { return card_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void clearCard();
  void addTitle(const QString& text, qreal size, QFont::Weight weight);
  TamselLabel* addText(const QString& text, qreal size);
  void addButton(const QString& title, TamselButtonVariant variant, const std::function<void()>& action);
  void renderDetecting(const CrashViewModel& viewModel);
  void renderConfirmation(const QString& title, const QString& namesPrefix, const CrashViewModel& viewModel,
                          const QString& buttonTitle);

  std::function<void()> onImOk_;
  std::function<void()> onCrashButOk_;
  std::function<void()> onNeedHelp_;
  std::function<void()> onImSafe_;
  QWidget* card_;
  QVBoxLayout* stack_;
  // What the column shows now, apart from the countdown.
  std::string shownPhase_;
  std::vector<std::string> shownNames_;
  QPointer<TamselLabel> countdown_;
};

}  // namespace pelmora
