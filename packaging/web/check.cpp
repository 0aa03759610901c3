// memorka-check: the programs' own rules for a file that the web edition's page imports
// (packaging/web/page/dictionaries.js), without their windows. memorkaCheck(name, bytes)
// tells, as JSON:
//   refusal   the text that refuses the file or its name (with its full stop), or empty:
//             what the trainer's load would show for it, or a name that no learner can type
//             into "Název";
//   warnings  what the trainer takes but a learner would not expect of a dictionary (no
//             pair, lists of unequal length, bytes that are no text), each a sentence;
//   words     the words of the first list;
//   bytes     where the file was UTF-8 text: the dictionary in Windows-1250, as the
//             programs keep it (an array of bytes), else absent.
#include "common/codepage.h"
#include "common/dictionaryfile.h"
#include "common/texts.h"
#include "system/apperror.h"
#include "system/filesystem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <emscripten/bind.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {
// Why no learner could ask for the dictionary of that name in "Název": a character that
// no keyboard types, or one that would lead into another folder. Empty when one can.
QString nameRefusal(const QString &name)
{
    if (name.isEmpty())
        return Texts::noDictionaryName();
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || (unit >= 0x7f && unit < 0xa0))
            return QStringLiteral("Název slovníku obsahuje znak %1, který do pole „Název“ "
                                  "nelze napsat.")
                .arg(Texts::codePoint(unit));
        if (unit == u'/')
            return QStringLiteral("Název slovníku nesmí obsahovat znak „/“.");
    }
    return {};
}

// The line (from 1) of the first byte that no text holds: a control character other than
// tab and the line ends, before the Ctrl-Z that ends the file for the programs.
std::optional<std::pair<int, unsigned char>> firstNonText(const QByteArray &bytes)
{
    int line = 1;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value == 0x1a)
            break;
        if (value == '\n')
            ++line;
        else if ((value < 0x20 && value != '\t' && value != '\r') || value == 0x7f)
            return std::pair{line, value};
    }
    return std::nullopt;
}

// A file of UTF-8 text with letters beyond ASCII (as today's editors save a word list), as
// the programs keep it: Windows-1250 with CR LF line ends. None where it is no such text or
// holds a character that Windows-1250 lacks.
std::optional<QByteArray> fromUtf8(const QByteArray &bytes)
{
    bool ascii = true;
    for (const char byte : bytes)
        ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
    if (ascii)
        return std::nullopt;
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (CodePage::indexOfUnencodable(line) >= 0)
            return std::nullopt;
    }
    return CodePage::encode(lines.join(QStringLiteral("\r\n")));
}

// Reads the file as the trainer does from a folder of the checker's own memory, as the
// dictionary `name`. Tells the refusal, or the number of words of each list.
QString read(const QString &name, const QByteArray &bytes, qsizetype &first, qsizetype &second)
{
    const QString folder = QStringLiteral("/memorka-check");
    QDir().mkpath(folder + QStringLiteral("/slovnik"));
    QDir::setCurrent(folder);
    try {
        const QString path = dictionaryPath(name);
        const auto removeCopy = qScopeGuard([&path] { QFile::remove(path); });
        {
            FileSystem::ReplacingFile file(path);
            file.write(bytes.constData(), qint64(bytes.size()));
            file.commit();
        }
        DictionaryReader reader(path);
        reader.readLine();
        reader.readBlock([&first](const QString &) { ++first; });
        reader.readLine();
        reader.readBlock([&second](const QString &) { ++second; });
        reader.close();
        return {};
    } catch (const AppError &error) {
        return error.text() + QLatin1Char('.');
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory.");
    }
}

QJsonObject examine(const QString &name, QByteArray bytes)
{
    QJsonObject result;
    QString refusal = nameRefusal(name);
    const std::optional<QByteArray> converted = fromUtf8(bytes);
    if (converted)
        bytes = *converted;
    qsizetype first = 0;
    qsizetype second = 0;
    if (refusal.isEmpty())
        refusal = read(name, bytes, first, second);
    result.insert(QStringLiteral("refusal"), refusal);
    if (!refusal.isEmpty())
        return result;

    QJsonArray warnings;
    if (const auto found = firstNonText(bytes)) {
        warnings.append(QStringLiteral("Soubor obsahuje bajty, které nejsou text (první je "
                                       "0x%1 na řádku %2): možná to není slovník.")
                            .arg(QString::number(found->second, 16)
                                     .toUpper()
                                     .rightJustified(2, QLatin1Char('0')))
                            .arg(found->first));
    }
    if (first == 0 && second == 0)
        warnings.append(QStringLiteral("Slovník neobsahuje žádnou dvojici slov."));
    else if (first != second)
        warnings.append(QStringLiteral("První seznam má %1 slov, druhý %2: zkoušení takový "
                                       "slovník nespustí.")
                            .arg(first)
                            .arg(second));
    result.insert(QStringLiteral("warnings"), warnings);
    result.insert(QStringLiteral("words"), qint64(first));
    if (converted) {
        QJsonArray kept;
        for (const char byte : bytes)
            kept.append(static_cast<unsigned char>(byte));
        result.insert(QStringLiteral("bytes"), kept);
    }
    return result;
}

std::string check(const std::string &name, const emscripten::val &bytes)
{
    const std::vector<unsigned char> data =
        emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    const QJsonObject result =
        examine(QString::fromStdString(name),
                QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size())));
    return QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString();
}
} // namespace

EMSCRIPTEN_BINDINGS(memorka_check)
{
    emscripten::function("memorkaCheck", &check);
}

int main()
{
    return 0;
}
