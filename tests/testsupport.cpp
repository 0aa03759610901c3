/*
 * Gives the tests their surroundings and their eyes. The fixtures change state of the whole
 * process, namely the current folder, the message sink and the announcement sink, in their
 * constructors and put the former value back in their destructors. Fixtures of one kind that
 * overlap must therefore end in the reverse order of their making. The free functions build
 * dictionary bytes, send keys and help events to widgets, and read back what a user would see or
 * hear.
 */
#include "tests/testsupport.h"

#include "common/codepage.h"
#include "widgets/announce.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>

// A fixture that cannot be made ends the whole run: a test must never go on in the wrong
// folder or without its files.
WorkFolder::WorkFolder(bool withDictionaryFolder)
    : m_previous(QDir::currentPath())
{
    // The former folder is already stored here: m_previous is initialised before this body runs,
    // and enter() then changes the current folder.
    enter(withDictionaryFolder);
}

WorkFolder::WorkFolder(const QString &parent, bool withDictionaryFolder)
    : m_previous(QDir::currentPath())
    , m_dir(parent + QStringLiteral("/work-XXXXXX"))
{
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so several
    // folders can stand in one parent.
    enter(withDictionaryFolder);
}

void WorkFolder::enter(bool withDictionaryFolder)
{
    if (!m_dir.isValid())
        qFatal("cannot make a temporary folder: %s", qPrintable(m_dir.errorString()));
    if (withDictionaryFolder && !QDir(m_dir.path()).mkdir(QStringLiteral("slovnik")))
        qFatal("cannot make %s/slovnik", qPrintable(m_dir.path()));
    if (!QDir::setCurrent(m_dir.path()))
        qFatal("cannot change to %s", qPrintable(m_dir.path()));
}

WorkFolder::~WorkFolder()
{
    // Leaves the folder first: m_dir removes it only after this body, and some systems refuse to
    // remove a folder that is current.
    QDir::setCurrent(m_previous);
}

void WorkFolder::writeDictionary(const QString &name, const QByteArray &bytes) const
{
    // The path starts from m_dir, not from the current folder, so this works even if a test has
    // changed folders since.
    QFile file(m_dir.filePath(QStringLiteral("slovnik/%1.vcb").arg(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
}

QByteArray WorkFolder::readDictionary(const QString &name) const
{
    QFile file(m_dir.filePath(QStringLiteral("slovnik/%1.vcb").arg(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList WorkFolder::dictionaryFolderEntries() const
{
    // Hidden entries are listed too, so a leftover file whose name starts with a dot shows up.
    // Sorting by name gives a fixed order to compare with.
    return QDir(m_dir.filePath(QStringLiteral("slovnik")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The sink captures this, so the recorder must stay where it is and is not copyable. The lists are
// declared before m_previous and so exist before the sink is set.
MessageRecorder::MessageRecorder()
    : m_previous(Widgets::setMessageSink([this](Widgets::MessageKind kind, const QString &text) {
        m_entries.append({kind, text});
        // Added together with the entry, so both lists keep the same length and the same index
        // means the same box.
        m_waitCursor.append(waitCursorShown());
    }))
{}

MessageRecorder::~MessageRecorder()
{
    Widgets::setMessageSink(m_previous);
}

QStringList MessageRecorder::messages() const
{
    QStringList texts;
    for (const Entry &entry : m_entries)
        if (entry.first == Widgets::MessageKind::Message)
            texts.append(entry.second);
    return texts;
}

QStringList MessageRecorder::errors() const
{
    QStringList texts;
    for (const Entry &entry : m_entries)
        if (entry.first == Widgets::MessageKind::Error)
            texts.append(entry.second);
    return texts;
}

AnnouncementRecorder::AnnouncementRecorder()
    : m_previous(Widgets::setAnnouncementSink([this](QWidget *control, const QString &text) {
        // The name is taken at once instead of keeping the pointer, so an entry stays readable
        // after its control is gone.
        m_entries.append({control->objectName(), text});
    }))
{}

AnnouncementRecorder::~AnnouncementRecorder()
{
    Widgets::setAnnouncementSink(m_previous);
}

QStringList AnnouncementRecorder::texts() const
{
    QStringList texts;
    for (const Entry &entry : m_entries)
        texts.append(entry.text);
    return texts;
}

QStringList AnnouncementRecorder::controls() const
{
    QStringList controls;
    for (const Entry &entry : m_entries)
        controls.append(entry.control);
    return controls;
}

// The last line gets its CR LF as well: "cz" and "---" become "cz\r\n---\r\n". An empty list gives
// no bytes.
QByteArray dictionaryBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += CodePage::encode(line) + "\r\n";
    return bytes;
}

void type(QWidget *widget, const QString &text)
{
    for (const QChar character : text) {
        // Return goes as a real key. Other characters go as the text of an unknown key, because
        // QTest::keyClick() takes a plain char, which cannot hold a letter such as "ř".
        if (character == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
}

QString accessibleName(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    // A control without an accessible interface gives an empty name, so unnamedFields() lists it
    // as unnamed.
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QStringList unnamedFields(const QWidget &window)
{
    QStringList unnamed;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const bool field = qobject_cast<QLineEdit *>(control) ||
                           qobject_cast<QPlainTextEdit *>(control) ||
                           qobject_cast<QAbstractItemView *>(control);
        if (field && accessibleName(control).isEmpty())
            unnamed.append(control->objectName());
    }
    return unnamed;
}

bool waitCursorShown()
{
    // overrideCursor() is null while no override cursor is set.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

QString toolTip(QWidget *widget, QPoint at)
{
    QToolTip::hideText(); // a shown tip goes after a moment
    // Without this wait, a tip left from an earlier call could be taken for the answer of this
    // widget.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        qFatal("a tool tip stays up");
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    // sendEvent() returns after the widget has handled the event, so the tip can be looked at
    // right away without any real mouse movement.
    QCoreApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
