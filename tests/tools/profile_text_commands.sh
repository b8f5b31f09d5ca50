#!/usr/bin/env bash
# q7tctl profile export/import and macro text/from-text, end to end on
# temporary folders: round trips byte for byte, errors with their line and
# nothing written, identifiers that clash, macros missing from the store.
set -euo pipefail
q7tctl=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
status() { set +e; "$@" >/dev/null 2>"$dir/stderr"; echo $?; set -e; }

mkdir "$dir/a" "$dir/b" "$dir/c"
cat >"$dir/hand.txt" <<'TEXT'
q7t-profile 1
# written by hand
name "Travel"
auto-switch on
program "game.exe"
button right: keys Ctrl + Shift + C
button middle: macro "Burst"
button upper side: macro "Hold"
button lower side: open program "C:\\Tools\\x.exe"
button wheel up: Volume up
dpi 500 1500
report-rate 500
lift-height 130
lighting Breathing
lighting-speed 4
colour preset
preset-colour #FA0500 swatch 3

macro "Burst"
id 0000002a
repeat 2
down A
pause 11
up A
end

macro "Hold"
id 00001234
down L_Shift
pause 40
up L_Shift
end
TEXT

# A profile and its macros from a text, then exported and imported again.
"$q7tctl" profile import "$dir/hand.txt" "$dir/a/Profile1.cfg" --macros "$dir/a" || fail "import of the hand-written text"
[ -f "$dir/a/0000002A.bin" ] && [ -f "$dir/a/00001234.bin" ] || fail "import: macro records named by identifier"
[ "$(stat -c %s "$dir/a/Profile1.cfg")" -eq 22589 ] || fail "import: profile size"
"$q7tctl" profile export "$dir/a/Profile1.cfg" --macros "$dir/a" >"$dir/a.txt" || fail "export"
grep -qx 'button middle: macro "Burst"' "$dir/a.txt" || fail "export: macro by name"
grep -qx 'program "game.exe"' "$dir/a.txt" || fail "export: the auto-switch program"
"$q7tctl" profile import "$dir/a.txt" "$dir/b/Profile1.cfg" --macros "$dir/b" || fail "import of the export"
cmp "$dir/a/Profile1.cfg" "$dir/b/Profile1.cfg" || fail "profile round trip not byte-identical"
for f in 0000002A.bin 00001234.bin; do
  cmp "$dir/a/$f" "$dir/b/$f" || fail "round trip of $f not byte-identical"
done
# The table entries differ only in the file path: flags, program and macro identifiers agree.
cmp -n 12 "$dir/a/config.bin" "$dir/b/config.bin" || fail "table entry: magic and flags"
cmp -i 1052 -n 548 "$dir/a/config.bin" "$dir/b/config.bin" || fail "table entry: program and macro identifiers"
"$q7tctl" profile export "$dir/b/Profile1.cfg" --macros "$dir/b" | cmp - "$dir/a.txt" || fail "second export differs"
[ "$("$q7tctl" plan "$dir/b/Profile1.cfg" --macros "$dir/b")" = "$("$q7tctl" plan "$dir/a/Profile1.cfg" --macros "$dir/a")" ] ||
  fail "the two profiles would program the mouse differently"

# Every profile and macro record of these tests: text and back, byte for byte.
"$q7tctl" profile new "Plain" "$dir/c/plain.cfg"
"$q7tctl" profile export "$dir/c/plain.cfg" --macros "$dir/c" >"$dir/plain.txt"
"$q7tctl" profile import "$dir/plain.txt" "$dir/c/again.cfg" --macros "$dir/c"
cmp "$dir/c/plain.cfg" "$dir/c/again.cfg" || fail "default profile round trip"
printf '\x4c\x00\x00\x00\x10\x00\xe8\xe8\x34\xab\x12\x00\x00\x00\x00\x00\x01\x00\x00\x00A\x00' >"$dir/0012ab34.bin"
head -c 38 /dev/zero >>"$dir/0012ab34.bin"
printf '\x03\x00\x00\x00\x41\x00\x00\xc0\x64\x00\x00\xa0\x41\x00\x00\xe0' >>"$dir/0012ab34.bin"
for m in "$dir/0012ab34.bin" "$dir/a/0000002A.bin" "$dir/a/00001234.bin"; do
  "$q7tctl" macro text "$m" >"$dir/m.txt" || fail "macro text $m"
  "$q7tctl" macro from-text "$dir/m.txt" "$dir/m.bin" || fail "macro from-text $m"
  cmp "$m" "$dir/m.bin" || fail "macro round trip of $(basename "$m")"
done
"$q7tctl" macro text "$dir/0012ab34.bin" | grep -qx 'pause 100' || fail "macro text: the pause row"
# Without an id line the record's file name gives the identifier.
printf 'name "Two"\ndown B\nup B\n' >"$dir/noid.txt"
"$q7tctl" macro from-text "$dir/noid.txt" "$dir/c/000000FF.bin" || fail "from-text: identifier from the file name"
"$q7tctl" macro text "$dir/c/000000FF.bin" | grep -qx 'id 000000ff' || fail "from-text: identifier"
[ "$(status "$q7tctl" macro from-text "$dir/noid.txt" "$dir/c/two.bin")" -eq 1 ] || fail "from-text without any id"
[ ! -e "$dir/c/two.bin" ] || fail "from-text without any id wrote a record"

# Bad input: exit 1, FILE:LINE: message, nothing written.
sed 's/^button wheel up: Volume up$/button wheel up: Telepathy/' "$dir/hand.txt" >"$dir/bad.txt"
mkdir "$dir/d"
[ "$(status "$q7tctl" profile import "$dir/bad.txt" "$dir/d/Profile1.cfg" --macros "$dir/d")" -eq 1 ] ||
  fail "a bad text is refused with status 1"
grep -q "^$dir/bad.txt:10: unknown function" "$dir/stderr" || fail "the bad line named: $(cat "$dir/stderr")"
[ -z "$(ls -A "$dir/d")" ] || fail "a refused import wrote files"
printf 'down A\npause -1\n' >"$dir/badmacro.txt"
[ "$(status "$q7tctl" macro from-text "$dir/badmacro.txt" "$dir/d/00000001.bin")" -eq 1 ] || fail "pause -1"
grep -q "^$dir/badmacro.txt:2: " "$dir/stderr" || fail "pause -1 named with its line"
[ ! -e "$dir/d/00000001.bin" ] || fail "a refused macro was written"

# Usage errors: exit 2.
for args in "profile export" "profile export a b" "profile import a" "profile export a --macros" \
            "macro text" "macro from-text a" "macro spell a"; do
  # shellcheck disable=SC2086
  [ "$(status "$q7tctl" $args)" -eq 2 ] || fail "usage: $args"
done

# A store that already holds another macro under Burst's identifier.
mkdir "$dir/e"
cp "$dir/0012ab34.bin" "$dir/e/0000002A.bin"
printf '\x2a' | dd of="$dir/e/0000002A.bin" bs=1 seek=8 conv=notrunc status=none
cp "$dir/e/0000002A.bin" "$dir/e.before"
"$q7tctl" profile import "$dir/a.txt" "$dir/e/Profile3.cfg" --macros "$dir/e" || fail "import beside a clash"
cmp "$dir/e/0000002A.bin" "$dir/e.before" || fail "the macro already stored was replaced"
[ "$(ls "$dir/e"/*.bin | wc -l)" -eq 4 ] || fail "a new record for the clashing macro: $(ls "$dir/e")"
"$q7tctl" profile export "$dir/e/Profile3.cfg" --macros "$dir/e" >"$dir/e.txt" || fail "export after the clash"
grep -q '^id 0000002a$' "$dir/e.txt" && fail "the binding did not follow the new identifier"
diff <(grep -v '^id ' "$dir/a.txt") <(grep -v '^id ' "$dir/e.txt") >/dev/null || fail "the moved macro differs"

# A macro missing from the store: named, the rest exported.
rm "$dir/b/00001234.bin"
"$q7tctl" profile export "$dir/b/Profile1.cfg" --macros "$dir/b" >"$dir/m.txt" 2>"$dir/stderr" || fail "export with a missing macro"
grep -q "00001234" "$dir/stderr" || fail "the missing macro is not named"
grep -qx 'button upper side: macro "Hold" missing' "$dir/m.txt" || fail "the missing macro is not marked"
grep -qx 'macro "Burst"' "$dir/m.txt" || fail "the other macro is not exported"
# A refused import writes nothing: the profile's file a folder, its folder
# missing, or a read-only file; the store and the table stay as they were
# and no temporary file is left.
mkdir "$dir/f"
"$q7tctl" profile import "$dir/hand.txt" "$dir/f/Profile1.cfg" --macros "$dir/f" || fail "import into f"
sed -e 's/^button middle: macro "Burst"$/button middle: macro "New"/' -e 's/^macro "Burst"$/macro "New"/' \
  -e 's/^id 0000002a$/id 00000777/' "$dir/hand.txt" >"$dir/new.txt"
snapshot() { (cd "$dir/f" && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot)
mkdir "$dir/f/Profile2.cfg"
[ "$(status "$q7tctl" profile import "$dir/new.txt" "$dir/f/Profile2.cfg" --macros "$dir/f")" -eq 1 ] ||
  fail "import onto a folder"
grep -q "Profile2.cfg: it is a folder" "$dir/stderr" || fail "the folder not named: $(cat "$dir/stderr")"
[ "$(status "$q7tctl" profile import "$dir/new.txt" "$dir/f/none/Profile1.cfg" --macros "$dir/f")" -eq 1 ] ||
  fail "import into a missing folder"
grep -q "its folder does not exist" "$dir/stderr" || fail "the missing folder not named: $(cat "$dir/stderr")"
if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$dir/f/Profile1.cfg"
  [ "$(status "$q7tctl" profile import "$dir/new.txt" "$dir/f/Profile1.cfg" --macros "$dir/f")" -eq 1 ] ||
    fail "import onto a read-only profile"
  chmod u+w "$dir/f/Profile1.cfg"
fi
rmdir "$dir/f/Profile2.cfg"
[ "$(snapshot)" = "$before" ] || fail "a refused import wrote: $(diff <(echo "$before") <(snapshot))"
"$q7tctl" profile export "$dir/f/Profile1.cfg" --macros "$dir/f" | grep -qx 'button middle: macro "Burst"' ||
  fail "the profile lost its macro"

# An import stores the macros the buttons bind, once: again, nothing is added;
# blocks no button binds are not stored.
"$q7tctl" profile import "$dir/hand.txt" "$dir/f/Profile3.cfg" --macros "$dir/f" || fail "second import"
[ "$(ls "$dir/f"/*.bin | wc -l)" -eq 3 ] || fail "the same macros were added again: $(ls "$dir/f")"
{ cat "$dir/plain.txt"; for i in $(seq 1 50); do printf 'macro "M%d"\ndown A\nup A\nend\n' "$i"; done; } >"$dir/unbound.txt"
"$q7tctl" profile import "$dir/unbound.txt" "$dir/f/Profile4.cfg" --macros "$dir/f" || fail "import of unbound blocks"
[ "$(ls "$dir/f"/*.bin | wc -l)" -eq 3 ] || fail "unbound macros were stored: $(ls "$dir/f")"

# A folder where a file belongs: status 1 and the reason, never an abort.
mkdir -p "$dir/g/config.bin" "$dir/h/0000002A.bin"
expect_folder() {
  local what=$1; shift
  [ "$(status "$q7tctl" "$@")" -eq 1 ] || fail "$what: status"
  grep -q "it is a folder" "$dir/stderr" || fail "$what: $(cat "$dir/stderr")"
}
expect_folder "import, config.bin a folder" profile import "$dir/hand.txt" "$dir/g/Profile1.cfg" --macros "$dir/g"
expect_folder "export, config.bin a folder" profile export "$dir/a/Profile1.cfg" --macros "$dir/g"
expect_folder "plan, config.bin a folder" plan "$dir/a/Profile1.cfg" --macros "$dir/g"
expect_folder "macro text of a folder" macro text "$dir/h/0000002A.bin"
expect_folder "macro from-text onto a folder" macro from-text "$dir/noid.txt" "$dir/h/0000002A.bin"
expect_folder "profile show of a folder" profile show "$dir/h"
expect_folder "profile new onto a folder" profile new X "$dir/h"
expect_folder "import of a folder" profile import "$dir/h" "$dir/h/Profile1.cfg" --macros "$dir/h"
# A macro record that is a folder holds no macro: its identifier is left to it.
"$q7tctl" profile import "$dir/hand.txt" "$dir/h/Profile1.cfg" --macros "$dir/h" || fail "import beside a folder record"
[ -d "$dir/h/0000002A.bin" ] || fail "the folder record was touched"
[ -z "$(find "$dir" -name '*.tmp')" ] || fail "temporary files left: $(find "$dir" -name '*.tmp')"
echo ok
