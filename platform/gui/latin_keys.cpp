// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin_keys.h"

#include <QApplication>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <private/qkeymapper_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <array>
#include <utility>

namespace platform {

namespace {

// The letter keys of a standard keyboard as xkb numbers them (the kernel's key codes plus 8),
// under X11 and Wayland alike, with the letters of the US layout.
constexpr std::array<std::pair<quint32, char>, 26> kUsLetterKeys{{
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'},
    {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'},
    {57, 'N'}, {58, 'M'},
}};

// The toolkit's key lists hold plain numbers before Qt 6.7 and key combinations since.
[[maybe_unused]] int combined(int key)
{
    return key;
}
[[maybe_unused]] int combined(QKeyCombination key)
{
    return key.toCombined();
}

bool writesOtherScript(const QKeyEvent& key)
{
    const int code = key.key();
    return code > 0xff && code <= 0x10ffff && QChar::isLetter(char32_t(code)) &&
           QChar::script(char32_t(code)) != QChar::Script_Latin;
}

class LatinLetterKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Taken where the key press reaches a window, after the shortcuts have had it and
        // before any widget has; presses of the program's own making carry no scan code.
        if (event->type() != QEvent::KeyPress || !watched->isWindowType()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->nativeScanCode() == 0 || !writesOtherScript(*key)) {
            return false;
        }
        const Qt::KeyboardModifiers commands =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool inMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr ||
                            qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
        if (commands == Qt::NoModifier && !inMenu) {
            return false;
        }

        // The toolkit's own Latin letter for the key, from another of the user's layouts; it
        // has tried the shortcuts with that one already.
        int letter = 0;
        for (const auto possible : QKeyMapper::possibleKeys(key)) {
            const int code = combined(possible) & ~int(Qt::KeyboardModifierMask);
            if (code >= Qt::Key_A && code <= Qt::Key_Z) {
                letter = code;
                break;
            }
        }
        const bool fromUs = letter == 0;
        if (fromUs) {
            for (const auto& [scanCode, usLetter] : kUsLetterKeys) {
                if (scanCode == key->nativeScanCode()) {
                    letter = usLetter;
                }
            }
        }
        if (letter == 0) {
            return false;
        }

        QString text = QChar(letter);
        if (!(key->modifiers() & Qt::ShiftModifier)) {
            text = text.toLower();
        }
        auto* window = static_cast<QWindow*>(watched);
        if (fromUs && commands != Qt::NoModifier &&
            QWindowSystemInterface::handleShortcutEvent(window, key->timestamp(), letter,
                                                        key->modifiers(), 0, 0, 0, text)) {
            return true;
        }
        // Menus and access keys in an open menu go by the letter written.
        if (inMenu || (commands & Qt::AltModifier)) {
            QKeyEvent latin(QEvent::KeyPress, letter, key->modifiers(), 0, 0, 0, text,
                            key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(window, &latin);
            return true;
        }
        return false;
    }
};

} // namespace

void installLatinLetterKeys(QApplication& application)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        application.installEventFilter(new LatinLetterKeys(&application));
    }
}

} // namespace platform

#else

namespace platform {

// Elsewhere the toolkit finds the Latin letters by the keys' virtual codes already.
void installLatinLetterKeys(QApplication&) {}

} // namespace platform

#endif
