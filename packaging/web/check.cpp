// memorka-check: the programs' own rules for a file that the web edition's page imports
// (packaging/web/page/dictionaries.js), without their windows. memorkaCheck(name, bytes)
// gives the text that the trainer's load would show for the file as the dictionary of that
// name (with its full stop), or an empty text where the trainer loads it.
#include "common/dictionaryfile.h"
#include "common/texts.h"
#include "system/apperror.h"
#include "system/filesystem.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QString>

#include <emscripten/bind.h>

#include <new>
#include <string>
#include <vector>

namespace {
// The file is written to a folder of the checker's own memory as the dictionary `name`, and
// read back as the trainer reads a dictionary.
QString refusal(const QString &name, const std::vector<unsigned char> &bytes)
{
    if (name.isEmpty())
        return Texts::noDictionaryName();
    const QString folder = QStringLiteral("/memorka-check");
    QDir().mkpath(folder + QStringLiteral("/slovnik"));
    QDir::setCurrent(folder);
    try {
        const QString path = dictionaryPath(name);
        const auto removeCopy = qScopeGuard([&path] { QFile::remove(path); });
        {
            FileSystem::ReplacingFile file(path);
            file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
            file.commit();
        }
        DictionaryReader reader(path);
        const auto ignore = [](const QString &) {};
        reader.readLine();
        reader.readBlock(ignore);
        reader.readLine();
        reader.readBlock(ignore);
        reader.close();
        return {};
    } catch (const AppError &error) {
        return error.text() + QLatin1Char('.');
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory.");
    }
}

std::string check(const std::string &name, const emscripten::val &bytes)
{
    return refusal(QString::fromStdString(name),
                   emscripten::convertJSArrayToNumberVector<unsigned char>(bytes))
        .toStdString();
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
