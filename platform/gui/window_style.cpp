// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace platform {

namespace {

// The overflow arrow, drawn by the style itself whenever the button is painted.
class OverflowArrow : public QIconEngine {
public:
    explicit OverflowArrow(Qt::LayoutDirection direction)
        : direction_(direction)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QStyleOption option;
        option.rect = rect;
        // The arrow is chosen by direction below; a style would mirror it once more.
        option.direction = Qt::LeftToRight;
        option.palette = QApplication::palette();
        option.state = mode == QIcon::Disabled ? QStyle::State_None : QStyle::State_Enabled;
        const auto arrow = direction_ == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft
                                                         : QStyle::PE_IndicatorArrowRight;
        QApplication::style()->drawPrimitive(arrow, &option, painter);
    }

    // Transparent around the arrow (an engine's pixmap starts with undefined pixels).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new OverflowArrow(direction_); }

private:
    Qt::LayoutDirection direction_;
};

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton) {
            const bool rightToLeft = (option && option->direction == Qt::RightToLeft) ||
                                     (widget && widget->layoutDirection() == Qt::RightToLeft);
            return QIcon(new OverflowArrow(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

void setFixedSingleBorder(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    const QSize size = window->sizeHint().expandedTo(window->minimumSize());
    window->move(area.center() - QRect(QPoint(), size).center());
}

void installProgramStyle()
{
    // A fresh instance of the chosen style to wrap: the application deletes its current one.
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace platform
