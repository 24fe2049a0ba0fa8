#pragma once

#include <QWidget>

namespace pelmora {

// The white rounded panel with a hairline border and a soft shadow below it, holding one content
// view inset by the padding. Its size follows its content.
class TamselCard : public QWidget {
    Q_OBJECT

public:
    TamselCard(int padding, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

} // namespace pelmora
