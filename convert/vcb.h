#pragma once

#include "convert/pairs.h"

// The Memorka dictionary (.vcb), as the programs read and write it (common/dictionaryfile.h).
namespace Vcb {

std::unique_ptr<Convert::PairSource>
openReader(const QString &path, const Convert::Options &options, qsizetype longestText);
std::unique_ptr<Convert::PairSink> openWriter(const QString &path);

} // namespace Vcb
