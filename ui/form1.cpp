// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "accessibility.h"
#include "catalogue.h"
#include "controls.h"
#include "error_reporting.h"
#include "form1_layout.h"
#include "form2.h"
#include "module1.h"
#include "navigation.h"
#include "window_font.h"
#include "window_lifetime.h"
#include "window_style.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

namespace ui {

using namespace form1;
using platform::connectEvent;
using platform::Integer;

// The panel has a label pair for every slot a configuration can fill.
static_assert(kSlotCount == model::ElectronConfiguration::kMaxSlots);

Form1::Form1()
{
    installAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Periodni sustav elemenata"));
    platform::setFixedSingleBorder(this);
    setFont(windowFont());

    auto* client =
        new PictureSurface(platform::Picture(QStringLiteral(":/pictures/background.bmp")), this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(toPixels(kClientWidth, kClientHeight));
    // The grey is set on the window and reaches the client and its buttons by inheritance: one
    // inherited palette is shared by all the buttons, so the style draws their bevel once and
    // copies it for the first frame. Set on the client itself, it would give each button a
    // palette of its own, and the style would draw 103 bevels, half the first frame's drawing.
    QPalette palette; // only the grey: the rest follows the colour scheme, also when it changes
    palette.setColor(QPalette::Window, kGrey);
    setPalette(palette);
    setCentralWidget(client);
    readInOrder(client);             // the buttons, then the panel; not the stair line
    platform::fixSizeToLayout(this); // the client area plus the menu bar

    // Qt stacks siblings in creation order, the last on top: build from the bottom up.
    createButtons();
    createPanel();
    createStairLine();
    createMenus();
    announcer.emplace(client);
    Command1(1)->setFocus();
    // A word that may still grow moves the focus once the pause has come. A focus moved by other
    // means meanwhile (a click, another window) drops it.
    wordPause.setSingleShot(true);
    connect(&wordPause, &QTimer::timeout, this, [this] {
        moveToTypedWord();
        typedWord.end();
    });
    // The timer, not the window, holds the connection: the window's controls, deleted after it,
    // move the focus as they go.
    connect(qApp, &QApplication::focusChanged, &wordPause, [this] {
        if (wordPause.isActive()) {
            stopWaitingForKeys();
            typedWord.end();
        }
    });
    // After the focus has moved, not with it: a screen reader speaks a new description of the
    // control it is on, which would repeat a selection's announcement.
    connect(qApp, &QApplication::focusChanged, this, &Form1::describeShown, Qt::QueuedConnection);
    platform::centreOnScreen(this);

    platform::raiseEvent([this] { Form_Load(); });
}

void Form1::createButtons()
{
    // Creation order is also the tab order: by atomic number.
    Command1Group = new QButtonGroup(this);
    for (int z = model::kFirstElement; z <= model::kLastElement; ++z) {
        auto* button = new ElementButton(z, centralWidget());
        button->setGeometry(toPixels(buttonPlace(z)));
        setReadingPosition(button, z);
        Command1Group->addButton(button, z);
        Command1(z) = button;
    }
    connectEvent(Command1Group, &QButtonGroup::idClicked, this, &Form1::Command1_Click);
}

void Form1::createPanel()
{
    Frame1 = new GroupFrame(QString::fromLatin1(kFrame1Caption), centralWidget());
    Frame1->setObjectName(QStringLiteral("Frame1"));
    readInOrder(Frame1);
    setReadingPosition(Frame1, model::kLastElement + 1);
    Frame1->setGeometry(toPixels(kFrame1));
    QPalette palette;
    palette.setColor(QPalette::Window, kGreen);
    palette.setColor(QPalette::WindowText, kYellow);
    Frame1->setPalette(palette);

    const auto topLeft = Qt::AlignLeft | Qt::AlignTop;
    for (auto row = kPanelLabels.rbegin(); row != kPanelLabels.rend(); ++row) {
        QLabel* label =
            createLabel(Frame1, QStringLiteral("Label%1").arg(row->number), toPixels(row->place),
                        row->green ? kGreen : kGrey, topLeft, QString::fromLatin1(row->caption));
        switch (row->number) {
        case 3:
            Label3 = label;
            break;
        case 8:
            Label8 = label;
            break;
        case 9:
            Label9 = label;
            break;
        case 10:
            Label10 = label;
            break;
        default:
            break;
        }
    }
    for (int k = 0; k < kSlotCount; ++k) {
        Label1(k) =
            createLabel(Frame1, QStringLiteral("Label1(%1)").arg(k), toPixels(subshellPlace(k)),
                        kGrey, topLeft, QString::fromLatin1(kSubshellPlaceholder));
    }
    for (int k = 0; k < kSlotCount; ++k) {
        Label2(k) =
            createLabel(Frame1, QStringLiteral("Label2(%1)").arg(k), toPixels(countPlace(k)), kGrey,
                        topLeft, QString::fromLatin1(kCountPlaceholder));
    }
    int position = 0;
    for (const PanelField& field : kPanelFields) {
        auto* heading = Frame1->findChild<QLabel*>(QStringLiteral("Label%1").arg(field.heading));
        auto* value = Frame1->findChild<QLabel*>(QStringLiteral("Label%1").arg(field.value));
        setHeading(value, heading);
        setReadingPosition(heading, position++);
        setReadingPosition(value, position++);
    }
}

void Form1::createStairLine()
{
    for (auto segment = kStairSegments.rbegin(); segment != kStairSegments.rend(); ++segment) {
        createFilledRect(centralWidget(), QStringLiteral("Picture%1").arg(segment->number),
                         toPixels(segment->place), kYellow);
    }
}

void Form1::createMenus()
{
    keepToolkitMenuColours();

    mnuProgram = menuBar()->addMenu(QStringLiteral("Program"));
    mnuProgram->setObjectName(QStringLiteral("mnuProgram"));
    mnuIzlaz = mnuProgram->addAction(QStringLiteral("&Izlaz"));
    mnuIzlaz->setObjectName(QStringLiteral("mnuIzlaz"));
    mnuIzlaz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connectEvent(mnuIzlaz, &QAction::triggered, this, &Form1::mnuIzlaz_Click);

    mnuPomoc = menuBar()->addMenu(QStringLiteral("&Pomoć"));
    mnuPomoc->setObjectName(QStringLiteral("mnuPomoc"));
    mnuOProgramu = mnuPomoc->addAction(QStringLiteral("&O Programu"));
    mnuOProgramu->setObjectName(QStringLiteral("mnuOProgramu"));
    mnuOProgramu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connectEvent(mnuOProgramu, &QAction::triggered, this, &Form1::mnuOProgramu_Click);

    // F10 opens the first menu, as the desktops' own programs do; the access keys stay as they
    // are.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(mnuProgram->menuAction()); });
}

void Form1::keepToolkitMenuColours()
{
    // The menu bar keeps the toolkit's own background rather than the window's grey: its window
    // colour, set explicitly, no longer follows the window's.
    const QPalette toolkit = QApplication::palette(menuBar());
    QPalette colours;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setBrush(group, QPalette::Window, toolkit.brush(group, QPalette::Window));
    }
    menuBar()->setPalette(colours);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Any other key on the element button a typed word waits on (Space, Enter, Tab, an arrow or
    // a shortcut) ends the word first, so that it acts on the element typed. The toolkit asks the
    // focused control whether it overrides a shortcut before it delivers the key, to the control
    // that has the focus then.
    if (event->type() == QEvent::ShortcutOverride && wordPause.isActive()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!isTypingKey(key) && !isModifierKey(key)) {
            moveToTypedWord();
            typedWord.end();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    // The keys an element button leaves to the window. The arrow keys move the focus through the
    // table by place, not by tab order, and select nothing; where no button stands in that
    // direction the focus stays. Letters and digits move it to the element typed, and select
    // nothing either. Each move is one by keyboard, as Tab's, so the styles mark the focus as for
    // Tab.
    int from = Command1Group->id(qobject_cast<QAbstractButton*>(focusWidget()));
    if (from > 0 && isTypingKey(*event)) {
        // A key after the pause, before the pause's own turn has come: the word before it ends
        // first.
        if (wordPause.isActive() && typedWord.paused()) {
            moveToTypedWord();
            from = Command1Group->id(qobject_cast<QAbstractButton*>(focusWidget()));
        }
        typedWord.type(event->text(), from);
        // While the word may still grow ("c" into "ca", "8" into "86") the focus waits for the
        // next key or the pause, so that a screen reader says only the element meant.
        if (beginsLongerName(typedWord.word())) {
            wordPause.start(QApplication::keyboardInputInterval());
            // One filter on the application while the word waits, rather than one on each of
            // the 103 buttons for the program's whole life.
            qApp->installEventFilter(this);
        } else {
            moveToTypedWord();
        }
        return;
    }
    if (from > 0 && isTableArrow(*event)) {
        if (const int to = neighbourInDirection(from, Qt::Key(event->key()))) {
            Command1(to)->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form1::stopWaitingForKeys()
{
    wordPause.stop();
    qApp->removeEventFilter(this);
}

void Form1::moveToTypedWord()
{
    stopWaitingForKeys();
    if (const int to = elementNamedBy(typedWord.word())) {
        Command1(to)->setFocus(Qt::TabFocusReason);
    } else {
        // A word that names nothing leaves the focus where the word began, and says so.
        Command1(typedWord.start())->setFocus(Qt::TabFocusReason);
        announcer->announce(QStringLiteral("nema elementa ") + typedWord.word());
    }
}

void Form1::changeEvent(QEvent* event)
{
    // A new colour scheme while the program runs: the menu bar takes its new background too.
    if (event->type() == QEvent::PaletteChange) {
        keepToolkitMenuColours();
    }
    QMainWindow::changeEvent(event);
}

void Form1::Form_Load()
{
    Module1::FillShellTables();
    // A plain call, not a click: the panel shows hydrogen before the window is first seen.
    Command1_Click(1);
}

void Form1::Command1_Click(Integer Index)
{
    SelectElement(Index);
    shown = Index.value();
    describeShown();
    // A listener hears what the panel now shows, the focus staying on the button. Not at load:
    // the window is not shown yet, and the focus on hydrogen says it when it is.
    if (isVisible()) {
        announcer->announce(panelText());
    }
}

void Form1::SelectElement(Integer Z)
{
    const model::ElectronConfiguration configuration = model::BuildConfiguration(Z);
    const QString name = QString::fromStdString(model::ElementName(Z));
    const QString number = QString::number(Z.value());
    const QString mass = QString::fromStdString(model::MassText(Z));

    QStringList spokenSlots; // "4s 2", "3d 6"
    for (int k = 0; k < configuration.SlotCount; ++k) {
        const model::ConfigurationSlot& slot = configuration.Slots[static_cast<std::size_t>(k)];
        Label1(k)->setText(QString::fromLatin1(slot.subshell()));
        Label2(k)->setText(QString::number(slot.Count.value()));
        spokenSlots.append(Label1(k)->text() + u' ' + Label2(k)->text());
    }
    for (int k = configuration.SlotCount; k < kSlotCount; ++k) {
        Label1(k)->clear();
        Label2(k)->clear();
    }
    Label8->setText(name);
    Label9->setText(number);
    Label10->setText(mass);
    // The configuration as one value to a listener, rather than eight cells.
    Label3->setAccessibleName(spokenSlots.join(QStringLiteral(", ")));
}

void Form1::describeShown()
{
    // Only the shown element's button tells the panel, and only once the focus is elsewhere, so
    // the change is not spoken; it is heard when the focus comes back, or on where-am-I.
    if (described != 0 && described != shown) {
        static_cast<ElementButton*>(Command1(described))->describePanel({});
        described = 0;
    }
    if (shown != 0 && described == 0 && !Command1(shown)->hasFocus()) {
        const QStringList parts = panelParts();
        static_cast<ElementButton*>(Command1(shown))
            ->describePanel(parts.mid(1).join(QStringLiteral(", ")));
        described = shown;
    }
}

QString Form1::panelText() const
{
    return panelParts().join(QStringLiteral(", "));
}

QStringList Form1::panelParts() const
{
    // The heading in the middle of the sentence, e.g. "atomski broj 26"; the name stands alone.
    QStringList parts;
    for (const PanelField& field : kPanelFields) {
        const QString heading =
            Frame1->findChild<QLabel*>(QStringLiteral("Label%1").arg(field.heading))->text();
        const auto* value = Frame1->findChild<QLabel*>(QStringLiteral("Label%1").arg(field.value));
        const QString said =
            value->accessibleName().isEmpty() ? value->text() : value->accessibleName();
        if (parts.isEmpty()) {
            parts.append(said);
        } else {
            const QString lead = heading.trimmed();
            parts.append(lead.left(1).toLower() + lead.mid(1) + u' ' + said);
        }
    }
    return parts;
}

void Form1::mnuIzlaz_Click()
{
    platform::End();
}

void Form1::mnuOProgramu_Click()
{
    platform::Show(Form2::instance().get());
}

} // namespace ui
