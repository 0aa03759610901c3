#!/usr/bin/env python3
"""Makes the portable folder the same bytes on every build and writes it as a zip.

    zipstage.py --release-time CHANGELOG
    zipstage.py STAGE ZIP

The first prints the release's time in seconds since 1970: SOURCE_DATE_EPOCH where it is
set, else the date of the newest entry of CHANGELOG (packaging/changelog).

The second gives every file and folder under STAGE that time (SOURCE_DATE_EPOCH, which
must be set) and fixed rights (0755 for folders and programs, 0644 for the rest), whatever
the build's clock and umask were: the installer, made from STAGE next, records the times as
well. ZIP then holds STAGE under its own name: entries in sorted order, the folders before
what they hold, each with that time, no owner and no other extra field, compressed at the
highest level.
"""
import email.utils
import os
import sys
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01, the first time a zip entry can hold
DIRECTORY = 0x10  # the MS-DOS attributes of a folder and of a file
ARCHIVE = 0x20


def release_time(changelog):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    with open(changelog, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith(" -- ") and "  " in line[4:]:
                return int(email.utils.parsedate_to_datetime(line.rsplit("  ", 1)[1]).timestamp())
    sys.exit(f"zipstage: no dated entry in {changelog}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--release-time":
        print(release_time(sys.argv[2]))
        return
    if len(sys.argv) != 3 or not os.environ.get("SOURCE_DATE_EPOCH"):
        sys.exit(__doc__)
    stage, zip_path = sys.argv[1:]
    stamp = max(int(os.environ["SOURCE_DATE_EPOCH"]), ZIP_EPOCH)
    parent, name = os.path.split(os.path.abspath(stage))
    entries = []
    for folder, folders, files in os.walk(stage):
        relative = os.path.relpath(folder, parent).replace(os.sep, "/")
        entries.append((relative + "/", folder))
        for file in files:
            entries.append((relative + "/" + file, os.path.join(folder, file)))
    for entry, path in entries:
        program = entry.endswith("/") or entry.lower().endswith((".exe", ".dll"))
        os.chmod(path, 0o755 if program else 0o644)
        os.utime(path, (stamp, stamp), follow_symlinks=False)

    partial = zip_path + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for entry, path in sorted(entries):
            info = zipfile.ZipInfo(entry, time.gmtime(stamp)[:6])
            info.create_system = 0  # MS-DOS attributes, as Windows' own zips
            if entry.endswith("/"):
                info.external_attr = DIRECTORY
                archive.writestr(info, b"")
            else:
                info.external_attr = ARCHIVE
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as data:
                    archive.writestr(info, data.read(), compresslevel=9)
    os.replace(partial, zip_path)


if __name__ == "__main__":
    main()
