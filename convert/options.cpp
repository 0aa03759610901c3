/*
 * Turns the command line into an Options value, or into a message at the first wrong argument.
 * parseArguments walks the list once: it gathers file names and sets flags itself, and hands each
 * option that takes a value to apply, which answers with an empty text or the message. columnNamed
 * and separatorNamed report failure by -1 and a null QChar. The files are counted only after the
 * walk.
 */
#include "convert/options.h"

#include "convert/convertertexts.h"
#include "convert/formats.h"

namespace Convert {

int columnNamed(const QString &name)
{
    if (name.isEmpty() || name.size() > 7)
        return -1;
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    // Numbers are settled here and never reach the letters below: "0" and "-3" give -1.
    if (isNumber)
        return number >= 1 ? number - 1 : -1;
    int column = 0;
    for (const QChar character : name) {
        const char16_t letter = character.toUpper().unicode();
        if (letter < u'A' || letter > u'Z')
            return -1;
        // Letters count as digits from 1 to 26, with no zero: "AB" goes 1, then 1 * 26 + 2 = 28,
        // and the return takes off one to give 27.
        column = column * 26 + (letter - u'A' + 1);
    }
    return column - 1;
}

QChar separatorNamed(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"tab" || lower == u"\\t")
        return QLatin1Char('\t');
    if (lower == u"semicolon")
        return QLatin1Char(';');
    if (lower == u"comma")
        return QLatin1Char(',');
    // A quote and line breaks have their own meaning in CSV, so they cannot separate fields. A
    // character outside the BMP takes two QChars and is refused by the size.
    if (name.size() == 1 && name != u"\"" && name != u"\r" && name != u"\n")
        return name.at(0);
    return {};
}

namespace {
bool takesValue(const QString &option)
{
    // An option listed here takes the next argument as its value even if that starts with a dash.
    // One handled in apply but not listed would end as unknown.
    return option == u"--from" || option == u"--to" || option == u"--separator" ||
           option == u"--columns";
}

// The option with its value; an empty text when it is sound.
QString apply(Options &options, const QString &option, const QString &value)
{
    if (option == u"--from" || option == u"--to") {
        const Format *format = formatNamed(value);
        if (!format)
            return ConvertTexts::unknownFormat(value, formatNames());
        (option == u"--from" ? options.from : options.to) = format;
    } else if (option == u"--separator") {
        options.separator = separatorNamed(value);
        if (options.separator.isNull())
            return ConvertTexts::badSeparator(value);
    } else if (option == u"--columns") {
        // Anything but two parts gives -1 and so the message. Both columns are stored together or
        // not at all, which lets the sources test firstColumn alone. "B,3" stores 1 and 2.
        const QStringList parts = value.split(QLatin1Char(','));
        const int first = parts.size() == 2 ? columnNamed(parts.at(0).trimmed()) : -1;
        const int second = parts.size() == 2 ? columnNamed(parts.at(1).trimmed()) : -1;
        if (first < 0 || second < 0)
            return ConvertTexts::badColumns(value);
        options.firstColumn = first;
        options.secondColumn = second;
    }
    return {};
}
} // namespace

ParsedArguments parseArguments(const QStringList &arguments)
{
    ParsedArguments parsed;
    Options &options = parsed.options;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            files.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        QString option = argument;
        QString value;
        bool hasValue = false;
        // Only the first "=" splits, so "--separator==" gives the value "=".
        if (const qsizetype equals = argument.indexOf(u'='); equals > 0) {
            option = argument.left(equals);
            value = argument.mid(equals + 1);
            hasValue = true;
        }
        if (takesValue(option)) {
            if (!hasValue) {
                if (i + 1 >= arguments.size()) {
                    parsed.error = ConvertTexts::missingValue(option);
                    return parsed;
                }
                value = arguments.at(++i);
            }
            parsed.error = apply(options, option, value);
            if (!parsed.error.isEmpty())
                return parsed;
            continue;
        }
        if (hasValue) {
            parsed.error = ConvertTexts::unknownOption(argument);
            return parsed;
        }
        if (option == u"--header")
            options.header = true;
        else if (option == u"--skip")
            options.skip = true;
        else if (option == u"--force")
            options.force = true;
        else if (option == u"-h" || option == u"--help")
            options.help = true;
        else {
            parsed.error = ConvertTexts::unknownOption(argument);
            return parsed;
        }
    }
    // Help needs no files, so it is answered before they are counted; a wrong argument met in the
    // walk has already returned its message.
    if (options.help)
        return parsed;
    if (files.size() != 2) {
        parsed.error = ConvertTexts::wrongFileCount();
        return parsed;
    }
    options.input = files.at(0);
    options.output = files.at(1);
    return parsed;
}

} // namespace Convert
