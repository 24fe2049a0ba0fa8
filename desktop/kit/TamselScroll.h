#pragma once

#include "desktop/kit/FlippedView.h"

#include <QWidget>

#include <initializer_list>
#include <vector>

class QScrollArea;

namespace pelmora {

class ColumnLayout;

// A vertically scrolling column of rows, as wide as its visible area (it never scrolls sideways),
// its content starting at the top. The rows are replaced all at once.
class TamselScroll : public QWidget {
    Q_OBJECT

public:
    TamselScroll(int padding, int spacing, QWidget* parent = nullptr);

    // The column takes the rows over. Rows of the previous set that are not passed again leave the
    // view tree at once and are deleted later, so a row may replace itself from its own handler.
    void setRows(const std::vector<QWidget*>& rows);
    void setRows(std::initializer_list<QWidget*> rows) { setRows(std::vector<QWidget*>(rows)); }

    QScrollArea* scroll() const { return scroll_; }
    FlippedView* doc() const { return doc_; }
    ColumnLayout* stack() const { return stack_; }
    std::vector<QWidget*> rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitDocument();

    QScrollArea* scroll_;
    FlippedView* doc_;
    ColumnLayout* stack_;
    QWidget retired_;
};

} // namespace pelmora
