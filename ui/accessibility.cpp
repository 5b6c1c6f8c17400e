// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QChildEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace ui {
namespace {

// Dynamic property: a container read in order, whose ReadingOrder is one of its children.
constexpr const char* kReadInOrder = "periodniReadInOrder";
// A window heard as a dialog.
constexpr const char* kDialog = "periodniDialog";
// A control heard as a picture.
constexpr const char* kPicture = "periodniPicture";
// The heading of a value.
constexpr const char* kHeading = "periodniHeading";

// The places of a container's listed children, held by the container in one table rather than
// by a property on each child (a copy of the property's name and two lists for every button).
class ReadingOrder final : public QObject {
public:
    explicit ReadingOrder(QWidget* container)
        : QObject(container)
    {
        container->installEventFilter(this);
    }

    // None once the container has begun to delete its children.
    static ReadingOrder* of(const QWidget* container)
    {
        if (!container || !container->property(kReadInOrder).toBool()) {
            return nullptr;
        }
        for (QObject* child : container->children()) {
            if (auto* order = dynamic_cast<ReadingOrder*>(child)) {
                return order;
            }
        }
        return nullptr;
    }

    QHash<const QObject*, int> positions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A child that leaves loses its place: another made later at its address has none.
        if (event->type() == QEvent::ChildRemoved) {
            positions.remove(static_cast<QChildEvent*>(event)->child());
        }
        return false;
    }
};

QLabel* headingOf(const QWidget* value)
{
    return qobject_cast<QLabel*>(value->property(kHeading).value<QObject*>());
}

// The labelled-by relation from a value to its heading, and label-for from a heading to its
// values; nothing else, so not the enclosing box either.
QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
headingRelations(QWidget* widget, QAccessible::Relation match)
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations;
    if (match & QAccessible::Label) {
        if (QLabel* heading = headingOf(widget)) {
            relations.append({QAccessible::queryAccessibleInterface(heading), QAccessible::Label});
        }
    }
    if ((match & QAccessible::Labelled) && widget->parentWidget()) {
        for (QWidget* sibling :
             widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (headingOf(sibling) == widget) {
                relations.append(
                    {QAccessible::queryAccessibleInterface(sibling), QAccessible::Labelled});
            }
        }
    }
    return relations;
}

// A label whose name is its text, empty included, without the blanks around it that some captions
// carry for their layout.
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
            return explicitName.isEmpty() ? static_cast<QLabel*>(widget())->text().trimmed()
                                          : explicitName;
        }
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return headingRelations(widget(), match);
    }
};

// A container whose children a screen reader finds in reading order, only those listed.
class OrderedContainerAccessible : public QAccessibleWidget {
public:
    explicit OrderedContainerAccessible(QWidget* container)
        : QAccessibleWidget(container, qobject_cast<QGroupBox*>(container) ? QAccessible::Grouping
                                                                           : QAccessible::Client)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* box = qobject_cast<QGroupBox*>(widget())) {
                return box->title();
            }
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> listed = children();
        return index >= 0 && index < listed.size()
                   ? QAccessible::queryAccessibleInterface(listed.at(index))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(children().indexOf(child->object())) : -1;
    }

private:
    // Worked out afresh each time: children come and go, and are shown and hidden.
    QList<QWidget*> children() const
    {
        QList<QWidget*> listed;
        const ReadingOrder* order = ReadingOrder::of(widget());
        if (!order) {
            return listed;
        }
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (order->positions.contains(child) && !child->isHidden()) {
                listed.append(child);
            }
        }
        std::stable_sort(listed.begin(), listed.end(), [order](const QWidget* a, const QWidget* b) {
            return order->positions.value(a) < order->positions.value(b);
        });
        return listed;
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A notification, drawn as nothing: a screen reader speaks its name when it is shown.
class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
};

class Notification final : public QWidget {
public:
    using QWidget::QWidget;
};
#endif

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto* notification = dynamic_cast<Notification*>(widget)) {
        return new NotificationAccessible(notification);
    }
#endif
    if (ReadingOrder::of(widget)) {
        return new OrderedContainerAccessible(widget);
    }
    if (widget->property(kPicture).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (widget->isWindow() && widget->property(kDialog).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    }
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
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void readInOrder(QWidget* container)
{
    if (!ReadingOrder::of(container)) {
        new ReadingOrder(container);
        container->setProperty(kReadInOrder, true);
    }
}

void setReadingPosition(QWidget* child, int position)
{
    if (ReadingOrder* order = ReadingOrder::of(child->parentWidget())) {
        order->positions.insert(child, position);
    }
}

void readAsPicture(QWidget* picture)
{
    picture->setProperty(kPicture, true);
}

void readAsDialog(QWidget* window)
{
    window->setProperty(kDialog, true);
}

void setHeading(QWidget* value, QLabel* heading)
{
    value->setProperty(kHeading, QVariant::fromValue<QObject*>(heading));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
Announcer::Announcer(QWidget* window)
    : window_(window)
{
    rest_.setSingleShot(true);
    rest_.setInterval(kRest);
    QObject::connect(&rest_, &QTimer::timeout, &rest_, [this] { say(); });
}
#else
Announcer::Announcer(QWidget* window)
    : notification_(new Notification(window))
{
    rest_.setSingleShot(true);
    rest_.setInterval(kRest);
    QObject::connect(&rest_, &QTimer::timeout, &rest_, [this] { say(); });
    // No size and no painting of its own: nothing of it is seen. Last in its container's
    // reading order, and in it only once it has something to say.
    notification_->setObjectName(QStringLiteral("announcement"));
    notification_->setGeometry(0, 0, 0, 0);
    setReadingPosition(notification_, std::numeric_limits<int>::max());
    notification_->hide();
}
#endif

void Announcer::announce(const QString& message)
{
    pending_ = message;
    rest_.start();
}

void Announcer::say()
{
    const QString message = pending_;
    pending_.clear();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window_, message);
    QAccessible::updateAccessibility(&event);
#else
    // Shown anew each time, so the same message is spoken again for the same selection.
    notification_->hide();
    notification_->setAccessibleName(message);
    notification_->show();
#endif
}

} // namespace ui
