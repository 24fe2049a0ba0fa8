#pragma once

#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <initializer_list>
#include <optional>
#include <string>

class QLineEdit;
class QTextEdit;

namespace pelmora {

class TamselDateTimeField;

// A form page's one error line: the reason the service gave for refusing a save or a delete, in
// the kit's danger colour, announced to assistive technology when it appears. A render shows a
// refusal the view model brings anew and hides the line when the model has none; the line also
// goes as soon as the user changes a field it watches, and stays away until the next refusal. The
// form keeps everything typed either way.
class FormErrorLine final {
 public:
  // The line, hidden until a refusal; made on first use and owned here.
  TamselLabel* label();
  void render(const std::optional<std::string>& message);
  // Whether the line shows a refusal now.
  bool isShown() const;
  // The line goes when the user edits `field`.
  void watch(QLineEdit* field);
  void watch(QTextEdit* field);
  // The line goes when `source` sends `edited`, a signal that tells of a change the user made.
  template <class Source>
  void watch(Source* source, void (Source::*edited)()) {
    TamselLabel* line = label();
    QObject::connect(source, edited, line, [line] { takeAway(line); });
  }
  // Takes the shown refusal away, as an edit of a watched field does.
  void dismiss();
  // The line says what `field` expects whenever it cannot read a text typed into it.
  void watchReading(TamselDateTimeField* field);
  // Before a save: reads what was typed into each field; on the first that cannot read its text,
  // the line says which field to correct and how, the keyboard goes there, and true comes back.
  bool stopsOnUnread(std::initializer_list<TamselDateTimeField*> fields);

 private:
  // Hides `line` and clears its text, so the same refusal shown again is announced again.
  static void takeAway(TamselLabel* line);
  static void say(TamselLabel* line, const QString& message);

  OwnedView<TamselLabel> label_;
  std::optional<std::string> rendered_;
};

}  // namespace pelmora
