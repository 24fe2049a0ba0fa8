/*
 * Builds the crash alert's centred card and paints a dark veil behind it. render compares the
 * model's phase and notified names with what the column shows: if they match, it only rewrites the
 * countdown line; if not, it clears the column and rebuilds it, as the detecting question or as
 * one of two confirmations. The column is built from small helpers that append a title, a wrapping
 * text line or a large button to the card's layout.
 */
#include "desktop/screens/shell/CrashScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

namespace pelmora {
namespace {

// The card never grows wider than this; the layout centres it horizontally between two equal
// stretches.
constexpr int kCardWidth = 360;
// Text lines wrap at this width, 20 px narrower than the card.
constexpr qreal kWrapWidth = 340;

}  // namespace

CrashScreen::CrashScreen(std::function<void()> onImOk, std::function<void()> onCrashButOk,
                         std::function<void()> onNeedHelp, std::function<void()> onImSafe, QWidget* parent)
    : QWidget(parent),
      onImOk_(std::move(onImOk)),
      onCrashButOk_(std::move(onCrashButOk)),
      onNeedHelp_(std::move(onNeedHelp)),
      onImSafe_(std::move(onImSafe)),
      card_(new QWidget(this)),
      stack_(new QVBoxLayout(card_)) {
  setObjectName("crash");
  card_->setObjectName("crash.card");
  card_->setMaximumWidth(kCardWidth);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->setSpacing(14);
  auto* screen = new QVBoxLayout(this);
  screen->addStretch(1);
  screen->addWidget(card_, 0, Qt::AlignHCenter);
  screen->addStretch(1);
}

void CrashScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), TamselShade::withAlpha(Tamsel::ink(), 0.92));
}

namespace {

// A count of 1 or more shows the seconds, e.g. 5 gives "Alerting your emergency contacts in 5s"; 0
// or below falls back to the crash sentence.
QString countdownLine(const CrashViewModel& viewModel) {
  return viewModel.countdownSeconds >= 1
             ? QString("Alerting your emergency contacts in %1s").arg(viewModel.countdownSeconds)
             : QString("We think you may have been in a crash.");
}

}  // namespace

void CrashScreen::render(const CrashViewModel& viewModel) {
  // The countdown is left out of the comparison, so a tick alone never rebuilds the column.
  const bool sameColumn = viewModel.phase == shownPhase_ && viewModel.notifiedNames == shownNames_;
  // Only the detecting column has a countdown label; updating it in place keeps the buttons, and
  // the keyboard on one of them.
  if (sameColumn && countdown_ != nullptr) {
    countdown_->setText(countdownLine(viewModel));
    return;
  }
  // A confirmation column with unchanged phase and names has nothing to update.
  if (sameColumn) return;
  // The old label is only released later, so the pointer is cleared now to stop a later tick
  // writing into a label on its way out.
  countdown_.clear();
  shownPhase_ = viewModel.phase;
  shownNames_ = viewModel.notifiedNames;
  clearCard();
  // Any phase other than the two confirmation phases, including an empty one, gets the detecting
  // question.
  if (viewModel.phase == CrashViewModel::PHASE_ALERTED) {
    renderConfirmation("Emergency contacts alerted", "Notified: ", viewModel, "I'm safe now");
  } else if (viewModel.phase == CrashViewModel::PHASE_OKAY_NOTIFIED) {
    renderConfirmation("Your family knows you're OK", "", viewModel, "Done");
  } else {
    renderDetecting(viewModel);
  }
}

void CrashScreen::renderDetecting(const CrashViewModel& viewModel) {
  addTitle("Are you OK?", 27, QFont::Bold);
  countdown_ = addText(countdownLine(viewModel), 15);
  addButton("I'm OK", TamselButtonVariant::primary, onImOk_);
  addButton("I was in a crash but I'm OK", TamselButtonVariant::secondary, onCrashButOk_);
  addButton("I need help", TamselButtonVariant::destructive, onNeedHelp_);
}

void CrashScreen::renderConfirmation(const QString& title, const QString& namesPrefix, const CrashViewModel& viewModel,
                                     const QString& buttonTitle) {
  addTitle(title, 20, QFont::DemiBold);
  // With no names the confirmation shows only its title and button.
  if (!viewModel.notifiedNames.empty()) {
    QStringList names;
    for (const std::string& name : viewModel.notifiedNames) names << QString::fromStdString(name);
    addText(namesPrefix + names.join(", "), 14);
  }
  addButton(buttonTitle, TamselButtonVariant::secondary, onImSafe_);
}

void CrashScreen::clearCard() {
  // Taking item 0 until none is left empties the layout front to back.
  while (QLayoutItem* item = stack_->takeAt(0)) {
    // The page is usually replaced from inside one of its own buttons.
    releaseLater(item->widget());
    // Deletes the layout item only; the widget goes through releaseLater above.
    delete item;
  }
}

void CrashScreen::addTitle(const QString& text, qreal size, QFont::Weight weight) {
  auto* label = new TamselLabel(text, TamselFont::system(size, weight), TamselShade::white(), Qt::AlignHCenter);
  label->setObjectName("crash.title");
  stack_->addWidget(label, 0, Qt::AlignHCenter);
}

TamselLabel* CrashScreen::addText(const QString& text, qreal size) {
  auto* label =
      new TamselLabel(text, TamselFont::system(size), Tamsel::railGlyph(), Qt::AlignHCenter, true, kWrapWidth);
  label->setObjectName("crash.text");
  stack_->addWidget(label, 0, Qt::AlignHCenter);
  return label;
}

void CrashScreen::addButton(const QString& title, TamselButtonVariant variant, const std::function<void()>& action) {
  auto* button = new TamselButton(title, variant, TamselSize::large, false, action);
  // The object name follows the title, e.g. "crash.I'm OK".
  button->setObjectName("crash." + title);
  stack_->addWidget(button, 0, Qt::AlignHCenter);
}

}  // namespace pelmora
