#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace pelmora {

// A form row that holds a full-width kit button across the whole row. The form lets buttons keep
// their own width, and a full-width button has none of its own: placed bare it would get no width
// at all and never show.
inline QWidget* fullWidthRow(QWidget* button)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    return row;
}

} // namespace pelmora
