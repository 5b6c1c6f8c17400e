// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>

namespace ui {
namespace {

// A label whose name is its text, empty included.
class PanelLabelAccessible : public QAccessibleWidget {
public:
    explicit PanelLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString explicitName = widget()->accessibleName();
            return explicitName.isEmpty() ? static_cast<QLabel*>(widget())->text() : explicitName;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* panelLabelFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label && qobject_cast<QGroupBox*>(label->parentWidget())) {
        return new PanelLabelAccessible(label);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(panelLabelFactory);
        return true;
    }();
    (void)installed;
}

} // namespace ui
