#pragma once

#include <QString>
#include <QWidget>

namespace pelmora {

class TamselField;

// A captioned text input: the label as an upper-case caption over a kit field. The field's line edit
// carries the label text as its object name, so automation finds it by its label, and as its
// accessible name, so a screen reader speaks the label; the placeholder is its description.
class TamselFormField final : public QWidget {
  Q_OBJECT

 public:
  TamselFormField(const QString& label, const QString& placeholder, const QString& value, QWidget* parent = nullptr);

  TamselField* input() const { return input_; }

 private:
  TamselField* input_;
};

}  // namespace pelmora
