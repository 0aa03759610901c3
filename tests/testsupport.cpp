#include "tests/testsupport.h"

#include "common/codepage.h"

#include <QDir>
#include <QFile>
#include <QTest>

WorkFolder::WorkFolder(bool withDictionaryFolder)
    : m_previous(QDir::currentPath())
{
    QVERIFY2(m_dir.isValid(), "cannot make a temporary folder");
    if (withDictionaryFolder)
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("slovnik")));
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

WorkFolder::~WorkFolder()
{
    QDir::setCurrent(m_previous);
}

void WorkFolder::writeDictionary(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir.filePath(QStringLiteral("slovnik/%1.vcb").arg(name)));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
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
    return QDir(m_dir.filePath(QStringLiteral("slovnik")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

MessageRecorder::MessageRecorder()
    : m_previous(Platform::setMessageSink([this](Platform::MessageKind kind, const QString &text) {
        m_entries.append({kind, text});
    }))
{}

MessageRecorder::~MessageRecorder()
{
    Platform::setMessageSink(m_previous);
}

QStringList MessageRecorder::messages() const
{
    QStringList texts;
    for (const Entry &entry : m_entries)
        if (entry.first == Platform::MessageKind::Message)
            texts.append(entry.second);
    return texts;
}

QStringList MessageRecorder::errors() const
{
    QStringList texts;
    for (const Entry &entry : m_entries)
        if (entry.first == Platform::MessageKind::Error)
            texts.append(entry.second);
    return texts;
}

QByteArray dictionaryBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += CodePage::encode(line) + "\r\n";
    return bytes;
}
