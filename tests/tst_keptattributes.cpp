// What a save keeps of the file it replaces on Linux, beyond owner and mode: the access ACL
// and the other extended attributes, for the editor's and the converter's saves alike, and
// never an ACL, or a group's right, that the old file did not give.
#include "system/filesystem.h"
#include "tests/convertsupport.h"
#include "tests/testsupport.h"

#include <QTest>

#include <array>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace Qt::StringLiterals;

class KeptAttributesTest : public QObject
{
    Q_OBJECT

private slots:
    void keptBySave_data();
    void keptBySave();
};

namespace {
const char accessAcl[] = "system.posix_acl_access";
const char defaultAcl[] = "system.posix_acl_default";
const char note[] = "user.memorka.note";

// An ACL as Linux keeps it in its extended attribute: version 2, then each entry's tag,
// rights and id, little-endian, in the order the system wants them.
QByteArray acl(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int k = 0; k < size; ++k)
            bytes += char((value >> (8 * k)) & 0xff);
    };
    put(2, 4);
    for (const auto &[tag, rights, id] : entries) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    }
    return bytes;
}

constexpr quint32 userObject = 0x01, user = 0x02, groupObject = 0x04, mask = 0x10, other = 0x20;
constexpr quint32 none = 0xffffffff, nobody = 65534;

// user::rw- user:nobody:rw- group::r-- mask::rw- other::---: the mode's group bits are rw-.
const QByteArray namedUser = acl({{userObject, 6, none},
                                  {user, 6, nobody},
                                  {groupObject, 4, none},
                                  {mask, 6, none},
                                  {other, 0, none}});

QByteArray attribute(const QByteArray &path, const char *name)
{
    QByteArray value(4096, Qt::Uninitialized);
    const ssize_t size = ::getxattr(path.constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

bool setAttribute(const QByteArray &path, const char *name, const QByteArray &value)
{
    return ::setxattr(path.constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

mode_t modeOf(const QByteArray &path)
{
    struct stat status = {};
    return ::stat(path.constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// Why the folder's file system cannot hold what the test sets, or nothing.
QString unsupported(const QByteArray &folder)
{
    const QByteArray probe = folder + "/probe";
    writeFile(QString::fromLocal8Bit(probe), "x");
    QString why;
    if (!setAttribute(probe, note, "x"))
        why = u"user attributes: "_s + QString::fromLocal8Bit(std::strerror(errno));
    else if (!setAttribute(probe, accessAcl, namedUser))
        why = u"ACLs: "_s + QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(QString::fromLocal8Bit(probe));
    return why;
}
} // namespace

void KeptAttributesTest::keptBySave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("converter"); // memorka-convert --force, else the editor's SaveFile

    for (const char *kind : {"an ACL with a named user, its mask wider than the group",
                             "a user attribute", "no ACL, in a folder with a default ACL"}) {
        QTest::addRow("%s, saved by the editor", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, by memorka-convert", kind) << QString::fromLatin1(kind) << true;
    }
}

void KeptAttributesTest::keptBySave()
{
    QFETCH(QString, kind);
    QFETCH(bool, converter);

    const WorkFolder folder;
    const QByteArray dictionaries = QFile::encodeName(folder.path() + u"/slovnik"_s);
    if (const QString why = unsupported(dictionaries); !why.isEmpty())
        QSKIP(qPrintable(u"the temporary folder's file system keeps no "_s + why));
    const QByteArray path = dictionaries + "/d.vcb";
    if (kind.startsWith(u"no ACL")) {
        // The old file has none: the folder's default one came after it, or was taken away.
        QVERIFY(setAttribute(dictionaries, defaultAcl,
                             acl({{userObject, 7, none},
                                  {user, 7, nobody},
                                  {groupObject, 5, none},
                                  {mask, 7, none},
                                  {other, 0, none}})));
        writeFile(QString::fromLocal8Bit(path), dictionaryBytes({"cs", "---", "en", "---"}));
        QVERIFY(::removexattr(path.constData(), accessAcl) == 0 || errno == ENODATA);
        QVERIFY(::chmod(path.constData(), 0640) == 0);
    } else {
        writeFile(QString::fromLocal8Bit(path), dictionaryBytes({"cs", "---", "en", "---"}));
        QVERIFY(::chmod(path.constData(), 0640) == 0);
        if (kind.startsWith(u"an ACL"))
            QVERIFY(setAttribute(path, accessAcl, namedUser));
        else
            QVERIFY(setAttribute(path, note, "zkouška"));
    }
    const QByteArray oldAcl = attribute(path, accessAcl);
    const QByteArray oldNote = attribute(path, note);
    const mode_t oldMode = modeOf(path);

    const QByteArray saved = dictionaryBytes({"cs", "pes", "---", "en", "dog", "---"});
    if (converter) {
        writeFile(u"in.csv"_s, "pes;dog\n");
        const Conversion result = convert({u"--force"_s, u"in.csv"_s, u"slovnik/d.vcb"_s});
        QCOMPARE(result.errors, QString());
        QCOMPARE(result.code, 0);
    } else {
        FileSystem::SaveFile file(QString::fromLocal8Bit(path));
        file.write(saved);
        file.commit();
    }

    const QByteArray now = readFile(QString::fromLocal8Bit(path));
    QVERIFY2(converter ? now.contains("pes\r\n") : now == saved, now.constData());
    // The same ACL (none where the old file had none), so the same rights for everyone.
    QCOMPARE(attribute(path, accessAcl), oldAcl);
    QCOMPARE(attribute(path, note), oldNote);
    QCOMPARE(modeOf(path), oldMode);
}

QTEST_MAIN(KeptAttributesTest)
#include "tst_keptattributes.moc"
