#!/bin/sh
# A small file system for the test of a save onto a full disk (CTest fixture):
#
#   smalldisk.sh mount DIR     mounts a 1 MiB tmpfs on DIR and marks it, where the system
#                              lets this user mount (root); otherwise leaves DIR unmarked
#   smalldisk.sh unmount DIR   takes it away again
#
# The test fills only a folder that holds the mark, so it never fills a real disk.
set -u
dir=$2
case $1 in
mount)
    mkdir -p "$dir"
    if mountpoint -q "$dir" || mount -t tmpfs -o size=1m,mode=0777 memorka-small-disk "$dir" \
        2>/dev/null; then
        : >"$dir/memorka-small-disk"
    else
        echo "smalldisk: cannot mount a tmpfs on $dir; the full-disk test is skipped" >&2
    fi
    ;;
unmount)
    if mountpoint -q "$dir"; then umount "$dir"; fi
    ;;
esac
exit 0
