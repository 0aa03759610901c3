#pragma once

#include "convert/pairs.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <memory>

// KVTML 2, the XML vocabulary files of KDE's programs (KWordQuiz, Parley): identifiers
// (the languages, by id) and entries, each with a translation per identifier whose <text>
// holds the word.
namespace Kvtml {

// Reads the pairs of two identifiers one entry at a time. Each entry gives a pair; a side
// that the entry lacks, or whose text is empty, is an empty word, so that the pairs stay
// in step. Malformed XML and anything but KVTML 2 throw AppError with the line.
class Reader
{
public:
    // Reads up to the first entry. The identifiers are taken by their order in the file,
    // counting from 0. A text longer than longestText (unless -1) is given cut off one
    // character past it.
    Reader(QIODevice *device, int firstIdentifier = 0, int secondIdentifier = 1,
           qsizetype longestText = -1);

    QString language(Side side) const { return side == Side::Second ? m_secondName : m_firstName; }

    // The next entry's words; false after the last, once the rest of the file has been
    // checked as well-formed.
    bool next(QString &first, QString &second);

    // Where a side of the last entry stands, in the words of the save rules' messages.
    QString place(Side side) const;

private:
    [[noreturn]] void fail();
    [[noreturn]] void fail(const QString &reason);
    void readIdentifiers(QList<QPair<QString, QString>> &identifiers);
    QString readTranslationText(qsizetype &line);

    QIODevice *m_device;
    std::unique_ptr<QIODevice> m_limited; // what the XML reader reads: see xmlprescan.h
    QXmlStreamReader m_xml;
    int m_firstIdentifier;
    int m_secondIdentifier;
    qsizetype m_longestText;
    QString m_firstId, m_secondId;
    QString m_firstName, m_secondName;
    bool m_inEntries = false;
    qsizetype m_entryNumber = 0;
    QString m_entryId;
    qsizetype m_lines[2] = {};
};

// Writes a KVTML 2 document piece by piece, as KDE's programs read it: the two languages as
// identifiers 0 and 1, one entry a pair, and one lesson that holds all entries.
class Writer
{
public:
    explicit Writer(QIODevice *device);
    void begin(const QString &title, const QString &firstLanguage, const QString &secondLanguage);
    void add(const QString &first, const QString &second);
    void end();

private:
    QXmlStreamWriter m_xml;
    QString m_title;
    qsizetype m_entries = 0;
};

// The locale code that KDE's programs give a language ("cs", "en"), from its name in Czech
// ("čeština", "Česky"), in English ("Czech") or in itself ("Deutsch"), or from a code
// ("en_GB" gives "en"); empty where the name tells none.
QString localeOfLanguage(const QString &name);

// Where the first character stands that XML 1.0 cannot hold (controls below U+0020 but tab,
// LF and CR, U+FFFE, U+FFFF and a surrogate without its pair), or -1.
qsizetype indexOfNonXml(QStringView text);

// memorka-convert's reader and writer of the format.
std::unique_ptr<Convert::PairSource>
openReader(const QString &path, const Convert::Options &options, qsizetype longestText);
std::unique_ptr<Convert::PairSink> openWriter(const QString &path);

} // namespace Kvtml
