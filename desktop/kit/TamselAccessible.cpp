#include "desktop/kit/TamselAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <mutex>

namespace pelmora {

namespace {

class TamselAccessibleWidget final : public QAccessibleWidget {
public:
    TamselAccessibleWidget(QWidget* widget, TamselAccessible* element)
        : QAccessibleWidget(widget, element->accessibleRole()), handle_(element->handle())
    {
    }

    QAccessible::Role role() const override
    {
        const TamselAccessible* e = element();
        return e != nullptr ? e->accessibleRole() : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override
    {
        const TamselAccessible* e = element();
        if (e != nullptr && kind == QAccessible::Name) {
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? e->accessibleLabel() : own;
        }
        if (e != nullptr && kind == QAccessible::Value) {
            return e->accessibleValue();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State result = QAccessibleWidget::state();
        const TamselAccessible* e = element();
        if (e == nullptr) {
            return result;
        }
        if (const auto checked = e->accessibleChecked()) {
            result.checkable = true;
            result.checked = *checked;
        }
        return result;
    }

    QStringList actionNames() const override
    {
        const TamselAccessible* e = element();
        if (e == nullptr || !e->hasAccessiblePress()) {
            return QAccessibleWidget::actionNames();
        }
        return {e->accessibleChecked().has_value() ? toggleAction() : pressAction()};
    }

    void doAction(const QString& name) override
    {
        TamselAccessible* e = element();
        if (e != nullptr && e->hasAccessiblePress() && (name == pressAction() || name == toggleAction())) {
            e->accessiblePress();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    TamselAccessible* element() const { return *handle_; }

    std::shared_ptr<TamselAccessible*> handle_;
};

QAccessibleInterface* tamselFactory(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* element = dynamic_cast<TamselAccessible*>(object);
    if (widget == nullptr || element == nullptr) {
        return nullptr;
    }
    return new TamselAccessibleWidget(widget, element);
}

} // namespace

TamselAccessible::TamselAccessible() : handle_(std::make_shared<TamselAccessible*>(this))
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&tamselFactory); });
}

TamselAccessible::~TamselAccessible()
{
    *handle_ = nullptr;
}

void TamselAccessible::announceNameChange(QWidget* widget)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TamselAccessible::announceStateChange(QWidget* widget)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace pelmora
