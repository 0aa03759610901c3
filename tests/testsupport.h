#pragma once

#include "widgets/application.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

// A fresh working folder with an empty "slovnik" in it, made current for the test and
// left again (and removed) when the fixture ends.
class WorkFolder
{
public:
    explicit WorkFolder(bool withDictionaryFolder = true);
    // The same, made inside `parent` (for a file system of the test's choice).
    explicit WorkFolder(const QString &parent, bool withDictionaryFolder = true);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    QString path() const { return m_dir.path(); }

    // Writes raw bytes to slovnik/<name>.vcb.
    void writeDictionary(const QString &name, const QByteArray &bytes) const;
    QByteArray readDictionary(const QString &name) const;
    // Names of the files left in slovnik/.
    QStringList dictionaryFolderEntries() const;

private:
    void enter(bool withDictionaryFolder);

    QString m_previous;
    QTemporaryDir m_dir;
};

// Records every message and error box instead of showing it.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    using Entry = QPair<Widgets::MessageKind, QString>;
    const QList<Entry> &entries() const { return m_entries; }
    QStringList messages() const; // texts of message boxes
    QStringList errors() const;   // texts of error boxes
    // For each box, whether the wait cursor was still up when it was shown.
    const QList<bool> &waitCursorAtBoxes() const { return m_waitCursor; }
    void clear()
    {
        m_entries.clear();
        m_waitCursor.clear();
    }

private:
    QList<Entry> m_entries;
    QList<bool> m_waitCursor;
    Widgets::MessageSink m_previous;
};

// The bytes of a dictionary: every line in Windows-1250 followed by CR LF.
QByteArray dictionaryBytes(const QStringList &lines);

// The wait cursor is up over the program's windows.
bool waitCursorShown();

// The tool tip that the widget shows when the mouse rests at `at`, or an empty text.
QString toolTip(QWidget *widget, QPoint at);

// What a screen reader says a control is called.
QString accessibleName(QWidget *control);

// The text fields, word boxes and lists of the window that a screen reader cannot name.
QStringList unnamedFields(const QWidget &window);

// Records what the program has a screen reader say, instead of telling it: each text with
// the name of the control it is told at.
class AnnouncementRecorder
{
public:
    AnnouncementRecorder();
    ~AnnouncementRecorder();
    AnnouncementRecorder(const AnnouncementRecorder &) = delete;
    AnnouncementRecorder &operator=(const AnnouncementRecorder &) = delete;

    struct Entry
    {
        QString control;
        QString text;
    };
    QStringList texts() const;
    // The controls told at, "Edit1" and the like.
    QStringList controls() const;
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
    std::function<void(QWidget *, const QString &)> m_previous;
};

// Types the text into the control key by key, as a user does; a line break is Return.
void type(QWidget *widget, const QString &text);

// Finds a control of a form by its name; a missing control is a broken form.
template <typename T> T *control(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("%s has no control %s", qPrintable(form.objectName()), name);
    return widget;
}
