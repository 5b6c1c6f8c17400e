// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin_keys.h"

#include <QApplication>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace platform {

namespace {

struct KeymapRelease {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct ContextRelease {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using Keymap = std::unique_ptr<xkb_keymap, KeymapRelease>;
using Context = std::unique_ptr<xkb_context, ContextRelease>;

// The Latin letter A to Z that a key writes at its first level in a layout, or 0.
int latinLetter(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout)
{
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols);
    for (int i = 0; i < count; ++i) {
        const char32_t letter = QChar::toUpper(xkb_keysym_to_utf32(symbols[i]));
        if (letter >= U'A' && letter <= U'Z') {
            return Qt::Key_A + int(letter - U'A');
        }
    }
    return 0;
}

// The keymap the X server holds now, asked for at each use, so that a layout switched
// meanwhile counts; null where the server has no keyboard extension.
Keymap serverKeymap(xkb_context* context)
{
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr ||
        xkb_x11_setup_xkb_extension(
            x11->connection(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        return {};
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(x11->connection());
    if (device < 0) {
        return {};
    }
    return Keymap(xkb_x11_keymap_new_from_device(context, x11->connection(), device,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS));
#else
    Q_UNUSED(context);
    return {};
#endif
}

// The common Latin layout (US) from the system's keyboard descriptions, which number the keys
// as Linux's input layer does.
Keymap usKeymap(xkb_context* context)
{
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    return Keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

struct Letter {
    int key = 0;
    // From a Latin layout of the user's own, which the toolkit has tried the shortcuts with.
    bool fromUserLayout = false;
};

// The Latin letter for a key (an xkb key code, as the toolkit reports it under X11 and
// Wayland): the first Latin layout of the user's that has one, else the US layout's letter.
// Under X11 the key is found in the US layout by its name in the server's keymap. A Wayland
// client's keymap is the compositor's, which the toolkit keeps to itself: there the key codes
// are taken as Linux numbers them, as Wayland compositors on Linux do.
Letter latinLetterFor(xkb_keycode_t key)
{
    const Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) {
        return {};
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const Keymap user = serverKeymap(context.get());
        if (!user) {
            return {};
        }
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(user.get(), key);
        for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
            if (const int letter = latinLetter(user.get(), key, layout)) {
                return {letter, true};
            }
        }
        const char* name = xkb_keymap_key_get_name(user.get(), key);
        if (name == nullptr) {
            return {};
        }
        const Keymap us = usKeymap(context.get());
        if (!us) {
            return {};
        }
        return {latinLetter(us.get(), xkb_keymap_key_by_name(us.get(), name), 0), false};
    }
    const Keymap us = usKeymap(context.get());
    return us ? Letter{latinLetter(us.get(), key, 0), false} : Letter{};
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
        const Letter letter = latinLetterFor(key->nativeScanCode());
        // The toolkit has tried the shortcuts with the letter of the user's own Latin layout;
        // menus and access keys in an open menu go by the letter written.
        if (letter.key == 0 ||
            (letter.fromUserLayout && !inMenu && !(commands & Qt::AltModifier))) {
            return false;
        }

        QString text = QChar(letter.key);
        if (!(key->modifiers() & Qt::ShiftModifier)) {
            text = text.toLower();
        }
        // A key press of the program's own making goes through the shortcuts before it reaches
        // a widget.
        QKeyEvent latin(QEvent::KeyPress, letter.key, key->modifiers(), text, key->isAutoRepeat(),
                        key->count());
        QCoreApplication::sendEvent(watched, &latin);
        return true;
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
