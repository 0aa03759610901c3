#pragma once

#include "convert/pairs.h"

#include <QString>

// The CSV and TSV files of spreadsheets (their syntax: csvparser.h). Read, the separator is
// found from the first line that is not blank (Csv::FirstRecord) unless an option names it,
// and is tab in TSV; written, ";" or tab.
namespace Csv {

std::unique_ptr<Convert::PairSource>
openReader(const QString &path, const Convert::Options &options, qsizetype longestText);
std::unique_ptr<Convert::PairSource>
openTsvReader(const QString &path, const Convert::Options &options, qsizetype longestText);
std::unique_ptr<Convert::PairSink> openWriter(const QString &path);
std::unique_ptr<Convert::PairSink> openTsvWriter(const QString &path);

// The reader of the text files: Anki's text export is CSV with headers on top (anki.h).
enum class Dialect { Csv, Tsv, Anki };
std::unique_ptr<Convert::PairSource> openReader(const QString &path,
                                                const Convert::Options &options, Dialect dialect);

} // namespace Csv
