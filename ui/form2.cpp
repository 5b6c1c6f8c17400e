// SPDX-License-Identifier: GPL-3.0-or-later
#include "form2.h"

#include "accessibility.h"
#include "application.h"
#include "controls.h"
#include "error_reporting.h"
#include "form2_layout.h"
#include "push_button.h"
#include "window_font.h"
#include "window_style.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace ui {

using namespace form2;

namespace {

// The "Okay" button's colours: the scheme's, with the window's green as the colour the button
// stands on, from which styles draw its outline. Every colour of it is set, so the button keeps
// this very palette rather than one worked out from its window's anew for each window opened:
// the style keeps a button's drawn faces for every palette it has drawn them with, for as long
// as the program runs. So every About window shares one, until the scheme changes.
QPalette okayPalette(const QWidget* button)
{
    static QPalette made;
    static qint64 madeFrom = -1;
    const QPalette scheme = QApplication::palette(button);
    if (scheme.cacheKey() != madeFrom) {
        QPalette colours;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                colours.setBrush(g, r, r == QPalette::Window ? QBrush(kGreen) : scheme.brush(g, r));
            }
        }
        made = colours;
        madeFrom = scheme.cacheKey();
    }
    return made;
}

} // namespace

Form2::Form2()
{
    installAccessibility();
    readAsDialog(this);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("O Programu"));
    platform::setFixedSingleBorder(this);
    setFont(windowFont());
    QPalette palette; // only the green: the rest follows the colour scheme
    palette.setColor(QPalette::Window, kGreen);
    setPalette(palette);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(toPixels(kClientWidth, kClientHeight));
    client->setAutoFillBackground(true);
    // The picture and the button; the empty credit captions have nothing to say.
    readInOrder(client);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(client);
    platform::fixSizeToLayout(this);

    auto* image =
        new PictureLabel(platform::Picture(QStringLiteral(":/pictures/about.bmp")), client);
    Image1 = image;
    Image1->setObjectName(QStringLiteral("Image1"));
    readAsPicture(Image1);
    Image1->setAccessibleName(QStringLiteral("Mikroskop"));
    // A screen reader reads a dialog's labels when it opens, but not its pictures: the window's
    // description names the picture.
    setAccessibleDescription(Image1->accessibleName());
    // The control is exactly as large as its picture, which is never stretched.
    Image1->setGeometry(QRect(toPixels(kImage1).topLeft(), image->pictureSize()));
    setReadingPosition(Image1, 0);

    const QFont creditFont = windowFont(kCreditPointSize);
    Label1 = createLabel(client, QStringLiteral("Label1"), toPixels(kLabel1), kGreen,
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(kLabel1Caption));
    Label1->setFont(creditFont);
    Label2 = createLabel(client, QStringLiteral("Label2"), toPixels(kLabel2), kGreen,
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(kLabel2Caption));
    Label2->setFont(creditFont);

    Command1 = new platform::PushButton(QString::fromLatin1(kCommand1Caption), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(toPixels(kCommand1));
    Command1->setPalette(okayPalette(Command1));
    setReadingPosition(Command1, 1);
    platform::connectEvent(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    // The only control that takes the focus, so it holds it whenever the window is active.
    Command1->setFocus();
    platform::centreOnScreen(this);
}

platform::DefaultInstance<Form2>& Form2::instance()
{
    // A function-local static is constructed on the first call, and every later call returns the
    // same holder.
    static platform::DefaultInstance<Form2> shared;
    return shared;
}

void Form2::changeEvent(QEvent* event)
{
    // A new colour scheme: the button takes its colours (see okayPalette).
    if (event->type() == QEvent::PaletteChange && Command1) {
        Command1->setPalette(okayPalette(Command1));
    }
    QWidget::changeEvent(event);
}

void Form2::Command1_Click()
{
    platform::Unload(this);
}

} // namespace ui
