#pragma once

#include <QWidget>

#include <vector>

namespace pelmora {

class ColumnLayout;

// Rows stacked in a white rounded card with a hairline between neighbours; every row as wide as
// the list. The hairlines are one-pixel layout items the list paints itself (drawn exactly as a
// divider view): lists of hundreds of rows then hold half as many widgets.
class TamselList : public QWidget {
    Q_OBJECT

public:
    explicit TamselList(const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

    ColumnLayout* stack() const { return stack_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColumnLayout* stack_;
};

} // namespace pelmora
