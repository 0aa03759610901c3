#include "convert/converter.h"

#include "common/texts.h"
#include "convert/convertertexts.h"
#include "convert/formats.h"
#include "system/apperror.h"

#include <QFileInfo>

namespace Convert {

namespace {

// Refusals are all listed up to this many, then only counted.
constexpr qsizetype listedRefusals = 100;

// A fault that ends the conversion with its exit code.
struct Failure
{
    int code;
    QString file;
    QString text;
};

// Runs `action`; an AppError or a lack of memory in it becomes a Failure with `code`.
template <typename Action> auto failingWith(int code, const QString &file, Action &&action)
{
    try {
        return action();
    } catch (const AppError &error) {
        throw Failure{code, file, error.text()};
    } catch (const std::bad_alloc &) {
        throw Failure{code, file, QStringLiteral("Nedostatek paměti")};
    }
}

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

class Conversion
{
public:
    Conversion(const Options &options, QTextStream &errors)
        : m_options(options)
        , m_errors(errors)
    {}

    int run(QTextStream &out);

private:
    // The message of a text that the output cannot hold, or an empty text.
    QString refusal(const QString &text, bool isWord, Side side) const
    {
        const std::optional<qsizetype> position = m_sink->offenceAt(text, isWord);
        if (!position)
            return {};
        const QString place =
            isWord ? m_source->place(side, *position) : Texts::inLanguageName(side);
        return m_sink->offence(text, isWord, place);
    }

    void report(const QString &file, const QString &text)
    {
        m_errors << "memorka-convert: " << file << ": " << text << ".\n";
        m_errors.flush();
    }

    const Options &m_options;
    QTextStream &m_errors;
    std::unique_ptr<PairSource> m_source;
    std::unique_ptr<PairSink> m_sink;
};

int Conversion::run(QTextStream &out)
{
    const QString &input = m_options.input;
    const QString &output = m_options.output;
    const Format *from = m_options.from ? m_options.from : formatOfFile(input);
    const Format *to = m_options.to ? m_options.to : formatOfFile(output);
    if (!from || !to) {
        const QString &file = from ? output : input;
        report(file, ConvertTexts::unknownExtension(file, extensionNames()));
        return UsageError;
    }
    if (!to->openWriter) {
        report(output, ConvertTexts::cannotWriteFormat(to->names.first(), outputNames()));
        return UsageError;
    }
    // Only read compressed: a name that says gzip would hold plain text.
    if (namesCompressedFile(output)) {
        report(output, ConvertTexts::cannotWriteCompressed());
        return UsageError;
    }
    try {
        if (exists(output) && !m_options.force)
            throw Failure{OutputError, output, ConvertTexts::outputExists(output)};
        // The output first: on Windows it checks that the old file could be written, which it
        // could not while the input held it open, should both be one file.
        m_sink = failingWith(OutputError, output, [&] { return to->openWriter(output); });
        m_source = failingWith(InputError, input, [&] {
            return from->openReader(input, m_options, m_sink->longestText());
        });

        bool languagesRefused = false;
        QString languages[2];
        for (Side side : {Side::First, Side::Second}) {
            QString &language = languages[indexOf(side)];
            language = m_source->language(side);
            const QString message = refusal(language, false, side);
            if (!message.isEmpty()) {
                report(input, message);
                languagesRefused = true;
            }
        }
        // A language name cannot be left out: nothing is written, --skip or not.
        if (languagesRefused)
            throw Failure{Refused, input, ConvertTexts::languageRefused()};
        failingWith(OutputError, output, [&] { m_sink->begin(languages[0], languages[1]); });

        qsizetype refused = 0;
        qsizetype pairs = 0;
        QString first, second;
        while (failingWith(InputError, input, [&] { return m_source->next(first, second); })) {
            QString message = refusal(first, true, Side::First);
            if (message.isEmpty())
                message = refusal(second, true, Side::Second);
            if (!message.isEmpty()) {
                if (++refused <= listedRefusals)
                    report(input, message);
                continue;
            }
            if (refused == 0 || m_options.skip)
                failingWith(OutputError, output, [&] { m_sink->add(first, second); });
            ++pairs;
        }
        if (refused > listedRefusals)
            report(input, ConvertTexts::moreRefusals(refused - listedRefusals));
        if (refused > 0 && !m_options.skip) {
            report(input, ConvertTexts::refusedPairs(refused));
            return Refused;
        }
        // The output may have come into being since: it is still never replaced.
        if (exists(output) && !m_options.force)
            throw Failure{OutputError, output, ConvertTexts::outputExists(output)};
        // Read to its end: closed before the output takes its place, which on Windows it
        // could not take while the input held it open.
        m_source.reset();
        failingWith(OutputError, output, [&] { m_sink->commit(); });
        if (refused > 0)
            report(input, ConvertTexts::skippedPairs(refused));
        out << ConvertTexts::written(pairs, output) << ".\n";
        out.flush();
        return Converted;
    } catch (const Failure &failure) {
        report(failure.file, failure.text);
        return failure.code;
    }
}

} // namespace

int run(const QStringList &arguments, QTextStream &out, QTextStream &errors)
{
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.error.isEmpty()) {
        errors << "memorka-convert: " << parsed.error << ".\n"
               << ConvertTexts::usage(formatNames(), outputNames(), conversionsSentence()) << '\n';
        errors.flush();
        return UsageError;
    }
    if (parsed.options.help) {
        out << ConvertTexts::usage(formatNames(), outputNames(), conversionsSentence()) << '\n';
        out.flush();
        return Converted;
    }
    return Conversion(parsed.options, errors).run(out);
}

} // namespace Convert
