#pragma once

#include <QWidget>

class QLineEdit;

namespace pelmora {

// A one-line field keeps what it shows: each line break in `text` (a pasted "\r\n" is one) becomes
// a space, and `cursor`, a position in it, stays where it was among the characters. True when
// something changed.
bool turnLineBreaksIntoSpaces(QString& text, int& cursor);

// The kit's single-line text input: a white rounded box, 42 px high, with a grey border (red when
// made in its error style) around a plain line edit. A line break pasted or dropped into it becomes
// a space, so the text kept is the one line shown. The owner reads and writes the text through
// `field()`. A password field masks what is typed. While the line edit has the keyboard focus the
// box shows the kit's focus ring just inside its border; the border itself keeps its colour.
class TamselField : public QWidget {
  Q_OBJECT

 public:
  TamselField(const QString& placeholder, bool error, bool password = false, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  bool isError() const { return error_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* field_;
  bool error_;
};

// A pill-shaped search input: its corners are always half its height. Shows focus as the field does.
class TamselSearchField : public QWidget {
  Q_OBJECT

 public:
  explicit TamselSearchField(const QString& placeholder, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  qreal cornerRadius() const { return height() / 2.0; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* field_;
};

}  // namespace pelmora
