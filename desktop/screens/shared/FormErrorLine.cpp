#include "desktop/screens/shared/FormErrorLine.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselLabel.h"

#include <QLineEdit>
#include <QTextEdit>

namespace pelmora {

void FormErrorLine::takeAway(TamselLabel* line) {
  if (line == nullptr || line->isHidden()) return;
  line->hide();
  line->setText(QString());
}

TamselLabel* FormErrorLine::label() {
  return label_.get([] {
    auto* line = TamselLabel::announced(QString(), TamselFont::system(13), Tamsel::danger(), Qt::AlignLeft, true);
    line->setObjectName(QStringLiteral("form.error"));
    line->hide();
    return line;
  });
}

void FormErrorLine::render(const std::optional<std::string>& message) {
  // A render for another reason (a date picked, a switch flipped) brings the same refusal again:
  // it must not bring back a line the user's edit took away.
  if (message == rendered_) return;
  rendered_ = message;
  TamselLabel* line = label();
  line->setText(message ? QString::fromStdString(*message) : QString());
  line->setVisible(message.has_value());
}

bool FormErrorLine::isShown() const {
  const TamselLabel* line = label_.peek();
  return line != nullptr && !line->isHidden();
}

void FormErrorLine::dismiss() { takeAway(label_.peek()); }

void FormErrorLine::say(TamselLabel* line, const QString& message) {
  // Hidden first, so the same words said again are announced again.
  takeAway(line);
  line->setText(message);
  line->setVisible(true);
}

void FormErrorLine::watchReading(TamselDateTimeField* field) {
  TamselLabel* line = label();
  QObject::connect(field, &TamselDateTimeField::refused, line, [line](const QString& message) { say(line, message); });
}

bool FormErrorLine::stopsOnUnread(std::initializer_list<TamselDateTimeField*> fields) {
  for (TamselDateTimeField* field : fields) {
    if (field == nullptr || field->readTyped()) continue;
    say(label(), QStringLiteral("Correct the %1. %2").arg(field->accessibleName().toLower(), field->refusal()));
    field->takeBackKeyboard();
    return true;
  }
  return false;
}

// The connections live as long as the line, which may outlast this holder for a moment (see
// releaseLater): they hold the line, never the holder.
void FormErrorLine::watch(QLineEdit* field) {
  TamselLabel* line = label();
  QObject::connect(field, &QLineEdit::textEdited, line, [line] { takeAway(line); });
}

void FormErrorLine::watch(QTextEdit* field) {
  TamselLabel* line = label();
  QObject::connect(field, &QTextEdit::textChanged, line, [line] { takeAway(line); });
}

}  // namespace pelmora
