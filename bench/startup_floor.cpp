// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up benchmark: the least a Qt Widgets program with a window can do.
// One window holding one text label, so it pays for the toolkit, the connection to the display
// and the font set-up, as the program must.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    // As large as the program's main window: the same pixels to fill and send to the display.
    window.setFixedSize(604, 384);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Periodni sustav elemenata")));
    window.show();
    return QApplication::exec();
}
