#pragma once

#include <QLineEdit>
#include <QString>

#include <optional>
#include <string>

namespace pelmora {

// A text field that a render fills: it takes the view model's text only when that text changed
// since the last render, so a render that comes for another reason (a picker moved, a switch
// flipped) never puts an old text back over what the user typed.
class RenderedText final {
 public:
  void apply(QLineEdit* field, const std::string& text) {
    if (field == nullptr || (last_ && *last_ == text)) {
      return;
    }
    last_ = text;
    field->setText(QString::fromStdString(text));
  }

 private:
  std::optional<std::string> last_;
};

}  // namespace pelmora
