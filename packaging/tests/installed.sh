# Checks a Debian package installed with apt: its files under /usr, and each launcher,
# started headless with a new home, makes ~/.local/share/memorka/slovnik, copies the sample
# there and becomes its program, working in that folder.
#
#   sh installed.sh SAMPLE PROGRAM...
set -eu
. "$(dirname "$0")/common.sh"
source_sample=$1
shift

scratch_folder

check_layout /usr "$source_sample" "$@"
check_converter memorka-convert "$source_sample"
sample=/usr/share/memorka/slovnik/lekce1.vcb
for program in "$@"; do
    home="$tmp/home-$program"
    start "memorka-$program" "/usr/libexec/memorka/$program" "$home/.local/share/memorka" \
        HOME="$home"
    cmp -s "$sample" "$home/.local/share/memorka/slovnik/lekce1.vcb" \
        || fail "memorka-$program did not copy the sample to ~/.local/share/memorka/slovnik"
done

finish
