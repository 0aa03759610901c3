#pragma once

#include <QString>

#include <functional>

namespace Widgets {

// The title that captions every message and error box.
void setProgramTitle(const QString &title);
QString programTitle();

// Font substitutions for the families the forms ask for, so that text still renders on
// machines that lack them; and the windows' font as the programs' default font.
void installFontSubstitutions();

enum class MessageKind { Message, Error };

// What a box of the kind is, as a screen reader is told it: what its icon shows.
QString kindName(MessageKind kind);

// Where messages go. By default a modal box with one OK button; tests put a recorder here.
using MessageSink = std::function<void(MessageKind kind, const QString &text)>;
MessageSink setMessageSink(MessageSink sink);

// A message box with the text and one OK button, captioned with the program's title.
void showMessage(const QString &text);

// The error box: the text followed by a full stop, with an error icon.
void showError(const QString &text);

// Runs one event handler; an exception ends the handler and is shown in the error box,
// so that none reaches Qt's event loop, not even one from a box that cannot be shown.
void runGuarded(const std::function<void()> &handler);

// A slot that runs `handler` of `object` through runGuarded().
template <typename Object> auto guarded(Object *object, void (Object::*handler)())
{
    return [object, handler] { runGuarded([object, handler] { (object->*handler)(); }); };
}

} // namespace Widgets
