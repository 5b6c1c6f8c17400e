// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, the main window: the periodic table as 103 element buttons over a background picture,
// the yellow stair line between metals and non-metals, the "INFO" panel and the menus.
//
// The layout comes from the tables in form1_layout.h and never changes; the only thing that does
// is the text of eleven panel labels, which SelectElement() rewrites. Each button carries its
// atomic number, which is its index in Command1 and its id in the button group that raises the
// one click handler they share.
#pragma once

#include "accessibility.h"
#include "bounded_array.h"
#include "configuration.h"
#include "integer.h"
#include "navigation.h"

#include <QMainWindow>
#include <QTimer>

#include <optional>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window and raises its load event; the window is still hidden afterwards.
    Form1();

    // Event handlers.
    void Form_Load();
    void Command1_Click(platform::Integer Index);
    void mnuIzlaz_Click();
    void mnuOProgramu_Click();

    // Shows element Z (1..103) in the panel.
    void SelectElement(platform::Integer Z);

    // What the panel shows, as one sentence in reading order, e.g. "željezo, atomski broj 26,
    // relativna atomska masa 55,85, elektronska konfiguracija 4s 2, 3d 6".
    QString panelText() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createButtons();
    void createPanel();
    void createStairLine();
    void createMenus();
    void keepToolkitMenuColours();
    void describeShown();
    void moveToTypedWord();
    void stopWaitingForKeys();
    QStringList panelParts() const;

    platform::BoundedArray<QPushButton*, 1, 103> Command1;
    QButtonGroup* Command1Group = nullptr; // the control array's shared click, id = index
    QGroupBox* Frame1 = nullptr;
    platform::BoundedArray<QLabel*, 0, 3> Label1; // subshell of each configuration slot
    platform::BoundedArray<QLabel*, 0, 3> Label2; // its electron count
    QLabel* Label8 = nullptr;                     // name
    QLabel* Label9 = nullptr;                     // atomic number
    QLabel* Label10 = nullptr;                    // relative atomic mass
    QLabel* Label3 = nullptr; // the configuration slots' backdrop, the configuration to a listener
    QMenu* mnuProgram = nullptr;
    QAction* mnuIzlaz = nullptr;
    QMenu* mnuPomoc = nullptr;
    QAction* mnuOProgramu = nullptr;
    std::optional<Announcer> announcer; // speaks a selection
    TypedWord typedWord;                // the keys typed to jump to an element
    int shown = 0;                      // the element the panel shows
    int described = 0;                  // the button whose description tells the panel, or 0
    // Runs while the typed word may still grow; its end moves the focus. Declared after the word:
    // it goes first, and its connections with it.
    QTimer wordPause;
};

} // namespace ui
