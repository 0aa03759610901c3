#include "convert/anki.h"

#include "convert/csv.h"

#include <QHash>

namespace Anki {

namespace {
// Takes a name in any case, or else a single character as it stands: "Comma" gives ',' and ";"
// gives ';'. The untrimmed value is measured at the end, so a bare tab counts too. A null QChar
// means that no separator was recognised, and a quote is refused as one.
QChar separatorOf(QStringView value)
{
    static const QHash<QString, QChar> named = {
        {QStringLiteral("tab"), u'\t'},      {QStringLiteral("comma"), u','},
        {QStringLiteral("semicolon"), u';'}, {QStringLiteral("space"), u' '},
        {QStringLiteral("pipe"), u'|'},      {QStringLiteral("colon"), u':'},
    };
    const QString lower = value.trimmed().toString().toLower();
    if (const auto found = named.constFind(lower); found != named.constEnd())
        return *found;
    return value.size() == 1 && value[0] != u'"' ? value[0] : QChar();
}

// The no-break space is left out, so collapsedSpaces() keeps it.
bool isSpace(QChar character)
{
    return character == u' ' || character == u'\t' || character == u'\n' || character == u'\r' ||
           character == u'\f';
}

// Tags that HTML shows as a break between words.
bool breaksText(QStringView name)
{
    static const QStringList breaking = {
        QStringLiteral("br"), QStringLiteral("div"), QStringLiteral("p"),    QStringLiteral("li"),
        QStringLiteral("tr"), QStringLiteral("td"),  QStringLiteral("th"),   QStringLiteral("h1"),
        QStringLiteral("h2"), QStringLiteral("h3"),  QStringLiteral("h4"),   QStringLiteral("hr"),
        QStringLiteral("ul"), QStringLiteral("ol"),  QStringLiteral("table")};
    return breaking.contains(name.toString().toLower());
}

// Each of these goes through a field once: a field may be a million characters long.
QString withoutSounds(const QString &field, bool *removed)
{
    QString text;
    qsizetype from = 0;
    for (qsizetype at; (at = field.indexOf(QLatin1String("[sound:"), from)) >= 0;) {
        // With no ']' after this mark there is none for a later one either: the search ends and
        // the rest stays as text.
        const qsizetype end = field.indexOf(u']', at);
        if (end < 0)
            break;
        text += QStringView(field).mid(from, at - from);
        from = end + 1;
        *removed = true;
    }
    // Each removal moves `from` past a ']', so 0 means that nothing was cut.
    if (from == 0)
        return field;
    text += QStringView(field).mid(from);
    return text;
}

QString withoutTags(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype close = -1; // the next '>' from the last one looked for; text.size() for none
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        // A '<' before anything else is text: "a < b" and "<3" stay whole.
        const bool tag = character == u'<' && (next.isLetter() || next == u'/' || next == u'!');
        // The '>' found is used until it is passed, and text.size() stops further searches once
        // none is left. Searching anew from each '<' would take quadratic time on a long field
        // full of unclosed ones.
        if (tag && close < i) {
            close = text.indexOf(u'>', i);
            if (close < 0)
                close = text.size();
        }
        const qsizetype end = tag && close < text.size() ? close : -1;
        if (end < 0) {
            out += character;
            continue;
        }
        // The name ends at the first character that is no letter or digit: "/div", "br/" and "h1
        // class=x" give "div", "br" and "h1". A comment has an empty name and leaves no space.
        QStringView name = text.mid(i + 1, end - i - 1);
        if (name.startsWith(u'/'))
            name = name.mid(1);
        qsizetype nameEnd = 0;
        while (nameEnd < name.size() && name[nameEnd].isLetterOrNumber())
            ++nameEnd;
        // "one<br>two" becomes "one two", while "<b>o</b>ne" becomes "one". Surplus spaces are
        // folded later by collapsedSpaces().
        if (breaksText(name.left(nameEnd)))
            out += u' ';
        i = end;
    }
    return out;
}

QString collapsedSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (const QChar character : text) {
        if (isSpace(character)) {
            space = true;
            continue;
        }
        // A run of spaces is written only when a character follows it and one came before, which
        // also trims both ends.
        if (space && !out.isEmpty())
            out += u' ';
        space = false;
        out += character;
    }
    return out;
}
} // namespace

// True means that the line is a header, even one with an unknown key or an unusable value, which
// changes nothing; false leaves the line to be taken as data.
bool readHeader(QStringView line, Headers &headers)
{
    if (!line.startsWith(u'#'))
        return false;
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return false;
    const QString key = line.mid(1, colon - 1).trimmed().toString().toLower();
    const QStringView value = line.mid(colon + 1);
    // A tab or quote before the colon marks a record that merely starts with '#', such as "#1", a
    // tab and "a:b".
    if (key.isEmpty() || key.contains(u'\t') || key.contains(u'"'))
        return false;
    if (key == u"separator") {
        headers.separator = separatorOf(value);
    } else if (key == u"html") {
        // Any value but "false" turns HTML on, an empty one included.
        headers.html = value.trimmed().compare(u"false", Qt::CaseInsensitive) != 0;
    } else if (key.endsWith(u" column")) {
        // The file counts columns from 1 and Headers from 0: "#tags column:3" stores 2.
        bool number = false;
        const int column = value.trimmed().toInt(&number);
        if (number && column >= 1)
            headers.metadataColumns.append(column - 1);
    } else if (key == u"columns") {
        headers.columnNames.clear();
        // The names are split by the separator known so far, so a separator line takes effect here
        // only if it came earlier.
        const QChar separator = headers.separator.isNull() ? QChar(u'\t') : headers.separator;
        for (const QStringView name : value.split(separator))
            headers.columnNames.append(name.trimmed().toString());
    }
    return true;
}

// Takes the two lowest columns that hold no metadata: with 0 and 2 taken, the words are in 1 and
// 3. The width of the records is not looked at.
QList<int> wordColumns(const Headers &headers)
{
    QList<int> columns;
    for (int column = 0; columns.size() < 2; ++column)
        if (!headers.metadataColumns.contains(column))
            columns.append(column);
    return columns;
}

// The text is gone through once and what was decoded is not read again, so "&amp;lt;" gives "&lt;"
// and not '<'. Names are matched in their exact case.
QString decodeEntities(QStringView text)
{
    static const QHash<QString, char16_t> named = {
        {QStringLiteral("amp"), u'&'},      {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},       {QStringLiteral("quot"), u'"'},
        {QStringLiteral("apos"), u'\''},    {QStringLiteral("nbsp"), 0x00a0},
        {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("mdash"), 0x2014},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("laquo"), 0x00ab},
        {QStringLiteral("raquo"), 0x00bb},  {QStringLiteral("bdquo"), 0x201e},
        {QStringLiteral("ldquo"), 0x201c},  {QStringLiteral("rdquo"), 0x201d},
        {QStringLiteral("lsquo"), 0x2018},  {QStringLiteral("rsquo"), 0x2019},
        {QStringLiteral("sbquo"), 0x201a},  {QStringLiteral("euro"), 0x20ac},
        {QStringLiteral("copy"), 0x00a9},   {QStringLiteral("reg"), 0x00ae},
        {QStringLiteral("trade"), 0x2122},  {QStringLiteral("shy"), 0x00ad},
        {QStringLiteral("deg"), 0x00b0},    {QStringLiteral("times"), 0x00d7},
        {QStringLiteral("divide"), 0x00f7}, {QStringLiteral("middot"), 0x00b7},
        {QStringLiteral("bull"), 0x2022},   {QStringLiteral("sect"), 0x00a7},
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An entity is short: only so far is its ';' looked for.
        const qsizetype semicolon = text[i] == u'&' ? text.mid(i, 13).indexOf(u';') : -1;
        const qsizetype end = semicolon < 0 ? -1 : i + semicolon;
        if (end < 0) {
            out += text[i];
            continue;
        }
        const QStringView entity = text.mid(i + 1, end - i - 1);
        char32_t value = 0;
        if (entity.startsWith(u'#')) {
            bool ok = false;
            const bool hex = entity.size() > 1 && (entity[1] == u'x' || entity[1] == u'X');
            value = hex ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
            // Zero stands for no character: a number that does not parse, a surrogate or one past
            // Unicode's end is treated like an unknown name.
            if (!ok || value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                value = 0;
        } else if (const auto found = named.constFind(entity.toString());
                   found != named.constEnd()) {
            value = *found;
        }
        // Only the '&' is copied here; the rest of the unknown entity follows as ordinary text.
        if (value == 0) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&value, 1);
        i = end;
    }
    return out;
}

QString plainText(const QString &field, bool html)
{
    bool removed = false;
    QString text = withoutSounds(field, &removed);
    // Entities come last: decoded earlier, "&lt;b&gt;" would be removed as a tag, and a line feed
    // written as "&#10;" would be folded into a space.
    if (html)
        return decodeEntities(collapsedSpaces(withoutTags(text)));
    // Cutting a sound can leave a space at the edge, as in "[sound:a.mp3] dog"; a field without
    // sounds keeps its spaces.
    return removed ? text.trimmed() : text;
}

namespace {
// The headers at the top of the export, as the CSV reader's preamble.
class HeaderLines : public Csv::Preamble
{
public:
    QChar mark() const override { return u'#'; }
    bool take(QStringView line) override { return readHeader(line, m_headers); }
    QChar separator() const override { return m_headers.separator; }
    QList<int> wordColumns() const override { return Anki::wordColumns(m_headers); }
    QStringList columnNames() const override { return m_headers.columnNames; }
    QString word(const QString &field) const override { return plainText(field, m_headers.html); }

private:
    Headers m_headers;
};
} // namespace

std::unique_ptr<Convert::PairSource> openReader(const QString &path,
                                                const Convert::Options &options, qsizetype)
{
    return Csv::openReader(path, options, std::make_unique<HeaderLines>());
}

} // namespace Anki
