// The extended attributes on Linux: listxattr(2), getxattr(2), fsetxattr(2). The access ACL
// is one of them (system.posix_acl_access), so copied with them it needs no library of its
// own, and its value is read only for the rights of the owning group.
#include "system/extendedattributes.h"

#include <QList>

#include <cerrno>
#include <sys/xattr.h>

namespace FileSystem {

namespace {
constexpr char accessAcl[] = "system.posix_acl_access";

// The rights (rwx, 0-7) that an access ACL, as the system gives it (a version, then entries
// of a tag, rights and an id, little-endian), gives the owning group: those of its entry
// within the mask. -1 where it names none.
int owningGroupRights(const QByteArray &acl)
{
    const auto number = [&acl](qsizetype at) {
        return uint(uchar(acl.at(at))) | uint(uchar(acl.at(at + 1))) << 8;
    };
    constexpr uint groupTag = 0x04, maskTag = 0x10;
    int group = -1, mask = 7;
    for (qsizetype at = 4; at + 8 <= acl.size(); at += 8) {
        if (number(at) == groupTag)
            group = int(number(at + 2) & 7);
        else if (number(at) == maskTag)
            mask = int(number(at + 2) & 7);
    }
    return group < 0 ? -1 : group & mask;
}

// The value of an extended attribute of the file, or a null array.
QByteArray attributeOf(const QByteArray &path, const char *name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
        if (size < 0)
            return {};
        QByteArray value(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = ::getxattr(path.constData(), name, value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return value.isNull() ? QByteArray("") : value;
        }
        if (errno != ERANGE) // else it grew since
            return {};
    }
    return {};
}

// The names of the file's extended attributes that the saver may see.
QList<QByteArray> attributeNames(const QByteArray &path)
{
    QByteArray names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return {};
        names.resize(qsizetype(size));
        const ssize_t got = ::listxattr(path.constData(), names.data(), size_t(size));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return {};
        names.clear();
    }
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

} // namespace

KeptAttributes keepExtendedAttributes(int fd, const QByteArray &path)
{
    KeptAttributes kept;
    QByteArray acl;
    bool aclKept = false;
    for (const QByteArray &name : attributeNames(path)) {
        const QByteArray value = attributeOf(path, name.constData());
        if (value.isNull())
            continue;
        const bool set =
            ::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) == 0;
        if (name == accessAcl) {
            acl = value;
            aclKept = set;
        }
    }
    if (aclKept)
        return kept;
    // A folder's default ACL gives a new file an ACL of its own, whose named users and groups
    // the old file did not give any rights.
    if (::fremovexattr(fd, accessAcl) != 0 && errno != ENODATA && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
        kept.error = errno;
    kept.groupRights = owningGroupRights(acl);
    return kept;
}

} // namespace FileSystem
