#pragma once

#include "convert/pairs.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Anki's text export of notes: "#key:value" lines at the top ("#separator:tab",
// "#html:true", "#tags column:3", "#columns:Front\tBack"), then one note a line, its fields
// separated and quoted as in CSV, in HTML unless "#html:false".
namespace Anki {

struct Headers
{
    QChar separator;            // none: found as in any CSV file
    bool html = true;           // exports without the header are HTML
    QList<int> metadataColumns; // counting from 0: tags, deck, note type, GUID
    QStringList columnNames;    // from "#columns:"
};

// Takes one line from the top of the file. A line that is no header (it does not begin
// with "#" and a key with ":") leaves the headers as they are and gives false.
bool readHeader(QStringView line, Headers &headers);

// The two columns of the words when none are chosen: the first two that are no metadata.
QList<int> wordColumns(const Headers &headers);

// A field as the learner sees it: "[sound:…]" references dropped, and for HTML the tags
// left out (a line break, paragraph or block as a space), white space as HTML shows it (a
// run of it as one space, none at either end) and entities such as "&nbsp;" decoded.
QString plainText(const QString &field, bool html);

// "&amp;", "&#x10D;", "&#269;" and the named entities that Anki and HTML editors write;
// anything else that looks like an entity stays as it is.
QString decodeEntities(QStringView text);

// memorka-convert's reader of the export (there is no writer): that of CSV (csv.h), with the
// headers as its preamble and the HTML read as above.
std::unique_ptr<Convert::PairSource>
openReader(const QString &path, const Convert::Options &options, qsizetype longestText);

} // namespace Anki
