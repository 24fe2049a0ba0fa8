#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

class TamselButton;
class TamselField;
class TamselLabel;

// What the login and sign-up forms share: a heading over a column of fields, an error line and
// one submit button, centred on a panel. Rendering sets the button and the error line, never the
// fields: what the user typed stays. Return in any field submits as the button would.
class SignInForm : public QWidget {
  Q_OBJECT

 public:
  struct FieldSpec {
    QString name;  // the field's object name, for automation
    QString placeholder;
    bool password = false;
  };

  void render(bool isLoading, const std::optional<std::string>& error);

  TamselField* field(std::size_t index) const { return fields_.at(index); }
  TamselLabel* errorLabel() const { return error_; }
  TamselButton* submitButton() const { return submit_; }
  // A field's text, exactly as typed.
  static std::string typed(const TamselField* field);

 protected:
  SignInForm(const QString& name, const QString& heading, const std::vector<FieldSpec>& fields, QString idleTitle,
             QString loadingTitle, QWidget* parent);

  // Reads the fields and sends them on.
  virtual void submitted() = 0;
  void submit();

 private:
  std::vector<TamselField*> fields_;
  TamselLabel* error_;
  TamselButton* submit_ = nullptr;
  QString idleTitle_;
  QString loadingTitle_;
};

}  // namespace pelmora
