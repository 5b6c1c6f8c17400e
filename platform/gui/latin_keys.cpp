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
constexpr std::array<std::pair<quint32, Qt::Key>, 26> kUsLetterKeys{{
    {24, Qt::Key_Q}, {25, Qt::Key_W}, {26, Qt::Key_E}, {27, Qt::Key_R}, {28, Qt::Key_T},
    {29, Qt::Key_Y}, {30, Qt::Key_U}, {31, Qt::Key_I}, {32, Qt::Key_O}, {33, Qt::Key_P},
    {38, Qt::Key_A}, {39, Qt::Key_S}, {40, Qt::Key_D}, {41, Qt::Key_F}, {42, Qt::Key_G},
    {43, Qt::Key_H}, {44, Qt::Key_J}, {45, Qt::Key_K}, {46, Qt::Key_L}, {52, Qt::Key_Z},
    {53, Qt::Key_X}, {54, Qt::Key_C}, {55, Qt::Key_V}, {56, Qt::Key_B}, {57, Qt::Key_N},
    {58, Qt::Key_M},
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

class LatinLetterKeys : public QObject {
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
